/*
 * Reads the XML of an administrative template pair back into PolicyDefinitions (ADMX) and
 * PolicyResources (ADML), refusing any shape it does not expect. ParseAdmx and ParseAdml first
 * parse the bytes with ParseXml, then hand the root to Definitions or Resources, which walk the
 * tree top-down through one small reader per element. Each reader returns std::nullopt on success
 * or the first XmlError built by Bad, and every caller returns that error at once, so reading
 * stops at the first fault. Output fields are filled as elements are read; on a fault only the
 * error is returned and the partly filled result is dropped.
 */
#include "support/admx_reader.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string_view>

#include "formats/xml.h"

namespace mf::formats {
namespace {

using ReadResult = std::optional<XmlError>;

// The column is always 0; the message names the element instead, as in "<policy>: class should be
// Machine or User", and the line is the element's own line.
XmlError Bad(const XmlElement& e, std::wstring message) {
  return XmlError{e.line, 0, L"<" + e.name + L">: " + std::move(message)};
}

// The attributes of `e` must be among `allowed`; those in `required` must be there.
ReadResult Attributes(const XmlElement& e, std::initializer_list<std::wstring_view> allowed,
                      std::initializer_list<std::wstring_view> required) {
  // Unknown attributes are reported before missing ones, so an element with both faults names the
  // unknown one. An empty `allowed` list makes any attribute a fault, which is how most callers
  // demand none.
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

// An absent attribute reads as an empty string, so callers that need it present check with
// Attributes first.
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
  // Only spaces, tabs and line breaks may lie between child elements; any other character, such as
  // stray words between tags, is a fault.
  for (const wchar_t c : e.text) {
    if (c != L' ' && c != L'\t' && c != L'\n' && c != L'\r')
      return Bad(e, L"holds text it should not");
  }
  return std::nullopt;
}

// "$(string.ID)" -> ID.
ReadResult StringRef(const XmlElement& e, std::wstring_view attribute, std::wstring& id) {
  const std::wstring value = Get(e, attribute);
  if (!value.starts_with(kAdmxStringPrefix) || !value.ends_with(L')')) {
    return Bad(e, std::wstring(attribute) + L" is no $(string.ID) reference");
  }
  // Drops the prefix and the closing parenthesis: for $(string.Foo) the id starts right after the
  // prefix and is value.size() minus the prefix size minus 1 characters long, leaving Foo.
  id = value.substr(kAdmxStringPrefix.size(), value.size() - kAdmxStringPrefix.size() - 1);
  // The id must itself pass IsXmlName, so a reference such as $(string.a b) is refused even though
  // its outer form matches.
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
  // Both attributes are allowed and both are required, so exactly name and displayName must be
  // present.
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
  // xmlns must equal kPolicyDefinitionsNamespace exactly; xmlns:xsd and xmlns:xsi are allowed, but
  // their values are not checked.
  if (Get(root, L"xmlns") != kPolicyDefinitionsNamespace)
    return Bad(root, L"not the policy definitions' namespace");
  // The revision is stored as written, without checking its form; schemaVersion is required but
  // not kept.
  revision = Get(root, L"revision");
  return NoText(root);
}

// The value inside <enabledValue>, <disabledValue> or <value>.
ReadResult Value(const XmlElement& holder, AdmxValue& out) {
  // The holder takes no attributes and, apart from whitespace, no text; its single child chooses
  // the kind of value.
  if (auto bad = Attributes(holder, {}, {})) return bad;
  if (auto bad = NoText(holder)) return bad;
  if (holder.children.size() != 1) return Bad(holder, L"should hold exactly one value");
  const XmlElement& v = holder.children[0];
  if (auto bad = NoChildren(v)) return bad;
  // A <string> keeps its text verbatim, surrounding whitespace included, which is why NoText runs
  // only after this branch.
  if (v.name == L"string") {
    if (auto bad = Attributes(v, {}, {})) return bad;
    out = {AdmxValue::Kind::String, 0, v.text};
    return std::nullopt;
  }
  if (auto bad = NoText(v)) return bad;
  // A <delete> resets `out` to a default AdmxValue and must carry no attributes.
  if (v.name == L"delete") {
    out = {};
    return Attributes(v, {}, {});
  }
  if (v.name != L"decimal") return Bad(v, L"a value this reader does not know");
  if (auto bad = Attributes(v, {L"value"}, {L"value"})) return bad;
  const std::wstring digits = Get(v, L"value");
  std::uint64_t number = 0;
  // The loop stops at the first non-digit or as soon as the number passes the 32-bit limit, so the
  // 64-bit accumulator cannot overflow however long the string is. For example, 4294967296 reaches
  // 4294967296 on its last digit and stops there, and the check below refuses it.
  for (const wchar_t c : digits) {
    if (c < L'0' || c > L'9') break;
    number = number * 10 + static_cast<std::uint64_t>(c - L'0');
    if (number > 0xFFFFFFFFu) break;
  }
  // The whole string is checked here because the loop above may stop early: for 12a the loop gives
  // 12, but digits_only is false.
  const bool digits_only =
      std::all_of(digits.begin(), digits.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
  // An empty value attribute is refused here too, since the loop would leave number at 0.
  if (digits.empty() || !digits_only || number > 0xFFFFFFFFu) {
    return Bad(v, L"value is no whole number from 0 to 4294967295");
  }
  out = {AdmxValue::Kind::Decimal, static_cast<std::uint32_t>(number), {}};
  return std::nullopt;
}

ReadResult List(const XmlElement& list, std::vector<AdmxItem>& out) {
  if (auto bad = Attributes(list, {}, {})) return bad;
  if (auto bad = NoText(list)) return bad;
  // A list must hold at least one <item>; an empty list element is a fault rather than an empty
  // vector.
  if (list.children.empty()) return Bad(list, L"holds no item");
  for (const XmlElement& item : list.children) {
    if (item.name != L"item") return Bad(item, L"only <item> may stand in a list");
    if (auto bad = Attributes(item, {L"key", L"valueName"}, {L"key", L"valueName"})) return bad;
    if (auto bad = NoText(item)) return bad;
    // Each item holds exactly one child, named <value>, which Value then reads the same way as
    // <enabledValue>.
    if (item.children.size() != 1 || item.children[0].name != L"value") {
      return Bad(item, L"should hold one <value>");
    }
    AdmxItem read{Get(item, L"key"), Get(item, L"valueName"), {}};
    if (auto bad = Value(item.children[0], read.value)) return bad;
    // Items are appended in document order; on a later fault `out` keeps the items read so far,
    // but the caller discards the result.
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
  // Searching only forward enforces both order and uniqueness. In Policy, after <enabledValue>
  // (place 2) next becomes 3, so a later <parentCategory> is searched from 3, not found, and N is
  // returned.
  return next;
}

// <parentCategory ref="N"/> and the like.
ReadResult Reference(const XmlElement& e, std::wstring& ref) {
  // The ref must be the only attribute, the element must be empty, and the ref must be a valid
  // name.
  if (auto bad = Attributes(e, {L"ref"}, {L"ref"})) return bad;
  if (auto bad = NoChildren(e)) return bad;
  if (auto bad = NoText(e)) return bad;
  return Name(e, L"ref", ref);
}

ReadResult PolicyAttributes(const XmlElement& e, AdmxPolicy& p) {
  if (e.name != L"policy") return Bad(e, L"only <policy> may stand in <policies>");
  // valueName is the only optional attribute; key is required but kept as written, without
  // checking its form.
  if (auto bad =
          Attributes(e, {L"name", L"class", L"displayName", L"explainText", L"key", L"valueName"},
                     {L"name", L"class", L"displayName", L"explainText", L"key"})) {
    return bad;
  }
  if (auto bad = NoText(e)) return bad;
  if (auto bad = Name(e, L"name", p.name)) return bad;
  const std::wstring cls = Get(e, L"class");
  // Any other class, including another letter case such as machine, is refused before the enum is
  // set.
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
  // next is the first place in kOrder still open; each child must sit at or after it.
  std::size_t next = 0;
  for (const XmlElement& c : e.children) {
    const std::size_t at = PlaceOf(kOrder, next, c.name);
    if (at == kOrder.size()) return Bad(c, L"not in its place, twice, or unknown in <policy>");
    next = at + 1;
    ReadResult bad;
    // Places 0 and 1 are references, 2 and 3 single values, and 4 and 5 lists, so the place
    // chooses both the reader and the field it fills.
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
  // The order walk lets every child be absent, so the two required references are checked
  // afterwards from the fields the loop filled.
  if (p.category.empty()) return Bad(e, L"has no <parentCategory>");
  if (p.supported_on.empty()) return Bad(e, L"has no <supportedOn>");
  return std::nullopt;
}

// The one child of `e`, which must be named `name`.
const XmlElement* OnlyChild(const XmlElement& e, std::wstring_view name) {
  // Gives nullptr for no child, for several children, or for one child with another name, so
  // callers report all three cases with one message.
  return e.children.size() == 1 && e.children[0].name == name ? &e.children[0] : nullptr;
}

ReadResult Namespaces(const XmlElement& e, PolicyDefinitions& d) {
  const XmlElement* t = OnlyChild(e, L"target");
  if (t == nullptr) return Bad(e, L"should hold one <target>");
  // The namespace is taken as written; only the prefix must be a valid name.
  if (auto bad = Attributes(*t, {L"prefix", L"namespace"}, {L"prefix", L"namespace"})) return bad;
  if (auto bad = NoChildren(*t)) return bad;
  d.namespace_name = Get(*t, L"namespace");
  return Name(*t, L"prefix", d.prefix);
}

ReadResult SupportedOn(const XmlElement& e, PolicyDefinitions& d) {
  const XmlElement* definitions = OnlyChild(e, L"definitions");
  if (definitions == nullptr) return Bad(e, L"should hold one <definitions>");
  // An empty <definitions> is accepted and adds no entries.
  for (const XmlElement& def : definitions->children) {
    AdmxSupportedOn s;
    if (auto bad = Named(def, L"definition", L"<definitions>", s.name, s.display_name)) return bad;
    // A <definition> may hold no children, on top of what Named checks.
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
    // A category without children keeps an empty parent; with children it must hold exactly one
    // <parentCategory>.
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
  // Each child goes through Policy, which itself refuses anything but <policy>; policies are
  // appended in document order.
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
    // The first two places must be taken in order with none skipped: if <resources> comes first,
    // at is 1 and next is 0, so it is refused.
    if (at < 2 && at != next) return Bad(c, L"<policyNamespaces> and <resources> come first");
    next = at + 1;
    if (auto bad = NoText(c)) return bad;
    ReadResult bad;
    // <resources> is only checked, for its minRequiredRevision attribute and for having no
    // children; nothing from it is stored.
    if (at == 1) {
      bad = Attributes(c, {L"minRequiredRevision"}, {L"minRequiredRevision"});
      if (!bad) bad = NoChildren(c);
    } else {
      bad = Attributes(c, {}, {});
    }
    if (!bad && at != 1) {
      // The table is indexed by place; slot 1 is never called because <resources> was handled
      // above.
      constexpr std::array<ReadResult (*)(const XmlElement&, PolicyDefinitions&), 5> kRead{
          Namespaces, nullptr, SupportedOn, Categories, Policies};
      bad = kRead.at(at)(c, d);
    }
    if (bad) return bad;
  }
  // Since the first two places cannot be skipped, next reaches 2 only once both elements were
  // seen; an empty root leaves next at 0.
  if (next < 2) return Bad(root, L"<policyNamespaces> and <resources> are missing");
  return std::nullopt;
}

ReadResult Resources(const XmlElement& root, PolicyResources& r) {
  if (auto bad = Root(root, L"policyDefinitionResources", r.revision)) return bad;
  // An ADML root holds exactly these three children, in this order.
  if (root.children.size() != 3 || root.children[0].name != L"displayName" ||
      root.children[1].name != L"description" || root.children[2].name != L"resources") {
    return Bad(root, L"should hold <displayName>, <description> and <resources>");
  }
  // <displayName> and <description> take no attributes and no children, and their text is kept
  // verbatim.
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
    // Strings are appended in document order with their text verbatim.
    r.strings.emplace_back(std::move(id), s.text);
  }
  return std::nullopt;
}

}  // namespace

// An XML syntax error from ParseXml is returned unchanged; otherwise the first shape fault is
// returned, and only a fully read document yields the value.
base::Result<PolicyDefinitions, XmlError> ParseAdmx(std::span<const std::uint8_t> bytes) {
  auto root = ParseXml(bytes);
  if (!root) return root.error();
  PolicyDefinitions d;
  if (auto bad = Definitions(*root, d)) return *bad;
  return d;
}

base::Result<PolicyResources, XmlError> ParseAdml(std::span<const std::uint8_t> bytes) {
  auto root = ParseXml(bytes);
  if (!root) return root.error();
  PolicyResources r;
  if (auto bad = Resources(*root, r)) return *bad;
  return r;
}

}  // namespace mf::formats
