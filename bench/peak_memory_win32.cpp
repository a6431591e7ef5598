// Starts a program, waits until its top-level window with the given title is visible and
// a moment more, prints the program's memory figures and ends it.
//
//   peak_memory.exe "<window title>" <program.exe> [arguments...]
//
// Prints "peak_working_set_kib=N working_set_kib=N" and exits 0, or says what went wrong
// and exits 1.
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <string>

namespace {

struct FindData {
  DWORD pid;
  const wchar_t* title;
  bool found;
};

BOOL CALLBACK Match(HWND hwnd, LPARAM lparam) {
  auto* find = reinterpret_cast<FindData*>(lparam);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  wchar_t title[256];
  if (pid == find->pid && IsWindowVisible(hwnd) && GetWindowTextW(hwnd, title, 256) > 0 &&
      std::wstring(title) == find->title) {
    find->found = true;
    return FALSE;
  }
  return TRUE;
}

// Quotes an argument for CreateProcess's command line.
std::wstring Quoted(const std::wstring& arg) {
  std::wstring out = L"\"";
  std::size_t slashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++slashes;
      continue;
    }
    out.append(c == L'"' ? slashes * 2 + 1 : slashes, L'\\');
    slashes = 0;
    out += c;
  }
  out.append(slashes * 2, L'\\');
  return out + L"\"";
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: peak_memory \"<window title>\" <program.exe> [arguments...]\n");
    return 2;
  }
  std::wstring command = Quoted(argv[2]);
  for (int i = 3; i < argc; ++i) command += L" " + Quoted(argv[i]);

  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(argv[2], command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                      &pi)) {
    std::fprintf(stderr, "peak_memory: cannot start the program (error %lu)\n", GetLastError());
    return 1;
  }
  FindData find{pi.dwProcessId, argv[1], false};
  for (int waited = 0; waited < 30000 && !find.found; waited += 10) {
    if (WaitForSingleObject(pi.hProcess, 10) == WAIT_OBJECT_0) break;
    EnumWindows(Match, reinterpret_cast<LPARAM>(&find));
  }
  int rc = 0;
  if (!find.found) {
    std::fprintf(stderr, "peak_memory: the window did not appear\n");
    rc = 1;
  } else {
    Sleep(500);  // let the first paint and any deferred work finish
    PROCESS_MEMORY_COUNTERS pmc{};
    pmc.cb = sizeof pmc;
    if (GetProcessMemoryInfo(pi.hProcess, &pmc, sizeof pmc)) {
      std::printf("peak_working_set_kib=%llu working_set_kib=%llu\n",
                  static_cast<unsigned long long>(pmc.PeakWorkingSetSize / 1024),
                  static_cast<unsigned long long>(pmc.WorkingSetSize / 1024));
    } else {
      std::fprintf(stderr, "peak_memory: GetProcessMemoryInfo failed (error %lu)\n",
                   GetLastError());
      rc = 1;
    }
  }
  TerminateProcess(pi.hProcess, 0);
  WaitForSingleObject(pi.hProcess, 5000);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return rc;
}
