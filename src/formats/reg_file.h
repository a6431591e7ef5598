// Registry script files (.reg): the version 5 format that Registry Editor and `reg export`
// write (UTF-16LE) and the older REGEDIT4 format (8-bit ANSI text).
//
// Reading accepts:
//   - the header "Windows Registry Editor Version 5.00" or "REGEDIT4" on the first line;
//   - UTF-16LE with or without its byte-order mark; without it, 8-bit text: a version 5 file
//     as UTF-8 (it must be well-formed UTF-8 throughout), a REGEDIT4 file as Windows-1252
//     (the Western "ANSI" code page; the code page of the machine that wrote it is not known);
//   - CR LF or LF line ends, blank lines anywhere, ';' comment lines, leading blanks;
//   - key lines [ROOT\key\...] and key deletions [-ROOT\key\...], the root spelled out
//     (HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER, HKEY_CLASSES_ROOT, HKEY_USERS,
//     HKEY_CURRENT_CONFIG, in any ASCII letter case);
//   - value lines "name"=data or @=data (the default value), where data is
//       "text"          REG_SZ; escapes \\ \" and, as Wine's `reg export` writes them, \n \r
//                       (value names are quoted strings with the same escapes)
//       dword:1a2b      REG_DWORD, 1 to 8 hex digits
//       hex:01,02       REG_BINARY, bytes of exactly two hex digits
//       hex(N):01,02    any type N (hex, 1 to 8 digits): hex(2) REG_EXPAND_SZ, hex(7)
//                       REG_MULTI_SZ, hex(b) REG_QWORD, hex(0) REG_NONE, ...
//       -               the value is to be deleted
//     a hex list continues on the next line after a trailing backslash, the next line's
//     leading blanks skipped.
// In a REGEDIT4 file the bytes of hex(1), hex(2) and hex(7) are ANSI text: each byte becomes
// the UTF-16 unit the registry stores (Windows-1252, as above), a NUL byte a NUL unit.
//
// Refused, with the 1-based number of the line where the fault is: an unknown header, a line
// that does not parse, a value before any key or under a key being deleted, an unknown root,
// an empty key component, a key line without ']', an unterminated or badly escaped string,
// a DWORD of more than 8 hex digits, a hex list that is truncated (a trailing backslash on the
// last line, a missing or half byte), the first byte that is not UTF-8 in an 8-bit version 5
// file. A file over kMaxRegFileBytes, UTF-8 with a byte-order mark, big-endian UTF-16 or
// UTF-16 of an odd number of bytes is refused as a whole, with line 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "registry/registry_path.h"
#include "registry/store.h"

namespace mf::formats {

// Larger files are refused unread: a backup or an export of settings is a few kilobytes.
inline constexpr std::size_t kMaxRegFileBytes = std::size_t{8} << 20;

// The root keys a .reg file can name.
enum class RegRoot : std::uint8_t { ClassesRoot, CurrentUser, LocalMachine, Users, CurrentConfig };

// "HKEY_CURRENT_USER" and so on.
[[nodiscard]] std::wstring_view RootName(RegRoot root) noexcept;
// The hive of the registry store, for the four roots the program works with.
[[nodiscard]] std::optional<registry::Hive> HiveOf(RegRoot root) noexcept;
[[nodiscard]] RegRoot RootOf(registry::Hive hive) noexcept;

struct RegValue {
  std::wstring name;  // empty: the key's default value, written "@"
  bool remove = false;
  registry::RawValue value;  // type and exact bytes, when !remove

  friend bool operator==(const RegValue& a, const RegValue& b) {
    return a.name == b.name && a.remove == b.remove && a.value.type == b.value.type &&
           a.value.data == b.value.data;
  }
};

struct RegKey {
  RegRoot root = RegRoot::CurrentUser;
  std::wstring key;     // below the root, without leading or trailing backslash; may be empty
  bool remove = false;  // [-ROOT\key]: delete the key and everything below it
  std::vector<RegValue> values;  // none when remove

  [[nodiscard]] std::optional<registry::Hive> hive() const noexcept { return HiveOf(root); }
  friend bool operator==(const RegKey&, const RegKey&) = default;
};

// "HKEY_CURRENT_USER\Software\X", or the root's name alone when the key is empty.
[[nodiscard]] std::wstring KeyPath(const RegKey& key);

enum class RegFormat : std::uint8_t { Version5, Regedit4 };

struct RegFile {
  RegFormat format = RegFormat::Version5;  // the header read; the writer always writes version 5
  std::vector<RegKey> keys;                // in file order; a key may appear more than once
};

struct RegError {
  std::size_t line = 0;  // 1-based; 0 when the fault is the file as a whole
  std::wstring message;
};

// Whether a character between the quotation marks of a .reg string is written with a
// backslash before it: the backslash and the quotation mark. The writer below and the console
// program's quoted texts escape them alike.
[[nodiscard]] constexpr bool TakesRegEscape(char32_t c) noexcept {
  return c == U'\\' || c == U'"';
}

// Either the whole file or its first fault; never part of a file.
[[nodiscard]] base::Result<RegFile, RegError> ParseRegFile(std::span<const std::uint8_t> bytes);

struct RegWriteError {
  std::wstring message;
};

// The version 5 format as Registry Editor writes it: UTF-16LE with a byte-order mark, CR LF,
// the header and a blank line, then each key's line, its values and a blank line.
//   REG_SZ whose bytes are text, one NUL at their end and no CR or LF  -> "text"
//   REG_DWORD of exactly 4 bytes                                          -> dword:0000001a
//   REG_BINARY                                                            -> hex:..
//   anything else, including REG_SZ bytes that a quoted string would not
//   give back exactly (odd length, no or inner NUL, CR, LF)               -> hex(N):..
// Hex lists wrap before 80 columns with a trailing backslash, the next line indented by two
// blanks. Value names are quoted with \\ and \" escaped, and CR and LF as \r and \n (Wine
// reads these; Registry Editor has no spelling for such a name). Refused, with nothing written: a
// key containing a line feed, which no key line can hold; a key path with an empty component;
// values under a key being deleted; a file larger than the reader accepts.
[[nodiscard]] base::Result<std::vector<std::uint8_t>, RegWriteError> WriteRegFile(
    const RegFile& file);

}  // namespace mf::formats
