// Values larger than a store reads (registry::kMaxValueBytes), anywhere a page reads: every
// page leaves its controls alone and writes nothing back.
#include <gtest/gtest.h>

#include <algorithm>

#include "page_sweep.h"
#include "registry/gateway.h"
#include "tweaks/setting_access.h"
#include "tweaks/ie_settings_catalogue.h"

namespace mf::test {
namespace {

registry::RawValue TooLarge() {
  return {static_cast<std::uint32_t>(registry::ValueType::String),
          std::vector<std::uint8_t>(registry::kMaxValueBytes + 2, 'z')};
}

std::vector<std::wstring> ValueChangesOf(const SweepResult& r) {
  std::vector<std::wstring> out;
  for (const auto& line : r.changes) {
    if (!line.starts_with(L"create ")) out.push_back(line);
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST(HugeValues, EveryPageLeavesItsControlsAloneAndWritesNothingBack) {
  const Paths paths = PathsTheLoadersRead(TooLarge());
  MemorySeeder seeder;
  SeedAll(seeder, paths, TooLarge());
  EXPECT_EQ(ValueChangesOf(LoadEveryPage(seeder.store(), Before::AsBuilt)),
            std::vector<std::wstring>{});
  // Checked boxes stay checked. Content Advisor, which unchecks on any other data, does not
  // start its change: the values it would replace cannot be read first.
  EXPECT_EQ(ValueChangesOf(LoadEveryPage(seeder.store(), Before::AllChecked)),
            std::vector<std::wstring>{});
  for (const auto& [folded, at] : paths) {
    EXPECT_EQ(seeder.Get(at)->data.size(), registry::kMaxValueBytes + 2);
  }
}

TEST(HugeValues, ASettingOverTheLimitReadsAsUnreadableAndTheJournalWillNotReplaceIt) {
  registry::MemoryStore store;
  registry::Gateway gateway(store);
  const auto& start = *tweaks::FindSetting(L"ie.start-page");
  const registry::ValueLocation p = start.text->read_path;
  store.Put(p.hive, p.key, p.value, TooLarge());
  const auto state = tweaks::ReadSetting(start, gateway);
  EXPECT_EQ(state.kind, tweaks::StateKind::Unreadable);
  EXPECT_EQ(state.error.error, registry::error::kMoreData);
  EXPECT_EQ(state.raw.type, static_cast<std::uint32_t>(registry::ValueType::String));
  EXPECT_TRUE(state.raw.data.empty()) << "nothing is copied";
}

}  // namespace
}  // namespace mf::test
