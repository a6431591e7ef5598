// Policy definition files: the XML reader's faults with their place, escaping that reads
// back as written, and the template files' shape, both ways.
#include "formats/admx.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/xml.h"
#include "support/admx_reader.h"

namespace mf::formats {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The bytes are copied exactly as written, with no terminator, so a test document can hold a byte
// order mark and raw UTF-8.
Bytes B(std::string_view s) {
  return {s.begin(), s.end()};
}
// Every non-ASCII character becomes '?'. The escaping test builds its document through this
// function, so only the ASCII part of its text survives.
std::string Narrow(std::wstring_view text) {
  std::string out;
  for (const wchar_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

TEST(Xml, ReadsElementsAttributesTextAndReferences) {
  // A byte order mark, the declaration and a comment come before the root; references appear in
  // both attributes and text.
  const auto root =
      ParseXml(B("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- c -->\n"
                 "<a x='1 &amp; 2' y=\"&#x3C;&#60;\tz\">t&lt;e&gt;x&quot;t&apos;\r\n<b/><!-- in -->"
                 "<c k=\"\xC3\xA9\">\xE2\x82\xAC&#x1F600;</c ></a>\n"));
  ASSERT_TRUE(root) << Narrow(root.error().message);
  EXPECT_EQ(root->name, L"a");
  ASSERT_EQ(root->attributes.size(), 2u);
  EXPECT_EQ(*root->Attribute(L"x"), L"1 & 2");
  EXPECT_EQ(*root->Attribute(L"y"), L"<< z");  // a tab in a value reads as a blank
  EXPECT_EQ(root->text, L"t<e>x\"t'\n");       // CR LF reads as LF
  ASSERT_EQ(root->children.size(), 2u);
  EXPECT_EQ(root->children[0].name, L"b");
  EXPECT_EQ(*root->children[1].Attribute(L"k"), L"\u00e9");
  EXPECT_EQ(root->children[1].line, 4u);
  // The character reference above U+FFFF must come back as a surrogate pair where wchar_t has 16
  // bits, and as one unit otherwise.
  const std::wstring emoji = sizeof(wchar_t) == 2 ? std::wstring(L"\xD83D\xDE00")
                                                  : std::wstring(1, static_cast<wchar_t>(0x1F600));
  EXPECT_EQ(root->children[1].text, L"\u20ac" + emoji);
}

TEST(Xml, RefusesWhatPolicyFilesNeverHoldWithItsPlace) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t line;
    std::size_t column;
    const char* says;
  };
  // Columns count from 1 and point at the offending character: in "<a x='1' x='2'/>" the second x
  // stands at column 10, and in "<a/><b/>" the second root starts at column 5.
  const Case cases[] = {
      {"empty", "", 1, 1, "no root element"},
      {"two roots", "<a/><b/>", 1, 5, "text after the root element"},
      {"text outside", "<a/>x", 1, 5, "text after"},
      {"unclosed", "<a>\n<b>", 2, 1, "has no end tag"},
      {"wrong end tag", "<a>\n  </b>", 2, 3, "does not close"},
      {"attribute twice", "<a x='1' x='2'/>", 1, 10, "twice"},
      {"no quotes", "<a x=1/>", 1, 6, "quoted value"},
      {"no blank between attributes", "<a x='1'y='2'/>", 1, 9, "blank"},
      {"unknown entity", "<a>&nbsp;</a>", 1, 4, "unknown reference"},
      {"bare ampersand", "<a>a & b</a>", 1, 6, "'&'"},
      {"reference to NUL", "<a>&#0;</a>", 1, 4, "does not allow"},
      {"reference past U+10FFFF", "<a>&#x110000;</a>", 1, 4, "past U+10FFFF"},
      {"control character", "<a>\x01</a>", 1, 4, "does not allow"},
      {"less-than in a value", "<a x='<'/>", 1, 7, "'<'"},
      {"document type", "<!DOCTYPE a [<!ENTITY x 'y'>]><a/>", 1, 1, "document type"},
      {"CDATA", "<a><![CDATA[x]]></a>", 1, 4, "CDATA"},
      {"processing instruction", "<a><?pi x?></a>", 1, 4, "processing instruction"},
      {"double hyphen in a comment", "<!-- a -- b --><a/>", 1, 8, "\"--\""},
      {"name starting with a digit", "<1a/>", 1, 2, "name"},
      {"]]> in text", "<a>]]></a>", 1, 6, "]]>"},
  };
  for (const Case& c : cases) {
    const auto root = ParseXml(B(c.text));
    ASSERT_FALSE(root) << c.name;
    EXPECT_EQ(root.error().line, c.line) << c.name;
    EXPECT_EQ(root.error().column, c.column) << c.name;
    EXPECT_NE(Narrow(root.error().message).find(c.says), std::string::npos)
        << c.name << ": " << Narrow(root.error().message);
  }
  // A lead byte with no continuation byte after it is refused.
  EXPECT_FALSE(ParseXml(B("<a>\xC3</a>")));  // not UTF-8
  std::string deep;
  // The loop adds kMaxXmlDepth + 1 opening tags, one level past the limit. The depth error must be
  // reported rather than the missing end tags.
  for (std::size_t i = 0; i <= kMaxXmlDepth; ++i) deep += "<a>";
  EXPECT_NE(Narrow(ParseXml(B(deep)).error().message).find("too deep"), std::string::npos);
}

TEST(Xml, EscapedTextReadsBackAsWritten) {
  // The text holds every character that needs escaping, plus CR LF, a tab, "]]>" and one non-ASCII
  // letter.
  const std::wstring text = L"a&b<c>d\"e'f\r\ng\th]]>\u00e9";
  // With the attribute flag, tab, CR and LF must be escaped so they read back unchanged; a literal
  // tab in a value reads as a blank, as the first test shows.
  const std::string doc =
      "<r v=\"" + Narrow(EscapeXml(text, true)) + "\">" + Narrow(EscapeXml(text)) + "</r>";
  // The é is expected as '?' because Narrow replaced it before the document was parsed.
  const std::wstring ascii = L"a&b<c>d\"e'f\r\ng\th]]>?";
  const auto root = ParseXml(B(doc));
  ASSERT_TRUE(root) << Narrow(root.error().message);
  EXPECT_EQ(*root->Attribute(L"v"), ascii);
  EXPECT_EQ(root->text, ascii);
  // A control character other than tab, LF and CR, or a lone surrogate, is not XML text.
  EXPECT_FALSE(IsXmlText(L"a\x01"));
  EXPECT_FALSE(IsXmlText(std::wstring(1, static_cast<wchar_t>(0xD800))));
  EXPECT_TRUE(IsXmlText(L"tab\tLF\nCR\r"));
}

// These definitions are built to exercise escaping in a key and a value name, the largest 32-bit
// decimal, a string with quotes and CR LF, a parent category, and a machine policy holding only
// lists.
PolicyDefinitions SmallDefinitions() {
  PolicyDefinitions d;
  d.prefix = L"p";
  d.namespace_name = L"Some.Name";
  d.supported_on = {{L"S", L"S_Text"}};
  d.categories = {{L"Top", L"Top", {}}, {L"Sub", L"Sub", L"Top"}};
  AdmxPolicy one;
  one.name = L"One";
  one.policy_class = PolicyClass::User;
  one.display_name = L"One";
  one.explain_text = L"One_Explain";
  one.key = L"Software\\Policies\\A & B";
  one.value_name = L"V<1>";
  one.category = L"Sub";
  one.supported_on = L"S";
  one.enabled = AdmxValue{AdmxValue::Kind::Decimal, 4294967295u, {}};
  one.disabled = AdmxValue{AdmxValue::Kind::String, 0, L" \"x\" \r\n"};
  // The list policy starts as a copy of the first and clears its value name and single values, so
  // only its enabled and disabled lists set it apart.
  AdmxPolicy lists = one;
  lists.name = L"Lists";
  lists.policy_class = PolicyClass::Machine;
  lists.value_name.clear();
  lists.enabled.reset();
  lists.disabled.reset();
  lists.enabled_list = {{L"K", L"a", {AdmxValue::Kind::Decimal, 0, {}}}};
  // Item b keeps a default AdmxValue, which the writer is expected to put out as a <delete/>
  // element.
  lists.disabled_list = {{L"K", L"a", {AdmxValue::Kind::Decimal, 1, {}}}, {L"K", L"b", {}}};
  d.policies = {one, lists};
  return d;
}

TEST(Admx, ASmallTemplateIsWrittenInThisShapeAndReadsBackTheSame) {
  const auto bytes = WriteAdmx(SmallDefinitions());
  ASSERT_TRUE(bytes) << Narrow(bytes.error().message);
  const std::string text(bytes->begin(), bytes->end());
  // Fragments are matched instead of the whole file, so indentation between them may change; a
  // fragment that spans a newline does fix the indent at that point.
  for (const char* part : {
           "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<policyDefinitions ",
           " revision=\"1.0\" schemaVersion=\"1.0\" "
           "xmlns=\"http://schemas.microsoft.com/GroupPolicy/2006/07/PolicyDefinitions\">",
           "<target prefix=\"p\" namespace=\"Some.Name\"/>",
           "<definition name=\"S\" displayName=\"$(string.S_Text)\"/>",
           "<category name=\"Top\" displayName=\"$(string.Top)\"/>",
           "<category name=\"Sub\" displayName=\"$(string.Sub)\">\n      <parentCategory "
           "ref=\"Top\"/>",
           "<policy name=\"One\" class=\"User\" displayName=\"$(string.One)\" "
           "explainText=\"$(string.One_Explain)\" key=\"Software\\Policies\\A &amp; B\" "
           "valueName=\"V&lt;1&gt;\">",
           "<enabledValue>\n        <decimal value=\"4294967295\"/>",
           "<disabledValue>\n        <string> &quot;x&quot; &#13;\n</string>",
           "<policy name=\"Lists\" class=\"Machine\" displayName=\"$(string.One)\" "
           "explainText=\"$(string.One_Explain)\" key=\"Software\\Policies\\A &amp; B\">",
           "<item key=\"K\" valueName=\"b\">\n          <value>\n            <delete/>",
       }) {
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n---\n" << text;
  }
  // Reading back must give a value equal to what was written, so any field the writer drops or the
  // reader misreads fails here.
  const auto read = ParseAdmx(*bytes);
  ASSERT_TRUE(read) << read.error().line << ": " << Narrow(read.error().message);
  EXPECT_EQ(*read, SmallDefinitions());

  // The description holds '<' and the texts hold '&' and a blank line, all of which must survive
  // the write and the read.
  PolicyResources r;
  r.display_name = L"D";
  r.description = L"<d>";
  r.strings = {{L"One", L"a & b"}, {L"One_Explain", L"line\n\nline"}};
  const auto adml = WriteAdml(r);
  ASSERT_TRUE(adml);
  const std::string adml_text(adml->begin(), adml->end());
  EXPECT_NE(adml_text.find("<string id=\"One\">a &amp; b</string>"), std::string::npos)
      << adml_text;
  // value() throws if the read fails, which ends the test with an error.
  EXPECT_EQ(ParseAdml(*adml).value(), r);
}

TEST(Admx, TheWriterRefusesNamesAndTextsXmlCannotHold) {
  // Each copy breaks a single thing: a name with a blank, an emptied category reference, a control
  // character in a key, or a U+FFFE text. The writer must return an error for each rather than
  // produce a file.
  PolicyDefinitions bad_name = SmallDefinitions();
  bad_name.policies[0].name = L"One Two";
  EXPECT_FALSE(WriteAdmx(bad_name));
  PolicyDefinitions bad_ref = SmallDefinitions();
  bad_ref.policies[0].category = L"";
  EXPECT_FALSE(WriteAdmx(bad_ref));
  PolicyDefinitions bad_text = SmallDefinitions();
  bad_text.policies[0].key = L"a\x01";
  EXPECT_FALSE(WriteAdmx(bad_text));
  PolicyResources r;
  r.strings = {{L"x", std::wstring(1, static_cast<wchar_t>(0xFFFE))}};
  EXPECT_FALSE(WriteAdml(r));
}

TEST(Admx, TheReaderRefusesAnyOtherShapeWithTheElementsLine) {
  const Bytes written = WriteAdmx(SmallDefinitions()).value();
  const std::string text(written.begin(), written.end());
  struct Case {
    const char* name;
    std::string from;
    std::string to;
    const char* says;
    std::size_t later = 0;  // lines from the change to the element at fault
  };
  // Each case edits the first occurrence of one fragment in a valid written file; 4294967296 is
  // one past the largest 32-bit value.
  const Case cases[] = {
      {"unknown class", "class=\"User\"", "class=\"Both\"", "class"},
      {"unknown attribute", "<policy name=\"One\"", "<policy extra=\"1\" name=\"One\"", "extra"},
      {"display name not a reference", "displayName=\"$(string.One)\"", "displayName=\"One\"",
       "reference"},
      {"values out of order", "<parentCategory ref=\"Sub\"/>\n      <supportedOn ref=\"S\"/>",
       "<supportedOn ref=\"S\"/>\n      <parentCategory ref=\"Sub\"/>", "not in its place", 1},
      {"decimal not a number", "value=\"4294967295\"", "value=\"4294967296\"", "whole number"},
      {"another namespace", "2006/07/PolicyDefinitions\"", "2006/07/Other\"", "namespace"},
      {"an element it does not know", "<delete/>", "<longDecimal value=\"1\"/>", "does not know"},
  };
  for (const Case& c : cases) {
    std::string changed = text;
    const auto at = changed.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.name;
    changed.replace(at, c.from.size(), c.to);
    const auto read = ParseAdmx(B(changed));
    ASSERT_FALSE(read) << c.name;
    // The expected line is 1 plus the newlines before the edit. In the swapped case the element at
    // fault ends up one line below where the edit starts, which is why that case sets later to 1.
    const std::size_t line =
        1 + static_cast<std::size_t>(std::count(
                changed.begin(), changed.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
    EXPECT_EQ(read.error().line, line + c.later) << c.name;
    EXPECT_NE(Narrow(read.error().message).find(c.says), std::string::npos)
        << c.name << ": " << Narrow(read.error().message);
  }
}

}  // namespace
}  // namespace mf::formats
