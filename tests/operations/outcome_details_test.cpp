// The status line's tool tip names everything the one-line message could only count: every
// value an undo could not put back, every key or value a refused import named.
#include "operations/outcome_details.h"

#include <gtest/gtest.h>

#include "registry/memory_store.h"

namespace mf {
namespace {

using registry::Hive;

// Each char becomes one byte unchanged, as in an ANSI .reg file.
std::vector<std::uint8_t> Ansi(std::string_view text) {
  return {text.begin(), text.end()};
}

TEST(OutcomeDetails, UndoListsEveryValueNotPutBackAfterItsMessage) {
  operations::UndoReport report;
  report.done = true;
  report.message = L"Put back in part: ...";
  // Each failure pairs a value path with its error code; the list is kept in the order given, C
  // before A, not sorted.
  report.failures = {{{Hive::CurrentUser, L"Software\\C", L"Three"}, {1234}},
                     {{Hive::CurrentUser, L"Software\\A", L"One"}, {5}}};
  EXPECT_EQ(operations::Details(report),
            report.message +
                L"\nNot put back:"
                L"\n  HKEY_CURRENT_USER\\Software\\C\\Three (error 1234)"
                L"\n  HKEY_CURRENT_USER\\Software\\A\\One (error 5)");
  report.failures.clear();
  // With no failures, the details are the message alone, with no heading.
  EXPECT_EQ(operations::Details(report), report.message);
}

TEST(OutcomeDetails, RefusedImportListsEverythingTheFileNamedOutsideTheSettings) {
  registry::MemoryStore store;
  registry::Gateway gateway(store);
  const auto result = operations::ImportRegFile(
      Ansi("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Foreign]\r\n\"A\"=dword:00000001\r\n"
           "\"B\"=\"x\"\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Elsewhere]\r\n@=\"y\"\r\n"),
      gateway);
  ASSERT_EQ(result.status, operations::ImportResult::Status::Foreign);
  const std::wstring details = operations::Details(result);
  EXPECT_TRUE(
      details.starts_with(result.message + L"\nNamed by the file, outside Marrowfen's settings:"));
  // Both keys are foreign; how their values are listed is left open, so only the count is bounded.
  ASSERT_GE(result.foreign.size(), 2u);  // both keys, at least
  for (const auto& named : result.foreign) {
    // Each named entry sits on its own line, indented by two spaces.
    EXPECT_NE(details.find(L"\n  " + named), std::wstring::npos)
        << std::string(named.begin(), named.end());
  }
  // The refused file wrote nothing, not even its first value.
  EXPECT_FALSE(store.Get(Hive::CurrentUser, L"Software\\Foreign", L"A"));
}

}  // namespace
}  // namespace mf
