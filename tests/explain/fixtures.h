// Shared by the explanation tests: the settings' string table read from the committed
// resource script (once per test run), and a setting's hive read from its own paths.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/string_table.h"
#include "tweaks/settings_index.h"

namespace mf::test {

// The table, or a failed assertion naming the file and line that could not be read.
inline const explain::TableTexts& ScriptTexts() {
  static const explain::TableTexts texts = [] {
    auto loaded = explain::LoadStringTable(MF_SETTINGS_TEXT_RC, MF_SETTINGS_TEXT_IDS);
    if (!loaded) {
      ADD_FAILURE() << loaded.error().file.string() << ":" << loaded.error().error.line << ": "
                    << loaded.error().error.message;
      return explain::TableTexts({});
    }
    return explain::TableTexts(std::move(*loaded));
  }();
  return texts;
}

// Whether the setting writes under HKEY_LOCAL_MACHINE, read from its declared paths.
inline bool WritesUnderLocalMachine(const tweaks::Setting& s) {
  for (const registry::ValuePath& path : tweaks::DeclaredValues(s)) {
    if (path.hive == registry::Hive::LocalMachine) return true;
  }
  return false;
}

}  // namespace mf::test
