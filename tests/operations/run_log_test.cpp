// The run log: the run file's records and what a cut-short file gives; the order of runs by
// number whatever the clock says; which run `undo` takes, an interrupted undo included.
#include "operations/run_log.h"

#include <gtest/gtest.h>

#include "formats/reg_file.h"
#include "operations/memory_files.h"
#include "registry/memory_store.h"
#include "operations/run_file.h"
#include "operations/run_recorder.h"

namespace mf {
namespace {

using operations::RunEnd;
using operations::RunKind;
using operations::RunState;
using registry::EarlierValue;
using registry::Hive;

const std::wstring kFolder = L"C:\\Users\\u\\AppData\\Local\\Marrowfen\\Backups";
const std::wstring kKey = L"Software\\Policies\\Test";

EarlierValue Was(std::wstring name, std::optional<std::uint32_t> dword) {
  EarlierValue v{{Hive::CurrentUser, kKey, std::move(name)}, dword.has_value(), {}};
  if (dword) v.value = {4, registry::DwordBytes(*dword)};
  return v;
}

std::vector<std::uint8_t> RunBytes(const operations::RunHeader& header,
                                   const std::vector<std::vector<EarlierValue>>& records,
                                   std::optional<RunEnd> end) {
  std::vector<std::uint8_t> bytes = operations::RunFileStart(header);
  for (const auto& values : records) {
    const auto record = operations::ValuesRecord(values);
    EXPECT_TRUE(record.ok());
    bytes.insert(bytes.end(), record->begin(), record->end());
  }
  if (end) {
    const auto record = operations::EndRecord(*end);
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  return bytes;
}

std::vector<std::wstring> Names(const operations::RunFile& run) {
  std::vector<std::wstring> names;
  for (const auto& v : run.values) names.push_back(v.path.value);
  return names;
}

// ---- the run file

// A run's file holds its header, every earlier value (absent ones, strings, odd types) and its
// end; it is a .reg file that a reader of .reg files takes whole, comments and all.
TEST(RunFile, HoldsEveryEarlierValueAndIsARegFile) {
  EarlierValue text{{Hive::LocalMachine, L"SOFTWARE\\X", L"T"},
                    true,
                    {1, registry::StringBytes(L"caf\u00e9 \"q\" \\")}};
  EarlierValue odd{{Hive::CurrentUser, kKey, L"Odd"}, true, {7, {'a', 0, 0, 0, 0, 0}}};
  const operations::RunHeader header{RunKind::Undo, {2026, 3, 4, 5, 6, 7}, 12};
  const auto bytes =
      RunBytes(header, {{Was(L"A", 1), Was(L"B", std::nullopt)}, {text, odd}}, RunEnd::Finished);
  const auto run = operations::ReadRunFile(bytes);
  ASSERT_TRUE(run.has_value());
  EXPECT_EQ(run->header.kind, RunKind::Undo);
  EXPECT_EQ(run->header.began, (operations::UtcTime{2026, 3, 4, 5, 6, 7}));
  EXPECT_EQ(run->header.undoes, 12u);
  EXPECT_EQ(run->end, RunEnd::Finished);
  EXPECT_EQ(run->complete_bytes, bytes.size());
  ASSERT_EQ(Names(*run), (std::vector<std::wstring>{L"A", L"B", L"T", L"Odd"}));
  EXPECT_FALSE(run->values[1].existed);
  EXPECT_EQ(run->values[2].path.hive, Hive::LocalMachine);
  EXPECT_EQ(run->values[2].value.data, text.value.data);
  EXPECT_EQ(run->values[3].value.type, 7u);

  const auto parsed = formats::ParseRegFile(bytes);
  ASSERT_TRUE(parsed.ok()) << "line " << parsed.error().line;
  std::size_t values = 0;
  for (const auto& k : parsed->keys) values += k.values.size();
  EXPECT_EQ(values, 4u);
}

// Cut at every byte, as a crash or a power cut may leave it, a file gives exactly the records
// that were complete before the cut; cut within its first record it is no run at all.
TEST(RunFile, ACutShortFileGivesTheRecordsCompleteBeforeTheCut) {
  const operations::RunHeader header{RunKind::Apply, {2026, 1, 1, 0, 0, 0}, 0};
  const std::size_t start = operations::RunFileStart(header).size();
  const std::size_t first = RunBytes(header, {{Was(L"A", 1)}}, std::nullopt).size();
  const auto whole = RunBytes(header, {{Was(L"A", 1)}, {Was(L"B", 2)}}, RunEnd::Finished);
  const std::size_t second =
      RunBytes(header, {{Was(L"A", 1)}, {Was(L"B", 2)}}, std::nullopt).size();
  for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
    const std::vector<std::uint8_t> bytes(whole.begin(),
                                          whole.begin() + static_cast<std::ptrdiff_t>(cut));
    const auto run = operations::ReadRunFile(bytes);
    if (cut < start) {
      EXPECT_FALSE(run.has_value()) << cut;
      continue;
    }
    ASSERT_TRUE(run.has_value()) << cut;
    const std::vector<std::wstring> expected = cut < first ? std::vector<std::wstring>{}
                                               : cut < second
                                                   ? std::vector<std::wstring>{L"A"}
                                                   : std::vector<std::wstring>{L"A", L"B"};
    EXPECT_EQ(Names(*run), expected) << cut;
    EXPECT_EQ(run->end, cut == whole.size() ? RunEnd::Finished : RunEnd::Open) << cut;
    EXPECT_EQ(run->complete_bytes, cut < first          ? start
                                   : cut < second       ? first
                                   : cut < whole.size() ? second
                                                        : whole.size())
        << cut;
  }
}

// A value more than can be read back was never read, so no run recorded it: a file giving one
// (planted, or made by hand) is no run at all; the largest value that reads back is taken.
TEST(RunFile, AValueLargerThanCanBeReadBackIsNoRun) {
  const operations::RunHeader header{RunKind::Set, {2026, 1, 1, 0, 0, 0}, 0};
  for (const std::size_t size : {registry::kMaxValueBytes, registry::kMaxValueBytes + 2}) {
    SCOPED_TRACE(size);
    EarlierValue big{{Hive::CurrentUser, kKey, L"Big"}, true, {3, std::vector<std::uint8_t>(size)}};
    const auto run =
        operations::ReadRunFile(RunBytes(header, {{Was(L"A", 1), big}}, RunEnd::Finished));
    EXPECT_EQ(run.has_value(), size == registry::kMaxValueBytes);
  }
}

// A changed byte fails its record's checksum: that record and all after it are not taken.
TEST(RunFile, ARecordThatFailsItsChecksumEndsWhatIsTaken) {
  const operations::RunHeader header{RunKind::Set, {2026, 1, 1, 0, 0, 0}, 0};
  const std::size_t first = RunBytes(header, {{Was(L"A", 1)}}, std::nullopt).size();
  auto bytes = RunBytes(header, {{Was(L"A", 1)}, {Was(L"B", 2)}}, RunEnd::Finished);
  bytes[first + 90] ^= 0x01;  // inside the second values record
  const auto run = operations::ReadRunFile(bytes);
  ASSERT_TRUE(run.has_value());
  EXPECT_EQ(Names(*run), std::vector<std::wstring>{L"A"});
  EXPECT_EQ(run->end, RunEnd::Open);
  EXPECT_EQ(run->complete_bytes, first);
}

TEST(RunFile, NamesAndNumbers) {
  EXPECT_EQ(operations::RunFileName(12), L"run-000012.reg");
  EXPECT_EQ(operations::RunFileName(1234567), L"run-1234567.reg");
  const std::vector<std::pair<std::wstring, std::optional<std::uint32_t>>> cases = {
      {L"run-000012.reg", 12},
      {L"RUN-9.REG", 9},
      {L"run-1234567.reg", 1234567},
      {L"run-0.reg", {}},
      {L"run-.reg", {}},
      {L"run-12.reg.tmp", {}},
      {L"run-1x.reg", {}},
      {L"2026-12-31-235959.reg", {}},
      {L"~mf-1.tmp", {}},
      {L"run-99999999999.reg", {}},
  };
  for (const auto& [name, number] : cases) {
    EXPECT_EQ(operations::RunNumberOf(name), number) << std::string(name.begin(), name.end());
  }
}

// ---- the order of runs, and what undo takes

class RunLogTest : public ::testing::Test {
 protected:
  // A run's file, as the programs write it.
  void Put(std::uint32_t number, RunKind kind, std::vector<EarlierValue> values,
           std::optional<RunEnd> end = RunEnd::Finished, std::uint32_t undoes = 0,
           operations::UtcTime time = {2026, 3, 4, 5, 6, 7}) {
    files.Put(kFolder + L"\\" + operations::RunFileName(number),
              RunBytes({kind, time, undoes}, {values}, end));
  }
  operations::RunLog Log() { return operations::RunLog::Read(files, kFolder); }
  std::uint32_t NewestNumber() {
    const auto log = Log();
    const auto t = log.Newest();
    return t ? t->target->number : 0;
  }

  operations::MemoryFiles files;
};

// Runs follow their numbers, whatever their times say: twelve in one second, a clock set back
// a day, a time zone that moved the local time back (the times are UTC; only the number
// counts).
TEST_F(RunLogTest, TheNewestRunIsTheOneWithTheHighestNumber) {
  for (std::uint32_t n = 1; n <= 12; ++n) Put(n, RunKind::Set, {Was(L"V" + std::to_wstring(n), 0)});
  EXPECT_EQ(NewestNumber(), 12u) << "twelve runs in one second; \"_9\" once sorted after \"_13\"";
  Put(13, RunKind::Apply, {Was(L"W", 0)}, RunEnd::Finished, 0, {2026, 3, 3, 5, 6, 7});
  EXPECT_EQ(NewestNumber(), 13u) << "a clock set back a day";
  Put(14, RunKind::Window, {Was(L"Z", 0)}, RunEnd::Finished, 0, {2026, 3, 4, 1, 0, 0});
  EXPECT_EQ(NewestNumber(), 14u) << "a time zone change";
  const auto log = Log();
  ASSERT_EQ(log.runs().size(), 14u);
  for (std::size_t i = 0; i < log.runs().size(); ++i) EXPECT_EQ(log.runs()[i].number, i + 1);
  EXPECT_EQ(log.NextNumber(), 15u);
}

// A second undo goes one run further back: an undo is never what `undo` takes. Undoing the
// undo by its number takes it back, and its run is in effect again.
TEST_F(RunLogTest, EachUndoGoesOneRunFurtherBackAndAnUndoIsTakenBackByNumber) {
  Put(1, RunKind::Set, {Was(L"A", 0)});
  Put(2, RunKind::Apply, {Was(L"B", 0)});
  Put(3, RunKind::Undo, {Was(L"B", 1)}, RunEnd::Finished, 2);
  EXPECT_EQ(Log().StatusOf(2).state, RunState::Undone);
  EXPECT_EQ(Log().StatusOf(2).by, 3u);
  EXPECT_EQ(NewestNumber(), 1u);
  Put(4, RunKind::Undo, {Was(L"A", 1)}, RunEnd::Finished, 1);
  EXPECT_FALSE(Log().Newest().has_value()) << "every run is undone";

  const auto log = Log();
  const auto redo = log.Numbered(3);
  ASSERT_TRUE(redo.ok());
  EXPECT_EQ(redo->target->number, 3u);
  Put(5, RunKind::Undo, {Was(L"B", 0)}, RunEnd::Finished, 3);
  EXPECT_EQ(Log().StatusOf(3).state, RunState::Undone);
  EXPECT_EQ(Log().StatusOf(2).state, RunState::InEffect);
  EXPECT_EQ(NewestNumber(), 2u);
}

// An undo that was cut off leaves its run being undone: `undo` finishes that same undo (its
// backup, of the values as they were before it, stays the one to take it back), and then
// goes on to the run before.
TEST_F(RunLogTest, AnInterruptedUndoIsFinishedByTheNextUndo) {
  Put(1, RunKind::Set, {Was(L"A", 0)});
  Put(2, RunKind::Apply, {Was(L"A", 1), Was(L"B", std::nullopt)});
  Put(3, RunKind::Undo, {Was(L"A", 2), Was(L"B", 2)}, std::nullopt, 2);  // no end record
  auto log = Log();
  EXPECT_EQ(log.StatusOf(2).state, RunState::Undoing);
  auto target = log.Newest();
  ASSERT_TRUE(target.has_value());
  EXPECT_EQ(target->target->number, 2u);
  ASSERT_NE(target->resume, nullptr);
  EXPECT_EQ(target->resume->number, 3u);
  EXPECT_EQ(log.Numbered(2)->resume, target->resume) << "undo 2 finishes it too";

  // An apply cut off before it recorded anything changed nothing: undo passes over it.
  Put(4, RunKind::Apply, {}, std::nullopt);
  log = Log();
  EXPECT_EQ(log.StatusOf(4).state, RunState::NothingChanged);
  EXPECT_EQ(log.Newest()->resume->number, 3u);

  files.Put(kFolder + L"\\" + operations::RunFileName(3),
            RunBytes({RunKind::Undo, {2026, 3, 4, 5, 6, 7}, 2}, {{Was(L"A", 2), Was(L"B", 2)}},
                     RunEnd::Finished));
  EXPECT_EQ(Log().StatusOf(2).state, RunState::Undone);
  EXPECT_EQ(NewestNumber(), 1u);
}

// `undo N` says why it cannot: no such run, a run that changed nothing, one undone already, or
// a newer run in effect that changed one of the same values.
TEST_F(RunLogTest, ANumberedUndoIsRefusedWithItsReason) {
  Put(1, RunKind::Set, {Was(L"A", 0), Was(L"B", 0)});
  Put(2, RunKind::Set, {Was(L"C", 0)}, RunEnd::RolledBack);
  Put(3, RunKind::Set, {Was(L"B", 1)});
  Put(4, RunKind::Set, {Was(L"D", 1)});
  Put(5, RunKind::Undo, {Was(L"D", 2)}, RunEnd::Finished, 4);
  const auto log = Log();
  const std::vector<std::pair<std::uint32_t, std::wstring>> refusals = {
      {9, L"there is no run 9"},
      {2, L"run 2 changed nothing"},
      {4, L"run 4 is undone already, by run 5"},
      {1, L"run 3, newer and not undone, changed HKEY_CURRENT_USER\\" + kKey +
              L"\\B too: undo "
              L"it first"},
  };
  for (const auto& [number, reason] : refusals) {
    const auto target = log.Numbered(number);
    ASSERT_FALSE(target.ok()) << number;
    EXPECT_EQ(target.error(), reason);
  }
  EXPECT_TRUE(log.Numbered(3).ok());
}

// A file named as a run's that holds no complete run (empty, cut short in its first record,
// someone else's) is not a run; its number is still passed over.
TEST_F(RunLogTest, FilesThatHoldNoCompleteRunAreNotRuns) {
  Put(1, RunKind::Set, {Was(L"A", 0)});
  files.Put(kFolder + L"\\run-000002.reg", {});
  const auto torn = RunBytes({RunKind::Set, {2026, 1, 1, 0, 0, 0}, 0}, {{Was(L"B", 0)}}, {});
  files.Put(kFolder + L"\\run-000003.reg", {torn.begin(), torn.begin() + 100});
  files.Put(kFolder + L"\\9999-12-31-235959.reg", torn);
  const auto log = Log();
  ASSERT_EQ(log.runs().size(), 1u);
  EXPECT_EQ(log.unreadable().size(), 2u);
  EXPECT_EQ(log.NextNumber(), 4u);
  EXPECT_EQ(NewestNumber(), 1u);
}

}  // namespace
}  // namespace mf
