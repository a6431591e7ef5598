#include "tweaks/user_access.h"

#include <array>

#include "tweaks/user_access_catalogue.h"

namespace mf::tweaks {
namespace {

using user_access::kInfo;
using user_access::kRows;

constexpr ControlSpec kProbe{L"txtCheck", ControlType::TextBox, L"",  {3120, 0, 735, 285}, 110,
                             {},          Weight::Regular,      false};

static_assert(UniqueControls(kRows, std::array{kProbe}));

constexpr auto kReadSteps = ReadStepsOf<CountReadSteps(kRows)>(kRows);

// Created on every showing, in this order; the third holds nothing of this page.
constexpr std::array<std::wstring_view, 3> kKeysCreated{
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System",
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer",
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Network",
};

// The keys created are the ones this page's policies go into: every value under the
// current user's CurrentVersion policies that a box writes lies in one of them.
static_assert([] {
  constexpr std::wstring_view kPolicies =
      L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\";
  for (const auto& row : kRows) {
    const std::wstring_view key = row.path.key;
    if (row.path.hive != registry::Hive::CurrentUser || !key.starts_with(kPolicies)) continue;
    bool created = false;
    for (std::wstring_view k : kKeysCreated) created = created || key == k;
    if (!created) return false;
  }
  return true;
}());

}  // namespace

std::span<const ToggleRow> UserAccessPage::Catalogue() {
  return kRows;
}
std::span<const ReadStep> UserAccessPage::ReadSteps() {
  return kReadSteps;
}
const ControlSpec& UserAccessPage::ProbeSpec() {
  return kProbe;
}

UserAccessPage::UserAccessPage(PageContext& context) : Page(context), boxes_(kRows, context) {
  CreateKeysFirst(registry::Hive::CurrentUser, kKeysCreated);
  BindToggles(boxes_, context.probes.txtCheck);
  // The hidden probe takes its place in the tab order between the NumLock box and the
  // three boxes added last.
  Bind(kProbe, &context.probes.txtCheck);
}

const PageInfo& UserAccessPage::info() const {
  return kInfo;
}

}  // namespace mf::tweaks
