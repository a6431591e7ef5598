/*
 * Starts this program's own file elevated through ShellExecuteEx with the runas verb, and keeps
 * the new process's handle. The caller then polls until that process has ended or some other
 * visible main window of ours appears. Begin must come first: before it, or after a failed Begin,
 * there is no handle, so Poll takes any other visible main window for the new copy.
 */
#include "ui/elevated_restart_win32.h"

#include <shellapi.h>

#include <string>

#include "ui/hand_over.h"
#include "ui/main_window_win32.h"

namespace mf::ui {
namespace {

// Doubles the buffer until the path fits. GetModuleFileNameW returns the full buffer size when it
// truncates, so a count below the size means it fit. A count of 0 is a failure and gives an empty
// path.
std::wstring OwnPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace

ElevatedRestart::Start ElevatedRestart::Begin(HWND owner, Frame page) {
  const std::wstring path = OwnPath();
  // The token is made only once the path is known; error() then keeps the last error of whichever
  // step failed.
  if (path.empty() || !token_.Make()) {
    error_ = GetLastError();
    return Start::Failed;
  }
  const std::wstring argument = HandOverArgument(page, token_.text());
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  // NOCLOSEPROCESS returns the process handle that Poll needs; NOASYNC makes the call finish its
  // work before it returns.
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC;
  info.hwnd = owner;
  info.lpVerb = L"runas";
  info.lpFile = path.c_str();
  info.lpParameters = argument.empty() ? nullptr : argument.c_str();
  info.nShow = SW_SHOWNORMAL;
  if (!ShellExecuteExW(&info)) {
    error_ = GetLastError();
    // A token that no copy will receive is dropped at once.
    token_.Drop();
    return error_ == ERROR_CANCELLED ? Start::Cancelled : Start::Failed;
  }
  process_.reset(info.hProcess);
  return Start::Started;
}

ElevatedRestart::Progress ElevatedRestart::Poll(HWND own_window) const {
  // A wait with a zero timeout only tests whether the new process has already ended.
  if (process_ && WaitForSingleObject(process_.get(), 0) == WAIT_OBJECT_0) {
    return Progress::Ended;
  }
  const DWORD id = process_ ? GetProcessId(process_.get()) : 0;
  HWND window = nullptr;
  // Walks every top-level window with our class and title, passing over this copy's own window and
  // hidden ones.
  while ((window = FindWindowExW(nullptr, window, kMainClass, kTitle)) != nullptr) {
    if (window == own_window || !IsWindowVisible(window)) continue;
    DWORD owner_id = 0;
    GetWindowThreadProcessId(window, &owner_id);
    // Without the new process's handle, any other main window of ours is taken for it.
    if (id == 0 || owner_id == id) return Progress::Up;
  }
  return Progress::Waiting;
}

}  // namespace mf::ui
