/*
 * Builds the pages from the page table and loads them so that no loader's exception escapes.
 * SetEveryMark walks each binding's control through a visitor that changes only check boxes and
 * list items. ReloadPage clears those marks first and then runs the same guarded load as LoadPage,
 * so a value that is now absent leaves its box unchecked.
 */
#include "tweaks/pages.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "tweaks/controls.h"
#include "tweaks/page.h"
#include "tweaks/page_table.h"

namespace mf::tweaks {

namespace {

class MarkSetter final : public ControlVisitor {
 public:
  explicit MarkSetter(bool checked) noexcept : checked_(checked) {}
  // A check box takes its mark as an int state: 1 for checked, 0 for unchecked.
  void Visit(CheckBox& box) override { box.Set(checked_ ? 1 : 0); }
  void Visit(CheckedList& list) override {
    for (std::size_t i = 0; i < list.size(); ++i) list.Set(i, checked_);
  }
  void Visit(TextBox& /*box*/) override {}
  void Visit(ScrollBar& /*bar*/) override {}
  void Visit(Button& /*button*/) override {}

 private:
  bool checked_;
};

}  // namespace

void SetEveryMark(Page& page, bool checked) {
  MarkSetter setter(checked);
  for (const Binding& binding : page.bindings()) {
    // Bindings without a model are skipped. Every other control reaches its own Visit overload
    // through Accept.
    if (binding.model != nullptr) binding.model->Accept(setter);
  }
}

bool LoadPage(Page& page, StatusSink* status) noexcept {
  try {
    page.Load();
    return true;
  } catch (...) {
    // Building the message allocates a wstring, which can throw. This inner catch keeps the
    // noexcept promise.
    try {
      if (status != nullptr) {
        status->Report(L"Could not read the page " + std::wstring(page.info().caption) +
                       L" from the registry.");
      }
    } catch (...) {
      // Nothing more can be said without memory.
    }
    return false;
  }
}

bool ReloadPage(Page& page, StatusSink* status) noexcept {
  try {
    SetEveryMark(page, false);
  } catch (...) {
    // The loader below says what it can.
  }
  return LoadPage(page, status);
}

std::vector<std::unique_ptr<Page>> MakePages(PageContext& context) {
  std::vector<std::unique_ptr<Page>> pages;
  pages.reserve(kPageCount);
  // Rows come in PageId order, so pages[i] is the page whose id is i.
  for (const PageRow& row : kPageTable) pages.push_back(row.make(context));
  return pages;
}

}  // namespace mf::tweaks
