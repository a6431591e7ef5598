// A Group Policy file taken as the .reg file of the same values: the hive from its folder,
// deletions, commands no setting gives, and faults with their byte offset.
#include "deploy/policy_import.h"

#include <gtest/gtest.h>

#include "formats/policy_file.h"
#include "formats/reg_file.h"

namespace mf::deploy {
namespace {

using registry::Hive;

// The hive comes from the folder that directly holds the file: Machine gives the machine hive and
// User the user hive. Letter case does not matter, either slash works, and the file need not be
// named Registry.pol. A file in any other folder, or in no folder, gets no hive.
TEST(PolicyImport, TheFolderNamesTheHive) {
  struct Case {
    std::wstring path;
    std::optional<Hive> hive;
  };
  for (const Case& c :
       {Case{L"C:\\gpo\\Machine\\Registry.pol", Hive::LocalMachine},
        Case{L"\\\\dc\\SYSVOL\\x\\machine\\registry.pol", Hive::LocalMachine},
        Case{L"D:\\User\\fleet.pol", Hive::CurrentUser},
        Case{L"User/Registry.pol", Hive::CurrentUser},
        Case{L"C:Machine\\Registry.pol", Hive::LocalMachine},
        Case{L"C:\\gpo\\Registry.pol", std::nullopt},
        Case{L"C:\\Machines\\Registry.pol", std::nullopt}, Case{L"Registry.pol", std::nullopt}}) {
    EXPECT_EQ(HiveOfPolicyFile(c.path), c.hive) << std::string(c.path.begin(), c.path.end());
  }
}

TEST(PolicyImport, RecordsBecomeTheValuesAndDeletionsOfARegFile) {
  const std::vector<formats::PolicyRecord> records{
      formats::ValueRecord(L"Software\\Policies\\A", L"X", {4, {1, 0, 0, 0}}),
      formats::DeletionRecord(L"Software\\Policies\\A", L"Y"),
      formats::ValueRecord(L"Software\\B\\", L"", {1, {L'z', 0, 0, 0}}),
  };
  // The User folder in the path puts every key under the current-user root.
  const auto reg =
      PolicyFileAsReg(L"C:\\gpo\\User\\Registry.pol", formats::WritePolicyFile(records).value());
  ASSERT_TRUE(reg);
  const auto file = formats::ParseRegFile(*reg);
  ASSERT_TRUE(file);
  using formats::RegKey;
  using formats::RegRoot;
  using formats::RegValue;
  EXPECT_EQ(file->keys, (std::vector<RegKey>{
                            {RegRoot::CurrentUser,
                             L"Software\\Policies\\A",
                             false,
                             {RegValue{L"X", false, {4, {1, 0, 0, 0}}}, RegValue{L"Y", true, {}}}},
                            {RegRoot::CurrentUser,
                             L"Software\\B",
                             false,
                             {RegValue{L"", false, {1, {L'z', 0, 0, 0}}}}},
                        }));
}

TEST(PolicyImport, RefusedFiles) {
  std::vector<std::uint8_t> bad_signature = formats::WritePolicyFile({}).value();
  // Changing one byte of the signature makes the header wrong, so the fault is reported at byte 0.
  bad_signature[3] = 'G';
  const auto delvals =
      formats::WritePolicyFile(std::vector<formats::PolicyRecord>{
                                   {L"Software\\Policies\\A", L"**delvals.", 1, {0x20, 0, 0, 0}}})
          .value();
  std::vector<std::uint8_t> unterminated =
      formats::WritePolicyFile(
          std::vector<formats::PolicyRecord>{formats::ValueRecord(L"K", L"V", {4, {1, 0, 0, 0}})})
          .value();
  // The header is 8 bytes and '[' takes two more, so the key begins at byte 10, where the missing
  // NUL is reported.
  unterminated.resize(12);  // the header, '[' and "K": the key's NUL is missing
  struct Case {
    const char* name;
    std::wstring path;
    std::vector<std::uint8_t> bytes;
    std::wstring starts;
  };
  for (const Case& c : {
           // The **delvals. record parses, but it is refused as a command. The "no hive" case uses
           // the same bytes yet expects the hive message, so the path is checked before the
           // records.
           Case{"wrong signature", L"C:\\Machine\\Registry.pol", bad_signature, L"byte 0: "},
           Case{"key without its NUL", L"C:\\Machine\\Registry.pol", unterminated, L"byte 10: "},
           Case{"a command no setting gives", L"C:\\Machine\\Registry.pol", delvals,
                L"the record Software\\Policies\\A\\**delvals. is a Group Policy command"},
           Case{"no hive", L"C:\\gpo\\Registry.pol", delvals, L"a Group Policy file holds"},
       }) {
    const auto reg = PolicyFileAsReg(c.path, c.bytes);
    ASSERT_FALSE(reg) << c.name;
    EXPECT_TRUE(reg.error().starts_with(c.starts))
        << c.name << ": " << std::string(reg.error().begin(), reg.error().end());
  }
}

}  // namespace
}  // namespace mf::deploy
