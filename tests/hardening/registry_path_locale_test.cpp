// Found by the registry_path fuzz target: the hive name was compared with towupper, which
// follows the process locale. Under a UTF-8 locale U+017F (long s) folds to 'S' and U+0131
// (dotless i) to 'I', so "HKEY_CLA\u017f\u017fES_ROOT" was taken for HKEY_CLASSES_ROOT.
#include <gtest/gtest.h>

#include <clocale>
#include <cwctype>
#include <string>

#include "registry/registry_path.h"

namespace mf::registry {
namespace {

class Utf8Locale {
 public:
  Utf8Locale() {
    const char* current = std::setlocale(LC_ALL, nullptr);
    saved_ = current != nullptr ? current : "C";
    active_ = std::setlocale(LC_ALL, "C.UTF-8") != nullptr;
  }
  ~Utf8Locale() { std::setlocale(LC_ALL, saved_.c_str()); }
  Utf8Locale(const Utf8Locale&) = delete;
  Utf8Locale& operator=(const Utf8Locale&) = delete;
  [[nodiscard]] bool active() const { return active_; }

 private:
  std::string saved_;
  bool active_ = false;
};

TEST(ParseRegistryPathLocale, OnlyAsciiLettersFoldInHiveNames) {
  Utf8Locale utf8;
  if (!utf8.active() || std::towupper(0x17F) != L'S') {
    GTEST_SKIP() << "no locale here folds U+017F onto 'S'";
  }
  for (const std::wstring_view path :
       {L"HKEY_CLA\u017f\u017fES_ROOT\\v", L"HKEY_LOCAL_MACH\u0131NE\\Software\\v",
        L"HKEY_CURRENT_U\u017fER\\Software\\v"}) {
    EXPECT_FALSE(ParseRegistryPath(path).has_value()) << ::testing::PrintToString(path);
  }
  const auto ascii = ParseRegistryPath(L"hkey_classes_root\\Key\\v");
  ASSERT_TRUE(ascii.has_value());
  EXPECT_EQ(ascii->hive, Hive::ClassesRoot);
}

}  // namespace
}  // namespace mf::registry
