// Backups, export and import against the real registry and files under Wine, and against
// Wine's own reg.exe: it imports our export to the same values, and our import takes a file
// it exported from a key of our settings.
#include <windows.h>

#include <gtest/gtest.h>

#include "formats/reg_file.h"
#include "operations/run_log.h"
#include "operations/run_recorder.h"
#include "operations/undo_run.h"
#include "operations/export_settings.h"
#include "operations/import_settings.h"
#include "operations/win32_files.h"
#include "registry/journal.h"
#include "registry/memory_store.h"
#include "registry/value_text.h"
#include "registry/win32_store.h"
#include "support/reg_exe.h"
#include "tweaks/settings_index.h"

namespace mf {
namespace {

using registry::Hive;
using registry::RawValue;

using Snapshot = std::vector<std::pair<registry::ValuePath, std::optional<RawValue>>>;

// Every value the settings write, as the real registry holds it.
Snapshot Take(registry::Store& store) {
  registry::Gateway gateway(store);
  Snapshot out;
  for (const auto& s : tweaks::AllSettings()) {
    for (auto& v : tweaks::WrittenValues(s, gateway)) {
      RawValue raw;
      const bool present = store.QueryValue(v.hive, v.key, v.value, raw).ok();
      out.emplace_back(std::move(v), present ? std::optional(raw) : std::nullopt);
    }
  }
  return out;
}

void PutBack(registry::Store& store, const Snapshot& snapshot) {
  for (const auto& [path, value] : snapshot) {
    if (value) {
      (void)store.SetValue(path.hive, path.key, path.value,
                           static_cast<registry::ValueType>(value->type), value->data.data(),
                           value->data.size());
    } else {
      (void)store.DeleteValue(path.hive, path.key, path.value);
    }
  }
}

void ExpectSame(const Snapshot& a, const Snapshot& b) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    const std::wstring path = registry::ValuePathText(a[i].first);
    ASSERT_EQ(a[i].second.has_value(), b[i].second.has_value())
        << std::string(path.begin(), path.end());
    if (a[i].second) {
      EXPECT_EQ(a[i].second->type, b[i].second->type) << std::string(path.begin(), path.end());
      EXPECT_EQ(a[i].second->data, b[i].second->data) << std::string(path.begin(), path.end());
    }
  }
}

class RealOperations : public ::testing::Test {
 protected:
  void SetUp() override {
    original_ = Take(store_);
    wchar_t dir[MAX_PATH];
    ASSERT_NE(GetTempPathW(MAX_PATH, dir), 0u);
    folder_ = std::wstring(dir) + L"marrowfen-operations-" + std::to_wstring(GetCurrentProcessId());
    ASSERT_EQ(files_.CreateFolders(folder_), 0u);
  }
  void TearDown() override {
    PutBack(store_, original_);
    for (const auto& name : files_.List(folder_)) (void)files_.Remove(folder_ + L"\\" + name);
    RemoveDirectoryW(folder_.c_str());
  }

  // Every third value of the settings present, in turn a DWORD, a string and a MULTI_SZ.
  void SeedVaried() {
    int n = 0;
    for (const auto& [path, value] : original_) {
      const RawValue v = n % 4 == 0
                             ? RawValue{4, registry::DwordBytes(static_cast<std::uint32_t>(n))}
                         : n % 4 == 1 ? RawValue{1, registry::StringBytes(L"text \\ \"q\" \x4E2D")}
                         : n % 4 == 2 ? RawValue{7, {'a', 0, 0, 0, 0, 0}}
                                      : RawValue{};
      if (n++ % 4 == 3) {
        (void)store_.DeleteValue(path.hive, path.key, path.value);
      } else {
        ASSERT_TRUE(store_
                        .SetValue(path.hive, path.key, path.value,
                                  static_cast<registry::ValueType>(v.type), v.data.data(),
                                  v.data.size())
                        .ok());
      }
    }
  }
  void ChangeEverything() {
    for (const auto& [path, value] : original_) {
      const auto bytes = registry::StringBytes(L"changed");
      ASSERT_TRUE(store_
                      .SetValue(path.hive, path.key, path.value, registry::ValueType::String,
                                bytes.data(), bytes.size())
                      .ok());
    }
  }

  registry::Win32Store store_;
  operations::Win32Files files_;
  Snapshot original_;
  std::wstring folder_;
};

TEST_F(RealOperations, TheRunIsRecordedThroughTheRealFileSystemBeforeEachChange) {
  const operations::RunStore where{folder_ + L"\\Backups", folder_, true};
  operations::RunRecorder recorder(files_, where, operations::UtcNow);
  recorder.SetDefaultKind(operations::RunKind::Window);
  registry::Journal journal(store_);
  journal.SetListener(&recorder);
  std::vector<operations::RunNews> news;
  recorder.on_news = [&news](const operations::RunNews& n) { news.push_back(n); };
  registry::Gateway gateway(journal);
  constexpr registry::ValueLocation a =
      L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Windows\\System\\DisableCMD";
  constexpr registry::ValueLocation b =
      L"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main\\Start Page";
  // Both values absent at first (whatever earlier runs left), so that both writes change them.
  for (const auto& p : {a, b}) (void)store_.DeleteValue(p.hive, p.key, p.value);
  const Snapshot before = Take(store_);
  ASSERT_TRUE(gateway.WriteDwordValue(a, 1).ok());
  ASSERT_TRUE(gateway.WriteStringValue(b, L"http://backup.test/").ok());

  ASSERT_EQ(news.size(), 1u);
  EXPECT_TRUE(news[0].started);
  EXPECT_EQ(recorder.path(), where.folder + L"\\run-000001.reg");
  EXPECT_EQ(files_.List(where.folder).size(), 1u) << "no temporary file is left";
  // Read while the run still has it open: both records are there.
  const auto log = operations::RunLog::Read(files_, where.folder);
  ASSERT_EQ(log.runs().size(), 1u);
  EXPECT_EQ(log.runs()[0].file.values.size(), 2u);
  recorder.Finish(operations::RunEnd::Finished);
  std::vector<std::uint8_t> bytes;
  ASSERT_EQ(files_.Read(recorder.path(), 1 << 20, bytes), 0u);
  ASSERT_TRUE(formats::ParseRegFile(bytes).ok()) << "Registry Editor can read it";

  // Another run cannot take the same name, nor write over what it holds.
  std::unique_ptr<operations::NewFile> other;
  ASSERT_EQ(files_.CreateTemporary(where.folder, other), 0u);
  ASSERT_EQ(other->Append(std::vector<std::uint8_t>{'x'}, true), 0u);
  EXPECT_EQ(other->Publish(recorder.path(), false), operations::file_error::kFileExists);
  other.reset();
  EXPECT_EQ(files_.List(where.folder).size(), 1u) << "the unpublished temporary file is gone";
  std::vector<std::uint8_t> again;
  ASSERT_EQ(files_.Read(recorder.path(), 1 << 20, again), 0u);
  EXPECT_EQ(again, bytes);
  // The administrators' folder made for it is accepted when opened again.
  EXPECT_EQ(files_.PrepareAdminFolders(where.base, where.folder, false), 0u);
  // A plain file where a folder should be is refused, not taken for a folder.
  ASSERT_EQ(
      operations::WriteAtomically(files_, folder_ + L"\\Plain", std::vector<std::uint8_t>{'x'}),
      0u);
  EXPECT_EQ(files_.CreateFolders(folder_ + L"\\Plain\\Backups"),
            operations::file_error::kNotAFolder);
  EXPECT_EQ(files_.PrepareAdminFolders(folder_, folder_ + L"\\Plain", true),
            operations::file_error::kNotAFolder);
  (void)files_.Remove(folder_ + L"\\Plain");

  // The run's file puts back what the run changed, as a run of its own.
  operations::RunRecorder later(files_, where, operations::UtcNow);
  registry::Gateway plain(store_);
  const auto restored = operations::RestoreFile(later, plain, store_, recorder.path());
  EXPECT_TRUE(restored.ok()) << std::string(restored.message.begin(), restored.message.end());
  ExpectSame(Take(store_), before);
  for (const auto& name : files_.List(where.folder))
    (void)files_.Remove(where.folder + L"\\" + name);
  RemoveDirectoryW(where.folder.c_str());
}

TEST_F(RealOperations, RegExeImportsOurExportToTheSameValues) {
  SeedVaried();
  const Snapshot seeded = Take(store_);
  registry::Gateway gateway(store_);
  const std::wstring file = folder_ + L"\\export.reg";
  const auto exported = operations::ExportSettingsTo(gateway, files_, file);
  ASSERT_TRUE(exported.ok()) << std::string(exported.message.begin(), exported.message.end());
  ChangeEverything();
  ASSERT_EQ(test::RunRegExe(L"import \"" + file + L"\" /reg:64"), 0);
  ExpectSame(Take(store_), seeded);
}

TEST_F(RealOperations, OurImportTakesWhatRegExeExportsFromAKeyOfOurSettings) {
  const std::wstring key = L"Software\\Policies\\Microsoft\\Internet Explorer\\Control Panel";
  // The key holds values of our settings only.
  RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str());
  registry::Gateway gateway(store_);
  for (const wchar_t* name : {L"ContentTab", L"GeneralTab", L"Proxy", L"Connwiz Admin Lock"}) {
    ASSERT_TRUE(gateway.WriteDwordValue({registry::Hive::CurrentUser, key, name}, 1).ok());
  }
  const Snapshot seeded = Take(store_);
  const std::wstring file = folder_ + L"\\reg-export.reg";
  ASSERT_EQ(test::RunRegExe(L"export \"HKCU\\" + key + L"\" \"" + file + L"\" /y /reg:64"), 0);
  ChangeEverything();
  const Snapshot changed = Take(store_);

  registry::Journal journal(store_);
  registry::Gateway through(journal);
  const auto imported = operations::ImportSettingsFrom(through, files_, file);
  ASSERT_TRUE(imported.ok()) << std::string(imported.message.begin(), imported.message.end());
  EXPECT_EQ(imported.changed, 4u);
  for (std::size_t i = 0; i < seeded.size(); ++i) {
    // The file holds the four values of the key: those come back, the rest stay changed.
    const bool in_file = seeded[i].first.key == key && seeded[i].second.has_value();
    const auto& expected = in_file ? seeded[i].second : changed[i].second;
    const auto now = Take(store_)[i].second;
    ASSERT_EQ(now.has_value(), expected.has_value());
    if (now) {
      EXPECT_EQ(now->data, expected->data);
    }
  }
}

}  // namespace
}  // namespace mf
