// Owners of Win32 handles: each closes what it holds when it goes, can be moved and never
// copied. Every handle the program opens is held by one of these from the moment it is
// returned, so that an early return or an exception closes it too. For Win32 code only; it
// sits with the registry, the lowest layer that opens handles.
#pragma once

#include <windows.h>

#include <utility>

namespace mf::win32 {

// One owned handle of the kind that Traits describes: its type, the value that means "none"
// and how it is closed (true when the close succeeded).
template <class Traits>
class Unique {
 public:
  using Handle = typename Traits::Handle;

  Unique() noexcept = default;
  explicit Unique(Handle handle) noexcept : handle_(handle) {}
  Unique(Unique&& other) noexcept : handle_(other.release()) {}
  Unique& operator=(Unique&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  Unique(const Unique&) = delete;
  Unique& operator=(const Unique&) = delete;
  ~Unique() { reset(); }

  [[nodiscard]] Handle get() const noexcept { return handle_; }
  [[nodiscard]] bool valid() const noexcept { return handle_ != Traits::None(); }
  explicit operator bool() const noexcept { return valid(); }

  // Gives the handle up without closing it.
  [[nodiscard]] Handle release() noexcept { return std::exchange(handle_, Traits::None()); }
  // Closes what is held and takes `handle` instead.
  void reset(Handle handle = Traits::None()) noexcept {
    const Handle old = std::exchange(handle_, handle);
    if (old != Traits::None()) (void)Traits::Close(old);
  }
  // Closes now; false when the close itself failed (for a file: its last write may be lost).
  bool close() noexcept {
    const Handle old = release();
    return old == Traits::None() || Traits::Close(old);
  }
  // For a function that returns a new handle through a pointer: what is held is closed first.
  [[nodiscard]] Handle* put() noexcept {
    reset();
    return &handle_;
  }

 private:
  Handle handle_ = Traits::None();
};

namespace traits {

struct Key {
  using Handle = HKEY;
  static Handle None() noexcept { return nullptr; }
  static bool Close(Handle h) noexcept { return RegCloseKey(h) == ERROR_SUCCESS; }
};
// Processes, threads, tokens, events: null when there is none.
struct Kernel {
  using Handle = HANDLE;
  static Handle None() noexcept { return nullptr; }
  static bool Close(Handle h) noexcept { return CloseHandle(h) != FALSE; }
};
// Files, as CreateFileW returns them: INVALID_HANDLE_VALUE when there is none.
struct File {
  using Handle = HANDLE;
  static Handle None() noexcept { return INVALID_HANDLE_VALUE; }
  static bool Close(Handle h) noexcept { return CloseHandle(h) != FALSE; }
};
struct Find {
  using Handle = HANDLE;
  static Handle None() noexcept { return INVALID_HANDLE_VALUE; }
  static bool Close(Handle h) noexcept { return FindClose(h) != FALSE; }
};
struct Module {
  using Handle = HMODULE;
  static Handle None() noexcept { return nullptr; }
  static bool Close(Handle h) noexcept { return FreeLibrary(h) != FALSE; }
};
// Fonts, bitmaps, pens, brushes, regions.
template <class T>
struct Gdi {
  using Handle = T;
  static Handle None() noexcept { return nullptr; }
  static bool Close(Handle h) noexcept { return DeleteObject(h) != FALSE; }
};
// A device context made by CreateCompatibleDC.
struct MemoryDc {
  using Handle = HDC;
  static Handle None() noexcept { return nullptr; }
  static bool Close(Handle h) noexcept { return DeleteDC(h) != FALSE; }
};
// Memory that the system allocated with LocalAlloc for the caller: SIDs and security
// descriptors from the conversion functions, CommandLineToArgvW's array.
template <class T>
struct Local {
  using Handle = T;
  static Handle None() noexcept { return nullptr; }
  static bool Close(Handle h) noexcept { return LocalFree(h) == nullptr; }
};
// Movable global memory (GlobalAlloc), as the clipboard takes it.
struct Global {
  using Handle = HGLOBAL;
  static Handle None() noexcept { return nullptr; }
  static bool Close(Handle h) noexcept { return GlobalFree(h) == nullptr; }
};
struct Menu {
  using Handle = HMENU;
  static Handle None() noexcept { return nullptr; }
  static bool Close(Handle h) noexcept { return DestroyMenu(h) != FALSE; }
};

}  // namespace traits

using UniqueKey = Unique<traits::Key>;
using UniqueHandle = Unique<traits::Kernel>;
using UniqueFile = Unique<traits::File>;
using UniqueFind = Unique<traits::Find>;
using UniqueModule = Unique<traits::Module>;
using UniqueFont = Unique<traits::Gdi<HFONT>>;
using UniqueBitmap = Unique<traits::Gdi<HBITMAP>>;
using UniquePen = Unique<traits::Gdi<HPEN>>;
using UniqueBrush = Unique<traits::Gdi<HBRUSH>>;
using UniqueRegion = Unique<traits::Gdi<HRGN>>;
using UniqueMemoryDc = Unique<traits::MemoryDc>;
template <class T>
using UniqueLocal = Unique<traits::Local<T>>;
using UniqueGlobal = Unique<traits::Global>;
using UniqueMenu = Unique<traits::Menu>;

// A window's device context, released when it goes: of its client area (GetDC; null for the
// screen's) or of the whole window, its frame included (GetWindowDC).
class WindowDc {
 public:
  enum class Area { Client, Whole };
  explicit WindowDc(HWND window, Area area = Area::Client) noexcept
      : window_(window), dc_(area == Area::Whole ? GetWindowDC(window) : GetDC(window)) {}
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  WindowDc(WindowDc&&) = delete;
  WindowDc& operator=(WindowDc&&) = delete;
  ~WindowDc() {
    if (dc_ != nullptr) ReleaseDC(window_, dc_);
  }
  [[nodiscard]] HDC get() const noexcept { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// The device context of a WM_PAINT (BeginPaint), ended (EndPaint) when it goes.
class PaintDc {
 public:
  explicit PaintDc(HWND window) noexcept : window_(window), dc_(BeginPaint(window, &paint_)) {}
  PaintDc(const PaintDc&) = delete;
  PaintDc& operator=(const PaintDc&) = delete;
  PaintDc(PaintDc&&) = delete;
  PaintDc& operator=(PaintDc&&) = delete;
  ~PaintDc() { EndPaint(window_, &paint_); }
  [[nodiscard]] HDC get() const noexcept { return dc_; }

 private:
  HWND window_;
  PAINTSTRUCT paint_{};
  HDC dc_;
};

// An object selected into a device context for a scope: what was selected before is put
// back when it goes (before the object itself is deleted, if it is declared after it).
class Selected {
 public:
  Selected(HDC dc, HGDIOBJ object) noexcept : dc_(dc), old_(SelectObject(dc, object)) {}
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;
  Selected(Selected&&) = delete;
  Selected& operator=(Selected&&) = delete;
  ~Selected() {
    if (old_ != nullptr && old_ != HGDI_ERROR) SelectObject(dc_, old_);
  }

 private:
  HDC dc_;
  HGDIOBJ old_;
};

}  // namespace mf::win32
