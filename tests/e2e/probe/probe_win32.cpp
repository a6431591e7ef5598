// A second process that reads the running Marrowfen window from outside, for the
// end-to-end tests, and sets registry key DACLs to make writes fail for real.
//   probe check CAPTION            BM_GETCHECK of the check box with that caption
//   probe visible CAPTION          1 if the frame with that caption is visible, 0 if it is
//                                  hidden or not made yet (frames are made when first shown)
//   probe shown                    the captions of the visible frames that have one, in
//                                  creation order, joined by ", "
//   probe made                     the same of every frame made so far, visible or not
//   probe windows                  how many windows the main window holds, itself included
//   probe status                   the status line's text
//   probe rect CAPTION             a control's place in the main window's client area, in
//                                  pixels: "left top right bottom" (of a visible one, when
//                                  several share the caption)
//   probe rects CAPTION            the same of every visible control with that caption, one a
//                                  line, in creation order
//   probe tip CAPTION              the tool tip of the control with that caption (of the
//                                  first that has one, when several share the caption)
//   probe count CLASS TITLE        how many top-level windows have that class and title
//   probe handover FRAME           makes a hand-over token as "Restart as administrator" does,
//                                  prints the argument that hands FRAME over with it, and
//                                  holds the token for 60 s (or until ended)
//   probe edit FRAME N             the text of the N-th edit box of a frame
//   probe scroll FRAME             the position of a frame's scroll bar (top end = 100)
//   probe listcheck N              1 if item N of the checked list is checked
//   probe listenabled              1 if the checked list is enabled
//   probe listitemrect N [label]   item N's row (or its label) in the main window's client
//                                  pixels: "left top right bottom"
//   probe getsddl HIVE SUBKEY      a key's DACL as SDDL (HIVE: HKCU or HKLM)
//   probe setsddl HIVE SUBKEY SDDL
// In the top-level window with the title TITLE (the About window, for example):
//   probe close TITLE              what the close box sends (WM_SYSCOMMAND SC_CLOSE)
//   probe focus TITLE              the caption of the control with the keyboard focus
//   probe focused TITLE            "CLASS|CAPTION|visible" (or hidden) of that control, or
//                                  "none" when no control of that window has the focus
//   probe answers TITLE            1 when the window answers a message within 3 s, else 0
//   probe window TITLE             "client WxH minimize M maximize M owner O centred C"
//   probe a11y TITLE               the window and each visible control in it as assistive
//                                  technology reads them, "CLASS|ROLE|NAME|STATE|DESCRIPTION"
//   probe place TITLE              "window L T R B work L T R B": its place on the screen
//                                  and the work area's
// Of the screen:
//   probe dpi                      the screen's DPI as programs see it
//   probe popup                    the visible pop-up menu's place on the screen,
//                                  "left top right bottom", or "none"
//   probe contrast [on|off]        whether high-contrast mode is on, or turns it on or off
//                                  (and tells every window)
//   probe colors [NAME=RRGGBB...]  the system colours window, text, highlight and
//                                  highlighttext, or sets some of them (and tells every window)
// And of a file:
// And of the clipboard:
//   probe clipboard [clear]        its text (CF_UNICODETEXT), or empties it
//   probe version PATH             the numeric file and product version, the translation,
//                                  then "Name=Value" for each string of the version record
//   probe manifest PATH            the manifest the program carries for its process
// And as a squatter:
//   probe holdmutex NAME           creates and owns the named mutex, prints "held", and
//                                  keeps it until the process is ended
#include <windows.h>
#include <commctrl.h>
#include <sddl.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "accessible_probe.h"
#include "window_tree.h"

using mf::probe::ClassOf;
using mf::probe::Descendants;
#include "ui/hand_over.h"
#include "ui/hand_over_token_win32.h"

namespace {

HWND Main() {
  return FindWindowW(L"MarrowfenMain", L"Marrowfen");
}

std::wstring TextOf(HWND h) {
  std::wstring t(static_cast<std::size_t>(GetWindowTextLengthW(h)) + 1, L'\0');
  t.resize(static_cast<std::size_t>(GetWindowTextW(h, t.data(), static_cast<int>(t.size()))));
  return t;
}

HWND FindChild(HWND root, const std::wstring& cls, const std::wstring& text) {
  for (HWND h : Descendants(root)) {
    if (_wcsicmp(ClassOf(h).c_str(), cls.c_str()) == 0 && TextOf(h) == text) return h;
  }
  return nullptr;
}

HWND FindOfClass(HWND root, const std::wstring& cls, int n) {
  for (HWND h : Descendants(root)) {
    if (_wcsicmp(ClassOf(h).c_str(), cls.c_str()) == 0 && GetParent(h) == root && n-- == 0)
      return h;
  }
  return nullptr;
}

// Sends a message whose LPARAM points at a buffer, to a window of another process: the
// buffer is copied into that process, and back once the window has filled it. Returns the
// message's result, or -1 when the buffer could not be placed there.
// `relocate` is told where the buffer lies in that process before it is copied, for
// buffers that point into themselves.
LRESULT SendWithBuffer(HWND window, UINT msg, WPARAM wp, void* buffer, std::size_t size,
                       const std::function<void(char* remote)>& relocate = {}) {
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  const HANDLE process =
      OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
  if (process == nullptr) return -1;
  void* remote = VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  LRESULT result = -1;
  if (remote != nullptr && relocate) relocate(static_cast<char*>(remote));
  if (remote != nullptr && WriteProcessMemory(process, remote, buffer, size, nullptr)) {
    result = SendMessageW(window, msg, wp, reinterpret_cast<LPARAM>(remote));
    if (!ReadProcessMemory(process, remote, buffer, size, nullptr)) result = -1;
  }
  if (remote != nullptr) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  CloseHandle(process);
  return result;
}

struct ToolTipFinder {
  DWORD thread;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectToolTips(HWND h, LPARAM lp) {
  auto* finder = reinterpret_cast<ToolTipFinder*>(lp);
  if (GetWindowThreadProcessId(h, nullptr) == finder->thread &&
      _wcsicmp(ClassOf(h).c_str(), TOOLTIPS_CLASSW) == 0) {
    finder->found.push_back(h);
  }
  return TRUE;
}

// The tool tip text of a control of the window `main`, from whichever tool tip window of its
// thread knows the control; empty when none does.
std::wstring ToolTipOf(HWND main, HWND control) {
  ToolTipFinder finder{GetWindowThreadProcessId(main, nullptr), {}};
  EnumWindows(&CollectToolTips, reinterpret_cast<LPARAM>(&finder));
  for (HWND tip : finder.found) {
    struct {
      TTTOOLINFOW info;
      wchar_t text[1024];
    } buffer{};
    buffer.info.cbSize = sizeof buffer.info;
    buffer.info.hwnd = GetParent(control);
    buffer.info.uId = reinterpret_cast<UINT_PTR>(control);
    SendWithBuffer(tip, TTM_GETTEXTW, 1024, &buffer, sizeof buffer, [&buffer](char* remote) {
      buffer.info.lpszText = reinterpret_cast<wchar_t*>(remote + offsetof(decltype(buffer), text));
    });
    buffer.text[1023] = L'\0';
    if (buffer.text[0] != L'\0') return buffer.text;
  }
  return L"";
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

std::wstring Dotted(DWORD high, DWORD low) {
  return std::to_wstring(HIWORD(high)) + L"." + std::to_wstring(LOWORD(high)) + L"." +
         std::to_wstring(HIWORD(low)) + L"." + std::to_wstring(LOWORD(low));
}

// The version record of a file: numbers, translation and the strings of that translation.
// The manifest a program carries for its process (resource 1 of type RT_MANIFEST), as text.
int Manifest(const wchar_t* path) {
  const HMODULE image =
      LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (image == nullptr) return Fail("cannot load the file");
  const HRSRC found = FindResourceW(image, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
  const HGLOBAL loaded = found != nullptr ? LoadResource(image, found) : nullptr;
  const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (bytes == nullptr) {
    FreeLibrary(image);
    return Fail("no manifest");
  }
  std::fwrite(bytes, 1, SizeofResource(image, found), stdout);
  std::printf("\n");
  FreeLibrary(image);
  return 0;
}

int Version(const wchar_t* path) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path, &ignored);
  if (size == 0) return Fail("no version record");
  std::vector<BYTE> data(size);
  if (!GetFileVersionInfoW(path, 0, size, data.data())) return Fail("cannot read version record");
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT len = 0;
  if (!VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &len) ||
      fixed == nullptr) {
    return Fail("no fixed version");
  }
  Print(L"file " + Dotted(fixed->dwFileVersionMS, fixed->dwFileVersionLS) + L" product " +
        Dotted(fixed->dwProductVersionMS, fixed->dwProductVersionLS));
  struct Translation {
    WORD language;
    WORD code_page;
  };
  Translation* translations = nullptr;
  if (!VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation",
                      reinterpret_cast<void**>(&translations), &len) ||
      len < sizeof(Translation)) {
    return Fail("no translation");
  }
  wchar_t block[32];
  std::swprintf(block, 32, L"%04X%04X", static_cast<unsigned>(translations[0].language),
                static_cast<unsigned>(translations[0].code_page));
  Print(std::wstring(L"translation ") + block);
  for (const wchar_t* name : {L"CompanyName", L"FileDescription", L"FileVersion", L"InternalName",
                              L"OriginalFilename", L"ProductName", L"ProductVersion"}) {
    const std::wstring query = std::wstring(L"\\StringFileInfo\\") + block + L"\\" + name;
    wchar_t* value = nullptr;
    if (VerQueryValueW(data.data(), query.c_str(), reinterpret_cast<void**>(&value), &len) &&
        value != nullptr) {
      Print(std::wstring(name) + L"=" + std::wstring(value, len > 0 ? len - 1 : 0));
    }
  }
  return 0;
}

int Clipboard(bool clear) {
  if (!OpenClipboard(nullptr)) return Fail("cannot open the clipboard");
  if (clear) {
    EmptyClipboard();
  } else {
    const HANDLE data = GetClipboardData(CF_UNICODETEXT);
    const auto* text = data != nullptr ? static_cast<const wchar_t*>(GlobalLock(data)) : nullptr;
    Print(text != nullptr ? text : L"");
    if (text != nullptr) GlobalUnlock(data);
  }
  CloseClipboard();
  return 0;
}

int Contrast(const wchar_t* set) {
  HIGHCONTRASTW contrast{};
  contrast.cbSize = sizeof contrast;
  if (set == nullptr) {
    if (!SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0)) {
      return Fail("cannot read the high-contrast setting");
    }
    Print((contrast.dwFlags & HCF_HIGHCONTRASTON) != 0 ? L"on" : L"off");
    return 0;
  }
  contrast.dwFlags = std::wstring(set) == L"on" ? HCF_HIGHCONTRASTON : 0;
  return SystemParametersInfoW(SPI_SETHIGHCONTRAST, sizeof contrast, &contrast,
                               SPIF_UPDATEINIFILE | SPIF_SENDCHANGE)
             ? 0
             : Fail("cannot set the high-contrast setting");
}

struct NamedColour {
  const wchar_t* name;
  int index;
};
constexpr NamedColour kColours[] = {{L"window", COLOR_WINDOW},
                                    {L"text", COLOR_WINDOWTEXT},
                                    {L"highlight", COLOR_HIGHLIGHT},
                                    {L"highlighttext", COLOR_HIGHLIGHTTEXT}};

int Colors(int count, wchar_t** settings) {
  if (count == 0) {
    std::wstring out;
    for (const auto& c : kColours) {
      const COLORREF v = GetSysColor(c.index);
      wchar_t hex[8];
      std::swprintf(hex, 8, L"%02X%02X%02X", GetRValue(v), GetGValue(v), GetBValue(v));
      out += (out.empty() ? L"" : L" ") + std::wstring(c.name) + L"=" + hex;
    }
    Print(out);
    return 0;
  }
  std::vector<int> indexes;
  std::vector<COLORREF> values;
  for (int i = 0; i < count; ++i) {
    const std::wstring setting = settings[i];
    const auto eq = setting.find(L'=');
    if (eq == std::wstring::npos) return Fail("a colour is NAME=RRGGBB");
    const auto rgb = static_cast<unsigned>(std::wcstoul(setting.c_str() + eq + 1, nullptr, 16));
    for (const auto& c : kColours) {
      if (setting.compare(0, eq, c.name) == 0) {
        indexes.push_back(c.index);
        values.push_back(RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
      }
    }
  }
  return SetSysColors(static_cast<int>(indexes.size()), indexes.data(), values.data())
             ? 0
             : Fail("cannot set the colours");
}

// The commands on a top-level window found by its title alone (any class).
int InWindow(const std::wstring& cmd, HWND top) {
  if (cmd == L"close") {
    SendMessageW(top, WM_SYSCOMMAND, SC_CLOSE, 0);
    return 0;
  }
  if (cmd == L"a11y") return mf::probe::PrintAccessible(top);
  if (cmd == L"focus" || cmd == L"focused") {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(top, nullptr), &info)) {
      return Fail("no thread information");
    }
    const HWND focus = info.hwndFocus != nullptr && GetAncestor(info.hwndFocus, GA_ROOT) == top
                           ? info.hwndFocus
                           : nullptr;
    if (cmd == L"focus") {
      Print(focus != nullptr ? TextOf(focus) : L"");
    } else if (focus == nullptr) {
      Print(L"none");
    } else {
      Print(ClassOf(focus) + L"|" + TextOf(focus) + L"|" +
            (IsWindowVisible(focus) ? L"visible" : L"hidden"));
    }
    return 0;
  }
  if (cmd == L"place") {
    RECT outer{};
    GetWindowRect(top, &outer);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    std::printf("window %ld %ld %ld %ld work %ld %ld %ld %ld\n", outer.left, outer.top, outer.right,
                outer.bottom, work.left, work.top, work.right, work.bottom);
    return 0;
  }
  if (cmd == L"answers") {
    // A window whose thread is stuck does not answer within the time.
    DWORD_PTR ignored = 0;
    Print(SendMessageTimeoutW(top, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 3000, &ignored) != 0 ? L"1"
                                                                                         : L"0");
    return 0;
  }
  if (cmd == L"window") {
    RECT client{};
    GetClientRect(top, &client);
    RECT outer{};
    GetWindowRect(top, &outer);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const LONG style = GetWindowLongW(top, GWL_STYLE);
    const bool centred = std::abs((outer.left + outer.right) - (work.left + work.right)) <= 2 &&
                         std::abs((outer.top + outer.bottom) - (work.top + work.bottom)) <= 2;
    std::printf("client %ldx%ld minimize %d maximize %d owner %d centred %d\n", client.right,
                client.bottom, (style & WS_MINIMIZEBOX) ? 1 : 0, (style & WS_MAXIMIZEBOX) ? 1 : 0,
                GetWindow(top, GW_OWNER) != nullptr ? 1 : 0, centred ? 1 : 0);
    return 0;
  }
  return Fail("unknown command");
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
  if (cmd == L"version" && argc == 3) return Version(argv[2]);
  if (cmd == L"manifest" && argc == 3) return Manifest(argv[2]);
  if (cmd == L"handover" && argc == 3) {
    mf::ui::HandOverToken token;
    const std::wstring frame = argv[2];
    std::optional<mf::ui::Frame> page;
    for (const mf::ui::Frame f :
         {mf::ui::Frame::CompSettings, mf::ui::Frame::CompMisc, mf::ui::Frame::UserAccess,
          mf::ui::Frame::IE, mf::ui::Frame::IECP}) {
      if (mf::ui::FrameName(f) == frame) page = f;
    }
    if (!page || !token.Make()) return Fail("no page of that name, or no token");
    const std::wstring argument = mf::ui::HandOverArgument(*page, token.text());
    std::printf("%ls\n", argument.c_str());
    std::fflush(stdout);
    Sleep(60000);
    return 0;
  }
  if (cmd == L"holdmutex" && argc == 3) {
    if (CreateMutexW(nullptr, TRUE, argv[2]) == nullptr) return Fail("cannot create the mutex");
    std::printf("held\n");
    std::fflush(stdout);
    Sleep(INFINITE);
  }
  if (cmd == L"popup") {
    const HWND menu = FindWindowW(L"#32768", nullptr);
    RECT r{};
    if (menu == nullptr || !IsWindowVisible(menu) || !GetWindowRect(menu, &r)) {
      std::printf("none\n");
    } else {
      std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
    }
    return 0;
  }
  if (cmd == L"clipboard") return Clipboard(argc == 3 && std::wstring(argv[2]) == L"clear");
  if (cmd == L"contrast") return Contrast(argc == 3 ? argv[2] : nullptr);
  if (cmd == L"colors") return Colors(argc - 2, argv + 2);
  if (cmd == L"dpi") {
    const HDC screen = GetDC(nullptr);
    std::printf("%d\n", GetDeviceCaps(screen, LOGPIXELSY));
    ReleaseDC(nullptr, screen);
    return 0;
  }
  if ((cmd == L"close" || cmd == L"a11y" || cmd == L"focus" || cmd == L"focused" ||
       cmd == L"answers" || cmd == L"window" || cmd == L"place") &&
      argc == 3) {
    const HWND top = FindWindowW(nullptr, argv[2]);
    if (top == nullptr) return Fail("no window with that title");
    return InWindow(cmd, top);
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
    if (RegCreateKeyExW(Hive(argv[2]), argv[3], 0, nullptr, 0, WRITE_DAC | KEY_WOW64_64KEY, nullptr,
                        &key, nullptr) != 0) {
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
    std::printf("%d\n", frame != nullptr && IsWindowVisible(frame) ? 1 : 0);
    return 0;
  }
  if (cmd == L"windows") {
    std::printf("%zu\n", Descendants(main).size() + 1);
    return 0;
  }
  if (cmd == L"shown" || cmd == L"made") {
    std::wstring out;
    for (HWND h : Descendants(main)) {
      if (ClassOf(h) != L"MarrowfenFrame" || (cmd == L"shown" && !IsWindowVisible(h))) continue;
      const std::wstring caption = TextOf(h);
      if (caption.empty()) continue;
      out += (out.empty() ? L"" : L", ") + caption;
    }
    Print(out);
    return 0;
  }
  if (cmd == L"rect" && argc == 3) {
    // Of the visible control with that caption; another ("Settings" of a hidden strip) only
    // when none is visible.
    HWND found = nullptr;
    for (HWND h : Descendants(main)) {
      if (TextOf(h) != argv[2] || ClassOf(h) == L"MarrowfenFrame") continue;
      if (found == nullptr || (!IsWindowVisible(found) && IsWindowVisible(h))) found = h;
    }
    if (found == nullptr) return Fail("no such control");
    RECT r{};
    GetWindowRect(found, &r);
    MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&r), 2);
    std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
    return 0;
  }
  if (cmd == L"rects" && argc == 3) {
    // Of every visible control with that caption, in creation order.
    for (HWND h : Descendants(main)) {
      if (TextOf(h) != argv[2] || ClassOf(h) == L"MarrowfenFrame" || !IsWindowVisible(h)) continue;
      RECT r{};
      GetWindowRect(h, &r);
      MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&r), 2);
      std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
    }
    return 0;
  }
  if (cmd == L"tip" && argc == 3) {
    // Several controls may share a caption ("Set"): the first tool tip found among them.
    std::wstring tip;
    for (HWND h : Descendants(main)) {
      if (tip.empty() && TextOf(h) == argv[2] && ClassOf(h) != L"MarrowfenFrame") {
        tip = ToolTipOf(main, h);
      }
    }
    Print(tip);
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
    const UINT state = static_cast<UINT>(SendMessageW(
        list, LVM_GETITEMSTATE, static_cast<WPARAM>(_wtoi(argv[2])), LVIS_STATEIMAGEMASK));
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
    RECT r{};
    r.left = argc == 4 ? LVIR_LABEL : LVIR_BOUNDS;
    if (SendWithBuffer(list, LVM_GETITEMRECT, static_cast<WPARAM>(_wtoi(argv[2])), &r, sizeof r) <=
        0) {
      return Fail("no such item");
    }
    MapWindowPoints(list, main, reinterpret_cast<POINT*>(&r), 2);
    std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
    return 0;
  }
  return Fail("unknown command");
}
