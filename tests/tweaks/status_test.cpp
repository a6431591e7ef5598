/*
 * Checks the wording that RefusalMessage builds from a setting's caption and a HandlerResult, and
 * how ResultOf sets machine_wide from a value's location. Each case pairs an outcome and path with
 * the exact sentence expected.
 */
#include "tweaks/status.h"

#include <gtest/gtest.h>

namespace mf::tweaks {
namespace {

TEST(RefusalMessage, NamesTheSettingAndTheReason) {
  using registry::Outcome;
  // One refusal: the caption shown, the result of the failed write, and the whole status line
  // expected.
  struct Case {
    std::wstring setting;
    HandlerResult result;
    std::wstring expected;
  };
  // Outcome 5 is worded by hive: under HKEY_LOCAL_MACHINE it asks for administrator rights, under
  // HKEY_CURRENT_USER it says access was denied. Other codes give their number, and a result
  // carrying its own text uses that text.
  const std::vector<Case> cases = {
      {L"Disable Windows Shutdown",
       ResultOf(Outcome{5}, L"HKEY_LOCAL_MACHINE\\SOFTWARE\\x\\NoClose"),
       L"Not saved: Disable Windows Shutdown needs administrator rights"},
      {L"Specific Buttons:", ResultOf(Outcome{5}, L"HKEY_CURRENT_USER\\Software\\x\\v"),
       L"Not saved: Specific Buttons: access to the registry key was denied"},
      {L"Btn_Home", ResultOf(Outcome{1018}, L"HKEY_CURRENT_USER\\Software\\x\\Btn_Home"),
       L"Not saved: Btn_Home: the registry refused the change (error 1018)"},
      {L"Enable DHCP", HandlerResult{Outcome{}, true, L"no network adapter was found"},
       L"Not saved: Enable DHCP: no network adapter was found"},
  };
  for (const auto& c : cases) EXPECT_EQ(RefusalMessage(c.setting, c.result), c.expected);
  // An empty location is not machine-wide, and the hive prefix is matched regardless of letter
  // case.
  EXPECT_FALSE(ResultOf(Outcome{5}, registry::ValueLocation{}).machine_wide);
  EXPECT_TRUE(ResultOf(Outcome{5}, L"hkey_local_machine\\SOFTWARE\\v").machine_wide);
}

}  // namespace
}  // namespace mf::tweaks
