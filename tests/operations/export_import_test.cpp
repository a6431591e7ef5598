// Export, import, restoring a backup and undo, over the in-memory registry.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "formats/reg_file.h"
#include "operations/export_settings.h"
#include "operations/import_settings.h"
#include "operations/memory_files.h"
#include "operations/reg_values.h"
#include "operations/run_recorder.h"
#include "operations/undo_run.h"
#include "registry/journal.h"
#include "registry/memory_store.h"
#include "registry/value_text.h"
#include "tweaks/setting_access.h"
#include "tweaks/settings_index.h"

namespace mf {
namespace {

using operations::ImportResult;
using registry::Hive;
using registry::RawValue;

constexpr std::wstring_view kServiceName =
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\NetworkCards\\2\\"
    L"ServiceName";
// Holds the key without its hive, so it pairs with Hive::CurrentUser in store calls and is
// prefixed with "HKEY_CURRENT_USER\\" when it is built into file text or expected messages.
const std::wstring kTaskmgrKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";

// Every value the settings write, as the store holds it, in the index's order.
std::vector<std::optional<RawValue>> AllValues(registry::MemoryStore& store) {
  // The gateway is needed only because WrittenValues takes one; the values themselves are read
  // straight from the store with Get.
  registry::Gateway gateway(store);
  // One slot per listed value, nullopt where absent, so two snapshots compare slot by slot; a
  // value that two settings list fills two slots.
  std::vector<std::optional<RawValue>> out;
  for (const auto& s : tweaks::AllSettings()) {
    for (const auto& v : tweaks::WrittenValues(s, gateway)) {
      out.push_back(store.Get(v.hive, v.key, v.value));
    }
  }
  return out;
}

// A registry with every third value present, in turn a DWORD, a string and odd bytes.
void SeedVaried(registry::MemoryStore& store) {
  registry::Gateway gateway(store);
  // Put in place before WrittenValues is first called with a gateway over this store, so the
  // listing is made with it present.
  store.PutString(Hive::LocalMachine,
                  L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\NetworkCards\\2",
                  L"ServiceName", L"{ADAPTER}");
  int n = 0;
  for (const auto& s : tweaks::AllSettings()) {
    for (const auto& v : tweaks::WrittenValues(s, gateway)) {
      // Cycles of four over all listed values: DWORD, string, type-7 bytes, absent. n is already
      // incremented when case 0 runs, so the first value gets DWORD 1 and the fifth gets DWORD 5.
      switch (n++ % 4) {
        case 0:
          store.PutDword(v.hive, v.key, v.value, static_cast<std::uint32_t>(n));
          break;
        case 1:
          // A quote, a backslash and a character beyond ANSI, so the export must escape and encode
          // it to give the same bytes back.
          store.PutString(v.hive, v.key, v.value, L"text \"quoted\" \\ \x4E2D");
          break;
        case 2:
          // Type 7 is REG_MULTI_SZ: "a" and "b" as UTF-16LE strings, each null-terminated,
          // followed by the empty string that closes the list.
          store.Put(v.hive, v.key, v.value, {7, {'a', 0, 'b', 0, 0, 0, 0, 0}});
          break;
        default:
          break;  // absent
      }
    }
  }
}

// A registry as the settings leave it: every setting given a state in turn (on, off, or
// absent for a check box; a text; a number) through its own handlers, so that every value
// present has a type its setting writes.
void SeedWritten(registry::MemoryStore& store) {
  store.PutString(Hive::LocalMachine,
                  L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\NetworkCards\\2",
                  L"ServiceName", L"{ADAPTER}");
  registry::Gateway gateway(store);
  int n = 0;
  for (const auto& s : tweaks::AllSettings()) {
    tweaks::SettingState state;
    // Each state is applied through the setting's own handler, so every value left present has the
    // type that setting writes, unlike SeedVaried.
    switch (s.kind) {
      case tweaks::SettingKind::Text:
        state = tweaks::SettingState::OfText(L"text \"quoted\" \\ \x4E2D");
        break;
      case tweaks::SettingKind::Percent:
        state = tweaks::SettingState::OfNumber(42);
        break;
      case tweaks::SettingKind::Toggle:
        // n counts toggles only. First toggle: 0%3 is not 2, n becomes 1, so On; second: n becomes
        // 2, so Off; third: 2%3==2, so it is skipped and never applied. The cycle then repeats.
        if (n++ % 3 == 2) continue;  // absent
        state = n % 3 == 1 ? tweaks::SettingState::On() : tweaks::SettingState::Off();
        break;
    }
    // An ASSERT in a void helper only returns from this helper; the calling test goes on. The
    // message names the failing setting's id.
    ASSERT_TRUE(tweaks::ApplySetting(s, state, gateway).ok())
        << std::string(s.id.begin(), s.id.end());
  }
}

// Sizes must match first; then presence, type and bytes are compared slot by slot. The slot index
// is streamed so a failure names the position.
void ExpectSame(const std::vector<std::optional<RawValue>>& a,
                const std::vector<std::optional<RawValue>>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    ASSERT_EQ(a[i].has_value(), b[i].has_value()) << i;
    if (a[i]) {
      EXPECT_EQ(a[i]->type, b[i]->type) << i;
      EXPECT_EQ(a[i]->data, b[i]->data) << i;
    }
  }
}

// Each char becomes one byte unchanged, so "\xe9" stays the single byte 0xE9, as in an
// ANSI-encoded .reg file.
std::vector<std::uint8_t> Ansi(std::string_view text) {
  return {text.begin(), text.end()};
}

TEST(ExportImport, ARoundTripGivesBackEveryValueAbsentOnesAbsent) {
  registry::MemoryStore original;
  SeedWritten(original);
  registry::Gateway source(original);
  const auto exported = operations::ExportSettings(source);
  ASSERT_TRUE(exported.ok()) << std::string(exported.message.begin(), exported.message.end());
  // Empty means every listed value could be read during the export.
  EXPECT_TRUE(exported.unreadable.empty());

  // Each value once, though several settings may name it.
  const auto parsed = formats::ParseRegFile(exported.bytes);
  ASSERT_TRUE(parsed.ok());
  std::size_t entries = 0;
  std::set<std::wstring> distinct;
  // FoldedPath folds case, so a value exported twice under differently cased spellings would still
  // make distinct smaller than entries.
  for (const auto& k : parsed->keys) {
    entries += k.values.size();
    for (const auto& v : k.values)
      distinct.insert(operations::FoldedPath({*k.hive(), k.key, v.name}));
  }
  // The count the export reports must match the entries actually written to the file.
  EXPECT_EQ(entries, exported.values);
  EXPECT_EQ(distinct.size(), entries);

  // Another machine: everything present holds something else before the import.
  registry::MemoryStore other;
  SeedVaried(other);
  // Guards against an empty settings list, which would make every later comparison pass trivially.
  ASSERT_NE(AllValues(other).size(), 0u);
  for (auto& k : parsed->keys) {
    for (auto& v : k.values) {
      // Every value the file sets first holds DWORD 99 here, so the import must overwrite a value
      // of another type; values the file removes keep what SeedVaried gave them, so the import
      // must delete any that are present.
      if (!v.remove) other.PutDword(*k.hive(), k.key, v.name, 99);
    }
  }
  // Taken after the 99s and before the import, as the state the undo must restore.
  const auto other_before = AllValues(other);
  // The gateway writes through the journal, so every change the import makes is recorded and can
  // be undone.
  registry::Journal journal(other);
  registry::Gateway target(journal);
  const ImportResult imported = operations::ImportRegFile(exported.bytes, target);
  ASSERT_TRUE(imported.ok()) << std::string(imported.message.begin(), imported.message.end());
  ExpectSame(AllValues(other), AllValues(original));

  // The import went through the journal: an undo takes it back.
  EXPECT_TRUE(journal.Undo().failures.empty());
  ExpectSame(AllValues(other), other_before);
}

// A known value given a type its setting never writes, or more bytes than can be read back, is
// refused as a whole before anything is written: from a file that came from anywhere. (A run's
// own file holds what a value held, of whatever type: see run_log_test.cpp.)
TEST(ExportImport, AValueOfAnotherTypeOrTooLargeToReadBackIsRefused) {
  const std::string ie_main =
      "[HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main]\r\n";
  const std::string taskmgr =
      "[HKEY_CURRENT_USER\\" + std::string(kTaskmgrKey.begin(), kTaskmgrKey.end()) + "]\r\n";
  // Builds hex(1) data of `units` UTF-16 'A's plus a two-byte terminator, 2*units+2 bytes in all:
  // 32,768 units give 65,538 bytes and are taken; 32,769 give 65,540 and are refused.
  const auto text_of = [](std::size_t units) {
    std::string hex = "hex(1):";
    for (std::size_t i = 0; i < units; ++i) hex += "41,00,";
    return hex + "00,00";
  };
  // An empty says marks a case that must import; otherwise it is a fragment the refusal message
  // must contain.
  const struct {
    const char* label;
    std::string lines;
    std::wstring says;  // empty: taken
  } cases[] = {
      {"a DWORD value as type ffffffff",
       taskmgr + "\"DisableTaskmgr\"=hex(ffffffff):01,00,00,00\r\n",
       L"DisableTaskmgr is given as type 4294967295, a type Marrowfen does not write there (it "
       L"writes REG_DWORD)"},
      {"a DWORD value as text", taskmgr + "\"DisableTaskmgr\"=\"1\"\r\n", L"given as REG_SZ"},
      {"a DWORD value as binary", taskmgr + "\"DisableTaskmgr\"=hex:01,00,00,00\r\n",
       L"given as REG_BINARY"},
      {"a text value as a DWORD", ie_main + "\"Window Title\"=dword:00000001\r\n",
       L"Title is given as REG_DWORD, a type Marrowfen does not write there (it writes REG_SZ)"},
      {"a text value as REG_EXPAND_SZ", ie_main + "\"Window Title\"=hex(2):41,00,00,00\r\n",
       L"given as REG_EXPAND_SZ"},
      {"a text of 32,769 characters", ie_main + "\"Window Title\"=" + text_of(32769) + "\r\n",
       L"Title is given 65,540 bytes, more than the 65,538 bytes"},
      {"a text of 32,768 characters", ie_main + "\"Window Title\"=" + text_of(32768) + "\r\n", {}},
      {"the types the settings write",
       taskmgr + "\"DisableTaskmgr\"=dword:00000001\r\n" + ie_main +
           "\"Window Title\"=\"x\"\r\n\"Start Page\"=-\r\n",
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const auto file = Ansi("Windows Registry Editor Version 5.00\r\n\r\n" + c.lines);
    registry::MemoryStore store;
    registry::Gateway gateway(store);
    const auto imported = operations::ImportRegFile(file, gateway);
    if (c.says.empty()) {
      EXPECT_TRUE(imported.ok()) << std::string(imported.message.begin(), imported.message.end());
      continue;
    }
    // A wrong type or oversize value is reported as a bad file, not as a foreign one.
    EXPECT_EQ(imported.status, ImportResult::Status::BadFile);
    EXPECT_NE(imported.message.find(c.says), std::wstring::npos)
        << std::string(imported.message.begin(), imported.message.end());
    // The store's record of operations is empty, so no write reached it before the refusal.
    EXPECT_TRUE(store.journal().empty());
  }
}

// Two paths fold to the same text exactly when they name the same value; a .reg file made of
// values has one block per key, however the key's letters are cased.
TEST(RegValues, FoldedPathsAndKeyBlocksFollowTheSameValue) {
  using registry::ValuePath;
  struct Case {
    ValuePath a;
    ValuePath b;
    bool same;
  };
  // The first pair differs only in case and names the same value; the next two differ by hive and
  // by name; the last two put the same characters together with a different split between key and
  // name, and must stay apart.
  const std::vector<Case> cases = {
      {{Hive::CurrentUser, L"Software\\Policies", L"NoRun"},
       {Hive::CurrentUser, L"SOFTWARE\\policies", L"norun"},
       true},
      {{Hive::CurrentUser, L"Software\\Policies", L"NoRun"},
       {Hive::LocalMachine, L"Software\\Policies", L"NoRun"},
       false},
      {{Hive::CurrentUser, L"Software\\Policies", L"NoRun"},
       {Hive::CurrentUser, L"Software\\Policies", L"NoRun2"},
       false},
      // A name may hold a backslash: the key and the name never run into each other.
      {{Hive::CurrentUser, L"A\\B", L"C"}, {Hive::CurrentUser, L"A", L"B\\C"}, false},
      {{Hive::CurrentUser, L"A", L"1:b"}, {Hive::CurrentUser, L"A1:b", L""}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.b.key.begin(), c.b.key.end()));
    EXPECT_EQ(operations::SameValue(c.a, c.b), c.same);
    // FoldedPath must agree with SameValue, so folded text can stand in for the comparison in sets
    // and maps.
    EXPECT_EQ(operations::FoldedPath(c.a) == operations::FoldedPath(c.b), c.same);
  }

  const std::vector<operations::ValueState> values = {
      {{Hive::CurrentUser, L"Software\\X", L"a"}, std::nullopt},
      {{Hive::CurrentUser, L"Software\\Y", L"b"}, std::nullopt},
      {{Hive::CurrentUser, L"SOFTWARE\\x", L"c"}, std::nullopt},
      {{Hive::LocalMachine, L"Software\\X", L"d"}, std::nullopt},
  };
  // Values are grouped per hive and folded key, in order of first appearance: "Software\\X" and
  // "SOFTWARE\\x" share one block under the first spelling, while "d" gets its own block because
  // its hive differs. Four values give three blocks.
  const formats::RegFile file = operations::ToRegFile(values);
  ASSERT_EQ(file.keys.size(), 3u);
  EXPECT_EQ(file.keys[0].key, L"Software\\X");
  ASSERT_EQ(file.keys[0].values.size(), 2u);
  // "c" joins the block that "Software\\X" opened, after "a", rather than starting a block of its
  // own.
  EXPECT_EQ(file.keys[0].values[1].name, L"c");
  EXPECT_EQ(file.keys[1].key, L"Software\\Y");
  EXPECT_EQ(file.keys[2].values[0].name, L"d");
  EXPECT_EQ(*file.keys[2].hive(), Hive::LocalMachine);
}

// A file that names anything beyond the settings' values is refused as a whole.
TEST(ExportImport, ImportRefusesForeignKeysAndValuesAndWritesNothing) {
  struct Case {
    const char* label;
    std::string file;
    std::vector<std::wstring> foreign;
  };
  // Every case includes this valid value, so the refusal comes from the foreign part alone.
  const std::string ours =
      "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System]\r\n"
      "\"DisableTaskmgr\"=dword:00000001\r\n";
  // Foreign values are listed as hive\key\name, keys with no values as their bracketed line, a
  // deletion with "(a key deletion)", and the default value as "@"; CR, LF, "[" and "]" inside a
  // path are shown as <U+XXXX>.
  const std::vector<Case> cases = {
      {"another value in one of our keys",
       ours + "\"Shell\"=\"evil.exe\"\r\n",
       {L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System\\"
        L"Shell"}},
      {"a key of its own",
       ours +
           "[HKEY_CURRENT_USER\\Software\\Run]\r\n\"x\"=dword:1\r\n[HKEY_LOCAL_MACHINE\\Other]\r\n",
       {L"HKEY_CURRENT_USER\\Software\\Run\\x", L"[HKEY_LOCAL_MACHINE\\Other]"}},
      {"a key deletion, even of one of ours",
       ours + "[-HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System]"
              "\r\n",
       {L"[-HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System] "
        L"(a key deletion)"}},
      {"our value under another root",
       ours + "[HKEY_USERS\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System]\r\n"
              "\"DisableTaskmgr\"=dword:1\r\n",
       {L"HKEY_USERS\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System\\"
        L"DisableTaskmgr"}},
      {"the default value of one of our keys",
       ours + "@=\"x\"\r\n",
       {L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System\\@"}},
      // Listed escaped: a name cannot start a line of its own or pass for a key line.
      {"names that would break the list's lines",
       ours + "[HKEY_CURRENT_USER\\Software\\c\rd]\r\n[HKEY_CURRENT_USER\\Software\\a]b]\r\n"
              "\"x]\\r\\n[HKEY_LOCAL_MACHINE\\\\Fake]\"=dword:1\r\n",
       {L"[HKEY_CURRENT_USER\\Software\\c<U+000D>d]",
        L"HKEY_CURRENT_USER\\Software\\a<U+005D>b\\x<U+005D><U+000D><U+000A><U+005B>"
        L"HKEY_LOCAL_MACHINE\\Fake<U+005D>"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    registry::MemoryStore store;
    registry::Gateway gateway(store);
    const auto r = operations::ImportRegFile(
        Ansi("Windows Registry Editor Version 5.00\r\n\r\n" + c.file), gateway);
    EXPECT_EQ(r.status, ImportResult::Status::Foreign);
    // The list is compared whole, so both its content and its order are pinned.
    EXPECT_EQ(r.foreign, c.foreign);
    // The refusal comes before any write reaches the store.
    EXPECT_TRUE(store.journal().empty());
    EXPECT_FALSE(r.message.empty());
  }
}

TEST(ExportImport, ImportTakesRegedit4AndKeyLinesOfOurKeys) {
  registry::MemoryStore store;
  registry::Gateway gateway(store);
  // A REGEDIT4 header, a key line with no values, a lower-case key line and value name, and ANSI
  // text in a string value.
  const auto r = operations::ImportRegFile(
      Ansi("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet "
           "Explorer\\Restrictions]\r\n\r\n[hkey_current_user\\" +
           std::string(kTaskmgrKey.begin(), kTaskmgrKey.end()) +
           "]\r\n\"disabletaskmgr\"=dword:00000001\r\n"
           "[HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main]\r\n"
           "\"Start Page\"=\"http://caf\xe9/\"\r\n"),
      gateway);
  ASSERT_TRUE(r.ok()) << std::string(r.message.begin(), r.message.end());
  // Only the two values count; the key line with no values adds nothing.
  EXPECT_EQ(r.changed, 2u);
  EXPECT_EQ(registry::ValueText(*store.Get(Hive::CurrentUser, kTaskmgrKey, L"DisableTaskmgr")),
            L"1");
  // The single byte 0xE9 comes back as the UTF-16 unit 0xE9.
  EXPECT_EQ(registry::ValueText(*store.Get(
                Hive::CurrentUser, L"Software\\Microsoft\\Internet Explorer\\Main", L"Start Page")),
            L"http://caf\xe9/");
  EXPECT_FALSE(store.HasKey(Hive::CurrentUser,
                            L"Software\\Policies\\Microsoft\\Internet Explorer\\Restrictions"))
      << "a key line alone creates nothing";
}

// Bad files, refused changes and unreadable values: every value stays as it was.
TEST(ExportImport, AFailedImportLeavesEveryValueAsItWas) {
  const std::string header = "Windows Registry Editor Version 5.00\r\n\r\n";
  // Sets Start Page, deletes Window Title, then sets DisableTaskmgr last, so a refusal of that
  // last write comes after the two earlier changes.
  const std::string two =
      "[HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main]\r\n"
      "\"Start Page\"=\"http://new/\"\r\n\"Window Title\"=-\r\n"
      "[HKEY_CURRENT_USER\\" +
      std::string(kTaskmgrKey.begin(), kTaskmgrKey.end()) +
      "]\r\n\"DisableTaskmgr\"=dword:00000001\r\n";
  struct Case {
    const char* label;
    std::string file;
    std::function<void(registry::MemoryStore&)> arrange;
    ImportResult::Status status;
    std::wstring message;
  };
  // The version 4.00 header is not accepted. dword:123456789 has nine hex digits, more than 32
  // bits hold, and it comes after valid lines, so parsing must fail before anything is written.
  const std::vector<Case> cases = {
      {"not a .reg file",
       "Windows Registry Editor Version 4.00\r\n",
       nullptr,
       ImportResult::Status::BadFile,
       {}},
      {"a malformed line",
       header + two + "\"DisableCMD\"=dword:123456789\r\n",
       nullptr,
       ImportResult::Status::BadFile,
       {}},
      {"the last write is refused", header + two,
       [](auto& s) {
         // Refusing only this key lets the two earlier values be written first; the import must
         // put them back and report "Nothing was imported".
         s.Refuse(registry::MemoryStore::Op::SetValue, Hive::CurrentUser, kTaskmgrKey);
       },
       ImportResult::Status::Refused,
       L"Nothing was imported: HKEY_CURRENT_USER\\" + kTaskmgrKey +
           L"\\DisableTaskmgr was refused (error 5)"},
      {"a value cannot be read first", header + two,
       [](auto& s) { s.RefuseReads(Hive::CurrentUser, kTaskmgrKey); },
       ImportResult::Status::Refused,
       L"Nothing was imported: HKEY_CURRENT_USER\\" + kTaskmgrKey +
           L"\\DisableTaskmgr could not be read first (error 5)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    registry::MemoryStore store;
    SeedVaried(store);
    const auto before = AllValues(store);
    // Arranged after the snapshot, so the refusals cannot affect the values recorded as before.
    if (c.arrange) c.arrange(store);
    registry::Gateway gateway(store);
    const auto r = operations::ImportRegFile(Ansi(c.file), gateway);
    EXPECT_EQ(r.status, c.status);
    if (!c.message.empty()) {
      EXPECT_EQ(r.message, c.message);
    }
    if (c.status == ImportResult::Status::BadFile) {
      EXPECT_TRUE(r.message.starts_with(L"The file was not read: "));
    }
    // Cleared before the comparison, or the refused reads would make AllValues miss values the
    // store still holds.
    store.ClearRefusals();
    ExpectSame(AllValues(store), before);
  }
}

// A run's file, restored as a backup by a later run, puts back what the first run changed,
// types and absent values included; one cut short is refused whole.
TEST(ExportImport, RestoringARunsFilePutsBackTheEarlierRun) {
  registry::MemoryStore store;
  SeedVaried(store);
  const auto before = AllValues(store);
  operations::MemoryFiles files;
  // Runs are filed under the folder "B"; the clock is fixed, so names and times are the same on
  // every run of the test.
  const operations::RunStore where{L"B", {}, false};
  const auto clock = [] { return operations::UtcTime{2026, 1, 2, 3, 4, 5}; };
  std::wstring run_path;
  {
    // The recorder, journal and gateway go out of scope before the restore, so it runs with none
    // of them.
    operations::RunRecorder recorder(files, where, clock);
    recorder.SetDefaultKind(operations::RunKind::Window);
    registry::Journal journal(store);
    // The recorder is told of each journaled change, which is how the run's file gets the value
    // held before the change.
    journal.SetListener(&recorder);
    registry::Gateway gateway(journal);
    for (const auto& s : tweaks::AllSettings()) {
      for (const auto& v : tweaks::WrittenValues(s, gateway)) {
        (void)gateway.WriteStringValue(v, L"changed");
      }
    }
    run_path = recorder.path();
    recorder.Finish(operations::RunEnd::Finished);
  }
  // The first run in an empty folder is numbered 1, padded to six digits.
  ASSERT_EQ(run_path, L"B\\run-000001.reg");
  operations::RunRecorder later(files, where, clock);
  registry::Gateway gateway(store);
  // Reads the file through the recorder's files and writes through the plain gateway; a match with
  // before means types and absent values were restored too.
  const auto r = operations::RestoreFile(later, gateway, store, run_path);
  ASSERT_TRUE(r.ok()) << std::string(r.message.begin(), r.message.end());
  ExpectSame(AllValues(store), before);
  EXPECT_EQ(later.number(), 2u) << "the restore is a run of its own";

  auto torn = *files.Content(run_path);
  // Dropping the last three bytes leaves a file that must be refused as cut short.
  torn.resize(torn.size() - 3);
  files.Put(L"torn.reg", torn);
  const auto refused = operations::RestoreFile(later, gateway, store, L"torn.reg");
  EXPECT_EQ(refused.status, ImportResult::Status::BadFile);
  EXPECT_NE(refused.message.find(L"cut short"), std::wstring::npos);
  EXPECT_EQ(operations::RestoreFile(later, gateway, store, L"B\\missing.reg").status,
            ImportResult::Status::BadFile);
}

// The window's Undo changes: each press puts back the newest of the window's own runs that is
// in effect, one further back each time, and never an undo; a refusal is named.
TEST(ExportImport, UndoChangesGoesBackOneRunOfTheWindowAtATime) {
  registry::MemoryStore store;
  operations::MemoryFiles files;
  operations::RunRecorder recorder(files, {L"B", {}, false},
                                   [] { return operations::UtcTime{2026, 1, 2, 3, 4, 5}; });
  recorder.SetDefaultKind(operations::RunKind::Window);
  registry::Journal journal(store);
  journal.SetListener(&recorder);
  registry::Gateway gateway(journal);
  const registry::ValuePath taskmgr{Hive::CurrentUser, kTaskmgrKey, L"DisableTaskmgr"};
  const std::wstring taskmgr_text = L"HKEY_CURRENT_USER\\" + kTaskmgrKey + L"\\DisableTaskmgr";
  // Each press clears the journal after the undo, so the next press starts from an empty journal.
  const auto undo = [&] {
    auto report = operations::UndoNewestOwnRun(recorder, gateway, store);
    journal.Forget();
    return report;
  };
  EXPECT_EQ(undo().message, L"Nothing to undo: this window has changed nothing");
  // The first journaled write opens run 1; Finish closes it, so the next write opens run 2.
  ASSERT_TRUE(gateway.WriteDwordValue(taskmgr, 1).ok());  // run 1
  recorder.Finish(operations::RunEnd::Finished);          // as before an import, say
  journal.Forget();
  ASSERT_TRUE(gateway.WriteDwordValue(taskmgr, 2).ok());  // run 2

  // Putting DWORD 1 back needs a SetValue on this key, so the whole undo is refused and the value
  // stays 2.
  store.Refuse(registry::MemoryStore::Op::SetValue, Hive::CurrentUser, kTaskmgrKey);
  const auto refused = undo();
  EXPECT_FALSE(refused.ok());
  EXPECT_EQ(refused.message, L"Nothing was put back: " + taskmgr_text + L" was refused (error 5)");
  store.ClearRefusals();

  // Run 2 is undone first: the value goes back to 1, what it held before run 2.
  EXPECT_EQ(undo().message,
            L"Undone: 1 values are back as they were before run 2 (window, 2026-01-02T03:04:05Z)");
  const auto held = store.Get(Hive::CurrentUser, kTaskmgrKey, L"DisableTaskmgr");
  ASSERT_TRUE(held.has_value());
  EXPECT_EQ(registry::ValueText(*held), L"1");
  EXPECT_TRUE(undo().ok());
  // The next press undoes run 1; the store started empty, so the value is now absent.
  EXPECT_FALSE(store.Get(Hive::CurrentUser, kTaskmgrKey, L"DisableTaskmgr").has_value());
  // The undos' own writes are not offered for undo, so nothing is left.
  EXPECT_EQ(undo().message, L"Nothing to undo: this window has changed nothing");
}

}  // namespace
}  // namespace mf
