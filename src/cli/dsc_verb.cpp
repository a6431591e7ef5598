// dsc get|set|test|export: the console program as the configuration engine's resource (see
// dsc_resource.h). Each reads an instance on standard input and prints on standard output
// only what the engine reads: JSON lines. Notes and errors go to standard error.
//   get, export: one line, the state of the settings named (of every setting when none is).
//   test: the state of the settings named with "_inDesiredState", then the array of the ids
//     whose state differs from the one asked for. Writes nothing.
//   set: gives the settings the states asked for as apply does (one run: all or nothing, a
//     backup, undoable), then prints their state read back, with "_rebootRequested" when a
//     change takes effect only after a restart, and the array of the ids whose state changed.
// A restart needed is said in the state, not in the exit code: the engine takes any exit code
// but 0 as a failure.
#include <algorithm>
#include <array>
#include <vector>

#include "cli/changes.h"
#include "cli/dsc_instance.h"
#include "cli/dsc_resource.h"
#include "cli/exit_code.h"
#include "cli/run_cache.h"
#include "cli/setting_text.h"
#include "cli/verbs.h"
#include "formats/utf8.h"
#include "registry/gateway.h"
#include "tweaks/setting_access.h"

namespace mf::cli {
namespace {

using dsc::InstanceValue;
using tweaks::SettingState;

constexpr std::array<std::wstring_view, 4> kOperations{L"get", L"set", L"test", L"export"};

// What every line the engine reads is printed as: one JSON text on one line.
void PrintLine(const Json& json, Console& console) {
  console.Out(formats::FromUtf8(json.dump(-1, ' ', false, Json::error_handler_t::replace)) + L"\n");
}

// Prints what a change run prints to standard output on standard error, where the engine
// keeps it as the resource's messages.
class ToErrors final : public Console {
 public:
  explicit ToErrors(Console& console) : console_(console) {}
  void Out(std::wstring_view text) override { console_.Err(text); }
  void Err(std::wstring_view text) override { console_.Err(text); }

 private:
  Console& console_;
};

struct Read {
  std::vector<SettingState> states;  // in the order of the settings read
  bool ok = true;
};

// The settings' states through the gateway; an unreadable one is reported, and spoils the read.
Read ReadStates(std::span<const tweaks::Setting* const> settings, registry::Store& store,
                Report& report) {
  registry::Gateway gateway(store);
  Read read;
  read.states.reserve(settings.size());
  for (const tweaks::Setting* s : settings) {
    read.states.push_back(tweaks::ReadSetting(*s, gateway));
    if (read.states.back().kind == tweaks::StateKind::Unreadable) {
      report.Error(std::wstring(s->id) + L": its state could not be read: " +
                   StateText(read.states.back()));
      read.ok = false;
    }
  }
  return read;
}

Json StateObject(std::span<const tweaks::Setting* const> settings,
                 std::span<const SettingState> states) {
  Json object = Json::object();
  for (std::size_t i = 0; i < settings.size(); ++i) {
    object[JsonText(settings[i]->id)] = InstanceValue(states[i]).value_or(Json(nullptr));
  }
  return object;
}

std::vector<const tweaks::Setting*> SettingsOf(std::span<const WantedSetting> wanted) {
  std::vector<const tweaks::Setting*> settings;
  settings.reserve(wanted.size());
  for (const WantedSetting& w : wanted) settings.push_back(w.setting);
  return settings;
}

// The settings the instance names with the states it asks for; nothing after reporting every
// fault.
std::optional<std::vector<WantedSetting>> WantedOf(Context& context, Report& report) {
  const auto instance = dsc::ReadInstance(context, report);
  if (!instance) return std::nullopt;
  auto wanted = FromProfile(*instance, context.settings);
  if (!wanted) {
    for (const std::wstring& fault : wanted.error()) report.Error(fault);
    return std::nullopt;
  }
  return std::move(*wanted);
}

// get and export: the values given are not looked at; the ids must be settings.
int Show(Context& context, Report& report) {
  const auto instance = dsc::ReadInstance(context, report);
  if (!instance) return exit_code::kBadInput;
  std::vector<const tweaks::Setting*> settings;
  if (instance->settings.empty()) {
    for (const tweaks::Setting& s : context.settings) settings.push_back(&s);
  } else {
    std::vector<std::wstring> ids;
    for (const formats::ProfileEntry& entry : instance->settings) ids.push_back(entry.id);
    auto found = FindAll(ids, context.settings);
    if (!found) {
      for (const std::wstring& fault : found.error()) report.Error(fault);
      return exit_code::kBadInput;
    }
    settings = std::move(*found);
  }
  const Read read = ReadStates(settings, context.store, report);
  if (!read.ok) return exit_code::kRefused;
  PrintLine(StateObject(settings, read.states), context.console);
  return exit_code::kSuccess;
}

int Test(Context& context, Report& report) {
  const auto wanted = WantedOf(context, report);
  if (!wanted) return exit_code::kBadInput;
  const std::vector<const tweaks::Setting*> settings = SettingsOf(*wanted);
  const Read read = ReadStates(settings, context.store, report);
  if (!read.ok) return exit_code::kRefused;
  Json differing = Json::array();
  for (std::size_t i = 0; i < settings.size(); ++i) {
    if (!read.states[i].SameAs((*wanted)[i].state)) differing.push_back(JsonText(settings[i]->id));
  }
  Json state = StateObject(settings, read.states);
  state[std::string(dsc::kInDesiredState)] = differing.empty();
  PrintLine(state, context.console);
  PrintLine(differing, context.console);
  return exit_code::kSuccess;
}

int Set(Context& context, Report& report) {
  const auto wanted = WantedOf(context, report);
  if (!wanted) return exit_code::kBadInput;
  const std::vector<const tweaks::Setting*> settings = SettingsOf(*wanted);
  // The run's cache keeps what is read here for the plan, which reads the same values.
  if (!wanted->empty()) context.env.ExpectChanges();
  RunCache cache(context.store);
  const Read before = ReadStates(settings, cache, report);
  if (!before.ok) return exit_code::kRefused;

  int made = exit_code::kSuccess;
  if (!wanted->empty()) {
    ToErrors errors(context.console);
    Context cached{cache, errors, context.env, context.settings};
    Report change_report(errors, false, false);
    const auto plan = PlanSettings(*wanted, cached);
    if (!plan) {
      for (const std::wstring& message : plan.error().messages) report.Error(message);
      report.Note(L"Nothing was changed.");
      return plan.error().exit_code;
    }
    made = Carry(*plan, false, cached, change_report, {operations::RunKind::Apply});
    if (made != exit_code::kSuccess && made != exit_code::kRestartNeeded) return made;
  }

  const Read after = ReadStates(settings, context.store, report);
  if (!after.ok) return exit_code::kRefused;
  Json changed = Json::array();
  for (std::size_t i = 0; i < settings.size(); ++i) {
    if (!after.states[i].SameAs(before.states[i])) changed.push_back(JsonText(settings[i]->id));
  }
  Json state = StateObject(settings, after.states);
  if (made == exit_code::kRestartNeeded) state[std::string(dsc::kRebootRequested)] = true;
  PrintLine(state, context.console);
  PrintLine(changed, context.console);
  return exit_code::kSuccess;
}

}  // namespace

int Dsc(const Command& command, Context& context, Report& report) {
  if (command.json || command.quiet) {
    report.Error(
        L"dsc prints the JSON lines the configuration engine reads; --json and --quiet "
        L"do not go with it");
    return exit_code::kBadInput;
  }
  const std::wstring& operation = command.operands.front();
  if (operation == L"get" || operation == L"export") return Show(context, report);
  if (operation == L"test") return Test(context, report);
  if (operation == L"set") return Set(context, report);
  std::wstring known;
  for (const std::wstring_view word : kOperations)
    known += (known.empty() ? L"" : L", ") + std::wstring(word);
  report.Error(L"dsc does " + known + L", not " + Quote(operation));
  return exit_code::kBadInput;
}

}  // namespace mf::cli
