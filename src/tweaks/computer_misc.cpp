#include "tweaks/computer_misc.h"

#include <array>

#include "registry/value_text.h"
#include "tweaks/computer_misc_catalogue.h"
#include "tweaks/percent.h"

namespace mf::tweaks {

namespace computer_misc {
namespace {
constexpr std::wstring_view kNoAdapter = L"no network adapter was found";
}  // namespace

std::optional<registry::ValuePath> DhcpPath(std::wstring_view name) {
  // A key name holds no backslash: such a name would reach another key of the tree.
  if (name.empty() || name.find(L'\\') != std::wstring_view::npos) return std::nullopt;
  registry::ValuePath path = registry::OwnedPath(kDhcpPathTemplate);
  path.key.replace(path.key.find(kServiceNamePlaceholder), kServiceNamePlaceholder.size(), name);
  return path;
}

std::optional<registry::ValuePath> CurrentDhcpPath(registry::Gateway& gateway) {
  return DhcpPath(gateway.ReadValueText(kServiceName));
}

HandlerResult WriteDhcp(registry::Gateway& gateway, std::wstring_view name, bool checked) {
  const auto path = DhcpPath(name);
  if (!path) return {{}, false, kNoAdapter};
  return ResultOf(gateway.WriteDwordValue(*path, checked ? 1 : 0), *path);
}

HandlerResult SetDhcpOfServiceName(registry::Gateway& gateway, bool checked) {
  return WriteDhcp(gateway, gateway.ReadValueText(kServiceName), checked);
}

// Without an adapter there is no value to read: the page leaves the box as it is.
SettingState ReadDhcp(registry::Gateway& gateway) {
  const auto path = CurrentDhcpPath(gateway);
  if (!path) return {};
  return ReadToggleValue(gateway, *path, L"1", L"0");
}

// A value already absent is left alone: the loader checks the box on every machine without
// the policy, and its write-back then changes nothing, not even a key's time stamp.
HandlerResult SetInstallerLogging(registry::Gateway& gateway, bool checked) {
  if (checked) {
    registry::RawValue stored;
    const registry::Outcome read = gateway.ReadValue(kInstallerLogging, stored);
    if (read.error == registry::error::kNotFound) return {};
    return ResultOf(gateway.DeleteRegistryValue(kInstallerLogging), kInstallerLogging);
  }
  return ResultOf(gateway.WriteStringValue(kInstallerLogging, L""), kInstallerLogging);
}

SettingState ReadInstallerLogging(registry::Gateway& gateway) {
  SettingState state = ReadStoredValue(gateway, kInstallerLogging);
  if (state.kind == StateKind::Absent) return SettingState::On();
  const auto type = static_cast<registry::ValueType>(state.raw.type);
  const bool text =
      type == registry::ValueType::String || type == registry::ValueType::ExpandString;
  if (state.kind == StateKind::Other && text && registry::ValueText(state.raw).empty()) {
    return SettingState::Off();
  }
  return state;
}

HandlerResult WritePercent(registry::Gateway& gateway, int percent) {
  return ResultOf(gateway.WriteDwordValue(kPercent.path, static_cast<std::uint32_t>(percent)),
                  kPercent.path);
}

// A stored text that is not a percentage is shown but never taken as one.
SettingState ReadPercent(registry::Gateway& gateway) {
  SettingState state = ReadStoredValue(gateway, kPercent.path);
  if (state.kind != StateKind::Other) return state;
  if (const auto n = ParsePercent(registry::ValueText(state.raw))) {
    state.kind = StateKind::Number;
    state.number = *n;
  }
  return state;
}

}  // namespace computer_misc

namespace {

using computer_misc::kDhcpBox;
using computer_misc::kInfo;
using computer_misc::kPercent;
using computer_misc::kRows;
using computer_misc::kServiceName;

// The percentage starts as the number box's initial text.
constexpr int kInitialPercent = 1;

// Load steps of the page's own, before the DHCP box's (its row's step is -1).
constexpr int kLoadServiceName = -3;
constexpr int kLoadPercent = -2;

// In this order: the number box, its scroll bar, the hidden service name, the labels.
constexpr std::array<ControlSpec, 5> kOther{{
    {L"txtRBSpace", ControlType::TextBox, L"1", {3360, 1320, 375, 285}, 19, {}, Weight::Regular},
    {L"vscCompRB", ControlType::ScrollBar, {}, {3720, 1320, 135, 255}, 20},
    {L"txtDHCPsn", ControlType::TextBox, {}, {9120, 0, 855, 285}, 122, {}, Weight::Regular, false},
    {L"lblMiscRBSpacePerc", ControlType::Label, L"%", {3840, 1320, 255, 255}, 123},
    {L"lblCompRBSpace",
     ControlType::Label,
     L"Maximum Recycle Bin Space:",
     {240, 1320, 2895, 375},
     124},
}};

static_assert(kOther[0].name == L"txtRBSpace" && kOther[1].name == L"vscCompRB" &&
              kOther[2].name == L"txtDHCPsn");

static_assert(UniqueControls(kRows, kOther));

}  // namespace

std::span<const ToggleRow> ComputerMiscPage::Catalogue() {
  return kRows;
}
std::span<const ControlSpec> ComputerMiscPage::OtherControls() {
  return kOther;
}

ComputerMiscPage::ComputerMiscPage(PageContext& context)
    : Page(context),
      boxes_(kRows, context),
      txtRBSpace_(kPercent.caption),
      vscCompRB_(kPercent.caption, 0, 100, kInitialPercent),
      stored_percent_(kInitialPercent) {
  txtRBSpace_.Set(kOther[0].caption);  // before its handler is wired: writes nothing
  boxes_[kDhcpBox].on_click = [this] { return OnDhcpClick(); };
  txtRBSpace_.on_change = [this] { return OnPercentTextChange(); };
  vscCompRB_.on_change = [this] { return OnPercentBarChange(); };

  TextBox& probe = context.probes.txtCheck;
  BindToggles(boxes_, probe, nullptr, {{kDhcpBox, [this, &probe] { LoadDhcp(probe); }}});
  Bind(kOther[0], &txtRBSpace_);
  Bind(kOther[1], &vscCompRB_);
  Bind(kOther[2], &txtDHCPsn_);
  for (std::size_t i = 3; i < kOther.size(); ++i) Bind(kOther[i]);
  // The adapter's service name and the percentage come first, then the DHCP box, then the
  // other boxes in tab order.
  AddLoadStep(kLoadServiceName, [this] { txtDHCPsn_.Set(gateway().ReadValueText(kServiceName)); });
  AddLoadStep(kLoadPercent, [this] { LoadPercent(); });
}

const PageInfo& ComputerMiscPage::info() const {
  return kInfo;
}

void ComputerMiscPage::LoadPercent() {
  // The number read is what the registry holds, whether or not writing it back succeeds.
  // Text that is not a percentage writes nothing and leaves the bar where it stands.
  // A value too large to be read leaves the number box and the bar as they are.
  const auto stored = gateway().ReadText(kPercent.path);
  if (stored.outcome.error == registry::error::kMoreData) return;
  const std::optional<int> read = ParsePercent(stored.text);
  if (read) stored_percent_ = *read;
  txtRBSpace_.Set(stored.text);
  if (read) vscCompRB_.Set(*read);
}

void ComputerMiscPage::LoadDhcp(TextBox& probe) {
  // Without a usable service name there is no adapter to read: the box stays as it is.
  if (const auto dhcp = computer_misc::DhcpPath(txtDHCPsn_.text())) {
    boxes_.Read({kDhcpBox, *dhcp, L"1", L"0"}, probe);
  } else {
    probe.Set({});
  }
}

void ComputerMiscPage::ShowStored(const TextBox& box) {
  if (&box != &txtRBSpace_) return;
  const auto stored = gateway().ReadText(kPercent.path);
  // A value too large to be read cannot be shown: the box stays as it is, as at load.
  if (stored.outcome.error == registry::error::kMoreData || txtRBSpace_.text() == stored.text) {
    return;
  }
  const std::optional<int> typed = ParsePercent(txtRBSpace_.text());
  const std::optional<int> held = ParsePercent(stored.text);
  showing_stored_ = true;
  txtRBSpace_.Set(stored.text);
  showing_stored_ = false;
  if (held) {
    stored_percent_ = *held;  // the bar's handler finds nothing to do
    vscCompRB_.Set(*held);
  }
  // "007" for a stored 7 was stored: only its spelling changes.
  if (!typed) {
    TellNotStored(txtRBSpace_, kNotAPercent);
  } else if (typed != held) {
    TellNotStored(txtRBSpace_, kNotStored);
  }
}

HandlerResult ComputerMiscPage::OnDhcpClick() {
  return computer_misc::WriteDhcp(gateway(), txtDHCPsn_.text(), boxes_[kDhcpBox].checked());
}

HandlerResult ComputerMiscPage::OnPercentTextChange() {
  const std::optional<int> percent = ParsePercent(txtRBSpace_.text());
  if (!percent || showing_stored_) return kWroteNothing;
  const HandlerResult r = computer_misc::WritePercent(gateway(), *percent);
  percent_write_ = r;
  if (r.ok()) stored_percent_ = *percent;
  // The bar follows a stored number and goes back to the old one after a refusal; either
  // way it reaches the stored number, where its own handler has nothing left to do.
  vscCompRB_.Set(stored_percent_);
  return r;
}

HandlerResult ComputerMiscPage::OnPercentBarChange() {
  const int position = vscCompRB_.position();
  if (position == stored_percent_) return {};
  const std::wstring digits = std::to_wstring(position);
  percent_write_.reset();
  // A refused change can leave these very digits in the box; setting them again would
  // be no change, so their write is made directly.
  if (txtRBSpace_.text() == digits) return OnPercentTextChange();
  txtRBSpace_.Set(digits);
  return percent_write_.value_or(HandlerResult{});
}

}  // namespace mf::tweaks
