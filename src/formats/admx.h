// Administrative templates: the policy definitions (.admx) that Group Policy's editors show,
// and their texts in one language (.adml). What is written and read is the part of the
// format that registry policies with an on and an off state need:
//
//   <policyDefinitions revision schemaVersion xmlns>
//     <policyNamespaces><target prefix namespace/></policyNamespaces>
//     <resources minRequiredRevision/>
//     <supportedOn><definitions><definition name displayName/>...</definitions></supportedOn>
//     <categories><category name displayName><parentCategory ref/>?</category>...</categories>
//     <policies>
//       <policy name class displayName explainText key valueName?>
//         <parentCategory ref/> <supportedOn ref/>
//         <enabledValue>V</enabledValue>? <disabledValue>V</disabledValue>?
//         <enabledList><item key valueName><value>V</value></item>...</enabledList>?
//         <disabledList>...</disabledList>?
//       </policy>...
//     </policies>
//   </policyDefinitions>
//   V: <decimal value="N"/>, <string>text</string> or <delete/>
//
//   <policyDefinitionResources revision schemaVersion xmlns>
//     <displayName/> <description/>
//     <resources><stringTable><string id>text</string>...</stringTable></resources>
//   </policyDefinitionResources>
//
// Display names, explanations and supportedOn texts are "$(string.ID)" references into the
// .adml's string table; the model holds the ID. Both files are UTF-8 with an XML declaration.
// The tests read the files back with tests/support/admx_reader.h.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/result.h"

namespace mf::formats {

inline constexpr std::wstring_view kPolicyDefinitionsNamespace =
    L"http://schemas.microsoft.com/GroupPolicy/2006/07/PolicyDefinitions";
inline constexpr std::wstring_view kAdmxSchemaVersion = L"1.0";
// A reference into the .adml's string table: "$(string.ID)".
inline constexpr std::wstring_view kAdmxStringPrefix = L"$(string.";

struct AdmxValue {
  enum class Kind : std::uint8_t { Decimal, String, Delete };
  Kind kind = Kind::Delete;
  std::uint32_t number = 0;  // Decimal
  std::wstring text;         // String
  friend bool operator==(const AdmxValue&, const AdmxValue&) = default;
};

struct AdmxItem {
  std::wstring key;
  std::wstring value_name;
  AdmxValue value;
  friend bool operator==(const AdmxItem&, const AdmxItem&) = default;
};

enum class PolicyClass : std::uint8_t { Machine, User };

struct AdmxPolicy {
  std::wstring name;
  PolicyClass policy_class = PolicyClass::Machine;
  std::wstring display_name;  // string id
  std::wstring explain_text;  // string id
  std::wstring key;
  std::wstring value_name;  // empty: none (a policy of lists)
  std::wstring category;    // a category's name
  std::wstring supported_on;
  std::optional<AdmxValue> enabled;
  std::optional<AdmxValue> disabled;
  std::vector<AdmxItem> enabled_list;
  std::vector<AdmxItem> disabled_list;
  friend bool operator==(const AdmxPolicy&, const AdmxPolicy&) = default;
};

struct AdmxCategory {
  std::wstring name;
  std::wstring display_name;  // string id
  std::wstring parent;        // empty: a top category
  friend bool operator==(const AdmxCategory&, const AdmxCategory&) = default;
};

struct AdmxSupportedOn {
  std::wstring name;
  std::wstring display_name;  // string id
  friend bool operator==(const AdmxSupportedOn&, const AdmxSupportedOn&) = default;
};

struct PolicyDefinitions {
  std::wstring prefix;  // the target namespace's prefix
  std::wstring namespace_name;
  std::wstring revision = L"1.0";
  std::vector<AdmxSupportedOn> supported_on;
  std::vector<AdmxCategory> categories;
  std::vector<AdmxPolicy> policies;
  friend bool operator==(const PolicyDefinitions&, const PolicyDefinitions&) = default;
};

struct PolicyResources {
  std::wstring revision = L"1.0";
  std::wstring display_name;
  std::wstring description;
  std::vector<std::pair<std::wstring, std::wstring>> strings;  // id, text; in file order
  friend bool operator==(const PolicyResources&, const PolicyResources&) = default;
};

struct AdmxWriteError {
  std::wstring message;
};

// Refused, with nothing written: a name, id or reference that is not an XML name, a text
// with a character XML cannot hold.
[[nodiscard]] base::Result<std::vector<std::uint8_t>, AdmxWriteError> WriteAdmx(
    const PolicyDefinitions& definitions);
[[nodiscard]] base::Result<std::vector<std::uint8_t>, AdmxWriteError> WriteAdml(
    const PolicyResources& resources);

}  // namespace mf::formats
