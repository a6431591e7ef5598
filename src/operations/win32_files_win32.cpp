#include "operations/win32_files.h"

#include <windows.h>

namespace mf::operations {
namespace {

// Closes a file handle when it goes out of scope.
class File {
 public:
  explicit File(HANDLE h) noexcept : h_(h) {}
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File() {
    if (valid()) CloseHandle(h_);
  }
  [[nodiscard]] bool valid() const noexcept { return h_ != INVALID_HANDLE_VALUE; }
  [[nodiscard]] HANDLE get() const noexcept { return h_; }

 private:
  HANDLE h_;
};

std::uint32_t LastError() noexcept {
  return static_cast<std::uint32_t>(GetLastError());
}

// Writes the bytes to an open, empty file, and has them on disk before it returns.
std::uint32_t Fill(const File& file, std::span<const std::uint8_t> bytes) noexcept {
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD put = 0;
    const auto want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
    if (!WriteFile(file.get(), bytes.data() + done, want, &put, nullptr)) return LastError();
    done += put;
  }
  if (!FlushFileBuffers(file.get())) return LastError();
  return file_error::kSuccess;
}

}  // namespace

std::uint32_t Win32Files::Read(std::wstring_view path, std::size_t max_bytes,
                               std::vector<std::uint8_t>& out) noexcept {
  try {
    File file(CreateFileW(std::wstring(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return LastError();
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size)) return LastError();
    if (size.QuadPart < 0 || static_cast<unsigned long long>(size.QuadPart) > max_bytes) {
      return file_error::kFileTooLarge;
    }
    out.resize(static_cast<std::size_t>(size.QuadPart));
    std::size_t done = 0;
    while (done < out.size()) {
      DWORD got = 0;
      const auto want = static_cast<DWORD>(std::min<std::size_t>(out.size() - done, 1u << 20));
      if (!ReadFile(file.get(), &out[done], want, &got, nullptr)) return LastError();
      if (got == 0) break;  // the file shrank while it was read
      done += got;
    }
    out.resize(done);
    return file_error::kSuccess;
  } catch (...) {
    return ERROR_NOT_ENOUGH_MEMORY;
  }
}

std::uint32_t Win32Files::Write(std::wstring_view path,
                                std::span<const std::uint8_t> bytes) noexcept {
  try {
    File file(CreateFileW(std::wstring(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return LastError();
    return Fill(file, bytes);
  } catch (...) {
    return ERROR_NOT_ENOUGH_MEMORY;
  }
}

std::uint32_t Win32Files::CreateNew(std::wstring_view path,
                                    std::span<const std::uint8_t> bytes) noexcept {
  try {
    const std::wstring name(path);
    std::uint32_t error = file_error::kSuccess;
    {
      File file(CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
      if (!file.valid()) return LastError();
      error = Fill(file, bytes);
    }
    if (error != file_error::kSuccess) DeleteFileW(name.c_str());
    return error;
  } catch (...) {
    return ERROR_NOT_ENOUGH_MEMORY;
  }
}

std::uint32_t Win32Files::Replace(std::wstring_view from, std::wstring_view to) noexcept {
  try {
    return MoveFileExW(std::wstring(from).c_str(), std::wstring(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? file_error::kSuccess
               : LastError();
  } catch (...) {
    return ERROR_NOT_ENOUGH_MEMORY;
  }
}

std::uint32_t Win32Files::Remove(std::wstring_view path) noexcept {
  try {
    return DeleteFileW(std::wstring(path).c_str()) ? file_error::kSuccess : LastError();
  } catch (...) {
    return ERROR_NOT_ENOUGH_MEMORY;
  }
}

std::uint32_t Win32Files::CreateFolders(std::wstring_view path) noexcept {
  try {
    const std::wstring full(path);
    // Almost always the folder, or all but its last part, is there already: one call.
    if (CreateDirectoryW(full.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS) {
      return file_error::kSuccess;
    }
    // Each parent in turn; "C:\" and "\\server\share\" are there or not ours to make.
    for (std::size_t at = full.find(L'\\');; at = full.find(L'\\', at + 1)) {
      const std::wstring part = full.substr(0, at);
      if (!part.empty() && part.back() != L':' && !part.starts_with(L"\\\\")) {
        if (!CreateDirectoryW(part.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
          return LastError();
        }
      }
      if (at == std::wstring::npos) break;
    }
    return file_error::kSuccess;
  } catch (...) {
    return ERROR_NOT_ENOUGH_MEMORY;
  }
}

std::vector<std::wstring> Win32Files::List(std::wstring_view folder) noexcept {
  std::vector<std::wstring> names;
  try {
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((std::wstring(folder) + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
      if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        names.emplace_back(found.cFileName);
      }
    } while (FindNextFileW(search, &found));
    FindClose(search);
  } catch (...) {
    names.clear();
  }
  return names;
}

std::wstring DefaultBackupFolder() {
  wchar_t buffer[MAX_PATH];
  const DWORD n = GetEnvironmentVariableW(L"LOCALAPPDATA", buffer, MAX_PATH);
  std::wstring base;
  if (n > 0 && n < MAX_PATH) {
    base.assign(buffer, n);
  } else if (n >= MAX_PATH) {
    base.resize(n);
    const DWORD m = GetEnvironmentVariableW(L"LOCALAPPDATA", base.data(), n);
    base.resize(m < n ? m : 0);
  }
  if (base.empty()) return {};
  if (base.back() == L'\\') base.pop_back();
  return base + L"\\Marrowfen\\Backups";
}

Stamp LocalTimeNow() noexcept {
  SYSTEMTIME t{};
  GetLocalTime(&t);
  return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

}  // namespace mf::operations
