#include "tweaks/computer_misc.h"

#include <algorithm>
#include <array>
#include <vector>

#include "tweaks/percent.h"

namespace mf::tweaks {
namespace {

constexpr std::wstring_view kServiceName =
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\NetworkCards\\2\\"
    L"ServiceName";
constexpr std::wstring_view kServices =
    L"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\";
constexpr std::wstring_view kDhcpTail = L"\\Parameters\\Tcpip\\EnableDHCP";
constexpr std::wstring_view kPercent =
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\BitBucket\\"
    L"Percent";
constexpr std::wstring_view kPercentSetting = L"Maximum Recycle Bin Space";
constexpr std::wstring_view kNoAdapter = L"no network adapter was found";
constexpr std::wstring_view kDhcpBox = L"chkMiscDHCP";
// The percentage starts as the number box's initial text.
constexpr int kInitialPercent = 1;

// The DHCP box's path depends on the service name read at load, so its handler is a
// member of the page (see the constructor) rather than a free compound handler.
constexpr std::array<ToggleRow, 15> kRows{{
    Compound(Box(kDhcpBox, L"Enable DHCP", 240, 360, 1575, 17), nullptr),
    DwordDirect(Box(L"chkMiscRemoveFiles", L"Destroy Files (Instead of Recycle Bin)", 240, 720,
                    4815, 18, {}, 375),
                L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\"
                L"BitBucket\\NukeOnDelete"),
    DwordDirect(Box(L"chkCompDisableNetMeeting", L"Disable Net Meeting Remote Desktop", 240, 1920,
                    4815, 21),
                L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Policies\\Microsoft\\Conferencing\\NoRDS"),
    DwordValued(Box(L"chkCompDisableMessenger", L"Disable Windows Messenger", 240, 2280, 4815, 22),
                L"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\Messenger\\Start", 4,
                L"4", 2, L"2"),
    DwordValued(
        Box(L"chkCompDisableWindowsInstaller", L"Disable Windows Installer", 240, 2880, 4815, 23),
        L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Policies\\Microsoft\\Windows\\Installer\\"
        L"DisableMSI",
        2, L"2", 0, L"0"),
    DwordDirect(Box(L"chkCompDisableInstallerPatching", L"Disable Windows Installer's Patching",
                    240, 3240, 4815, 24),
                L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Policies\\Microsoft\\Windows\\Installer\\"
                L"DisablePatch"),
    DwordDirect(
        Box(L"chkCompWIIWEP", L"Always Install With Elevated Privileges", 240, 3600, 4815, 25),
        L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Policies\\Microsoft\\Windows\\Installer\\"
        L"AlwaysInstallElevated"),
    StringTextOrEmpty(Box(L"chkCompDisableWindowsInstallerLogging",
                          L"Disable Windows Installer Logging", 240, 3960, 4815, 26),
                      L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Policies\\Microsoft\\Windows\\Installer\\"
                      L"Logging",
                      L"hvsdflzgypc"),
    DwordDirect(
        Box(L"chkCompDisableTaskDeletion", L"Disable Windows Task Deletion", 240, 4560, 4815, 27),
        L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Policies\\Microsoft\\Windows\\Task Scheduler5.0\\"
        L"Task Deletion"),
    DwordDirect(
        Box(L"chkCompDisableTaskCreation", L"Disable Windows Task Creation", 240, 4920, 4815, 28),
        L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Policies\\Microsoft\\Windows\\Task Scheduler5.0\\"
        L"Task Creation"),
    DwordDirect(Box(L"chkCompDisableTaskDragandDrop", L"Disable Windows Task Drag-And-Drop", 240,
                    5280, 4815, 29),
                L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Policies\\Microsoft\\Windows\\Task Scheduler5.0\\"
                L"DragAndDrop"),
    DwordDirect(
        Box(L"chkCompDisableTaskExec", L"Disable Windows Task Execution", 240, 5640, 4815, 30),
        L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Policies\\Microsoft\\Windows\\Task Scheduler5.0\\"
        L"Execution"),
    DwordDirect(
        Box(L"chkCompDisableTaskProp", L"Disable Windows Task Properties", 240, 6000, 4815, 31),
        L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Policies\\Microsoft\\Windows\\Task Scheduler5.0\\"
        L"Property Pages"),
    DwordDirect(Box(L"chkCompDisableTaskAdvanced", L"Disable Windows Task Advanced Menu", 5160, 480,
                    4695, 32),
                L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Policies\\Microsoft\\Windows\\Task Scheduler5.0\\"
                L"Disable Advanced"),
    DwordDirect(
        Box(L"chkCompDisableTaskBrowse", L"Disable Windows Task Browsing", 5160, 840, 4695, 33),
        L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Policies\\Microsoft\\Windows\\Task Scheduler5.0\\"
        L"Allow Browse"),
}};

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

constexpr bool UniqueAcrossPage() {
  std::array<const ControlSpec*, kRows.size() + kOther.size()> all{};
  std::size_t n = 0;
  for (const auto& row : kRows) all[n++] = &row.ui;
  for (const auto& spec : kOther) all[n++] = &spec;
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) {
      if (all[i]->name == all[j]->name || all[i]->tab == all[j]->tab) return false;
    }
  }
  return true;
}
static_assert(UniqueAcrossPage());

constexpr PageInfo kInfo{L"FraCompMisc", L"Computer Miscellaneous", L"COMPMISC"};

}  // namespace

std::span<const ToggleRow> ComputerMiscPage::Catalogue() {
  return kRows;
}
std::span<const ControlSpec> ComputerMiscPage::OtherControls() {
  return kOther;
}

std::optional<std::wstring> ComputerMiscPage::DhcpPath(std::wstring_view name) {
  // A key name holds no backslash: such a name would reach another key of the tree.
  if (name.empty() || name.find(L'\\') != std::wstring_view::npos) return std::nullopt;
  std::wstring path(kServices);
  path += name;
  path += kDhcpTail;
  return path;
}

ComputerMiscPage::ComputerMiscPage(PageContext& context)
    : Page(context),
      boxes_(kRows, context),
      txtRBSpace_(kPercentSetting),
      vscCompRB_(kPercentSetting, 0, 100, kInitialPercent),
      stored_percent_(kInitialPercent) {
  txtRBSpace_.Set(kOther[0].caption);  // before its handler is wired: writes nothing
  boxes_[kDhcpBox].on_click = [this] { return OnDhcpClick(); };
  txtRBSpace_.on_change = [this] { return OnPercentTextChange(); };
  vscCompRB_.on_change = [this] { return OnPercentBarChange(); };

  // The view creates windows in binding order, which is the tab order.
  std::vector<Binding> order;
  for (std::size_t i = 0; i < kRows.size(); ++i) order.push_back({&kRows[i].ui, &boxes_.box(i)});
  order.push_back({&kOther[0], &txtRBSpace_});
  order.push_back({&kOther[1], &vscCompRB_});
  order.push_back({&kOther[2], &txtDHCPsn_});
  for (std::size_t i = 3; i < kOther.size(); ++i) order.push_back({&kOther[i], nullptr});
  std::sort(order.begin(), order.end(),
            [](const Binding& a, const Binding& b) { return a.spec->tab < b.spec->tab; });
  for (const auto& b : order) Bind(*b.spec, b.model);
}

const PageInfo& ComputerMiscPage::info() const {
  return kInfo;
}

void ComputerMiscPage::Load() {
  TextBox& probe = context().probes.txtCheck;
  txtDHCPsn_.Set(gateway().ReadValueText(kServiceName));

  // The number read is what the registry holds, whether or not writing it back succeeds.
  // Text that is not a percentage writes nothing and leaves the bar where it stands.
  const std::wstring percent = gateway().ReadValueText(kPercent);
  const std::optional<int> read = ParsePercent(percent);
  if (read) stored_percent_ = *read;
  txtRBSpace_.Set(percent);
  if (read) vscCompRB_.Set(*read);

  // Without a usable service name there is no adapter to read: the box stays as it is.
  if (const auto dhcp = DhcpPath(txtDHCPsn_.text())) {
    boxes_.Read({kDhcpBox, *dhcp, L"1", L"0"}, probe);
  } else {
    probe.Set({});
  }

  // The other boxes are read in tab order.
  for (const auto& row : kRows) {
    if (row.kind != Kind::Compound) boxes_.Read(ReadBackOf(row), probe);
  }
}

HandlerResult ComputerMiscPage::OnDhcpClick() {
  const auto path = DhcpPath(txtDHCPsn_.text());
  if (!path) return {{}, false, kNoAdapter};
  const std::int16_t value = boxes_[kDhcpBox].checked() ? 1 : 0;
  return ResultOf(gateway().WriteDwordValue(*path, value), *path);
}

HandlerResult ComputerMiscPage::OnPercentTextChange() {
  const std::optional<int> percent = ParsePercent(txtRBSpace_.text());
  if (!percent) return kWroteNothing;
  const HandlerResult r =
      ResultOf(gateway().WriteDwordValue(kPercent, static_cast<std::int16_t>(*percent)), kPercent);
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
