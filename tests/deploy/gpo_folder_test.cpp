// Writing a Group Policy folder: the halves that have values, gpt.ini written or raised, an
// existing policy's other values kept, and a bad file already there leaving the folder as it
// was.
#include "deploy/gpo_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/gpt_ini.h"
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
    EXPECT_EQ(Text(files.Content(kGptIni)), Text(formats::UpdateGptIni({}, c.changed)));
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
    EXPECT_TRUE(written.error().starts_with(c.path + L": " + c.says)) << c.name;
    EXPECT_NE(written.error().find(L"nothing was written"), std::wstring::npos);
    EXPECT_EQ(files.all(), before);
  }
}

TEST(PolicyFolder, AFileThatCannotBeWrittenIsNamed) {
  operations::MemoryFiles files;
  files.Fail(operations::MemoryFiles::Call::Write, operations::file_error::kAccessDenied);
  const auto written = WritePolicyFolder(files, kDir, kMachine, {});
  ASSERT_FALSE(written);
  EXPECT_TRUE(written.error().starts_with(kMachinePol + L": cannot be written (error 5)"));
  EXPECT_FALSE(files.Content(kGptIni));
}

}  // namespace
}  // namespace mf::deploy
