/*
 * Turns settings into an ADMX template and its string resources. PolicyOf accepts a setting only
 * when it is a toggle, every value lies under a policies key in one hive, and each value has a
 * type a policy can set. It builds the on and off items, using the single-value form when both
 * states write one and the same value. MakeTemplate puts each refused setting and its reason in
 * left_out. For each policy it adds its supported-on entry, its page category under the root, and
 * its strings, each id once.
 */
#include "deploy/policy_definitions.h"

#include <algorithm>
#include <array>
#include <optional>

#include "base/ascii_case.h"
#include "deploy/policy_values.h"
#include "explain/describe.h"
#include "tweaks/settings_text_ids.h"

namespace mf::deploy {
namespace {

using formats::AdmxItem;
using formats::AdmxValue;

// Paths relative to the hive; IsPolicyKey matches them whole-segment and without case.
constexpr std::array<std::wstring_view, 2> kPolicyKeys{
    L"Software\\Policies", L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies"};
constexpr std::wstring_view kRoot = L"Marrowfen";

// Letters and digits only, each word capitalised: "Computer Settings" -> "ComputerSettings".
std::wstring Identifier(std::wstring_view text) {
  std::wstring out;
  bool word_start = true;
  for (const wchar_t c : text) {
    const bool letter = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
    const bool digit = c >= L'0' && c <= L'9';
    if (!letter && !digit) {
      word_start = true;
      continue;
    }
    out += word_start && c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
    word_start = false;
  }
  return out;
}

std::wstring CategoryName(tweaks::PageId page) {
  return L"Page_" + Identifier(tweaks::PageCaption(page));
}

// The text of a value written as a policy value, or nothing for a type a policy cannot give.
std::optional<AdmxValue> PolicyValueOf(const std::optional<registry::RawValue>& raw) {
  if (!raw) return AdmxValue{};
  if (raw->type == static_cast<std::uint32_t>(registry::ValueType::Dword) &&
      raw->data.size() == 4) {
    const std::uint32_t n = raw->data[0] | (raw->data[1] << 8) | (raw->data[2] << 16) |
                            (static_cast<std::uint32_t>(raw->data[3]) << 24);
    return AdmxValue{AdmxValue::Kind::Decimal, n, {}};
  }
  const auto& d = raw->data;
  if (raw->type == static_cast<std::uint32_t>(registry::ValueType::String) && d.size() >= 2 &&
      d.size() % 2 == 0 && d[d.size() - 2] == 0 && d[d.size() - 1] == 0) {
    std::wstring text;
    for (std::size_t i = 0; i + 2 < d.size(); i += 2) {
      text += static_cast<wchar_t>(d[i] | (d[i + 1] << 8));
    }
    // A NUL inside would end the text that the policy writes.
    if (text.find(L'\0') != std::wstring::npos) return std::nullopt;
    return AdmxValue{AdmxValue::Kind::String, 0, std::move(text)};
  }
  return std::nullopt;
}

struct Made {
  std::optional<formats::AdmxPolicy> policy;
  std::wstring reason;  // when there is none
};

// The first value that cannot be expressed stops the list and sets reason to its path.
std::optional<std::vector<AdmxItem>> Items(const std::vector<PolicyValue>& values,
                                           std::wstring& reason) {
  std::vector<AdmxItem> items;
  for (const PolicyValue& v : values) {
    auto value = PolicyValueOf(v.value);
    if (!value) {
      reason =
          L"it writes a value of a type a policy cannot set: " + registry::ValuePathText(v.path);
      return std::nullopt;
    }
    items.push_back({v.path.key, v.path.value, std::move(*value)});
  }
  return items;
}

Made PolicyOf(const tweaks::Setting& setting) {
  // Checks the declared values before the values any state writes; the reason drops the value name
  // after the last backslash, leaving the key.
  for (const registry::ValuePath& path : tweaks::DeclaredValues(setting)) {
    if (!IsPolicyKey(path.key)) {
      const std::wstring text = registry::ValuePathText(path);
      return {std::nullopt,
              L"not under a policies key: " + text.substr(0, text.find_last_of(L'\\'))};
    }
  }
  if (setting.kind != tweaks::SettingKind::Toggle) {
    return {std::nullopt, L"it takes a text or a number, which an on and off policy cannot give"};
  }
  auto on = ValuesOf(setting, tweaks::SettingState::On());
  auto off = ValuesOf(setting, tweaks::SettingState::Off());
  if (!on) return {std::nullopt, on.error()};
  if (!off) return {std::nullopt, off.error()};
  std::vector<PolicyValue> all = *on;
  all.insert(all.end(), off->begin(), off->end());
  if (all.empty()) return {std::nullopt, L"it writes nothing"};
  const registry::Hive hive = all.front().path.hive;
  for (const PolicyValue& v : all) {
    if (v.path.hive != hive)
      return {std::nullopt, L"it writes values of both the machine and the user"};
    if (!IsPolicyKey(v.path.key)) {
      return {std::nullopt,
              L"it writes outside the policies keys: " + registry::ValuePathText(v.path)};
    }
  }

  std::wstring reason;
  auto enabled = Items(*on, reason);
  // The off list is built only when the on list succeeded, so reason names the first failure.
  auto disabled = enabled ? Items(*off, reason) : std::nullopt;
  if (!enabled || !disabled) return {std::nullopt, reason};

  formats::AdmxPolicy p;
  p.name = PolicyName(setting.id);
  p.policy_class = hive == registry::Hive::LocalMachine ? formats::PolicyClass::Machine
                                                        : formats::PolicyClass::User;
  p.display_name = p.name;
  p.explain_text = p.name + L"_Explain";
  p.category = CategoryName(setting.page);
  // The policy's key is that of the first value; in list form each item keeps its own key.
  p.key = all.front().path.key;
  // Example: on writes X=1 and off writes X=0 under the same key, giving valueName X with enabled
  // 1 and disabled 0. Two values, or different keys or names, give the lists.
  const bool one_value =
      enabled->size() == 1 && disabled->size() == 1 &&
      base::EqualsIgnoringCase(enabled->front().key, disabled->front().key) &&
      base::EqualsIgnoringCase(enabled->front().value_name, disabled->front().value_name);
  if (one_value) {
    p.value_name = enabled->front().value_name;
    p.enabled = enabled->front().value;
    p.disabled = disabled->front().value;
  } else {
    p.enabled_list = std::move(*enabled);
    p.disabled_list = std::move(*disabled);
  }
  return {std::move(p), {}};
}

// A policy's "Supported on": the Windows versions that read its values, by the setting's row.
formats::AdmxSupportedOn SupportedOn(const tweaks::WindowsReaders& readers) {
  // Each entry's name doubles as its display string id. Example: ignored_from.before "Windows XP"
  // gives "SUPPORTED_WindowsXPAndEarlier".
  switch (readers.reach) {
    case tweaks::Reach::Current:
      return {L"SUPPORTED_CurrentWindows", L"SUPPORTED_CurrentWindows"};
    case tweaks::Reach::Until: {
      std::wstring name = L"SUPPORTED_" + Identifier(readers.ignored_from.before) + L"AndEarlier";
      return {name, name};
    }
    case tweaks::Reach::Never:
      return {L"SUPPORTED_NoWindows", L"SUPPORTED_NoWindows"};
    case tweaks::Reach::NotKnown:
    case tweaks::Reach::Unstated:
      break;
  }
  return {L"SUPPORTED_NotKnown", L"SUPPORTED_NotKnown"};
}

// The text of a "Supported on", from the string table: "Windows XP and earlier".
std::wstring SupportedOnText(const tweaks::WindowsReaders& readers, const explain::Texts& texts) {
  switch (readers.reach) {
    case tweaks::Reach::Current:
      return texts.Text(IDS_SUPPORTED_CURRENT);
    case tweaks::Reach::Until:
      return explain::FillIn(texts.Text(IDS_SUPPORTED_AND_EARLIER), readers.ignored_from.before);
    case tweaks::Reach::Never:
      return texts.Text(IDS_SUPPORTED_NONE);
    case tweaks::Reach::NotKnown:
    case tweaks::Reach::Unstated:
      break;
  }
  return texts.Text(IDS_SUPPORTED_NOT_KNOWN);
}

// The explanation, when a change takes effect and from which version it has none; the
// scope is the policy's class.
std::wstring ExplainText(const tweaks::Setting& setting, const explain::Texts& texts) {
  explain::SettingDescription description = explain::Describe(setting, texts);
  // The scope is cleared so that FullText leaves it out.
  description.scope.clear();
  return explain::FullText(description, {}, texts, L"\n\n");
}

// The first text given for an id stays; later ones with the same id are ignored.
void AddString(formats::PolicyResources& r, std::wstring id, std::wstring text) {
  const bool known = std::any_of(r.strings.begin(), r.strings.end(),
                                 [&id](const auto& s) { return s.first == id; });
  if (!known) r.strings.emplace_back(std::move(id), std::move(text));
}

}  // namespace

// Example: "software\policies\X" matches, "Software\PoliciesX" does not, because the next
// character must end the prefix or be a backslash.
bool IsPolicyKey(std::wstring_view key) noexcept {
  return std::any_of(kPolicyKeys.begin(), kPolicyKeys.end(), [key](std::wstring_view p) {
    return base::StartsWithIgnoringCase(key, p) &&
           (key.size() == p.size() || key[p.size()] == L'\\');
  });
}

// Each dot-separated part becomes an Identifier, joined by underscores: "explorer.show-hidden"
// gives "Explorer_ShowHidden". The start <= size test handles the last part, and an empty id gives
// empty.
std::wstring PolicyName(std::wstring_view id) {
  std::wstring out;
  std::size_t start = 0;
  while (start <= id.size()) {
    const std::size_t dot = std::min(id.find(L'.', start), id.size());
    if (!out.empty()) out += L'_';
    out += Identifier(id.substr(start, dot - start));
    start = dot + 1;
  }
  return out;
}

// left_out and policies hold pointers into settings, so the span's settings must outlive the
// template; policies follows the order of d.policies.
Template MakeTemplate(std::span<const tweaks::Setting> settings, const explain::Texts& texts) {
  Template t;
  formats::PolicyDefinitions& d = t.definitions;
  formats::PolicyResources& r = t.resources;
  d.prefix = L"marrowfen";
  d.namespace_name = L"Marrowfen.Policies";
  r.display_name = L"Marrowfen";
  r.description = L"Marrowfen's settings that Windows reads as registry policies.";
  d.categories.push_back({std::wstring(kRoot), std::wstring(kRoot), {}});
  AddString(r, std::wstring(kRoot), std::wstring(kRoot));

  for (const tweaks::Setting& setting : settings) {
    Made made = PolicyOf(setting);
    if (!made.policy) {
      t.left_out.push_back({&setting, std::move(made.reason)});
      continue;
    }
    formats::AdmxPolicy& p = *made.policy;
    const tweaks::WindowsReaders& readers = setting.notes().readers;
    formats::AdmxSupportedOn support = SupportedOn(readers);
    p.supported_on = support.name;
    // Supported-on entries are shared by name; the text comes from the first setting to use one.
    const bool new_support = std::none_of(d.supported_on.begin(), d.supported_on.end(),
                                          [&p](const auto& s) { return s.name == p.supported_on; });
    if (new_support) {
      AddString(r, support.display_name, SupportedOnText(readers, texts));
      d.supported_on.push_back(std::move(support));
    }
    const bool new_category = std::none_of(d.categories.begin(), d.categories.end(),
                                           [&p](const auto& c) { return c.name == p.category; });
    // Each page's category is made once, with the root as its parent.
    if (new_category) {
      d.categories.push_back({p.category, p.category, std::wstring(kRoot)});
      AddString(r, p.category, std::wstring(tweaks::PageCaption(setting.page)));
    }
    AddString(r, p.display_name, std::wstring(setting.caption));
    AddString(r, p.explain_text, ExplainText(setting, texts));
    d.policies.push_back(std::move(p));
    t.policies.push_back(&setting);
  }
  return t;
}

}  // namespace mf::deploy
