// Finding a setting: every word of the query in its caption, explanation, a registry path it
// writes or its id, letter case and accents ignored, the settings whose caption holds the
// words first.
#include <gtest/gtest.h>

#include <algorithm>

#include "explain/search_fold.h"
#include "explain/setting_search.h"
#include "fixtures.h"

namespace mf::test {
namespace {

// Each wide character is converted to a char on its own, so only ASCII text prints faithfully; the
// result serves only to label failing cases.
std::string Narrow(std::wstring_view text) {
  return {text.begin(), text.end()};
}

// The cases pair an input with its expected folded form: letter case lowered, precomposed and
// decomposed accents dropped, ligatures and sharp s spelled out, Greek and Cyrillic only lowered,
// and punctuation, digits, the multiplication sign and a CJK character left as they are.
TEST(SearchFold, TakesAwayCaseAndAccents) {
  struct Case {
    std::wstring_view text;
    std::wstring_view folded;
  };
  for (const Case& c : std::initializer_list<Case>{
           {L"Disable TASK Manager", L"disable task manager"},
           {L"\u00c9t\u00e9 \u00e0 Z\u00fcrich", L"ete a zurich"},
           {L"Stra\u00dfe", L"strasse"},
           {L"\u0152uvre \u0141\u00f3d\u017a", L"oeuvre lodz"},
           {L"e\u0301te\u0301", L"ete"},  // decomposed: the marks are dropped
           {L"\u0391\u0392\u0393 \u041f\u0420\u0418\u0412\u0415\u0422 \u0401",
            L"\u03b1\u03b2\u03b3 \u043f\u0440\u0438\u0432\u0435\u0442 \u0451"},
           {L"HKEY_CURRENT_USER\\Software\\x.y-z 0\u00d79",
            L"hkey_current_user\\software\\x.y-z 0\u00d79"},
           {L"\u82b1", L"\u82b1"},
       }) {
    EXPECT_EQ(explain::FoldForSearch(c.text), c.folded) << Narrow(c.text);
  }
}

// A single SettingSearch over the committed script's texts is built on the first call and shared
// by every test after it; the ids come back in the order Find ranks them.
std::vector<std::wstring_view> IdsFound(std::wstring_view query) {
  static const explain::SettingSearch search(ScriptTexts());
  std::vector<std::wstring_view> ids;
  for (const tweaks::Setting* s : search.Find(query)) ids.push_back(s->id);
  return ids;
}

TEST(SettingSearch, FindsASettingByAnyOfItsTexts) {
  struct Case {
    std::wstring_view query;
    std::wstring_view first;  // the best match
  };
  // Each query reaches its setting through a different text. Only the first result is checked,
  // because other settings may match the same words further down.
  for (const Case& c : std::initializer_list<Case>{
           {L"task manager", L"user.disable-task-manager"},                   // caption
           {L"  TASK   manager ", L"user.disable-task-manager"},              // case, blanks
           {L"R\u00c9GISTRY \u00e9diting", L"user.disable-registry-tools"},   // accents
           {L"weak hash", L"computer.disable-lm-hash"},                       // explanation only
           {L"DisableTaskmgr", L"user.disable-task-manager"},                 // value name
           {L"windows\\system\\disablecmd", L"user.disable-command-prompt"},  // path
           {L"iecp.button.back", L"iecp.button.back"},                        // id
           {L"btn_back", L"iecp.button.back"},                                // a list item's value
       }) {
    const auto ids = IdsFound(c.query);
    // Asserted rather than expected, so that front() is never called on an empty vector.
    ASSERT_FALSE(ids.empty()) << Narrow(c.query);
    EXPECT_EQ(ids.front(), c.first) << Narrow(c.query);
  }
}

TEST(SettingSearch, EveryWordMustBeThereAndNoWordFindsNothing) {
  // An empty or blank query has no words and must find nothing rather than every setting; one
  // unknown word empties the result even next to a known word.
  for (std::wstring_view query : {L"", L"   ", L"\t", L"xyzzy", L"task xyzzy"}) {
    EXPECT_TRUE(IdsFound(query).empty()) << Narrow(query);
  }
  // Each word narrows: both words' settings are a subset of each word's.
  const auto task = IdsFound(L"task");
  const auto both = IdsFound(L"task deletion");
  ASSERT_FALSE(both.empty());
  // The count must be strictly smaller, so the second word actually excludes some setting that
  // holds "task".
  EXPECT_LT(both.size(), task.size());
  for (const auto id : both) EXPECT_NE(std::find(task.begin(), task.end(), id), task.end());
}

// Results must fall into two groups, captions holding every word first and all others after, and
// each group must keep the order AllSettings lists.
TEST(SettingSearch, CaptionMatchesComeFirstEachGroupInThePagesOrder) {
  const auto all = tweaks::AllSettings();
  // Gives a setting's index in AllSettings; an id that is not found would give the list's size.
  const auto position = [&all](std::wstring_view id) {
    return std::find_if(all.begin(), all.end(), [id](const auto& s) { return s.id == id; }) -
           all.begin();
  };
  struct Case {
    std::wstring_view query;
    std::vector<std::wstring_view> words;
  };
  for (const Case& c : std::initializer_list<Case>{{L"password", {L"password"}},
                                                   {L"Disable TASK", {L"disable", L"task"}},
                                                   {L"tab", {L"tab"}},
                                                   {L"browser", {L"browser"}}}) {
    SCOPED_TRACE(Narrow(c.query));
    const auto ids = IdsFound(c.query);
    // The caption is folded the same way the search folds, and the case's words are written
    // already folded, so a plain substring test decides membership.
    const auto in_caption = [&c](std::wstring_view id) {
      const std::wstring caption = explain::FoldForSearch(tweaks::FindSetting(id)->caption);
      return std::all_of(c.words.begin(), c.words.end(), [&caption](std::wstring_view w) {
        return caption.find(w) != std::wstring::npos;
      });
    };
    // partition_point assumes the ids are already partitioned by in_caption; the none_of check
    // below confirms that nothing in the second group belongs in the first.
    const auto split = std::partition_point(ids.begin(), ids.end(), in_caption);
    // Both groups must be non-empty, otherwise the query would not test the ordering between them.
    ASSERT_NE(split, ids.begin()) << "no caption holds the words";
    ASSERT_NE(split, ids.end()) << "no setting holds them elsewhere";
    EXPECT_TRUE(std::none_of(split, ids.end(), in_caption));
    const auto in_order = [&position](auto from, auto to) {
      return std::is_sorted(from, to, [&position](std::wstring_view a, std::wstring_view b) {
        return position(a) < position(b);
      });
    };
    // Both halves are compared by their AllSettings index, never by id text.
    EXPECT_TRUE(in_order(ids.begin(), split));
    EXPECT_TRUE(in_order(split, ids.end()));
  }
}

}  // namespace
}  // namespace mf::test
