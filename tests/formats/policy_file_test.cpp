/*
 * Tests the PReg policy file writer and reader. WritePolicyFile turns a list of PolicyRecord into
 * bytes. ParsePolicyFile turns bytes back into records, or into an error that carries the byte
 * offset of the fault. ValueRecord, DeletionRecord and DeletedValueName build records and read
 * deletion names. kFile pins the exact layout, the round trips cover every kind of record, and the
 * fault cases cut or change kFile at its marked offsets to reach each refusal.
 */
#include "formats/policy_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "registry/value_text.h"
#include "test_text.h"

namespace mf::formats {
namespace {

using registry::ValueType;
using Bytes = std::vector<std::uint8_t>;
using test::Narrow;

// Record types are kept as raw 32-bit numbers, so the enum is converted once here; other numbers
// such as 0xFFFFFFFF are also written and read.
constexpr auto kString = static_cast<std::uint32_t>(ValueType::String);
constexpr auto kDword = static_cast<std::uint32_t>(ValueType::Dword);
constexpr auto kBinary = static_cast<std::uint32_t>(ValueType::Binary);

// Three records, every byte spelled out: [P\Q;N;4;4;1], [P;**del.N;1;4;" "], [é;;3;1;AB].
const Bytes kFile = {
    0x50, 0x52, 0x65, 0x67, 0x01, 0x00, 0x00, 0x00,  // "PReg", version 1
    // offset 8
    0x5B, 0x00,                                      // [
    0x50, 0x00, 0x5C, 0x00, 0x51, 0x00, 0x00, 0x00,  // P\Q NUL   (offset 10)
    0x3B, 0x00,                                      // ;         (18)
    0x4E, 0x00, 0x00, 0x00,                          // N NUL     (20)
    0x3B, 0x00,                                      // ;         (24)
    0x04, 0x00, 0x00, 0x00,                          // REG_DWORD (26)
    0x3B, 0x00,                                      // ;         (30)
    0x04, 0x00, 0x00, 0x00,                          // size 4    (32)
    0x3B, 0x00,                                      // ;         (36)
    0x01, 0x00, 0x00, 0x00,                          // 1         (38)
    0x5D, 0x00,                                      // ]         (42)
    // offset 44
    0x5B, 0x00, 0x50, 0x00, 0x00, 0x00, 0x3B, 0x00,  // [P NUL ;
    0x2A, 0x00, 0x2A, 0x00, 0x64, 0x00, 0x65, 0x00,  // **de
    0x6C, 0x00, 0x2E, 0x00, 0x4E, 0x00, 0x00, 0x00,  // l.N NUL
    0x3B, 0x00, 0x01, 0x00, 0x00, 0x00, 0x3B, 0x00,  // ; REG_SZ ;
    0x04, 0x00, 0x00, 0x00, 0x3B, 0x00,              // size 4 ;
    0x20, 0x00, 0x00, 0x00, 0x5D, 0x00,              // " " NUL ]
    // offset 88
    0x5B, 0x00, 0xE9, 0x00, 0x00, 0x00, 0x3B, 0x00,  // [é NUL ;
    0x00, 0x00, 0x3B, 0x00,                          // NUL ; (the default value)
    0x03, 0x00, 0x00, 0x00, 0x3B, 0x00,              // REG_BINARY ;
    0x01, 0x00, 0x00, 0x00, 0x3B, 0x00,              // size 1 ;
    0xAB, 0x5D, 0x00,                                // AB ]  (odd: ']' at an odd offset)
};

// These are the records in kFile, in order. DeletionRecord expands to the "**del.N" name with a
// string of one blank and its NUL, and the last record is a one-byte binary default value under a
// non-ASCII key.
std::vector<PolicyRecord> FileRecords() {
  return {
      ValueRecord(L"P\\Q", L"N", {kDword, {1, 0, 0, 0}}),
      DeletionRecord(L"P", L"N"),
      ValueRecord(L"\u00e9", L"", {kBinary, {0xAB}}),
  };
}

// Writing must produce exactly kFile, and parsing kFile must give the records back. Both
// directions therefore agree on little-endian UTF-16 names with their NUL, ';' separators, and a
// data area with no padding, which leaves the last ']' at an odd offset.
TEST(PolicyFile, WritesAndReadsAHandMadeFileByteForByte) {
  const auto written = WritePolicyFile(FileRecords());
  ASSERT_TRUE(written.ok()) << Narrow(written.error().message);
  EXPECT_EQ(*written, kFile);
  const auto parsed = ParsePolicyFile(kFile);
  ASSERT_TRUE(parsed.ok()) << parsed.error().offset << ": " << Narrow(parsed.error().message);
  EXPECT_EQ(*parsed, FileRecords());
}

// The list covers names beyond U+FFFF, separators and brackets in names and data, odd-length and
// empty data, an unknown type with 1000 bytes, an empty key and name, and "**" names built
// directly rather than through DeletionRecord. All must parse back equal and in order.
TEST(PolicyFile, RecordsOfEveryKindReadBackAsWritten) {
  const std::vector<PolicyRecord> records = {
      ValueRecord(L"Software\\Policies\\Microsoft\\Windows\\System", L"DisableCMD",
                  {kDword, {2, 0, 0, 0}}),
      ValueRecord(L"Software\\Policies\\Gr\u00fc\u00dfe \u65e5\u672c \U0001F600", L"\u00e9t\u00e9",
                  {kString, registry::StringValueBytes(L"\u0391\u03b2 \U0001F600")}),
      ValueRecord(L"K", L"odd", {kString, {0x61, 0x00, 0x62}}),
      ValueRecord(L"K", L"semicolons;and]brackets[", {kBinary, {0x3B, 0x00, 0x5D, 0x00}}),
      ValueRecord(L"K", L"empty", {kBinary, {}}),
      ValueRecord(L"K", L"type ffffffff", {0xFFFFFFFFu, Bytes(1000, 0x5A)}),
      ValueRecord(L"", L"", {0, {}}),
      DeletionRecord(L"K", L""),
      DeletionRecord(L"K", L"with.dots"),
      {L"K", L"**delvals.", kString, registry::StringValueBytes(L" ")},
      {L"K", L"**DeleteValues", kString, registry::StringValueBytes(L"a;b")},
      {L"K", L"**SecureKey", kDword, {1, 0, 0, 0}},
  };
  const auto written = WritePolicyFile(records);
  ASSERT_TRUE(written.ok()) << Narrow(written.error().message);
  const auto parsed = ParsePolicyFile(*written);
  ASSERT_TRUE(parsed.ok()) << parsed.error().offset << ": " << Narrow(parsed.error().message);
  EXPECT_EQ(*parsed, records);

  // An empty list writes only the 8-byte header (the first 8 bytes of kFile), which parses to no
  // records.
  const auto none = WritePolicyFile({});
  ASSERT_TRUE(none.ok());
  EXPECT_EQ(*none, Bytes(kFile.begin(), kFile.begin() + 8));
  const auto empty = ParsePolicyFile(*none);
  ASSERT_TRUE(empty.ok());
  EXPECT_TRUE(empty->empty());
}

// DeletionRecord puts "**del." before the name and stores a string-type blank with its NUL
// terminator. DeletedValueName matches that prefix in any case and returns the rest, which may be
// empty or hold more dots. Other "**" names, a single star and a bare "**del" give nullopt.
TEST(PolicyFile, DeletionRecordsNameTheValueTheyDelete) {
  const PolicyRecord deletion = DeletionRecord(L"Software\\Policies\\X", L"NoRun");
  EXPECT_EQ(deletion.key, L"Software\\Policies\\X");
  EXPECT_EQ(deletion.value, L"**del.NoRun");
  EXPECT_EQ(deletion.type, kString);
  EXPECT_EQ(deletion.data, (Bytes{0x20, 0x00, 0x00, 0x00}));

  const std::vector<std::pair<std::wstring, std::optional<std::wstring>>> cases = {
      {L"**del.NoRun", L"NoRun"},
      {L"**DEL.NoRun", L"NoRun"},
      {L"**Del.", L""},
      {L"**del.a.b", L"a.b"},
      {L"**delvals.", std::nullopt},
      {L"**DeleteValues", std::nullopt},
      {L"*del.NoRun", std::nullopt},
      {L"NoRun", std::nullopt},
      {L"**del", std::nullopt},
  };
  for (const auto& [value, deleted] : cases) {
    SCOPED_TRACE(Narrow(value));
    EXPECT_EQ(DeletedValueName({L"K", value, kString, {}}), deleted);
  }
}

// Keeps only the header and the first record (bytes 0 to 43), then changes one byte, so the fault
// lies in that record.
Bytes Changed(std::size_t offset, std::uint8_t byte) {
  Bytes b(kFile.begin(), kFile.begin() + 44);
  b.at(offset) = byte;
  return b;
}
// Keeps a prefix of the whole of kFile, so the file ends inside a field.
Bytes Cut(std::size_t size) {
  return Bytes(kFile.begin(), kFile.begin() + size);
}

// A field cut short is reported at its start (Cut(16) stops inside the key that starts at 10), and
// a wrong separator at its own offset. A size of 7 or of 0xFFFFFFFF at offset 32 asks for more
// bytes than remain. The lone 0x5B at 44 is only half of a UTF-16 '[', and Cut(87) leaves only
// half of the second record's ']' at 86.
TEST(PolicyFile, BadFilesAreRefusedWithTheOffsetOfTheFault) {
  struct Case {
    const char* label;
    Bytes file;
    std::size_t offset;
    std::wstring says;
  };
  Bytes stray = Cut(44);
  stray.push_back(0x5B);
  Bytes huge_size = Cut(44);
  huge_size[32] = huge_size[33] = huge_size[34] = huge_size[35] = 0xFF;
  const std::vector<Case> cases = {
      {"empty file", {}, 0, L"PReg"},
      {"wrong signature", Changed(0, 'p'), 0, L"PReg"},
      {"a signature alone", Cut(4), 4, L"version"},
      {"header cut short", Cut(6), 4, L"version"},
      {"wrong version", Changed(4, 2), 4, L"version 2"},
      {"missing '['", Changed(8, '('), 8, L"'['"},
      {"key without its NUL", Cut(16), 10, L"key has no terminating NUL"},
      {"missing ';' after the key", Changed(18, ','), 18, L"';'"},
      {"name without its NUL", Cut(22), 20, L"value name has no terminating NUL"},
      {"missing ';' after the name", Changed(24, ','), 24, L"';'"},
      {"type cut short", Cut(28), 26, L"type"},
      {"missing ';' after the type", Changed(30, ','), 30, L"';'"},
      {"size cut short", Cut(34), 32, L"size"},
      {"missing ';' after the size", Changed(36, ','), 36, L"';'"},
      {"size past the end", Changed(32, 7), 32, L"runs past the end"},
      {"size of 4 GiB", huge_size, 32, L"runs past the end"},
      {"missing ']'", Changed(42, '}'), 42, L"']'"},
      {"']' cut in half", Cut(43), 42, L"']'"},
      {"a stray byte after a record", stray, 44, L"'['"},
      {"a fault in a later record", Cut(87), 86, L"']'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const auto parsed = ParsePolicyFile(c.file);
    ASSERT_FALSE(parsed.ok());
    EXPECT_EQ(parsed.error().offset, c.offset) << Narrow(parsed.error().message);
    EXPECT_NE(parsed.error().message.find(c.says), std::wstring::npos)
        << Narrow(parsed.error().message);
  }
}

// The overhead is the header (8), '[' (2), key "K" with its NUL (4), ';' (2), the empty name's NUL
// (2), ';' (2), type (4), ';' (2), size (4), ';' (2) and ']' (2): 34 bytes. Data of
// kMaxPolicyFileBytes − 34 therefore makes the file exactly the limit.
TEST(PolicyFile, SizeLimitAndUnwritableNames) {
  // One record whose data fills the file up to the limit reads; one byte more is refused.
  const std::size_t overhead = 8 + 2 + 4 + 2 + 2 + 2 + 4 + 2 + 4 + 2 + 2;  // key "K", name ""
  std::vector<PolicyRecord> records = {
      ValueRecord(L"K", L"", {kBinary, Bytes(kMaxPolicyFileBytes - overhead, 0x11)})};
  const auto at_limit = WritePolicyFile(records);
  ASSERT_TRUE(at_limit.ok());
  EXPECT_EQ(at_limit->size(), kMaxPolicyFileBytes);
  EXPECT_TRUE(ParsePolicyFile(*at_limit).ok());
  Bytes over = *at_limit;
  over.push_back(0);
  // One byte past the limit is refused at offset 0, before any record is read. The writer likewise
  // refuses the record once its data grows by one byte.
  const auto refused = ParsePolicyFile(over);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().offset, 0u);
  records[0].data.push_back(0x11);
  EXPECT_FALSE(WritePolicyFile(records).ok());

  // A NUL would end the key or name early: nothing is written.
  using Records = std::vector<PolicyRecord>;
  // Keys and names end at a NUL in the file, so an embedded NUL could not be read back. The writer
  // refuses both cases rather than writing them.
  EXPECT_FALSE(WritePolicyFile(Records{ValueRecord(std::wstring(L"a\0b", 3), L"v", {})}).ok());
  EXPECT_FALSE(WritePolicyFile(Records{ValueRecord(L"K", std::wstring(L"v\0w", 3), {})}).ok());
}

}  // namespace
}  // namespace mf::formats
