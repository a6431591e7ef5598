// The event rules of the control models, which every page relies on.
#include "tweaks/controls.h"

#include <gtest/gtest.h>

namespace mf::tweaks {
namespace {

// Set(0) at 0 and the repeated Set(1) change nothing; Set(1), Set(2), the click from 2 to 1 and
// the click to 0 each run the handler, which sees the new value.
TEST(CheckBoxModel, CodeChangesRunTheHandlerOnlyWhenTheStateChanges) {
  CheckBox box(L"Box");
  std::vector<int> seen;
  box.on_click = [&] {
    seen.push_back(box.value());
    return HandlerResult{};
  };
  box.Set(0);  // already 0
  box.Set(1);
  box.Set(1);
  box.Set(2);
  box.Click();  // from 2 (not checked) a click checks
  box.Click();
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 1, 0}));
}

// b.Set inside a's handler runs b's handler synchronously, before a's handler resumes.
TEST(CheckBoxModel, NestedChangesRunInsideTheChangeThatCausedThem) {
  CheckBox a(L"A"), b(L"B");
  std::vector<std::string> order;
  a.on_click = [&] {
    order.push_back("a");
    b.Set(a.value());
    order.push_back("a done");
    return HandlerResult{};
  };
  b.on_click = [&] {
    order.push_back("b");
    return HandlerResult{};
  };
  a.Set(1);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "a done"}));
}

TEST(TextAndScrollModels, ChangesRunHandlersAndRangesHold) {
  TextBox text(L"T");
  int text_changes = 0;
  text.on_change = [&] {
    ++text_changes;
    return HandlerResult{};
  };
  // Setting the same text twice counts once; typing a different text counts again, so two in all.
  text.Set(L"1");
  text.Set(L"1");
  text.Type(L"12");
  EXPECT_EQ(text_changes, 2);

  // Built as min 0, max 100, position 50: code Set outside the range is ignored rather than
  // clamped, while a user's Scroll is clamped to the end.
  ScrollBar bar(L"S", 0, 100, 50);
  int bar_changes = 0;
  bar.on_change = [&] {
    ++bar_changes;
    return HandlerResult{};
  };
  bar.Set(101);  // outside: ignored
  bar.Set(-1);
  bar.Set(50);  // unchanged
  EXPECT_EQ(bar_changes, 0);
  bar.Scroll(1000);  // a user's scroll stops at the end
  EXPECT_EQ(bar.position(), 100);
  EXPECT_EQ(bar_changes, 1);
}

// Disabled, the list ignores Toggle but accepts Set; the handler saw Set(1) and the later
// Toggle(0).
TEST(CheckedListModel, DisabledListRefusesUserChangesButNotCode) {
  CheckedList list(L"L", {L"a", L"b"});
  std::vector<std::size_t> seen;
  list.on_item_check = [&](std::size_t i) {
    seen.push_back(i);
    return HandlerResult{};
  };
  list.SetEnabled(false);
  list.Toggle(0);
  EXPECT_FALSE(list.checked(0));
  list.Set(1, true);
  EXPECT_TRUE(list.checked(1));
  list.SetEnabled(true);
  list.Toggle(0);
  EXPECT_EQ(seen, (std::vector<std::size_t>{1, 0}));
}

TEST(CheckedListModel, RefusedItemChangePutsTheMarkBack) {
  CheckedList list(L"L", {L"Btn_Home"});
  // Returning an access-denied outcome makes the list undo the mark the toggle made.
  list.on_item_check = [](std::size_t) {
    return HandlerResult{registry::Outcome{registry::error::kAccessDenied}, false, {}};
  };
  list.Toggle(0);
  EXPECT_FALSE(list.checked(0));
}

}  // namespace
}  // namespace mf::tweaks
