/*
 * Gathers descendants by handing a vector through EnumChildWindows' LPARAM to a callback that
 * appends each handle; class names come from a 64-character buffer.
 */
#include "window_tree.h"

namespace mf::probe {
namespace {

BOOL CALLBACK Collect(HWND h, LPARAM lp) {
  reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
  return TRUE;
}

}  // namespace

std::wstring ClassOf(HWND h) {
  wchar_t name[64] = {};
  GetClassNameW(h, name, 64);
  return name;
}

std::vector<HWND> Descendants(HWND root) {
  std::vector<HWND> out;
  EnumChildWindows(root, &Collect, reinterpret_cast<LPARAM>(&out));
  return out;
}

}  // namespace mf::probe
