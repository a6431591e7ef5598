// Every registry location the rows name, swept: each one, written out as a message or a file
// shows it and read back as text comes in, is the same value. The rows and the text that the
// exports, listings and messages give for them therefore always agree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "registry/registry_path.h"
#include "tweaks/computer_misc_catalogue.h"
#include "tweaks/computer_settings.h"
#include "tweaks/ie_control_panel.h"
#include "tweaks/ie_settings_catalogue.h"
#include "tweaks/settings_index.h"
#include "tweaks/user_access.h"

namespace mf::tweaks {
namespace {

void AddRow(const ToggleRow& row, std::vector<registry::ValuePath>& out) {
  for (const registry::ValueLocation& at : {row.path, row.also, row.read_path, row.second_read}) {
    if (!at.empty()) out.push_back(registry::OwnedPath(at));
  }
  for (const registry::ValueLocation& at : row.writes) out.push_back(registry::OwnedPath(at));
}

// Every location a row or a read step names, the values read beside the settings included.
std::vector<registry::ValuePath> EveryRowLocation() {
  std::vector<registry::ValuePath> out;
  for (const Setting& s : AllSettings()) {
    if (s.toggle != nullptr) AddRow(*s.toggle, out);
    if (s.text != nullptr) {
      for (const registry::ValueLocation& at : s.text->write_paths) {
        if (!at.empty()) out.push_back(registry::OwnedPath(at));
      }
      out.push_back(registry::OwnedPath(s.text->read_path));
      if (!s.text->fallback_path.empty()) out.push_back(registry::OwnedPath(s.text->fallback_path));
    }
    if (s.button != nullptr) out.push_back(ie_control_panel::ButtonPath(s.button->name));
    if (s.percent != nullptr) out.push_back(registry::OwnedPath(s.percent->path));
  }
  for (const auto steps : {ComputerSettingsPage::ReadSteps(), UserAccessPage::ReadSteps()}) {
    for (const ReadStep& step : steps) out.push_back(registry::OwnedPath(step.path));
  }
  out.push_back(registry::OwnedPath(computer_misc::kServiceName));
  return out;
}

TEST(RowLocations, EveryLocationReadsBackFromItsTextAsTheSameValue) {
  const std::vector<registry::ValuePath> all = EveryRowLocation();
  EXPECT_GT(all.size(), AllSettings().size());
  for (const registry::ValuePath& at : all) {
    const std::wstring text = registry::ValuePathText(at);
    SCOPED_TRACE(::testing::PrintToString(text));
    EXPECT_TRUE(at.hive == registry::Hive::CurrentUser || at.hive == registry::Hive::LocalMachine);
    const auto again = registry::ParseRegistryPath(text);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->hive, at.hive);
    EXPECT_EQ(again->key, at.key);
    EXPECT_EQ(again->value, at.value);
  }
}

}  // namespace
}  // namespace mf::tweaks
