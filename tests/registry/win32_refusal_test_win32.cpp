// A write the real registry refuses: a key whose DACL denies setting values to everyone.
#include <windows.h>
#include <sddl.h>

#include <gtest/gtest.h>

#include "registry/gateway.h"
#include "registry/win32_store.h"
#include "support/deny_acl.h"
#include "support/test_stores.h"
#include "support/value_at.h"

namespace mf {
namespace {

TEST(Win32Refusal, DeniedWriteReportsAccessDeniedAndLeavesTheValue) {
  auto store = test::MakeStore(test::Backend::Win32);
  registry::Gateway gw(*store);
  const registry::ValuePath path = test::At(test::kScratchPath + L"Locked\\NoClose");
  ASSERT_TRUE(gw.WriteDwordValue(path, 0).ok());
  {
    test::DenyValueChanges lock(HKEY_CURRENT_USER, L"Software\\MarrowfenTest\\Locked");
    ASSERT_TRUE(lock.active());
    const auto outcome = gw.WriteDwordValue(path, 1);
    EXPECT_TRUE(outcome.access_denied()) << outcome.error;
    EXPECT_TRUE(gw.WriteStringValue(path, L"1").access_denied());
    EXPECT_TRUE(gw.DeleteRegistryValue(path).access_denied());
    EXPECT_EQ(gw.ReadValueText(path), L"0");
  }
  // The lock is gone: the same write now succeeds.
  EXPECT_TRUE(gw.WriteDwordValue(path, 1).ok());
  EXPECT_EQ(gw.ReadValueText(path), L"1");
}

}  // namespace
}  // namespace mf
