// The local policy files where Windows keeps them, in the Wine prefix's system folder: put
// there for the test and removed afterwards. The test writes them with file-system
// redirection off, so that a 32-bit build of it writes to the real System32 as Windows'
// own policy tools do, and must find them there.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "explain/local_policy.h"
#include "policy_file_bytes.h"
#include "registry/memory_store.h"

namespace mf::explain {
namespace {

std::filesystem::path SystemFolder() {
  wchar_t path[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryW(path, MAX_PATH);
  return std::filesystem::path(std::wstring(path, length));
}

// The real System32 for the file operations of its lifetime, also in a 32-bit process.
class NoRedirection {
 public:
  NoRedirection() { redirected_ = Wow64DisableWow64FsRedirection(&state_) != FALSE; }
  ~NoRedirection() {
    if (redirected_) Wow64RevertWow64FsRedirection(state_);
  }
  NoRedirection(const NoRedirection&) = delete;
  NoRedirection& operator=(const NoRedirection&) = delete;

 private:
  void* state_ = nullptr;
  bool redirected_ = false;
};

class LocalPolicyFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    NoRedirection real;
    folder_ = SystemFolder() / L"GroupPolicy";
    // Whatever was there before the test stays; only what it adds is removed.
    ASSERT_FALSE(std::filesystem::exists(folder_ / L"Machine" / L"Registry.pol"));
    ASSERT_FALSE(std::filesystem::exists(folder_ / L"User" / L"Registry.pol"));
    made_folder_ = !std::filesystem::exists(folder_);
  }
  void TearDown() override {
    NoRedirection real;
    for (const wchar_t* part : {L"Machine", L"User"}) {
      std::error_code ec;
      std::filesystem::remove(folder_ / part / L"Registry.pol", ec);
      std::filesystem::remove(folder_ / part, ec);  // only when left empty
    }
    if (made_folder_) std::filesystem::remove(folder_);
  }
  void Put(const wchar_t* part, const test::Bytes& bytes) {
    NoRedirection real;
    std::filesystem::create_directories(folder_ / part);
    std::ofstream(folder_ / part / L"Registry.pol", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  std::filesystem::path folder_;
  bool made_folder_ = false;
};

TEST_F(LocalPolicyFiles, TheSystemFoldersFilesSayWhichSettingsPolicyOwns) {
  EXPECT_TRUE(LocalGroupPolicyFolder().ends_with(L"\\GroupPolicy"));
  {
    const LocalPolicy none = ReadLocalPolicy();
    EXPECT_TRUE(none.owned.empty());
    EXPECT_TRUE(none.problems.empty());
  }

  test::Bytes machine = test::PolicyHeader();
  test::PutRecord(machine, L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer",
                  L"**del.NoClose", test::kRegSz, test::TextData(L" "));
  test::Bytes user = test::PolicyHeader();
  test::PutRecord(user, L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System",
                  L"DisableTaskMgr", test::kRegDword, test::DwordData(1));
  Put(L"Machine", machine);
  Put(L"User", user);

  registry::MemoryStore store;
  registry::Gateway gateway(store);
  const LocalPolicy policy = ReadLocalPolicy();
  EXPECT_TRUE(policy.problems.empty());
  std::set<std::wstring_view> owned;
  for (const tweaks::Setting& s : tweaks::AllSettings()) {
    if (policy.owned.Owns(s, gateway)) owned.insert(s.id);
  }
  EXPECT_EQ(owned, (std::set<std::wstring_view>{L"computer.disable-shutdown",
                                                L"user.disable-task-manager"}));
}

}  // namespace
}  // namespace mf::explain
