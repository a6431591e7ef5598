// list, get, find and describe: settings read through the gateway, never through a page's loader,
// so that nothing is written.
#include <algorithm>

#include "cli/exit_code.h"
#include "cli/group_policy.h"
#include "cli/setting_json.h"
#include "cli/setting_text.h"
#include "cli/verbs.h"
#include "cli/user_reads.h"
#include "cli/wanted_settings.h"
#include "cli/window_write_back.h"
#include "explain/setting_search.h"
#include "registry/gateway.h"
#include "tweaks/setting_access.h"

namespace mf::cli {
namespace {

// Pads with spaces on the right up to width; a longer text is kept whole, so a column lines up
// only when width is at least its longest entry.
std::wstring Padded(std::wstring_view text, std::size_t width) {
  std::wstring out(text);
  if (out.size() < width) out.append(width - out.size(), L' ');
  return out;
}

constexpr std::wstring_view kNotReadHere = L"no effect on this Windows";
constexpr std::wstring_view kWindowWritesBack = L"opening the window writes it back";

// One line per setting: id, scope, state, page and caption, in columns, whether Group
// Policy sets it, and whether opening the window would write one of its values back. With
// users chosen, a per-user setting has a line for each user, which ends in the user's name.
int Show(std::span<const tweaks::Setting* const> settings, Context& context, Report& report) {
  // Group Policy is fetched once per call, and its unreadable files are noted before any line is
  // printed.
  const explain::PolicyOwnership& policy = GroupPolicy(context, report);
  const tweaks::WindowsVersion running = context.env.RunningWindows();
  WindowWriteBack write_back(context.store);
  std::size_t width = 0;
  // width is the longest id: with ids of 12 and 20 characters, every id is padded to 20 and the
  // scope column starts at the same place.
  for (const tweaks::Setting* s : settings) width = std::max(width, s->id.size());
  Json rows = Json::array();
  const auto show = [&](const tweaks::Setting& s, registry::Gateway& through,
                        const TargetUser& user) {
    // State and policy are read through the gateway of the user being shown, so per-user settings
    // read that user's values.
    const tweaks::SettingState state = tweaks::ReadSetting(s, through);
    const bool managed = policy.Owns(s, through);
    // The window reads and writes back the running user's own values only.
    const bool own = user.key.empty() || user.key == context.users.process_sid;
    // write_back.Writes is asked only for the running user's lines, so other users' lines never
    // carry the write-back mark.
    const bool written_back = own && write_back.Writes(s);
    // With --json the row goes into rows and nothing is printed here; Report::Finish prints the
    // whole document at the end.
    if (report.json()) {
      Json row = SettingJson(s, state, managed, context.env);
      row["window_writes_back"] = written_back;
      // An empty user key means no user was chosen, and the row carries no user or hive.
      if (!user.key.empty()) {
        row["user"] = JsonText(user.name);
        row["hive"] = JsonText(L"HKEY_USERS\\" + user.key);
      }
      rows.push_back(std::move(row));
      return;
    }
    // Scope and state are padded to 7 and 6 characters; a longer word pushes the columns after it
    // along.
    std::wstring line = Padded(s.id, width) + L"  " + Padded(ScopeWord(tweaks::ScopeOf(s)), 7) +
                        L"  " + Padded(StateText(state), 6) + L"  " +
                        std::wstring(tweaks::PageCaption(s.page)) + L": " +
                        std::wstring(s.caption) + ForUser(user);
    if (managed) line += L"  (" + std::wstring(kManagedByPolicy) + L")";
    if (!explain::ReadHere(s, running)) line += L"  (" + std::wstring(kNotReadHere) + L")";
    if (written_back) line += L"  (" + std::wstring(kWindowWritesBack) + L")";
    report.Line(line);
  };
  for (const tweaks::Setting* s : settings) {
    ForEachUserOf(*s, context, [&](registry::Gateway& through, const TargetUser& user) {
      show(*s, through, user);
    });
  }
  // The array is stored in text mode too; Finish prints the document only with --json.
  report.document()["settings"] = std::move(rows);
  return exit_code::kSuccess;
}

// The settings that hold every word of `query`, as Show prints them: exit 0, or 1 when none
// does.
int ShowFound(std::wstring_view query, Context& context, Report& report) {
  const EnvironmentTexts texts(context.env);
  const explain::SettingSearch search(texts, context.settings);
  const std::vector<const tweaks::Setting*> found = search.Find(query);
  // An empty result still goes through Show, so the JSON document holds an empty settings array.
  const int shown = Show(found, context, report);
  if (shown != exit_code::kSuccess) return shown;
  if (!found.empty()) return exit_code::kSuccess;
  // The note goes to standard error, so standard output stays empty when nothing is found, and
  // --quiet drops it.
  report.Note(L"No setting's caption, explanation, registry path or id holds " + Quote(query) +
              L".");
  return exit_code::kNothingFound;
}

}  // namespace

int Find(const Command& command, Context& context, Report& report) {
  std::wstring query;
  // Operands are joined with one space each: dark and mode become the query "dark mode".
  for (const std::wstring& word : command.operands) {
    if (!query.empty()) query += L' ';
    query += word;
  }
  return ShowFound(query, context, report);
}

int List(const Command& command, Context& context, Report& report) {
  // --find takes the place of the full list.
  if (!command.find.empty()) return ShowFound(command.find, context, report);
  std::vector<const tweaks::Setting*> all;
  all.reserve(context.settings.size());
  for (const tweaks::Setting& s : context.settings) all.push_back(&s);
  return Show(all, context, report);
}

int Get(const Command& command, Context& context, Report& report) {
  // Each fault FindAll returns is reported before the exit with kBadInput.
  const auto found = FindAll(command.operands, context.settings);
  if (!found) {
    for (const std::wstring& fault : found.error()) report.Error(fault);
    return exit_code::kBadInput;
  }
  return Show(*found, context, report);
}

int Describe(const Command& command, Context& context, Report& report) {
  const auto found = FindAll(command.operands, context.settings);
  if (!found) {
    for (const std::wstring& fault : found.error()) report.Error(fault);
    return exit_code::kBadInput;
  }
  // Only the first setting named is described.
  const tweaks::Setting& setting = *found->front();
  // Unlike Show, describe reads through one gateway on context.store, with no per-user pass.
  registry::Gateway gateway(context.store);
  const tweaks::SettingState state = tweaks::ReadSetting(setting, gateway);

  // The values it writes on this machine; a value that depends on the machine (the network
  // adapter's) and cannot be found here is shown as declared.
  std::vector<std::wstring> values;
  const auto written = tweaks::WrittenValues(setting, gateway);
  const auto declared = tweaks::DeclaredValues(setting);
  // The written values fall short when a value that depends on the machine is not found here, and
  // then the declared list is shown whole: with 3 declared and 2 found, the 3 declared paths are
  // listed.
  for (const registry::ValuePath& v : written.size() == declared.size() ? written : declared) {
    values.push_back(registry::ValuePathText(v));
  }

  // GroupPolicy also notes here any policy file it could not read.
  const bool managed = GroupPolicy(context, report).Owns(setting, gateway);
  const explain::SettingDescription description = Description(setting, context.env);
  if (report.json()) {
    Json object = SettingJson(setting, state, managed, context.env);
    Json paths = Json::array();
    for (const std::wstring& v : values) paths.push_back(JsonText(v));
    object["values"] = std::move(paths);
    report.document()["setting"] = std::move(object);
    return exit_code::kSuccess;
  }
  const tweaks::SettingNotes& notes = setting.notes();
  report.Line(std::wstring(setting.id) + L": " + std::wstring(setting.caption));
  report.Line(L"  page:    " + std::wstring(tweaks::PageCaption(setting.page)));
  report.Line(L"  scope:   " + std::wstring(ScopeText(tweaks::ScopeOf(setting))));
  report.Line(L"  takes:   " + std::wstring(KindText(setting.kind)));
  report.Line(L"  state:   " + StateText(state));
  // The first path carries the label, and the rest are indented by the same 11 characters so the
  // paths line up.
  for (std::size_t i = 0; i < values.size(); ++i) {
    report.Line(std::wstring(i == 0 ? L"  writes:  " : L"           ") + values[i]);
  }
  if (const auto effect = EffectText(notes.effect); !effect.empty()) {
    report.Line(L"  effect:  " + std::wstring(effect));
  }
  report.Line(L"  windows: " + ReadByText(notes.readers));
  if (!explain::ReadHere(setting, context.env.RunningWindows())) {
    report.Line(L"  here:    " + std::wstring(kNotReadHere));
  }
  if (managed) {
    report.Line(L"  policy:  " + std::wstring(kManagedByPolicy) +
                L"; a change is put back at the next policy refresh");
  }
  // The explanation follows a blank line, after every labelled line.
  if (!description.explanation.empty()) {
    report.Line(L"");
    report.Line(description.explanation);
  }
  return exit_code::kSuccess;
}

}  // namespace mf::cli
