/*
 * Implements the raw Win32 baselines declared in the header, each doing recorded registry calls
 * straight against the registry under the root of the op's hive, with the view flag added to every
 * access mask. RawReplay sends each recorded op, by kind, to one of the four per-call helpers, and
 * each helper opens the key, makes one call and closes it. RawReadThenChangeKeepingKeys instead
 * keeps one handle per root and key for the whole recording and closes them all at the end. Every
 * failure is ignored: a key that will not open just skips its call.
 */
#include "raw_registry_win32.h"

#include <map>
#include <string>
#include <utility>

#include "registry/win32_root_win32.h"

namespace mf::bench {
namespace {

using registry::RootOf;
constexpr REGSAM kView = registry::kRegistryView;

}  // namespace

double NowMs() {
  // The frequency is read on the first call only and kept; with 10,000,000 ticks a second it is
  // 10,000 ticks per ms.
  static const double ticks_per_ms = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart) / 1000.0;
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) / ticks_per_ms;
}

void RawCreateKey(const RecordedOp& op) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(RootOf(op.hive), op.key.c_str(), 0, nullptr, 0, KEY_CREATE_SUB_KEY | kView,
                      nullptr, &key, nullptr) == ERROR_SUCCESS) {
    RegCloseKey(key);
  }
}

void RawQuery(const RecordedOp& op) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(RootOf(op.hive), op.key.c_str(), 0, KEY_QUERY_VALUE | kView, &key) !=
      ERROR_SUCCESS) {
    return;
  }
  // A value over 256 bytes gives ERROR_MORE_DATA here; the result is unused, so the call is made
  // and timed either way.
  BYTE buffer[256];
  DWORD type = 0;
  DWORD size = sizeof buffer;
  RegQueryValueExW(key, op.name.c_str(), nullptr, &type, buffer, &size);
  RegCloseKey(key);
}

void RawSet(const RecordedOp& op, DWORD type, const BYTE* data, DWORD size) {
  HKEY key = nullptr;
  LONG rc = RegOpenKeyExW(RootOf(op.hive), op.key.c_str(), 0, KEY_SET_VALUE | kView, &key);
  // Only a missing key is created; any other open error skips the write.
  if (rc == ERROR_FILE_NOT_FOUND) {
    // Only the untimed first round meets a missing key.
    rc = RegCreateKeyExW(RootOf(op.hive), op.key.c_str(), 0, nullptr, 0, KEY_SET_VALUE | kView,
                         nullptr, &key, nullptr);
  }
  if (rc != ERROR_SUCCESS) return;
  RegSetValueExW(key, op.name.c_str(), 0, type, data, size);
  RegCloseKey(key);
}

void RawDelete(const RecordedOp& op) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(RootOf(op.hive), op.key.c_str(), 0, KEY_SET_VALUE | kView, &key) !=
      ERROR_SUCCESS) {
    return;
  }
  RegDeleteValueW(key, op.name.c_str());
  RegCloseKey(key);
}

void RawReplay(const std::vector<RecordedOp>& ops) {
  for (const auto& op : ops) {
    switch (op.kind) {
      case RecordedOp::Kind::CreateKey:
        RawCreateKey(op);
        break;
      case RecordedOp::Kind::QueryValue:
        RawQuery(op);
        break;
      case RecordedOp::Kind::SetValue:
        RawSet(op, op.type, op.data.data(), static_cast<DWORD>(op.data.size()));
        break;
      case RecordedOp::Kind::DeleteValue:
        RawDelete(op);
        break;
    }
  }
}

void RawReadThenChangeKeepingKeys(const std::vector<RecordedOp>& ops) {
  std::map<std::pair<HKEY, std::wstring>, HKEY> keys;
  for (const auto& op : ops) {
    const HKEY root = RootOf(op.hive);
    // The first lookup of a root and key inserts a null handle; a failed open leaves it null, so
    // it is retried on that key's next op.
    HKEY& key = keys[{root, op.key}];
    if (key == nullptr) {
      RegOpenKeyExW(root, op.key.c_str(), 0, KEY_QUERY_VALUE | KEY_SET_VALUE | kView, &key);
    }
    if (key == nullptr) continue;
    BYTE buffer[256];
    DWORD type = 0;
    DWORD size = sizeof buffer;
    // Every op reads its value first, whatever its kind, then sets or deletes it.
    RegQueryValueExW(key, op.name.c_str(), nullptr, &type, buffer, &size);
    if (op.kind == RecordedOp::Kind::SetValue) {
      RegSetValueExW(key, op.name.c_str(), 0, op.type, op.data.data(),
                     static_cast<DWORD>(op.data.size()));
    } else if (op.kind == RecordedOp::Kind::DeleteValue) {
      RegDeleteValueW(key, op.name.c_str());
    }
  }
  // Handles stay open until the whole recording has run.
  for (const auto& [path, key] : keys) {
    if (key != nullptr) RegCloseKey(key);
  }
}

}  // namespace mf::bench
