/*
 * Tests the Computer Miscellaneous page against the in-memory registry of test::PageFixture. An
 * AttemptLog below the page records every write and delete the page asks for. The tests can
 * therefore check the exact sequence of changes, refused or not, as well as what ends up stored.
 * The cases cover the control bindings, each fixed-path check box on click and on load, boxes with
 * their own texts, and the Installer logging box. They also cover the recycle-bin percent, held by
 * a text box and a scroll bar, and the DHCP box whose key follows an adapter name read at each
 * showing.
 */
#include "tweaks/computer_misc.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>

#include "page_fixture.h"
#include "registry/forwarding_store.h"
#include "registry/value_text.h"

namespace mf {
namespace {

using test::Dword;
using test::Str;
using tweaks::ComputerMiscPage;
using tweaks::ControlType;
using tweaks::Kind;
using tweaks::ToggleRow;

// Paths are spelled as test::Dword and test::Str take them: the hive, the key and the value name
// joined by backslashes.
const std::wstring kPercent =
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\BitBucket\\"
    L"Percent";
const std::wstring kServiceName =
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\NetworkCards\\2\\"
    L"ServiceName";
// kInstaller ends in a backslash so that a test can append a value name to it.
const std::wstring kInstaller =
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Policies\\Microsoft\\Windows\\Installer\\";
const std::wstring kMessengerStart =
    L"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\Messenger\\Start";
// The status line expected after the store refuses a percent write.
const std::wstring kRefusedPercent =
    L"Not saved: Maximum Recycle Bin Space needs administrator rights";

// The EnableDHCP value below a service key, where the service is the adapter name the page reads
// from kServiceName.
std::wstring Dhcp(std::wstring_view service) {
  return L"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\" + std::wstring(service) +
         L"\\Parameters\\Tcpip\\EnableDHCP";
}

// The entry a row's checked or unchecked value is expected to leave in the AttemptLog, built from
// the row's own path and value.
std::wstring Written(const ToggleRow& row, bool checked) {
  const auto& v = checked ? row.on : row.off;
  return v.is_string ? Str(row.path, v.text)
                     : Dword(row.path, static_cast<std::uint32_t>(v.number));
}

// Records every value change asked of the registry, refused or not, so that a test can
// tell "wrote nothing" from "wrote again and was refused again".
class AttemptLog final : public registry::ForwardingStore {
 public:
  using ForwardingStore::ForwardingStore;
  registry::Outcome SetValue(registry::Hive hive, std::wstring_view key, std::wstring_view name,
                             registry::ValueType type, const std::uint8_t* data,
                             std::size_t size) noexcept override {
    // The value is rendered through ValueText so that a DWORD entry reads "path=number" and any
    // other reads "path=\"text\"", the shapes the tests compare against.
    const registry::RawValue v{static_cast<std::uint32_t>(type), {data, data + size}};
    const std::wstring text = registry::ValueText(v);
    std::wstring path =
        (hive == registry::Hive::LocalMachine ? L"HKEY_LOCAL_MACHINE\\" : L"HKEY_CURRENT_USER\\") +
        std::wstring(key) + L"\\" + std::wstring(name);
    attempts.push_back(type == registry::ValueType::Dword ? path + L"=" + text
                                                          : path + L"=\"" + text + L"\"");
    // The attempt is logged before forwarding, so a write the store refuses still appears in the
    // log.
    return ForwardingStore::SetValue(hive, key, name, type, data, size);
  }
  registry::Outcome DeleteValue(registry::Hive hive, std::wstring_view key,
                                std::wstring_view name) noexcept override {
    // A delete entry carries the key without the hive, e.g. "delete
    // SOFTWARE\\Policies\\Microsoft\\Windows\\Installer\\Logging".
    attempts.push_back(L"delete " + std::wstring(key) + L"\\" + std::wstring(name));
    return ForwardingStore::DeleteValue(hive, key, name);
  }

  std::vector<std::wstring> attempts;
};

// The page over the in-memory registry, with every attempted change logged.
struct MiscBench : test::PageFixture {
  // Members are initialised in declaration order, and each wraps the one before: the log over the
  // fixture's store, the gateway over the log, the context over the gateway, and the page over the
  // context.
  AttemptLog log{store};
  registry::Gateway logged{log};
  tweaks::PageContext misc_context{logged, &status, probes};
  ComputerMiscPage page{misc_context};

  // The changes asked for since the last call.
  std::vector<std::wstring> Attempts() { return std::exchange(log.attempts, {}); }
  // The page's own write-back during this load is discarded, so a test starts from an empty log.
  void LoadPercent(std::uint32_t v) {
    SeedDword(kPercent, v);
    page.Load();
    (void)Attempts();
  }
};

class ComputerMiscTest : public ::testing::Test, public MiscBench {};

TEST_F(ComputerMiscTest, BindsEveryControlInTabOrderWithTheHiddenServiceName) {
  EXPECT_EQ(page.info().frame, L"FraCompMisc");
  EXPECT_EQ(page.info().caption, L"Computer Miscellaneous");
  EXPECT_EQ(page.info().key, L"COMPMISC");
  // The expected names in tab order; txtDHCPsn is the hidden control.
  const std::vector<std::wstring_view> names = {
      L"chkMiscDHCP",
      L"chkMiscRemoveFiles",
      L"txtRBSpace",
      L"vscCompRB",
      L"chkCompDisableNetMeeting",
      L"chkCompDisableMessenger",
      L"chkCompDisableWindowsInstaller",
      L"chkCompDisableInstallerPatching",
      L"chkCompWIIWEP",
      L"chkCompDisableWindowsInstallerLogging",
      L"chkCompDisableTaskDeletion",
      L"chkCompDisableTaskCreation",
      L"chkCompDisableTaskDragandDrop",
      L"chkCompDisableTaskExec",
      L"chkCompDisableTaskProp",
      L"chkCompDisableTaskAdvanced",
      L"chkCompDisableTaskBrowse",
      L"txtDHCPsn",
      L"lblMiscRBSpacePerc",
      L"lblCompRBSpace",
  };
  const auto& b = page.bindings();
  // Asserted, not expected, so that names[i] below stays in range.
  ASSERT_EQ(b.size(), names.size());
  for (std::size_t i = 0; i < b.size(); ++i) {
    const auto& spec = *b[i].spec;
    SCOPED_TRACE(std::string(spec.name.begin(), spec.name.end()));
    EXPECT_EQ(spec.name, names[i]);
    if (i > 0) {
      // Tab stops must rise strictly from one control to the next.
      EXPECT_LT(b[i - 1].spec->tab, spec.tab);
    }
    EXPECT_EQ(spec.visible, spec.name != L"txtDHCPsn");
    // Labels are the only controls with no model behind them.
    EXPECT_EQ(b[i].model == nullptr, spec.type == ControlType::Label);
    if (spec.type == ControlType::CheckBox || spec.type == ControlType::Label) {
      EXPECT_EQ(spec.weight, tweaks::Weight::Bold);
    }
  }
  // Indices 2, 3 and 17 are txtRBSpace, vscCompRB and txtDHCPsn in the list above.
  EXPECT_EQ(b[2].model, &page.percent_text());
  EXPECT_EQ(b[2].spec->weight, tweaks::Weight::Regular);
  EXPECT_EQ(b[3].model, &page.percent_bar());
  EXPECT_EQ(b[17].model, &page.service_name());
  EXPECT_EQ(page.percent_bar().max(), 100);
  EXPECT_EQ(page.percent_bar().min(), 0);
  // The text a fresh page shows before any Load.
  EXPECT_EQ(page.percent_text().text(), L"1");
}

// Every fixed-path box: a click writes its checked value, a second its unchecked value.
TEST_F(ComputerMiscTest, EveryPlainBoxWritesItsValuesOnClick) {
  for (std::size_t i = 0; i < page.boxes().size(); ++i) {
    const ToggleRow& row = page.boxes().row(i);
    // Compound rows have no fixed path, so Written could not name what they write.
    if (row.kind == Kind::Compound) continue;
    SCOPED_TRACE(std::string(row.ui.name.begin(), row.ui.name.end()));
    page.boxes().box(i).Click();
    page.boxes().box(i).Click();
    // The first click writes the checked value, so each box starts unchecked on a fresh page.
    // Attempts clears the log, so each box is compared alone.
    EXPECT_EQ(Attempts(), (std::vector<std::wstring>{Written(row, true), Written(row, false)}));
  }
}

// Every fixed-path box: its checking text checks it on load and writes that value back;
// its unchecking text unchecks it at the next showing and writes that back; a third
// showing changes nothing and writes nothing.
TEST(ComputerMiscLoad, EveryPlainBoxReadsBackBothTexts) {
  for (const ToggleRow& row : ComputerMiscPage::Catalogue()) {
    if (row.kind == Kind::Compound) continue;
    SCOPED_TRACE(std::string(row.ui.name.begin(), row.ui.name.end()));
    // A fresh bench for each row, so one row's stored value never decides another's.
    MiscBench f;
    for (const bool checked : {true, false}) {
      const auto& v = checked ? row.on : row.off;
      if (v.is_string) {
        // The on value is seeded first, then the off value, each followed by a load that must set
        // the box and write the value back once.
        f.SeedString(row.path, v.text);
      } else {
        f.SeedDword(row.path, static_cast<std::uint32_t>(v.number));
      }
      f.page.Load();
      EXPECT_EQ(f.page.boxes()[row.ui.name].checked(), checked);
      EXPECT_EQ(f.Attempts(), (std::vector<std::wstring>{Written(row, checked)}));
    }
    // The off value from the last pass is still stored and the box already shows it, so this load
    // must write nothing.
    f.page.Load();
    EXPECT_TRUE(f.Attempts().empty());
  }
}

TEST_F(ComputerMiscTest, ValuedBoxesKeepTheirOwnTexts) {
  auto& messenger = page.boxes()[L"chkCompDisableMessenger"];
  auto& installer = page.boxes()[L"chkCompDisableWindowsInstaller"];

  // Texts other than the two of a valued box leave it as it was.
  messenger.Set(1);
  // Start=3 is neither of the messenger box's texts and DisableMSI=1 is neither of the installer
  // box's, so both boxes keep their states across the load.
  SeedDword(kMessengerStart, 3);
  SeedDword(kInstaller + L"DisableMSI", 1);
  (void)Attempts();
  page.Load();
  EXPECT_TRUE(messenger.checked());
  EXPECT_FALSE(installer.checked());
  EXPECT_TRUE(Attempts().empty());

  // The click checks the installer box, whose checked value is 2.
  installer.Click();
  EXPECT_EQ(Attempts(), (std::vector<std::wstring>{Dword(kInstaller + L"DisableMSI", 2)}));
}

// "Disable Windows Installer Logging": checked means that no logging policy is in force (the
// value absent), unchecked the empty text as before. The letters earlier versions stored
// when checked turn verbose logging on, so they are not shown as checked.
struct LoggingCase {
  const char* label;
  std::optional<std::wstring> stored;  // the Logging text; nothing for no value
  int before;                          // the box's state from an earlier showing
  // The box's value after Load.
  int shown;
  // The log expected from that Load alone.
  std::vector<std::wstring> writes;
};

TEST(ComputerMiscLogging, CheckedMeansNoLoggingPolicyAndOldLettersAreNotShownAsChecked) {
  const std::wstring logging = kInstaller + L"Logging";
  const std::vector<LoggingCase> cases = {
      {"no policy: checked, and nothing written back", std::nullopt, 0, 1, {}},
      {"the empty text: unchecked", L"", 0, 0, {}},
      {"the empty text unchecks a checked box, which stores it again",
       L"",
       1,
       0,
       {Str(logging, L"")}},
      {"the old letters leave an unchecked box", L"hvsdflzgypc", 0, 0, {}},
      {"any other letters leave a checked box as it was", L"voicewarmup", 1, 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    MiscBench f;
    auto& box = f.page.boxes()[L"chkCompDisableWindowsInstallerLogging"];
    box.Set(c.before);  // before the value is there: checking runs the box's handler
    // With no stored text the value stays absent, which is the no-policy case.
    if (c.stored) f.SeedString(logging, *c.stored);
    (void)f.Attempts();
    f.page.Load();
    EXPECT_EQ(box.value(), c.shown);
    EXPECT_EQ(f.Attempts(), c.writes);
  }
}

TEST_F(ComputerMiscTest, CheckingTheLoggingBoxRemovesThePolicyAndUncheckingStoresTheEmptyText) {
  const std::wstring logging = kInstaller + L"Logging";
  auto& box = page.boxes()[L"chkCompDisableWindowsInstallerLogging"];
  // Stored old letters leave the box unchecked, so the first click checks it, and that deletes the
  // value.
  SeedString(logging, L"hvsdflzgypc");
  (void)Attempts();
  box.Click();
  EXPECT_EQ(Attempts(),
            (std::vector<std::wstring>{L"delete SOFTWARE\\Policies\\Microsoft\\Windows\\"
                                       L"Installer\\Logging"}));
  // Stored gives nothing when the value is absent.
  EXPECT_FALSE(Stored(logging));
  box.Click();
  EXPECT_EQ(Attempts(), (std::vector<std::wstring>{Str(logging, L"")}));
  ASSERT_TRUE(Stored(logging)) << "unchecking stores an empty string";
  EXPECT_EQ(registry::ValueText(*Stored(logging)), L"");
  // Checked over no value writes nothing at all.
  ASSERT_EQ(store.DeleteValue(registry::Hive::LocalMachine,
                              L"SOFTWARE\\Policies\\Microsoft\\Windows\\Installer", L"Logging"),
            registry::Outcome{});
  // The box is put unchecked and any write that causes is dropped, so the click below is judged
  // alone.
  box.Set(0);
  (void)Attempts();
  box.Click();
  EXPECT_TRUE(Attempts().empty());
}

struct PercentLoad {
  const char* label;
  std::function<void(test::PageFixture&)> seed;
  std::wstring text;
  int bar;
  std::vector<std::wstring> attempts;
};

TEST(ComputerMiscLoad, PercentIsShownOnBothControlsAndOnlyAValidOneIsWrittenBack) {
  const std::vector<PercentLoad> cases = {
      {"DWORD 10", [](auto& f) { f.SeedDword(kPercent, 10); }, L"10", 10, {Dword(kPercent, 10)}},
      {"DWORD 0", [](auto& f) { f.SeedDword(kPercent, 0); }, L"0", 0, {Dword(kPercent, 0)}},
      {"a string \"100\" is stored again as a DWORD",
       [](auto& f) { f.SeedString(kPercent, L"100"); },
       L"100",
       100,
       {Dword(kPercent, 100)}},
      {"missing: nothing written, not even 0 through the bar", [](auto&) {}, L"", 1, {}},
      {"DWORD 150 is beyond the bar", [](auto& f) { f.SeedDword(kPercent, 150); }, L"150", 1, {}},
      {"DWORD 65536 does not wrap to 0",
       [](auto& f) { f.SeedDword(kPercent, 65536); },
       L"65536",
       1,
       {}},
      {"letters", [](auto& f) { f.SeedString(kPercent, L"12abc"); }, L"12abc", 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    MiscBench f;
    c.seed(f);
    f.page.Load();
    EXPECT_EQ(f.page.percent_text().text(), c.text);
    EXPECT_EQ(f.page.percent_bar().position(), c.bar);
    EXPECT_EQ(f.Attempts(), c.attempts);
    // After the first load the value is stored as a DWORD, so even the "100" string case writes
    // nothing now.
    f.page.Load();
    EXPECT_TRUE(f.Attempts().empty()) << "a second showing writes nothing";
  }
}

TEST_F(ComputerMiscTest, AMissingPercentLeavesTheBarWhereTheLastShowingPutIt) {
  LoadPercent(40);
  // Deleted on the fixture's store directly, below the log, so the deletion leaves no entry.
  ASSERT_EQ(store.DeleteValue(registry::Hive::LocalMachine,
                              L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\BitBucket",
                              L"Percent"),
            registry::Outcome{});
  page.Load();
  EXPECT_EQ(page.percent_text().text(), L"");
  EXPECT_EQ(page.percent_bar().position(), 40);
  EXPECT_TRUE(Attempts().empty());
}

TEST_F(ComputerMiscTest, ArrowsStepTheNumberAndWriteIt) {
  LoadPercent(10);
  auto& bar = page.percent_bar();
  bar.Scroll(bar.position() + 1);
  EXPECT_EQ(page.percent_text().text(), L"11");
  EXPECT_EQ(bar.position(), 11);
  bar.Scroll(bar.position() - 1);
  bar.Scroll(bar.position() - 1);
  EXPECT_EQ(page.percent_text().text(), L"9");
  EXPECT_EQ(Attempts(), (std::vector<std::wstring>{Dword(kPercent, 11), Dword(kPercent, 10),
                                                   Dword(kPercent, 9)}));

  // At each end, a scroll past the range is held at the end: the position and text stay, and
  // nothing is written.
  for (const std::uint32_t end : {0u, 100u}) {
    LoadPercent(end);
    const int beyond = end == 0 ? -1 : 101;
    bar.Scroll(beyond);
    EXPECT_EQ(bar.position(), static_cast<int>(end));
    EXPECT_EQ(page.percent_text().text(), std::to_wstring(end));
    EXPECT_TRUE(Attempts().empty()) << end;
  }
}

TEST_F(ComputerMiscTest, TypingWritesAfterEveryKeystroke) {
  LoadPercent(10);
  // Type is given the box's whole text after each keystroke, here "2" then "25", and each is
  // written.
  page.percent_text().Type(L"2");
  page.percent_text().Type(L"25");
  EXPECT_EQ(Attempts(), (std::vector<std::wstring>{Dword(kPercent, 2), Dword(kPercent, 25)}));
  EXPECT_EQ(page.percent_bar().position(), 25);
  EXPECT_EQ(status.line, L"");
}

TEST(ComputerMiscTyping, OnlyAWholeNumberFrom0To100IsWrittenAndMovesTheBar) {
  // Blanks around the digits and leading zeros are accepted. A sign, a fraction, an exponent, a
  // hex prefix, a non-ASCII digit, inner blanks and overflow are not; for those nothing is written
  // and the bar stays at 10.
  const std::vector<std::pair<std::wstring, std::optional<int>>> cases = {
      {L"", std::nullopt},
      {L"abc", std::nullopt},
      {L"101", std::nullopt},
      {L"-1", std::nullopt},
      {L"1e2", std::nullopt},
      {L"99999", std::nullopt},
      {L"7.5", std::nullopt},
      {L"+5", std::nullopt},
      {L"1 0", std::nullopt},
      {L"&H10", std::nullopt},
      {L"\x0667", std::nullopt},  // an Arabic-Indic seven
      {L"99999999999999999999999999", std::nullopt},
      {L" 7", 7},
      {L"\t100 ", 100},
      {L"007", 7},
      {L"0", 0},
  };
  for (const auto& [typed, number] : cases) {
    SCOPED_TRACE(std::string(typed.begin(), typed.end()));
    MiscBench f;
    f.LoadPercent(10);
    f.page.percent_text().Type(typed);
    EXPECT_EQ(f.page.percent_text().text(), typed) << "the box keeps what was typed";
    EXPECT_EQ(f.page.percent_bar().position(), number.value_or(10));
    const auto expected =
        number ? std::vector<std::wstring>{Dword(kPercent, static_cast<std::uint32_t>(*number))}
               : std::vector<std::wstring>{};
    EXPECT_EQ(f.Attempts(), expected);
    // The bar goes on from where it stands, whatever the box shows.
    const int next =
        f.page.percent_bar().position() == 100 ? 99 : f.page.percent_bar().position() + 1;
    f.page.percent_bar().Scroll(next);
    EXPECT_EQ(f.Attempts(),
              (std::vector<std::wstring>{Dword(kPercent, static_cast<std::uint32_t>(next))}));
    EXPECT_EQ(f.page.percent_text().text(), std::to_wstring(next));
  }
}

TEST_F(ComputerMiscTest, RefusedPercentWritePutsTheBarBackAndSaysWhy) {
  LoadPercent(10);
  RefuseWritesTo(kPercent);
  auto& bar = page.percent_bar();
  auto& text = page.percent_text();

  // The write of 25 is refused, so the box keeps the typed text while the bar stays at the stored
  // 10.
  text.Type(L"25");
  EXPECT_EQ(text.text(), L"25");
  EXPECT_EQ(bar.position(), 10);
  EXPECT_EQ(status.line, kRefusedPercent);
  EXPECT_EQ(Attempts(), (std::vector<std::wstring>{Dword(kPercent, 25)}));

  // Text that is no number saves nothing, so the refusal stays on the status line.
  text.Type(L"25x");
  EXPECT_EQ(status.line, kRefusedPercent);
  EXPECT_EQ(Attempts(), std::vector<std::wstring>{});

  // From the bar: it returns to 10 without 10 being written again.
  bar.Scroll(11);
  // The bar goes back to the stored 10 while the box shows the 11 it was stepped to.
  EXPECT_EQ(bar.position(), 10);
  EXPECT_EQ(text.text(), L"11");
  EXPECT_EQ(status.line, kRefusedPercent);
  EXPECT_EQ(Attempts(), (std::vector<std::wstring>{Dword(kPercent, 11)}));
  // The refused 11 never reached the store.
  EXPECT_EQ(registry::ValueText(*Stored(kPercent)), L"10");

  // Once allowed, the same step writes, although the box already shows its number.
  store.ClearRefusals();
  // The bar is at 10, so scrolling to 11 is a real step again and is written.
  bar.Scroll(11);
  EXPECT_EQ(bar.position(), 11);
  EXPECT_EQ(status.line, L"");
  EXPECT_EQ(Attempts(), (std::vector<std::wstring>{Dword(kPercent, 11)}));
}

// Leaving the number box: it shows the stored number again, writing nothing, and says so
// when what it held was not stored. Typing 1, 5, 0 stores 1, then 15; 150 is not taken.
TEST(ComputerMiscLeave, TheNumberBoxShowsTheStoredNumber) {
  struct Case {
    std::vector<std::wstring> keys;  // the box's text after each keystroke
    bool refuse;
    std::wstring shown;
    std::wstring_view why;  // empty: nothing said
  };
  // In the first case, 1 and 15 are stored and 150 is refused, so leaving shows 15 with
  // kNotAPercent. In "0", "00", "007" the values 0, 0 and 7 are stored, so the box shows "7" with
  // no message. In the refused case nothing leaves 10, so the box shows 10 with kNotStored.
  const std::vector<Case> cases = {
      {{L"1", L"15", L"150"}, false, L"15", tweaks::kNotAPercent},
      {{L"", L"x"}, false, L"10", tweaks::kNotAPercent},
      {{L""}, false, L"10", tweaks::kNotAPercent},
      {{L"-", L"-5"}, false, L"10", tweaks::kNotAPercent},
      {{L"0", L"00", L"007"}, false, L"7", {}},
      {{L"2", L"25"}, false, L"25", {}},
      {{L"2", L"25"}, true, L"10", tweaks::kNotStored},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keys.back().begin(), c.keys.back().end()));
    MiscBench f;
    f.LoadPercent(10);
    if (c.refuse) f.RefuseWritesTo(kPercent);
    for (const auto& text : c.keys) f.page.percent_text().Type(text);
    // The status and the log are cleared, so only what ShowStored itself does is checked.
    f.status.line.clear();
    (void)f.Attempts();
    f.page.ShowStored(f.page.percent_text());
    EXPECT_EQ(f.page.percent_text().text(), c.shown);
    // std::stoi holds because every expected text is a number.
    EXPECT_EQ(f.page.percent_bar().position(), std::stoi(c.shown));
    EXPECT_EQ(registry::ValueText(*f.Stored(kPercent)), c.shown);
    EXPECT_EQ(f.Attempts(), std::vector<std::wstring>{}) << "nothing is written";
    EXPECT_EQ(f.status.line, c.why.empty()
                                 ? L""
                                 : L"Not saved: Maximum Recycle Bin Space: " + std::wstring(c.why));
  }
}

// The string "30" is read and its write-back as a DWORD is refused. The box and bar still show 30,
// the status stays empty, and the stored value keeps its string type.
TEST_F(ComputerMiscTest, RefusedWriteBackDuringLoadShowsWhatWasReadAndSaysNothing) {
  SeedString(kPercent, L"30");
  RefuseWritesTo(kPercent);
  page.Load();
  EXPECT_EQ(page.percent_text().text(), L"30");
  EXPECT_EQ(page.percent_bar().position(), 30);
  EXPECT_EQ(status.line, L"");
  EXPECT_EQ(Attempts(), (std::vector<std::wstring>{Dword(kPercent, 30)}));
  EXPECT_EQ(Stored(kPercent)->type, static_cast<std::uint32_t>(registry::ValueType::String));

  page.percent_bar().Scroll(29);
  // Scrolling to 29 is refused, and the bar returns to 30, the number the load read.
  EXPECT_EQ(page.percent_bar().position(), 30) << "the number read is the one stored";
  EXPECT_EQ(Attempts(), (std::vector<std::wstring>{Dword(kPercent, 29)}));
}

TEST_F(ComputerMiscTest, DhcpFollowsTheAdapterNamedAtTheLastShowing) {
  auto& dhcp = page.boxes()[L"chkMiscDHCP"];
  // The adapter name is read from kServiceName at each load, and the DHCP box reads and writes
  // below that service's key.
  SeedString(kServiceName, L"{AAA}");
  SeedDword(Dhcp(L"{AAA}"), 1);
  page.Load();
  EXPECT_EQ(page.service_name().text(), L"{AAA}");
  EXPECT_TRUE(dhcp.checked());
  dhcp.Click();
  // The load writes back 1 under {AAA}, then the click writes 0 there.
  EXPECT_EQ(Attempts(),
            (std::vector<std::wstring>{Dword(Dhcp(L"{AAA}"), 1), Dword(Dhcp(L"{AAA}"), 0)}));

  // The adapter changes between showings: reads, write-backs and clicks follow it.
  SeedString(kServiceName, L"{BBB}");
  SeedDword(Dhcp(L"{BBB}"), 1);
  page.Load();
  EXPECT_TRUE(dhcp.checked());
  dhcp.Click();
  EXPECT_EQ(Attempts(),
            (std::vector<std::wstring>{Dword(Dhcp(L"{BBB}"), 1), Dword(Dhcp(L"{BBB}"), 0)}));
  // The earlier adapter keeps the 0 its click wrote; nothing under {AAA} was touched after the
  // switch.
  EXPECT_EQ(registry::ValueText(*Stored(Dhcp(L"{AAA}"))), L"0");
}

TEST(ComputerMiscDhcp, WithoutAUsableServiceNameNothingIsWrittenAndTheStatusSaysWhy) {
  // A name holding a backslash would reach a key below another service's key.
  for (const std::wstring name : {L"", L"Tcpip\\Parameters\\Interfaces"}) {
    SCOPED_TRACE(std::string(name.begin(), name.end()));
    MiscBench f;
    auto& dhcp = f.page.boxes()[L"chkMiscDHCP"];
    f.SeedString(kServiceName, L"{AAA}");
    f.SeedDword(Dhcp(L"{AAA}"), 1);
    f.page.Load();
    ASSERT_TRUE(dhcp.checked());
    (void)f.Attempts();

    // The new name is unusable, so this load leaves the box as the previous load set it.
    f.SeedString(kServiceName, name);
    f.page.Load();
    EXPECT_TRUE(dhcp.checked()) << "the loader leaves the box";
    dhcp.Click();
    // The click is reverted, the status gives the reason, and no write is attempted.
    EXPECT_TRUE(dhcp.checked()) << "the click is undone";
    EXPECT_EQ(f.status.line, L"Not saved: Enable DHCP: no network adapter was found");
    EXPECT_TRUE(f.Attempts().empty());
  }
}

}  // namespace
}  // namespace mf
