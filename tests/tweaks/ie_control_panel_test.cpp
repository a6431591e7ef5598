/*
 * Checks the IE control panel page against the test's own catalogue: 23 plain boxes with their
 * value paths, the Specific Buttons box, and a checked list of 20 toolbar buttons, each owning a
 * value under the Explorer policy key. Sweeps click every box and item, then load each one from a
 * fresh fixture holding a stored 1 and expect one write-back to the same value. Other tests check
 * the page's bindings and how Specific Buttons enables the list while writing only
 * SpecifyDefaultButtons. Loading must leave stored numbers unchanged, and a second showing must
 * write nothing. Refused writes roll controls back and are reported only for user actions.
 */
#include "tweaks/ie_control_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "page_fixture.h"
#include "registry/value_text.h"

namespace mf {
namespace {

using test::Dword;
using tweaks::IEControlPanelPage;

// Truncates each wide character to a char; enough for the ASCII names used in traces.
std::string Narrow(std::wstring_view w) {
  return {w.begin(), w.end()};
}

// Key prefixes end in a backslash so value names can be appended to form full paths.
const std::wstring kCP =
    L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\Control Panel\\";
const std::wstring kRestrictions =
    L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\Restrictions\\";
const std::wstring kInetSettings =
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Policies\\Microsoft\\Windows\\CurrentVersion\\"
    L"Internet Settings\\";
const std::wstring kExplorer =
    L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer\\";
const std::wstring kSpecify = kExplorer + L"SpecifyDefaultButtons";

// `name` views a string literal, so it stays valid for the program's lifetime.
struct PlainBox {
  std::wstring_view name;
  std::wstring path;
  std::wstring also = {};  // where the browser reads it, written too, when `path` is not
};

// The 23 plain boxes in display order, with the value each one owns.
const std::vector<PlainBox> kPlainBoxes = {
    {L"chkIEContentTab", kCP + L"ContentTab"},
    {L"chkIEGeneralTab", kCP + L"GeneralTab"},
    {L"chkIESecurityTab", kCP + L"SecurityTab"},
    {L"chkIEProgramsTab", kCP + L"ProgramsTab"},
    {L"chkIEConnectionsTab", kCP + L"ConnectionsTab"},
    {L"chkIEAdvancedTab", kCP + L"AdvancedTab"},
    {L"chkIEViewSource", kRestrictions + L"NoViewSource"},
    {L"chkIEFullScreenOption", kRestrictions + L"NoTheaterMode"},
    {L"chkIEWebPageSaveComplete", kRestrictions + L"NoBrowserSaveWebComplete",
     L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\Infodelivery\\"
     L"Restrictions\\NoBrowserSaveWebComplete"},
    {L"chkIEChangeProxySettings", kCP + L"Proxy"},
    {L"chkIEInetConnectionWizard", kCP + L"Connwiz Admin Lock"},
    {L"chkIEChangingLangs", kCP + L"Languages"},
    {L"chkIETempInetFileSettings", kCP + L"Cache"},
    {L"chkIEChangeHomePageSettings", kCP + L"HomePage"},
    {L"chkIEAdvancedPageSettings", kCP + L"Advanced"},
    {L"chkIEChangingProfileSettings", kCP + L"Profiles"},
    {L"chkIECertificateSettings", kCP + L"Certificates"},
    {L"chkIEChangeConnSettings", kCP + L"Connection Settings"},
    {L"chkIEChangingHistorySettings", kCP + L"History"},
    {L"chkIEChangingPolicies", kInetSettings + L"Security_options_edit"},
    {L"chkIEChangingSites", kInetSettings + L"Security_zones_map_edit"},
    {L"chkIEAutoInstallComponents",
     L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Policies\\Microsoft\\Internet Explorer\\Infodelivery\\"
     L"Restrictions\\NoJITSetup"},
    {L"chkIEToolBarCustomizing", kExplorer + L"NoBandCustomize"},
};

// In list order; each item owns the value under kExplorer named by its own text.
const std::vector<std::wstring> kButtons = {
    L"Btn_Back",     L"Btn_Copy",      L"Btn_Cut",      L"Btn_Discussions", L"Btn_Edit",
    L"Btn_Encoding", L"Btn_Favorites", L"Btn_Folders",  L"Btn_Forward",     L"Btn_Fullscreen",
    L"Btn_History",  L"Btn_Home",      L"Btn_MailNews", L"Btn_Paste",       L"Btn_Print",
    L"Btn_Refresh",  L"Btn_Search",    L"Btn_Size",     L"Btn_Stop",        L"Btn_Tools",
};

// Throws on an unknown name, so a misspelt button fails the test instead of touching another item.
std::size_t ButtonIndex(std::wstring_view name) {
  for (std::size_t i = 0; i < kButtons.size(); ++i) {
    if (kButtons[i] == name) return i;
  }
  throw std::out_of_range("no such button");
}

// Every value the page reads or writes.
std::vector<std::wstring> AllPaths() {
  std::vector<std::wstring> paths;
  for (const auto& b : kPlainBoxes) {
    paths.push_back(b.path);
    if (!b.also.empty()) paths.push_back(b.also);
  }
  paths.push_back(kSpecify);
  for (const auto& name : kButtons) paths.push_back(kExplorer + name);
  return paths;
}

class IEControlPanelTest : public ::testing::Test, public test::PageFixture {
 protected:
  tweaks::CheckBox& Specific() { return page.boxes()[L"chkIESpecificButtons"]; }

  // Declared after the bases, so the fixture's context is ready when the page is built.
  IEControlPanelPage page{context};
};

TEST_F(IEControlPanelTest, BindsTwentyFourGreyBoxesThenTheListInTabOrder) {
  EXPECT_EQ(page.info().frame, L"fraIECP");
  EXPECT_EQ(page.info().caption, L"IE Control Panel");
  EXPECT_EQ(page.info().key, L"IECP");
  const auto& bindings = page.bindings();
  ASSERT_EQ(bindings.size(), 25u);
  for (std::size_t i = 0; i < bindings.size(); ++i) {
    // Tab indexes run from 34 upward without gaps, one per binding.
    EXPECT_EQ(bindings[i].spec->tab, 34 + static_cast<int>(i));
    EXPECT_NE(bindings[i].model, nullptr);
  }
  // The 24 check boxes are the 23 plain boxes plus Specific Buttons at index 23, bound in the
  // page's box order.
  for (std::size_t i = 0; i < 24; ++i) {
    EXPECT_EQ(bindings[i].spec->type, tweaks::ControlType::CheckBox);
    EXPECT_EQ(bindings[i].spec->text_rgb, tweaks::kDarkGrey);
    EXPECT_EQ(bindings[i].spec->weight, tweaks::Weight::Bold);
    EXPECT_EQ(bindings[i].model, &page.boxes().box(i));
  }
  EXPECT_EQ(bindings[23].spec->name, L"chkIESpecificButtons");
  EXPECT_EQ(bindings[23].spec->caption, L"Specific Buttons:");
  EXPECT_EQ(bindings[24].spec->name, L"lstIEButtons");
  EXPECT_EQ(bindings[24].spec->type, tweaks::ControlType::CheckedList);
  EXPECT_EQ(bindings[24].spec->weight, tweaks::Weight::Regular);
  EXPECT_EQ(bindings[24].model, &page.list());
}

// Catalogue sweep: each plain box, in display order, writes its own value on click, and
// a stored 1 checks it on loading with exactly one write-back, to that same value.
TEST_F(IEControlPanelTest, EveryPlainBoxWritesAndReadsBackItsOwnValue) {
  // The page has one box more than the catalogue: Specific Buttons, after the plain ones.
  ASSERT_EQ(page.boxes().size(), kPlainBoxes.size() + 1);
  for (std::size_t i = 0; i < kPlainBoxes.size(); ++i) {
    const auto& [name, path, also] = kPlainBoxes[i];
    SCOPED_TRACE(Narrow(name));
    EXPECT_EQ(page.boxes().row(i).ui.name, name) << "display order";
    // Each state's value, and the same where the browser reads it when that is elsewhere.
    const auto written = [&box = kPlainBoxes[i]](std::uint32_t v) {
      std::vector<std::wstring> out{Dword(box.path, v)};
      if (!box.also.empty()) out.push_back(Dword(box.also, v));
      return out;
    };
    std::vector<std::wstring> both = written(1);
    for (const auto& w : written(0)) both.push_back(w);
    store.ClearJournal();
    page.boxes()[name].Click();
    page.boxes()[name].Click();
    EXPECT_EQ(Writes(), both);

    // A fresh fixture and page keep the clicks above out of the load check.
    test::PageFixture fresh;
    IEControlPanelPage p{fresh.context};
    fresh.SeedDword(path, 1);
    fresh.store.ClearJournal();
    p.Load();
    EXPECT_TRUE(p.boxes()[name].checked());
    // Only value writes are compared, since a load on an empty store also journals two key
    // creations (see NothingStoredChangesNothingAndLeavesTheListEnabled).
    EXPECT_EQ(fresh.ValueWrites(), written(1));
  }
}

// Each item writes the value named by its own text, from a user's change or the loader's.
TEST_F(IEControlPanelTest, EveryButtonItemWritesItsOwnValue) {
  ASSERT_EQ(page.list().size(), kButtons.size());
  for (std::size_t i = 0; i < kButtons.size(); ++i) {
    SCOPED_TRACE(Narrow(kButtons[i]));
    EXPECT_EQ(page.list().item(i), kButtons[i]) << "list order";
    const std::wstring path = kExplorer + kButtons[i];
    store.ClearJournal();
    page.list().Toggle(i);
    EXPECT_TRUE(page.list().checked(i));
    page.list().Toggle(i);
    // From unmarked, the first toggle writes 1 and the second 0.
    EXPECT_EQ(Writes(), (std::vector<std::wstring>{Dword(path, 1), Dword(path, 0)}));

    test::PageFixture fresh;
    IEControlPanelPage p{fresh.context};
    fresh.SeedDword(path, 1);
    fresh.store.ClearJournal();
    p.Load();
    EXPECT_TRUE(p.list().checked(i));
    EXPECT_EQ(fresh.ValueWrites(), (std::vector<std::wstring>{Dword(path, 1)}));
  }
  store.ClearJournal();
  page.list().Toggle(ButtonIndex(L"Btn_Discussions"));
  // The exact journal text shows the "path=value" form a single toggle produces.
  EXPECT_EQ(Writes(), (std::vector<std::wstring>{
                          L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\"
                          L"Policies\\Explorer\\Btn_Discussions=1"}));
}

// The item the user last touched is not the one the loader's changes write.
TEST_F(IEControlPanelTest, LoaderMadeItemChangeWritesOnlyItsOwnItem) {
  // Btn_Back's stored 1 comes from this click, so the load finds it already marked and writes
  // nothing for it.
  page.list().Toggle(ButtonIndex(L"Btn_Back"));
  SeedDword(kExplorer + L"Btn_Home", 1);
  // A string "1" marks the item and is rewritten as DWORD 1; Home's DWORD 1 is written back as
  // well.
  SeedString(kExplorer + L"Btn_Print", L"1");
  SeedDword(kExplorer + L"Btn_Stop", 0);  // already clear: nothing to write
  store.ClearJournal();
  page.Load();
  EXPECT_EQ(ValueWrites(), (std::vector<std::wstring>{Dword(kExplorer + L"Btn_Home", 1),
                                                      Dword(kExplorer + L"Btn_Print", 1)}));
  for (const wchar_t* name : {L"Btn_Back", L"Btn_Home", L"Btn_Print"}) {
    EXPECT_TRUE(page.list().checked(ButtonIndex(name))) << Narrow(name);
  }
}

TEST_F(IEControlPanelTest, NothingStoredChangesNothingAndLeavesTheListEnabled) {
  page.Load();
  // With nothing stored, the load only creates the two Infodelivery keys under HKEY_LOCAL_MACHINE
  // and writes no value.
  EXPECT_EQ(Writes(), (std::vector<std::wstring>{
                          L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Policies\\Microsoft\\Internet Explorer\\"
                          L"Infodelivery created",
                          L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Policies\\Microsoft\\Internet Explorer\\"
                          L"Infodelivery\\Restrictions created"}));
  // An absent SpecifyDefaultButtons leaves the list enabled.
  EXPECT_TRUE(page.list().enabled());
  EXPECT_FALSE(Specific().checked());
  for (std::size_t i = 0; i < page.boxes().size(); ++i) EXPECT_EQ(page.boxes().box(i).value(), 0);
  for (std::size_t i = 0; i < page.list().size(); ++i) EXPECT_FALSE(page.list().checked(i));
}

TEST_F(IEControlPanelTest, DisabledListRefusesUserChangesAndKeepsItsMarks) {
  // SpecifyDefaultButtons 0 disables the list, yet the stored marks still load into it.
  SeedDword(kSpecify, 0);
  SeedDword(kExplorer + L"Btn_Home", 1);
  SeedString(kExplorer + L"Btn_Stop", L"1");
  page.Load();
  ASSERT_FALSE(page.list().enabled());
  const std::size_t home = ButtonIndex(L"Btn_Home");
  EXPECT_TRUE(page.list().checked(home)) << "marks are loaded into a disabled list";
  EXPECT_TRUE(page.list().checked(ButtonIndex(L"Btn_Stop")));

  store.ClearJournal();
  page.list().Toggle(home);
  page.list().Toggle(ButtonIndex(L"Btn_Back"));
  EXPECT_TRUE(page.list().checked(home));
  EXPECT_FALSE(page.list().checked(ButtonIndex(L"Btn_Back")));
  EXPECT_TRUE(Writes().empty());

  // Enabling it again keeps the marks and accepts changes.
  Specific().Click();
  EXPECT_TRUE(page.list().enabled());
  EXPECT_TRUE(page.list().checked(home));
  page.list().Toggle(home);
  // Re-enabling writes SpecifyDefaultButtons 1, and Btn_Home, still marked, toggles off to 0.
  EXPECT_EQ(Writes(),
            (std::vector<std::wstring>{Dword(kSpecify, 1), Dword(kExplorer + L"Btn_Home", 0)}));
}

TEST_F(IEControlPanelTest, SpecificButtonsWritesOnlyItsValueAndDrivesTheList) {
  SeedDword(kSpecify, 1);
  SeedDword(kExplorer + L"Btn_Home", 1);
  page.Load();
  ASSERT_TRUE(Specific().checked());
  ASSERT_TRUE(page.list().enabled());

  store.ClearJournal();
  Specific().Click();
  EXPECT_FALSE(page.list().enabled());
  Specific().Click();
  EXPECT_TRUE(page.list().enabled());
  // The box writes only its own value; the list's marks are neither written nor cleared.
  EXPECT_EQ(Writes(), (std::vector<std::wstring>{Dword(kSpecify, 0), Dword(kSpecify, 1)}));
  EXPECT_TRUE(page.list().checked(ButtonIndex(L"Btn_Home")));

  // Grayed counts as unchecked.
  store.ClearJournal();
  // Grayed disables the list and writes 0, as unchecked does.
  Specific().Set(2);
  EXPECT_FALSE(page.list().enabled());
  EXPECT_EQ(Writes(), (std::vector<std::wstring>{Dword(kSpecify, 0)}));
}

// Whatever numbers are stored, loading leaves them as they were (a string "1" becomes
// the DWORD 1, the one normalisation a write-back makes), and absent values stay absent.
TEST_F(IEControlPanelTest, LoadingChangesNoStoredNumber) {
  // Both fields empty means nothing is stored at that path.
  struct Seed {
    std::optional<std::uint32_t> dword;
    std::optional<std::wstring> text;
  };
  // Seven kinds are cycled over the paths by index, so each kind lands on several different
  // controls.
  const std::vector<Seed> kinds = {
      {1, {}}, {{}, L"1"}, {0, {}}, {{}, {}}, {2, {}}, {{}, L"yes"}, {{}, L"0"},
  };
  const auto paths = AllPaths();
  std::vector<std::optional<registry::RawValue>> before;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const Seed& s = kinds[i % kinds.size()];
    if (s.dword) SeedDword(paths[i], *s.dword);
    if (s.text) SeedString(paths[i], *s.text);
    before.push_back(Stored(paths[i]));
  }
  page.Load();
  // `also` paths are skipped because they follow their box: a write-back of the box's own value
  // rewrites them too.
  const auto is_second_value = [](const std::wstring& path) {
    return std::any_of(kPlainBoxes.begin(), kPlainBoxes.end(),
                       [&path](const PlainBox& b) { return b.also == path; });
  };
  for (std::size_t i = 0; i < paths.size(); ++i) {
    SCOPED_TRACE(Narrow(paths[i]));
    // A value written where the browser reads a box's setting is never read: it follows the
    // box, so a write-back of the box's own value changes it too.
    if (is_second_value(paths[i])) continue;
    const auto after = Stored(paths[i]);
    ASSERT_EQ(after.has_value(), before[i].has_value());
    if (!after) continue;
    EXPECT_EQ(registry::ValueText(*after), registry::ValueText(*before[i]));
    // A DWORD 1 and a string "1" both show as "1"; either way the value ends as a DWORD. Any other
    // value, e.g. DWORD 2 or string "yes", keeps its type and bytes.
    if (registry::ValueText(*before[i]) == L"1") {
      EXPECT_EQ(after->type, static_cast<std::uint32_t>(registry::ValueType::Dword));
    } else {
      EXPECT_EQ(after->type, before[i]->type) << "untouched";
      EXPECT_EQ(after->data, before[i]->data);
    }
  }
  // The first load already brought every control into line with the store, so a second load has no
  // change to write.
  store.ClearJournal();
  page.Load();
  EXPECT_TRUE(Writes().empty()) << "a second showing writes nothing";
}

TEST_F(IEControlPanelTest, RefusedClickPutsTheControlBackAndSaysWhy) {
  for (const wchar_t* name :
       {L"chkIEChangingPolicies", L"chkIEChangingSites", L"chkIEAutoInstallComponents"}) {
    SCOPED_TRACE(Narrow(name));
    for (const auto& b : kPlainBoxes) {
      // Only the box's own path is refused; these three boxes have no `also` path.
      if (b.name == name) RefuseWritesTo(b.path);
    }
    auto& box = page.boxes()[name];
    box.Click();
    EXPECT_FALSE(box.checked());
    EXPECT_EQ(status.line,
              L"Not saved: " + std::wstring(box.setting()) + L" needs administrator rights");
  }
  // Refused writes leave no journal line, so all three refusals together leave the value writes
  // empty.
  EXPECT_TRUE(ValueWrites().empty());

  const std::size_t home = ButtonIndex(L"Btn_Home");
  // Btn_Home is under HKEY_CURRENT_USER, so its denial is described as denied access, not as
  // needing administrator rights.
  RefuseWritesTo(kExplorer + L"Btn_Home");
  page.list().Toggle(home);
  EXPECT_FALSE(page.list().checked(home));
  EXPECT_EQ(status.line, L"Not saved: Btn_Home: access to the registry key was denied");
  EXPECT_FALSE(Stored(kExplorer + L"Btn_Home"));
}

// A refused SpecifyDefaultButtons never leaves the list out of step with the box: a
// refused click changes neither, and a refused write-back at load leaves both as read.
TEST(IEControlPanelRefusal, SpecifyDefaultButtonsKeepsBoxAndListConsistent) {
  struct Case {
    const char* label;
    std::optional<std::uint32_t> stored;  // before the first showing
    // When set, the store is reseeded and the page loaded again; when empty, the box is clicked
    // instead.
    std::optional<std::uint32_t> reseed;  // stored before a second showing; else a click
    bool checked;
    bool enabled;
    bool reported;
  };
  // E.g. "load reads 1 after 0": the first load leaves the box unchecked and the list disabled;
  // the reseeded 1 then checks the box and enables the list, and the refused write-back is not
  // reported.
  const std::vector<Case> cases = {
      {"click on, list disabled", 0, {}, false, false, true},
      {"click off, list enabled", 1, {}, true, true, true},
      {"click on, nothing stored", {}, {}, false, true, true},
      {"load reads 1 after 0", 0, 1, true, true, false},
      {"load reads 0 after 1", 1, 0, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    test::PageFixture f;
    IEControlPanelPage page{f.context};
    if (c.stored) f.SeedDword(kSpecify, *c.stored);
    page.Load();
    // Installed after the first load so that load's own writes succeed.
    f.RefuseWritesTo(kSpecify);
    f.store.ClearJournal();
    if (c.reseed) {
      f.SeedDword(kSpecify, *c.reseed);
      page.Load();
    } else {
      page.boxes()[L"chkIESpecificButtons"].Click();
    }
    EXPECT_EQ(page.boxes()[L"chkIESpecificButtons"].checked(), c.checked);
    EXPECT_EQ(page.list().enabled(), c.enabled);
    EXPECT_EQ(f.status.line.starts_with(L"Not saved: Specific Buttons:"), c.reported)
        << Narrow(f.status.line);
    // Neither a refused click nor a refused write-back leaves a journal line.
    EXPECT_TRUE(f.Writes().empty());
  }
}

// A load without administrator rights: the key creations and the write-back are refused,
// the boxes still show what was read, and nothing is reported.
TEST_F(IEControlPanelTest, RefusalsDuringLoadAreNotReported) {
  // Refusing key creation under HKEY_LOCAL_MACHINE\SOFTWARE blocks the two Infodelivery keys the
  // load would create.
  store.Refuse(registry::MemoryStore::Op::CreateKey, registry::Hive::LocalMachine, L"SOFTWARE");
  // Index 21 is chkIEAutoInstallComponents, whose value is NoJITSetup.
  const std::wstring& jit = kPlainBoxes[21].path;
  SeedString(jit, L"1");
  RefuseWritesTo(jit);
  page.Load();
  EXPECT_TRUE(page.boxes()[L"chkIEAutoInstallComponents"].checked());
  EXPECT_EQ(status.line, L"");
  EXPECT_TRUE(Writes().empty());
  // The refused write-back leaves the string in place instead of the DWORD 1 a successful load
  // would write.
  EXPECT_EQ(Stored(jit)->type, static_cast<std::uint32_t>(registry::ValueType::String));
}

}  // namespace
}  // namespace mf
