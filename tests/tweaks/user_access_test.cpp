/*
 * Checks the User Access page against the form's definition: each check box's binding, caption,
 * rectangle and tab order, plus the hidden shared probe. It also checks which registry values a
 * click writes and how Load reads them back. Load first creates three policy keys. It then reads
 * each value in its own order and writes a value back only when the read changes a box. The
 * NumLock box is written on click but never read. Refused writes put the box back and set the
 * status line.
 */
#include "tweaks/user_access.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "page_fixture.h"
#include "registry/value_text.h"

namespace mf {
namespace {

using test::Dword;
using tweaks::ControlType;
using tweaks::UserAccessPage;

// Each wide character is cast to char, so only ASCII names show correctly in SCOPED_TRACE output.
std::string Narrow(std::wstring_view w) {
  return {w.begin(), w.end()};
}

// kSystem and kExplorer end in a backslash so a value name can be appended. kKeyboard has none and
// is used whole as the NumLock value's path.
const std::wstring kSystem =
    L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System\\";
const std::wstring kExplorer =
    L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer\\";
const std::wstring kKeyboard =
    L"HKEY_CURRENT_USER\\ControlPanel\\Microsoft\\Input Devices\\Keyboard";

// The spec each check box is expected to have: control name, caption, form rectangle, tab index
// and the registry value it writes.
struct Row {
  std::wstring_view name;
  std::wstring_view caption;
  tweaks::Rect rect;
  int tab;
  std::wstring path;
};

// The page as the form defines it, in display order.
const std::vector<Row> kRows = {
    {L"chkBack",
     L"Disable Backround Tab",
     {240, 360, 3975, 255},
     59,
     kSystem + L"NoDispBackGroundPage"},
    {L"chkSS",
     L"Disable Screen Saver Tab",
     {240, 720, 3975, 255},
     60,
     kSystem + L"NoDispScrSavPage"},
    {L"chkApperance",
     L"Disable Appearence Tab",
     {240, 1080, 3975, 255},
     61,
     kSystem + L"NoDispAppearancePage"},
    {L"chkSettings",
     L"Disable Settings Tab",
     {240, 1440, 3975, 255},
     62,
     kSystem + L"NoDispSettingsPage"},
    {L"chkFullAccess",
     L"Disable Full Access To Display Properties",
     {240, 1800, 3975, 375},
     63,
     kSystem + L"NoDispCPL"},
    {L"chkDisableActiveDesktop",
     L"Disable Active Desktop",
     {240, 2280, 3975, 255},
     64,
     kExplorer + L"NoActiveDesktop"},
    {L"chkReg",
     L"Disable Registry Editing Tools",
     {240, 2880, 3975, 255},
     65,
     kSystem + L"DisableRegistryTools"},
    {L"chkTaskmgr",
     L"Disable Task Manager",
     {240, 3240, 3975, 255},
     66,
     kSystem + L"DisableTaskmgr"},
    {L"chkDisableCmdPrompt",
     L"Disable Command Prompt",
     {240, 3600, 3975, 255},
     67,
     L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Windows\\System\\DisableCMD"},
    {L"chkNoFolderOptions",
     L"Disable Folder Options",
     {240, 3960, 3975, 255},
     68,
     kExplorer + L"NoFolderOptions"},
    {L"chkLogOff", L"Disable Log Off Option", {240, 4440, 3975, 255}, 69, kExplorer + L"NoLogOff"},
    {L"chkDontDisplayMyCompProps",
     L"Don't Display My Computer's Properties",
     {4200, 360, 5655, 255},
     70,
     kExplorer + L"NoPropertiesMyComputer"},
    {L"chkDontDisplayDocProps",
     L"Don't Display My Document's Properties",
     {4200, 720, 5655, 255},
     71,
     kExplorer + L"NoPropertiesMyDocuments"},
    {L"chkDontSaveSettingsOnExit",
     L"Don't Save Settings On Exit",
     {4200, 1080, 5655, 375},
     131,
     kExplorer + L"NoSaveSettings"},
    {L"chkDisableChangePassButton",
     L"Disable Change Password Button On CTRL+ALT+DEL Screen",
     {4200, 1440, 5655, 495},
     132,
     kSystem + L"DisableChangePassword"},
    {L"chkDisableLockCompButton",
     L"Disable Lock Computer Button On CTRL+ALT+DEL Screen",
     {4200, 1920, 5655, 495},
     133,
     kSystem + L"DisableLockWorkstation"},
    {L"chkStartUpNumLockOn",
     L"Enable NumLock On At Start Up",
     {4200, 2520, 5655, 255},
     72,
     kKeyboard},
};

// Every name passed must be in kRows, because the find_if result is dereferenced without a check
// against end.
const Row& RowNamed(std::wstring_view name) {
  return *std::find_if(kRows.begin(), kRows.end(), [&](const Row& r) { return r.name == name; });
}

// The page is built on the fixture's context, so its reads and writes go to the fixture's
// in-memory store and journal.
class UserAccessTest : public ::testing::Test, public test::PageFixture {
 protected:
  UserAccessPage page{context};
};

TEST_F(UserAccessTest, PageIsBoundInTabOrderWithTheSharedProbe) {
  EXPECT_EQ(page.info().frame, L"FraUserAccessSetup");
  EXPECT_EQ(page.info().caption, L"User Access");
  EXPECT_EQ(page.info().key, L"FraUserAccessSetup");

  const auto& b = page.bindings();
  // One binding per row plus the shared txtCheck probe.
  ASSERT_EQ(b.size(), kRows.size() + 1);
  // Bindings follow tab order, not display order. For example, chkStartUpNumLockOn (tab 72) comes
  // before chkDontSaveSettingsOnExit (tab 131), although it is shown after it.
  EXPECT_TRUE(std::is_sorted(
      b.begin(), b.end(), [](const auto& x, const auto& y) { return x.spec->tab < y.spec->tab; }));
  for (const auto& binding : b) {
    const auto& s = *binding.spec;
    SCOPED_TRACE(Narrow(s.name));
    ASSERT_NE(binding.model, nullptr);
    // The probe is bound to the shared probes object, not to a page box, and is hidden at tab 110.
    if (s.name == L"txtCheck") {
      EXPECT_EQ(binding.model, &probes.txtCheck);
      EXPECT_EQ(s.type, ControlType::TextBox);
      EXPECT_FALSE(s.visible);
      EXPECT_EQ(s.tab, 110);
      EXPECT_EQ(std::tie(s.rect.left, s.rect.top, s.rect.width, s.rect.height),
                std::make_tuple(3120, 0, 735, 285));
      continue;
    }
    const Row& r = RowNamed(s.name);
    EXPECT_EQ(binding.model, &page.boxes()[r.name]);
    EXPECT_EQ(s.type, ControlType::CheckBox);
    EXPECT_EQ(s.caption, r.caption);
    EXPECT_EQ(std::tie(s.rect.left, s.rect.top, s.rect.width, s.rect.height),
              std::tie(r.rect.left, r.rect.top, r.rect.width, r.rect.height));
    EXPECT_EQ(s.tab, r.tab);
    EXPECT_EQ(s.weight, tweaks::Weight::Bold);
    EXPECT_TRUE(s.tooltip.empty());
    EXPECT_TRUE(s.visible);
  }
}

// Every box: a click writes DWORD 1 to its own path, the next DWORD 0, and a grayed box
// counts as unchecked. A second showing with the value at 1 checks the box and writes 1
// back, except for the NumLock box, which is never read.
TEST_F(UserAccessTest, EveryBoxWritesItsPathAndReadsItBack) {
  // A fresh fixture and page for each row keep the store and journal of one box out of the next.
  for (const Row& r : kRows) {
    SCOPED_TRACE(Narrow(r.name));
    test::PageFixture f;
    UserAccessPage p{f.context};
    auto& box = p.boxes()[r.name];
    // Click checks the box (1) and a second click clears it (0). Set(2), the grayed state, is
    // written as 0.
    box.Click();
    box.Click();
    box.Set(2);
    EXPECT_EQ(f.Writes(),
              (std::vector<std::wstring>{Dword(r.path, 1), Dword(r.path, 0), Dword(r.path, 0)}));
    // Clearing the box first means a checked box after Load can only come from reading the seeded
    // 1.
    box.Set(0);

    // The journal is cleared so only what Load writes is compared. ValueWrites is used because
    // Load also records key creations.
    f.SeedDword(r.path, 1);
    f.store.ClearJournal();
    p.Load();
    // Only the NumLock row skips the read, so its box stays unchecked and nothing is written back.
    const bool read = r.name != L"chkStartUpNumLockOn";
    EXPECT_EQ(box.checked(), read);
    EXPECT_EQ(f.ValueWrites(),
              read ? std::vector<std::wstring>{Dword(r.path, 1)} : std::vector<std::wstring>{});
  }
}

TEST_F(UserAccessTest, LoadCreatesThreeKeysFirstThenReadsInItsOwnOrder) {
  page.Load();
  EXPECT_EQ(Writes(),
            (std::vector<std::wstring>{
                L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\"
                L"System created",
                L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\"
                L"Explorer created",
                L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\"
                L"Network created"}));
  // DisableCMD's key, under Software\Policies rather than CurrentVersion\Policies, is not among
  // the keys Load creates.
  EXPECT_FALSE(
      store.HasKey(registry::Hive::CurrentUser, L"Software\\Policies\\Microsoft\\Windows\\System"));

  // With every value at 1 the write-backs come out in load order: the registry editor's
  // first, the NumLock value never.
  for (const Row& r : kRows) SeedDword(r.path, 1);
  // Clearing the journal here leaves the keys already created, so the second Load records only
  // value write-backs.
  store.ClearJournal();
  page.Load();
  std::vector<std::wstring> expected;
  // chkReg is read first; the rest follow display order, with the NumLock row left out.
  for (std::wstring_view name :
       {L"chkReg", L"chkBack", L"chkSS", L"chkApperance", L"chkSettings", L"chkFullAccess",
        L"chkDisableActiveDesktop", L"chkTaskmgr", L"chkDisableCmdPrompt", L"chkNoFolderOptions",
        L"chkLogOff", L"chkDontDisplayMyCompProps", L"chkDontDisplayDocProps",
        L"chkDontSaveSettingsOnExit", L"chkDisableChangePassButton", L"chkDisableLockCompButton"}) {
    expected.push_back(Dword(RowNamed(name).path, 1));
  }
  EXPECT_EQ(Writes(), expected);
  // After this Load the shared probe's text is "1".
  EXPECT_EQ(probes.txtCheck.text(), L"1");
}

// The NumLock box ignores the stored value. It keeps whatever the last click set, whether the
// registry holds 1 or 0, and Load writes nothing for it.
TEST_F(UserAccessTest, NumLockBoxShowsOnlyWhatWasClicked) {
  SeedDword(kKeyboard, 1);
  page.Load();
  EXPECT_FALSE(page.boxes()[L"chkStartUpNumLockOn"].checked());
  page.boxes()[L"chkStartUpNumLockOn"].Click();
  SeedDword(kKeyboard, 0);
  store.ClearJournal();
  page.Load();
  EXPECT_TRUE(page.boxes()[L"chkStartUpNumLockOn"].checked());
  EXPECT_TRUE(ValueWrites().empty());
}

// Only DWORD 0, DWORD 1 or the exact string "1" change the box. A changed box is written back as a
// DWORD; any other content leaves the box as it was. A second Load writes nothing, because the box
// already matches the value read.
TEST(UserAccessLoad, OnlyTheExactTextsChangeABox) {
  const std::wstring taskmgr = kSystem + L"DisableTaskmgr";
  struct Case {
    const char* label;
    std::function<void(test::PageFixture&)> seed;
    int before;
    int after;
    std::vector<std::wstring> writes;
  };
  const std::vector<Case> cases = {
      {"nothing stored", [](auto&) {}, 0, 0, {}},
      {"nothing stored keeps a checked box", [](auto&) {}, 1, 1, {}},
      {"string \"1\" checks and is rewritten as DWORD 1",
       [&](auto& f) { f.SeedString(taskmgr, L"1"); },
       0,
       1,
       {Dword(taskmgr, 1)}},
      {"DWORD 0 clears", [&](auto& f) { f.SeedDword(taskmgr, 0); }, 1, 0, {Dword(taskmgr, 0)}},
      {"DWORD 2 leaves it", [&](auto& f) { f.SeedDword(taskmgr, 2); }, 1, 1, {}},
      {"\"yes\" leaves it", [&](auto& f) { f.SeedString(taskmgr, L"yes"); }, 0, 0, {}},
      {"\"01\" leaves it", [&](auto& f) { f.SeedString(taskmgr, L"01"); }, 0, 0, {}},
      {"\" 1\" leaves it", [&](auto& f) { f.SeedString(taskmgr, L" 1"); }, 0, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    test::PageFixture f;
    UserAccessPage page{f.context};
    // The box's value before Load, so each case can show whether the read changed it.
    page.boxes()[L"chkTaskmgr"].Set(c.before);
    c.seed(f);
    // The seeding is cleared from the journal so only Load's write-back is compared.
    f.store.ClearJournal();
    page.Load();
    EXPECT_EQ(page.boxes()[L"chkTaskmgr"].value(), c.after);
    EXPECT_EQ(f.ValueWrites(), c.writes);
    f.store.ClearJournal();
    page.Load();
    EXPECT_TRUE(f.ValueWrites().empty()) << "a second showing writes nothing";
  }
}

// The click's write is refused. The box returns to 0, nothing is stored, and the status line names
// the caption with the current-user wording for the refusal.
TEST_F(UserAccessTest, RefusedClickPutsTheBoxBackAndSaysWhy) {
  const std::wstring taskmgr = kSystem + L"DisableTaskmgr";
  RefuseWritesTo(taskmgr);
  page.boxes()[L"chkTaskmgr"].Click();
  EXPECT_EQ(page.boxes()[L"chkTaskmgr"].value(), 0);
  EXPECT_FALSE(Stored(taskmgr));
  EXPECT_EQ(status.line, L"Not saved: Disable Task Manager: access to the registry key was denied");

  // A successful click on another box clears the status line.
  page.boxes()[L"chkLogOff"].Click();
  EXPECT_EQ(status.line, L"");

  // A write-back the registry refuses while loading keeps what was read and says nothing.
  SeedString(taskmgr, L"1");
  page.Load();
  EXPECT_TRUE(page.boxes()[L"chkTaskmgr"].checked());
  EXPECT_EQ(status.line, L"");
  EXPECT_EQ(Stored(taskmgr)->type, static_cast<std::uint32_t>(registry::ValueType::String));
}

// Creating keys under CurrentVersion\Policies is refused. Load still reads DisableCMD, which lives
// elsewhere, checks its box and reports nothing.
TEST_F(UserAccessTest, RefusedKeyCreationDoesNotStopTheReads) {
  store.Refuse(registry::MemoryStore::Op::CreateKey, registry::Hive::CurrentUser,
               L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies");
  SeedDword(L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Windows\\System\\DisableCMD", 1);
  page.Load();
  EXPECT_TRUE(page.boxes()[L"chkDisableCmdPrompt"].checked());
  EXPECT_EQ(status.line, L"");
}

}  // namespace
}  // namespace mf
