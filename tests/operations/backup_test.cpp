// The backup of a run, written through the journal into an in-memory folder with faults on
// demand.
#include "operations/backup.h"

#include <gtest/gtest.h>

#include "formats/reg_file.h"
#include "operations/memory_files.h"
#include "registry/journal.h"
#include "registry/memory_store.h"

namespace mf {
namespace {

using operations::BackupNews;
using operations::MemoryFiles;
using registry::Hive;
using registry::ValueType;

const std::wstring kFolder = L"C:\\Users\\u\\AppData\\Local\\Marrowfen\\Backups";
const std::wstring kFirst = kFolder + L"\\2026-03-04-050607.reg";
const std::wstring kKey = L"Software\\Policies\\Test";

struct BackupRun {
  // The fixed Stamp gives every backup in a run the same base name, kFirst.
  BackupRun() : backup(files, kFolder, [] { return operations::Stamp{2026, 3, 4, 5, 6, 7}; }) {
    // The backup listens to the journal, so it sees every change that goes through Write.
    journal.SetListener(&backup);
    backup.on_news = [this](const BackupNews& n) { news.push_back(n); };
  }
  // Writes go through the journal rather than the store, so the backup is notified of them.
  registry::Outcome Write(std::wstring_view name, std::uint32_t v) {
    const auto bytes = registry::DwordBytes(v);
    return journal.SetValue(Hive::CurrentUser, kKey, name, ValueType::Dword, bytes.data(),
                            bytes.size());
  }
  // The backup file's values, by name: the number held before, or -1 for absent.
  std::map<std::wstring, long> Backed(const std::wstring& path = kFirst) const {
    std::map<std::wstring, long> out;
    const auto bytes = files.Content(path);
    // A missing backup file gives an empty map.
    if (!bytes) return out;
    const auto parsed = formats::ParseRegFile(*bytes);
    EXPECT_TRUE(parsed.ok());
    if (!parsed.ok()) return out;
    for (const auto& k : parsed->keys) {
      EXPECT_EQ(k.root, formats::RegRoot::CurrentUser);
      EXPECT_EQ(k.key, kKey);
      for (const auto& v : k.values) {
        // Only the first data byte is read, which is the low byte of the little-endian DWORD;
        // every value in these tests is below 256.
        out[v.name] = v.remove ? -1 : static_cast<long>(v.value.data.at(0));
      }
    }
    return out;
  }

  // Declaration order matters: the journal is built on the store and the backup on the files, so
  // each must be declared before its user.
  registry::MemoryStore store;
  registry::Journal journal{store};
  MemoryFiles files;
  operations::Backup backup;
  std::vector<BackupNews> news;
};

TEST(Backup, StartsAtTheFirstRealChangeAndHoldsEveryEarlierState) {
  BackupRun run;
  // Putting the value directly on the store bypasses the journal, so the next Write of the same
  // number changes nothing.
  run.store.PutDword(Hive::CurrentUser, kKey, L"Held", 3);
  EXPECT_TRUE(run.Write(L"Held", 3).ok());
  EXPECT_TRUE(run.files.all().empty()) << "a write that changes nothing starts no backup";
  EXPECT_EQ(run.backup.path(), L"");

  EXPECT_TRUE(run.Write(L"Held", 4).ok());
  EXPECT_EQ(run.backup.path(), kFirst);
  ASSERT_EQ(run.news.size(), 1u);
  EXPECT_EQ(run.news[0].kind, BackupNews::Kind::Started);
  EXPECT_EQ(run.news[0].message, L"The values this run changes are backed up in " + kFirst);
  // The backup holds the state before the change (3), not the new value 4.
  EXPECT_EQ(run.Backed(), (std::map<std::wstring, long>{{L"Held", 3}}));

  EXPECT_TRUE(run.Write(L"New", 1).ok());
  EXPECT_TRUE(run.Write(L"Held", 5).ok());
  // Held stays at 3 after being written again: only the first earlier state is kept. New was
  // absent before, so it shows -1.
  EXPECT_EQ(run.Backed(), (std::map<std::wstring, long>{{L"Held", 3}, {L"New", -1}}));
  EXPECT_EQ(run.news.size(), 1u) << "the path is told once";
  EXPECT_EQ(run.files.all().size(), 1u) << "no temporary file is left";

  // Version 5 as Registry Editor writes it: UTF-16LE with its mark, CR LF, "name"=- for
  // a value that was absent.
  const auto bytes = *run.files.Content(kFirst);
  ASSERT_GE(bytes.size(), 2u);
  // FF FE is the UTF-16LE byte-order mark.
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0xFE);
  std::wstring text;
  // Decodes byte pairs low byte first; an odd trailing byte would be ignored.
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
    text.push_back(static_cast<wchar_t>(bytes[i] | (bytes[i + 1] << 8)));
  }
  EXPECT_TRUE(text.starts_with(L"Windows Registry Editor Version 5.00\r\n"));
  EXPECT_NE(text.find(L"\"New\"=-\r\n"), std::wstring::npos);
}

TEST(Backup, ASecondRunInTheSameSecondGetsANameOfItsOwn) {
  BackupRun run;
  // Existing files with the base name and with _2 push the new backup on to _3, which LatestBackup
  // must also pick.
  run.files.Put(kFirst, {});
  run.files.Put(kFolder + L"\\2026-03-04-050607_2.reg", {});
  EXPECT_TRUE(run.Write(L"A", 1).ok());
  EXPECT_EQ(run.backup.path(), kFolder + L"\\2026-03-04-050607_3.reg");
  EXPECT_EQ(operations::LatestBackup(run.files, kFolder), run.backup.path());
}

// A failure between writing the new file and moving it into place leaves the previous
// complete backup; it is told once, and the changes themselves go ahead.
TEST(Backup, AFailedReplaceLeavesThePreviousCompleteFile) {
  BackupRun run;
  EXPECT_TRUE(run.Write(L"A", 1).ok());
  const auto complete = *run.files.Content(kFirst);

  // From here every Replace fails with access denied, while the registry writes themselves still
  // succeed.
  run.files.Fail(MemoryFiles::Call::Replace, operations::file_error::kAccessDenied);
  EXPECT_TRUE(run.Write(L"B", 1).ok());
  EXPECT_TRUE(run.Write(L"C", 1).ok());
  // The file still holds only the backup made after A.
  EXPECT_EQ(*run.files.Content(kFirst), complete);
  EXPECT_EQ(run.files.all().size(), 1u) << "the temporary file is removed";
  // One Started and one Failed: the second failed replace, for C, is not reported again.
  ASSERT_EQ(run.news.size(), 2u);
  EXPECT_EQ(run.news[1].kind, BackupNews::Kind::Failed);
  EXPECT_EQ(run.news[1].error, operations::file_error::kAccessDenied);
  // The journal still records all three touched values, so they can be backed up later.
  EXPECT_EQ(run.journal.touched().size(), 3u);

  run.files.Heal();
  // After Heal, the next write replaces the file with a complete backup, including B and C, which
  // were missed while it failed.
  EXPECT_TRUE(run.Write(L"D", 1).ok());
  EXPECT_EQ(run.Backed(),
            (std::map<std::wstring, long>{{L"A", -1}, {L"B", -1}, {L"C", -1}, {L"D", -1}}));
  EXPECT_EQ(run.news.size(), 2u);
}

TEST(Backup, ABackupThatCannotBeStartedIsToldOnceAndLeavesNoFile) {
  // Both calls fail before any backup file exists.
  for (const auto call : {MemoryFiles::Call::CreateFolders, MemoryFiles::Call::CreateNew}) {
    BackupRun run;
    run.files.Fail(call, operations::file_error::kDiskFull);
    EXPECT_TRUE(run.Write(L"A", 1).ok());
    EXPECT_TRUE(run.Write(L"B", 1).ok());
    ASSERT_EQ(run.news.size(), 1u);
    EXPECT_EQ(run.news[0].kind, BackupNews::Kind::Failed);
    // The message carries the numeric code of kDiskFull.
    EXPECT_EQ(run.news[0].message,
              L"No backup of this run's changes could be written in " + kFolder + L" (error 112)");
    EXPECT_TRUE(run.files.all().empty());
    EXPECT_EQ(run.backup.path(), L"");
    // The failed backup does not stop the change from reaching the store.
    EXPECT_TRUE(run.store.Get(Hive::CurrentUser, kKey, L"B").has_value());
  }
}

}  // namespace
}  // namespace mf
