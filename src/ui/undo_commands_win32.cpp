#include "ui/undo_commands_win32.h"

#include <commdlg.h>
#include <shellapi.h>

#include <array>
#include <optional>

#include "browser/system_library_win32.h"
#include "operations/export_settings.h"
#include "operations/import_settings.h"
#include "operations/outcome_details.h"
#include "operations/run_log.h"
#include "operations/undo_run.h"
#include "operations/value_owners.h"
#include "registry/unique_handles_win32.h"
#include "ui/default_reset.h"
#include "ui/run_list_dialog_win32.h"

namespace mf::ui {
namespace {

constexpr wchar_t kRegFilter[] = L"Registration files (*.reg)\0*.reg\0All files (*.*)\0*.*\0";

// The status line names a file the user chose by its name alone, so that a long folder never
// pushes the outcome off the line; the tool tip (the outcome's details) keeps the whole path.
std::wstring NamedByFileName(const std::wstring& message, const std::wstring& path) {
  const std::size_t at = message.find(path);
  const std::size_t slash = path.find_last_of(L"\\/");
  if (at == std::wstring::npos || slash == std::wstring::npos) return message;
  return message.substr(0, at) + path.substr(slash + 1) + message.substr(at + path.size());
}

struct MenuEntry {
  UINT id;
  const wchar_t* text;
};
// The most used last, where the menu ends: easy to reach with the mouse.
constexpr std::array<MenuEntry, 6> kMenu{{
    {kExportCommand, L"&Export settings\u2026"},
    {kImportCommand, L"&Import settings\u2026"},
    {kDefaultsCommand, L"Restore &Windows defaults on this page\u2026"},
    {kOpenBackupsCommand, L"Open the backups' &folder"},
    {kRestoreCommand, L"Restore a &backup\u2026"},
    {kUndoCommand, L"&Undo changes\tCtrl+Z"},
}};

bool IsTextBox(HWND h) {
  wchar_t name[16] = {};
  return h != nullptr && GetClassNameW(h, name, 16) > 0 && _wcsicmp(name, L"Edit") == 0;
}

// A .reg file chosen in the common dialog: to open (it must exist) or to save (with a
// question before replacing one); nothing when the user cancels.
std::optional<std::wstring> ChooseFile(HWND owner, bool save, const wchar_t* title,
                                       const std::wstring& folder, const wchar_t* name) {
  std::array<wchar_t, 32768> path{};
  wcsncpy(path.data(), name, path.size() - 1);
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = kRegFilter;
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = path.data();
  ofn.nMaxFile = static_cast<DWORD>(path.size());
  ofn.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  ofn.lpstrTitle = title;
  ofn.lpstrDefExt = L"reg";
  ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST |
              (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
  // The common dialogs' library is loaded when a file is to be chosen, not with the program:
  // under Wine it brings several more libraries, which would cost every start.
  const win32::UniqueModule dialogs = browser::LoadSystemLibrary(L"comdlg32.dll");
  if (!dialogs) return std::nullopt;
  const auto choose = browser::FunctionOf<BOOL(WINAPI*)(LPOPENFILENAMEW)>(
      dialogs.get(), save ? "GetSaveFileNameW" : "GetOpenFileNameW");
  const BOOL chosen = choose != nullptr ? choose(&ofn) : FALSE;
  if (chosen == FALSE) return std::nullopt;
  return std::wstring(path.data());
}

// "2026-03-04 06:06:07", the local time of a time in UTC.
std::wstring LocalTimeText(const operations::UtcTime& t) {
  SYSTEMTIME utc{static_cast<WORD>(t.year),
                 static_cast<WORD>(t.month),
                 0,
                 static_cast<WORD>(t.day),
                 static_cast<WORD>(t.hour),
                 static_cast<WORD>(t.minute),
                 static_cast<WORD>(t.second),
                 0};
  SYSTEMTIME local{};
  if (!SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) local = utc;
  const auto two = [](WORD n) { return (n < 10 ? L"0" : L"") + std::to_wstring(n); };
  return std::to_wstring(local.wYear) + L"-" + two(local.wMonth) + L"-" + two(local.wDay) + L" " +
         two(local.wHour) + L":" + two(local.wMinute) + L":" + two(local.wSecond);
}

}  // namespace

UndoCommands::UndoCommands(MainWindow& window, registry::Journal& journal,
                           registry::WriteHold& hold, registry::Gateway& gateway,
                           operations::RunRecorder& recorder)
    : window_(window), journal_(journal), hold_(hold), gateway_(gateway), recorder_(recorder) {
  ACCEL undo{FCONTROL | FVIRTKEY, 'Z', static_cast<WORD>(kUndoCommand)};
  accelerators_ = CreateAcceleratorTableW(&undo, 1);
}

UndoCommands::~UndoCommands() {
  if (accelerators_ != nullptr) DestroyAcceleratorTable(accelerators_);
}

void UndoCommands::Install() {
  const HMENU menu = GetSystemMenu(window_.hwnd(), FALSE);
  if (menu == nullptr) return;
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  for (const auto& entry : kMenu) AppendMenuW(menu, MF_STRING, entry.id, entry.text);
  window_.on_command = [this](UINT id) { return Run(id); };
}

bool UndoCommands::TranslateKey(MSG& msg) {
  const HWND main = window_.hwnd();
  if (accelerators_ == nullptr || main == nullptr ||
      (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) ||
      (msg.hwnd != main && !IsChild(main, msg.hwnd))) {
    return false;
  }
  // In a text box Ctrl+Z undoes the typing, as everywhere in Windows.
  if (IsTextBox(GetFocus())) return false;
  return TranslateAcceleratorW(main, accelerators_, &msg) != 0;
}

bool UndoCommands::Run(UINT id) {
  switch (id) {
    case kUndoCommand:
      Undo();
      return true;
    case kRestoreCommand:
      RestoreBackup();
      return true;
    case kExportCommand:
      Export();
      return true;
    case kImportCommand:
      Import();
      return true;
    case kDefaultsCommand:
      RestoreDefaults();
      return true;
    case kOpenBackupsCommand:
      OpenBackups();
      return true;
    default:
      return false;
  }
}

void UndoCommands::ReloadPage() {
  const registry::WriteHold::Scope held(hold_);
  window_.ReloadShownPage();
}

void UndoCommands::EndRun() {
  recorder_.Finish(operations::RunEnd::Finished);
  journal_.Forget();
}

std::wstring UndoCommands::ListRuns(std::vector<RunRow>& rows) {
  const operations::RunStore& store = recorder_.store();
  const auto prepared = operations::PrepareStore(recorder_.files(), store, false);
  if (prepared == operations::file_error::kNotFound) return {};
  if (prepared != operations::file_error::kSuccess) return operations::DescribeFileError(prepared);
  const operations::RunLog log = operations::RunLog::Read(recorder_.files(), store.folder);
  const operations::ValueOwners owners({tweaks::AllSettings()}, gateway_);
  const auto runs = log.runs();
  for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
    std::wstring settings;
    for (const tweaks::Setting* s : owners.SettingsOf(it->file.values)) {
      if (!settings.empty()) settings += L"; ";
      settings += s->caption;
    }
    rows.push_back({it->number, LocalTimeText(it->file.header.began),
                    operations::KindText(it->file.header),
                    std::wstring(operations::RunEndName(it->file.end)) + L", " +
                        operations::StatusText(log.StatusOf(it->number)),
                    settings});
  }
  return {};
}

void UndoCommands::Undo() {
  EndRun();
  const operations::UndoReport report =
      operations::UndoNewestOwnRun(recorder_, gateway_, journal_.target());
  journal_.Forget();
  ReloadPage();
  window_.Report(report.message, operations::Details(report));
}

void UndoCommands::RestoreBackup() {
  EndRun();
  std::vector<RunRow> rows;
  if (const std::wstring fault = ListRuns(rows); !fault.empty()) {
    // The folder's name, long with the user's, is in the tool tip.
    window_.Report(L"The backups are not used: " + fault,
                   L"The backups in " + recorder_.store().folder + L" are not used: " + fault);
    return;
  }
  const auto choice = ChooseRun(window_.hwnd(), rows);
  if (!choice) return;
  if (choice->kind == RunChoice::Kind::Run) {
    const operations::UndoReport report =
        operations::UndoNumberedRun(recorder_, gateway_, journal_.target(), choice->number);
    journal_.Forget();
    ReloadPage();
    window_.Report(report.message, operations::Details(report));
    return;
  }
  const auto path =
      ChooseFile(window_.hwnd(), false, L"Restore a backup file", recorder_.store().folder, L"");
  if (!path) return;
  const operations::ImportResult result =
      operations::RestoreFile(recorder_, gateway_, journal_.target(), *path);
  journal_.Forget();
  ReloadPage();
  window_.Report(NamedByFileName(result.message, *path), operations::Details(result));
}

void UndoCommands::Export() {
  const auto path =
      ChooseFile(window_.hwnd(), true, L"Export settings", L"", L"Marrowfen settings.reg");
  if (!path) return;
  const operations::ExportResult result =
      operations::ExportSettingsTo(gateway_, recorder_.files(), *path);
  window_.Report(NamedByFileName(result.message, *path), operations::Details(result));
}

void UndoCommands::Import() {
  const auto path = ChooseFile(window_.hwnd(), false, L"Import settings", L"", L"");
  if (!path) return;
  EndRun();
  const operations::ImportResult result = operations::ImportFile(recorder_, gateway_, *path);
  journal_.Forget();
  ReloadPage();
  window_.Report(NamedByFileName(result.message, *path), operations::Details(result));
}

// Every setting of the page shown whose Windows default is known, after a confirmation that
// lists each change: all of them or none, as a run of the run log like an import.
void UndoCommands::RestoreDefaults() {
  const auto page = window_.ShownPage();
  if (!page) return;
  const std::wstring caption(tweaks::PageCaption(*page));
  const DefaultReset reset = PlanPageDefaults(*page, gateway_);
  const std::wstring text = ConfirmationText(caption, reset);
  constexpr wchar_t kDefaultsTitle[] = L"Restore Windows defaults";
  if (reset.changes.empty()) {
    MessageBoxW(window_.hwnd(), text.c_str(), kDefaultsTitle, MB_OK | MB_ICONINFORMATION);
    return;
  }
  if (MessageBoxW(window_.hwnd(), text.c_str(), kDefaultsTitle, MB_YESNO | MB_ICONQUESTION) !=
      IDYES) {
    return;
  }
  // A run of its own, which Undo changes takes back whole.
  EndRun();
  recorder_.Begin(operations::RunKind::Reset);
  const DefaultsOutcome outcome = ApplyDefaults(caption, reset, gateway_);
  recorder_.Finish(outcome.made      ? operations::RunEnd::Finished
                   : outcome.partial ? operations::RunEnd::Partial
                                     : operations::RunEnd::RolledBack);
  journal_.Forget();
  ReloadPage();
  window_.Report(outcome.message);
}

// The folder is checked as the run log is before it is read (a link or a folder others may
// write is not used), and opened with the shell's "explore" verb, which opens folders only.
void UndoCommands::OpenBackups() {
  const operations::RunStore& store = recorder_.store();
  const auto prepared = operations::PrepareStore(recorder_.files(), store, false);
  const DWORD attributes = GetFileAttributesW(store.folder.c_str());
  if (prepared == operations::file_error::kNotFound || attributes == INVALID_FILE_ATTRIBUTES ||
      (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    window_.Report(L"No backup has been made yet", L"The backups are kept in " + store.folder);
    return;
  }
  if (prepared != operations::file_error::kSuccess) {
    window_.Report(L"The backups' folder is not opened: " + operations::DescribeFileError(prepared),
                   L"The backups' folder " + store.folder + L" is not opened: " +
                       operations::DescribeFileError(prepared));
    return;
  }
  const auto opened = reinterpret_cast<INT_PTR>(
      ShellExecuteW(window_.hwnd(), L"explore", store.folder.c_str(), nullptr, nullptr, SW_SHOW));
  if (opened <= 32) {
    window_.Report(
        L"The backups' folder could not be opened (error " + std::to_wstring(opened) + L")",
        L"The backups are kept in " + store.folder);
  }
}

}  // namespace mf::ui
