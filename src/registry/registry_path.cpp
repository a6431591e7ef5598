#include "registry/registry_path.h"

#include <array>

#include "base/ascii_case.h"

#include "registry/escaped_text.h"

namespace mf::registry {
namespace {

struct HiveName {
  std::wstring_view name;
  Hive hive;
};

constexpr std::array<HiveName, 4> kHives{{
    {L"HKEY_CURRENT_USER", Hive::CurrentUser},
    {L"HKEY_LOCAL_MACHINE", Hive::LocalMachine},
    {L"HKEY_CLASSES_ROOT", Hive::ClassesRoot},
    {L"HKEY_USERS", Hive::Users},
}};

}  // namespace

bool IsValidSubkey(std::wstring_view subkey) noexcept {
  if (subkey.empty()) return true;
  if (subkey.front() == L'\\' || subkey.back() == L'\\') return false;
  return subkey.find(L"\\\\") == std::wstring_view::npos;
}

std::optional<ValuePath> ParseRegistryPath(std::wstring_view path) {
  const auto first = path.find(L'\\');
  if (first == std::wstring_view::npos) return std::nullopt;
  ValuePath out;
  bool known = false;
  for (const auto& h : kHives) {
    // Hive names are ASCII, so only ASCII letters fold: with the locale's folding, letters
    // such as U+017F (long s) would make "HKEY_CLA\u017f\u017fES_ROOT" a hive.
    if (base::EqualsIgnoringCase(path.substr(0, first), h.name)) {
      out.hive = h.hive;
      known = true;
    }
  }
  if (!known) return std::nullopt;
  const auto rest = path.substr(first + 1);
  const auto last = rest.rfind(L'\\');
  const auto key = last == std::wstring_view::npos ? std::wstring_view{} : rest.substr(0, last);
  if (!IsValidSubkey(key) || (last == 0)) return std::nullopt;
  out.key.assign(key);
  out.value.assign(last == std::wstring_view::npos ? rest : rest.substr(last + 1));
  return out;
}

std::wstring ValuePathText(const ValuePath& path) {
  std::wstring text;
  for (const auto& h : kHives) {
    if (h.hive == path.hive) text = h.name;
  }
  text += L'\\';
  if (!path.key.empty()) {
    text += EscapedText(path.key);
    text += L'\\';
  }
  text += EscapedText(path.value);
  return text;
}

std::optional<Hive> HiveFromHandle(std::uint32_t handle) noexcept {
  if (handle == kCurrentUserHandle) return Hive::CurrentUser;
  if (handle == kLocalMachineHandle) return Hive::LocalMachine;
  return std::nullopt;
}

}  // namespace mf::registry
