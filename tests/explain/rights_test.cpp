// The rights model: from elevation and the probe's answer to the controls' marks and the
// "Restart as administrator" button, for every combination of the two.
#include "explain/rights.h"

#include <gtest/gtest.h>

#include "explain/control_settings.h"
#include "fixtures.h"

namespace mf::explain {
namespace {

using tweaks::AllSettings;
using tweaks::FindSetting;
using tweaks::Setting;

TEST(Rights, MarksEveryMachineWideSettingAndOffersARestartOnlyWhenElevationHelps) {
  const struct {
    Rights rights;
    MachineAccess access;
    bool button;
    RightsMark machine_mark;
  } cases[] = {
      {{.elevated = false, .machine_writable = false},
       MachineAccess::NeedsElevation,
       true,
       RightsMark::NeedsAdministrator},
      {{.elevated = true, .machine_writable = true},
       MachineAccess::Writable,
       false,
       RightsMark::None},
      // A standard user whose machine keys are open to them needs nothing.
      {{.elevated = false, .machine_writable = true},
       MachineAccess::Writable,
       false,
       RightsMark::None},
      // Elevated and still refused: an elevated copy would fare no better.
      {{.elevated = true, .machine_writable = false},
       MachineAccess::Denied,
       false,
       RightsMark::Denied},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "elevated " << c.rights.elevated << ", writable " << c.rights.machine_writable);
    const RightsModel model(c.rights);
    EXPECT_EQ(model.access(), c.access);
    EXPECT_EQ(model.ShowsRestartAsAdministrator(), c.button);
    std::size_t machine_wide = 0;
    for (const Setting& s : AllSettings()) {
      const bool machine = test::WritesUnderLocalMachine(s);
      machine_wide += machine ? 1 : 0;
      EXPECT_EQ(model.MarkOf(&s), machine ? c.machine_mark : RightsMark::None)
          << std::string(s.id.begin(), s.id.end());
    }
    EXPECT_EQ(model.MarkedSettings().size(), c.machine_mark == RightsMark::None ? 0 : machine_wide);
    EXPECT_EQ(model.MarkOf(nullptr), RightsMark::None);
  }
}

// Marks follow the hive, not the page: the Computer Settings page has boxes of this user,
// and the IE Control Panel page boxes of the machine.
TEST(Rights, AControlIsMarkedByTheHiveItsSettingWrites) {
  const RightsModel standard({.elevated = false, .machine_writable = false});
  const struct {
    const wchar_t* control;
    RightsMark mark;
  } cases[] = {
      {L"chkCompSD", RightsMark::NeedsAdministrator},
      {L"chkCompDisableHotkeys", RightsMark::None},
      {L"chkDisableNetMessage", RightsMark::None},
      {L"chkIEChangingSites", RightsMark::NeedsAdministrator},
      {L"chkIEContentTab", RightsMark::None},
      {L"txtRBSpace", RightsMark::NeedsAdministrator},
      {L"vscCompRB", RightsMark::NeedsAdministrator},
      {L"chkMiscDHCP", RightsMark::NeedsAdministrator},
      {L"chkTaskmgr", RightsMark::None},
      {L"txtStartPage", RightsMark::None},
      {L"lstIEButtons", RightsMark::None},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(standard.MarkOf(SettingOfControl(c.control)), c.mark)
        << std::string(c.control, c.control + std::wcslen(c.control));
  }
  EXPECT_EQ(standard.MarkOf(SettingOfListItem(L"Btn_Back")), RightsMark::None);
}

}  // namespace
}  // namespace mf::explain
