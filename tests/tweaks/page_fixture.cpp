/*
 * Turns registry locations and the in-memory store's journal into one-line texts, so that tests
 * can compare the writes they expect with the writes made as plain strings. Dword and Str build
 * the expected line for a single value. Writes renders each journal entry in the same form, and
 * ValueWrites drops the key creations from that list. Both sides build the path with PathText, so
 * an expected line equals a journal line when hive, key, name and value all agree.
 */
#include "page_fixture.h"

#include "registry/value_text.h"

namespace mf::test {
namespace {

std::wstring HiveName(registry::Hive h) {
  switch (h) {
    case registry::Hive::CurrentUser:
      return L"HKEY_CURRENT_USER";
    case registry::Hive::LocalMachine:
      return L"HKEY_LOCAL_MACHINE";
    case registry::Hive::ClassesRoot:
      return L"HKEY_CLASSES_ROOT";
    case registry::Hive::Users:
      return L"HKEY_USERS";
  }
  // Reached only when the hive holds a value outside the four listed enumerators; "?" marks it in
  // the text instead of failing.
  return L"?";
}

std::wstring PathText(registry::Hive hive, std::wstring_view key, std::wstring_view name) {
  std::wstring path = HiveName(hive) + L"\\";
  // An empty key avoids a doubled backslash: CurrentUser, key "Software", name "X" gives
  // "HKEY_CURRENT_USER\Software\X", and an empty key gives "HKEY_CURRENT_USER\X".
  if (!key.empty()) path.append(key).append(L"\\");
  return path.append(name);
}

}  // namespace

std::wstring Dword(const ValueAt& at, std::uint32_t v) {
  return PathText(at.path().hive, at.path().key, at.path().value) + L"=" + std::to_wstring(v);
}
std::wstring Str(const ValueAt& at, std::wstring_view s) {
  return PathText(at.path().hive, at.path().key, at.path().value) + L"=\"" + std::wstring(s) +
         L"\"";
}

std::vector<std::wstring> PageFixture::Writes() const {
  std::vector<std::wstring> out;
  for (const auto& c : store.journal()) {
    const std::wstring path = PathText(c.hive, c.key, c.name);
    switch (c.op) {
      case registry::MemoryStore::Op::SetValue:
        // A DWORD is shown bare and any other type in quotes, matching Dword and Str. For example,
        // DWORD 7 gives "path=7" and a string "a" gives "path=\"a\"".
        if (c.value.type == static_cast<std::uint32_t>(registry::ValueType::Dword)) {
          out.push_back(path + L"=" + registry::ValueText(c.value));
        } else {
          out.push_back(path + L"=\"" + registry::ValueText(c.value) + L"\"");
        }
        break;
      case registry::MemoryStore::Op::DeleteValue:
        out.push_back(path + L" deleted");
        break;
      case registry::MemoryStore::Op::CreateKey:
        // A key creation has no value name, so its line names the key alone.
        out.push_back(HiveName(c.hive) + L"\\" + c.key + L" created");
        break;
    }
  }
  return out;
}

std::vector<std::wstring> PageFixture::ValueWrites() const {
  auto all = Writes();
  // Quoted values end in a quote, DWORDs end in a digit and deletions end in " deleted", so only
  // CreateKey lines carry this suffix.
  std::erase_if(all, [](const std::wstring& w) { return w.ends_with(L" created"); });
  return all;
}

}  // namespace mf::test
