// What a run of the console program works on: the registry, the console, the machine, the
// settings it knows and the users whose per-user settings it reads and writes.
#pragma once

#include <span>

#include "cli/console.h"
#include "cli/environment.h"
#include "cli/users.h"
#include "registry/store.h"
#include "tweaks/settings_index.h"

namespace mf::cli {

struct Context {
  registry::Store& store;
  Console& console;
  Environment& env;
  std::span<const tweaks::Setting> settings = tweaks::AllSettings();
  UserChoice users{};

  // The same run over another store: a cache of this one's, a preview, a user's hive.
  [[nodiscard]] Context WithStore(registry::Store& other) const {
    return {other, console, env, settings, users};
  }
};

}  // namespace mf::cli
