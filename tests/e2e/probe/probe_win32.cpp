// A second process that reads the running Marrowfen window from outside, for the
// end-to-end tests, and sets registry key DACLs to make writes fail for real.
//   probe check CAPTION            BM_GETCHECK of the check box with that caption
//   probe visible CAPTION          1 if the frame with that caption is visible
//   probe shown                    the captions of the visible frames that have one, in
//                                  creation order, joined by ", "
//   probe status                   the status line's text
//   probe count CLASS TITLE        how many top-level windows have that class and title
//   probe edit FRAME N             the text of the N-th edit box of a frame
//   probe scroll FRAME             the position of a frame's scroll bar (top end = 100)
//   probe listcheck N              1 if item N of the checked list is checked
//   probe listenabled              1 if the checked list is enabled
//   probe listitemrect N [label]   item N's row (or its label) in the main window's client
//                                  pixels: "left top right bottom"
//   probe getsddl HIVE SUBKEY      a key's DACL as SDDL (HIVE: HKCU or HKLM)
//   probe setsddl HIVE SUBKEY SDDL
#include <windows.h>
#include <commctrl.h>
#include <sddl.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

HWND Main() { return FindWindowW(L"MarrowfenMain", L"Marrowfen"); }

std::wstring TextOf(HWND h) {
  std::wstring t(static_cast<std::size_t>(GetWindowTextLengthW(h)) + 1, L'\0');
  t.resize(static_cast<std::size_t>(GetWindowTextW(h, t.data(), static_cast<int>(t.size()))));
  return t;
}

std::wstring ClassOf(HWND h) {
  wchar_t name[64] = {};
  GetClassNameW(h, name, 64);
  return name;
}

BOOL CALLBACK Collect(HWND h, LPARAM lp) {
  reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
  return TRUE;
}

std::vector<HWND> Descendants(HWND root) {
  std::vector<HWND> out;
  EnumChildWindows(root, &Collect, reinterpret_cast<LPARAM>(&out));
  return out;
}

HWND FindChild(HWND root, const std::wstring& cls, const std::wstring& text) {
  for (HWND h : Descendants(root)) {
    if (_wcsicmp(ClassOf(h).c_str(), cls.c_str()) == 0 && TextOf(h) == text) return h;
  }
  return nullptr;
}

HWND FindOfClass(HWND root, const std::wstring& cls, int n) {
  for (HWND h : Descendants(root)) {
    if (_wcsicmp(ClassOf(h).c_str(), cls.c_str()) == 0 && GetParent(h) == root && n-- == 0) return h;
  }
  return nullptr;
}

HKEY Hive(const std::wstring& name) {
  return name == L"HKLM" ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

void Print(const std::wstring& s) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, s.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, s.c_str(), -1, out.data(), n, nullptr, nullptr);
  std::printf("%s\n", out.c_str());
}

int Fail(const char* why) {
  std::fprintf(stderr, "probe: %s\n", why);
  return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return Fail("no command");
  const std::wstring cmd = argv[1];
  if (cmd == L"count" && argc == 4) {
    int n = 0;
    HWND h = nullptr;
    while ((h = FindWindowExW(nullptr, h, argv[2], argv[3])) != nullptr) ++n;
    std::printf("%d\n", n);
    return 0;
  }
  if (cmd == L"getsddl" && argc == 4) {
    HKEY key;
    if (RegOpenKeyExW(Hive(argv[2]), argv[3], 0, READ_CONTROL | KEY_WOW64_64KEY, &key) != 0) {
      return Fail("cannot open key");
    }
    DWORD size = 0;
    RegGetKeySecurity(key, DACL_SECURITY_INFORMATION, nullptr, &size);
    std::vector<BYTE> sd(size);
    RegGetKeySecurity(key, DACL_SECURITY_INFORMATION, sd.data(), &size);
    LPWSTR text = nullptr;
    ConvertSecurityDescriptorToStringSecurityDescriptorW(sd.data(), SDDL_REVISION_1,
                                                         DACL_SECURITY_INFORMATION, &text, nullptr);
    Print(text != nullptr ? text : L"");
    LocalFree(text);
    RegCloseKey(key);
    return 0;
  }
  if (cmd == L"setsddl" && argc == 5) {
    HKEY key;
    if (RegCreateKeyExW(Hive(argv[2]), argv[3], 0, nullptr, 0, WRITE_DAC | KEY_WOW64_64KEY,
                        nullptr, &key, nullptr) != 0) {
      return Fail("cannot open key");
    }
    PSECURITY_DESCRIPTOR sd = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(argv[4], SDDL_REVISION_1, &sd,
                                                              nullptr)) {
      return Fail("bad SDDL");
    }
    const LONG rc = RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, sd);
    LocalFree(sd);
    RegCloseKey(key);
    return rc == 0 ? 0 : Fail("cannot set DACL");
  }
  const HWND main = Main();
  if (main == nullptr) return Fail("no Marrowfen window");
  if (cmd == L"check" && argc == 3) {
    const HWND box = FindChild(main, L"Button", argv[2]);
    if (box == nullptr) return Fail("no such check box");
    std::printf("%d\n", static_cast<int>(SendMessageW(box, BM_GETCHECK, 0, 0)));
    return 0;
  }
  if (cmd == L"visible" && argc == 3) {
    const HWND frame = FindChild(main, L"MarrowfenFrame", argv[2]);
    if (frame == nullptr) return Fail("no such frame");
    std::printf("%d\n", IsWindowVisible(frame) ? 1 : 0);
    return 0;
  }
  if (cmd == L"shown") {
    std::wstring out;
    for (HWND h : Descendants(main)) {
      if (ClassOf(h) != L"MarrowfenFrame" || !IsWindowVisible(h)) continue;
      const std::wstring caption = TextOf(h);
      if (caption.empty()) continue;
      out += (out.empty() ? L"" : L", ") + caption;
    }
    Print(out);
    return 0;
  }
  if (cmd == L"status") {
    for (HWND h : Descendants(main)) {
      if (GetDlgCtrlID(h) == 900 && ClassOf(h) == L"Static") {
        Print(TextOf(h));
        return 0;
      }
    }
    return Fail("no status line");
  }
  if (cmd == L"edit" && argc == 4) {
    const HWND frame = FindChild(main, L"MarrowfenFrame", argv[2]);
    const HWND edit = frame ? FindOfClass(frame, L"Edit", _wtoi(argv[3])) : nullptr;
    if (edit == nullptr) return Fail("no such edit box");
    // GetWindowText does not ask a window of another process for its text: an edit box
    // keeps what is typed in its own buffer, so ask the box itself.
    std::wstring text(static_cast<std::size_t>(SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0)) + 1,
                      L'\0');
    text.resize(static_cast<std::size_t>(
        SendMessageW(edit, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    Print(text);
    return 0;
  }
  if (cmd == L"scroll" && argc == 3) {
    const HWND frame = FindChild(main, L"MarrowfenFrame", argv[2]);
    const HWND bar = frame ? FindOfClass(frame, L"ScrollBar", 0) : nullptr;
    if (bar == nullptr) return Fail("no scroll bar");
    int lo = 0, hi = 0;
    GetScrollRange(bar, SB_CTL, &lo, &hi);
    std::printf("%d\n", hi - GetScrollPos(bar, SB_CTL) + lo);
    return 0;
  }
  if ((cmd == L"listcheck" && argc == 3) || cmd == L"listenabled") {
    HWND list = nullptr;
    for (HWND h : Descendants(main)) {
      if (ClassOf(h) == WC_LISTVIEWW) list = h;
    }
    if (list == nullptr) return Fail("no list");
    if (cmd == L"listenabled") {
      std::printf("%d\n", IsWindowEnabled(list) ? 1 : 0);
      return 0;
    }
    const UINT state = static_cast<UINT>(
        SendMessageW(list, LVM_GETITEMSTATE, static_cast<WPARAM>(_wtoi(argv[2])), LVIS_STATEIMAGEMASK));
    std::printf("%d\n", (state >> 12) == 2 ? 1 : 0);
    return 0;
  }
  if (cmd == L"listitemrect" && (argc == 3 || (argc == 4 && std::wstring(argv[3]) == L"label"))) {
    HWND list = nullptr;
    for (HWND h : Descendants(main)) {
      if (ClassOf(h) == WC_LISTVIEWW) list = h;
    }
    if (list == nullptr) return Fail("no list");
    // LVM_GETITEMRECT fills a RECT in the list's own process.
    DWORD pid = 0;
    GetWindowThreadProcessId(list, &pid);
    const HANDLE process =
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (process == nullptr) return Fail("cannot open the window's process");
    void* remote =
        VirtualAllocEx(process, nullptr, sizeof(RECT), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    RECT r{};
    r.left = argc == 4 ? LVIR_LABEL : LVIR_BOUNDS;
    const bool ok = remote != nullptr &&
                    WriteProcessMemory(process, remote, &r, sizeof r, nullptr) &&
                    SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(_wtoi(argv[2])),
                                 reinterpret_cast<LPARAM>(remote)) != 0 &&
                    ReadProcessMemory(process, remote, &r, sizeof r, nullptr);
    if (remote != nullptr) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    if (!ok) return Fail("no such item");
    MapWindowPoints(list, main, reinterpret_cast<POINT*>(&r), 2);
    std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
    return 0;
  }
  return Fail("unknown command");
}
