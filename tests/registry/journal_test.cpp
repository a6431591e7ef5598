// The journal of a run, against every store this build has: the in-memory registry and,
// in the Windows build under Wine, the real registry.
#include "registry/journal.h"

#include <gtest/gtest.h>

#include <memory>

#include "registry/memory_store.h"
#include "registry/recording_store.h"
#include "registry/transaction.h"
#include "support/test_stores.h"

#ifdef _WIN32
#include "support/deny_acl.h"
#endif

namespace mf {
namespace {

using registry::EarlierValue;
using registry::Hive;
using registry::RawValue;
using registry::ValueType;
using test::Backend;

const std::wstring kKey = L"Software\\MarrowfenTest";

// Notes each value it is told of, and whether the store still held the state it was told of
// (it must be told before the change); refuses when asked to, as a backup that cannot be
// written does.
class CountingListener final : public registry::JournalListener {
 public:
  registry::Outcome Keeping(const EarlierValue& earlier) noexcept override {
    told.push_back(earlier.path.value);
    RawValue now;
    const auto& p = earlier.path;
    const bool present = store != nullptr && store->QueryValue(p.hive, p.key, p.value, now).ok();
    before_change.push_back(
        present == earlier.existed &&
        (!present || (now.type == earlier.value.type && now.data == earlier.value.data)));
    return refuse ? registry::Outcome{registry::error::kNoBackup} : registry::Outcome{};
  }
  registry::Store* store = nullptr;
  bool refuse = false;
  std::vector<std::wstring> told;
  std::vector<bool> before_change;
};

// Refuses changes (or reads) of values in one key for as long as it lives.
class Lock {
 public:
  enum class What { Changes, Reads };
  Lock(Backend b, registry::Store& store, const std::wstring& sub, What what)
      : memory_(b == Backend::Memory ? static_cast<registry::MemoryStore*>(&store) : nullptr) {
    const std::wstring key = kKey + L"\\" + sub;
    if (memory_ != nullptr) {
      if (what == What::Reads) {
        memory_->RefuseReads(Hive::CurrentUser, key);
      } else {
        memory_->Refuse(registry::MemoryStore::Op::SetValue, Hive::CurrentUser, key);
        memory_->Refuse(registry::MemoryStore::Op::DeleteValue, Hive::CurrentUser, key);
      }
      return;
    }
#ifdef _WIN32
    deny_ = std::make_unique<test::DenyValueChanges>(
        HKEY_CURRENT_USER, key,
        what == What::Reads ? test::DenyValueChanges::kQueryValue : 0x10006);
    EXPECT_TRUE(deny_->active());
#endif
  }
  ~Lock() {
    if (memory_ != nullptr) memory_->ClearRefusals();
  }
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

 private:
  registry::MemoryStore* memory_;
#ifdef _WIN32
  std::unique_ptr<test::DenyValueChanges> deny_;
#endif
};

class JournalTest : public ::testing::TestWithParam<Backend> {
 protected:
  JournalTest() : store_(test::MakeStore(GetParam())), journal_(*store_) {
    listener_.store = store_.get();
    journal_.SetListener(&listener_);
  }

  void Seed(const std::wstring& sub, const std::wstring& name, const RawValue& v) {
    ASSERT_TRUE(store_
                    ->SetValue(Hive::CurrentUser, kKey + L"\\" + sub, name,
                               static_cast<ValueType>(v.type), v.data.data(), v.data.size())
                    .ok());
  }
  registry::Outcome Write(registry::Store& via, const std::wstring& sub, const std::wstring& name,
                          const RawValue& v) {
    return via.SetValue(Hive::CurrentUser, kKey + L"\\" + sub, name, static_cast<ValueType>(v.type),
                        v.data.data(), v.data.size());
  }
  registry::Outcome Delete(registry::Store& via, const std::wstring& sub,
                           const std::wstring& name) {
    return via.DeleteValue(Hive::CurrentUser, kKey + L"\\" + sub, name);
  }
  std::optional<RawValue> Held(const std::wstring& sub, const std::wstring& name) {
    RawValue v;
    if (!store_->QueryValue(Hive::CurrentUser, kKey + L"\\" + sub, name, v).ok()) {
      return std::nullopt;
    }
    return v;
  }
  Lock LockKey(const std::wstring& sub, Lock::What what = Lock::What::Changes) {
    return {GetParam(), *store_, sub, what};
  }
  // A handle keeps the access it was opened with: a store that keeps its keys open is not
  // refused through a key it opened before the lock. How the journal meets refusals is shown
  // over the other stores.
  [[nodiscard]] bool LocksComeTooLate() const { return GetParam() == Backend::Win32KeptKeys; }

  std::unique_ptr<registry::Store> store_;
  registry::Journal journal_;
  CountingListener listener_;
};

RawValue Dword(std::uint32_t n) {
  return {static_cast<std::uint32_t>(ValueType::Dword), registry::DwordBytes(n)};
}
RawValue Sz(std::wstring_view s) {
  return {static_cast<std::uint32_t>(ValueType::String), registry::StringBytes(s)};
}
RawValue Binary(std::vector<std::uint8_t> b) {
  return {static_cast<std::uint32_t>(ValueType::Binary), std::move(b)};
}

void ExpectHeld(const std::optional<RawValue>& held, const RawValue& expected) {
  ASSERT_TRUE(held.has_value());
  EXPECT_EQ(held->type, expected.type);
  EXPECT_EQ(held->data, expected.data);
}

// The earlier state is taken at the first change of a value and kept through later ones;
// a write that changes nothing is passed on but not kept, and does not start a backup.
TEST_P(JournalTest, KeepsTheStateBeforeTheFirstChangeOnly) {
  Seed(L"A", L"same", Dword(5));
  Seed(L"A", L"text", Sz(L"was text"));

  EXPECT_TRUE(Write(journal_, L"A", L"same", Dword(5)).ok());
  EXPECT_TRUE(journal_.touched().empty());
  EXPECT_TRUE(listener_.told.empty());

  EXPECT_TRUE(Write(journal_, L"A", L"text", Dword(1)).ok());
  EXPECT_TRUE(Write(journal_, L"A", L"TEXT", Dword(2)).ok()) << "names ignore case";
  EXPECT_TRUE(Write(journal_, L"a", L"new", Sz(L"x")).ok());
  EXPECT_TRUE(Write(journal_, L"A", L"new", Sz(L"y")).ok());
  EXPECT_TRUE(Delete(journal_, L"A", L"not-there").error == registry::error::kNotFound);

  ASSERT_EQ(journal_.touched().size(), 2u);
  const EarlierValue& text = journal_.touched()[0];
  EXPECT_EQ(text.path.value, L"text");
  EXPECT_TRUE(text.existed);
  EXPECT_EQ(text.value.data, Sz(L"was text").data);
  EXPECT_FALSE(journal_.touched()[1].existed);
  EXPECT_EQ(listener_.told, (std::vector<std::wstring>{L"text", L"new"}));
  EXPECT_EQ(listener_.before_change, (std::vector<bool>{true, true}))
      << "the listener is told before the value changes";
  EXPECT_EQ(journal_.EarlierOf(Hive::CurrentUser, kKey + L"\\A", L"Text"), &text);
  EXPECT_EQ(journal_.EarlierOf(Hive::CurrentUser, kKey + L"\\A", L"same"), nullptr);
  ExpectHeld(Held(L"A", L"new"), Sz(L"y"));
}

// Undo puts every value back as it was, type and bytes, deletes those that were absent and
// recreates those the run deleted; the keys the run created stay.
TEST_P(JournalTest, UndoPutsBackExactlyWhatWasThere) {
  const RawValue odd = Binary({0, 1, 2, 0xFF});
  Seed(L"A", L"dword", Dword(7));
  Seed(L"A", L"odd", odd);
  Seed(L"A", L"deleted", Sz(L"keep me"));
  ASSERT_TRUE(journal_.CreateKey(Hive::CurrentUser, kKey + L"\\Created").ok());
  EXPECT_TRUE(Write(journal_, L"A", L"dword", Sz(L"now a string")).ok());
  EXPECT_TRUE(Write(journal_, L"A", L"odd", Dword(0)).ok());
  EXPECT_TRUE(Delete(journal_, L"A", L"deleted").ok());
  EXPECT_TRUE(Write(journal_, L"Created", L"absent", Dword(1)).ok());
  EXPECT_TRUE(Write(journal_, L"Created\\Deeper", L"absent too", Dword(1)).ok());

  const auto result = journal_.Undo();
  EXPECT_TRUE(result.failures.empty());
  EXPECT_EQ(result.restored, 5u);
  ExpectHeld(Held(L"A", L"dword"), Dword(7));
  ExpectHeld(Held(L"A", L"odd"), odd);
  ExpectHeld(Held(L"A", L"deleted"), Sz(L"keep me"));
  EXPECT_FALSE(Held(L"Created", L"absent"));
  EXPECT_FALSE(Held(L"Created\\Deeper", L"absent too"));
  EXPECT_TRUE(test::KeyExists(GetParam(), *store_, Hive::CurrentUser, kKey + L"\\Created\\Deeper"));

  // A change after the undo and a second undo go back to the same earlier state.
  EXPECT_TRUE(Write(journal_, L"A", L"dword", Dword(8)).ok());
  EXPECT_TRUE(journal_.Undo().failures.empty());
  ExpectHeld(Held(L"A", L"dword"), Dword(7));
}

TEST_P(JournalTest, UndoRestoresNewestFirst) {
  registry::RecordingStore recorder(*store_);
  registry::Journal journal(recorder);
  EXPECT_TRUE(Write(journal, L"A", L"first", Dword(1)).ok());
  EXPECT_TRUE(Write(journal, L"A", L"second", Dword(1)).ok());
  recorder.Clear();
  (void)journal.Undo();
  std::vector<std::wstring> deleted;
  for (const auto& op : recorder.ops()) {
    if (op.kind == registry::RecordedOp::Kind::DeleteValue) deleted.push_back(op.name);
  }
  EXPECT_EQ(deleted, (std::vector<std::wstring>{L"second", L"first"}));
}

// One value that cannot be put back is reported; the others still are.
TEST_P(JournalTest, ARefusedRestoreIsReportedAndTheOthersStillGoAhead) {
  if (LocksComeTooLate()) GTEST_SKIP() << "the store opened the key before the lock";
  Seed(L"Free", L"a", Dword(1));
  Seed(L"Locked", L"b", Dword(1));
  Seed(L"Free", L"c", Dword(1));
  for (const wchar_t* sub : {L"Free", L"Locked"}) {
    EXPECT_TRUE(Write(journal_, sub, L"a", Dword(2)).ok());
    EXPECT_TRUE(Write(journal_, sub, L"b", Dword(2)).ok());
    EXPECT_TRUE(Write(journal_, sub, L"c", Dword(2)).ok());
  }
  registry::Journal::UndoResult result;
  {
    const Lock lock = LockKey(L"Locked");
    result = journal_.Undo();
  }
  ASSERT_EQ(result.failures.size(), 3u);
  for (const auto& f : result.failures) {
    EXPECT_EQ(f.path.key, kKey + L"\\Locked");
    EXPECT_TRUE(f.outcome.access_denied()) << f.outcome.error;
  }
  EXPECT_EQ(result.restored, 3u);
  ExpectHeld(Held(L"Free", L"a"), Dword(1));
  EXPECT_FALSE(Held(L"Free", L"b"));
  ExpectHeld(Held(L"Free", L"c"), Dword(1));
  ExpectHeld(Held(L"Locked", L"b"), Dword(2));
}

// A change the registry refuses changed nothing: it is not kept. A value whose earlier
// state cannot be read is not changed, since the change could not be undone.
TEST_P(JournalTest, RefusedAndUnreadableValuesAreNotChanged) {
  if (LocksComeTooLate()) GTEST_SKIP() << "the store opened the key before the lock";
  Seed(L"Locked", L"v", Dword(1));
  Seed(L"Hidden", L"v", Sz(L"keep-me"));
  {
    const Lock lock = LockKey(L"Locked");
    EXPECT_TRUE(Write(journal_, L"Locked", L"v", Dword(2)).access_denied());
  }
  {
    const Lock lock = LockKey(L"Hidden", Lock::What::Reads);
    EXPECT_TRUE(Write(journal_, L"Hidden", L"v", Dword(2)).access_denied());
    EXPECT_TRUE(Delete(journal_, L"Hidden", L"v").access_denied());
  }
  EXPECT_TRUE(journal_.touched().empty());
  // The backup is told of a value before its change, which the registry may then refuse; of
  // a value that cannot be read it is never told.
  EXPECT_EQ(listener_.told, std::vector<std::wstring>{L"v"});
  ExpectHeld(Held(L"Hidden", L"v"), Sz(L"keep-me"));
}

// A listener that refuses (no backup could be written) stops the change: the value is not
// changed nor kept, and the refusal is the change's answer; once it accepts, the change goes.
TEST_P(JournalTest, AChangeWhoseBackupIsRefusedIsNotMade) {
  Seed(L"A", L"v", Dword(1));
  listener_.refuse = true;
  EXPECT_EQ(Write(journal_, L"A", L"v", Dword(2)).error, registry::error::kNoBackup);
  EXPECT_EQ(Delete(journal_, L"A", L"v").error, registry::error::kNoBackup);
  ExpectHeld(Held(L"A", L"v"), Dword(1));
  EXPECT_TRUE(journal_.touched().empty());
  listener_.refuse = false;
  EXPECT_TRUE(Write(journal_, L"A", L"v", Dword(2)).ok());
  ExpectHeld(Held(L"A", L"v"), Dword(2));
  ASSERT_EQ(journal_.touched().size(), 1u);
  EXPECT_EQ(journal_.touched()[0].value.data, Dword(1).data);
  // A new run keeps the value anew.
  journal_.Forget();
  EXPECT_TRUE(Write(journal_, L"A", L"v", Dword(3)).ok());
  ASSERT_EQ(journal_.touched().size(), 1u);
  EXPECT_EQ(journal_.touched()[0].value.data, Dword(2).data);
  EXPECT_EQ(listener_.told.size(), 4u);
}

// The group of changes that the console program and Import make all or nothing: every
// earlier state is read first, and a rollback puts back what the group changed.
TEST_P(JournalTest, ATransactionOverTheJournalRollsBackAndTheJournalStillUndoes) {
  if (LocksComeTooLate()) GTEST_SKIP() << "the store opened the key before the lock";
  Seed(L"A", L"kept", Sz(L"before"));
  registry::Transaction group(journal_);
  EXPECT_TRUE(group.Keep(Hive::CurrentUser, kKey + L"\\A", L"kept").ok());
  EXPECT_TRUE(group.Keep(Hive::CurrentUser, kKey + L"\\A", L"absent").ok());
  EXPECT_TRUE(Write(group, L"A", L"kept", Dword(1)).ok());
  EXPECT_TRUE(Write(group, L"A", L"absent", Dword(1)).ok());
  EXPECT_TRUE(group.Rollback().empty());
  ExpectHeld(Held(L"A", L"kept"), Sz(L"before"));
  EXPECT_FALSE(Held(L"A", L"absent"));
  {
    const Lock lock = LockKey(L"A", Lock::What::Reads);
    EXPECT_TRUE(group.Keep(Hive::CurrentUser, kKey + L"\\A", L"kept").access_denied());
  }
  EXPECT_EQ(journal_.touched().size(), 2u) << "the journal saw the group's changes";
  EXPECT_TRUE(journal_.Undo().failures.empty());
  ExpectHeld(Held(L"A", L"kept"), Sz(L"before"));
}

INSTANTIATE_TEST_SUITE_P(Stores, JournalTest, ::testing::ValuesIn(test::AvailableBackends()),
                         [](const auto& p) { return test::BackendName(p.param); });

}  // namespace
}  // namespace mf
