/*
 * Checks how the computer-settings page turns clicks and loads into registry writes, using a page
 * fixture whose store keeps a journal that Writes() renders as text lines such as "path=1" or
 * "path deleted". Plain boxes are swept from the page's own row table, while the compound boxes
 * (CheckDisk at boot, Content Advisor) are checked against fixed write sequences. Loading is
 * driven by a table of seeded cases, each also confirming that a second showing writes nothing.
 * Refusals injected into the store check the status line, the box rolling back and the
 * all-or-nothing undo of compound changes. A forwarding store that refuses writes by their order
 * covers a restore that itself fails.
 */
#include "tweaks/computer_settings.h"

#include <gtest/gtest.h>

#include <functional>

#include "page_fixture.h"
#include "registry/forwarding_store.h"
#include "registry/value_text.h"

namespace mf {
namespace {

using test::Dword;
using test::Str;
using tweaks::ComputerSettingsPage;
using tweaks::Kind;
using tweaks::ToggleRow;

// Each constant is a full value path (hive, key, value name) in the form Dword, Str and Stored
// take; SFCScan and Session Manager are the two values the CheckDisk-at-boot box writes.
const std::wstring kSfc =
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon\\SFCScan";
// The last part, Session Manager, is the value name under ...\Control, as the HasKey check in
// CompoundBoxesWriteTheirWholeSequence asserts.
const std::wstring kSession =
    L"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Session Manager";
// Shutdown without logon is read from this policy value and from the Winlogon value below; the
// load cases show Winlogon deciding the box while the write-back goes to this policy path.
const std::wstring kPolicyShutdown =
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\policies\\system\\"
    L"shutdownwithoutlogon";
const std::wstring kWinlogonShutdown =
    L"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon\\"
    L"ShutdownWithoutLogon";
// Ends in a backslash so that names like ".Default\\Enabled" can be appended; the Key and
// FileName0 values below are deleted when Content Advisor is unchecked.
const std::wstring kRatings =
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\Ratings\\";
const std::wstring kRatingsKey =
    L"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Ratings\\Key";
const std::wstring kRatingsFile =
    L"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Ratings\\"
    L"FileName0";

// What a plain box writes for a state: its value, and the same where Windows reads it when
// that is elsewhere (the page file's box).
std::vector<std::wstring> Written(const ToggleRow& row, bool checked) {
  // A string value gives one Str line with no second path; a number is cast to uint32 to match
  // Dword, and a row with `also` gets the same number there after its own path, e.g. checked gives
  // {path=1, also=1}.
  const auto& v = checked ? row.on : row.off;
  if (v.is_string) return {Str(row.path, v.text)};
  std::vector<std::wstring> out{Dword(row.path, static_cast<std::uint32_t>(v.number))};
  if (!row.also.empty()) out.push_back(Dword(row.also, static_cast<std::uint32_t>(v.number)));
  return out;
}

// Base classes are built before members, so the fixture's context exists when `page` is
// constructed from it.
class ComputerSettingsTest : public ::testing::Test, public test::PageFixture {
 protected:
  ComputerSettingsPage page{context};
};

// Every plain toggle: a click writes its checked value to its path, a second click its
// unchecked value, and nothing else is written.
TEST_F(ComputerSettingsTest, EveryPlainBoxWritesItsValuesOnClick) {
  // Rows and boxes are parallel by index: row(i) describes box(i).
  for (std::size_t i = 0; i < page.boxes().size(); ++i) {
    const ToggleRow& row = page.boxes().row(i);
    // Compound rows write sequences that on/off values do not describe;
    // CompoundBoxesWriteTheirWholeSequence covers them.
    if (row.kind == Kind::Compound) continue;
    // Narrows each wide character to a char, which is enough for ASCII box names in the trace.
    SCOPED_TRACE(std::string(row.ui.name.begin(), row.ui.name.end()));
    // Cleared per row so each comparison sees only this row's two clicks.
    store.ClearJournal();
    // From unchecked, the first click checks and the second unchecks.
    page.boxes().box(i).Click();
    page.boxes().box(i).Click();
    std::vector<std::wstring> both = Written(row, true);
    for (const auto& w : Written(row, false)) both.push_back(w);
    // Exact equality also proves no other row's handler wrote anything.
    EXPECT_EQ(Writes(), both);
  }
}

// Every read step: its checking text checks the box on a first showing and the box's
// handler writes the checked value back to the path it writes (not the path read).
TEST_F(ComputerSettingsTest, EveryReadStepChecksItsBoxAndWritesBack) {
  // A fresh fixture and page per step keep one step's seed and box state out of the next.
  for (const auto& step : ComputerSettingsPage::ReadSteps()) {
    SCOPED_TRACE(::testing::PrintToString(registry::ValuePathText(step.path)));
    test::PageFixture fresh;
    ComputerSettingsPage p{fresh.context};
    // Checking texts "0" and "1" are seeded as DWORDs and any other text as a string, e.g. "no"
    // for NetMessage.
    const bool is_number = step.checks_text == L"0" || step.checks_text == L"1";
    if (is_number) {
      fresh.SeedDword(step.path, step.checks_text == L"1" ? 1 : 0);
    } else {
      fresh.SeedString(step.path, step.checks_text);
    }
    p.Load();
    // The box is looked up by name, so the step's box must exist on the page.
    EXPECT_TRUE(p.boxes()[step.box].checked());
    for (std::size_t i = 0; i < p.boxes().size(); ++i) {
      if (p.boxes().row(i).ui.name != step.box) continue;
      const ToggleRow& row = p.boxes().row(i);
      // A compound row is expected to write the CheckDisk sequence, SFCScan 1 then Session Manager
      // 10.
      if (row.kind == Kind::Compound) {
        EXPECT_EQ(fresh.Writes(), (std::vector<std::wstring>{Dword(kSfc, 1), Dword(kSession, 10)}));
      } else {
        // Expected writes come from row.path, not step.path, so a step that reads Winlogon still
        // expects the policy path to be written.
        EXPECT_EQ(fresh.Writes(), Written(row, true));
      }
    }
  }
}

// `seed` fills the store before loading; `expected_boxes` pairs names with value() (0, 1 or grayed
// 2); `expected_writes` is the exact journal after the first load.
struct LoadCase {
  const char* label;
  std::function<void(test::PageFixture&)> seed;
  std::function<void(ComputerSettingsPage&)> before;  // state left by an earlier showing
  std::vector<std::pair<std::wstring, int>> expected_boxes;
  std::vector<std::wstring> expected_writes;
};

TEST(ComputerSettingsLoad, LoaderMadeChangesWriteBackExactlyAsTheRulesSay) {
  const std::wstring no_close =
      L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\policies\\Explorer\\"
      L"NoClose";
  const std::wstring disable_cad =
      L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\policies\\system\\"
      L"disablecad";
  const std::wstring net_message =
      L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows\\NetMessage";
  const std::vector<LoadCase> cases = {
      {"nothing stored: nothing changes, nothing is written",
       [](auto&) {},
       nullptr,
       {{L"chkDisableCA", 0}, {L"chkCompSD", 0}},
       {}},
      {"DWORD 5 leaves a box alone",
       [&](auto& f) { f.SeedDword(no_close, 5); },
       nullptr,
       {{L"chkCompSD", 0}},
       {}},
      {"a stored string \"1\" checks and is rewritten as DWORD 1",
       [&](auto& f) { f.SeedString(no_close, L"1"); },
       nullptr,
       {{L"chkCompSD", 1}},
       {Dword(no_close, 1)}},
      {"inverted: disablecad 0 checks and writes 0 back",
       [&](auto& f) { f.SeedDword(disable_cad, 0); },
       nullptr,
       {{L"chkCompCADatStartUp", 1}},
       {Dword(disable_cad, 0)}},
      {"NetMessage \"no\" checks",
       [&](auto& f) { f.SeedString(net_message, L"no"); },
       nullptr,
       {{L"chkDisableNetMessage", 1}},
       {Str(net_message, L"no")}},
      {"NetMessage DWORD 0 and \"No\" leave it",
       [&](auto& f) { f.SeedDword(net_message, 0); },
       nullptr,
       {{L"chkDisableNetMessage", 0}},
       {}},
      {"NetMessage \"No\" leaves it",
       [&](auto& f) { f.SeedString(net_message, L"No"); },
       nullptr,
       {{L"chkDisableNetMessage", 0}},
       {}},
      {"Winlogon overrides the policy and the change writes the policy path",
       [&](auto& f) {
         // Policy 0 alone leaves the box unchecked; the Winlogon string "1" then checks it, and
         // the write-back is DWORD 1 at the policy path.
         f.SeedDword(kPolicyShutdown, 0);
         f.SeedString(kWinlogonShutdown, L"1");
       },
       nullptr,
       {{L"chkShutdownWithoutLogon", 1}},
       {Dword(kPolicyShutdown, 1)}},
      {"Winlogon 0 unchecks what the policy checked, writing the policy path",
       [&](auto& f) {
         // Policy 1 checks first and Winlogon 0 then unchecks, so the journal holds both
         // write-backs in that order.
         f.SeedDword(kPolicyShutdown, 1);
         f.SeedDword(kWinlogonShutdown, 0);
       },
       nullptr,
       {{L"chkShutdownWithoutLogon", 0}},
       {Dword(kPolicyShutdown, 1), Dword(kPolicyShutdown, 0)}},
      {"ratings Enabled 0 checks Content Advisor and writes its three zeros",
       [&](auto& f) { f.SeedDword(kRatings + L".Default\\Enabled", 0); },
       nullptr,
       {{L"chkDisableCA", 1}},
       {Dword(kRatings + L".Default\\Allow_Unknowns", 0), Dword(kRatings + L".Default\\Enabled", 0),
        Dword(kRatings + L".Default\\PleaseMom", 0)}},
      {"a supervisor key of 1 checks Content Advisor",
       [&](auto& f) { f.SeedString(kRatingsKey, L"1"); },
       nullptr,
       {{L"chkDisableCA", 1}},
       {Dword(kRatings + L".Default\\Allow_Unknowns", 0), Dword(kRatings + L".Default\\Enabled", 0),
        Dword(kRatings + L".Default\\PleaseMom", 0)}},
      {"Enabled 1 and no key unchecks a checked box: the unchecked branch runs, deletions too",
       [&](auto& f) {
         // Enabled 1 and no supervisor key do not check the box; with `before` having checked it,
         // the load unchecks it, and only the seeded FileName0 appears as a deletion.
         f.SeedDword(kRatings + L".Default\\Enabled", 1);
         f.SeedString(kRatingsFile, L"ratings.rat");
       },
       [](ComputerSettingsPage& p) { p.boxes()[L"chkDisableCA"].Set(1); },
       {{L"chkDisableCA", 0}},
       {Dword(kRatings + L".Default\\Allow_Unknowns", 1), Dword(kRatings + L".Default\\Enabled", 1),
        Dword(kRatings + L".Default\\PleaseMom", 1), kRatingsFile + L" deleted"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    test::PageFixture f;
    ComputerSettingsPage page{f.context};
    // `before` runs on an empty store, so writes from its handler (Set(1) writes three zeros) are
    // wiped by the journal clear below and its seeds overwrite them.
    if (c.before) c.before(page);
    c.seed(f);
    f.store.ClearJournal();
    page.Load();
    for (const auto& [name, value] : c.expected_boxes) {
      // Compared as ints so a grayed 2 is not taken for checked.
      EXPECT_EQ(page.boxes()[name].value(), value) << std::string(name.begin(), name.end());
    }
    EXPECT_EQ(f.Writes(), c.expected_writes);
    // On a second load the boxes already match the store, so no state changes, no handler runs and
    // nothing may be written.
    f.store.ClearJournal();
    page.Load();
    EXPECT_TRUE(f.Writes().empty()) << "a second showing writes nothing";
  }
}

TEST_F(ComputerSettingsTest, CompoundBoxesWriteTheirWholeSequence) {
  page.boxes()[L"chkCompChkDskAtBoot"].Click();
  page.boxes()[L"chkCompChkDskAtBoot"].Click();
  // Checking writes SFCScan 1 and Session Manager 10; unchecking writes 0 to each, in the same
  // order.
  EXPECT_EQ(Writes(), (std::vector<std::wstring>{Dword(kSfc, 1), Dword(kSession, 10),
                                                 Dword(kSfc, 0), Dword(kSession, 0)}));
  // The session manager's value sits in ...\Control, not in a key of that name.
  EXPECT_FALSE(store.HasKey(registry::Hive::LocalMachine,
                            L"SYSTEM\\CurrentControlSet\\Control\\Session Manager"));

  // Seeding the supervisor key and file gives the unchecked branch something to delete; the
  // deletions follow the three 1s, Key before FileName0.
  SeedString(kRatingsKey, L"secret");
  SeedString(kRatingsFile, L"x.rat");
  store.ClearJournal();
  page.boxes()[L"chkDisableCA"].Click();
  page.boxes()[L"chkDisableCA"].Click();
  EXPECT_EQ(
      Writes(),
      (std::vector<std::wstring>{
          Dword(kRatings + L".Default\\Allow_Unknowns", 0),
          Dword(kRatings + L".Default\\Enabled", 0), Dword(kRatings + L".Default\\PleaseMom", 0),
          Dword(kRatings + L".Default\\Allow_Unknowns", 1),
          Dword(kRatings + L".Default\\Enabled", 1), Dword(kRatings + L".Default\\PleaseMom", 1),
          kRatingsKey + L" deleted", kRatingsFile + L" deleted"}));
}

TEST_F(ComputerSettingsTest, GrayedCountsAsUnchecked) {
  // From 0, Set(2) is a state change, so the handler runs and grayed writes the unchecked value 0.
  page.boxes()[L"chkCompSD"].Set(2);
  EXPECT_EQ(Writes(), (std::vector<std::wstring>{Dword(
                          L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\"
                          L"policies\\Explorer\\NoClose",
                          0)}));
}

TEST_F(ComputerSettingsTest, RefusedClickPutsTheBoxBackAndSaysWhy) {
  const std::wstring no_close =
      L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\policies\\Explorer\\"
      L"NoClose";
  RefuseWritesTo(no_close);
  auto& box = page.boxes()[L"chkCompSD"];
  // on_view fires for each change the view is shown, so counting it shows the rollback was
  // displayed too.
  int views = 0;
  box.on_view = [&] { ++views; };
  box.Click();
  EXPECT_EQ(box.value(), 0);
  // At least two: the check and the change back to 0.
  EXPECT_GE(views, 2) << "the view saw the change and its undoing";
  EXPECT_FALSE(Stored(no_close));
  // A denial under HKEY_LOCAL_MACHINE is reported as needing administrator rights, using the box's
  // setting text.
  EXPECT_EQ(status.line, L"Not saved: Disable Windows Shutdown needs administrator rights");

  // A change that takes effect clears the line.
  page.boxes()[L"chkCompDisableHotkeys"].Click();
  EXPECT_EQ(status.line, L"");

  // Another error than a denial is named by its code; a denial under the user's own
  // hive does not blame administrator rights.
  const std::wstring hotkeys =
      L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer\\"
      L"NoWinKeys";
  // NoWinKeys lies under HKEY_CURRENT_USER.
  RefuseWritesTo(hotkeys);
  // The earlier click checked this box, so this click tries to uncheck it; the refusal leaves it
  // checked.
  page.boxes()[L"chkCompDisableHotkeys"].Click();
  EXPECT_TRUE(page.boxes()[L"chkCompDisableHotkeys"].checked());
  // Under the user's hive the denial is described as such rather than as missing administrator
  // rights.
  EXPECT_EQ(status.line,
            L"Not saved: Disable Windows HotKeys: access to the registry key was denied");
}

TEST_F(ComputerSettingsTest, RefusedWriteBackDuringLoadKeepsWhatWasReadAndSaysNothing) {
  const std::wstring no_close =
      L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\policies\\Explorer\\"
      L"NoClose";
  // The string "1" checks the box on load and would be rewritten as DWORD 1, but that write is
  // refused.
  SeedString(no_close, L"1");
  RefuseWritesTo(no_close);
  page.Load();
  EXPECT_TRUE(page.boxes()[L"chkCompSD"].checked());
  // Refusals during a load are not reported, and the stored string is left exactly as it was.
  EXPECT_EQ(status.line, L"");
  EXPECT_EQ(registry::ValueText(*Stored(no_close)), L"1");
  EXPECT_EQ(Stored(no_close)->type, static_cast<std::uint32_t>(registry::ValueType::String));
}

TEST_F(ComputerSettingsTest, RefusedCompoundChangesAllOrNothing) {
  // An existing SFCScan 0 gives the rollback an earlier value to restore; 1234 is a custom error
  // code to check that it is quoted.
  SeedDword(kSfc, 0);
  RefuseWritesTo(kSession, 1234);
  // SFCScan is written 1 first, the Session Manager write is refused, then SFCScan is put back to
  // 0.
  page.boxes()[L"chkCompChkDskAtBoot"].Click();
  EXPECT_EQ(page.boxes()[L"chkCompChkDskAtBoot"].value(), 0);
  EXPECT_EQ(registry::ValueText(*Stored(kSfc)), L"0") << "the first write was undone";
  EXPECT_FALSE(Stored(kSession));
  // An error other than a denial is reported with its code.
  EXPECT_EQ(status.line,
            L"Not saved: Enable CheckDisk at Bootup: the registry refused the change (error 1234)");

  // Unchecking Content Advisor with its deletions refused puts the three values back.
  store.ClearRefusals();
  // The box is unchecked here, so this click checks it and writes three zeros.
  page.boxes()[L"chkDisableCA"].Click();  // checked: writes three zeros
  // Seeded after checking so the uncheck below has a Key value to delete.
  SeedString(kRatingsKey, L"secret");
  // The refusal is on the Ratings key itself, where Key lives, not on .Default, so the three 1s
  // succeed before the deletion fails and are then restored to 0.
  store.Refuse(registry::MemoryStore::Op::DeleteValue, registry::Hive::LocalMachine,
               L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Ratings");
  page.boxes()[L"chkDisableCA"].Click();
  EXPECT_TRUE(page.boxes()[L"chkDisableCA"].checked());
  for (const wchar_t* name : {L"Allow_Unknowns", L"Enabled", L"PleaseMom"}) {
    EXPECT_EQ(registry::ValueText(*Stored(kRatings + L".Default\\" + name)), L"0") << name;
  }
  EXPECT_EQ(registry::ValueText(*Stored(kRatingsKey)), L"secret");
  EXPECT_EQ(status.line, L"Not saved: Disable Content Advisor needs administrator rights");
}

// A value whose earlier state cannot be read (its read is refused while writes are
// allowed) could not be put back, so the compound change stops before writing anything.
TEST_F(ComputerSettingsTest, UnreadableValueStopsACompoundChangeBeforeAnyWrite) {
  // SFCScan holds a string and reads under Winlogon are refused, so the rollback could not learn
  // what to restore.
  SeedString(kSfc, L"keep-me");
  store.RefuseReads(registry::Hive::LocalMachine,
                    L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon");
  // The second pass adds a refused Session Manager write; because the change stops before any
  // write, the outcome and message stay the same.
  for (const bool session_refused : {false, true}) {
    SCOPED_TRACE(session_refused ? "a later write is refused too" : "every write is allowed");
    if (session_refused) RefuseWritesTo(kSession);
    // Cleared each pass so the empty-journal check covers only this click.
    store.ClearJournal();
    page.boxes()[L"chkCompChkDskAtBoot"].Click();
    EXPECT_EQ(page.boxes()[L"chkCompChkDskAtBoot"].value(), 0);
    EXPECT_EQ(Writes(), std::vector<std::wstring>{});
    EXPECT_EQ(registry::ValueText(*Stored(kSfc)), L"keep-me");
    EXPECT_EQ(status.line,
              L"Not saved: Enable CheckDisk at Bootup: a value it changes could not be read "
              L"first (error 5), so nothing was changed");
  }
}

// A store that refuses the writes a test picks, by the order in which they come.
class PickyStore final : public registry::ForwardingStore {
 public:
  using ForwardingStore::ForwardingStore;
  // Called with the value name and the 1-based count of SetValue calls; the count only advances
  // while `refuse` is set, because the increment sits behind the && test.
  std::function<bool(std::wstring_view name, int nth_write)> refuse;

  registry::Outcome SetValue(registry::Hive h, std::wstring_view k, std::wstring_view n,
                             registry::ValueType t, const std::uint8_t* d,
                             std::size_t size) noexcept override {
    // A refused write returns kAccessDenied without reaching the wrapped store; others are
    // forwarded unchanged.
    if (refuse && refuse(n, ++writes_)) return {registry::error::kAccessDenied};
    return ForwardingStore::SetValue(h, k, n, t, d, size);
  }

 private:
  // Never reset, so it numbers every write through this store for its lifetime.
  int writes_ = 0;
};

// When putting back an earlier change is refused too, the status line must not claim
// that nothing was saved.
TEST(ComputerSettingsRollback, ARefusedRestoreIsReported) {
  test::PageFixture f;
  f.SeedString(kSfc, L"keep-me");
  // PickyStore wraps the fixture's store, so f.Stored still sees what actually got through.
  PickyStore picky(f.store);
  // The first write (SFCScan) passes; the second (Session Manager) and the restore of
  // SFCScan are refused.
  picky.refuse = [](std::wstring_view, int nth) { return nth >= 2; };
  // The context is built by hand so the page writes through PickyStore while keeping the fixture's
  // status line and probes.
  registry::Gateway gateway(picky);
  tweaks::PageContext context{gateway, &f.status, f.probes};
  ComputerSettingsPage page{context};
  // Write 1 sets SFCScan to 1, write 2 (Session Manager) is refused, and write 3, restoring
  // "keep-me", is refused too, leaving SFCScan at 1.
  page.boxes()[L"chkCompChkDskAtBoot"].Click();
  EXPECT_EQ(registry::ValueText(*f.Stored(kSfc)), L"1") << "the restore was refused";
  // The message says "Partly saved" and counts the one value that could not be restored.
  EXPECT_EQ(f.status.line,
            L"Partly saved: Enable CheckDisk at Bootup needs administrator rights, and 1 "
            L"value it had already changed could not be put back");
}

}  // namespace
}  // namespace mf
