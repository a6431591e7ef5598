// The window's commands over the run log and its files: Undo changes (Ctrl+Z), Restore a
// backup..., Export settings..., Import settings... and Restore Windows defaults on this page...
// (after a confirmation that lists what will change). They sit in the window (system) menu,
// which every window has and a mouse user opens from the window's icon or title bar, with
// Ctrl+Z as an accelerator wherever the focus is in the window, except in a text box, where
// Ctrl+Z is the box's own undo. Open the backups' folder shows where the run files are kept. Each
// tells its outcome on the status line, with the whole story in the line's tool tip, and reloads
// the page shown after a change.
//
// The window's clicks make one run from its start, or from its last command, to its next
// command; each command that changes values (an undo, a restore, an import, a reset) is a run of
// its own (see run_log.h). Undo changes puts back the newest of the window's own runs that still
// stands, one further back each time; Restore a backup... lists every run and undoes the one
// chosen, or puts back another backup file.
#pragma once

#include <windows.h>

#include <string>

#include "operations/run_recorder.h"
#include "registry/gateway.h"
#include "registry/journal.h"
#include "registry/write_hold.h"
#include "ui/main_window_win32.h"

namespace mf::ui {

// The commands' ids, in the window menu (multiples of 16, below the system's own).
inline constexpr UINT kUndoCommand = 0x0110;
inline constexpr UINT kRestoreCommand = 0x0120;
inline constexpr UINT kExportCommand = 0x0130;
inline constexpr UINT kImportCommand = 0x0140;
inline constexpr UINT kDefaultsCommand = 0x0150;
inline constexpr UINT kOpenBackupsCommand = 0x0160;

class UndoCommands {
 public:
  // `gateway` writes through `hold` into `journal`, whose listener is `recorder`.
  UndoCommands(MainWindow& window, registry::Journal& journal, registry::WriteHold& hold,
               registry::Gateway& gateway, operations::RunRecorder& recorder);
  ~UndoCommands();
  UndoCommands(const UndoCommands&) = delete;
  UndoCommands& operator=(const UndoCommands&) = delete;

  // Adds the commands to the window menu of the window, once it is created.
  void Install();
  // Ctrl+Z, for a key message of the window's thread; true when it ran the undo.
  bool TranslateKey(MSG& msg);
  // Runs a command by id; false for an id that is not one of these.
  bool Run(UINT id);

  void Undo();
  void RestoreBackup();
  void Export();
  void Import();
  void RestoreDefaults();
  // Opens the folder of this process's run files in the shell, once it is there and sound.
  void OpenBackups();

 private:
  // The page shown, read again with writes held: its boxes show the values as they now
  // are, and its loader writes nothing back over them.
  void ReloadPage();
  // Ends the clicks' run: what follows a command is a run of its own.
  void EndRun();
  // The run log's runs, newest first, for the dialog; or why they cannot be read.
  [[nodiscard]] std::wstring ListRuns(std::vector<struct RunRow>& rows);

  MainWindow& window_;
  registry::Journal& journal_;
  registry::WriteHold& hold_;
  registry::Gateway& gateway_;
  operations::RunRecorder& recorder_;
  HACCEL accelerators_ = nullptr;
};

}  // namespace mf::ui
