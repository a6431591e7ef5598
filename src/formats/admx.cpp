#include "formats/admx.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "formats/utf8.h"

namespace mf::formats {
namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr std::wstring_view kSchemaVersion = L"1.0";
constexpr std::wstring_view kStringPrefix = L"$(string.";

// Builds the document line by line, two blanks of indent a level, checking every name and
// text on the way; the first bad one is kept as the error.
class Writer {
 public:
  // <name a="v" ...> (or <name .../> when `empty`), then one level deeper.
  void Open(std::wstring_view name,
            std::initializer_list<std::pair<std::wstring_view, std::wstring_view>> attributes,
            bool empty = false) {
    Indent();
    out_ += L'<';
    out_ += name;
    for (const auto& [attribute, value] : attributes) {
      Text(value);
      out_ += L' ';
      out_ += attribute;
      out_ += L"=\"";
      out_ += EscapeXml(value, true);
      out_ += L'"';
    }
    out_ += empty ? L"/>\n" : L">\n";
    if (!empty) ++depth_;
  }
  void Close(std::wstring_view name) {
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
    if (!IsXmlName(name) && error_.empty())
      error_ = L"\"" + std::wstring(name) + L"\" is no XML name";
    return name;
  }
  std::wstring Ref(std::wstring_view id) {
    return std::wstring(kStringPrefix) + std::wstring(Name(id)) + L")";
  }

  Result<Bytes, AdmxWriteError> Finish() const {
    if (!error_.empty()) return AdmxWriteError{error_};
    const std::string utf8 = ToUtf8(L"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + out_);
    return Bytes(utf8.begin(), utf8.end());
  }

 private:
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
  if (items.empty()) return;
  w.Open(name, {});
  for (const AdmxItem& item : items) {
    w.Open(L"item", {{L"key", item.key}, {L"valueName", item.value_name}});
    w.Open(L"value", {});
    WriteValue(w, item.value);
    w.Close(L"value");
    w.Close(L"item");
  }
  w.Close(name);
}

// ---- reading ----

using ReadResult = std::optional<XmlError>;

XmlError Bad(const XmlElement& e, std::wstring message) {
  return XmlError{e.line, 0, L"<" + e.name + L">: " + std::move(message)};
}

// The attributes of `e` must be among `allowed`; those in `required` must be there.
ReadResult Attributes(const XmlElement& e, std::initializer_list<std::wstring_view> allowed,
                      std::initializer_list<std::wstring_view> required) {
  for (const auto& [name, value] : e.attributes) {
    bool known = false;
    for (const std::wstring_view a : allowed) known = known || a == name;
    if (!known) return Bad(e, L"an attribute this reader does not know: " + name);
  }
  for (const std::wstring_view r : required) {
    if (e.Attribute(r) == nullptr)
      return Bad(e, L"the attribute " + std::wstring(r) + L" is missing");
  }
  return std::nullopt;
}

std::wstring Get(const XmlElement& e, std::wstring_view attribute) {
  const std::wstring* value = e.Attribute(attribute);
  return value == nullptr ? std::wstring() : *value;
}

ReadResult NoChildren(const XmlElement& e) {
  if (!e.children.empty())
    return Bad(e, L"holds elements it should not: <" + e.children[0].name + L">");
  return std::nullopt;
}

ReadResult NoText(const XmlElement& e) {
  for (const wchar_t c : e.text) {
    if (c != L' ' && c != L'\t' && c != L'\n' && c != L'\r')
      return Bad(e, L"holds text it should not");
  }
  return std::nullopt;
}

// "$(string.ID)" -> ID.
ReadResult StringRef(const XmlElement& e, std::wstring_view attribute, std::wstring& id) {
  const std::wstring value = Get(e, attribute);
  if (!value.starts_with(kStringPrefix) || !value.ends_with(L')')) {
    return Bad(e, std::wstring(attribute) + L" is no $(string.ID) reference");
  }
  id = value.substr(kStringPrefix.size(), value.size() - kStringPrefix.size() - 1);
  if (!IsXmlName(id)) return Bad(e, std::wstring(attribute) + L" names no valid string id");
  return std::nullopt;
}

ReadResult Name(const XmlElement& e, std::wstring_view attribute, std::wstring& out) {
  out = Get(e, attribute);
  if (!IsXmlName(out)) return Bad(e, std::wstring(attribute) + L" is no valid name");
  return std::nullopt;
}

// <element name="N" displayName="$(string.ID)">, holding no text, in `holder`.
ReadResult Named(const XmlElement& e, std::wstring_view element, std::wstring_view holder,
                 std::wstring& name, std::wstring& display_name) {
  if (e.name != element) {
    return Bad(e, L"only <" + std::wstring(element) + L"> may stand in " + std::wstring(holder));
  }
  if (auto bad = Attributes(e, {L"name", L"displayName"}, {L"name", L"displayName"})) return bad;
  if (auto bad = NoText(e)) return bad;
  if (auto bad = Name(e, L"name", name)) return bad;
  return StringRef(e, L"displayName", display_name);
}

ReadResult Root(const XmlElement& root, std::wstring_view name, std::wstring& revision) {
  if (root.name != name)
    return Bad(root, L"the root element should be <" + std::wstring(name) + L">");
  if (auto bad =
          Attributes(root, {L"revision", L"schemaVersion", L"xmlns", L"xmlns:xsd", L"xmlns:xsi"},
                     {L"revision", L"schemaVersion", L"xmlns"})) {
    return bad;
  }
  if (Get(root, L"xmlns") != kPolicyDefinitionsNamespace)
    return Bad(root, L"not the policy definitions' namespace");
  revision = Get(root, L"revision");
  return NoText(root);
}

// The value inside <enabledValue>, <disabledValue> or <value>.
ReadResult Value(const XmlElement& holder, AdmxValue& out) {
  if (auto bad = Attributes(holder, {}, {})) return bad;
  if (auto bad = NoText(holder)) return bad;
  if (holder.children.size() != 1) return Bad(holder, L"should hold exactly one value");
  const XmlElement& v = holder.children[0];
  if (auto bad = NoChildren(v)) return bad;
  if (v.name == L"string") {
    if (auto bad = Attributes(v, {}, {})) return bad;
    out = {AdmxValue::Kind::String, 0, v.text};
    return std::nullopt;
  }
  if (auto bad = NoText(v)) return bad;
  if (v.name == L"delete") {
    out = {};
    return Attributes(v, {}, {});
  }
  if (v.name != L"decimal") return Bad(v, L"a value this reader does not know");
  if (auto bad = Attributes(v, {L"value"}, {L"value"})) return bad;
  const std::wstring digits = Get(v, L"value");
  std::uint64_t number = 0;
  for (const wchar_t c : digits) {
    if (c < L'0' || c > L'9') break;
    number = number * 10 + static_cast<std::uint64_t>(c - L'0');
    if (number > 0xFFFFFFFFu) break;
  }
  const bool digits_only =
      std::all_of(digits.begin(), digits.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
  if (digits.empty() || !digits_only || number > 0xFFFFFFFFu) {
    return Bad(v, L"value is no whole number from 0 to 4294967295");
  }
  out = {AdmxValue::Kind::Decimal, static_cast<std::uint32_t>(number), {}};
  return std::nullopt;
}

ReadResult List(const XmlElement& list, std::vector<AdmxItem>& out) {
  if (auto bad = Attributes(list, {}, {})) return bad;
  if (auto bad = NoText(list)) return bad;
  if (list.children.empty()) return Bad(list, L"holds no item");
  for (const XmlElement& item : list.children) {
    if (item.name != L"item") return Bad(item, L"only <item> may stand in a list");
    if (auto bad = Attributes(item, {L"key", L"valueName"}, {L"key", L"valueName"})) return bad;
    if (auto bad = NoText(item)) return bad;
    if (item.children.size() != 1 || item.children[0].name != L"value") {
      return Bad(item, L"should hold one <value>");
    }
    AdmxItem read{Get(item, L"key"), Get(item, L"valueName"), {}};
    if (auto bad = Value(item.children[0], read.value)) return bad;
    out.push_back(std::move(read));
  }
  return std::nullopt;
}

// The place of `name` in `order` at or after `next`, or order.size() when it has none there:
// elements must come in the schema's order, each once.
template <std::size_t N>
std::size_t PlaceOf(const std::array<std::wstring_view, N>& order, std::size_t next,
                    std::wstring_view name) {
  while (next < N && order.at(next) != name) ++next;
  return next;
}

// <parentCategory ref="N"/> and the like.
ReadResult Reference(const XmlElement& e, std::wstring& ref) {
  if (auto bad = Attributes(e, {L"ref"}, {L"ref"})) return bad;
  if (auto bad = NoChildren(e)) return bad;
  if (auto bad = NoText(e)) return bad;
  return Name(e, L"ref", ref);
}

ReadResult PolicyAttributes(const XmlElement& e, AdmxPolicy& p) {
  if (e.name != L"policy") return Bad(e, L"only <policy> may stand in <policies>");
  if (auto bad =
          Attributes(e, {L"name", L"class", L"displayName", L"explainText", L"key", L"valueName"},
                     {L"name", L"class", L"displayName", L"explainText", L"key"})) {
    return bad;
  }
  if (auto bad = NoText(e)) return bad;
  if (auto bad = Name(e, L"name", p.name)) return bad;
  const std::wstring cls = Get(e, L"class");
  if (cls != L"Machine" && cls != L"User") return Bad(e, L"class should be Machine or User");
  p.policy_class = cls == L"Machine" ? PolicyClass::Machine : PolicyClass::User;
  if (auto bad = StringRef(e, L"displayName", p.display_name)) return bad;
  if (auto bad = StringRef(e, L"explainText", p.explain_text)) return bad;
  p.key = Get(e, L"key");
  p.value_name = Get(e, L"valueName");
  return std::nullopt;
}

ReadResult Policy(const XmlElement& e, AdmxPolicy& p) {
  if (auto bad = PolicyAttributes(e, p)) return bad;
  static constexpr std::array<std::wstring_view, 6> kOrder{L"parentCategory", L"supportedOn",
                                                           L"enabledValue",   L"disabledValue",
                                                           L"enabledList",    L"disabledList"};
  std::size_t next = 0;
  for (const XmlElement& c : e.children) {
    const std::size_t at = PlaceOf(kOrder, next, c.name);
    if (at == kOrder.size()) return Bad(c, L"not in its place, twice, or unknown in <policy>");
    next = at + 1;
    ReadResult bad;
    if (at <= 1) {
      bad = Reference(c, at == 0 ? p.category : p.supported_on);
    } else if (at <= 3) {
      AdmxValue v;
      bad = Value(c, v);
      (at == 2 ? p.enabled : p.disabled) = std::move(v);
    } else {
      bad = List(c, at == 4 ? p.enabled_list : p.disabled_list);
    }
    if (bad) return bad;
  }
  if (p.category.empty()) return Bad(e, L"has no <parentCategory>");
  if (p.supported_on.empty()) return Bad(e, L"has no <supportedOn>");
  return std::nullopt;
}

// The one child of `e`, which must be named `name`.
const XmlElement* OnlyChild(const XmlElement& e, std::wstring_view name) {
  return e.children.size() == 1 && e.children[0].name == name ? &e.children[0] : nullptr;
}

ReadResult Namespaces(const XmlElement& e, PolicyDefinitions& d) {
  const XmlElement* t = OnlyChild(e, L"target");
  if (t == nullptr) return Bad(e, L"should hold one <target>");
  if (auto bad = Attributes(*t, {L"prefix", L"namespace"}, {L"prefix", L"namespace"})) return bad;
  if (auto bad = NoChildren(*t)) return bad;
  d.namespace_name = Get(*t, L"namespace");
  return Name(*t, L"prefix", d.prefix);
}

ReadResult SupportedOn(const XmlElement& e, PolicyDefinitions& d) {
  const XmlElement* definitions = OnlyChild(e, L"definitions");
  if (definitions == nullptr) return Bad(e, L"should hold one <definitions>");
  for (const XmlElement& def : definitions->children) {
    AdmxSupportedOn s;
    if (auto bad = Named(def, L"definition", L"<definitions>", s.name, s.display_name)) return bad;
    if (auto bad = NoChildren(def)) return bad;
    d.supported_on.push_back(std::move(s));
  }
  return std::nullopt;
}

ReadResult Categories(const XmlElement& e, PolicyDefinitions& d) {
  for (const XmlElement& cat : e.children) {
    AdmxCategory category;
    if (auto bad = Named(cat, L"category", L"<categories>", category.name, category.display_name))
      return bad;
    if (!cat.children.empty()) {
      const XmlElement* parent = OnlyChild(cat, L"parentCategory");
      if (parent == nullptr) return Bad(cat, L"may hold one <parentCategory> only");
      if (auto bad = Reference(*parent, category.parent)) return bad;
    }
    d.categories.push_back(std::move(category));
  }
  return std::nullopt;
}

ReadResult Policies(const XmlElement& e, PolicyDefinitions& d) {
  for (const XmlElement& p : e.children) {
    AdmxPolicy policy;
    if (auto bad = Policy(p, policy)) return bad;
    d.policies.push_back(std::move(policy));
  }
  return std::nullopt;
}

ReadResult Definitions(const XmlElement& root, PolicyDefinitions& d) {
  if (auto bad = Root(root, L"policyDefinitions", d.revision)) return bad;
  static constexpr std::array<std::wstring_view, 5> kOrder{
      L"policyNamespaces", L"resources", L"supportedOn", L"categories", L"policies"};
  std::size_t next = 0;
  for (const XmlElement& c : root.children) {
    const std::size_t at = PlaceOf(kOrder, next, c.name);
    if (at == kOrder.size())
      return Bad(c, L"not in its place, twice, or unknown in <policyDefinitions>");
    if (at < 2 && at != next) return Bad(c, L"<policyNamespaces> and <resources> come first");
    next = at + 1;
    if (auto bad = NoText(c)) return bad;
    ReadResult bad;
    if (at == 1) {
      bad = Attributes(c, {L"minRequiredRevision"}, {L"minRequiredRevision"});
      if (!bad) bad = NoChildren(c);
    } else {
      bad = Attributes(c, {}, {});
    }
    if (!bad && at != 1) {
      constexpr std::array<ReadResult (*)(const XmlElement&, PolicyDefinitions&), 5> kRead{
          Namespaces, nullptr, SupportedOn, Categories, Policies};
      bad = kRead.at(at)(c, d);
    }
    if (bad) return bad;
  }
  if (next < 2) return Bad(root, L"<policyNamespaces> and <resources> are missing");
  return std::nullopt;
}

ReadResult Resources(const XmlElement& root, PolicyResources& r) {
  if (auto bad = Root(root, L"policyDefinitionResources", r.revision)) return bad;
  if (root.children.size() != 3 || root.children[0].name != L"displayName" ||
      root.children[1].name != L"description" || root.children[2].name != L"resources") {
    return Bad(root, L"should hold <displayName>, <description> and <resources>");
  }
  for (std::size_t i = 0; i < 2; ++i) {
    if (auto bad = Attributes(root.children[i], {}, {})) return bad;
    if (auto bad = NoChildren(root.children[i])) return bad;
  }
  r.display_name = root.children[0].text;
  r.description = root.children[1].text;
  const XmlElement& resources = root.children[2];
  if (auto bad = Attributes(resources, {}, {})) return bad;
  if (auto bad = NoText(resources)) return bad;
  if (resources.children.size() != 1 || resources.children[0].name != L"stringTable") {
    return Bad(resources, L"should hold one <stringTable>");
  }
  const XmlElement& table = resources.children[0];
  if (auto bad = Attributes(table, {}, {})) return bad;
  if (auto bad = NoText(table)) return bad;
  for (const XmlElement& s : table.children) {
    if (s.name != L"string") return Bad(s, L"only <string> may stand in <stringTable>");
    if (auto bad = Attributes(s, {L"id"}, {L"id"})) return bad;
    if (auto bad = NoChildren(s)) return bad;
    std::wstring id;
    if (auto bad = Name(s, L"id", id)) return bad;
    r.strings.emplace_back(std::move(id), s.text);
  }
  return std::nullopt;
}

void OpenRoot(Writer& w, std::wstring_view name, std::wstring_view revision) {
  w.Open(name, {{L"xmlns:xsd", L"http://www.w3.org/2001/XMLSchema"},
                {L"xmlns:xsi", L"http://www.w3.org/2001/XMLSchema-instance"},
                {L"revision", revision},
                {L"schemaVersion", kSchemaVersion},
                {L"xmlns", kPolicyDefinitionsNamespace}});
}

}  // namespace

Result<Bytes, AdmxWriteError> WriteAdmx(const PolicyDefinitions& d) {
  Writer w;
  OpenRoot(w, L"policyDefinitions", d.revision);
  w.Open(L"policyNamespaces", {});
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
    const std::wstring_view cls = p.policy_class == PolicyClass::Machine ? L"Machine" : L"User";
    const std::wstring display = w.Ref(p.display_name);
    const std::wstring explain = w.Ref(p.explain_text);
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
    for (const auto& [name, value] :
         {std::pair{L"enabledValue", &p.enabled}, std::pair{L"disabledValue", &p.disabled}}) {
      if (!*value) continue;
      w.Open(name, {});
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

Result<Bytes, AdmxWriteError> WriteAdml(const PolicyResources& r) {
  Writer w;
  OpenRoot(w, L"policyDefinitionResources", r.revision);
  w.Leaf(L"displayName", r.display_name);
  w.Leaf(L"description", r.description);
  w.Open(L"resources", {});
  w.Open(L"stringTable", {});
  for (const auto& [id, text] : r.strings) w.Leaf(L"string", text, {{L"id", w.Name(id)}});
  w.Close(L"stringTable");
  w.Close(L"resources");
  w.Close(L"policyDefinitionResources");
  return w.Finish();
}

Result<PolicyDefinitions, XmlError> ParseAdmx(std::span<const std::uint8_t> bytes) {
  auto root = ParseXml(bytes);
  if (!root) return root.error();
  PolicyDefinitions d;
  if (auto bad = Definitions(*root, d)) return *bad;
  return d;
}

Result<PolicyResources, XmlError> ParseAdml(std::span<const std::uint8_t> bytes) {
  auto root = ParseXml(bytes);
  if (!root) return root.error();
  PolicyResources r;
  if (auto bad = Resources(*root, r)) return *bad;
  return r;
}

}  // namespace mf::formats
