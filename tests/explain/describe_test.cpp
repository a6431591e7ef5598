// Composing what is said about a setting: the effect hint after a change, the full text of a
// tool tip, the item name of a tool-bar button and the controls each setting stands behind.
#include "explain/describe.h"

#include <gtest/gtest.h>

#include <set>

#include "explain/control_settings.h"
#include "fixtures.h"
#include "tweaks/computer_misc.h"
#include "tweaks/pages.h"
#include "tweaks/page_fixture.h"
#include "tweaks/ie_control_panel_catalogue.h"

namespace mf::explain {
namespace {

using tweaks::FindSetting;

TEST(Describe, FillInReplacesTheFirstPlaceholderOnly) {
  EXPECT_EQ(FillIn(L"on %1 and later", L"Windows Vista"), L"on Windows Vista and later");
  EXPECT_EQ(FillIn(L"%1%1", L"x"), L"x%1");
  EXPECT_EQ(FillIn(L"no place", L"x"), L"no place");
  EXPECT_EQ(FillIn(L"%", L"x"), L"%");
}

TEST(Describe, TheEffectHintNamesOnlyAChangeThatTakesEffectLater) {
  const Texts& texts = test::ScriptTexts();
  const struct {
    std::wstring_view id;
    std::wstring_view hint;
  } cases[] = {
      {L"computer.hide-last-user-name", L"Takes effect at the next sign-in"},
      {L"user.disable-folder-options", L"Takes effect at the next sign-in"},
      {L"computer.disable-cd-autorun", L"Takes effect after a restart"},
      {L"ie.start-page", L"Takes effect when the browser starts again"},
      {L"iecp.button.back", L"Takes effect when the browser starts again"},
      {L"user.disable-task-manager", L""},
      {L"misc.disable-windows-installer", L""},
  };
  for (const auto& c : cases) {
    const tweaks::Setting* s = FindSetting(c.id);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(EffectHint(*s, texts), c.hint);
  }
}

// The status line's text after a saved change, by the Windows the program runs on: a
// setting that version does not read says so instead of when it would take effect.
TEST(Describe, TheHintAfterAChangeSaysWhenThisWindowsDoesNotReadIt) {
  const Texts& texts = test::ScriptTexts();
  constexpr tweaks::WindowsVersion kXp{5, 1, 2600};
  constexpr tweaks::WindowsVersion kVista{6, 0, 6002};
  constexpr tweaks::WindowsVersion kWindows10v1511{10, 0, 10586};
  constexpr tweaks::WindowsVersion kWindows10{10, 0, 19045};
  constexpr tweaks::WindowsVersion kWindows11{10, 0, 22000};
  constexpr tweaks::WindowsVersion kNotKnown{};
  const std::wstring not_read = L"Saved; this version of Windows does not read it";
  const std::wstring restart = L"Takes effect after a restart";
  const std::wstring browser = L"Takes effect when the browser starts again";
  const struct {
    std::wstring_view id;
    tweaks::WindowsVersion running;
    std::wstring hint;
  } cases[] = {
      // Read before Windows Vista only.
      {L"computer.check-disk-at-boot", kXp, restart},
      {L"computer.check-disk-at-boot", kVista, not_read},
      {L"computer.check-disk-at-boot", kWindows10, not_read},
      {L"computer.check-disk-at-boot", kNotKnown, restart},
      {L"misc.disable-task-deletion", kXp, L""},
      {L"misc.disable-task-deletion", kWindows10, not_read},
      // Internet Explorer 7 came with Vista.
      {L"iecp.button.back", kXp, browser},
      {L"iecp.button.back", kVista, not_read},
      // Read by no version: its value is not where Windows looks.
      {L"user.numlock-at-startup", kXp, not_read},
      {L"user.numlock-at-startup", kNotKnown, not_read},
      // Read everywhere, through the value written where Windows reads it.
      {L"computer.clear-page-file-at-shutdown", kXp, restart},
      {L"computer.clear-page-file-at-shutdown", kWindows10, restart},
      // Releases of Windows 10 and 11, which all report 10.0.
      {L"computer.disable-content-advisor", kWindows10v1511, browser},
      {L"computer.disable-content-advisor", kWindows10, not_read},
      {L"ie.start-page", kWindows10, browser},
      {L"ie.start-page", kWindows11, not_read},
      // Not known: what is not known says no such thing.
      {L"computer.disable-shutdown", kWindows11, L"Takes effect at the next sign-in"},
  };
  for (const auto& c : cases) {
    const tweaks::Setting* s = FindSetting(c.id);
    ASSERT_NE(s, nullptr);
    SCOPED_TRACE(std::string(c.id.begin(), c.id.end()) + " on " + std::to_string(c.running.major) +
                 "." + std::to_string(c.running.minor) + "." + std::to_string(c.running.build));
    EXPECT_EQ(EffectHint(*s, texts, c.running), c.hint);
    EXPECT_EQ(ReadHere(*s, c.running), c.hint != not_read);
  }
}

// After a saved change of a value that local Group Policy sets, the status line says that
// policy puts its own back, whenever the change would take effect; other changes keep their
// effect hint.
TEST(Describe, TheHintAfterAChangeOfAPolicyValueSaysPolicyPutsItBack) {
  const Texts& texts = test::ScriptTexts();
  const std::wstring policy =
      L"Saved; local Group Policy puts its own value back at its next refresh";
  for (const std::wstring_view id :
       {L"computer.disable-cd-autorun", L"user.disable-task-manager", L"iecp.button.back"}) {
    const tweaks::Setting* s = FindSetting(id);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(HintAfterChange(*s, true, texts), policy);
    EXPECT_EQ(HintAfterChange(*s, false, texts), EffectHint(*s, texts));
    // On a Windows that does not read the setting, that matters more still.
    if (!ReadHere(*s, {99, 0, 0})) {
      EXPECT_EQ(HintAfterChange(*s, true, texts, {99, 0, 0}),
                L"Saved; this version of Windows does not read it");
    }
  }
}

TEST(Describe, FullTextPutsTheOwnTipFirstThenExplanationFactsAndNotes) {
  const Texts& texts = test::ScriptTexts();
  const tweaks::Setting& shutdown = *FindSetting(L"computer.shutdown-without-logon");
  const SettingDescription d = Describe(shutdown, texts);
  EXPECT_EQ(FullText(d, {shutdown.toggle->ui.tooltip}, texts, L"\n"),
            L"This Is For Everyone On This Machine\n" + d.explanation +
                L"\nEvery user of this computer. Takes effect at the next sign-in. Read by current "
                L"Windows (10 and 11).");
  EXPECT_EQ(FullText(d, {{}, RightsMark::NeedsAdministrator, true, false}, texts, L"|"),
            d.explanation +
                L"|Every user of this computer. Takes effect at the next sign-in. Read by current "
                L"Windows (10 and 11)."
                L"|This version of Windows does not read it: a change is saved and has no effect."
                L"|Needs an administrator: use Restart as administrator to change it."
                L"|Managed by Group Policy: a change is put back at the next policy refresh.");

  const SettingDescription old = Describe(*FindSetting(L"misc.disable-messenger"), texts);
  EXPECT_EQ(old.no_effect_from, L"Windows Vista");
  EXPECT_TRUE(FullText(old, {}, texts)
                  .ends_with(L"\r\nEvery user of this computer. Takes effect after a restart. Has "
                             L"no effect on Windows "
                             L"Vista and later."));
}

TEST(Describe, EachToolBarButtonItemNamesItself) {
  const Texts& texts = test::ScriptTexts();
  std::set<std::wstring> explanations;
  for (const tweaks::Setting& s : tweaks::AllSettings()) {
    if (s.button == nullptr) continue;
    const std::wstring text = Describe(s, texts).explanation;
    EXPECT_NE(text.find(s.button->name), std::wstring::npos);
    explanations.insert(text);
  }
  EXPECT_EQ(explanations.size(), tweaks::ie_control_panel::kButtons.size());
}

// Over the real pages: every visible control that edits a value stands for a setting (a
// check box for its own), hidden helpers and labels of no setting stand for none, and every
// setting is reached from some control or list item.
TEST(ControlSettings, EveryEditingControlOfThePagesLeadsToItsSetting) {
  test::PageFixture f;
  const auto pages = tweaks::MakePages(f.context);
  std::set<const tweaks::Setting*> reached;
  for (const auto& page : pages) {
    for (const tweaks::Binding& b : page->bindings()) {
      SCOPED_TRACE(std::string(b.spec->name.begin(), b.spec->name.end()));
      const tweaks::Setting* s = SettingOfControl(b.spec->name);
      using tweaks::ControlType;
      const bool edits = b.spec->visible && b.spec->type != ControlType::Label &&
                         b.spec->type != ControlType::CheckedList;
      if (edits) {
        ASSERT_NE(s, nullptr);
        reached.insert(s);
      }
      if (!b.spec->visible) {
        EXPECT_EQ(s, nullptr);
      }
      if (b.spec->type == ControlType::CheckBox) {
        EXPECT_EQ(s->toggle->ui.name, b.spec->name);
      }
    }
  }
  for (const auto& item : tweaks::ie_control_panel::kButtons) {
    const tweaks::Setting* s = SettingOfListItem(item.name);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->id, item.id);
    reached.insert(s);
  }
  EXPECT_EQ(reached.size(), tweaks::AllSettings().size());
  EXPECT_EQ(SettingOfControl(L""), nullptr);
  EXPECT_EQ(SettingOfControl(L"lstIEButtons"), nullptr);
  EXPECT_EQ(SettingOfListItem(L"Btn_None"), nullptr);
  // The percentage's labels name it too, and they are the page's own controls.
  for (const auto* name : {L"lblCompRBSpace", L"lblMiscRBSpacePerc"}) {
    EXPECT_EQ(SettingOfControl(name), FindSetting(L"misc.recycle-bin-size"));
    bool on_page = false;
    for (const auto& spec : tweaks::ComputerMiscPage::OtherControls()) on_page |= spec.name == name;
    EXPECT_TRUE(on_page) << "no control " << name;
  }
}

}  // namespace
}  // namespace mf::explain
