// What a clean Windows holds for each setting, as its row states it, and the state that gives
// it back: absent (every value the setting writes deleted, nothing else), on or off through
// the setting's own handler, or no reset at all where it is not known.
#include <gtest/gtest.h>

#include <algorithm>

#include "page_fixture.h"
#include "tweaks/setting_access.h"

namespace mf::test {
namespace {

using tweaks::StateKind;
using tweaks::WindowsDefault;

std::string Narrow(std::wstring_view text) {
  return {text.begin(), text.end()};
}

// Another value in the same key.
registry::ValuePath NeighbourOf(const registry::ValuePath& path) {
  return {path.hive, path.key, L"Neighbour of Marrowfen"};
}

TEST(WindowsDefault, EveryKnownDefaultIsReachedThroughTheSettingsOwnWrites) {
  std::size_t known = 0;
  for (const tweaks::Setting& s : tweaks::AllSettings()) {
    const auto wanted = tweaks::WindowsDefaultState(s);
    if (!wanted) continue;
    ++known;
    SCOPED_TRACE(Narrow(s.id));
    PageFixture f;
    // Every value holds something else, and a neighbour in the same key is not the setting's.
    const std::vector<registry::ValuePath> declared = tweaks::DeclaredValues(s);
    for (const registry::ValuePath& path : declared) {
      f.SeedDword(path, 7);
      f.SeedDword(NeighbourOf(path), 9);
    }
    const tweaks::HandlerResult r = tweaks::ApplySetting(s, *wanted, f.gateway);
    ASSERT_TRUE(r.ok()) << Narrow(tweaks::RefusalMessage(s.caption, r));
    // Given back absent, the setting reads as it does with nothing stored (a box whose
    // unchecked state is a stored value shows checked then).
    PageFixture clean;
    const StateKind expected = wanted->kind == StateKind::Absent
                                   ? tweaks::ReadSetting(s, clean.gateway).kind
                                   : wanted->kind;
    EXPECT_EQ(tweaks::ReadSetting(s, f.gateway).kind, expected);
    for (const registry::ValuePath& path : declared) {
      if (wanted->kind == StateKind::Absent) {
        EXPECT_FALSE(f.Stored(path).has_value()) << Narrow(registry::ValuePathText(path));
      }
      EXPECT_TRUE(f.Stored(NeighbourOf(path)).has_value());
    }
  }
  // Most settings have one: every policy, and the few values Windows writes itself.
  EXPECT_GT(known, tweaks::AllSettings().size() * 3 / 4);
}

// A value under a Policies key is set by no clean installation, but for the few that Windows
// writes itself, and two not known: Content Advisor's key, which older browsers made on their
// own, and DisableCAD, which Windows may write as it sets up.
TEST(WindowsDefault, PoliciesAreAbsent) {
  const std::vector<std::wstring_view> written_by_windows = {
      L"computer.hide-last-user-name", L"computer.shutdown-without-logon",
      L"computer.disable-content-advisor", L"computer.require-ctrl-alt-del"};
  for (const tweaks::Setting& s : tweaks::AllSettings()) {
    const std::vector<registry::ValuePath> declared = tweaks::DeclaredValues(s);
    const bool policies = std::all_of(declared.begin(), declared.end(), [](const auto& at) {
      std::wstring path = registry::ValuePathText(at);
      std::transform(path.begin(), path.end(), path.begin(), [](wchar_t c) {
        return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
      });
      return path.find(L"\\policies\\") != std::wstring::npos;
    });
    if (!policies) continue;
    const bool by_windows = std::find(written_by_windows.begin(), written_by_windows.end(), s.id) !=
                            written_by_windows.end();
    EXPECT_EQ(s.notes().windows_default == WindowsDefault::Absent, !by_windows) << Narrow(s.id);
  }
}

TEST(WindowsDefault, NotKnownOffersNoReset) {
  for (const std::wstring_view id :
       {L"computer.password-expiry-warning", L"misc.enable-dhcp", L"misc.recycle-bin-size",
        L"ie.start-page", L"computer.disable-content-advisor"}) {
    const tweaks::Setting& s = *tweaks::FindSetting(id);
    EXPECT_EQ(s.notes().windows_default, WindowsDefault::NotKnown) << Narrow(id);
    EXPECT_FALSE(tweaks::WindowsDefaultState(s).has_value()) << Narrow(id);
  }
}

TEST(WindowsDefault, AbsentIsDoneWhenNothingIsThereAndRefusedWhenADeletionIs) {
  PageFixture empty;
  const tweaks::Setting& picture = *tweaks::FindSetting(L"ie.toolbar-picture");
  EXPECT_TRUE(tweaks::ApplySetting(picture, tweaks::SettingState{}, empty.gateway).ok());

  PageFixture f;
  const tweaks::Setting& shutdown = *tweaks::FindSetting(L"computer.disable-shutdown");
  f.SeedDword(shutdown.toggle->path, 1);
  f.RefuseWritesTo(shutdown.toggle->path);
  const tweaks::HandlerResult r = tweaks::ApplySetting(shutdown, tweaks::SettingState{}, f.gateway);
  EXPECT_FALSE(r.ok());
  EXPECT_TRUE(r.machine_wide);
  EXPECT_TRUE(f.Stored(shutdown.toggle->path).has_value());
}

}  // namespace
}  // namespace mf::test
