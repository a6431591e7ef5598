// "Did you mean": the known ids closest to one that is not known.
#include "cli/suggest.h"

#include <gtest/gtest.h>

#include "cli_fixture.h"

namespace mf::test {
namespace {

// Each case is checked both ways round, so the distance must be symmetric. The rows show letters
// compared without case (abc to ABC is 0) and an adjacent swap costing one (abcd to acbd), while
// kitten to sitting takes two substitutions and one insertion, 3.
TEST(EditDistance, CountsInsertionsDeletionsSubstitutionsAndSwaps) {
  struct Case {
    std::wstring_view a, b;
    std::size_t distance;
  };
  for (const Case& c : std::vector<Case>{{L"", L"", 0},
                                         {L"abc", L"abc", 0},
                                         {L"abc", L"ABC", 0},
                                         {L"", L"abc", 3},
                                         {L"abc", L"ab", 1},
                                         {L"abc", L"axc", 1},
                                         {L"abcd", L"acbd", 1},
                                         {L"kitten", L"sitting", 3}}) {
    EXPECT_EQ(cli::EditDistance(c.a, c.b), c.distance) << Narrow(c.a) << " " << Narrow(c.b);
    EXPECT_EQ(cli::EditDistance(c.b, c.a), c.distance) << Narrow(c.b) << " " << Narrow(c.a);
  }
}

// The expected first suggestion covers a mistyped letter, two swapped letters, a missing hyphen, a
// missing prefix such as user. and a word found inside a longer id; an empty first means no
// suggestion at all, as for zzzzzzzz and for an empty id.
TEST(ClosestIds, FindsTyposMissingPrefixesAndPartsOfIds) {
  struct Case {
    std::wstring_view unknown;
    std::wstring_view first;  // empty: nothing is close
  };
  for (const Case& c : std::vector<Case>{
           {L"computer.disable-shutdwn", L"computer.disable-shutdown"},
           {L"computer.disable-shutdonw", L"computer.disable-shutdown"},
           {L"user.disable-taskmanager", L"user.disable-task-manager"},
           {L"disable-task-manager", L"user.disable-task-manager"},
           {L"ie.startpage", L"ie.start-page"},
           {L"recycle", L"misc.delete-instead-of-recycle"},
           {L"iecp.button.bak", L"iecp.button.back"},
           {L"zzzzzzzz", L""},
           {L"", L""},
       }) {
    const auto ids = cli::ClosestIds(c.unknown, tweaks::AllSettings());
    if (c.first.empty()) {
      EXPECT_TRUE(ids.empty()) << Narrow(c.unknown) << " -> " << Narrow(ids.front());
    } else {
      ASSERT_FALSE(ids.empty()) << Narrow(c.unknown);
      EXPECT_EQ(ids.front(), c.first) << Narrow(c.unknown);
      // At most three suggestions come back.
      EXPECT_LE(ids.size(), 3u);
    }
  }
}

}  // namespace
}  // namespace mf::test
