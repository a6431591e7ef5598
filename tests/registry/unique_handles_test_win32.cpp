// The handle owners against real handles: each handle is closed exactly once, by the owner
// that holds it last, and a selection into a device context is undone when its scope ends.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "registry/unique_handles_win32.h"

namespace mf {
namespace {

using win32::UniqueHandle;

// Whether `handle` is still an open handle of this process.
bool IsOpen(HANDLE handle) {
  DWORD flags = 0;
  return GetHandleInformation(handle, &flags) != FALSE;
}

HANDLE NewEvent() {
  return CreateEventW(nullptr, TRUE, FALSE, nullptr);
}

struct EndCase {
  const char* name;
  // Does something to an owner of the handle, which is closed by the end of the call.
  std::function<void(UniqueHandle& owner)> end;
};

TEST(UniqueHandles, EveryWayOfLettingGoClosesTheHandleOnce) {
  const EndCase cases[] = {
      {"reset", [](UniqueHandle& owner) { owner.reset(); }},
      {"reset to another", [](UniqueHandle& owner) { owner.reset(NewEvent()); }},
      {"close", [](UniqueHandle& owner) { EXPECT_TRUE(owner.close()); }},
      {"put", [](UniqueHandle& owner) { (void)owner.put(); }},
      {"moved into an owner that ends",
       [](UniqueHandle& owner) { const UniqueHandle taker(std::move(owner)); }},
      {"assigned over", [](UniqueHandle& owner) { owner = UniqueHandle(NewEvent()); }},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    const HANDLE event = NewEvent();
    ASSERT_NE(event, nullptr);
    UniqueHandle owner(event);
    c.end(owner);
    EXPECT_FALSE(IsOpen(event));
    EXPECT_NE(owner.get(), event);  // nothing left to close a second time
  }
}

TEST(UniqueHandles, AnOwnerClosesWhatItHoldsWhenItGoesAndNothingAfterRelease) {
  const HANDLE event = NewEvent();
  { const UniqueHandle owner(event); }
  EXPECT_FALSE(IsOpen(event));

  const HANDLE kept = NewEvent();
  {
    UniqueHandle owner(kept);
    EXPECT_EQ(owner.release(), kept);
    EXPECT_FALSE(owner.valid());
  }
  EXPECT_TRUE(IsOpen(kept));
  CloseHandle(kept);
}

TEST(UniqueHandles, AMovedOwnerHoldsNothingAndTheNewOneClosesOnce) {
  const HANDLE event = NewEvent();
  UniqueHandle first(event);
  UniqueHandle second(std::move(first));
  EXPECT_FALSE(first.valid());  // NOLINT(bugprone-use-after-move): what is left is the point
  EXPECT_EQ(second.get(), event);
  EXPECT_TRUE(IsOpen(event));
  second.reset();
  EXPECT_FALSE(IsOpen(event));
}

TEST(UniqueHandles, AFileOwnerTakesTheInvalidHandleForNone) {
  const win32::UniqueFile missing(CreateFileW(L"C:\\no such folder\\no such file", GENERIC_READ, 0,
                                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                              nullptr));
  EXPECT_FALSE(missing.valid());
  EXPECT_EQ(missing.get(), INVALID_HANDLE_VALUE);
  EXPECT_FALSE(win32::UniqueFind().valid());
}

TEST(UniqueHandles, AKeyOwnerClosesTheKey) {
  win32::UniqueKey key;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_QUERY_VALUE, key.put()),
            ERROR_SUCCESS);
  const HKEY open = key.get();
  DWORD values = 0;
  ASSERT_EQ(RegQueryInfoKeyW(open, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values,
                             nullptr, nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  key.reset();
  EXPECT_NE(RegQueryInfoKeyW(open, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values,
                             nullptr, nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
}

TEST(UniqueHandles, ASelectionIsUndoneWhenItsScopeEnds) {
  const win32::UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
  ASSERT_TRUE(dc.valid());
  const HGDIOBJ before = GetCurrentObject(dc.get(), OBJ_PEN);
  const win32::UniquePen pen(CreatePen(PS_SOLID, 1, RGB(1, 2, 3)));
  ASSERT_TRUE(pen.valid());
  {
    const win32::Selected selected(dc.get(), pen.get());
    EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_PEN), pen.get());
  }
  EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_PEN), before);
}

}  // namespace
}  // namespace mf
