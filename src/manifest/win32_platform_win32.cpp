#include "manifest/win32_platform.h"

#include <windows.h>
#include <commctrl.h>

#include <cstring>

#include "registry/unique_handles_win32.h"

namespace mf::manifest {
namespace {

static_assert(sizeof(OSVERSIONINFOA) == 148, "the version record is 148 bytes");

// The W functions need NUL-terminated paths; the views we get are not.
std::wstring Terminated(std::wstring_view s) {
  return std::wstring(s);
}

bool WriteAll(HANDLE file, std::string_view bytes) noexcept {
  while (!bytes.empty()) {
    constexpr std::size_t kChunk = 1u << 20;
    const auto chunk = static_cast<DWORD>(bytes.size() < kChunk ? bytes.size() : kChunk);
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

}  // namespace

VersionRecord ReadVersionRecord() noexcept {
  OSVERSIONINFOA info;
  std::memset(&info, 0, sizeof info);
  info.dwOSVersionInfoSize = sizeof info;
  std::memset(info.szCSDVersion, ' ', sizeof info.szCSDVersion);
  // GetVersionExA is deprecated in some SDKs; the version it reports is what the naming wants.
#if defined(_MSC_VER)
#pragma warning(push)
#pragma warning(disable : 4996)
#elif defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#endif
  const BOOL ok = GetVersionExA(&info);
#if defined(_MSC_VER)
#pragma warning(pop)
#elif defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
  if (!ok) return {};
  return {info.dwPlatformId, info.dwMajorVersion, info.dwMinorVersion};
}

std::wstring ThisExecutablePath() noexcept {
  try {
    // A path longer than MAX_PATH is truncated silently: grow the buffer until it fits.
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
      const auto size = static_cast<DWORD>(buffer.size());
      const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), size);
      if (length == 0) return {};
      if (length < size) {
        buffer.resize(length);
        return buffer;
      }
      if (buffer.size() >= 0x10000) return {};  // longer than any Windows path
      buffer.resize(buffer.size() * 2);
    }
  } catch (...) {
    return {};
  }
}

bool Win32FileSystem::Exists(std::wstring_view path) noexcept {
  try {
    return GetFileAttributesW(Terminated(path).c_str()) != INVALID_FILE_ATTRIBUTES;
  } catch (...) {
    return false;
  }
}

bool Win32FileSystem::WriteNewFile(std::wstring_view path, std::string_view bytes) noexcept {
  try {
    const std::wstring name = Terminated(path);
    win32::UniqueFile file(CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return false;
    const bool written = WriteAll(file.get(), bytes);
    const bool closed = file.close();
    if (written && closed) return true;
    // A half-written manifest would stay forever (an existing one is never rewritten) and a
    // malformed manifest stops Windows from starting the program: remove the file we created.
    DeleteFileW(name.c_str());
    return false;
  } catch (...) {
    return false;
  }
}

bool Win32FileSystem::SetAttributes(std::wstring_view path, std::uint32_t attributes) noexcept {
  try {
    return SetFileAttributesW(Terminated(path).c_str(), attributes) != FALSE;
  } catch (...) {
    return false;
  }
}

WriteResult WriteVisualStyleManifestForThisProcess() noexcept {
  Win32FileSystem fs;
  return WriteVisualStyleManifest(fs, ReadVersionRecord, ThisExecutablePath(),
                                  [] { InitCommonControls(); });
}

}  // namespace mf::manifest
