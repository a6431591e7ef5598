// The benchmarks' baselines are only fair if replaying a recording does the registry work
// the loaders did: same changes, same bytes, same paths.
#include "page_recording.h"

#include <gtest/gtest.h>

#include "registry/memory_store.h"

namespace mf::bench {
namespace {

using registry::Hive;
using registry::MemoryStore;

// Every value any page reads, present as DWORD 1: most loaders then check boxes and write.
void SeedEveryRead(MemoryStore& store) {
  MemoryStore probe;
  for (const auto& read : DistinctReads(RecordPageLoads(probe))) {
    store.PutDword(read.hive, read.key, read.name, 1);
  }
}

// Applies a recording the way the raw loops do, call for call.
void Replay(registry::Store& store, const std::vector<RecordedOp>& ops) {
  for (const auto& op : ops) {
    registry::RawValue ignored;
    switch (op.kind) {
      case RecordedOp::Kind::CreateKey:
        (void)store.CreateKey(op.hive, op.key);
        break;
      case RecordedOp::Kind::QueryValue:
        (void)store.QueryValue(op.hive, op.key, op.name, ignored);
        break;
      case RecordedOp::Kind::SetValue:
        (void)store.SetValue(op.hive, op.key, op.name, static_cast<registry::ValueType>(op.type),
                             op.data.data(), op.data.size());
        break;
      case RecordedOp::Kind::DeleteValue:
        (void)store.DeleteValue(op.hive, op.key, op.name);
        break;
    }
  }
}

TEST(PageRecording, ReplayingTheLoadersMakesExactlyTheirChanges) {
  MemoryStore loaded;
  MemoryStore replayed;
  SeedEveryRead(loaded);
  SeedEveryRead(replayed);

  const auto pages = RecordPageLoads(loaded);
  ASSERT_GE(pages.size(), 3u);
  for (const auto& page : pages) Replay(replayed, page.ops);

  const auto& expected = loaded.journal();
  const auto& actual = replayed.journal();
  ASSERT_FALSE(expected.empty()) << "the seeded values should make the loaders write";
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(actual[i].op, expected[i].op);
    EXPECT_EQ(actual[i].hive, expected[i].hive);
    EXPECT_EQ(actual[i].key, expected[i].key);
    EXPECT_EQ(actual[i].name, expected[i].name);
    EXPECT_EQ(actual[i].value.type, expected[i].value.type);
    EXPECT_EQ(actual[i].value.data, expected[i].value.data);
  }
}

TEST(PageRecording, EveryDistinctReadTurnsBackIntoItsOwnPath) {
  MemoryStore store;
  const auto pages = RecordPageLoads(store);
  const auto reads = DistinctReads(pages);
  ASSERT_FALSE(reads.empty());
  std::size_t total = 0;
  for (const auto& page : pages) total += Count(page.ops).reads;
  EXPECT_LE(reads.size(), total);

  for (std::size_t i = 0; i < reads.size(); ++i) {
    const auto path = TextPath(reads[i]);
    SCOPED_TRACE(Narrow(path));
    const auto parsed = registry::ParseRegistryPath(path);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->hive, reads[i].hive);
    EXPECT_EQ(parsed->key, reads[i].key);
    EXPECT_EQ(parsed->value, reads[i].name);
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(TextPath(reads[j]), path);
  }
  // The default value of a key comes back as the path with a trailing backslash.
  RecordedOp default_value;
  default_value.hive = Hive::ClassesRoot;
  default_value.key = L"http\\shell";
  EXPECT_EQ(TextPath(default_value), L"HKEY_CLASSES_ROOT\\http\\shell\\");
}

}  // namespace
}  // namespace mf::bench
