// Many settings given their states at once, all or nothing.
#include "tweaks/setting_group.h"

#include <gtest/gtest.h>

#include <functional>

#include "page_fixture.h"
#include "registry/value_text.h"
#include "tweaks/computer_settings_catalogue.h"
#include "tweaks/setting_access.h"
#include "tweaks/ie_settings_catalogue.h"

namespace mf {
namespace {

using tweaks::FindSetting;
using tweaks::SettingChange;
using tweaks::SettingState;
using tweaks::StateKind;

// Every value any of the settings may write, as it is stored now.
std::vector<std::optional<registry::RawValue>> Snapshot(test::PageFixture& f,
                                                        const std::vector<SettingChange>& cs) {
  std::vector<std::optional<registry::RawValue>> out;
  for (const auto& c : cs) {
    // For each change in order, every value that WrittenValues lists for its setting is read
    // straight from the store. Absent values stay as empty optionals, so entry i of two snapshots
    // of the same changes names the same location.
    for (const auto& v : tweaks::WrittenValues(*c.setting, f.gateway)) {
      out.push_back(f.store.Get(v.hive, v.key, v.value));
    }
  }
  return out;
}

struct Group : test::PageFixture {
  Group() {
    // A mixture of states before: present, absent, of another type.
    SeedString(FindSetting(L"ie.start-page")->text->read_path, L"http://before/");
    SeedDword(FindSetting(L"computer.disable-shutdown")->toggle->path, 7);
    // A present string under the Ratings policies key, so that this part of the registry starts
    // out holding a value.
    SeedString(
        L"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\"
        L"Ratings\\Key",
        L"secret");
    // Clearing the journal after seeding leaves only the writes made by the test itself.
    store.ClearJournal();
  }
  // The changes mix text, on, off, number and on states. The last one, Disable Task Manager, is
  // the change the failure cases break, which is why their messages name it.
  const std::vector<SettingChange> changes{
      {FindSetting(L"ie.start-page"), SettingState::OfText(L"http://after/")},
      {FindSetting(L"computer.disable-shutdown"), SettingState::On()},
      {FindSetting(L"computer.disable-content-advisor"), SettingState::Off()},
      {FindSetting(L"misc.recycle-bin-size"), SettingState::OfNumber(12)},
      {FindSetting(L"user.disable-task-manager"), SettingState::On()},
  };
};

TEST(SettingGroup, EverySettingTakesItsState) {
  Group f;
  const auto r = tweaks::ApplyAll(f.changes, f.gateway);
  EXPECT_TRUE(r.ok()) << std::string(r.message.begin(), r.message.end());
  for (const auto& c : f.changes) {
    // SameAs compares the state read back with the wanted state, per setting.
    EXPECT_TRUE(tweaks::ReadSetting(*c.setting, f.gateway).SameAs(c.wanted))
        << std::string(c.setting->id.begin(), c.setting->id.end());
  }
}

// A refusal, a wrong kind or an unreadable value anywhere in the group: every value the
// group may write holds exactly what it held before, and the line says why.
TEST(SettingGroup, AnyFailureLeavesEveryValueAsItWas) {
  // arrange breaks the store, alter may change the wanted states (nullptr leaves them as they
  // are), and message is the exact text expected.
  struct Case {
    const char* label;
    std::function<void(Group&)> arrange;
    std::function<void(std::vector<SettingChange>&)> alter;
    std::wstring message;
  };
  const std::vector<Case> cases = {
      {"the last change is refused",
       [](auto& f) {
         // Both SetValue and DeleteValue are refused under the System policies key that holds this
         // value.
         f.RefuseWritesTo(
             L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\"
             L"Policies\\System\\DisableTaskmgr");
       },
       nullptr, L"Not saved: Disable Task Manager: access to the registry key was denied"},
      {"a compound change's deletion is refused half-way",
       [](auto& f) {
         // Deletions are refused below the key too: the rating policies exist, so putting
         // them back needs no deletion.
         for (const auto path : tweaks::computer_settings::kContentAdvisorWrites) {
           // Each missing content-advisor value is seeded first, so all of them exist beforehand.
           // Restoring them then needs only SetValue, which stays allowed while deletions under
           // Ratings are refused.
           if (!f.Stored(path)) f.SeedDword(path, 1);
         }
         f.store.Refuse(registry::MemoryStore::Op::DeleteValue, registry::Hive::LocalMachine,
                        L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Ratings");
       },
       nullptr, L"Not saved: Disable Content Advisor needs administrator rights"},
      {"a value of the last setting cannot be read first",
       [](auto& f) {
         // Reads under the System policies key are refused, so the group cannot record the value
         // before changing it; the message reports error 5.
         f.store.RefuseReads(registry::Hive::CurrentUser,
                             L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System");
       },
       nullptr,
       L"Not saved: Disable Task Manager: a value it changes could not be read first (error 5), "
       L"so nothing was changed"},
      {"the last wanted state is of the wrong kind", [](auto&) {},
       [](auto& cs) { cs.back().wanted = SettingState::OfText(L"yes"); },
       L"Not saved: Disable Task Manager: it takes on or off"},
  };
  // Each case builds a fresh Group, so refusals and seeds from one case never reach the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Group f;
    c.arrange(f);
    auto cs = f.changes;
    if (c.alter) c.alter(cs);
    // The snapshot is taken after arrange and alter, over the same changes that are applied, so
    // both snapshots cover the same locations.
    const auto before = Snapshot(f, cs);
    const auto r = tweaks::ApplyAll(cs, f.gateway);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.message, c.message);
    // An empty not_put_back means every value touched before the failure was restored.
    EXPECT_TRUE(r.not_put_back.empty());
    const auto after = Snapshot(f, cs);
    ASSERT_EQ(after.size(), before.size());
    // Presence is compared first; type and bytes are compared only where both snapshots hold a
    // value.
    for (std::size_t i = 0; i < after.size(); ++i) {
      EXPECT_EQ(after[i].has_value(), before[i].has_value()) << i;
      if (after[i] && before[i]) {
        EXPECT_EQ(after[i]->type, before[i]->type) << i;
        EXPECT_EQ(after[i]->data, before[i]->data) << i;
      }
    }
  }
}

}  // namespace
}  // namespace mf
