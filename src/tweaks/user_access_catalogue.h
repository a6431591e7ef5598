// The User Access page's check boxes as data: one row per box, with its id, its place on
// the page and the value it writes. Paths are spelled out in full so that each row reads
// as the value it writes.
#pragma once

#include <array>
#include <string_view>

#include "tweaks/settings_text_ids.h"
#include "tweaks/toggle.h"

namespace mf::tweaks::user_access {

// A clean Windows sets none of these policies (CleanState), nor the key
// ControlPanel\Microsoft (without a blank) of the NumLock box.
inline constexpr auto kRows = std::to_array<ToggleRow>({
    DwordDirect(L"user.disable-background-tab",
                Box(L"chkBack", L"Disable Backround Tab", 240, 360, 3975, 59),
                L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\"
                L"System\\NoDispBackGroundPage")
        .With({IDS_USER_DISABLE_BACKGROUND_TAB, Effect::NextSignIn, kReadNow})
        .CleanState(WindowsDefault::Absent),
    DwordDirect(L"user.disable-screen-saver-tab",
                Box(L"chkSS", L"Disable Screen Saver Tab", 240, 720, 3975, 60),
                L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\"
                L"System\\NoDispScrSavPage")
        .With({IDS_USER_DISABLE_SCREEN_SAVER_TAB, Effect::NextSignIn, kReadNow})
        .CleanState(WindowsDefault::Absent),
    DwordDirect(L"user.disable-appearance-tab",
                Box(L"chkApperance", L"Disable Appearence Tab", 240, 1080, 3975, 61),
                L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\"
                L"System\\NoDispAppearancePage")
        .With({IDS_USER_DISABLE_APPEARANCE_TAB, Effect::NextSignIn, kReadNow})
        .CleanState(WindowsDefault::Absent),
    DwordDirect(L"user.disable-settings-tab",
                Box(L"chkSettings", L"Disable Settings Tab", 240, 1440, 3975, 62),
                L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\"
                L"System\\NoDispSettingsPage")
        .With({IDS_USER_DISABLE_SETTINGS_TAB, Effect::NextSignIn, IgnoredFrom(kWindowsVista)})
        .CleanState(WindowsDefault::Absent),
    DwordDirect(L"user.disable-display-properties",
                Box(L"chkFullAccess", L"Disable Full Access To Display Properties", 240, 1800, 3975,
                    63, {}, 375),
                L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\"
                L"System\\NoDispCPL")
        .With({IDS_USER_DISABLE_DISPLAY_PROPERTIES, Effect::NextSignIn, kReadNow})
        .CleanState(WindowsDefault::Absent),
    DwordDirect(L"user.disable-active-desktop",
                Box(L"chkDisableActiveDesktop", L"Disable Active Desktop", 240, 2280, 3975, 64),
                L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\"
                L"Explorer\\NoActiveDesktop")
        .With({IDS_USER_DISABLE_ACTIVE_DESKTOP, Effect::NextSignIn, IgnoredFrom(kWindowsVista)})
        .CleanState(WindowsDefault::Absent),
    DwordDirect(L"user.disable-registry-tools",
                Box(L"chkReg", L"Disable Registry Editing Tools", 240, 2880, 3975, 65),
                L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\"
                L"System\\DisableRegistryTools")
        .LoadAt(-1)  // read before the others
        .With({IDS_USER_DISABLE_REGISTRY_TOOLS, Effect::AtOnce, kReadNow, IDS_NOTE_LOCK_OUT})
        .CleanState(WindowsDefault::Absent),
    DwordDirect(L"user.disable-task-manager",
                Box(L"chkTaskmgr", L"Disable Task Manager", 240, 3240, 3975, 66),
                L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\"
                L"System\\DisableTaskmgr")
        .With({IDS_USER_DISABLE_TASK_MANAGER, Effect::AtOnce, kReadNow, IDS_NOTE_LOCK_OUT})
        .CleanState(WindowsDefault::Absent),
    // The command prompt's policy lives under Software\Policies, not under the
    // CurrentVersion policies the loader creates.
    DwordDirect(L"user.disable-command-prompt",
                Box(L"chkDisableCmdPrompt", L"Disable Command Prompt", 240, 3600, 3975, 67),
                L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Windows\\System\\DisableCMD")
        .With({IDS_USER_DISABLE_COMMAND_PROMPT, Effect::AtOnce, kReadNow, IDS_NOTE_LOCK_OUT})
        .CleanState(WindowsDefault::Absent),
    DwordDirect(L"user.disable-folder-options",
                Box(L"chkNoFolderOptions", L"Disable Folder Options", 240, 3960, 3975, 68),
                L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\"
                L"Explorer\\NoFolderOptions")
        .With({IDS_USER_DISABLE_FOLDER_OPTIONS, Effect::NextSignIn, kReadNow})
        .CleanState(WindowsDefault::Absent),
    DwordDirect(L"user.disable-logoff",
                Box(L"chkLogOff", L"Disable Log Off Option", 240, 4440, 3975, 69),
                L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\"
                L"Explorer\\NoLogOff")
        .With({IDS_USER_DISABLE_LOGOFF, Effect::NextSignIn, kReadNow})
        .CleanState(WindowsDefault::Absent),
    DwordDirect(L"user.hide-my-computer-properties",
                Box(L"chkDontDisplayMyCompProps", L"Don't Display My Computer's Properties", 4200,
                    360, 5655, 70),
                L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\"
                L"Explorer\\NoPropertiesMyComputer")
        .With({IDS_USER_HIDE_MY_COMPUTER_PROPERTIES, Effect::NextSignIn, kReadNow})
        .CleanState(WindowsDefault::Absent),
    DwordDirect(L"user.hide-my-documents-properties",
                Box(L"chkDontDisplayDocProps", L"Don't Display My Document's Properties", 4200, 720,
                    5655, 71),
                L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\"
                L"Explorer\\NoPropertiesMyDocuments")
        .With(
            {IDS_USER_HIDE_MY_DOCUMENTS_PROPERTIES, Effect::NextSignIn, IgnoredFrom(kWindowsVista)})
        .CleanState(WindowsDefault::Absent),
    DwordDirect(L"user.dont-save-settings-on-exit",
                Box(L"chkDontSaveSettingsOnExit", L"Don't Save Settings On Exit", 4200, 1080, 5655,
                    131, {}, 375),
                L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\"
                L"Explorer\\NoSaveSettings")
        .With({IDS_USER_DONT_SAVE_SETTINGS_ON_EXIT, Effect::NextSignIn, kReadNow})
        .CleanState(WindowsDefault::Absent),
    DwordDirect(
        L"user.disable-change-password",
        Box(L"chkDisableChangePassButton", L"Disable Change Password Button On CTRL+ALT+DEL Screen",
            4200, 1440, 5655, 132, {}, 495),
        L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\"
        L"System\\DisableChangePassword")
        .With({IDS_USER_DISABLE_CHANGE_PASSWORD, Effect::NextSignIn, kReadNow})
        .CleanState(WindowsDefault::Absent),
    DwordDirect(
        L"user.disable-lock-computer",
        Box(L"chkDisableLockCompButton", L"Disable Lock Computer Button On CTRL+ALT+DEL Screen",
            4200, 1920, 5655, 133, {}, 495),
        L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\"
        L"System\\DisableLockWorkstation")
        .With({IDS_USER_DISABLE_LOCK_COMPUTER, Effect::NextSignIn, kReadNow})
        .CleanState(WindowsDefault::Absent),
    // The value "Keyboard" of the key "ControlPanel\Microsoft\Input Devices" (no blank in
    // "ControlPanel"). It is written on click and never read back.
    DwordDirect(L"user.numlock-at-startup",
                Box(L"chkStartUpNumLockOn", L"Enable NumLock On At Start Up", 4200, 2520, 5655, 72),
                L"HKEY_CURRENT_USER\\ControlPanel\\Microsoft\\Input Devices\\Keyboard")
        .NeverRead()
        .With({IDS_USER_NUMLOCK_AT_STARTUP, Effect::NextSignIn, kReadByNone})
        .CleanState(WindowsDefault::Absent),
});

}  // namespace mf::tweaks::user_access
