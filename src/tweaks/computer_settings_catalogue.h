// The Computer Settings page's check boxes as data: one row per box, with its id, its
// place on the page and the values it writes.
#pragma once

#include <array>
#include <string_view>

#include "tweaks/settings_text_ids.h"
#include "tweaks/toggle.h"

namespace mf::tweaks::computer_settings {

// Written 1 when the check-disk box is checked and 0 when it is unchecked, in the same ChangeSet
// as kSessionManager. It is also the only value the box is read from at load step 1: "1" shows it
// checked and "0" unchecked.
inline constexpr registry::ValueLocation kSfcScan =
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon\\SFCScan";
// No trailing backslash: a value named "Session Manager" in the Control key.
inline constexpr registry::ValueLocation kSessionManager =
    L"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Session Manager";
// The shutdown box's own value, written directly and read at load step 5. The Winlogon value below
// is read into the same box later, at step 14, so whatever that later read decides is what the box
// shows.
inline constexpr registry::ValueLocation kShutdownPolicy =
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\policies\\system\\"
    L"shutdownwithoutlogon";
// Where Windows reads whether to clear the page file at shut-down.
// Read into the shutdown box after its policy: "1" or "0" there decides what the box shows.
inline constexpr registry::ValueLocation kWinlogonShutdown =
    L"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon\\"
    L"ShutdownWithoutLogon";
// The spelling with blanks is written in addition to the box's own path through AlsoWriting. A
// click therefore changes both keys, and the one the memory manager reads follows the box.
inline constexpr registry::ValueLocation kClearPageFileRead =
    L"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Session Manager\\"
    L"Memory Management\\ClearPageFileAtShutdown";
// The second of the three rating policies. DisableContentAdvisor writes it 0 when checked and 1
// when unchecked. Both ReadContentAdvisor and LoadContentAdvisor read it first, and the text "0"
// checks the box without looking at anything else.
inline constexpr registry::ValueLocation kRatingsEnabled =
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\Ratings\\"
    L".Default\\Enabled";
// Read only when Enabled is not "0"; the text "1" then checks the box. Unchecking deletes it. It
// sits at index 3 of kContentAdvisorWrites, past kContentAdvisorPolicies, so it is never written
// as a DWORD.
inline constexpr registry::ValueLocation kRatingsSupervisorKey =
    L"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Ratings\\Key";
// Deleted only when Content Advisor is unchecked and never read by this page. If the value is
// already missing, the ChangeSet does not count that as a refusal, so the click still succeeds.
inline constexpr registry::ValueLocation kRatingsFileName =
    L"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Ratings\\"
    L"FileName0";

// Every value the two compound boxes may change. Content Advisor's first three are its
// rating policies; the last two are removed when it is unchecked.
inline constexpr std::array<registry::ValueLocation, 2> kCheckDiskWrites{kSfcScan, kSessionManager};
// The order matters. DisableContentAdvisor writes the first kContentAdvisorPolicies entries as
// DWORDs and deletes the entries after them by name. Moving the password or file name forward
// would write a number into it. The whole array goes to the Compound row as the set of values the
// box may change.
inline constexpr std::array<registry::ValueLocation, 5> kContentAdvisorWrites{
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\Ratings\\"
    L".Default\\Allow_Unknowns",
    kRatingsEnabled,
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\Ratings\\"
    L".Default\\PleaseMom",
    kRatingsSupervisorKey,
    kRatingsFileName,
};
// The number of leading entries of kContentAdvisorWrites that are DWORD policies. It must stay at
// most the array's size of 5, or the loop in DisableContentAdvisor would index past the end.
// Raising it to 4 would write 0 or 1 into the supervisor password.
inline constexpr std::size_t kContentAdvisorPolicies = 3;

// Checked writes 1 to SFCScan and 10 to Session Manager; unchecked writes 0 to both. The two
// writes go through one ChangeSet. If either value cannot be read, nothing is written. If the
// second write is refused, the first is put back, so the two values never disagree after a clean
// refusal.
HandlerResult CheckDiskAtBoot(registry::Gateway& gateway, bool checked);
// Checked makes three DWORD writes of 0. Unchecked makes three writes of 1 followed by two
// deletes, five steps in that order in one ChangeSet. Finish reads all the values before it writes
// any, and on the first refusal it restores the steps already made.
HandlerResult DisableContentAdvisor(registry::Gateway& gateway, bool checked);
// Enabled is read first: "0" gives On, and an unreadable value is returned as it is. Otherwise Key
// decides: "1" gives On and an unreadable value is returned. Both absent gives Absent, and
// anything else gives Off. For example, Enabled "1" with Key absent gives Off, while Enabled
// absent with Key "1" gives On.
SettingState ReadContentAdvisor(registry::Gateway& gateway);

// What a clean Windows 10 or 11 holds (CleanState): Winlogon's AutoRestartShell is 1; the
// system policies dontdisplaylastusername and shutdownwithoutlogon are 0 and 1 (a client
// edition's); Lsa's NoLMHash is 1 from Windows Vista on. HKEY_LOCAL_MACHINE\Network is no key
// of Windows NT, nor is Control\SessionManager (without a blank). Not known: Winlogon's
// ShowLogonOptions and PasswordExpiryWarning, DisableCAD, NetMessage, the CD-ROM driver's
// AutoRun and the values of the two compound boxes.
inline constexpr auto kRows = std::to_array<ToggleRow>({
    Compound(L"computer.check-disk-at-boot",
             Box(L"chkCompChkDskAtBoot", L"Enable CheckDisk at Bootup", 240, 360, 5055, 0),
             CheckDiskAtBoot, kCheckDiskWrites)
        .ReadFrom(kSfcScan, L"1", L"0")
        .LoadAt(1)
        .With({IDS_COMPUTER_CHECK_DISK_AT_BOOT, Effect::Restart, IgnoredFrom(kWindowsVista)})
        .CleanState(WindowsDefault::NotKnown),
    DwordDirect(L"computer.hide-last-user-name",
                Box(L"chkDontDisplayLastUserName", L"Don't Display Last User Name at Start Up", 240,
                    720, 5055, 1),
                L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\policies\\"
                L"system\\dontdisplaylastusername")
        .LoadAt(2)
        .With({IDS_COMPUTER_HIDE_LAST_USER_NAME, Effect::NextSignIn, kReadNow})
        .CleanState(WindowsDefault::Off),
    DwordDirect(L"computer.show-logon-options",
                Box(L"chkLogonOptions", L"Show Logon Options", 240, 1080, 5055, 2),
                L"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon\\"
                L"ShowLogonOptions")
        .LoadAt(3)
        .With({IDS_COMPUTER_SHOW_LOGON_OPTIONS, Effect::NextSignIn, IgnoredFrom(kWindowsVista)})
        .CleanState(WindowsDefault::NotKnown),
    DwordDirect(L"computer.disable-logon-cancel",
                Box(L"chkCompStartUpCancelButton", L"Disable Cancel Button on Logon Screen", 240,
                    1440, 5055, 3),
                L"HKEY_LOCAL_MACHINE\\Network\\Logon\\MustBeValidated")
        .LoadAt(4)
        .With({IDS_COMPUTER_DISABLE_LOGON_CANCEL, Effect::NextSignIn, IgnoredFrom(kWindows2000)})
        .CleanState(WindowsDefault::Absent),
    DwordDirect(L"computer.shutdown-without-logon",
                Box(L"chkShutdownWithoutLogon", L"Enable Shutdown on LogOn Screen", 240, 1800, 4935,
                    4, L"This Is For Everyone On This Machine"),
                kShutdownPolicy)
        .LoadAt(5)
        .AlsoReadingAt(kWinlogonShutdown, 14)
        .With({IDS_COMPUTER_SHUTDOWN_WITHOUT_LOGON, Effect::NextSignIn, kReadNow})
        .CleanState(WindowsDefault::On),
    DwordInverted(
        L"computer.require-ctrl-alt-del",
        Box(L"chkCompCADatStartUp", L"Enable Ctrl+Alt+Del Screen At Start Up", 240, 2160, 5055, 5),
        L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\policies\\"
        L"system\\disablecad")
        .LoadAt(6)
        .With({IDS_COMPUTER_REQUIRE_CTRL_ALT_DEL, Effect::NextSignIn, kReadNow})
        .CleanState(WindowsDefault::NotKnown),
    DwordDirect(L"computer.password-expiry-warning",
                Box(L"chkCompPWExpiryWarn", L"Enable Password Expiry Warning", 240, 2520, 5055, 6),
                L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon\\"
                L"passwordexpirywarning")
        .LoadAt(7)
        .With({IDS_COMPUTER_PASSWORD_EXPIRY_WARNING, Effect::NextSignIn, kReadNow})
        .CleanState(WindowsDefault::NotKnown),
    DwordDirect(L"computer.disable-shutdown",
                Box(L"chkCompSD", L"Disable Windows Shutdown", 240, 3120, 4935, 7),
                L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\policies\\"
                L"Explorer\\NoClose")
        .LoadAt(8)
        .With({IDS_COMPUTER_DISABLE_SHUTDOWN, Effect::NextSignIn, kReadersNotKnown})
        .CleanState(WindowsDefault::Absent),
    DwordDirect(L"computer.disable-logoff",
                Box(L"chkDisableLogOffButton", L"Disable Windows LogOff", 240, 3480, 4935, 8),
                L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\policies\\"
                L"Explorer\\NoLogoff")
        .LoadAt(13)
        .With({IDS_COMPUTER_DISABLE_LOGOFF, Effect::NextSignIn, kReadersNotKnown})
        .CleanState(WindowsDefault::Absent),
    DwordDirect(L"computer.clear-page-file-at-shutdown",
                Box(L"chkClearVirMemAtSD", L"Clear Virtual Memory At Shutdown", 240, 3840, 4935, 9),
                L"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\SessionManager\\"
                L"MemoryManagement\\ClearPageFileAtShutdown")
        .LoadAt(9)
        .With({IDS_COMPUTER_CLEAR_PAGE_FILE_AT_SHUTDOWN, Effect::Restart, kReadNow})
        .CleanState(WindowsDefault::Absent)
        // The key this box names lacks the blanks of the key the memory manager reads.
        .AlsoWriting(kClearPageFileRead),
    DwordDirect(L"computer.disable-lm-hash",
                Box(L"chkNoLMhash", L"Disable Lan Manager Hash", 5280, 360, 4575, 10),
                L"HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\Lsa\\NoLMHash")
        .ReadFrom(L"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Lsa\\nolmhash")
        .LoadAt(10)
        .With({IDS_COMPUTER_DISABLE_LM_HASH, Effect::Restart, kReadNow})
        .CleanState(WindowsDefault::On),
    DwordDirect(L"computer.disable-windows-hotkeys",
                Box(L"chkCompDisableHotkeys", L"Disable Windows HotKeys", 5280, 720, 4575, 11),
                L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\"
                L"Explorer\\NoWinKeys")
        .LoadAt(11)
        .With({IDS_COMPUTER_DISABLE_WINDOWS_HOTKEYS, Effect::NextSignIn, kReadNow})
        .CleanState(WindowsDefault::Absent),
    StringNoYes(L"computer.disable-net-message",
                Box(L"chkDisableNetMessage", L"Disable Net Message", 5280, 1080, 4575, 12),
                L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows\\"
                L"NetMessage")
        .LoadAt(12)
        .With({IDS_COMPUTER_DISABLE_NET_MESSAGE, Effect::NextSignIn, IgnoredFrom(kWindowsVista)})
        .CleanState(WindowsDefault::NotKnown),
    DwordInverted(L"computer.disable-cd-autorun",
                  Box(L"chkCompDisableCDAutorun", L"Disable CD-ROM Autorun", 5280, 1440, 4575, 13),
                  L"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\Cdrom\\AutoRun")
        .LoadAt(16)
        .With({IDS_COMPUTER_DISABLE_CD_AUTORUN, Effect::Restart, kReadersNotKnown})
        .CleanState(WindowsDefault::NotKnown),
    DwordDirect(L"computer.disable-run-once",
                Box(L"chkCompRunOnceList", L"Disable Run Once List", 5280, 1800, 4575, 14),
                L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\policies\\"
                L"Explorer\\DisableLocalMachineRunOnce")
        .LoadAt(17)
        .With({IDS_COMPUTER_DISABLE_RUN_ONCE, Effect::NextSignIn, kReadNow})
        .CleanState(WindowsDefault::Absent),
    Compound(L"computer.disable-content-advisor",
             Box(L"chkDisableCA", L"Disable Content Advisor", 5280, 2160, 4575, 15),
             DisableContentAdvisor, ReadContentAdvisor, kContentAdvisorWrites)
        .LoadAt(18)
        .With({IDS_COMPUTER_DISABLE_CONTENT_ADVISOR, Effect::BrowserRestart,
               IgnoredFrom(kWindows10Version1607)})
        .CleanState(WindowsDefault::NotKnown),
    DwordDirect(L"computer.auto-restart-shell",
                Box(L"chkCompAutoRestartShell", L"Auto Restart Explorer.exe", 5280, 2640, 4575, 16),
                L"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon\\"
                L"AutoRestartShell")
        .LoadAt(15)
        .With({IDS_COMPUTER_AUTO_RESTART_SHELL, Effect::Restart, kReadersNotKnown})
        .CleanState(WindowsDefault::On),
});

// Returned by reference from ComputerSettingsPage::info(). As an inline constexpr object at
// namespace scope, it lives for the whole run, so the reference stays valid.
inline constexpr PageInfo kInfo{L"fraCompSettings", L"Computer Settings", L"COMPSET"};

}  // namespace mf::tweaks::computer_settings
