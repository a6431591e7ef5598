// The administrative template made from the rows: every setting under a policies key is one
// policy, exactly once, with the row's key, value and states; every reference resolves; the
// files are well-formed XML that reads back the same; and the README's list of what the
// template leaves out is the list the code leaves out.
#include "deploy/policy_definitions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "fixtures.h"
#include "support/admx_reader.h"
#include "tweaks/ie_control_panel_catalogue.h"
#include "registry/registry_path.h"

namespace mf::deploy {
namespace {

using formats::AdmxValue;

std::string Narrow(std::wstring_view text) {
  std::string out;
  for (const wchar_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

// Folds only the ASCII letters A to Z and leaves every other character as it is. The tests compare
// keys, value names and policy names through it, so "SOFTWARE\\Policies" and "software\\policies"
// count as one.
std::wstring Lower(std::wstring_view text) {
  std::wstring out(text);
  for (wchar_t& c : out) c = (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c;
  return out;
}

// Worked out here from the declared paths alone, apart from the code under test.
bool UnderPolicies(const tweaks::Setting& s) {
  // A setting counts as under a policies key only when every value it declares is under one, and a
  // single value elsewhere returns false at once. A setting that declares no values never enters
  // the loop and counts as true.
  for (const registry::ValuePath& path : tweaks::DeclaredValues(s)) {
    const std::wstring p = Lower(registry::ValuePathText(path));
    // Each prefix ends in a backslash, so a key such as ...\\PoliciesX does not match. The text
    // has already been lowered, which is why the prefixes are written in lower case.
    const bool policies =
        p.starts_with(L"hkey_local_machine\\software\\policies\\") ||
        p.starts_with(L"hkey_current_user\\software\\policies\\") ||
        p.starts_with(
            L"hkey_local_machine\\software\\microsoft\\windows\\currentversion\\policies\\") ||
        p.starts_with(
            L"hkey_current_user\\software\\microsoft\\windows\\currentversion\\policies\\");
    if (!policies) return false;
  }
  return true;
}

// The first character must be an ASCII letter or an underscore, and every character after it a
// letter, digit or underscore. "Page_Misc" passes, while "1a", "a-b" and the empty name fail.
bool IsAdmxName(std::wstring_view name) {
  if (name.empty() || !((name[0] >= L'A' && name[0] <= L'Z') ||
                        (name[0] >= L'a' && name[0] <= L'z') || name[0] == L'_')) {
    return false;
  }
  for (const wchar_t c : name) {
    const bool ok = (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') ||
                    (c >= L'0' && c <= L'9') || c == L'_';
    if (!ok) return false;
  }
  return true;
}

// Gives the template value a row's stored value should become. A string keeps its text, and
// anything else becomes a decimal holding the number cast to an unsigned 32-bit value.
AdmxValue ValueOfStored(const tweaks::Stored& stored) {
  if (stored.is_string) return {AdmxValue::Kind::String, 0, std::wstring(stored.text)};
  return {AdmxValue::Kind::Decimal, static_cast<std::uint32_t>(stored.number), {}};
}

class PolicyTemplate : public ::testing::Test {
 protected:
  // The template is made once for the whole suite and shared by every test through made(). made()
  // may only be called between this set-up and the tear-down, and no test may change the template.
  static void SetUpTestSuite() {
    made_ = new Template(MakeTemplate(tweaks::AllSettings(), test::ScriptTexts()));
  }
  static void TearDownTestSuite() {
    delete made_;
    made_ = nullptr;
  }
  static const Template& made() { return *made_; }

 private:
  static inline Template* made_ = nullptr;
};

TEST_F(PolicyTemplate, EverySettingUnderAPoliciesKeyIsOnePolicyExactlyOnce) {
  // Policy names are counted after lowering, so a name made twice in different letter case gives a
  // count of 2 rather than two names with a count of 1.
  std::map<std::wstring, int> named;
  for (const formats::AdmxPolicy& p : made().definitions.policies) ++named[Lower(p.name)];
  std::size_t expected = 0;
  for (const tweaks::Setting& s : tweaks::AllSettings()) {
    // operator[] inserts a zero for a name the template lacks, so a setting that became no policy
    // reads as a count of 0.
    const int count = named[Lower(PolicyName(s.id))];
    if (UnderPolicies(s)) {
      ++expected;
      EXPECT_EQ(count, 1) << Narrow(s.id);
    } else {
      EXPECT_EQ(count, 0) << Narrow(s.id);
    }
  }
  EXPECT_EQ(made().definitions.policies.size(), expected);
  EXPECT_EQ(made().policies.size(), expected);
  // Every setting must be either a policy or left out, never both and never neither, so the two
  // counts together equal the whole catalogue.
  EXPECT_EQ(made().policies.size() + made().left_out.size(), tweaks::AllSettings().size());
}

TEST_F(PolicyTemplate, APolicyCarriesItsRowsKeyValueClassAndStates) {
  // made().policies and definitions.policies run in parallel: the i-th setting is the one the i-th
  // policy was made from. Every check in this loop relies on that.
  for (std::size_t i = 0; i < made().policies.size(); ++i) {
    const tweaks::Setting& s = *made().policies[i];
    const formats::AdmxPolicy& p = made().definitions.policies[i];
    SCOPED_TRACE(Narrow(s.id));
    EXPECT_EQ(p.policy_class == formats::PolicyClass::Machine,
              tweaks::ScopeOf(s) == tweaks::Scope::Machine);
    // The expected category is "Page_" followed by the page caption with its spaces removed. For
    // example, a caption "Internet Explorer" would give "Page_InternetExplorer".
    EXPECT_EQ(
        p.category, L"Page_" + [&] {
          std::wstring c;
          for (const wchar_t ch : tweaks::PageCaption(s.page))
            if (ch != L' ') c += ch;
          return c;
        }());
    const std::vector<registry::ValuePath> declared = tweaks::DeclaredValues(s);
    // A plain box of one value; one that also writes where Windows reads it is checked as a
    // compound box is, below.
    if (s.toggle != nullptr && s.toggle->kind != tweaks::Kind::Compound && s.toggle->also.empty()) {
      const registry::ValueLocation path = s.toggle->path;
      EXPECT_EQ(p.key, path.key);
      EXPECT_EQ(p.value_name, path.value);
      EXPECT_EQ(p.enabled, ValueOfStored(s.toggle->on));
      EXPECT_EQ(p.disabled, ValueOfStored(s.toggle->off));
      EXPECT_TRUE(p.enabled_list.empty() && p.disabled_list.empty());
    } else if (s.button != nullptr) {
      EXPECT_EQ(p.value_name, s.button->name);
      EXPECT_EQ(p.enabled, (AdmxValue{AdmxValue::Kind::Decimal, 1, {}}));
      EXPECT_EQ(p.disabled, (AdmxValue{AdmxValue::Kind::Decimal, 0, {}}));
    } else {
      // A compound box: every value it declares is in its lists or is its one value.
      for (const registry::ValuePath& d : declared) {
        // A declared value counts as found if it is the policy's single value or any item in
        // either list, matched on key and name without letter case.
        bool found = Lower(p.key) == Lower(d.key) && Lower(p.value_name) == Lower(d.value);
        for (const auto* list : {&p.enabled_list, &p.disabled_list}) {
          for (const formats::AdmxItem& item : *list) {
            found = found ||
                    (Lower(item.key) == Lower(d.key) && Lower(item.value_name) == Lower(d.value));
          }
        }
        EXPECT_TRUE(found) << Narrow(registry::ValuePathText(d));
      }
    }
  }
}

TEST_F(PolicyTemplate, ContentAdvisorIsOnePolicyOfListsThatDeletesThePasswordWhenDisabled) {
  const auto at =
      std::find_if(made().definitions.policies.begin(), made().definitions.policies.end(),
                   [](const auto& p) { return p.name == L"Computer_DisableContentAdvisor"; });
  ASSERT_NE(at, made().definitions.policies.end());
  // A policy made only of lists has no single value: its value name is empty, and it has neither
  // an enabled nor a disabled value.
  EXPECT_TRUE(at->value_name.empty());
  EXPECT_FALSE(at->enabled || at->disabled);
  const AdmxValue zero{AdmxValue::Kind::Decimal, 0, {}};
  const AdmxValue one{AdmxValue::Kind::Decimal, 1, {}};
  ASSERT_EQ(at->enabled_list.size(), 3u);
  // Enabling sets each of the three listed values to decimal 0.
  for (const auto& item : at->enabled_list) EXPECT_EQ(item.value, zero) << Narrow(item.value_name);
  ASSERT_EQ(at->disabled_list.size(), 5u);
  EXPECT_EQ(at->disabled_list[1].value_name, L"Enabled");
  EXPECT_EQ(at->disabled_list[1].value, one);
  EXPECT_EQ(at->disabled_list[3].value_name, L"Key");
  // The Key and FileName0 items hold an empty AdmxValue{} rather than a number. They are the
  // password and ratings-file entries the disabled state deletes.
  EXPECT_EQ(at->disabled_list[3].value, AdmxValue{});
  EXPECT_EQ(at->disabled_list[4].value_name, L"FileName0");
  EXPECT_EQ(at->disabled_list[4].value, AdmxValue{});
}

TEST_F(PolicyTemplate, NamesAreValidAndEveryReferenceResolvesInTheWrittenFiles) {
  const auto admx = formats::WriteAdmx(made().definitions);
  const auto adml = formats::WriteAdml(made().resources);
  ASSERT_TRUE(admx && adml);
  // What the files hold, read back, not the model they were written from.
  const auto d = formats::ParseAdmx(*admx);
  const auto r = formats::ParseAdml(*adml);
  ASSERT_TRUE(d) << d.error().line << ": " << Narrow(d.error().message);
  ASSERT_TRUE(r) << r.error().line << ": " << Narrow(r.error().message);
  EXPECT_EQ(*d, made().definitions);
  EXPECT_EQ(*r, made().resources);

  std::map<std::wstring, std::wstring> strings;
  for (const auto& [id, text] : r->strings) {
    EXPECT_TRUE(IsAdmxName(id)) << Narrow(id);
    EXPECT_FALSE(text.empty()) << Narrow(id);
    // emplace returns false for an id that is already present, which flags a string defined twice.
    EXPECT_TRUE(strings.emplace(id, text).second) << "twice: " << Narrow(id);
  }
  std::set<std::wstring> categories;
  std::set<std::wstring> names;
  // Category, supported-on and policy names all go into one set in lower case. A policy named like
  // a category therefore fails here too.
  const auto unique = [&names](const std::wstring& name) {
    EXPECT_TRUE(IsAdmxName(name)) << Narrow(name);
    EXPECT_TRUE(names.insert(Lower(name)).second) << "twice: " << Narrow(name);
  };
  const auto string = [&strings](const std::wstring& id) {
    EXPECT_EQ(strings.count(id), 1u) << "no string " << Narrow(id);
  };
  for (const auto& c : d->categories) {
    unique(c.name);
    string(c.display_name);
    if (!c.parent.empty()) {
      // A parent must appear earlier in the list, because categories holds only the names seen so
      // far. A reference to a category defined later fails.
      EXPECT_EQ(categories.count(c.parent), 1u) << Narrow(c.parent);
    }
    categories.insert(c.name);
  }
  std::set<std::wstring> supported;
  for (const auto& s : d->supported_on) {
    unique(s.name);
    string(s.display_name);
    supported.insert(s.name);
  }
  std::set<std::wstring> used_categories;
  for (const auto& p : d->policies) {
    unique(p.name);
    string(p.display_name);
    string(p.explain_text);
    EXPECT_EQ(categories.count(p.category), 1u) << Narrow(p.name);
    EXPECT_EQ(supported.count(p.supported_on), 1u) << Narrow(p.name);
    used_categories.insert(p.category);
  }
  // One category per page, each holding policies, under the one top category.
  EXPECT_EQ(used_categories.size(), categories.size() - 1);
  EXPECT_EQ(IsAdmxName(d->prefix), true);
}

// Each policy's "Supported on" is defined in the template and names the Windows versions
// that read its values, by the setting's row.
TEST_F(PolicyTemplate, SupportedOnNamesTheVersionsThatReadEachPolicy) {
  // definitions are mapped to the text shown for them, so each case below compares the displayed
  // wording rather than a string id.
  std::map<std::wstring, std::wstring> strings(made().resources.strings.begin(),
                                               made().resources.strings.end());
  std::map<std::wstring, std::wstring> text_of;  // a definition's name: its display text
  for (const auto& d : made().definitions.supported_on) text_of[d.name] = strings[d.display_name];
  // Finds the policy through the parallel index by its setting id. If the id became no policy, a
  // failure is recorded and an empty text is returned.
  const auto support_of = [&](std::wstring_view id) {
    for (std::size_t i = 0; i < made().policies.size(); ++i) {
      if (made().policies[i]->id == id) return text_of[made().definitions.policies[i].supported_on];
    }
    ADD_FAILURE() << Narrow(id) << " is no policy";
    return std::wstring();
  };
  const struct {
    std::wstring_view id;
    std::wstring_view text;
  } cases[] = {
      {L"misc.disable-task-deletion", L"Windows XP and earlier"},
      {L"user.disable-active-desktop", L"Windows XP and earlier"},
      {L"iecp.button.back", L"Internet Explorer 6 and earlier"},
      {L"iecp.disable-save-complete", L"Windows 10 and earlier"},
      {L"user.disable-task-manager", L"Windows 10 and Windows 11"},
      {L"misc.disable-installer-logging", L"Windows 10 and Windows 11"},
      {L"iecp.disable-toolbar-customizing", L"Not known which versions of Windows read this value"},
  };
  for (const auto& c : cases) EXPECT_EQ(support_of(c.id), c.text) << Narrow(c.id);
  // No two definitions say the same.
  std::set<std::wstring> texts;
  // text_of is keyed by definition name, so two definitions with different names but the same
  // display text are caught by the second insert.
  for (const auto& [name, text] : text_of) {
    EXPECT_FALSE(text.empty()) << Narrow(name);
    EXPECT_TRUE(texts.insert(text).second) << Narrow(text);
  }
}

TEST_F(PolicyTemplate, ACaptionAndExplanationAreTheSettingsOwnTexts) {
  std::map<std::wstring, std::wstring> strings(made().resources.strings.begin(),
                                               made().resources.strings.end());
  for (std::size_t i = 0; i < made().policies.size(); ++i) {
    const tweaks::Setting& s = *made().policies[i];
    const formats::AdmxPolicy& p = made().definitions.policies[i];
    // operator[] gives an empty text for a missing id, so a display name that refers to no string
    // fails here as a mismatch.
    EXPECT_EQ(strings[p.display_name], s.caption);
    const std::wstring own = test::ScriptTexts().Text(s.notes().explanation_id);
    ASSERT_FALSE(own.empty()) << Narrow(s.id);
    // A list item's text names the item in its %1.
    const std::wstring filled = explain::FillIn(own, s.button != nullptr ? s.button->name : L"");
    EXPECT_TRUE(strings[p.explain_text].starts_with(filled)) << Narrow(s.id);
  }
}

#ifdef MF_XMLLINT
TEST_F(PolicyTemplate, XmllintFindsBothFilesWellFormed) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "mf_admx_test";
  std::filesystem::create_directories(dir);
  for (const auto& [name, bytes] :
       {std::pair{"Marrowfen.admx", formats::WriteAdmx(made().definitions).value()},
        std::pair{"Marrowfen.adml", formats::WriteAdml(made().resources).value()}}) {
    const std::filesystem::path file = dir / name;
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // std::system returns 0 only when xmllint exits with 0, which it does for a well-formed file.
    // --noout keeps the parsed document off the output.
    const std::string command = std::string(MF_XMLLINT) + " --noout '" + file.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
  }
  // EXPECT failures do not leave the loop, so the temporary folder is still removed after a failed
  // check.
  std::filesystem::remove_all(dir);
}
#endif

// The README lists, between its two markers, the id of each setting the template leaves out.
TEST_F(PolicyTemplate, TheReadmeListsWhatTheTemplateLeavesOut) {
  std::ifstream readme(MF_README);
  ASSERT_TRUE(readme) << MF_README;
  std::stringstream text;
  text << readme.rdbuf();
  const std::string all = text.str();
  const std::string start = "<!-- admx-left-out -->";
  const std::string end = "<!-- /admx-left-out -->";
  const auto from = all.find(start);
  const auto to = all.find(end);
  // Both markers must be present, with the opening one first. Otherwise the section could not be
  // cut out.
  ASSERT_TRUE(from != std::string::npos && to != std::string::npos && from < to);
  std::set<std::string> listed;
  const std::string section = all.substr(from, to - from);
  // Each entry is a line beginning with "- `" right after a newline. The id runs from just past
  // the backtick to the next backtick, so "\n- `a.b`: why" yields "a.b".
  for (std::size_t at = section.find("\n- `"); at != std::string::npos;
       at = section.find("\n- `", at + 1)) {
    const auto close = section.find('`', at + 4);
    // If no closing backtick follows, close is npos and substr takes the rest of the section.
    listed.insert(section.substr(at + 4, close - at - 4));
  }
  std::set<std::string> left;
  std::string lines;  // what the section should list, to paste into it
  for (const LeftOut& l : made().left_out) {
    left.insert(Narrow(l.setting->id));
    lines += "- `" + Narrow(l.setting->id) + "`: " + Narrow(l.reason) + "\n";
  }
  EXPECT_EQ(listed, left) << "The README's list should be:\n" << lines;
}

// The path must start with Software\\Policies or
// Software\\Microsoft\\Windows\\CurrentVersion\\Policies, in any letter case, followed by nothing
// or a backslash. That refuses PoliciesX and any path with text before Software.
TEST(PolicyKey, EitherPoliciesKeyInAnyLetterCaseAndNothingThatOnlyLooksLikeOne) {
  EXPECT_TRUE(IsPolicyKey(L"Software\\Policies"));
  EXPECT_TRUE(IsPolicyKey(L"SOFTWARE\\Policies\\Microsoft\\Conferencing"));
  EXPECT_TRUE(IsPolicyKey(L"software\\microsoft\\windows\\currentversion\\policies\\Explorer"));
  EXPECT_FALSE(IsPolicyKey(L"Software\\PoliciesX\\A"));
  EXPECT_FALSE(IsPolicyKey(L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\BitBucket"));
  EXPECT_FALSE(IsPolicyKey(L"X\\Software\\Policies"));
}

TEST(PolicyName, FromTheId) {
  // Dots become underscores, dashes join words, each word is capitalised and digits stay as they
  // are. For example, "disable-task-scheduler5" gives "DisableTaskScheduler5".
  EXPECT_EQ(PolicyName(L"computer.disable-shutdown"), L"Computer_DisableShutdown");
  EXPECT_EQ(PolicyName(L"iecp.button.mail-news"), L"Iecp_Button_MailNews");
  EXPECT_EQ(PolicyName(L"misc.disable-task-scheduler5"), L"Misc_DisableTaskScheduler5");
}

}  // namespace
}  // namespace mf::deploy
