/*
 * Checks how a full registry path splits into hive, key and value name, both at run time through
 * ParseRegistryPath and while compiling through SplitRegistryPath and ValueLocation literals, and
 * that the two ways agree. The split goes by position: the last segment is the value name, a
 * trailing backslash gives the empty name, and a hive segment alone gives the empty key. Hive
 * names match in any case but short forms do not, and empty segments or a leading backslash make a
 * path invalid. Text made from a location by ValuePathText parses back to an equal location.
 */
#include "registry/registry_path.h"

#include <gtest/gtest.h>

#include <array>

namespace mf::registry {
namespace {

// When valid is false the hive, key and value are left empty and are not checked.
struct PathCase {
  std::wstring path;
  bool valid;
  Hive hive;
  std::wstring key;
  std::wstring value;
};

TEST(RegistryPath, SplitsHiveKeyAndValueName) {
  // Rows pair a path with its expected parts; "Session Manager" shows the last segment is taken as
  // the value name whatever it might name.
  const std::vector<PathCase> cases = {
      {L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Policies\\Explorer\\NoClose", true, Hive::LocalMachine,
       L"SOFTWARE\\Policies\\Explorer", L"NoClose"},
      {L"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main\\Enable Browser "
       L"Extensions",
       true, Hive::CurrentUser, L"Software\\Microsoft\\Internet Explorer\\Main",
       L"Enable Browser Extensions"},
      {L"HKEY_CLASSES_ROOT\\http\\shell\\open\\command\\", true, Hive::ClassesRoot,
       L"http\\shell\\open\\command", L""},
      {L"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Session Manager", true,
       Hive::LocalMachine, L"SYSTEM\\CurrentControlSet\\Control", L"Session Manager"},
      {L"hkey_current_user\\Software\\v", true, Hive::CurrentUser, L"Software", L"v"},
      {L"HKEY_CURRENT_USER\\v", true, Hive::CurrentUser, L"", L"v"},
      {L"HKEY_CURRENT_USER\\Ratings\\.Default\\Enabled", true, Hive::CurrentUser,
       L"Ratings\\.Default", L"Enabled"},
      {L"HKEY_USERS\\S-1-5-21-1-2-3-1001\\Software\\Policies\\v", true, Hive::Users,
       L"S-1-5-21-1-2-3-1001\\Software\\Policies", L"v"},
      {L"HKCU\\Software\\v", false, {}, {}, {}},
      {L"HKEY_CURRENT_USER", false, {}, {}, {}},
      {L"HKEY_CURRENT_USER\\\\v", false, {}, {}, {}},
      {L"HKEY_CURRENT_USER\\a\\\\b\\v", false, {}, {}, {}},
      {L"\\HKEY_CURRENT_USER\\a\\v", false, {}, {}, {}},
      {L"", false, {}, {}, {}},
  };
  for (const auto& c : cases) {
    // The trace copies each wide character into a narrow one, which reads correctly for these
    // ASCII paths.
    SCOPED_TRACE(std::string(c.path.begin(), c.path.end()));
    const auto parsed = ParseRegistryPath(c.path);
    // An assert, so a row whose validity differs stops before its parts are read.
    ASSERT_EQ(parsed.has_value(), c.valid);
    if (!parsed) continue;
    EXPECT_EQ(parsed->hive, c.hive);
    EXPECT_EQ(parsed->key, c.key);
    EXPECT_EQ(parsed->value, c.value);
  }
}

// The program's own values are named by path literals split while compiling: the same rules
// as ParseRegistryPath, so that a row reads as one path.
struct MadeCase {
  ValueLocation made;
  Hive hive;
  std::wstring_view key;
  std::wstring_view value;
};

// Each ValueLocation here is built from its literal while compiling; "HKEY_CURRENT_USER\\" splits
// into an empty key and empty name, where the same text without the backslash does not split.
constexpr std::array kMade{
    MadeCase{L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Policies\\Explorer\\NoClose", Hive::LocalMachine,
             L"SOFTWARE\\Policies\\Explorer", L"NoClose"},
    MadeCase{L"hkey_current_user\\Software\\v", Hive::CurrentUser, L"Software", L"v"},
    MadeCase{L"HKEY_Classes_Root\\http\\shell\\open\\command\\", Hive::ClassesRoot,
             L"http\\shell\\open\\command", L""},
    MadeCase{L"HKEY_USERS\\S-1-5-21-1-2-3-1001\\Software\\v", Hive::Users,
             L"S-1-5-21-1-2-3-1001\\Software", L"v"},
    MadeCase{L"HKEY_CURRENT_USER\\v", Hive::CurrentUser, L"", L"v"},
    MadeCase{L"HKEY_CURRENT_USER\\", Hive::CurrentUser, L"", L""},
    MadeCase{L"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Session Manager",
             Hive::LocalMachine, L"SYSTEM\\CurrentControlSet\\Control", L"Session Manager"},
};

// A literal that does not split does not compile as a location.
static_assert(!SplitRegistryPath(L"HKCU\\Software\\v"));
static_assert(!SplitRegistryPath(L"HKEY_CURRENT_USER"));
static_assert(!SplitRegistryPath(L"HKEY_CURRENT_USER\\a\\\\b\\v"));
static_assert(!SplitRegistryPath(L"HKEY_CURRENT_USER\\\\v"));
static_assert(!SplitRegistryPath(L"\\HKEY_CURRENT_USER\\a\\v"));
// An unknown hive name fails like a malformed path.
static_assert(!SplitRegistryPath(L"HKEY_NOWHERE\\a\\v"));
// A default location counts as empty; one built from a literal does not.
static_assert(ValueLocation{}.empty() && !kMade[0].made.empty());

TEST(RegistryPath, APathLiteralIsSplitWhileCompilingAsTextIsAtRunTime) {
  for (const auto& c : kMade) {
    SCOPED_TRACE(std::string(c.key.begin(), c.key.end()) + " / " +
                 std::string(c.value.begin(), c.value.end()));
    EXPECT_EQ(c.made.hive, c.hive);
    EXPECT_EQ(c.made.key, c.key);
    EXPECT_EQ(c.made.value, c.value);
    // The text a message shows reads back as the same value, owned.
    const auto again = ParseRegistryPath(ValuePathText(c.made));
    ASSERT_TRUE(again);
    EXPECT_EQ(ValueLocation(*again), c.made);
  }
}

}  // namespace
}  // namespace mf::registry
