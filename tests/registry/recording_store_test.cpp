// The recorder under the benchmarks and the hardening sweeps: both trust it to pass every
// call on untouched and to list the calls as they were made.
#include "registry/recording_store.h"

#include <gtest/gtest.h>

#include "registry/memory_store.h"

namespace mf::registry {
namespace {

using Kind = RecordedOp::Kind;

// Runs each of the five kinds of call once through the recorder: a success, a refusal from the
// target and a not-found answer, and checks that each is both passed on and listed.
TEST(RecordingStore, ForwardsEveryCallAndRecordsItInOrderWithItsOutcome) {
  MemoryStore target;
  // The refusal is set on the target before it is wrapped, so the access-denied answer below comes
  // from the target and the recorder only passes it on and lists it.
  target.Refuse(MemoryStore::Op::SetValue, Hive::LocalMachine, L"Locked");
  RecordingStore store(target);
  const std::vector<std::uint8_t> seven = DwordBytes(7);
  const std::vector<std::uint8_t> text = StringBytes(L"x");

  EXPECT_TRUE(store.CreateKey(Hive::CurrentUser, L"A\\B").ok());
  // The size is given as 4, the byte count of a dword, rather than taken from the vector.
  EXPECT_TRUE(
      store.SetValue(Hive::CurrentUser, L"A\\B", L"v", ValueType::Dword, seven.data(), 4).ok());
  EXPECT_TRUE(store
                  .SetValue(Hive::LocalMachine, L"Locked", L"w", ValueType::String, text.data(),
                            text.size())
                  .access_denied());
  RawValue out;
  // The key and name differ in case from the write yet are found, and the record below keeps them
  // as they were passed, not as they were stored.
  EXPECT_TRUE(store.QueryValue(Hive::CurrentUser, L"a\\b", L"V", out).ok());
  // 4 is the type number the recorder lists for ValueType::Dword in the rows below, as 1 is for
  // the string.
  EXPECT_EQ(out.type, 4u);
  EXPECT_EQ(out.data, seven);
  // A delete in a hive where nothing was written gives kNotFound, which must come through
  // unchanged.
  EXPECT_EQ(store.DeleteValue(Hive::ClassesRoot, L"C", L"").error, error::kNotFound);

  // What reached the target: the change it took, and not the refused one.
  EXPECT_EQ(target.Get(Hive::CurrentUser, L"A\\B", L"v")->data, seven);
  EXPECT_FALSE(target.Get(Hive::LocalMachine, L"Locked", L"w").has_value());

  struct Want {
    Kind kind;
    Hive hive;
    std::wstring key, name;
    std::uint32_t type;
    std::vector<std::uint8_t> data;
    std::uint32_t error;
  };
  // Calls without a name, type or data are recorded with the empty name, type 0 and no bytes; the
  // query's row holds no data even though it read seven, so a read's result is not part of its
  // record.
  const std::vector<Want> want = {
      {Kind::CreateKey, Hive::CurrentUser, L"A\\B", L"", 0, {}, error::kSuccess},
      {Kind::SetValue, Hive::CurrentUser, L"A\\B", L"v", 4, seven, error::kSuccess},
      {Kind::SetValue, Hive::LocalMachine, L"Locked", L"w", 1, text, error::kAccessDenied},
      {Kind::QueryValue, Hive::CurrentUser, L"a\\b", L"V", 0, {}, error::kSuccess},
      {Kind::DeleteValue, Hive::ClassesRoot, L"C", L"", 0, {}, error::kNotFound},
  };
  ASSERT_EQ(store.ops().size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    const RecordedOp& got = store.ops()[i];
    EXPECT_EQ(got.kind, want[i].kind);
    EXPECT_EQ(got.hive, want[i].hive);
    EXPECT_EQ(got.key, want[i].key);
    EXPECT_EQ(got.name, want[i].name);
    EXPECT_EQ(got.type, want[i].type);
    EXPECT_EQ(got.data, want[i].data);
    EXPECT_EQ(got.outcome.error, want[i].error);
  }

  // Clear empties the record only; the target keeps what it took.
  store.Clear();
  EXPECT_TRUE(store.ops().empty());
}

TEST(RecordingStore, RetargetSendsLaterCallsElsewhereAndKeepsTheRecord) {
  MemoryStore first;
  MemoryStore second;
  second.PutDword(Hive::CurrentUser, L"K", L"only-second", 2);
  RecordingStore store(first);
  const std::vector<std::uint8_t> one = DwordBytes(1);

  EXPECT_TRUE(store.SetValue(Hive::CurrentUser, L"K", L"a", ValueType::Dword, one.data(), 4).ok());
  // From here calls go to the second store; the record made so far is kept and later calls are
  // added to it.
  store.Retarget(second);
  EXPECT_TRUE(store.SetValue(Hive::CurrentUser, L"K", L"b", ValueType::Dword, one.data(), 4).ok());
  RawValue out;
  // The value exists only in the second store, so this read succeeding proves reads follow the
  // retarget too.
  EXPECT_TRUE(store.QueryValue(Hive::CurrentUser, L"K", L"only-second", out).ok());
  EXPECT_EQ(out.data, DwordBytes(2));

  EXPECT_TRUE(first.Get(Hive::CurrentUser, L"K", L"a").has_value());
  EXPECT_FALSE(first.Get(Hive::CurrentUser, L"K", L"b").has_value());
  EXPECT_FALSE(second.Get(Hive::CurrentUser, L"K", L"a").has_value());
  EXPECT_TRUE(second.Get(Hive::CurrentUser, L"K", L"b").has_value());

  // One record spans both targets: two writes and the read, in call order.
  ASSERT_EQ(store.ops().size(), 3u);
  EXPECT_EQ(store.ops()[0].name, L"a");
  EXPECT_EQ(store.ops()[1].name, L"b");
  EXPECT_EQ(store.ops()[2].kind, Kind::QueryValue);
}

}  // namespace
}  // namespace mf::registry
