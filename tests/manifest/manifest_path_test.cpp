#include "manifest/manifest_path.h"

#include <gtest/gtest.h>

#include <string>

namespace mf::manifest {
namespace {

std::string Narrow(const std::wstring& s) {
  std::string out;
  // Non-ASCII characters become '?' so the failure message stays printable; the comparison itself
  // uses the wide strings.
  for (wchar_t c : s) out += c < 128 ? static_cast<char>(c) : '?';
  return out;
}

TEST(ManifestPath, SitsBesideTheExecutable) {
  const struct {
    std::wstring exe;
    std::wstring manifest;
  } cases[] = {
      {L"C:\\App\\tool.exe", L"C:\\App\\tool.exe.manifest"},
      {L"E:\\tool.exe", L"E:\\tool.exe.manifest"},  // root: one backslash only
      {L"C:\\x\\run.EXE.exe", L"C:\\x\\run.EXE.manifest"},
      {L"C:\\x\\run.exe.EXE", L"C:\\x\\run.exe.manifest"},
      {L"C:\\x\\Tool.EXE", L"C:\\x\\Tool.exe.manifest"},
      {L"C:\\x\\tool.com", L"C:\\x\\tool.exe.manifest"},
      {L"C:\\x\\tool", L"C:\\x\\tool.exe.manifest"},  // no dot: the name is kept whole
      {L"C:\\my.dir\\tool", L"C:\\my.dir\\tool.exe.manifest"},
      {L"C:\\x\\a.b.exe", L"C:\\x\\a.b.exe.manifest"},
      {L"\\\\server\\share\\tool.exe", L"\\\\server\\share\\tool.exe.manifest"},
      {L"C:/App/tool.exe", L"C:/App/tool.exe.manifest"},
      {L"C:tool.exe", L"C:tool.exe.manifest"},  // drive-relative stays drive-relative
      {L"tool.exe", L"tool.exe.manifest"},
      {L"C:\\Programme\\Gr\u00fc\u00dfe \u65e5\u672c\\tool.exe",
       L"C:\\Programme\\Gr\u00fc\u00dfe \u65e5\u672c\\tool.exe.manifest"},
      // Nothing to put a manifest beside.
      {L"", L""},
      {L"C:\\App\\", L""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ManifestPath(c.exe), c.manifest) << Narrow(c.exe);
  }
}

TEST(ManifestPath, KeepsLongPathsWhole) {
  std::wstring dir = L"\\\\?\\D:";
  // Each segment adds at least 13 characters, so 30 of them exceed 260; the assertion below guards
  // that before the real check runs.
  for (int i = 0; i < 30; ++i) dir += L"\\folder-\u00e9t\u00e9-" + std::to_wstring(i);
  ASSERT_GT(dir.size(), 260u);
  EXPECT_EQ(ManifestPath(dir + L"\\tool.exe"), dir + L"\\tool.exe.manifest");
}

}  // namespace
}  // namespace mf::manifest
