// The Computer Miscellaneous page's settings as data: the check boxes, one row each with
// its id, place and values, and the recycle bin's percentage.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "tweaks/settings_text_ids.h"
#include "tweaks/toggle.h"

namespace mf::tweaks::computer_misc {

inline constexpr std::wstring_view kDhcpBox = L"chkMiscDHCP";
// The network adapter whose service's DHCP value the DHCP box writes.
inline constexpr registry::ValueLocation kServiceName =
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\NetworkCards\\2\\"
    L"ServiceName";
// The DHCP box's value; `<ServiceName>` stands for the adapter's service, read from
// kServiceName when the value is needed.
inline constexpr std::wstring_view kServiceNamePlaceholder = L"<ServiceName>";
inline constexpr registry::ValueLocation kDhcpPathTemplate =
    L"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\<ServiceName>\\Parameters\\Tcpip\\"
    L"EnableDHCP";
inline constexpr std::array<registry::ValueLocation, 1> kDhcpWrites{kDhcpPathTemplate};

// The DHCP box's path for an adapter's service name, or nothing when `name` cannot name
// one (empty, or holding a backslash).
[[nodiscard]] std::optional<registry::ValuePath> DhcpPath(std::wstring_view name);
// The DHCP path of the adapter the registry names now.
[[nodiscard]] std::optional<registry::ValuePath> CurrentDhcpPath(registry::Gateway& gateway);
// Writes the DHCP value of the adapter with service `name`.
[[nodiscard]] HandlerResult WriteDhcp(registry::Gateway& gateway, std::wstring_view name,
                                      bool checked);
HandlerResult SetDhcpOfServiceName(registry::Gateway& gateway, bool checked);
SettingState ReadDhcp(registry::Gateway& gateway);

// Windows Installer's logging policy: the letters of the kinds of events it logs for every
// installation. Checking "Disable Windows Installer Logging" removes it, so that no logging
// policy is in force; unchecking stores the empty text. Earlier versions stored
// kOldInstallerLogging when checked, letters that turn verbose logging on.
inline constexpr registry::ValueLocation kInstallerLogging =
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Policies\\Microsoft\\Windows\\Installer\\Logging";
inline constexpr std::wstring_view kOldInstallerLogging = L"hvsdflzgypc";
inline constexpr std::array<registry::ValueLocation, 1> kInstallerLoggingWrites{kInstallerLogging};
HandlerResult SetInstallerLogging(registry::Gateway& gateway, bool checked);
// Absent is checked (no policy), the empty text unchecked; any other text, the old letters
// included, is a policy that logs, which the box does not stand for: Other.
SettingState ReadInstallerLogging(registry::Gateway& gateway);

// The recycle bin's maximum size: a DWORD from 0 to 100, shown in a number box.
struct PercentSetting {
  std::wstring_view id;
  std::wstring_view caption;
  registry::ValueLocation path;
  SettingNotes notes = {};
};
inline constexpr PercentSetting kPercent{
    L"misc.recycle-bin-size",
    L"Maximum Recycle Bin Space",
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\BitBucket\\"
    L"Percent",
    {IDS_MISC_RECYCLE_BIN_SIZE, Effect::NextSignIn, IgnoredFrom(kWindowsVista)}};
[[nodiscard]] HandlerResult WritePercent(registry::Gateway& gateway, int percent);
SettingState ReadPercent(registry::Gateway& gateway);

// What a clean Windows 10 or 11 holds (CleanState): none of the Installer, Task Scheduler
// and NetMeeting policies, and no Messenger service (gone since Windows Vista). Not known:
// the network adapter's DHCP value and the recycle bin's machine-wide values.
inline constexpr auto kRows = std::to_array<ToggleRow>({
    Compound(L"misc.enable-dhcp", Box(kDhcpBox, L"Enable DHCP", 240, 360, 1575, 17),
             SetDhcpOfServiceName, ReadDhcp, kDhcpWrites)
        .LoadAt(-1)  // before the others, after the service name and the percentage
        .With({IDS_MISC_ENABLE_DHCP, Effect::Restart, IgnoredFrom(kWindows2000)})
        .CleanState(WindowsDefault::NotKnown),
    DwordDirect(L"misc.delete-instead-of-recycle",
                Box(L"chkMiscRemoveFiles", L"Destroy Files (Instead of Recycle Bin)", 240, 720,
                    4815, 18, {}, 375),
                L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\"
                L"BitBucket\\NukeOnDelete")
        .With({IDS_MISC_DELETE_INSTEAD_OF_RECYCLE, Effect::NextSignIn, IgnoredFrom(kWindowsVista)})
        .CleanState(WindowsDefault::NotKnown),
    DwordDirect(L"misc.disable-netmeeting-remote-desktop",
                Box(L"chkCompDisableNetMeeting", L"Disable Net Meeting Remote Desktop", 240, 1920,
                    4815, 21),
                L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Policies\\Microsoft\\Conferencing\\NoRDS")
        .With({IDS_MISC_DISABLE_NETMEETING_REMOTE_DESKTOP, Effect::AtOnce,
               IgnoredFrom(kWindowsVista)})
        .CleanState(WindowsDefault::Absent),
    DwordValued(L"misc.disable-messenger",
                Box(L"chkCompDisableMessenger", L"Disable Windows Messenger", 240, 2280, 4815, 22),
                L"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\Messenger\\Start", 4,
                L"4", 2, L"2")
        .With({IDS_MISC_DISABLE_MESSENGER, Effect::Restart, IgnoredFrom(kWindowsVista)})
        .CleanState(WindowsDefault::Absent),
    DwordValued(
        L"misc.disable-windows-installer",
        Box(L"chkCompDisableWindowsInstaller", L"Disable Windows Installer", 240, 2880, 4815, 23),
        L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Policies\\Microsoft\\Windows\\Installer\\"
        L"DisableMSI",
        2, L"2", 0, L"0")
        .With({IDS_MISC_DISABLE_WINDOWS_INSTALLER, Effect::AtOnce, kReadNow})
        .CleanState(WindowsDefault::Absent),
    DwordDirect(L"misc.disable-installer-patching",
                Box(L"chkCompDisableInstallerPatching", L"Disable Windows Installer's Patching",
                    240, 3240, 4815, 24),
                L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Policies\\Microsoft\\Windows\\Installer\\"
                L"DisablePatch")
        .With({IDS_MISC_DISABLE_INSTALLER_PATCHING, Effect::AtOnce, kReadNow})
        .CleanState(WindowsDefault::Absent),
    DwordDirect(
        L"misc.always-install-elevated",
        Box(L"chkCompWIIWEP", L"Always Install With Elevated Privileges", 240, 3600, 4815, 25),
        L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Policies\\Microsoft\\Windows\\Installer\\"
        L"AlwaysInstallElevated")
        .With({IDS_MISC_ALWAYS_INSTALL_ELEVATED, Effect::AtOnce, kReadNow})
        .CleanState(WindowsDefault::Absent),
    // Checked, no logging policy is in force; unchecked, the policy holds the empty text.
    Compound(L"misc.disable-installer-logging",
             Box(L"chkCompDisableWindowsInstallerLogging", L"Disable Windows Installer Logging",
                 240, 3960, 4815, 26),
             SetInstallerLogging, ReadInstallerLogging, kInstallerLoggingWrites)
        .With({IDS_MISC_DISABLE_INSTALLER_LOGGING, Effect::AtOnce, kReadNow})
        .CleanState(WindowsDefault::Absent),
    DwordDirect(
        L"misc.disable-task-deletion",
        Box(L"chkCompDisableTaskDeletion", L"Disable Windows Task Deletion", 240, 4560, 4815, 27),
        L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Policies\\Microsoft\\Windows\\Task Scheduler5.0\\"
        L"Task Deletion")
        .With({IDS_MISC_DISABLE_TASK_DELETION, Effect::AtOnce, IgnoredFrom(kWindowsVista)})
        .CleanState(WindowsDefault::Absent),
    DwordDirect(
        L"misc.disable-task-creation",
        Box(L"chkCompDisableTaskCreation", L"Disable Windows Task Creation", 240, 4920, 4815, 28),
        L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Policies\\Microsoft\\Windows\\Task Scheduler5.0\\"
        L"Task Creation")
        .With({IDS_MISC_DISABLE_TASK_CREATION, Effect::AtOnce, IgnoredFrom(kWindowsVista)})
        .CleanState(WindowsDefault::Absent),
    DwordDirect(L"misc.disable-task-drag-and-drop",
                Box(L"chkCompDisableTaskDragandDrop", L"Disable Windows Task Drag-And-Drop", 240,
                    5280, 4815, 29),
                L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Policies\\Microsoft\\Windows\\Task Scheduler5.0\\"
                L"DragAndDrop")
        .With({IDS_MISC_DISABLE_TASK_DRAG_AND_DROP, Effect::AtOnce, IgnoredFrom(kWindowsVista)})
        .CleanState(WindowsDefault::Absent),
    DwordDirect(
        L"misc.disable-task-execution",
        Box(L"chkCompDisableTaskExec", L"Disable Windows Task Execution", 240, 5640, 4815, 30),
        L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Policies\\Microsoft\\Windows\\Task Scheduler5.0\\"
        L"Execution")
        .With({IDS_MISC_DISABLE_TASK_EXECUTION, Effect::AtOnce, IgnoredFrom(kWindowsVista)})
        .CleanState(WindowsDefault::Absent),
    DwordDirect(
        L"misc.disable-task-properties",
        Box(L"chkCompDisableTaskProp", L"Disable Windows Task Properties", 240, 6000, 4815, 31),
        L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Policies\\Microsoft\\Windows\\Task Scheduler5.0\\"
        L"Property Pages")
        .With({IDS_MISC_DISABLE_TASK_PROPERTIES, Effect::AtOnce, IgnoredFrom(kWindowsVista)})
        .CleanState(WindowsDefault::Absent),
    DwordDirect(L"misc.disable-task-advanced-menu",
                Box(L"chkCompDisableTaskAdvanced", L"Disable Windows Task Advanced Menu", 5160, 480,
                    4695, 32),
                L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Policies\\Microsoft\\Windows\\Task Scheduler5.0\\"
                L"Disable Advanced")
        .With({IDS_MISC_DISABLE_TASK_ADVANCED_MENU, Effect::AtOnce, IgnoredFrom(kWindowsVista)})
        .CleanState(WindowsDefault::Absent),
    DwordDirect(
        L"misc.disable-task-browsing",
        Box(L"chkCompDisableTaskBrowse", L"Disable Windows Task Browsing", 5160, 840, 4695, 33),
        L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Policies\\Microsoft\\Windows\\Task Scheduler5.0\\"
        L"Allow Browse")
        .With({IDS_MISC_DISABLE_TASK_BROWSING, Effect::AtOnce, IgnoredFrom(kWindowsVista)})
        .CleanState(WindowsDefault::Absent),
});

inline constexpr PageInfo kInfo{L"FraCompMisc", L"Computer Miscellaneous", L"COMPMISC"};

}  // namespace mf::tweaks::computer_misc
