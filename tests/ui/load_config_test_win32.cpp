// The load configuration of marrowfen.exe (a copy lies beside this test exe), read the way
// Windows reads it: the image mapped by the loader, the directory found by dbghelp.
#include <windows.h>
#include <dbghelp.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>

namespace {

std::wstring BesideThisExe(const wchar_t* name) {
  wchar_t self[MAX_PATH];
  const DWORD size = GetModuleFileNameW(nullptr, self, MAX_PATH);
  const std::wstring path(self, size);
  return path.substr(0, path.rfind(L'\\') + 1) + name;
}

TEST(LoadConfiguration, AsksForTheSystemFolderForTheExesImportsAndNothingElse) {
  const HMODULE image = LoadLibraryExW(BesideThisExe(L"marrowfen.exe").c_str(), nullptr,
                                       LOAD_LIBRARY_AS_IMAGE_RESOURCE | LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(image, nullptr) << GetLastError();
  // A handle of an image loaded as data carries flags in its low bits.
  void* const base = reinterpret_cast<void*>(reinterpret_cast<ULONG_PTR>(image) & ~ULONG_PTR{3});

  ULONG size = 0;
  const auto* config = static_cast<const IMAGE_LOAD_CONFIG_DIRECTORY*>(
      ImageDirectoryEntryToData(base, TRUE, IMAGE_DIRECTORY_ENTRY_LOAD_CONFIG, &size));
  ASSERT_NE(config, nullptr) << "no load configuration directory";
  EXPECT_EQ(size, config->Size) << "the directory entry and the structure agree on the size";
#if defined(_WIN64)
  EXPECT_EQ(config->Size, sizeof(IMAGE_LOAD_CONFIG_DIRECTORY64));
#else
  // Without the SEHandlerTable fields, as Windows XP expects of a 32-bit image.
  EXPECT_EQ(config->Size, 64u);
#endif
  // DependentLoadFlags (Reserved1 in the mingw-w64 headers).
  ASSERT_GE(config->Size, offsetof(IMAGE_LOAD_CONFIG_DIRECTORY, Reserved1) + sizeof(WORD));
  EXPECT_EQ(config->Reserved1, LOAD_LIBRARY_SEARCH_SYSTEM32);

  // Every other field is zero: no security cookie, lock prefixes or handler tables for the
  // loader to follow.
  IMAGE_LOAD_CONFIG_DIRECTORY expected{};
  expected.Size = config->Size;
  expected.Reserved1 = LOAD_LIBRARY_SEARCH_SYSTEM32;
  EXPECT_EQ(std::memcmp(config, &expected, config->Size), 0);
  FreeLibrary(image);
}

}  // namespace
