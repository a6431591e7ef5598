// DWORD data of a toggle travels as an unsigned 32-bit number from its row to the registry:
// no value is cut to 16 bits or sign-extended on any of the write paths.
#include <gtest/gtest.h>

#include <cstdint>

#include "page_fixture.h"
#include "registry/memory_store.h"
#include "tweaks/toggle.h"

namespace mf {
namespace {

using test::Dword;

constexpr registry::ValueLocation kPath = L"HKEY_CURRENT_USER\\Software\\MarrowfenTest\\Wide";
constexpr registry::ValueLocation kAlso = L"HKEY_CURRENT_USER\\Software\\MarrowfenTest\\Also\\Wide";

class ToggleDwordTest : public ::testing::TestWithParam<std::uint32_t>, public test::PageFixture {
 protected:
  void ExpectStored(const registry::ValueLocation& path, std::uint32_t v) const {
    const auto stored = Stored(path);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->type, static_cast<std::uint32_t>(registry::ValueType::Dword));
    EXPECT_EQ(stored->data, registry::DwordBytes(v));
  }
};

// A valued row whose checked value is the parameter: a click writes it to both of its values
// (the two-value path goes through a ChangeSet), and the row reads its own write back.
TEST_P(ToggleDwordTest, AValuedRowWritesAndReadsBackItsWholeNumber) {
  const std::uint32_t v = GetParam();
  const std::wstring text = std::to_wstring(v);
  const tweaks::ToggleRow row =
      tweaks::DwordValued(L"test.wide", tweaks::Box(L"chkWide", L"Wide", 0, 0, 100, 0), kPath, v,
                          text, 0, L"0")
          .AlsoWriting(kAlso);
  ASSERT_TRUE(tweaks::WriteToggle(gateway, row, true).ok());
  ExpectStored(kPath, v);
  ExpectStored(kAlso, v);
  EXPECT_EQ(Writes(), (std::vector<std::wstring>{Dword(kPath, v), Dword(kAlso, v)}));
  EXPECT_EQ(tweaks::ReadToggleValue(gateway, kPath, row.checks_text, row.unchecks_text).kind,
            tweaks::StateKind::On);

  // The single-value path.
  const tweaks::ToggleRow single = tweaks::DwordValued(
      L"test.wide", tweaks::Box(L"chkWide", L"Wide", 0, 0, 100, 0), kAlso, 0, L"0", v, text);
  ASSERT_TRUE(tweaks::WriteToggle(gateway, single, false).ok());
  ExpectStored(kAlso, v);
}

INSTANTIATE_TEST_SUITE_P(Values, ToggleDwordTest,
                         ::testing::Values(0x7FFFu, 0x8000u, 0xFFFFu, 0x10000u, 0x80000000u,
                                           0xFFFFFFFFu));

}  // namespace
}  // namespace mf
