// The portable parts of the settings' window help: the one command line the program takes,
// what the status line shows around a change, and the settings' menu (paths, restore).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "registry/gateway.h"
#include "registry/journal.h"
#include "registry/memory_store.h"
#include "registry/forwarding_store.h"
#include "tweaks/settings_index.h"
#include "ui/hand_over.h"
#include "ui/navigation.h"
#include "ui/setting_menu.h"
#include "ui/status_text.h"

namespace mf::ui {
namespace {

// A hand-over is taken only from a single argument that starts with the exact prefix and names a
// page in its exact letter case, followed by a colon and exactly 32 lower-case hex digits with
// nothing after them; every other case below yields nullopt.
TEST(HandOver, OnlyTheExactArgumentNamingAPageAndAWellFormedTokenIsTaken) {
  // The token is 32 lower-case hex digits; the rejected cases change its length, its letter case
  // or one character, or add text around it.
  const std::wstring token = L"0123456789abcdef0123456789abcdef";
  const std::wstring prefix = L"--marrowfen-hand-over=";
  // Each case pairs the whole argument list with the hand-over expected from it, or nullopt when
  // none is taken.
  const struct {
    std::vector<std::wstring> arguments;
    std::optional<HandOver> taken;
  } cases[] = {
      {{prefix + L"FraCompMisc:" + token}, HandOver{Frame::CompMisc, token}},
      {{prefix + L"fraIECP:" + token}, HandOver{Frame::IECP, token}},
      {{}, std::nullopt},
      // Without a token, as typed by hand: never a hand-over.
      {{prefix + L"FraCompMisc"}, std::nullopt},
      {{prefix + L"fraIECP"}, std::nullopt},
      {{prefix + L"FraCompMisc:"}, std::nullopt},
      {{prefix + L"FraCompMisc:" + token.substr(1)}, std::nullopt},                // 31 digits
      {{prefix + L"FraCompMisc:" + token + L"0"}, std::nullopt},                   // 33 digits
      {{prefix + L"FraCompMisc:0123456789ABCDEF0123456789ABCDEF"}, std::nullopt},  // upper case
      {{prefix + L"FraCompMisc:0123456789abcdef0123456789abcdeg"}, std::nullopt},
      {{prefix + L"FraCompMisc:..\\..\\0123456789abcdef0123456789ab"}, std::nullopt},
      {{prefix + L"fracompmisc:" + token}, std::nullopt},  // letter case counts
      {{prefix + L"fraComp:" + token}, std::nullopt},      // a tool strip, not a page
      {{prefix + L":" + token}, std::nullopt},
      {{prefix + L"FraCompMisc:" + token + L" "}, std::nullopt},
      {{L"--marrowfen-hand-over", L"FraCompMisc:" + token}, std::nullopt},
      {{prefix + L"FraCompMisc:" + token, prefix + L"fraIE:" + token}, std::nullopt},
      {{L"/marrowfen-hand-over=FraCompMisc:" + token}, std::nullopt},
      {{L"x" + prefix + L"FraCompMisc:" + token}, std::nullopt},
  };
  for (const auto& c : cases) {
    // Only the first argument is traced, and an empty list is traced as "(none)".
    SCOPED_TRACE(c.arguments.empty() ? std::string("(none)")
                                     : std::string(c.arguments[0].begin(), c.arguments[0].end()));
    EXPECT_EQ(ParseHandOver(c.arguments), c.taken);
  }
}

// HandOverArgument and ParseHandOver must round-trip for each of these five pages, giving back the
// same page and token.
TEST(HandOver, TheArgumentAPageIsGivenAsIsReadBackAsThatPage) {
  const std::wstring token = L"ffeeddccbbaa99887766554433221100";
  for (const Frame page :
       {Frame::CompSettings, Frame::CompMisc, Frame::UserAccess, Frame::IE, Frame::IECP}) {
    const std::vector<std::wstring> arguments{HandOverArgument(page, token)};
    EXPECT_EQ(ParseHandOver(arguments), (HandOver{page, token})) << static_cast<int>(page);
  }
  // SAL is not a page, and a malformed token is refused, so both give an empty argument rather
  // than one the parser would reject.
  EXPECT_EQ(HandOverArgument(Frame::SAL, token), L"");
  EXPECT_EQ(HandOverArgument(Frame::IECP, L"not a token"), L"");
}

TEST(Navigation, OpenPageShowsThePageWithItsStripAndLoadsIt) {
  std::vector<std::wstring> loads;
  // The callback records the key of each page the navigation loads.
  Navigation nav([&loads](std::wstring_view key) { loads.emplace_back(key); });
  nav.Start();
  // Start may itself load pages, so the record is cleared and only what OpenPage loads is checked.
  loads.clear();
  // Opening IECP also shows its strip, IETB, hides the Comp strip and its page, and loads exactly
  // one page, keyed "IECP".
  nav.OpenPage(Frame::IECP);
  EXPECT_TRUE(nav.visible(Frame::IETB));
  EXPECT_TRUE(nav.visible(Frame::IECP));
  EXPECT_FALSE(nav.visible(Frame::Comp));
  EXPECT_FALSE(nav.visible(Frame::CompSettings));
  EXPECT_EQ(loads, std::vector<std::wstring>{L"IECP"});
  // Opening something that is not a page leaves the shown page as it was.
  nav.OpenPage(Frame::SAL);  // not a page
  EXPECT_TRUE(nav.visible(Frame::IECP));
}

// Each step: a change begins (with its hint) or ends, or the window reports or clears; the
// line's text after each report or clear.
TEST(StatusText, AHintFollowsASavedChangeAndGivesWayToARefusal) {
  StatusText line;
  const std::wstring hint = L"Takes effect at the next sign-in";

  // Clearing the line during a change that has a hint shows the hint, which is what the line shows
  // after a save.
  line.BeginChange(hint);
  EXPECT_EQ(line.Clear(), hint);  // saved
  line.EndChange();
  // News that comes after the change keeps the hint under it.
  EXPECT_EQ(line.Report(L"Backup written"), L"Backup written\r\n" + hint);

  // A refusal during the change replaces the hint, and the hint does not come back after
  // EndChange.
  line.BeginChange(hint);
  EXPECT_EQ(line.Report(L"Not saved: X needs administrator rights"),
            L"Not saved: X needs administrator rights");  // a refusal alone
  line.EndChange();
  EXPECT_EQ(line.Report(L"news"), L"news");  // the refused change left no hint

  // An empty hint, for a change that takes effect at once, leaves the line empty.
  line.BeginChange(L"");  // takes effect at once
  EXPECT_EQ(line.Clear(), L"");
  line.EndChange();

  line.BeginChange(hint);
  EXPECT_EQ(line.Clear(), hint);
  line.EndChange();
  // Clearing outside a change drops the hint, so later news is shown alone.
  EXPECT_EQ(line.Clear(), L"");  // cleared outside a change: the hint goes
  EXPECT_EQ(line.Report(L"news"), L"news");
}

// A store that refuses every change while `refusing` is set.
class RefusingStore : public registry::ForwardingStore {
 public:
  using ForwardingStore::ForwardingStore;
  // This is set part-way through a test, so that earlier writes succeed and a later restore is
  // refused.
  bool refusing = false;
  // Both writing and deleting are refused, so a restore fails whether it would put back an old
  // value or remove a new one; every other call is forwarded.
  registry::Outcome SetValue(registry::Hive h, std::wstring_view k, std::wstring_view n,
                             registry::ValueType t, const std::uint8_t* d,
                             std::size_t size) noexcept override {
    if (refusing) return {registry::error::kAccessDenied};
    return ForwardingStore::SetValue(h, k, n, t, d, size);
  }
  registry::Outcome DeleteValue(registry::Hive h, std::wstring_view k,
                                std::wstring_view n) noexcept override {
    if (refusing) return {registry::error::kAccessDenied};
    return ForwardingStore::DeleteValue(h, k, n);
  }
};

// Each layer wraps the one declared before it: the gateway writes through the journal, the journal
// through the refusing store, and that store into memory. Because members are built in declaration
// order, this order must stay as it is.
struct MenuFixture : testing::Test {
  registry::MemoryStore memory;
  RefusingStore store{memory};
  registry::Journal journal{store};
  registry::Gateway gateway{journal};

  // Reads straight from memory, bypassing the journal, and gives nullopt when the value is absent.
  // It reads only the first byte, so a stored 1, held as bytes 1,0,0,0, reads back as 1. The path
  // must parse, because the result of parsing is used unchecked.
  std::optional<std::int16_t> Dword(std::wstring_view path) {
    registry::RawValue raw;
    const auto parsed = registry::ParseRegistryPath(path);
    if (!memory.QueryValue(parsed->hive, parsed->key, parsed->value, raw).ok()) return {};
    return static_cast<std::int16_t>(raw.data.at(0));
  }
};

constexpr std::wstring_view kHotKeys =
    L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer\\"
    L"NoWinKeys";
constexpr std::wstring_view kShutdown =
    L"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System\\"
    L"shutdownwithoutlogon";

// A setting that writes a single value gives exactly its full path.
TEST_F(MenuFixture, CopiesThePathOfEveryValueTheSettingWrites) {
  EXPECT_EQ(RegistryPathsOf(*tweaks::FindSetting(L"computer.disable-windows-hotkeys"), gateway),
            kHotKeys);
  // A setting of several values gives one path a line.
  for (const tweaks::Setting& s : tweaks::AllSettings()) {
    const auto written = tweaks::WrittenValues(s, gateway);
    const std::wstring text = RegistryPathsOf(s, gateway);
    // Lines are separated by "\r\n", and empty text counts as no lines; for example, "a\r\nb"
    // counts as 2, one line for each value the setting writes.
    std::size_t lines = text.empty() ? 0 : 1;
    for (std::size_t at = text.find(L"\r\n"); at != std::wstring::npos;
         at = text.find(L"\r\n", at + 2)) {
      ++lines;
    }
    EXPECT_EQ(lines, written.size()) << std::string(s.id.begin(), s.id.end());
  }
}

TEST_F(MenuFixture, RestorePutsBackOnlyWhatThisRunChanged) {
  const tweaks::Setting& hotkeys = *tweaks::FindSetting(L"computer.disable-windows-hotkeys");
  // The 0 is written straight into memory, past the journal, so it counts as the value from before
  // the run.
  ASSERT_TRUE(memory
                  .SetValue(registry::Hive::CurrentUser,
                            L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer",
                            L"NoWinKeys", registry::ValueType::Dword,
                            std::array<std::uint8_t, 4>{0, 0, 0, 0}.data(), 4)
                  .ok());
  // Nothing has been journaled yet, so there are no earlier values and the menu's restore item is
  // greyed.
  EXPECT_TRUE(EarlierValuesOf(hotkeys, gateway, journal).empty());  // greyed: untouched

  ASSERT_TRUE(gateway.WriteDwordValue(kHotKeys, 1).ok());
  ASSERT_TRUE(gateway.WriteDwordValue(kHotKeys, 2).ok());
  // After two writes there is still only one earlier value, the one from before the first write.
  const auto earlier = EarlierValuesOf(hotkeys, gateway, journal);
  ASSERT_EQ(earlier.size(), 1U);
  EXPECT_EQ(RestoreEarlierValues(hotkeys.caption, earlier, journal),
            L"Restored the value of Disable Windows HotKeys from before this run");
  EXPECT_EQ(Dword(kHotKeys), 0);  // the value from before the run, not the one before last

  // A value that was absent before the run is deleted again.
  const tweaks::Setting& shutdown = *tweaks::FindSetting(L"computer.shutdown-without-logon");
  // The value is absent before this write, so restoring it must delete it.
  ASSERT_TRUE(gateway.WriteDwordValue(kShutdown, 1).ok());
  EXPECT_EQ(
      RestoreEarlierValues(shutdown.caption, EarlierValuesOf(shutdown, gateway, journal), journal),
      L"Restored the value of " + std::wstring(shutdown.caption) + L" from before this run");
  EXPECT_EQ(Dword(kShutdown), std::nullopt);
}

TEST_F(MenuFixture, ARefusedRestoreSaysSo) {
  const tweaks::Setting& shutdown = *tweaks::FindSetting(L"computer.shutdown-without-logon");
  ASSERT_TRUE(gateway.WriteDwordValue(kShutdown, 1).ok());
  // Refusing starts only after the write has succeeded, so only the restore's delete is refused
  // and the value stays at 1.
  store.refusing = true;
  EXPECT_EQ(
      RestoreEarlierValues(shutdown.caption, EarlierValuesOf(shutdown, gateway, journal), journal),
      L"Not restored: " + std::wstring(shutdown.caption) + L" needs administrator rights");
  EXPECT_EQ(Dword(kShutdown), 1);
}

}  // namespace
}  // namespace mf::ui
