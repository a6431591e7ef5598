/*
 * Implements Files for Windows through the W functions, with one rule for every write: the file is
 * opened without following a reparse point at its own name, and then the name the file system
 * resolved for the handle is compared with the long form of the path asked for, measured from the
 * volume root or from an admin store's base. A link anywhere on the way shows up as a mismatch.
 * Win32NewFile wraps an open handle, and a temporary one marks itself for deletion when destroyed
 * unless Publish renamed it into place and the check passed again. Admin folders are made with a
 * protected descriptor, and each is checked for a trusted owner and for writers.
 */
#include "operations/win32_files.h"

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <algorithm>
#include <array>
#include <atomic>

#include "operations/machine_account.h"
#include "registry/unique_handles_win32.h"

namespace mf::operations {
namespace {

using win32::UniqueFile;

std::uint32_t LastError() noexcept {
  return static_cast<std::uint32_t>(GetLastError());
}

// Opens a file or folder as it is, without following a reparse point at its own name.
UniqueFile OpenAsIs(const std::wstring& path, DWORD access, DWORD disposition, DWORD share) {
  // FILE_FLAG_BACKUP_SEMANTICS lets the same call open folders as well as files.
  return UniqueFile(CreateFileW(
      path.c_str(), access, share, nullptr, disposition,
      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

// Sharing delete as well, so that a handle opened only to check a path does not stop others from
// renaming or removing.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

std::wstring FullPath(std::wstring_view path) {
  std::wstring given(path);
  std::wstring full(MAX_PATH, L'\0');
  DWORD n = GetFullPathNameW(given.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  // When the buffer is too small, GetFullPathNameW returns the size needed, including the null, so
  // one retry with that size is made.
  if (n >= full.size()) {
    full.resize(n);
    n = GetFullPathNameW(given.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  }
  // On failure the path is used as given. Trailing backslashes are dropped except at a drive root:
  // "C:\Data\" becomes "C:\Data", and "C:\" stays as it is.
  if (n == 0 || n >= full.size()) return given;
  full.resize(n);
  while (full.size() > 3 && full.back() == L'\\') full.pop_back();
  return full;
}

// The long form of an existing path ("PROGRA~1" spelled out).
std::wstring LongPath(const std::wstring& path) {
  std::wstring out(path.size() + MAX_PATH, L'\0');
  DWORD n = GetLongPathNameW(path.c_str(), out.data(), static_cast<DWORD>(out.size()));
  if (n >= out.size()) {
    out.resize(n);
    n = GetLongPathNameW(path.c_str(), out.data(), static_cast<DWORD>(out.size()));
  }
  // The call fails for a path that does not exist, and the path is then returned unchanged.
  if (n == 0 || n >= out.size()) return path;
  out.resize(n);
  return out;
}

// The root of a full path ("C:\", "\\server\share\", "\\?\C:\") and the rest below it.
std::pair<std::wstring, std::wstring> SplitRoot(const std::wstring& full) {
  // For example, "C:\a\b" gives "C:\" and "a\b", and "\\srv\share\a" gives "\\srv\share\" and "a";
  // the UNC form with the "\\?\UNC\" prefix searches past those 8 characters in the same way. With
  // no separator after the root, as in "\\srv\share", a backslash is added and the rest is empty.
  std::size_t at = 0;
  if (full.starts_with(L"\\\\?\\UNC\\")) {
    at = full.find(L'\\', full.find(L'\\', 8) + 1);
  } else if (full.starts_with(L"\\\\?\\")) {
    at = full.find(L'\\', 4);
  } else if (full.starts_with(L"\\\\")) {
    at = full.find(L'\\', full.find(L'\\', 2) + 1);
  } else {
    at = full.find(L'\\');
  }
  if (at == std::wstring::npos) return {full + L"\\", L""};
  return {full.substr(0, at + 1), full.substr(at + 1)};
}

// The path of an open file below its volume, as the file system resolved it.
std::wstring HandleName(HANDLE h) {
  // Room for 32768 wide characters covers the longest extended-length path. On failure, the empty
  // name matches no expected name, so the check refuses.
  std::vector<std::uint8_t> buffer(sizeof(FILE_NAME_INFO) + std::size_t{2} * 32768);
  auto* info = reinterpret_cast<FILE_NAME_INFO*>(buffer.data());
  if (!GetFileInformationByHandleEx(h, FileNameInfo, info, static_cast<DWORD>(buffer.size()))) {
    return {};
  }
  // FileNameLength is in bytes, hence the division. The name has no volume part, for example
  // "\Data\run.tmp".
  return {info->FileName, info->FileNameLength / sizeof(WCHAR)};
}

std::wstring Joined(std::wstring base, std::wstring_view rest) {
  if (rest.empty()) return base;
  if (base.empty() || base.back() != L'\\') base += L'\\';
  base += rest;
  return base;
}

// An ordinal comparison that ignores case, without locale rules.
bool SameName(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// Whether an open file or folder is exactly at `full` (where `base_name` is the resolved name
// of the folder `full` starts with, and `base` that folder's path), with no link on the way
// and none at its own name; for a file, with no other name either.
std::uint32_t CheckOpened(HANDLE h, const std::wstring& full, bool directory,
                          const std::wstring& base, const std::wstring& base_name) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(h, &info)) return LastError();
  // A failed tag query or a zero tag is treated the same as a link.
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    FILE_ATTRIBUTE_TAG_INFO tag{};
    // Only a name surrogate (a symbolic link, a junction) leads elsewhere; cloud files and the
    // like are reparse points that do not.
    if (!GetFileInformationByHandleEx(h, FileAttributeTagInfo, &tag, sizeof tag) ||
        tag.ReparseTag == 0 || IsReparseTagNameSurrogate(tag.ReparseTag)) {
      return file_error::kLink;
    }
  }
  const bool is_directory = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  if (directory && !is_directory) return file_error::kNotAFolder;
  // A folder where a file is wanted is refused as access denied, and a file where a folder is
  // wanted as not a folder.
  if (!directory && is_directory) return file_error::kAccessDenied;
  // A file with a second hard link can be reached and changed under another name, so it is refused
  // as a link.
  if (!directory && info.nNumberOfLinks > 1) return file_error::kLink;
  // For example, base "C:\" with resolved name "\" and full "C:\Data\run.tmp": rest is
  // "Data\run.tmp", and the handle must report "\Data\run.tmp". If Data were a junction to another
  // folder, the handle would report that folder's name instead, and the check would fail.
  const std::wstring long_path = LongPath(full);
  std::wstring rest;
  // LongPath makes a short spelling such as PROGRA~1 comparable with the resolved name, which is
  // in long form. A path that is not under base at all is refused as a link.
  if (long_path.size() > base.size() && SameName(long_path.substr(0, base.size()), base)) {
    rest = long_path.substr(base.size());
    while (!rest.empty() && rest.front() == L'\\') rest.erase(0, 1);
  } else if (!SameName(long_path, base)) {
    return file_error::kLink;
  }
  if (!SameName(HandleName(h), Joined(base_name, rest))) return file_error::kLink;
  return file_error::kSuccess;
}

// The resolved name of a folder, to compare the names of what is below it with.
std::uint32_t FolderName(const std::wstring& folder, std::wstring& name) {
  UniqueFile h = OpenAsIs(folder, FILE_READ_ATTRIBUTES, OPEN_EXISTING, kShareAll);
  if (!h.valid()) return LastError();
  name = HandleName(h.get());
  return file_error::kSuccess;
}

// Whether an existing file or folder is exactly at `full`, from its volume's root down.
std::uint32_t CheckPath(HANDLE h, const std::wstring& full, bool directory) {
  // The root is taken from the long form, which is what CheckOpened compares against.
  const auto [root, rest] = SplitRoot(LongPath(full));
  std::wstring root_name;
  if (const auto e = FolderName(root, root_name); e != file_error::kSuccess) return e;
  return CheckOpened(h, full, directory, root, root_name);
}

std::uint32_t CheckFolder(const std::wstring& full) {
  UniqueFile h = OpenAsIs(full, FILE_READ_ATTRIBUTES, OPEN_EXISTING, kShareAll);
  if (!h.valid()) return LastError();
  return CheckPath(h.get(), full, true);
}

// Each folder from the root of `full` down to it, shortest first.
std::vector<std::wstring> Folders(const std::wstring& full) {
  const auto [root, rest] = SplitRoot(full);
  std::vector<std::wstring> out;
  for (std::size_t at = 0; at <= rest.size();) {
    const std::size_t slash = rest.find(L'\\', at);
    const std::size_t end = slash == std::wstring::npos ? rest.size() : slash;
    if (end > at) out.push_back(root + rest.substr(0, end));
    at = end + 1;
  }
  return out;
}

// Removes an open file as its last handle closes.
void RemoveOpened(HANDLE h) noexcept {
  // The deletion takes effect when the last handle to the file closes, and it needs the handle to
  // have been opened with DELETE access.
  FILE_DISPOSITION_INFO remove{TRUE};
  SetFileInformationByHandle(h, FileDispositionInfo, &remove, sizeof remove);
}

bool Exists(const std::wstring& path) {
  // Any entry counts, a folder or a link as well as a file.
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

class Win32NewFile final : public NewFile {
 public:
  Win32NewFile(UniqueFile h, std::wstring path, bool temporary)
      : h_(std::move(h)), path_(std::move(path)), temporary_(temporary) {}
  Win32NewFile(const Win32NewFile&) = delete;
  Win32NewFile& operator=(const Win32NewFile&) = delete;
  // Unless it was published, the temporary file is marked for deletion here and goes when h_
  // closes just after.
  ~Win32NewFile() override {
    if (temporary_) Discard();
  }

  std::uint32_t Append(std::span<const std::uint8_t> bytes, bool flush) noexcept override {
    std::size_t done = 0;
    while (done < bytes.size()) {
      DWORD put = 0;
      // Written in pieces of at most 1 MiB (1u << 20), so each length fits a DWORD. WriteFile may
      // write fewer bytes than asked, and the loop carries on from where it stopped.
      const auto want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
      if (!WriteFile(h_.get(), bytes.data() + done, want, &put, nullptr)) return LastError();
      done += put;
    }
    // With flush, the bytes are written through to the device before the caller goes on, for
    // example before a staged file is renamed into place.
    if (flush && !FlushFileBuffers(h_.get())) return LastError();
    return file_error::kSuccess;
  }

  std::uint32_t Publish(std::wstring_view path, bool replace) noexcept override {
    try {
      const std::wstring full = FullPath(path);
      // An existing target must itself pass the path check as a plain file with one name before it
      // may be replaced.
      const DWORD there = GetFileAttributesW(full.c_str());
      if (there != INVALID_FILE_ATTRIBUTES) {
        if (!replace) return file_error::kFileExists;
        // What is replaced must be a plain file: a link is refused, not replaced.
        UniqueFile old = OpenAsIs(full, FILE_READ_ATTRIBUTES, OPEN_EXISTING, kShareAll);
        if (!old.valid()) return LastError();
        if (const auto e = CheckPath(old.get(), full, false); e != file_error::kSuccess) return e;
      }
      // FILE_RENAME_INFO ends in a one-character name array, so this size leaves room for the
      // whole path. The name needs no null because its length is given.
      std::vector<std::uint8_t> buffer(sizeof(FILE_RENAME_INFO) + full.size() * sizeof(WCHAR));
      auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
      // NOLINTNEXTLINE(cppcoreguidelines-pro-type-union-access): the Win32 structure's field
      rename->ReplaceIfExists = replace ? TRUE : FALSE;
      rename->RootDirectory = nullptr;
      rename->FileNameLength = static_cast<DWORD>(full.size() * sizeof(WCHAR));
      std::copy(full.begin(), full.end(), rename->FileName);
      // Renaming through the open handle moves this very file, whatever has happened to its
      // temporary name meanwhile.
      if (!SetFileInformationByHandle(h_.get(), FileRenameInfo, rename,
                                      static_cast<DWORD>(buffer.size()))) {
        const std::uint32_t e = LastError();
        // An existing target with replace false is reported as kFileExists.
        return e == ERROR_ALREADY_EXISTS ? file_error::kFileExists : e;
      }
      // path_ is set to the new name before the check, so on failure it names the file that is
      // discarded.
      path_ = full;
      // A folder swapped for a link meanwhile would have taken the file elsewhere.
      if (const auto e = CheckPath(h_.get(), full, false); e != file_error::kSuccess) {
        Discard();
        return e;
      }
      // Published: the destructor no longer deletes the file.
      temporary_ = false;
      return file_error::kSuccess;
    } catch (...) {
      return ERROR_NOT_ENOUGH_MEMORY;
    }
  }

  [[nodiscard]] const std::wstring& path() const noexcept override { return path_; }

 private:
  // The file goes when h_ closes; clearing temporary_ keeps the destructor from marking it a
  // second time.
  void Discard() noexcept {
    RemoveOpened(h_.get());
    temporary_ = false;
  }

  UniqueFile h_;
  std::wstring path_;
  bool temporary_;
};

// --- folders only administrators may write

constexpr wchar_t kAdminFolderSddl[] = L"O:BAG:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";
// Used only when the first descriptor fails for its owner; it keeps the same protected DACL.
constexpr wchar_t kAdminFolderSddlNoOwner[] = L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";
// The rights that change a folder or what is in it.
constexpr ACCESS_MASK kWriteRights = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_EA |
                                     FILE_DELETE_CHILD | FILE_WRITE_ATTRIBUTES | DELETE |
                                     WRITE_DAC | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;

using LocalSid = win32::UniqueLocal<PSID>;
using LocalSecurity = win32::UniqueLocal<PSECURITY_DESCRIPTOR>;

// A SID from its text form; none when the text is not one.
LocalSid SidOf(const wchar_t* text) {
  LocalSid sid;
  ConvertStringSidToSidW(text, sid.put());
  return sid;
}

class Trusted {
 public:
  // The administrators, SYSTEM, TrustedInstaller, and whoever owns `base` (under Wine every
  // file is its user's).
  explicit Trusted(PSID base_owner) : base_owner_(base_owner) {}
  // A null or invalid SID is never trusted.
  [[nodiscard]] bool Has(PSID sid) const {
    if (sid == nullptr || !IsValidSid(sid)) return false;
    for (const LocalSid* known : {&admins_, &system_, &installer_}) {
      // Any of the fixed SIDs that came out null is skipped.
      if (known->get() != nullptr && EqualSid(known->get(), sid)) return true;
    }
    // base_owner_ is borrowed: the descriptor it points into must outlive this object, as base_sd
    // does in PrepareAdminFolders.
    return base_owner_ != nullptr && EqualSid(base_owner_, sid);
  }

 private:
  LocalSid admins_ = SidOf(L"S-1-5-32-544");
  LocalSid system_ = SidOf(L"S-1-5-18");
  LocalSid installer_ = SidOf(L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464");
  PSID base_owner_;
};

// Owned by a trusted one, and writable by no one else.
std::uint32_t CheckGuarded(HANDLE h, const Trusted& trusted) {
  PSID owner = nullptr;
  PACL dacl = nullptr;
  LocalSecurity sd;
  const DWORD rc =
      GetSecurityInfo(h, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                      &owner, nullptr, &dacl, nullptr, sd.put());
  // A failed query refuses the folder with that error.
  if (rc != ERROR_SUCCESS) return rc;
  std::uint32_t result = file_error::kSuccess;
  // The owner is checked first, since an owner may rewrite the DACL whatever it grants.
  if (!trusted.Has(owner)) {
    result = file_error::kForeignOwner;
  } else if (dacl == nullptr) {
    result = file_error::kOthersMayWrite;  // no DACL lets everyone in
  } else {
    // Only allow entries that apply to the folder itself are weighed: inherit-only entries and
    // other entry types are passed over, and an entry GetAce cannot read is skipped. The walk
    // stops at the first writer that is not trusted.
    for (DWORD i = 0; i < dacl->AceCount && result == file_error::kSuccess; ++i) {
      void* ace = nullptr;
      if (!GetAce(dacl, i, &ace)) continue;
      const auto* header = static_cast<const ACE_HEADER*>(ace);
      if (header->AceType != ACCESS_ALLOWED_ACE_TYPE &&
          header->AceType != ACCESS_ALLOWED_CALLBACK_ACE_TYPE) {
        continue;
      }
      if ((header->AceFlags & INHERIT_ONLY_ACE) != 0) continue;
      const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(ace);
      // SidStart is the first DWORD of the SID stored in the entry, so its address is the SID.
      const PSID sid = const_cast<DWORD*>(&allowed->SidStart);
      if ((allowed->Mask & kWriteRights) != 0 && !trusted.Has(sid)) {
        result = file_error::kOthersMayWrite;
      }
    }
  }
  return result;
}

std::uint32_t MakeAdminFolder(const std::wstring& path) {
  // The first try sets both owner and DACL, and the second sets the DACL alone. Any result other
  // than ERROR_INVALID_OWNER, success or error, ends the loop.
  for (const wchar_t* sddl : {kAdminFolderSddl, kAdminFolderSddlNoOwner}) {
    LocalSecurity sd;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, sd.put(),
                                                              nullptr)) {
      return LastError();
    }
    SECURITY_ATTRIBUTES attributes{sizeof attributes, sd.get(), FALSE};
    const BOOL made = CreateDirectoryW(path.c_str(), &attributes);
    const std::uint32_t error = made ? file_error::kSuccess : LastError();
    // A token that may not make the administrators owner makes them the DACL's only writers.
    if (error != ERROR_INVALID_OWNER) return error;
  }
  return ERROR_INVALID_OWNER;
}

std::wstring Environment(const wchar_t* name) {
  std::wstring value(MAX_PATH, L'\0');
  DWORD n = GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
  if (n >= value.size()) {
    value.resize(n);
    n = GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
  }
  // On success n is the length without the null, and it is 0 when the variable is unset. A size
  // still too large after the retry, as when the variable grew between calls, also gives an empty
  // value.
  value.resize(n < value.size() ? n : 0);
  return value;
}

bool IsAdministrator() {
  const LocalSid admins = SidOf(L"S-1-5-32-544");
  BOOL member = FALSE;
  // CheckTokenMembership with no token checks the calling thread's effective token and counts only
  // an enabled group.
  return admins.get() != nullptr && CheckTokenMembership(nullptr, admins.get(), &member) &&
         member != FALSE;
}

}  // namespace

std::uint32_t Win32Files::Read(std::wstring_view path, std::size_t max_bytes,
                               std::vector<std::uint8_t>& out) noexcept {
  try {
    // Another run may have the file open to add to it: its records are read as far as they
    // are complete.
    const UniqueFile file(CreateFileW(std::wstring(path).c_str(), GENERIC_READ, kShareAll, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return LastError();
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size)) return LastError();
    // A file larger than max_bytes is refused before anything is allocated.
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
    // out ends as long as what was read: shorter if the file shrank. Bytes added after the size
    // was taken are not read.
    out.resize(done);
    return file_error::kSuccess;
  } catch (...) {
    return ERROR_NOT_ENOUGH_MEMORY;
  }
}

std::uint32_t Win32Files::CreateTemporary(std::wstring_view folder,
                                          std::unique_ptr<NewFile>& out) noexcept {
  try {
    // The process id, this counter and the tick count together make a name that is unlikely to
    // clash. CREATE_NEW fails on a clash, and the next name is tried, up to 100 times.
    static std::atomic<unsigned> counter{0};
    const std::wstring base = FullPath(folder);
    for (int tries = 0; tries < 100; ++tries) {
      const std::wstring path = Joined(base, L"~mf-" + std::to_wstring(GetCurrentProcessId()) +
                                                 L"-" + std::to_wstring(++counter) + L"-" +
                                                 std::to_wstring(GetTickCount64()) + L".tmp");
      // Others may read it (a run's file is read while it is written), none may delete it.
      UniqueFile file = OpenAsIs(path, GENERIC_WRITE | DELETE | FILE_READ_ATTRIBUTES, CREATE_NEW,
                                 FILE_SHARE_READ);
      if (!file.valid()) {
        const std::uint32_t e = LastError();
        if (e == ERROR_FILE_EXISTS || e == ERROR_ALREADY_EXISTS) continue;
        return e;
      }
      // Made through a link on the way: removed again, and refused.
      if (const auto e = CheckPath(file.get(), path, false); e != file_error::kSuccess) {
        // The deletion is marked on the open handle, which closes on return, so the file made
        // through the link goes with it.
        RemoveOpened(file.get());
        return e;
      }
      auto made = std::make_unique<Win32NewFile>(std::move(file), path, true);
      out = std::move(made);
      return file_error::kSuccess;
    }
    // Every one of the 100 names was taken.
    return file_error::kFileExists;
  } catch (...) {
    return ERROR_NOT_ENOUGH_MEMORY;
  }
}

std::uint32_t Win32Files::OpenToAppend(std::wstring_view path, std::uint64_t keep,
                                       std::unique_ptr<NewFile>& out) noexcept {
  try {
    const std::wstring full = FullPath(path);
    UniqueFile file =
        OpenAsIs(full, GENERIC_WRITE | FILE_READ_ATTRIBUTES, OPEN_EXISTING, FILE_SHARE_READ);
    if (!file.valid()) return LastError();
    // Checked before the file is cut, so a link is refused with its target left whole.
    if (const auto e = CheckPath(file.get(), full, false); e != file_error::kSuccess) return e;
    LARGE_INTEGER at{};
    at.QuadPart = static_cast<LONGLONG>(keep);
    // The file is cut to keep bytes and the file pointer is left there, so the next Append writes
    // from byte keep. For example, keep 4000 on a 4096-byte file drops the last 96 bytes.
    if (!SetFilePointerEx(file.get(), at, nullptr, FILE_BEGIN) || !SetEndOfFile(file.get())) {
      return LastError();
    }
    out = std::make_unique<Win32NewFile>(std::move(file), full, false);
    return file_error::kSuccess;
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
    const std::vector<std::wstring> folders = Folders(FullPath(path));
    // The deepest folder that is there is checked from the root down; those made below it are
    // made in it.
    std::size_t missing = folders.size();
    while (missing > 0 && !Exists(folders[missing - 1])) --missing;
    // For example, if C:\A exists and C:\A\B\C does not, folders is C:\A, C:\A\B, C:\A\B\C and
    // missing stops at 1: C:\A is checked, then B and C are each made and checked in turn. When no
    // folder exists, none is checked before the first is made.
    if (missing > 0) {
      if (const auto e = CheckFolder(folders[missing - 1]); e != file_error::kSuccess) return e;
    }
    for (std::size_t i = missing; i < folders.size(); ++i) {
      // ERROR_ALREADY_EXISTS is accepted when another process made the folder first; the check
      // after it still applies.
      if (!CreateDirectoryW(folders[i].c_str(), nullptr) &&
          GetLastError() != ERROR_ALREADY_EXISTS) {
        return LastError();
      }
      if (const auto e = CheckFolder(folders[i]); e != file_error::kSuccess) return e;
    }
    return file_error::kSuccess;
  } catch (...) {
    return ERROR_NOT_ENOUGH_MEMORY;
  }
}

std::uint32_t Win32Files::PrepareAdminFolders(std::wstring_view base_path, std::wstring_view path,
                                              bool create) noexcept {
  try {
    const std::wstring base = LongPath(FullPath(base_path));
    const std::wstring full = FullPath(path);
    // full must lie strictly below base, with a separator right after base: base C:\ProgramData
    // accepts C:\ProgramData\X\Y but refuses C:\ProgramDataX\Y and C:\ProgramData itself. full is
    // not turned into its long form, so it must spell base as LongPath does, case aside.
    if (full.size() <= base.size() + 1 || !SameName(full.substr(0, base.size()), base) ||
        full[base.size()] != L'\\') {
      return ERROR_BAD_PATHNAME;
    }
    const UniqueFile base_handle =
        OpenAsIs(base, READ_CONTROL | FILE_READ_ATTRIBUTES, OPEN_EXISTING, kShareAll);
    if (!base_handle.valid()) return LastError();
    const std::wstring base_name = HandleName(base_handle.get());
    PSID base_owner = nullptr;
    LocalSecurity base_sd;  // holds base_owner
    if (GetSecurityInfo(base_handle.get(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &base_owner,
                        nullptr, nullptr, nullptr, base_sd.put()) != ERROR_SUCCESS) {
      // Without the base's owner, only the fixed SIDs in Trusted count.
      base_owner = nullptr;
    }
    // trusted points into base_sd, which is declared first and so outlives it.
    const Trusted trusted(base_owner);
    std::uint32_t result = file_error::kSuccess;
    const std::wstring rest = full.substr(base.size() + 1);
    for (std::size_t at = 0; at <= rest.size() && result == file_error::kSuccess;) {
      const std::size_t slash = rest.find(L'\\', at);
      const std::size_t end = slash == std::wstring::npos ? rest.size() : slash;
      // Each folder below base, shortest first; base itself is opened only for its resolved name
      // and owner.
      const std::wstring folder = base + L"\\" + rest.substr(0, end);
      at = end + 1;
      if (!Exists(folder)) {
        if (!create) {
          result = file_error::kNotFound;
          break;
        }
        const std::uint32_t made = MakeAdminFolder(folder);
        // ERROR_ALREADY_EXISTS covers a folder made meanwhile by another process, and that folder
        // still goes through both checks below.
        if (made != file_error::kSuccess && made != ERROR_ALREADY_EXISTS) {
          result = made;
          break;
        }
      }
      UniqueFile h =
          OpenAsIs(folder, READ_CONTROL | FILE_READ_ATTRIBUTES, OPEN_EXISTING, kShareAll);
      if (!h.valid()) {
        result = LastError();
        break;
      }
      // Names are checked from base through base_name rather than from the volume root. The guard
      // check runs only when the path check passed, and the loop stops at the first failure.
      result = CheckOpened(h.get(), folder, true, base, base_name);
      if (result == file_error::kSuccess) result = CheckGuarded(h.get(), trusted);
    }
    return result;
  } catch (...) {
    return ERROR_NOT_ENOUGH_MEMORY;
  }
}

std::vector<std::wstring> Win32Files::List(std::wstring_view folder) noexcept {
  std::vector<std::wstring> names;
  try {
    WIN32_FIND_DATAW found{};
    const win32::UniqueFind search(FindFirstFileW((std::wstring(folder) + L"\\*").c_str(), &found));
    // A folder that cannot be searched gives an empty list, the same as one with no files.
    if (!search) return names;
    do {
      // Only files are listed; subfolders, "." and ".." are left out.
      if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        names.emplace_back(found.cFileName);
      }
    } while (FindNextFileW(search.get(), &found));
  } catch (...) {
    // After an allocation failure, a partial list is dropped.
    names.clear();
  }
  return names;
}

RunStore UserRunStore() {
  std::wstring base = Environment(L"LOCALAPPDATA");
  // With the variable unset, the folder is empty, which PrepareStore reports as kPathNotFound.
  if (base.empty()) return {};
  if (base.back() == L'\\') base.pop_back();
  return {base + L"\\Marrowfen\\Backups", {}, false};
}

RunStore AdminRunStore() {
  // ProgramData as the machine's profile list names it, else on the system drive.
  const std::wstring drive = SystemDrive();
  const std::wstring base =
      drive.empty() ? std::wstring()
                    : ProfileListFolder(L"ProgramData").value_or(drive + L"\\ProgramData");
  const std::wstring sid = ProcessUserSid();
  // admin_only stays set even without a folder; PrepareStore refuses the empty folder before
  // looking at it.
  if (base.empty() || sid.empty()) return {{}, {}, true};
  return {base + L"\\Marrowfen\\Backups\\" + sid, base, true};
}

RunStore ThisProcessRunStore() {
  return IsAdministrator() ? AdminRunStore() : UserRunStore();
}

UtcTime UtcNow() noexcept {
  SYSTEMTIME t{};
  GetSystemTime(&t);
  // GetSystemTime already gives UTC; the milliseconds and the day of the week are dropped.
  return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

}  // namespace mf::operations
