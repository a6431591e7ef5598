/*
 * Turns the policy-definition and language-resource models into administrative-template XML,
 * returned as UTF-8 bytes. A Writer builds indented wide text, tracks the nesting depth, and keeps
 * the first bad name or text it meets. WriteAdmx and WriteAdml walk their model in document order,
 * and each non-empty Open must be matched by a Close. Finish comes last and returns that error
 * instead of bytes when any check failed. Names and string ids are checked only where they pass
 * through Name or Ref; attribute values and leaf texts are checked only for characters.
 */
#include "formats/admx.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "formats/utf8.h"
#include "formats/xml.h"

namespace mf::formats {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds the document line by line, two blanks of indent a level, checking every name and
// text on the way; the first bad one is kept as the error.
class Writer {
 public:
  // <name a="v" ...> (or <name .../> when `empty`), then one level deeper.
  void Open(std::wstring_view name,
            std::initializer_list<std::pair<std::wstring_view, std::wstring_view>> attributes,
            bool empty = false) {
    // The indent uses the depth before the tag; the depth rises only afterwards, for the children.
    Indent();
    out_ += L'<';
    out_ += name;
    for (const auto& [attribute, value] : attributes) {
      // Attribute values get only the character check, not the name check.
      Text(value);
      out_ += L' ';
      out_ += attribute;
      out_ += L"=\"";
      out_ += EscapeXml(value, true);
      out_ += L'"';
    }
    out_ += empty ? L"/>\n" : L">\n";
    // A self-closing element keeps the depth unchanged, so no Close may follow it: WriteValue's
    // decimal and delete get none.
    if (!empty) ++depth_;
  }
  void Close(std::wstring_view name) {
    // The depth falls before indenting, so the end tag lines up with its start tag.
    --depth_;
    Indent();
    out_ += L"</";
    out_ += name;
    out_ += L">\n";
  }
  // <name>text</name> on one line.
  void Leaf(
      std::wstring_view name, std::wstring_view text,
      std::initializer_list<std::pair<std::wstring_view, std::wstring_view>> attributes = {}) {
    Open(name, attributes);
    // Leaf reuses Open, then undoes its depth step and its line break, so text and end tag follow
    // on the same line: at depth 1 this gives `  <string id="a">text</string>`.
    --depth_;
    out_.pop_back();  // the line break after the start tag
    Text(text);
    out_ += EscapeXml(text);
    out_ += L"</";
    out_ += name;
    out_ += L">\n";
  }
  // A name the document defines or refers to.
  std::wstring_view Name(std::wstring_view name) {
    // Only the first failure is kept, but the name is still returned, so building carries on and
    // Finish throws the output away.
    if (!IsXmlName(name) && error_.empty())
      error_ = L"\"" + std::wstring(name) + L"\" is no XML name";
    return name;
  }
  std::wstring Ref(std::wstring_view id) {
    // For id "Title" this gives "$(string.Title)"; the id itself must be an XML name.
    return std::wstring(kAdmxStringPrefix) + std::wstring(Name(id)) + L")";
  }

  base::Result<Bytes, AdmxWriteError> Finish() const {
    // Any recorded error wins over the text built so far.
    if (!error_.empty()) return AdmxWriteError{error_};
    const std::string utf8 = ToUtf8(L"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + out_);
    return Bytes(utf8.begin(), utf8.end());
  }

 private:
  // Two blanks a level.
  void Indent() { out_.append(depth_ * 2, L' '); }
  void Text(std::wstring_view text) {
    if (!IsXmlText(text) && error_.empty()) {
      error_ = L"a text holds a character that XML cannot: " + std::wstring(text.substr(0, 40));
    }
  }

  std::wstring out_;
  std::size_t depth_ = 0;
  std::wstring error_;
};

void WriteValue(Writer& w, const AdmxValue& v) {
  switch (v.kind) {
    case AdmxValue::Kind::Decimal:
      w.Open(L"decimal", {{L"value", std::to_wstring(v.number)}}, true);
      break;
    case AdmxValue::Kind::String:
      w.Leaf(L"string", v.text);
      break;
    case AdmxValue::Kind::Delete:
      w.Open(L"delete", {}, true);
      break;
  }
}

void WriteList(Writer& w, std::wstring_view name, const std::vector<AdmxItem>& items) {
  // An empty list writes nothing, so the element is left out.
  if (items.empty()) return;
  w.Open(name, {});
  for (const AdmxItem& item : items) {
    // The key and value name are checked only for characters, not as names.
    w.Open(L"item", {{L"key", item.key}, {L"valueName", item.value_name}});
    w.Open(L"value", {});
    WriteValue(w, item.value);
    w.Close(L"value");
    w.Close(L"item");
  }
  w.Close(name);
}

void OpenRoot(Writer& w, std::wstring_view name, std::wstring_view revision) {
  w.Open(name, {{L"xmlns:xsd", L"http://www.w3.org/2001/XMLSchema"},
                {L"xmlns:xsi", L"http://www.w3.org/2001/XMLSchema-instance"},
                {L"revision", revision},
                {L"schemaVersion", kAdmxSchemaVersion},
                {L"xmlns", kPolicyDefinitionsNamespace}});
}

}  // namespace

base::Result<Bytes, AdmxWriteError> WriteAdmx(const PolicyDefinitions& d) {
  Writer w;
  OpenRoot(w, L"policyDefinitions", d.revision);
  w.Open(L"policyNamespaces", {});
  // The prefix is checked as a name; the namespace is checked only as text.
  w.Open(L"target", {{L"prefix", w.Name(d.prefix)}, {L"namespace", d.namespace_name}}, true);
  w.Close(L"policyNamespaces");
  w.Open(L"resources", {{L"minRequiredRevision", d.revision}}, true);
  w.Open(L"supportedOn", {});
  w.Open(L"definitions", {});
  for (const AdmxSupportedOn& s : d.supported_on) {
    w.Open(L"definition", {{L"name", w.Name(s.name)}, {L"displayName", w.Ref(s.display_name)}},
           true);
  }
  w.Close(L"definitions");
  w.Close(L"supportedOn");
  w.Open(L"categories", {});
  for (const AdmxCategory& c : d.categories) {
    // A top category is written self-closing. Any other must stay open for its parentCategory
    // child, then be closed.
    const bool top = c.parent.empty();
    w.Open(L"category", {{L"name", w.Name(c.name)}, {L"displayName", w.Ref(c.display_name)}}, top);
    if (!top) {
      w.Open(L"parentCategory", {{L"ref", w.Name(c.parent)}}, true);
      w.Close(L"category");
    }
  }
  w.Close(L"categories");
  w.Open(L"policies", {});
  for (const AdmxPolicy& p : d.policies) {
    // Any class but Machine is written as User.
    const std::wstring_view cls = p.policy_class == PolicyClass::Machine ? L"Machine" : L"User";
    const std::wstring display = w.Ref(p.display_name);
    const std::wstring explain = w.Ref(p.explain_text);
    // An empty value name leaves out the valueName attribute altogether.
    if (p.value_name.empty()) {
      w.Open(L"policy", {{L"name", w.Name(p.name)},
                         {L"class", cls},
                         {L"displayName", display},
                         {L"explainText", explain},
                         {L"key", p.key}});
    } else {
      w.Open(L"policy", {{L"name", w.Name(p.name)},
                         {L"class", cls},
                         {L"displayName", display},
                         {L"explainText", explain},
                         {L"key", p.key},
                         {L"valueName", p.value_name}});
    }
    w.Open(L"parentCategory", {{L"ref", w.Name(p.category)}}, true);
    w.Open(L"supportedOn", {{L"ref", w.Name(p.supported_on)}}, true);
    // Pairs each element name with a pointer to its optional value; an absent one is skipped, and
    // enabledValue always comes first.
    for (const auto& [name, value] :
         {std::pair{L"enabledValue", &p.enabled}, std::pair{L"disabledValue", &p.disabled}}) {
      if (!*value) continue;
      w.Open(name, {});
      // The first * follows the pointer, the second opens the optional.
      WriteValue(w, **value);
      w.Close(name);
    }
    WriteList(w, L"enabledList", p.enabled_list);
    WriteList(w, L"disabledList", p.disabled_list);
    w.Close(L"policy");
  }
  w.Close(L"policies");
  w.Close(L"policyDefinitions");
  return w.Finish();
}

base::Result<Bytes, AdmxWriteError> WriteAdml(const PolicyResources& r) {
  Writer w;
  // The same root attributes as the .admx, under the resources' root name.
  OpenRoot(w, L"policyDefinitionResources", r.revision);
  w.Leaf(L"displayName", r.display_name);
  w.Leaf(L"description", r.description);
  w.Open(L"resources", {});
  w.Open(L"stringTable", {});
  // Each id is checked as a name; the strings keep their order from the model.
  for (const auto& [id, text] : r.strings) w.Leaf(L"string", text, {{L"id", w.Name(id)}});
  w.Close(L"stringTable");
  w.Close(L"resources");
  w.Close(L"policyDefinitionResources");
  return w.Finish();
}

}  // namespace mf::formats
