// The settings index: every setting of the five pages under a stable id, with the values it
// writes, read without writing and written through the window's own handlers.
#include "tweaks/settings_index.h"

#include <gtest/gtest.h>

#include <cwctype>
#include <fstream>
#include <set>
#include <string>
#include <type_traits>

#include "page_fixture.h"
#include "registry/recording_store.h"
#include "registry/value_text.h"
#include "tweaks/ie_control_panel.h"
#include "tweaks/pages.h"
#include "tweaks/setting_access.h"
#include "tweaks/computer_misc_catalogue.h"
#include "tweaks/ie_settings_catalogue.h"

namespace mf {
namespace {

using registry::Hive;
using tweaks::AllSettings;
using tweaks::Setting;
using tweaks::SettingKind;
using tweaks::SettingState;
using tweaks::StateKind;

// Casts each wchar_t to char; it is used only for trace and failure text.
std::string Narrow(std::wstring_view w) {
  return {w.begin(), w.end()};
}

// Lowercases each character with towlower, so that paths differing only in case compare equal, as
// registry names do.
std::wstring Fold(std::wstring_view s) {
  std::wstring out(s);
  for (auto& c : out) c = static_cast<wchar_t>(std::towlower(c));
  return out;
}

// Gives the hive's number, a colon, the folded key, a backslash and the folded name. For example,
// key "Software\A" and name "B" give "<hive number>:software\a\b".
std::wstring FoldedPath(Hive hive, std::wstring_view key, std::wstring_view name) {
  return std::to_wstring(static_cast<std::uint32_t>(hive)) + L":" + Fold(key) + L"\\" + Fold(name);
}

// The model behind a binding, when the control is of that type (the models have no
// virtual functions, so the type in the binding's ControlSpec tells).
template <class T>
T* As(const tweaks::Binding& b) {
  using tweaks::ControlType;
  // Picks T's ControlType at compile time; TextBox, and any T not listed, falls to
  // ControlType::TextBox.
  constexpr ControlType type = std::is_same_v<T, tweaks::CheckBox>      ? ControlType::CheckBox
                               : std::is_same_v<T, tweaks::CheckedList> ? ControlType::CheckedList
                               : std::is_same_v<T, tweaks::Button>      ? ControlType::Button
                                                                        : ControlType::TextBox;
  // Casts only when the spec's type matches and returns null otherwise, so callers can try one
  // type after another.
  return b.spec->type == type ? static_cast<T*>(b.model) : nullptr;
}

// The adapter's service name location, which Seeded fills so that the DHCP box finds an adapter to
// act on.
constexpr registry::ValueLocation kServiceName =
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\NetworkCards\\2\\"
    L"ServiceName";

// The states a sweep gives each kind of setting.
std::vector<SettingState> WantedStates(const Setting& s) {
  switch (s.kind) {
    case SettingKind::Toggle:
      return {SettingState::On(), SettingState::Off()};
    case SettingKind::Text:
      // A URL ending in a non-ASCII character, and empty text.
      return {SettingState::OfText(L"http://example.org/\x4E2D"), SettingState::OfText(L"")};
    case SettingKind::Percent:
      // Both ends of the range, 0 and 100, plus a value between them.
      return {SettingState::OfNumber(0), SettingState::OfNumber(37), SettingState::OfNumber(100)};
  }
  // No states for a kind not listed above.
  return {};
}

TEST(SettingsIndex, IdsAreTheCommittedOnes) {
  // The path comes from the build through MF_SETTING_IDS_FILE.
  std::ifstream file(MF_SETTING_IDS_FILE);
  ASSERT_TRUE(file) << MF_SETTING_IDS_FILE;
  std::set<std::string> committed;
  for (std::string line; std::getline(file, line);) {
    // Blank lines and lines starting with '#' are skipped.
    if (!line.empty() && line[0] != '#') committed.insert(line);
  }
  std::set<std::string> indexed;
  for (const Setting& s : AllSettings()) indexed.insert(Narrow(s.id));
  // Both directions are checked: a published id may not disappear, and a new id must be added to
  // the file.
  for (const auto& id : committed) {
    EXPECT_TRUE(indexed.contains(id)) << id << " was published and must stay";
  }
  for (const auto& id : indexed) {
    EXPECT_TRUE(committed.contains(id)) << id << " is new: add it to setting_ids.txt";
  }
}

TEST(SettingsIndex, HoldsEveryControlOfTheFivePagesOnce) {
  std::size_t boxes = 0, texts = 0, percents = 0, items = 0;
  for (const Setting& s : AllSettings()) {
    boxes += s.toggle != nullptr ? 1 : 0;
    texts += s.text != nullptr ? 1 : 0;
    percents += s.percent != nullptr ? 1 : 0;
    items += s.button != nullptr ? 1 : 0;
    // FindSetting must return this very entry, which makes each id map to one setting.
    EXPECT_EQ(tweaks::FindSetting(s.id), &s);
    EXPECT_FALSE(s.caption.empty());
    EXPECT_FALSE(s.caption.ends_with(L':')) << Narrow(s.id);
  }
  // 88 boxes, 5 text boxes, 1 percent box and 20 list items make up the five pages.
  EXPECT_EQ(boxes, 88u);
  EXPECT_EQ(texts, 5u);
  EXPECT_EQ(percents, 1u);
  EXPECT_EQ(items, 20u);
  EXPECT_EQ(tweaks::FindSetting(L"computer.no-such-setting"), nullptr);
  EXPECT_EQ(tweaks::FindSetting(L"user.disable-task-manager")->caption, L"Disable Task Manager");
}

TEST(SettingsIndex, ScopeIsTheHiveOfEveryValueTheSettingWrites) {
  for (const Setting& s : AllSettings()) {
    SCOPED_TRACE(Narrow(s.id));
    const auto values = tweaks::DeclaredValues(s);
    ASSERT_FALSE(values.empty());
    for (const auto& path : values) {
      // A Machine scope requires every value to be under HKEY_LOCAL_MACHINE, and any other scope
      // requires HKEY_CURRENT_USER.
      EXPECT_EQ(path.hive, tweaks::ScopeOf(s) == tweaks::Scope::Machine ? Hive::LocalMachine
                                                                        : Hive::CurrentUser)
          << Narrow(registry::ValuePathText(path));
    }
  }
  // Two fixed examples, one of each scope, that hold however the other settings fall.
  EXPECT_EQ(tweaks::ScopeOf(*tweaks::FindSetting(L"computer.disable-windows-hotkeys")),
            tweaks::Scope::CurrentUser);
  EXPECT_EQ(tweaks::ScopeOf(*tweaks::FindSetting(L"iecp.disable-restricted-sites")),
            tweaks::Scope::Machine);
}

// A registry where every value a setting may touch holds something, so that a handler's
// deletions and reads have something to act on, and the DHCP box has an adapter.
struct Seeded : test::PageFixture {
  Seeded() {
    SeedString(kServiceName, L"{ADAPTER-1}");
    for (const Setting& s : AllSettings()) {
      for (const auto& v : tweaks::WrittenValues(s, gateway)) {
        // Every written value gets a string, whatever its usual type, so that deletions and reads
        // find something present.
        store.PutString(v.hive, v.key, v.value, L"seeded");
      }
    }
    store.ClearJournal();
  }
};

// Each handler, through the index and through the page's own control, touches only the
// values its setting declares (and the DHCP box also reads the adapter's service name).
TEST(SettingsIndex, EveryHandlerTouchesOnlyTheValuesItsSettingDeclares) {
  for (const Setting& s : AllSettings()) {
    SCOPED_TRACE(Narrow(s.id));
    // A fresh registry for each setting keeps one handler's writes from affecting the next.
    Seeded f;
    std::set<std::wstring> declared;
    for (const auto& v : tweaks::WrittenValues(s, f.gateway)) {
      declared.insert(FoldedPath(v.hive, v.key, v.value));
    }
    ASSERT_FALSE(declared.empty());
    const registry::ValueLocation service = kServiceName;
    std::set<std::wstring> readable = declared;
    // The adapter's service name may be read but is never in the declared set, so changing it
    // still fails the test.
    readable.insert(FoldedPath(service.hive, service.key, service.value));

    // The pages are built on a gateway over the recorder so that their calls are recorded;
    // f.gateway would bypass the recorder.
    registry::RecordingStore recorder(f.store);
    registry::Gateway gateway(recorder);
    tweaks::Probes probes;
    tweaks::PageContext context{gateway, nullptr, probes};
    auto pages = tweaks::MakePages(context);
    // The setting's page field indexes the pages in MakePages order.
    tweaks::Page& page = *pages[static_cast<std::size_t>(s.page)];
    // The pages show what the registry holds, as on a showing; what that writes back is
    // the loaders' business, not the handlers'.
    page.Load();
    // Operations made while loading are dropped, so only the handlers' operations are checked.
    recorder.Clear();

    for (const SettingState& wanted : WantedStates(s)) {
      EXPECT_TRUE(tweaks::ApplySetting(s, wanted, gateway).ok());
    }
    const std::size_t by_index = recorder.ops().size();
    EXPECT_GT(by_index, 0u) << "applying wrote nothing";

    // The same through the page's controls: a click, or typing and "Set".
    const tweaks::Binding* control = nullptr;
    tweaks::Button* set = nullptr;
    // The toggle's box, the text box, the IE control panel list for button items, or otherwise the
    // percent box "txtRBSpace".
    const std::wstring_view name = s.toggle   ? s.toggle->ui.name
                                   : s.text   ? s.text->box.name
                                   : s.button ? tweaks::IEControlPanelPage::ListSpec().name
                                              : std::wstring_view(L"txtRBSpace");
    for (const auto& b : page.bindings()) {
      if (b.spec->name == name) control = &b;
      // A text setting's Set button is found in the same pass as its text box.
      if (s.text != nullptr && b.spec->name == s.text->button.name) set = As<tweaks::Button>(b);
    }
    ASSERT_NE(control, nullptr);
    if (auto* box = As<tweaks::CheckBox>(*control)) {
      // Two clicks flip the box and flip it back, and each click writes.
      box->Click();
      box->Click();
    } else if (auto* list = As<tweaks::CheckedList>(*control)) {
      list->SetEnabled(true);
      for (std::size_t i = 0; i < list->size(); ++i) {
        // Only the item whose text is the setting's caption is toggled twice.
        if (list->item(i) != s.caption) continue;
        list->Toggle(i);
        list->Toggle(i);
      }
    } else if (auto* text = As<tweaks::TextBox>(*control)) {
      for (const SettingState& wanted : WantedStates(s)) {
        // A number is typed as digits, for example 37 as "37". The percent box has no Set button,
        // so set stays null there and typing alone must write.
        text->Type(wanted.kind == StateKind::Number ? std::to_wstring(wanted.number) : wanted.text);
        if (set != nullptr) set->Press();
      }
    }
    EXPECT_GT(recorder.ops().size(), by_index) << "the control wrote nothing";

    // The check covers every operation since the clear, from both the index and the controls.
    for (const auto& op : recorder.ops()) {
      const std::wstring path = FoldedPath(op.hive, op.key, op.name);
      switch (op.kind) {
        case registry::RecordedOp::Kind::SetValue:
        case registry::RecordedOp::Kind::DeleteValue:
          EXPECT_TRUE(declared.contains(path)) << "changed undeclared " << Narrow(path);
          break;
        case registry::RecordedOp::Kind::QueryValue:
          EXPECT_TRUE(readable.contains(path)) << "read undeclared " << Narrow(path);
          break;
        case registry::RecordedOp::Kind::CreateKey:
          // The keys already exist after seeding, so any key creation fails the test.
          ADD_FAILURE() << "created a key: " << Narrow(op.key);
          break;
      }
    }
  }
}

// Whatever the registry holds, reading a setting's state writes nothing at all.
TEST(SettingsIndex, ReadingWritesNothing) {
  for (const bool seeded : {false, true}) {
    std::unique_ptr<test::PageFixture> f =
        seeded ? std::make_unique<Seeded>() : std::make_unique<test::PageFixture>();
    registry::RecordingStore recorder(f->store);
    registry::Gateway gateway(recorder);
    for (const Setting& s : AllSettings()) (void)tweaks::ReadSetting(s, gateway);
    for (const auto& op : recorder.ops()) {
      EXPECT_EQ(op.kind, registry::RecordedOp::Kind::QueryValue) << Narrow(op.key);
    }
  }
}

// What applying writes, reading gives back; and a page showing those values shows the same
// state in its control (the state is compared as the loaders compare).
TEST(SettingsIndex, ReadingGivesBackWhatApplyingWroteAndWhatThePageShows) {
  for (const Setting& s : AllSettings()) {
    for (const SettingState& wanted : WantedStates(s)) {
      SCOPED_TRACE(Narrow(s.id) + " " + std::to_string(static_cast<int>(wanted.kind)));
      Seeded f;
      tweaks::Probes probes;
      tweaks::PageContext context{f.gateway, nullptr, probes};
      auto pages = tweaks::MakePages(context);
      tweaks::Page& page = *pages[static_cast<std::size_t>(s.page)];
      // Boxes start unchecked; a checked one shows that the loader unchecks it.
      for (const auto& b : page.bindings()) {
        // All marks are set beforehand, so a box found unchecked after Load shows that the loader
        // cleared it.
        if (auto* box = As<tweaks::CheckBox>(b)) box->Set(1);
        if (auto* list = As<tweaks::CheckedList>(b)) {
          for (std::size_t i = 0; i < list->size(); ++i) list->Set(i, true);
        }
      }
      // Applied through f.gateway, the same gateway the page reads from, so Load sees the new
      // values.
      ASSERT_TRUE(tweaks::ApplySetting(s, wanted, f.gateway).ok());
      const SettingState read = tweaks::ReadSetting(s, f.gateway);
      EXPECT_TRUE(read.SameAs(wanted)) << "read kind " << static_cast<int>(read.kind) << " "
                                       << Narrow(read.text) << " " << read.number;

      page.Load();
      for (const auto& b : page.bindings()) {
        if (s.toggle != nullptr && b.spec->name == s.toggle->ui.name) {
          // The NumLock box is written on click and never read back by its page.
          if (s.id == L"user.numlock-at-startup") continue;
          EXPECT_EQ(As<tweaks::CheckBox>(b)->checked(), wanted.kind == StateKind::On);
        } else if (s.text != nullptr && b.spec->name == s.text->box.name) {
          EXPECT_EQ(As<tweaks::TextBox>(b)->text(), wanted.text);
        } else if (s.percent != nullptr && b.spec->name == L"txtRBSpace") {
          EXPECT_EQ(As<tweaks::TextBox>(b)->text(), std::to_wstring(wanted.number));
        } else if (auto* list = As<tweaks::CheckedList>(b);
                   list != nullptr && s.button != nullptr) {
          for (std::size_t i = 0; i < list->size(); ++i) {
            if (list->item(i) == s.caption) {
              EXPECT_EQ(list->checked(i), wanted.kind == StateKind::On);
            }
          }
        }
      }
    }
  }
}

TEST(SettingsIndex, ReadsOtherAbsentAndUnreadableValuesAsSuch) {
  test::PageFixture f;
  const Setting& shutdown = *tweaks::FindSetting(L"computer.disable-shutdown");
  const Setting& start = *tweaks::FindSetting(L"ie.start-page");
  const Setting& percent = *tweaks::FindSetting(L"misc.recycle-bin-size");
  const registry::ValueLocation no_close = shutdown.toggle->path;
  // On an empty store, a toggle, a text and a percent setting all read as Absent.
  EXPECT_EQ(tweaks::ReadSetting(shutdown, f.gateway).kind, StateKind::Absent);
  EXPECT_EQ(tweaks::ReadSetting(start, f.gateway).kind, StateKind::Absent);
  EXPECT_EQ(tweaks::ReadSetting(percent, f.gateway).kind, StateKind::Absent);

  // DWORD 5 reads as Other, and its raw field keeps the type and the bytes.
  f.SeedDword(no_close, 5);
  const SettingState five = tweaks::ReadSetting(shutdown, f.gateway);
  EXPECT_EQ(five.kind, StateKind::Other);
  EXPECT_EQ(five.raw.type, static_cast<std::uint32_t>(registry::ValueType::Dword));
  EXPECT_EQ(five.raw.data, registry::DwordBytes(5));
  // A string "1" checks the box on showing, so it reads as on.
  f.SeedString(no_close, L"1");
  EXPECT_EQ(tweaks::ReadSetting(shutdown, f.gateway).kind, StateKind::On);

  f.SeedString(percent.percent->path, L"1x");
  EXPECT_EQ(tweaks::ReadSetting(percent, f.gateway).kind, StateKind::Other);
  // "1x" is not a number, but surrounding spaces are accepted: " 42 " reads as 42.
  f.SeedString(percent.percent->path, L" 42 ");
  const SettingState n = tweaks::ReadSetting(percent, f.gateway);
  EXPECT_EQ(n.kind, StateKind::Number);
  EXPECT_EQ(n.number, 42);

  const registry::ValueLocation p = start.text->read_path;
  // A raw value of type 3 holding three bytes does not read as the text state.
  f.store.Put(p.hive, p.key, p.value, {3, {1, 2, 3}});
  EXPECT_EQ(tweaks::ReadSetting(start, f.gateway).kind, StateKind::Other);
}

TEST(SettingsIndex, ApplyRefusesAWantedStateOfTheWrongKindAndWritesNothing) {
  struct Case {
    const wchar_t* id;
    SettingState wanted;
  };
  // A wrong kind for a toggle, a button item and a text setting, plus a percent of 101, a percent
  // of -1 and an off state for the percent setting.
  const std::vector<Case> cases = {
      {L"computer.disable-shutdown", SettingState::OfText(L"on")},
      {L"iecp.button.back", SettingState::OfNumber(1)},
      {L"ie.start-page", SettingState::On()},
      {L"misc.recycle-bin-size", SettingState::OfNumber(101)},
      {L"misc.recycle-bin-size", SettingState::OfNumber(-1)},
      {L"misc.recycle-bin-size", SettingState::Off()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.id));
    test::PageFixture f;
    const auto r = tweaks::ApplySetting(*tweaks::FindSetting(c.id), c.wanted, f.gateway);
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.reason.empty());
    // An empty Writes list means nothing was journaled, key creations included.
    EXPECT_TRUE(f.Writes().empty());
  }
}

}  // namespace
}  // namespace mf
