/*
 * Carries out the two exports that write folders instead of one file. ExportPolicyFolder gathers
 * setting changes from a profile or the machine's current settings and splits them into machine
 * and user records with deploy::PolicyRecords. It then writes them with deploy::WritePolicyFolder.
 * ExportTemplate builds policy definitions and resources for every known setting, renders them as
 * ADMX and ADML text, and writes both with WriteAllOrNothing. Both report to the text output and
 * the JSON document, returning kBadInput when no file was changed and kRefused when some file may
 * already hold new content.
 */
#include "cli/deploy_export.h"

#include "cli/exit_code.h"
#include "cli/input_file.h"
#include "cli/setting_text.h"
#include "cli/settings_file.h"
#include "cli/wanted.h"
#include "deploy/gpo_folder.h"
#include "deploy/policy_definitions.h"
#include "deploy/policy_values.h"
#include "explain/texts.h"
#include "operations/files.h"
#include "operations/staged_write.h"
#include "registry/gateway.h"
#include "tweaks/setting_access.h"

namespace mf::cli {
namespace {

// Whether none of the values the setting writes is stored here.
bool NothingStored(const tweaks::Setting& setting, registry::Gateway& gateway) {
  // Any query result other than not-found counts as stored, including a read error. Such a setting
  // stays in CurrentStates' list and then meets the ProfileValueOf check.
  for (const registry::ValuePath& v : tweaks::WrittenValues(setting, gateway)) {
    registry::RawValue raw;
    if (gateway.store().QueryValue(v.hive, v.key, v.value, raw).error !=
        registry::error::kNotFound) {
      return false;
    }
  }
  return true;
}

// The states the machine's settings have now. A setting whose values are absent is not
// configured, and a policy leaves it alone: it is not carried, even where no value is a
// state of its own (the installer-logging box, checked when there is no logging policy).
// Nor is a state no profile can ask for (a value of another type, or one that cannot be
// read), which is named.
std::vector<tweaks::SettingChange> CurrentStates(Context& context, Report& report) {
  registry::Gateway gateway(context.store);
  std::vector<tweaks::SettingChange> changes;
  for (const tweaks::Setting& setting : context.settings) {
    const tweaks::SettingState state = tweaks::ReadSetting(setting, gateway);
    // The NothingStored test catches settings that read as a state even though none of their
    // values exist, like the installer-logging box.
    if (state.kind == tweaks::StateKind::Absent || NothingStored(setting, gateway)) continue;
    // A state no profile can express is noted and skipped; the export goes on without it.
    if (!ProfileValueOf(state)) {
      report.Note(L"left out: " + std::wstring(setting.id) + L" is " + StateText(state) +
                  L", which a policy cannot ask for");
      continue;
    }
    changes.push_back({&setting, state});
  }
  return changes;
}

Json Texts(const std::vector<std::wstring>& texts) {
  Json out = Json::array();
  for (const std::wstring& t : texts) out.push_back(JsonText(t));
  return out;
}

}  // namespace

int ExportPolicyFolder(const Command& command, Context& context, Report& report) {
  std::vector<tweaks::SettingChange> changes;
  // With --profile, the states come from that file and must come from a .json profile; without it,
  // they are the machine's current states.
  if (!command.profile.empty()) {
    if (KindOfFile(command.profile) != FileKind::Profile) {
      report.Error(command.profile + L": --profile takes a profile (.json)");
      return exit_code::kBadInput;
    }
    const auto wants = ReadSettingsFile(command.profile, context, report);
    if (!wants) return exit_code::kBadInput;
    for (const WantedSetting& w : wants->settings) changes.push_back({w.setting, w.state});
  } else {
    changes = CurrentStates(context, report);
  }

  // Changes no policy record can carry come back as texts in left_out; each one is noted and
  // listed in the document, and the rest still go ahead.
  const deploy::PolicyHalves halves = deploy::PolicyRecords(changes);
  for (const std::wstring& left : halves.left_out) {
    report.Note(L"left out: " + left + L"; no policy file can carry it");
  }
  report.document()["folder"] = JsonText(command.gpo_dir);
  report.document()["left_out"] = Texts(halves.left_out);
  // When neither half holds a record, nothing is written and the run exits kBadInput; the message
  // says whether the profile or the machine had nothing to carry.
  if (halves.machine.empty() && halves.user.empty()) {
    report.Error(command.gpo_dir + L": nothing to write: " +
                 (command.profile.empty() ? std::wstring(L"no setting is set on this machine")
                                          : L"the profile names no setting a policy can carry"));
    return exit_code::kBadInput;
  }
  const auto written =
      deploy::WritePolicyFolder(context.env.files(), command.gpo_dir, halves.machine, halves.user);
  if (!written) {
    const deploy::FolderFault& fault = written.error();
    report.Error(fault.message);
    // A fault that is not partly means no file changed, so the run exits bad input; otherwise the
    // changed files are listed and the run exits kRefused.
    if (!fault.partly) return exit_code::kBadInput;
    // Some files may already hold their new content: "nothing changed" would not be true.
    report.document()["changed"] = Texts(fault.changed);
    return exit_code::kRefused;
  }
  for (const std::wstring& file : written->files) report.Line(L"Wrote " + file);
  report.Line(L"Machine: " + std::to_wstring(written->machine_records) + L" values, User: " +
              std::to_wstring(written->user_records) + L" values");
  report.document()["files"] = Texts(written->files);
  report.document()["machine_values"] = written->machine_records;
  report.document()["user_values"] = written->user_records;
  return exit_code::kSuccess;
}

int ExportTemplate(const Command& command, Context& context, Report& report) {
  // Texts from the environment provide the template's wording, which MakeTemplate combines with
  // the known settings.
  const EnvironmentTexts texts(context.env);
  const deploy::Template made = deploy::MakeTemplate(context.settings, texts);
  const auto admx = formats::WriteAdmx(made.definitions);
  const auto adml = formats::WriteAdml(made.resources);
  // If either rendering fails, nothing is written; the ADMX error is shown if that one failed,
  // otherwise the ADML error.
  if (!admx || !adml) {
    report.Error(command.admx_dir + L": " + (admx ? adml.error().message : admx.error().message));
    return exit_code::kBadInput;
  }
  // The .adml goes under the en-US subfolder. Both files are written together, all or nothing.
  const std::vector<operations::FileToWrite> wanted{
      {command.admx_dir + L"\\Marrowfen.admx", *admx},
      {command.admx_dir + L"\\en-US\\Marrowfen.adml", *adml}};
  const operations::StagedOutcome written =
      operations::WriteAllOrNothing(context.env.files(), wanted);
  if (!written.ok()) {
    report.Error(written.failed + L": cannot be " +
                 (written.replacing ? L"put in place (" : L"written (") +
                 SystemError(written.error) + L")");
    // A failure while writing the staged files leaves nothing changed. A failure while putting
    // them in place may leave some changed, and those are named on standard error and in the
    // document.
    if (!written.replacing) return exit_code::kBadInput;
    for (const std::wstring& path : written.changed) report.Error(L"changed already: " + path);
    report.document()["changed"] = Texts(written.changed);
    return exit_code::kRefused;
  }
  // On success, written.changed holds every file put in place.
  for (const std::wstring& path : written.changed) report.Line(L"Wrote " + path);
  std::vector<std::wstring> left;
  // Each setting the template leaves out becomes an "id: reason" text; their count goes into the
  // summary line and the texts into the document.
  for (const deploy::LeftOut& l : made.left_out)
    left.push_back(std::wstring(l.setting->id) + L": " + l.reason);
  report.Line(std::to_wstring(made.policies.size()) + L" policies; " +
              std::to_wstring(left.size()) +
              L" settings are not Group Policy settings and are left out");
  report.document()["folder"] = JsonText(command.admx_dir);
  report.document()["policies"] = made.policies.size();
  report.document()["left_out"] = Texts(left);
  return exit_code::kSuccess;
}

}  // namespace mf::cli
