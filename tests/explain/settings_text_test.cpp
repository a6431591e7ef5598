// The settings' texts as the committed resource script holds them: every setting explains
// itself, says whom it affects and when a change takes effect, and the table holds no text
// that nothing uses, none empty and none too long for a tool tip.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "explain/describe.h"
#include "fixtures.h"
#include "tweaks/settings_index.h"
#include "tweaks/settings_text_ids.h"
#include "tweaks/ie_settings_catalogue.h"

namespace mf::explain {
namespace {

using tweaks::AllSettings;
using tweaks::Setting;

std::string Narrow(std::wstring_view w) {
  std::string out;
  for (const wchar_t c : w) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return out;
}

// The control tips a setting's controls carry of their own.
std::vector<std::wstring_view> OwnTips(const Setting& s) {
  if (s.toggle != nullptr) return {s.toggle->ui.tooltip};
  if (s.text != nullptr)
    return {s.text->label.tooltip, s.text->box.tooltip, s.text->button.tooltip};
  return {{}};
}

TEST(SettingsText, EverySettingHasAnExplanationAScopeOfItsHiveAndAnEffect) {
  const Texts& texts = test::ScriptTexts();
  const std::wstring user = texts.Text(IDS_SCOPE_USER);
  const std::wstring machine = texts.Text(IDS_SCOPE_MACHINE);
  ASSERT_FALSE(user.empty());
  ASSERT_FALSE(machine.empty());
  for (const Setting& s : AllSettings()) {
    SCOPED_TRACE(Narrow(s.id));
    const SettingDescription d = Describe(s, texts);
    EXPECT_NE(s.notes().explanation_id, 0);
    EXPECT_FALSE(d.explanation.empty());
    EXPECT_TRUE(d.explanation.ends_with(L'.')) << Narrow(d.explanation);
    EXPECT_EQ(d.explanation.find(L"%1"), std::wstring::npos) << Narrow(d.explanation);
    EXPECT_EQ(d.scope, test::WritesUnderLocalMachine(s) ? machine : user);
    EXPECT_NE(s.notes().effect, tweaks::Effect::Unstated);
    EXPECT_FALSE(d.effect.empty());
    // Every setting says what is known of the versions that read it; one that stops being
    // read names the release.
    EXPECT_FALSE(d.versions.empty());
    EXPECT_EQ(d.no_effect_from.empty(), s.notes().readers.reach != tweaks::Reach::Until);
    if (!d.no_effect_from.empty()) {
      EXPECT_NE(d.versions.find(d.no_effect_from), std::wstring::npos) << Narrow(d.versions);
    }
  }
}

TEST(SettingsText, EveryTextOfTheTableIsUsedNoneIsEmptyAndEachFitsATip) {
  const auto& table = test::ScriptTexts().strings();
  std::set<int> used(FixedTextIds().begin(), FixedTextIds().end());
  // The texts the code puts a value into.
  std::set<int> filled_in{IDS_NO_EFFECT_FROM, IDS_SUPPORTED_AND_EARLIER};
  for (const Setting& s : AllSettings()) {
    used.insert(s.notes().explanation_id);
    if (s.notes().caution_id != 0) used.insert(s.notes().caution_id);
    if (s.button != nullptr) filled_in.insert(s.notes().explanation_id);
  }
  for (const int id : used) EXPECT_TRUE(table.contains(id)) << "no text for id " << id;
  for (const auto& [id, text] : table) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(used.contains(id)) << "unused: " << Narrow(text);
    EXPECT_FALSE(text.empty());
    EXPECT_LE(text.size(), kMaxExplanationChars) << Narrow(text);
    EXPECT_EQ(text.find_first_of(L"\r\n\t"), std::wstring::npos) << Narrow(text);
    EXPECT_FALSE(text.starts_with(L' ') || text.ends_with(L' ')) << Narrow(text);
    // A value goes exactly where the code fills one in.
    EXPECT_EQ(text.find(L"%1") != std::wstring::npos, filled_in.contains(id)) << Narrow(text);
  }
}

TEST(SettingsText, AWholeToolTipWithEveryNoteFitsTheLimit) {
  const Texts& texts = test::ScriptTexts();
  for (const Setting& s : AllSettings()) {
    for (const std::wstring_view tip : OwnTips(s)) {
      for (const RightsMark mark : {RightsMark::NeedsAdministrator, RightsMark::Denied}) {
        const std::wstring full = FullText(Describe(s, texts), {tip, mark, true, false}, texts);
        EXPECT_LE(full.size(), kMaxToolTipChars) << Narrow(s.id);
      }
    }
  }
}

// Disabling the Registry Editor, Task Manager and the command prompt together leaves the
// user without the usual tools to undo it: each of the three says so, and no other setting.
TEST(SettingsText, TheThreeToolsThatCanLockTheUserOutSaySo) {
  const Texts& texts = test::ScriptTexts();
  const std::wstring note = texts.Text(IDS_NOTE_LOCK_OUT);
  ASSERT_FALSE(note.empty());
  std::set<std::wstring_view> cautioned;
  for (const Setting& s : AllSettings()) {
    if (Describe(s, texts).explanation.find(note) != std::wstring::npos) cautioned.insert(s.id);
  }
  EXPECT_EQ(cautioned, (std::set<std::wstring_view>{L"user.disable-registry-tools",
                                                    L"user.disable-task-manager",
                                                    L"user.disable-command-prompt"}));
}

}  // namespace
}  // namespace mf::explain
