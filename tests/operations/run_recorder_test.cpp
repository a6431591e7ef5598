// Writing runs over the in-memory files, with faults: the backup is complete before the first
// change, temporary files get names of their own and are renamed into place, a run number taken
// meanwhile is passed over, a cut-short write is cut back, and a link, a file in a folder's
// place or an administrators' folder that others may write stops the change.
#include "operations/run_recorder.h"

#include <gtest/gtest.h>

#include "operations/memory_files.h"
#include "registry/value_text.h"
#include "operations/run_log.h"
#include "registry/journal.h"
#include "registry/memory_store.h"
#include "registry/forwarding_store.h"

namespace mf {
namespace {

using operations::MemoryFiles;
using operations::RunEnd;
using operations::RunKind;
using registry::Hive;
namespace file_error = operations::file_error;

const std::wstring kBase = L"C:\\ProgramData";
const std::wstring kFolder = L"C:\\ProgramData\\Marrowfen\\Backups\\S-1-5-21-1";
const std::wstring kKey = L"Software\\Policies\\Test";

// Before each write, what the run's file holds for the value: the test's check that the
// backup is complete before the change.
class CheckingStore final : public registry::ForwardingStore {
 public:
  CheckingStore(registry::Store& inner, MemoryFiles& files)
      : ForwardingStore(inner), files_(files) {}
  registry::Outcome SetValue(Hive h, std::wstring_view k, std::wstring_view n,
                             registry::ValueType t, const std::uint8_t* d,
                             std::size_t size) noexcept override {
    const auto log = operations::RunLog::Read(files_, kFolder);
    bool recorded = false;
    for (const auto& run : log.runs()) {
      for (const auto& v : run.file.values) recorded = recorded || v.path.value == n;
    }
    backed_up_first.push_back(recorded);
    return ForwardingStore::SetValue(h, k, n, t, d, size);
  }
  std::vector<bool> backed_up_first;

 private:
  MemoryFiles& files_;
};

struct Recording {
  explicit Recording(bool admin = true)
      : recorder(files, {kFolder, admin ? kBase : L"", admin},
                 [] { return operations::UtcTime{2026, 3, 4, 5, 6, 7}; }) {
    recorder.SetDefaultKind(RunKind::Window);
    recorder.on_news = [this](const operations::RunNews& n) { news.push_back(n); };
    journal.SetListener(&recorder);
  }
  registry::Outcome Write(std::wstring_view name, std::uint32_t v) {
    const auto bytes = registry::DwordBytes(v);
    return journal.SetValue(Hive::CurrentUser, kKey, name, registry::ValueType::Dword, bytes.data(),
                            bytes.size());
  }
  std::optional<std::uint32_t> Held(std::wstring_view name) {
    const auto v = store.Get(Hive::CurrentUser, kKey, name);
    if (!v || v->data.size() != 4) return std::nullopt;
    return v->data[0];
  }
  operations::RunLog Log() { return operations::RunLog::Read(files, kFolder); }

  registry::MemoryStore store;
  MemoryFiles files;
  CheckingStore checking{store, files};
  registry::Journal journal{checking};
  operations::RunRecorder recorder;
  std::vector<operations::RunNews> news;
};

// The window's run: one record per value, each complete in the run's file before the value is
// written; a write that changes nothing starts no run.
TEST(RunRecorder, EachValueIsBackedUpBeforeItsFirstChange) {
  Recording run;
  run.store.PutDword(Hive::CurrentUser, kKey, L"Held", 3);
  EXPECT_TRUE(run.Write(L"Held", 3).ok());
  EXPECT_TRUE(run.files.all().empty()) << "a write that changes nothing starts no run";
  run.checking.backed_up_first.clear();

  EXPECT_TRUE(run.Write(L"Held", 4).ok());
  EXPECT_TRUE(run.Write(L"New", 1).ok());
  EXPECT_TRUE(run.Write(L"Held", 5).ok());
  EXPECT_EQ(run.checking.backed_up_first, (std::vector<bool>{true, true, true}));
  ASSERT_EQ(run.news.size(), 1u);
  EXPECT_TRUE(run.news[0].started);
  EXPECT_EQ(run.news[0].path, kFolder + L"\\run-000001.reg");
  EXPECT_EQ(run.files.all().size(), 1u) << "no temporary file is left";

  const auto log = run.Log();
  ASSERT_EQ(log.runs().size(), 1u);
  const auto& only = log.runs()[0].file;
  EXPECT_EQ(only.header.kind, RunKind::Window);
  EXPECT_EQ(only.end, RunEnd::Open) << "the window's run is open until it ends";
  ASSERT_EQ(only.values.size(), 2u);
  EXPECT_TRUE(only.values[0].existed);
  EXPECT_EQ(only.values[0].value.data[0], 3);
  EXPECT_FALSE(only.values[1].existed);
  run.recorder.Finish(RunEnd::Finished);
  EXPECT_EQ(run.Log().runs()[0].file.end, RunEnd::Finished);
  EXPECT_EQ(run.files.folders().at(kFolder).admin_only, true);
}

// Where runs are kept (rights, folders, the user's SID) is asked once, at the first change
// that needs a backup: a window's start, which changes nothing, never asks.
TEST(RunRecorder, WhereRunsAreKeptIsFoundAtTheFirstChange) {
  registry::MemoryStore store;
  store.PutDword(Hive::CurrentUser, kKey, L"Held", 3);
  MemoryFiles files;
  int asked = 0;
  operations::RunRecorder recorder(
      files,
      [&asked] {
        ++asked;
        return operations::RunStore{kFolder, kBase, true};
      },
      [] { return operations::UtcTime{2026, 3, 4, 5, 6, 7}; });
  recorder.SetDefaultKind(RunKind::Window);
  registry::Journal journal(store);
  journal.SetListener(&recorder);
  const auto write = [&journal](std::wstring_view name, std::uint32_t v) {
    const auto bytes = registry::DwordBytes(v);
    return journal.SetValue(Hive::CurrentUser, kKey, name, registry::ValueType::Dword, bytes.data(),
                            bytes.size());
  };
  EXPECT_TRUE(write(L"Held", 3).ok());
  EXPECT_EQ(asked, 0) << "a write that changes nothing needs no backup";
  EXPECT_TRUE(write(L"Held", 4).ok());
  EXPECT_TRUE(write(L"New", 1).ok());
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(recorder.store().folder, kFolder);
  EXPECT_EQ(asked, 1);
  const auto log = operations::RunLog::Read(files, kFolder);
  ASSERT_EQ(log.runs().size(), 1u);
  EXPECT_EQ(log.runs()[0].file.values.size(), 2u);
}

// A file planted at a temporary name is passed over, not written; a run number another run
// took meanwhile is passed over too; a leftover temporary file is swept, one held open stays.
TEST(RunRecorder, TemporaryNamesAndRunNumbersAreNeverTakenFromAnother) {
  Recording run;
  run.files.PlantLink(kFolder + L"\\~mf-1.tmp");
  std::unique_ptr<operations::NewFile> held;
  ASSERT_EQ(run.files.CreateTemporary(kFolder, held), file_error::kSuccess);  // ~mf-2, open
  run.files.Put(kFolder + L"\\~mf-99.tmp", {'x'});                            // a leftover
  run.files.Put(kFolder + L"\\run-000007.reg", {});  // a name taken, holding no run
  EXPECT_TRUE(run.Write(L"A", 1).ok());
  EXPECT_EQ(run.recorder.path(), kFolder + L"\\run-000008.reg");
  EXPECT_FALSE(run.files.Content(kFolder + L"\\~mf-99.tmp").has_value());
  EXPECT_TRUE(run.files.Content(held->path()).has_value());
  EXPECT_EQ(run.Log().runs().size(), 1u);
}

// Whatever call fails, the change is not made, nothing is left in the folder but what was
// there, and the failure is told once; once the files work again, changes go ahead.
TEST(RunRecorder, ABackupThatCannotBeWrittenStopsTheChange) {
  for (const auto call : {MemoryFiles::Call::CreateFolders, MemoryFiles::Call::CreateTemporary,
                          MemoryFiles::Call::Write, MemoryFiles::Call::Publish}) {
    Recording run;
    run.store.PutDword(Hive::CurrentUser, kKey, L"A", 7);
    run.files.Fail(call, file_error::kDiskFull);
    EXPECT_EQ(run.Write(L"A", 1).error, registry::error::kNoBackup);
    EXPECT_EQ(run.Write(L"B", 1).error, registry::error::kNoBackup);
    EXPECT_EQ(run.Held(L"A"), 7u);
    EXPECT_FALSE(run.Held(L"B").has_value());
    EXPECT_TRUE(run.files.all().empty()) << static_cast<int>(call);
    ASSERT_EQ(run.news.size(), 1u);
    EXPECT_FALSE(run.news[0].started);
    EXPECT_EQ(run.news[0].message,
              L"no backup could be written in " + kFolder + L": the disk is full");
    run.files.Heal();
    EXPECT_TRUE(run.Write(L"A", 1).ok());
    EXPECT_EQ(run.Held(L"A"), 1u);
  }
}

// A record cut short by a failing write (a full disk) is cut off before the next one, so that
// every later record is read.
TEST(RunRecorder, ARecordCutShortIsCutBackBeforeTheNext) {
  Recording run;
  ASSERT_TRUE(run.Write(L"A", 1).ok());
  run.files.TearNextWrite(40);
  EXPECT_EQ(run.Write(L"B", 1).error, registry::error::kNoBackup);
  EXPECT_FALSE(run.Held(L"B").has_value());
  EXPECT_TRUE(run.Write(L"C", 1).ok());
  run.recorder.Finish(RunEnd::Finished);
  const auto log = run.Log();
  ASSERT_EQ(log.runs().size(), 1u);
  const auto& file = log.runs()[0].file;
  ASSERT_EQ(file.values.size(), 2u);
  EXPECT_EQ(file.values[0].path.value, L"A");
  EXPECT_EQ(file.values[1].path.value, L"C");
  EXPECT_EQ(file.end, RunEnd::Finished);
  EXPECT_EQ(file.complete_bytes, run.files.Content(log.runs()[0].path)->size());
}

// A store that is a link, reached through one, a plain file where a folder should be, an
// administrators' folder that someone else owns or others may write: each is refused and
// named, nothing is written anywhere, and the change is not made.
TEST(RunRecorder, AStoreThatLowerRightsCouldReachIsRefused) {
  struct Case {
    const char* what;
    std::function<void(MemoryFiles&)> plant;
    std::uint32_t error;
  };
  const std::vector<Case> cases = {
      {"the store is a link", [](MemoryFiles& f) { f.PlantLink(kFolder); }, file_error::kLink},
      {"a folder on the way is a link",
       [](MemoryFiles& f) { f.PlantLink(L"C:\\ProgramData\\Marrowfen"); }, file_error::kLink},
      {"a plain file named Backups",
       [](MemoryFiles& f) { f.Put(L"C:\\ProgramData\\Marrowfen\\Backups", {'x'}); },
       file_error::kNotAFolder},
      {"someone else's folder",
       [](MemoryFiles& f) {
         f.PutFolder(L"C:\\ProgramData\\Marrowfen", {false, true, false});
       },
       file_error::kForeignOwner},
      {"others may write",
       [](MemoryFiles& f) {
         f.PutFolder(kFolder, {false, false, true});
       },
       file_error::kOthersMayWrite},
  };
  for (const Case& c : cases) {
    Recording run;
    c.plant(run.files);
    const auto files_before = run.files.all();
    EXPECT_EQ(run.Write(L"A", 1).error, registry::error::kNoBackup) << c.what;
    EXPECT_FALSE(run.Held(L"A").has_value()) << c.what;
    EXPECT_EQ(run.files.all(), files_before) << c.what;
    ASSERT_EQ(run.news.size(), 1u) << c.what;
    EXPECT_EQ(run.news[0].error, c.error) << c.what;
  }
  // The user's own folder is not an administrators' one, but a link is refused there too.
  Recording user(false);
  user.files.PlantLink(L"C:\\ProgramData\\Marrowfen");
  EXPECT_EQ(user.Write(L"A", 1).error, registry::error::kNoBackup);
}

// The console program's run: every value of its plan in one record, before its first write;
// a resumed run adds only what it had not recorded, after cutting off a torn tail.
TEST(RunRecorder, APlanIsRecordedAtOnceAndAResumedRunAddsToItsFile) {
  Recording run;
  run.recorder.Begin(RunKind::Undo, 4);
  const std::vector<registry::EarlierValue> plan = {
      {{Hive::CurrentUser, kKey, L"A"}, false, {}},
      {{Hive::CurrentUser, kKey, L"B"}, true, {4, registry::DwordBytes(2)}}};
  ASSERT_EQ(run.recorder.Record(plan), file_error::kSuccess);
  const std::wstring path = run.recorder.path();
  auto bytes = *run.files.Content(path);
  const std::size_t recorded = bytes.size();
  // Cut off: no end record, and half a record written after.
  bytes.insert(bytes.end(), {';', 0, 'm', 0});
  run.files.Put(path, bytes);
  const auto before = run.Log();
  ASSERT_EQ(before.runs().size(), 1u);
  EXPECT_EQ(before.runs()[0].file.complete_bytes, recorded);

  operations::RunRecorder again(run.files, run.recorder.store(),
                                [] { return operations::UtcTime{2026, 3, 4, 5, 6, 8}; });
  again.Resume(before.runs()[0]);
  const std::vector<registry::EarlierValue> more = {
      {{Hive::CurrentUser, kKey, L"b"}, true, {4, registry::DwordBytes(9)}},
      {{Hive::CurrentUser, kKey, L"C"}, false, {}}};
  ASSERT_EQ(again.Record(more), file_error::kSuccess);
  again.Finish(RunEnd::Finished);
  const auto after = run.Log();
  ASSERT_EQ(after.runs().size(), 1u);
  const auto& file = after.runs()[0].file;
  EXPECT_EQ(file.header.undoes, 4u);
  EXPECT_EQ(file.end, RunEnd::Finished);
  ASSERT_EQ(file.values.size(), 3u);
  EXPECT_EQ(file.values[1].value.data, registry::DwordBytes(2)) << "B as it was first recorded";
  EXPECT_EQ(file.values[2].path.value, L"C");
  EXPECT_EQ(file.complete_bytes, run.files.Content(path)->size());
}

}  // namespace
}  // namespace mf
