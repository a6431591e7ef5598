/*
 * Lists each visible window of a tree, the root first, by asking AccessibleObjectFromWindow for
 * its client object and reading the name, description, role and state of that object itself. Take
 * and Number turn COM results into plain values, empty text or -1 when a read fails. Utf8 flattens
 * the texts so each record stays one pipe-separated line. The Com guard keeps COM initialized for
 * one PrintAccessible call.
 */
#include "accessible_probe.h"

#include <oleacc.h>

#include <cstdio>
#include <string>
#include <vector>

#include "window_tree.h"

namespace mf::probe {
namespace {

// Spelled out: mingw-w64 links IID_IAccessible to oleacc.dll's import, which is not the GUID.
constexpr IID kIAccessible = {
    0x618736E0, 0x3C3D, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

std::string Utf8(std::wstring text) {
  for (wchar_t& c : text) {
    // Turns line breaks, tabs and the field separator into blanks, so a name holding "|" cannot
    // shift the printed fields.
    if (c == L'\r' || c == L'\n' || c == L'\t' || c == L'|') c = L' ';
  }
  if (text.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                    0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n,
                      nullptr, nullptr);
  return out;
}

std::wstring Take(BSTR text) {
  std::wstring out = text != nullptr ? std::wstring(text, SysStringLen(text)) : std::wstring();
  SysFreeString(text);
  return out;
}

VARIANT Child(long id) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = id;
  return v;
}

long Number(IAccessible* object, long id, bool role) {
  VARIANT out;
  VariantInit(&out);
  const HRESULT hr =
      role ? object->get_accRole(Child(id), &out) : object->get_accState(Child(id), &out);
  // A failed call, or a role or state held as another VARIANT type such as a string, prints as -1.
  const long n = SUCCEEDED(hr) && out.vt == VT_I4 ? out.lVal : -1;
  VariantClear(&out);
  return n;
}

struct Read {
  std::wstring name;
  long role = -1;
  long state = -1;
  std::wstring description;
};

Read ReadOf(IAccessible* object, long id) {
  Read r;
  BSTR text = nullptr;
  if (SUCCEEDED(object->get_accName(Child(id), &text))) r.name = Take(text);
  // Reset so a failed get_accDescription cannot pass the already freed name pointer to Take.
  text = nullptr;
  if (SUCCEEDED(object->get_accDescription(Child(id), &text))) r.description = Take(text);
  r.role = Number(object, id, true);
  r.state = Number(object, id, false);
  return r;
}

struct Com {
  Com() { (void)CoInitialize(nullptr); }
  ~Com() { CoUninitialize(); }
  Com(const Com&) = delete;
  Com& operator=(const Com&) = delete;
};

}  // namespace

int PrintAccessible(HWND root) {
  const Com com;
  std::vector<HWND> windows{root};
  const std::vector<HWND> below = Descendants(root);
  windows.insert(windows.end(), below.begin(), below.end());
  for (const HWND h : windows) {
    if (!IsWindowVisible(h)) continue;
    IAccessible* object = nullptr;
    // Keeps its defaults, -1 and empty texts, when no accessible object is got, so the window
    // still prints a line with its class.
    Read r;
    if (SUCCEEDED(AccessibleObjectFromWindow(h, static_cast<DWORD>(OBJID_CLIENT), kIAccessible,
                                             reinterpret_cast<void**>(&object))) &&
        object != nullptr) {
      r = ReadOf(object, CHILDID_SELF);
      object->Release();
    }
    std::printf("%s|%ld|%s|%ld|%s\n", Utf8(ClassOf(h)).c_str(), r.role, Utf8(r.name).c_str(),
                r.state, Utf8(r.description).c_str());
  }
  return 0;
}

}  // namespace mf::probe
