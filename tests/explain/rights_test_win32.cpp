// The rights probes against Wine's real registry. Wine runs every process elevated, so the
// start-up probe finds full rights; a key whose DACL denies changes shows the refused case.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "explain/rights_probe.h"
#include "support/deny_acl.h"

namespace mf::explain {
namespace {

const std::wstring kScratch = L"SOFTWARE\\MarrowfenTest\\Rights";

bool Exists(const std::wstring& subkey) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, subkey.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &key) !=
      ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(key);
  return true;
}

DWORD ValueCount(const std::wstring& subkey) {
  HKEY key = nullptr;
  DWORD values = 0;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, subkey.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &key) ==
      ERROR_SUCCESS) {
    RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr,
                     nullptr, nullptr, nullptr);
    RegCloseKey(key);
  }
  return values;
}

class RightsProbe : public ::testing::Test {
 protected:
  void SetUp() override {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kScratch.c_str(), 0, nullptr, 0,
                              KEY_ALL_ACCESS | KEY_WOW64_64KEY, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
  void TearDown() override {
    RegDeleteKeyExW(HKEY_LOCAL_MACHINE, kScratch.c_str(), KEY_WOW64_64KEY, 0);
  }
};

TEST_F(RightsProbe, UnderWineTheProcessIsElevatedAndMayWriteMachineValues) {
  const Rights rights = ProbeRights();
  EXPECT_TRUE(rights.elevated);
  EXPECT_TRUE(rights.machine_writable);
  const RightsModel model(rights);
  EXPECT_FALSE(model.ShowsRestartAsAdministrator());
  EXPECT_TRUE(model.MarkedSettings().empty());
}

TEST_F(RightsProbe, ADeniedKeyIsNotWritableAndTheProbeWritesNothing) {
  const std::wstring missing = kScratch + L"\\Missing\\Deeper";
  EXPECT_TRUE(CanWriteMachineKey(kScratch));
  // A key not there yet is judged by its nearest parent, and not created.
  EXPECT_TRUE(CanWriteMachineKey(missing));
  EXPECT_FALSE(Exists(kScratch + L"\\Missing"));
  {
    test::DenyValueChanges lock(HKEY_LOCAL_MACHINE, kScratch);
    ASSERT_TRUE(lock.active());
    EXPECT_FALSE(CanWriteMachineKey(kScratch));
    EXPECT_FALSE(CanWriteMachineKey(missing));
  }
  EXPECT_TRUE(CanWriteMachineKey(kScratch));
  EXPECT_EQ(ValueCount(kScratch), 0u);
  EXPECT_FALSE(Exists(kScratch + L"\\Missing"));
}

}  // namespace
}  // namespace mf::explain
