// A page read again with writes held, as the window does after an undo: the boxes show the
// values as they now stand, a value now absent unchecks its box, and nothing is written.
#include <gtest/gtest.h>

#include "registry/memory_store.h"
#include "registry/recording_store.h"
#include "registry/registry_path.h"
#include "registry/value_text.h"
#include "registry/write_hold.h"
#include "tweaks/computer_misc.h"
#include "tweaks/pages.h"

namespace mf {
namespace {

constexpr std::wstring_view kDeletion =
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Policies\\Microsoft\\Windows\\Task Scheduler5.0\\"
    L"Task Deletion";
constexpr std::wstring_view kExecution =
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Policies\\Microsoft\\Windows\\Task Scheduler5.0\\Execution";

TEST(ReloadPage, WithWritesHeldShowsTheValuesAsTheyStandAndWritesNothing) {
  registry::MemoryStore store;
  registry::RecordingStore recording(store);
  registry::WriteHold hold(recording);
  registry::Gateway gateway(hold);
  tweaks::Probes probes;
  tweaks::PageContext context{gateway, nullptr, probes};
  tweaks::ComputerMiscPage page(context);
  const auto deletion = *registry::ParseRegistryPath(kDeletion);
  const auto execution = *registry::ParseRegistryPath(kExecution);

  // Loaded and clicked: both values written.
  store.PutString(execution.hive, execution.key, execution.value, L"1");
  page.Load();
  page.boxes()[L"chkCompDisableTaskDeletion"].Click();
  ASSERT_TRUE(store.Get(deletion.hive, deletion.key, deletion.value).has_value());
  ASSERT_EQ(store.Get(execution.hive, execution.key, execution.value)->type,
            static_cast<std::uint32_t>(registry::ValueType::Dword));

  // Put back as they were before (what an undo does), then read again with writes held.
  ASSERT_TRUE(store.DeleteValue(deletion.hive, deletion.key, deletion.value).ok());
  store.PutString(execution.hive, execution.key, execution.value, L"1");
  const std::size_t calls = recording.ops().size();
  {
    const registry::WriteHold::Scope held(hold);
    EXPECT_TRUE(tweaks::ReloadPage(page, nullptr));
  }
  EXPECT_FALSE(page.boxes()[L"chkCompDisableTaskDeletion"].checked()) << "absent: unchecked";
  EXPECT_TRUE(page.boxes()[L"chkCompDisableTaskExec"].checked()) << "text 1: checked";
  EXPECT_FALSE(store.Get(deletion.hive, deletion.key, deletion.value).has_value());
  const auto exec = store.Get(execution.hive, execution.key, execution.value);
  ASSERT_TRUE(exec.has_value());
  EXPECT_EQ(registry::ValueText(*exec), L"1") << "the loader's write-back was held";
  for (std::size_t i = calls; i < recording.ops().size(); ++i) {
    EXPECT_EQ(recording.ops()[i].kind, registry::RecordedOp::Kind::QueryValue) << i;
  }

  // Held no more: a click writes again.
  page.boxes()[L"chkCompDisableTaskDeletion"].Click();
  EXPECT_TRUE(store.Get(deletion.hive, deletion.key, deletion.value).has_value());
}

}  // namespace
}  // namespace mf
