#include "tweaks/pages.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "page_fixture.h"

namespace mf::tweaks {
namespace {

class FailingPage final : public Page {
 public:
  explicit FailingPage(PageContext& context) : Page(context) {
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
      EXPECT_GT(b.spec->tab, last_tab) << "bindings are in tab order";
      last_tab = b.spec->tab;
    }
    EXPECT_TRUE(LoadPage(*page, &f.status));
  }
  EXPECT_EQ(frames.size(), pages.size());
  EXPECT_EQ(keys.size(), pages.size());
  EXPECT_EQ(names.size(), controls) << "control names are unique across the window";
}

}  // namespace
}  // namespace mf::tweaks
