// The string table as Windows loads it from the exe's resources (the test exe includes
// tweaks/settings_text.rc as the programs do) holds exactly what the native reader reads
// from the script: the resource compiler and the reader agree on every text.
#include "explain/module_texts.h"

#include <gtest/gtest.h>

#include "fixtures.h"

namespace mf::explain {
namespace {

TEST(ModuleTexts, LoadStringGivesEveryTextOfTheScript) {
  const ModuleTexts loaded;
  const auto& script = test::ScriptTexts().strings();
  ASSERT_FALSE(script.empty());
  for (const auto& [id, text] : script) {
    EXPECT_EQ(loaded.Text(id), text) << "id " << id;
  }
}

TEST(ModuleTexts, AnIdWithoutATextGivesTheEmptyText) {
  const ModuleTexts loaded;
  EXPECT_EQ(loaded.Text(999), L"");
  EXPECT_EQ(loaded.Text(0), L"");
  EXPECT_EQ(loaded.Text(-1), L"");
  EXPECT_EQ(loaded.Text(0x10000), L"");
}

}  // namespace
}  // namespace mf::explain
