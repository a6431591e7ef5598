/*
 * Tests the page set as a whole. A loader that throws is caught by LoadPage and reported on the
 * status line. MakePages builds one page per row of kPageTable, in table order, with distinct
 * frames, keys and control names. SetEveryMark changes check marks only. MarkReader visits each
 * binding's model to collect a page's marks, texts and scroll positions, so that snapshots taken
 * before and after an action can be compared.
 */
#include "tweaks/pages.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>
#include <stdexcept>

#include "page_fixture.h"
#include "tweaks/controls.h"
#include "tweaks/page_table.h"

namespace mf::tweaks {
namespace {

class FailingPage final : public Page {
 public:
  explicit FailingPage(PageContext& context) : Page(context) {
    // The first load step throws, and LoadPage must turn that into a false result and a message
    // naming the page's title from info_.
    AddLoadStep(0, [] { throw std::runtime_error("broken"); });
  }
  const PageInfo& info() const override { return info_; }

 private:
  PageInfo info_{L"fraX", L"Broken Page", L"X"};
};

TEST(LoadPage, AFailingLoaderIsReportedAndContained) {
  test::PageFixture f;
  FailingPage page(f.context);
  EXPECT_FALSE(LoadPage(page, &f.status));
  EXPECT_EQ(f.status.line, L"Could not read the page Broken Page from the registry.");
}

TEST(MakePages, EveryPageHasItsOwnFrameKeyAndUniqueControlNames) {
  test::PageFixture f;
  const auto pages = MakePages(f.context);
  std::set<std::wstring_view> frames, keys, names;
  std::size_t controls = 0;
  for (const auto& page : pages) {
    frames.insert(page->info().frame);
    keys.insert(page->info().key);
    int last_tab = -1;
    for (const auto& b : page->bindings()) {
      names.insert(b.spec->name);
      ++controls;
      // Tabs must rise strictly within a page; the start value of -1 lets the first binding have
      // tab 0.
      EXPECT_GT(b.spec->tab, last_tab) << "bindings are in tab order";
      last_tab = b.spec->tab;
    }
    // Every page must also load against an empty store.
    EXPECT_TRUE(LoadPage(*page, &f.status));
  }
  // The sets drop duplicates, so equal sizes mean no two pages share a frame or a key, and no two
  // controls anywhere share a name.
  EXPECT_EQ(frames.size(), pages.size());
  EXPECT_EQ(keys.size(), pages.size());
  EXPECT_EQ(names.size(), controls) << "control names are unique across the window";
}

TEST(MakePages, MakesThePagesOfThePageTableInItsOrder) {
  test::PageFixture f;
  const auto pages = MakePages(f.context);
  ASSERT_EQ(pages.size(), kPageTable.size());
  for (std::size_t i = 0; i < pages.size(); ++i) {
    // The page's own info is its row's, not a copy that could drift from it.
    EXPECT_EQ(&pages[i]->info(), &kPageTable[i].info) << i;
    // Addresses are compared, not values: a freshly made page must point at its row's own info
    // object.
    EXPECT_EQ(&kPageTable[i].make(f.context)->info(), &kPageTable[i].info) << i;
  }
}

// The marks a page shows, and the texts of its text boxes, as one line each.
class MarkReader final : public ControlVisitor {
 public:
  void Visit(CheckBox& box) override { marks.push_back(box.value()); }
  void Visit(CheckedList& list) override {
    // Each list item adds one mark, 1 or 0, in item order.
    for (std::size_t i = 0; i < list.size(); ++i) marks.push_back(list.checked(i) ? 1 : 0);
  }
  void Visit(TextBox& box) override { texts.push_back(box.text()); }
  void Visit(ScrollBar& bar) override { positions.push_back(bar.position()); }
  // Buttons hold no state to read.
  void Visit(Button& /*button*/) override {}

  std::vector<int> marks;
  std::vector<std::wstring> texts;
  std::vector<int> positions;
};

MarkReader Read(const Page& page) {
  MarkReader reader;
  for (const Binding& b : page.bindings()) {
    // Bindings without a model contribute nothing.
    if (b.model != nullptr) b.model->Accept(reader);
  }
  return reader;
}

TEST(SetEveryMark, SetsEveryBoxAndListItemAndLeavesTextsAndNumbersAlone) {
  test::PageFixture f;
  const auto pages = MakePages(f.context);
  for (const auto& page : pages) {
    SCOPED_TRACE(std::string(page->info().frame.begin(), page->info().frame.end()));
    ASSERT_TRUE(LoadPage(*page, &f.status));
    const MarkReader before = Read(*page);
    // Marks are set to true and then to false, and each pass is checked against the mark count
    // read before. The non-empty check keeps a page with no marks from passing by default.
    for (const bool checked : {true, false}) {
      SetEveryMark(*page, checked);
      const MarkReader after = Read(*page);
      EXPECT_EQ(after.marks, std::vector<int>(before.marks.size(), checked ? 1 : 0));
      EXPECT_FALSE(after.marks.empty());
      EXPECT_EQ(after.texts, before.texts);
      EXPECT_EQ(after.positions, before.positions);
    }
  }
}

}  // namespace
}  // namespace mf::tweaks
