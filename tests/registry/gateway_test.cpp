// Gateway behaviour, run against every store this build has: the in-memory registry and,
// in the Windows build under Wine, the real registry.
#include "registry/gateway.h"

#include <gtest/gtest.h>

#include "registry/memory_store.h"
#include "support/test_stores.h"
#include "support/value_at.h"

namespace mf {
namespace {

using registry::Hive;
using registry::RawValue;
using registry::ValueType;
using test::Backend;

// Ends with a backslash, so paths are built as kRoot + L"Read\\v", while kKey + sub needs a sub
// that starts with a backslash, as in L"\\Read".
const std::wstring kRoot = test::kScratchPath;         // HKEY_CURRENT_USER\...\MarrowfenTest\ .
const std::wstring kKey = L"Software\\MarrowfenTest";  // the same key, below the hive

class GatewayTest : public ::testing::TestWithParam<Backend> {
 protected:
  // store_ is declared before gw_, so it is built first and gw_ can take *store_; each test gets a
  // fresh store of the backend under test.
  GatewayTest() : store_(test::MakeStore(GetParam())), gw_(*store_) {}

  // Writes straight to the store, past the gateway, so the read tests check only the gateway's
  // reading.
  void Seed(const std::wstring& sub, const std::wstring& name, ValueType type,
            std::vector<std::uint8_t> bytes) {
    ASSERT_TRUE(
        store_->SetValue(Hive::CurrentUser, kKey + sub, name, type, bytes.data(), bytes.size())
            .ok());
  }
  // The type starts as 0xFFFF and the query's outcome is dropped, so a test expecting 0xFFFFu is
  // checking that the query filled in nothing for that name.
  RawValue Raw(const std::wstring& sub, const std::wstring& name) {
    RawValue v;
    v.type = 0xFFFF;
    (void)store_->QueryValue(Hive::CurrentUser, kKey + sub, name, v);
    return v;
  }
  // Key existence is asked through a helper that is given the backend as well as the store.
  bool Exists(const std::wstring& sub) {
    return test::KeyExists(GetParam(), *store_, Hive::CurrentUser, kKey + sub);
  }

  std::unique_ptr<registry::Store> store_;
  registry::Gateway gw_;
};

// Narrows each int to one byte, for raw data that the DwordBytes and StringBytes helpers would not
// produce.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> list) {
  std::vector<std::uint8_t> out;
  for (int b : list) out.push_back(static_cast<std::uint8_t>(b));
  return out;
}

struct ReadCase {
  const char* label;
  ValueType type;
  std::vector<std::uint8_t> bytes;
  std::wstring expected;
};

// Only a Dword of exactly four bytes and the String and ExpandString types read as text; every
// other type or size reads as empty.
TEST_P(GatewayTest, ReadsEveryKindOfValueAsText) {
  const std::vector<ReadCase> cases = {
      {"dword 4", ValueType::Dword, registry::DwordBytes(4), L"4"},
      {"dword 100", ValueType::Dword, registry::DwordBytes(100), L"100"},
      {"dword max", ValueType::Dword, registry::DwordBytes(0xFFFFFFFFu), L"4294967295"},
      {"string", ValueType::String, registry::StringBytes(L"yes"), L"yes"},
      {"empty string", ValueType::String, registry::StringBytes(L""), L""},
      {"expand string stays unexpanded", ValueType::ExpandString,
       registry::StringBytes(L"%SystemRoot%\\x"), L"%SystemRoot%\\x"},
      {"string without terminator", ValueType::String, Bytes({'a', 0, 'b', 0, 'c', 0}), L"abc"},
      {"string with embedded NUL", ValueType::String, Bytes({'a', 0, 0, 0, 'b', 0, 0, 0}), L"a"},
      {"string with odd byte count", ValueType::String, Bytes({'a', 0, 'b'}), L"a"},
      {"binary", ValueType::Binary, Bytes({'1', 0, 0, 0}), L""},
      {"multi string", ValueType::MultiString, Bytes({'1', 0, 0, 0, 0, 0}), L""},
      {"qword", ValueType::Qword, Bytes({1, 0, 0, 0, 0, 0, 0, 0}), L""},
      {"none", ValueType::None, Bytes({'1', 0}), L""},
      {"dword of 3 bytes", ValueType::Dword, Bytes({1, 0, 0}), L""},
      {"dword of 0 bytes", ValueType::Dword, {}, L""},
      {"big-endian dword", ValueType::DwordBigEndian, Bytes({0, 0, 0, 1}), L""},
  };
  // Every case is written to the same value Read\v, overwriting the one before, so each read sees
  // only its own case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Seed(L"\\Read", L"v", c.type, c.bytes);
    // Text stops at the first NUL unit, and a trailing odd byte is dropped: {'a',0,0,0,'b',0,0,0}
    // gives "a", and {'a',0,'b'} gives "a".
    EXPECT_EQ(gw_.ReadValueText(test::At(kRoot + L"Read\\v")), c.expected);
  }
}

// Absent values, absent keys and malformed locations all read as empty text rather than failing.
TEST_P(GatewayTest, MissingValuesKeysAndBadPathsReadAsEmpty) {
  Seed(L"\\Present", L"v", ValueType::Dword, registry::DwordBytes(0));
  EXPECT_EQ(gw_.ReadValueText(test::At(kRoot + L"Present\\missing")), L"");
  EXPECT_EQ(gw_.ReadValueText(test::At(kRoot + L"Absent\\v")), L"");
  // A key with an empty component, and no value at all.
  EXPECT_EQ(gw_.ReadValueText({Hive::CurrentUser, kKey + L"\\\\Present", L"v"}), L"");
  EXPECT_EQ(gw_.ReadValueText(registry::ValueLocation{}), L"");
  // The present value reads "0", so the empty results above are not the seed failing.
  EXPECT_EQ(gw_.ReadValueText(test::At(kRoot + L"Present\\v")), L"0");
}

// The string write creates every missing key along the path; the Dword write to the same location
// then replaces the stored type as well as the data.
TEST_P(GatewayTest, WritesCreateKeysAlongThePathAndReplaceTheType) {
  ASSERT_TRUE(
      gw_.WriteStringValue(test::At(kRoot + L"A\\B C\\Task Scheduler5.0\\Allow Browse"), L"1")
          .ok());
  EXPECT_TRUE(Exists(L"\\A\\B C\\Task Scheduler5.0"));
  EXPECT_EQ(Raw(L"\\A\\B C\\Task Scheduler5.0", L"Allow Browse").type,
            static_cast<std::uint32_t>(ValueType::String));

  ASSERT_TRUE(
      gw_.WriteDwordValue(test::At(kRoot + L"A\\B C\\Task Scheduler5.0\\Allow Browse"), 1).ok());
  const RawValue v = Raw(L"\\A\\B C\\Task Scheduler5.0", L"Allow Browse");
  EXPECT_EQ(v.type, static_cast<std::uint32_t>(ValueType::Dword));
  EXPECT_EQ(v.data, registry::DwordBytes(1));

  // -1 is stored as its 32-bit two's-complement pattern, 0xFFFFFFFF.
  ASSERT_TRUE(gw_.WriteDwordValue(test::At(kRoot + L"Neg\\v"), -1).ok());
  EXPECT_EQ(Raw(L"\\Neg", L"v").data, registry::DwordBytes(0xFFFFFFFFu));
}

// Includes a character beyond U+FFFF, so the text is checked as stored bytes and read back
// unchanged.
TEST_P(GatewayTest, StringsAreStoredWithTheirTerminatorAndReadBackUnchanged) {
  const std::wstring text = L"C:\\Program Files\\\"odd\" 100% \u00e9\u4e2d \U0001F600";
  ASSERT_TRUE(gw_.WriteStringValue(test::At(kRoot + L"S\\v"), text).ok());
  EXPECT_EQ(Raw(L"\\S", L"v").data, registry::StringBytes(text));
  EXPECT_EQ(gw_.ReadValueText(test::At(kRoot + L"S\\v")), text);
  // An empty string is still stored with its terminator, as StringBytes(L"") gives it.
  ASSERT_TRUE(gw_.WriteStringValue(test::At(kRoot + L"S\\v"), L"").ok());
  EXPECT_EQ(Raw(L"\\S", L"v").data, registry::StringBytes(L""));
}

// A trailing backslash leaves an empty value name, which addresses the key's default value.
// Without it, "command" is a value name under edit, and that value does not exist, so it reads as
// empty.
TEST_P(GatewayTest, TrailingBackslashAddressesTheDefaultValue) {
  ASSERT_TRUE(
      gw_.WriteStringValue(test::At(kRoot + L"shell\\edit\\command\\"), L"editor.exe").ok());
  EXPECT_EQ(Raw(L"\\shell\\edit\\command", L"").data, registry::StringBytes(L"editor.exe"));
  EXPECT_EQ(gw_.ReadValueText(test::At(kRoot + L"shell\\edit\\command\\")), L"editor.exe");
  EXPECT_EQ(gw_.ReadValueText(test::At(kRoot + L"shell\\edit\\command")), L"");
}

// The key Control\Session Manager exists, yet the last component is still taken as a value name in
// Control.
TEST_P(GatewayTest, LastComponentIsAlwaysAValueNameEvenWhenAKeyHasThatName) {
  ASSERT_TRUE(store_->CreateKey(Hive::CurrentUser, kKey + L"\\Control\\Session Manager").ok());
  ASSERT_TRUE(gw_.WriteDwordValue(test::At(kRoot + L"Control\\Session Manager"), 10).ok());
  EXPECT_EQ(Raw(L"\\Control", L"Session Manager").data, registry::DwordBytes(10));
  EXPECT_EQ(Raw(L"\\Control\\Session Manager", L"").type, 0xFFFFu);  // key's own value untouched
  EXPECT_EQ(gw_.ReadValueText(test::At(kRoot + L"Control\\Session Manager")), L"10");
}

// Deleting an absent value, or one under an absent key, succeeds, and the absent key is not
// created.
TEST_P(GatewayTest, DeletingIsSuccessWhenThereIsNothingToDelete) {
  Seed(L"\\Ratings", L"Key", ValueType::String, registry::StringBytes(L"x"));
  Seed(L"\\Ratings", L"Other", ValueType::Dword, registry::DwordBytes(1));
  EXPECT_TRUE(gw_.DeleteRegistryValue(test::At(kRoot + L"Ratings\\Key")).ok());
  EXPECT_EQ(Raw(L"\\Ratings", L"Key").type, 0xFFFFu);
  EXPECT_EQ(Raw(L"\\Ratings", L"Other").data, registry::DwordBytes(1));
  EXPECT_TRUE(gw_.DeleteRegistryValue(test::At(kRoot + L"Ratings\\Key")).ok());
  EXPECT_TRUE(gw_.DeleteRegistryValue(test::At(kRoot + L"NoSuchKey\\FileName0")).ok());
  EXPECT_FALSE(Exists(L"\\NoSuchKey"));
}

// Creating a key that already exists succeeds. A doubled backslash is refused before any key is
// made, so K3 stays absent.
TEST_P(GatewayTest, KeyCreationMakesEveryMissingParentAndRefusesEmptyComponents) {
  EXPECT_TRUE(gw_.CreateRegistryKey(Hive::CurrentUser, kKey + L"\\K1\\K2").ok());
  EXPECT_TRUE(Exists(L"\\K1\\K2"));
  EXPECT_TRUE(gw_.CreateRegistryKey(Hive::CurrentUser, kKey + L"\\K1\\K2").ok());
  EXPECT_FALSE(gw_.CreateRegistryKey(Hive::CurrentUser, kKey + L"\\\\K3").ok());
  EXPECT_FALSE(Exists(L"\\K3"));
}

// A path of the program's own that does not parse does not compile; one given as text is
// refused by ParseRegistryPath. What is left for the gateway: a location built at run time
// whose key has an empty component, and the location of no value.
TEST_P(GatewayTest, BadPathsAreRefusedAndWriteNothing) {
  // The empty component between Services and Parameters is refused with kBadPathname. The check at
  // the end shows that no part of the path was created before the refusal.
  EXPECT_EQ(
      gw_.WriteDwordValue({Hive::CurrentUser, kKey + L"\\Services\\\\Parameters", L"v"}, 1).error,
      registry::error::kBadPathname);
  EXPECT_EQ(gw_.WriteStringValue(registry::ValueLocation{}, L"1").error,
            registry::error::kBadPathname);
  EXPECT_EQ(gw_.DeleteRegistryValue(registry::ValueLocation{}).error,
            registry::error::kBadPathname);
  EXPECT_FALSE(Exists(L"\\Services"));
}

// Runs the suite once for each backend this build has, and names each run by its backend, so a
// failure shows which store it came from.
INSTANTIATE_TEST_SUITE_P(Stores, GatewayTest, ::testing::ValuesIn(test::AvailableBackends()),
                         [](const auto& param_info) {
                           return test::BackendName(param_info.param);
                         });

}  // namespace
}  // namespace mf
