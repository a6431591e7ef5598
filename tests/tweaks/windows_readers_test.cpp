// Which Windows versions read each setting: every row states it, the decisions taken on the
// boxes that write where Windows does not read stay as taken, and a running version is
// compared with a row's fact at the edges of each release.
#include "tweaks/windows_readers.h"

#include <gtest/gtest.h>

#include <string>

#include "tweaks/settings_index.h"

namespace mf::tweaks {
namespace {

std::string Narrow(std::wstring_view w) {
  return {w.begin(), w.end()};
}

TEST(WindowsReaders, AVersionIsReadUpToTheReleaseThatStopsReadingIt) {
  const WindowsReaders until_vista = IgnoredFrom(kWindowsVista);
  const WindowsReaders until_11 = IgnoredFrom(kWindows11);
  const struct {
    const char* label;
    WindowsReaders readers;
    WindowsVersion running;
    bool read;
  } cases[] = {
      {"Windows XP reads what Vista stopped reading", until_vista, {5, 1, 2600}, true},
      {"Windows Server 2003 too", until_vista, {5, 2, 3790}, true},
      {"Vista's first build does not", until_vista, {6, 0, 0}, false},
      {"nor does Windows 10", until_vista, {10, 0, 19045}, false},
      {"the last build before Windows 11 reads it", until_11, {10, 0, 21999}, true},
      {"Windows 11 does not", until_11, {10, 0, 22000}, false},
      {"a later major version does not", until_11, {11, 0, 0}, false},
      {"an unknown running version counts as read", until_vista, {}, true},
      {"read by none: not even Windows 2000", kReadByNone, {5, 0, 2195}, false},
      {"read by none: nor an unknown version", kReadByNone, {}, false},
      {"read now: by Windows 11", kReadNow, {10, 0, 26100}, true},
      {"not known: counts as read", kReadersNotKnown, {10, 0, 26100}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(ReadOn(c.readers, c.running), c.read);
  }
}

TEST(WindowsReaders, EverySettingStatesWhatIsKnownOfTheVersionsThatReadIt) {
  std::size_t not_known = 0;
  for (const Setting& s : AllSettings()) {
    SCOPED_TRACE(Narrow(s.id));
    const WindowsReaders& r = s.notes().readers;
    EXPECT_NE(r.reach, Reach::Unstated);
    if (r.reach == Reach::Until) {
      EXPECT_FALSE(r.ignored_from.name.empty());
      EXPECT_FALSE(r.ignored_from.before.empty());
      EXPECT_TRUE(r.ignored_from.from.known());
    } else {
      EXPECT_TRUE(r.ignored_from.name.empty()) << "a release only for Until";
    }
    if (r.reach == Reach::NotKnown) ++not_known;
  }
  // Saying less than a guess is allowed, but not saying nothing about most settings.
  EXPECT_LT(not_known, AllSettings().size() / 4);
}

// The boxes that write where Windows does not read, and the facts the findings rest
// on: a change here is a change of what the programs tell users.
TEST(WindowsReaders, TheDecisionsOnBoxesThatWriteWhereWindowsDoesNotReadStand) {
  const struct {
    std::wstring_view id;
    Reach reach;
    std::wstring_view from;  // Until only
  } cases[] = {
      // Also written where Windows reads it.
      {L"computer.clear-page-file-at-shutdown", Reach::Current, {}},
      {L"iecp.disable-save-complete", Reach::Until, L"Windows 11"},
      // Marked as having no effect.
      {L"user.numlock-at-startup", Reach::Never, {}},
      {L"misc.enable-dhcp", Reach::Until, L"Windows 2000"},
      {L"computer.check-disk-at-boot", Reach::Until, L"Windows Vista"},
      // Among the rest.
      {L"misc.disable-installer-logging", Reach::Current, {}},
      {L"misc.disable-task-deletion", Reach::Until, L"Windows Vista"},
      {L"iecp.button.back", Reach::Until, L"Internet Explorer 7"},
      {L"computer.disable-content-advisor", Reach::Until, L"Windows 10 version 1607"},
      {L"computer.disable-shutdown", Reach::NotKnown, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.id));
    const Setting* s = FindSetting(c.id);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->notes().readers.reach, c.reach);
    EXPECT_EQ(s->notes().readers.ignored_from.name, c.from);
  }
}

}  // namespace
}  // namespace mf::tweaks
