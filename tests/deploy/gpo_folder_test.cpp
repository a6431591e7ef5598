// Writing a Group Policy folder: the halves that have values, gpt.ini written or raised, an
// existing policy's other values kept, and a bad file already there leaving the folder as it
// was.
#include "deploy/gpo_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "formats/gpt_ini.h"
#include "formats/utf8.h"
#include "operations/memory_files.h"
#include "registry/store.h"

namespace mf::deploy {
namespace {

using formats::PolicyRecord;
using Bytes = std::vector<std::uint8_t>;

const std::wstring kDir = L"C:\\gpo";
const std::wstring kMachinePol = L"C:\\gpo\\Machine\\Registry.pol";
const std::wstring kUserPol = L"C:\\gpo\\User\\Registry.pol";
const std::wstring kGptIni = L"C:\\gpo\\gpt.ini";

PolicyRecord Dword(std::wstring key, std::wstring name, std::uint8_t n) {
  return formats::ValueRecord(std::move(key), std::move(name), {4, {n, 0, 0, 0}});
}

Bytes Text(std::string_view s) {
  return {s.begin(), s.end()};
}
std::string Text(const std::optional<Bytes>& b) {
  return b ? std::string(b->begin(), b->end()) : std::string("(none)");
}

std::vector<PolicyRecord> Records(const operations::MemoryFiles& files, const std::wstring& path) {
  const auto bytes = files.Content(path);
  if (!bytes) return {};
  auto parsed = formats::ParsePolicyFile(*bytes);
  EXPECT_TRUE(parsed);
  return parsed ? *parsed : std::vector<PolicyRecord>{};
}

const std::vector<PolicyRecord> kMachine{Dword(L"Software\\Policies\\A", L"X", 1)};
const std::vector<PolicyRecord> kUser{Dword(L"Software\\Policies\\B", L"Y", 0),
                                      formats::DeletionRecord(L"Software\\Policies\\B", L"Z")};

TEST(PolicyFolder, AnEmptyFolderGetsEachHalfWithValuesAndANewGptIni) {
  struct Case {
    const char* name;
    std::vector<PolicyRecord> machine;
    std::vector<PolicyRecord> user;
    formats::GptChanges changed;
  };
  for (const Case& c : {Case{"both", kMachine, kUser, {true, true}},
                        Case{"machine only", kMachine, {}, {true, false}},
                        Case{"user only", {}, kUser, {false, true}}}) {
    SCOPED_TRACE(c.name);
    operations::MemoryFiles files;
    const auto written = WritePolicyFolder(files, kDir, c.machine, c.user);
    ASSERT_TRUE(written);
    EXPECT_EQ(Records(files, kMachinePol), c.machine);
    EXPECT_EQ(Records(files, kUserPol), c.user);
    // A half without values has no file at all.
    EXPECT_EQ(files.Content(kMachinePol).has_value(), !c.machine.empty());
    EXPECT_EQ(files.Content(kUserPol).has_value(), !c.user.empty());
    EXPECT_EQ(Text(files.Content(kGptIni)), Text(formats::UpdateGptIni({}, c.changed).value()));
    EXPECT_EQ(written->files.back(), kGptIni);
    EXPECT_EQ(written->machine_records, c.machine.size());
    EXPECT_EQ(written->user_records, c.user.size());
  }
}

TEST(PolicyFolder, AnExistingPolicyKeepsItsOtherValuesAndItsVersionGoesUp) {
  operations::MemoryFiles files;
  const std::vector<PolicyRecord> existing{
      Dword(L"Software\\Policies\\Other", L"Kept", 7),
      // The same value as ours, in another letter case and with a trailing backslash: ours
      // replaces it.
      Dword(L"SOFTWARE\\POLICIES\\A\\", L"x", 9),
      formats::DeletionRecord(L"Software\\Policies\\A", L"Gone"),
      {L"Software\\Policies\\A", L"**delvals.", 1, {0x20, 0, 0, 0}},
  };
  files.Put(kMachinePol, formats::WritePolicyFile(existing).value());
  files.Put(kGptIni, Text("[General]\r\nVersion=65539\r\ndisplayName=Fleet\r\n"));
  std::vector<PolicyRecord> ours = kMachine;
  ours.push_back(Dword(L"Software\\Policies\\A", L"Gone", 1));

  ASSERT_TRUE(WritePolicyFolder(files, kDir, ours, {}));
  EXPECT_EQ(Records(files, kMachinePol),
            (std::vector<PolicyRecord>{existing[0], existing[3], ours[0], ours[1]}));
  EXPECT_FALSE(files.Content(kUserPol));
  EXPECT_EQ(Text(files.Content(kGptIni)),
            "[General]\r\nVersion=65540\r\ngPCMachineExtensionNames=[" +
                std::string(formats::kRegistryExtension) +
                std::string(formats::kMachineRegistryTool) + "]\r\ndisplayName=Fleet\r\n");
}

TEST(PolicyFolder, ABadFileAlreadyThereLeavesTheFolderAsItWas) {
  Bytes truncated = formats::WritePolicyFile(kUser).value();
  truncated.resize(truncated.size() - 3);
  struct Case {
    const char* name;
    std::wstring path;
    Bytes bytes;
    std::wstring says;
  };
  for (const Case& c : {Case{"wrong signature", kMachinePol, Text("PREG\x01\0\0\0"), L"byte 0: "},
                        Case{"record cut short", kUserPol, truncated, L"byte "}}) {
    SCOPED_TRACE(c.name);
    operations::MemoryFiles files;
    files.Put(c.path, c.bytes);
    files.Put(kGptIni, Text("[General]\r\nVersion=1\r\n"));
    const auto before = files.all();
    const auto written = WritePolicyFolder(files, kDir, kMachine, kUser);
    ASSERT_FALSE(written);
    EXPECT_TRUE(written.error().message.starts_with(c.path + L": " + c.says)) << c.name;
    EXPECT_NE(written.error().message.find(L"nothing was written"), std::wstring::npos);
    EXPECT_FALSE(written.error().partly);
    EXPECT_EQ(files.all(), before);
  }
}

// Files over an in-memory tree whose temporary files fail to take their final names from the
// `fail_from`-th on (counting from 1): the fault of a disk that fills, or a file locked,
// half-way through putting the written files in place.
class PublishFails final : public operations::Files {
 public:
  PublishFails(operations::MemoryFiles& files, int fail_from) : files_(files), left_(fail_from) {}
  std::uint32_t Read(std::wstring_view path, std::size_t max,
                     std::vector<std::uint8_t>& out) noexcept override {
    return files_.Read(path, max, out);
  }
  std::uint32_t CreateTemporary(std::wstring_view folder,
                                std::unique_ptr<operations::NewFile>& out) noexcept override {
    std::unique_ptr<operations::NewFile> inner;
    const std::uint32_t e = files_.CreateTemporary(folder, inner);
    if (e == operations::file_error::kSuccess)
      out = std::make_unique<File>(std::move(inner), left_);
    return e;
  }
  std::uint32_t OpenToAppend(std::wstring_view path, std::uint64_t keep,
                             std::unique_ptr<operations::NewFile>& out) noexcept override {
    return files_.OpenToAppend(path, keep, out);
  }
  std::uint32_t Remove(std::wstring_view path) noexcept override { return files_.Remove(path); }
  std::uint32_t CreateFolders(std::wstring_view path) noexcept override {
    return files_.CreateFolders(path);
  }
  std::uint32_t PrepareAdminFolders(std::wstring_view base, std::wstring_view path,
                                    bool create) noexcept override {
    return files_.PrepareAdminFolders(base, path, create);
  }
  std::vector<std::wstring> List(std::wstring_view folder) noexcept override {
    return files_.List(folder);
  }

 private:
  class File final : public operations::NewFile {
   public:
    File(std::unique_ptr<operations::NewFile> inner, int& left)
        : inner_(std::move(inner)), left_(left) {}
    std::uint32_t Append(std::span<const std::uint8_t> bytes, bool flush) noexcept override {
      return inner_->Append(bytes, flush);
    }
    std::uint32_t Publish(std::wstring_view path, bool replace) noexcept override {
      if (--left_ <= 0) return operations::file_error::kDiskFull;
      return inner_->Publish(path, replace);
    }
    [[nodiscard]] const std::wstring& path() const noexcept override { return inner_->path(); }

   private:
    std::unique_ptr<operations::NewFile> inner_;
    int& left_;
  };

  operations::MemoryFiles& files_;
  int left_;
};

// Every file is written under a temporary name before any takes its place: whichever write
// fails, every file stays as it was, and no temporary is left behind.
TEST(PolicyFolder, AFileThatCannotBeWrittenLeavesEveryFileAsItWas) {
  const Bytes old_gpt = Text("[General]\r\nVersion=1\r\n");
  for (const operations::MemoryFiles::Call call :
       {operations::MemoryFiles::Call::CreateTemporary, operations::MemoryFiles::Call::Write,
        operations::MemoryFiles::Call::CreateFolders}) {
    operations::MemoryFiles files;
    files.Put(kGptIni, old_gpt);
    files.Fail(call, operations::file_error::kAccessDenied);
    const auto written = WritePolicyFolder(files, kDir, kMachine, kUser);
    ASSERT_FALSE(written);
    EXPECT_TRUE(written.error().message.starts_with(kMachinePol + L": cannot be written (error 5)"))
        << formats::ToUtf8(written.error().message);
    EXPECT_FALSE(written.error().partly);
    EXPECT_EQ(files.all().size(), 1u);  // gpt.ini as it was, and nothing else
    EXPECT_EQ(files.Content(kGptIni), old_gpt);
  }
}

// A replacement that fails stops there; the message and the fault name exactly the files that
// hold their new content already, and those after it, gpt.ini last, keep their old content.
TEST(PolicyFolder, AReplacementThatFailsNamesTheFilesAlreadyChanged) {
  const Bytes old_user = formats::WritePolicyFile(kUser).value();
  const Bytes old_gpt = Text("[General]\r\nVersion=1\r\n");
  const struct {
    int fail_from;
    std::vector<std::wstring> changed;
  } cases[] = {{1, {}}, {2, {kMachinePol}}, {3, {kMachinePol, kUserPol}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fail_from);
    operations::MemoryFiles memory;
    memory.Put(kUserPol, old_user);
    memory.Put(kGptIni, old_gpt);
    PublishFails files(memory, c.fail_from);
    const std::vector<PolicyRecord> user{Dword(L"Software\\Policies\\B", L"New", 1)};
    const auto written = WritePolicyFolder(files, kDir, kMachine, user);
    ASSERT_FALSE(written);
    const FolderFault& fault = written.error();
    EXPECT_TRUE(fault.partly);
    EXPECT_EQ(fault.changed, c.changed);
    for (const std::wstring& path : c.changed) {
      EXPECT_NE(fault.message.find(L"\n  " + path), std::wstring::npos)
          << formats::ToUtf8(fault.message);
    }
    EXPECT_EQ(fault.message.find(L"nothing was changed") != std::wstring::npos, c.changed.empty());
    EXPECT_EQ(memory.Content(kMachinePol).has_value(), c.fail_from > 1);
    EXPECT_EQ(memory.Content(kUserPol) == old_user, c.fail_from <= 2);
    EXPECT_EQ(memory.Content(kGptIni), old_gpt);
    std::size_t temporaries = 0;
    for (const auto& [path, bytes] : memory.all()) temporaries += path.ends_with(L".tmp");
    EXPECT_EQ(temporaries, 0u);
  }
}

// A temporary name taken already (by a run that crashed, or by anyone, a link included) is
// never written over nor through: the next free one is used.
TEST(PolicyFolder, ATemporaryNameTakenAlreadyIsLeftAlone) {
  operations::MemoryFiles files;
  const std::wstring taken = kDir + L"\\Machine\\~mf-1.tmp";
  files.Put(taken, Text("someone else's"));
  files.PlantLink(kDir + L"\\Machine\\~mf-2.tmp");
  ASSERT_TRUE(WritePolicyFolder(files, kDir, kMachine, {}));
  EXPECT_EQ(Text(files.Content(taken)), "someone else's");
  EXPECT_FALSE(files.Content(kDir + L"\\Machine\\~mf-2.tmp"));
  EXPECT_EQ(Records(files, kMachinePol), kMachine);
}

}  // namespace
}  // namespace mf::deploy
