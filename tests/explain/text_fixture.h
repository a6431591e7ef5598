// The settings' string table read from the committed resource script, once per test run.
#pragma once

#include <gtest/gtest.h>

#include "explain/string_table.h"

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

}  // namespace mf::test
