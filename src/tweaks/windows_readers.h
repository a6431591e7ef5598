// Which Windows versions read a setting's values, as far as it is known, and the test of a
// running Windows against that. Each setting's row states one of: read by current Windows,
// read only before a release, read by no Windows (its value is not where Windows looks), or
// not known. Where a source leaves it open the row says "not known"; the string table's
// comments (settings_text.rc) say what each fact rests on.
#pragma once

#include <cstdint>
#include <string_view>

namespace mf::tweaks {

// A Windows version as the system reports it (RtlGetVersion): 0.0.0 when it is not known.
struct WindowsVersion {
  std::uint32_t major = 0;
  std::uint32_t minor = 0;
  std::uint32_t build = 0;

  [[nodiscard]] constexpr bool known() const noexcept { return major != 0; }
  // Earlier: by major, then minor version, then build.
  friend constexpr bool operator<(const WindowsVersion& a, const WindowsVersion& b) noexcept {
    if (a.major != b.major) return a.major < b.major;
    if (a.minor != b.minor) return a.minor < b.minor;
    return a.build < b.build;
  }
};

// A release from which some settings are no longer read: its name, the name of the last
// release before it ("Windows XP and earlier"), and the lowest Windows version that always
// has it.
struct Release {
  std::wstring_view name;
  std::wstring_view before;
  WindowsVersion from;
};

inline constexpr Release kWindows2000{L"Windows 2000", L"Windows NT 4.0", {5, 0, 0}};
inline constexpr Release kWindowsVista{L"Windows Vista", L"Windows XP", {6, 0, 0}};
// Internet Explorer 7 came with Windows Vista, and every later Windows has 7 or a later one.
// On Windows XP it was an update, so there the version of Windows does not tell.
inline constexpr Release kInternetExplorer7{
    L"Internet Explorer 7", L"Internet Explorer 6", {6, 0, 0}};
inline constexpr Release kWindows10Version1607{
    L"Windows 10 version 1607", L"Windows 10 version 1511", {10, 0, 14393}};
// Windows 11 reports itself as 10.0, from build 22000 on.
inline constexpr Release kWindows11{L"Windows 11", L"Windows 10", {10, 0, 22000}};

enum class Reach : std::uint8_t {
  Unstated,  // a row that says nothing; no row of the catalogues is left so
  NotKnown,  // no source settles which versions read it
  Current,   // current Windows (10 and 11) reads it
  Until,     // read by versions before `ignored_from`, and by none from it on
  Never,     // written where no Windows reads it
};

struct WindowsReaders {
  Reach reach = Reach::Unstated;
  Release ignored_from{};  // Until only
};

inline constexpr WindowsReaders kReadNow{Reach::Current, {}};
inline constexpr WindowsReaders kReadByNone{Reach::Never, {}};
inline constexpr WindowsReaders kReadersNotKnown{Reach::NotKnown, {}};
constexpr WindowsReaders IgnoredFrom(const Release& release) {
  return {Reach::Until, release};
}

// Whether Windows of version `running` reads values of a setting with these readers. Only a
// known fact says no: a setting whose readers are not known, or a running version that is
// not known, counts as read.
[[nodiscard]] constexpr bool ReadOn(const WindowsReaders& readers,
                                    const WindowsVersion& running) noexcept {
  switch (readers.reach) {
    case Reach::Never:
      return false;
    case Reach::Until:
      return !running.known() || running < readers.ignored_from.from;
    case Reach::Unstated:
    case Reach::NotKnown:
    case Reach::Current:
      break;
  }
  return true;
}

}  // namespace mf::tweaks
