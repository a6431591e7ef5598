// Every page loaded over odd registry data in the in-memory store, which keeps values
// byte for byte as seeded and a journal of every change.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "bad_data_checks.h"
#include "registry/memory_store.h"
#include "tweaks/computer_misc.h"
#include "tweaks/computer_settings.h"
#include "tweaks/ie_control_panel.h"
#include "tweaks/ie_settings.h"
#include "tweaks/user_access.h"

namespace mf::test {
namespace {

// The paths the catalogues say the loaders read: the read steps where a page has them,
// every plain toggle row where the loader reads the rows themselves, and the texts.
std::vector<std::wstring> CataloguedReads(bool with_fallbacks) {
  std::vector<std::wstring> paths;
  for (const auto steps :
       {tweaks::ComputerSettingsPage::ReadSteps(), tweaks::UserAccessPage::ReadSteps()}) {
    for (const auto& step : steps) paths.push_back(registry::ValuePathText(step.path));
  }
  for (const auto rows :
       {tweaks::ComputerMiscPage::Catalogue(), tweaks::IESettingsPage::Catalogue(),
        tweaks::IEControlPanelPage::Catalogue()}) {
    for (const auto& row : rows) {
      if (!row.path.empty()) paths.push_back(registry::ValuePathText(row.path));
    }
  }
  for (const auto& text : tweaks::IESettingsPage::Texts()) {
    paths.push_back(registry::ValuePathText(text.read_path));
    if (with_fallbacks && !text.fallback_path.empty()) {
      paths.push_back(registry::ValuePathText(text.fallback_path));
    }
  }
  return paths;
}

TEST(BadRegistryDataPaths, TheLoadersReadEveryCataloguedPath) {
  // Text everywhere: the DHCP box is read under the service name read first.
  const registry::RawValue text{1, registry::StringBytes(L"zq")};
  const Paths read_over_text = PathsTheLoadersRead(text);
  auto expected = CataloguedReads(false);
  const std::wstring dhcp = registry::ValuePathText(*tweaks::computer_misc::DhcpPath(L"zq"));
  expected.push_back(dhcp);
  EXPECT_GT(expected.size(), 80u);
  for (const auto& path : expected) {
    EXPECT_EQ(read_over_text.count(Folded(path)), 1u)
        << ::testing::PrintToString(std::wstring(path));
  }
  // No text anywhere: the texts fall back to their second paths.
  const Paths read_over_nothing = PathsTheLoadersRead(std::nullopt);
  for (const auto& path : CataloguedReads(true)) {
    EXPECT_EQ(read_over_nothing.count(Folded(path)), 1u)
        << ::testing::PrintToString(std::wstring(path));
  }
}

class BadRegistryData : public ::testing::TestWithParam<OddValue> {};

TEST_P(BadRegistryData, EveryPageReadsItLikeItsTextFormAndWritesOnlyWhatTheRulesRequire) {
  const Paths paths = PathsTheLoadersRead(GetParam().value);
  MemorySeeder seeder;
  ExpectLoadsLikeItsTextForm(seeder, GetParam(), paths);
}

INSTANTIATE_TEST_SUITE_P(InMemory, BadRegistryData, ::testing::ValuesIn(OddValues()),
                         [](const auto& param_info) { return param_info.param.name; });

}  // namespace
}  // namespace mf::test
