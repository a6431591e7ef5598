// Where libraries loaded by name are looked for once start-up has narrowed the search. The
// library mf_planted.dll lies beside this test exe, as a planted copy would beside the
// program.
#include "ui/dll_search_win32.h"

#include <gtest/gtest.h>

#include <string>

namespace mf::ui {
namespace {

constexpr wchar_t kPlanted[] = L"mf_planted.dll";

bool LoadsByName(const wchar_t* name) {
  const HMODULE module = LoadLibraryW(name);
  if (module == nullptr) return false;
  FreeLibrary(module);
  return true;
}

TEST(DllSearch, WithSetDefaultDllDirectoriesOnlyTheSystemFolderIsSearched) {
  ASSERT_TRUE(LoadsByName(kPlanted)) << "the planted library is found beside the exe at first";
  EXPECT_EQ(RestrictDllSearchPath(GetModuleHandleW(L"kernel32.dll")), DllSearch::SystemFolderOnly);
  EXPECT_FALSE(LoadsByName(kPlanted)) << "and no longer once the search is narrowed";
  EXPECT_TRUE(LoadsByName(L"version.dll")) << "system libraries still load by name";
}

// A kernel32 without SetDefaultDllDirectories (Windows XP, Windows 7 without its update) is
// stood in for by a module that lacks the export: this test exe.
TEST(DllSearch, WithoutSetDefaultDllDirectoriesTheDllDirectoryIsEmptied) {
  ASSERT_TRUE(SetDllDirectoryW(L"C:\\"));
  EXPECT_EQ(RestrictDllSearchPath(GetModuleHandleW(nullptr)), DllSearch::CurrentFolderDropped);
  wchar_t directory[MAX_PATH] = L"unchanged";
  EXPECT_EQ(GetDllDirectoryW(MAX_PATH, directory), 0u);
  EXPECT_STREQ(directory, L"");
}

}  // namespace
}  // namespace mf::ui
