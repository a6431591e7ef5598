// What a run of the console program works on: the registry, the console, the machine, and
// the settings it knows.
#pragma once

#include <span>

#include "cli/console.h"
#include "cli/environment.h"
#include "registry/store.h"
#include "tweaks/settings_index.h"

namespace mf::cli {

struct Context {
  registry::Store& store;
  Console& console;
  Environment& env;
  std::span<const tweaks::Setting> settings = tweaks::AllSettings();
};

}  // namespace mf::cli
