// Values of 16 MiB in the real registry: the Win32 store reports them too large without
// copying them, and a page shown over them leaves its controls alone and writes nothing.
#include <windows.h>

#include <gtest/gtest.h>

#include "registry/gateway.h"
#include "registry/recording_store.h"
#include "registry/win32_store.h"
#include "tweaks/ie_settings.h"

namespace mf {
namespace {

using registry::Hive;

TEST(HugeValuesWin32, APageOverSixteenMebibyteValuesLeavesItsControlsAlone) {
  registry::Win32Store store;
  std::vector<std::pair<registry::ValuePath, std::optional<registry::RawValue>>> saved;
  std::vector<registry::ValuePath> paths;
  for (const auto& t : tweaks::IESettingsPage::Texts()) {
    for (const auto path : {t.read_path, t.fallback_path}) {
      if (!path.empty()) paths.push_back(registry::OwnedPath(path));
    }
  }
  const auto catalogue = tweaks::IESettingsPage::Catalogue();
  paths.push_back(registry::OwnedPath(catalogue[0].path));
  const auto keep = [&](const registry::ValuePath& p) {
    registry::RawValue before;
    const bool present = store.QueryValue(p.hive, p.key, p.value, before).ok();
    saved.emplace_back(p, present ? std::optional(before) : std::nullopt);
  };
  const std::vector<std::uint8_t> huge(std::size_t{16} << 20, 'z');
  for (const auto& p : paths) {
    keep(p);
    ASSERT_TRUE(
        store
            .SetValue(p.hive, p.key, p.value, registry::ValueType::String, huge.data(), huge.size())
            .ok());
  }
  // The page's other boxes start unticked over absent values, so that none of them changes
  // (and writes back) whatever earlier runs in this prefix left behind.
  for (std::size_t i = 1; i < catalogue.size(); ++i) {
    const registry::ValuePath p = registry::OwnedPath(catalogue[i].path);
    keep(p);
    (void)store.DeleteValue(p.hive, p.key, p.value);
  }

  registry::RawValue out;
  out.data = {1, 2, 3};
  EXPECT_EQ(store.QueryValue(paths[0].hive, paths[0].key, paths[0].value, out).error,
            registry::error::kMoreData);
  EXPECT_EQ(out.type, static_cast<std::uint32_t>(registry::ValueType::String));
  EXPECT_TRUE(out.data.empty());

  registry::RecordingStore recorder(store);
  registry::Gateway gateway(recorder);
  tweaks::Probes probes;
  tweaks::PageContext context{gateway, nullptr, probes};
  tweaks::IESettingsPage page(context);
  for (const auto& t : tweaks::IESettingsPage::Texts()) page.text(t.box.name).Type(L"as it was");
  page.boxes().box(0).Set(1);
  recorder.Clear();
  for (const auto& t : tweaks::IESettingsPage::Texts()) {
    EXPECT_EQ(gateway.ReadText(t.read_path).outcome.error, registry::error::kMoreData);
  }
  page.Load();
  for (const auto& t : tweaks::IESettingsPage::Texts()) {
    EXPECT_EQ(page.text(t.box.name).text(), L"as it was");
  }
  EXPECT_TRUE(page.boxes().box(0).checked());
  for (const auto& op : recorder.ops()) {
    EXPECT_TRUE(op.kind == registry::RecordedOp::Kind::QueryValue ||
                op.kind == registry::RecordedOp::Kind::CreateKey);
  }

  // Put back in reverse, so that a path kept twice ends with its first, real, value.
  for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
    const auto& [p, value] = *it;
    if (value) {
      (void)store.SetValue(p.hive, p.key, p.value, static_cast<registry::ValueType>(value->type),
                           value->data.data(), value->data.size());
    } else {
      (void)store.DeleteValue(p.hive, p.key, p.value);
    }
  }
}

}  // namespace
}  // namespace mf
