// What the window knows about the settings beyond their values: their texts (the program's
// string table), the rights found at start-up, the values that local Group Policy sets and
// the version of the Windows it runs on. Shared by the tool tips, the administrator marks,
// the marks of settings this Windows does not read, the status line's hints and the
// settings' menu. What the marks need (rights, version, texts) is gathered before the
// window's first paint, which shows them; the policy files only after it.
#pragma once

#include <windows.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "explain/describe.h"
#include "explain/module_texts.h"
#include "explain/policy_owned.h"
#include "explain/rights.h"
#include "registry/gateway.h"
#include "tweaks/settings_index.h"
#include "ui/frame_win32.h"

namespace mf::ui {

class SettingFacts {
 public:
  SettingFacts(explain::Rights rights, explain::PolicyOwnership policy,
               tweaks::WindowsVersion running = {})
      : rights_(rights), policy_(std::move(policy)), running_(running) {}

  // Probes the rights and asks the running Windows' version; owns no policy yet.
  [[nodiscard]] static std::unique_ptr<SettingFacts> Gather();
  // Reads the local policy files: the policy notes of the tool tips, hints and menu.
  void ReadPolicy();

  [[nodiscard]] const explain::Texts& texts() const noexcept { return texts_; }
  [[nodiscard]] const explain::RightsModel& rights() const noexcept { return rights_; }
  // Whether the running Windows reads the setting's values (tweaks/windows_readers.h).
  [[nodiscard]] bool ReadHere(const tweaks::Setting& setting) const noexcept {
    return explain::ReadHere(setting, running_);
  }

  // The setting's whole text, after the control's own tool tip: explanation, scope, effect,
  // versions, and the rights and policy notes.
  [[nodiscard]] std::wstring FullTextOf(const tweaks::Setting& setting, std::wstring_view own_tip,
                                        registry::Gateway& gateway) const;
  // The status line's hint after a saved change of the setting of this control (or of this
  // item of the checked list): that this Windows does not read it, that local Group Policy
  // puts its own value back, or when the change takes effect; empty when it takes effect at
  // once.
  [[nodiscard]] std::wstring HintAfterChange(std::wstring_view control,
                                             registry::Gateway& gateway) const;

 private:
  explain::ModuleTexts texts_;
  explain::RightsModel rights_;
  explain::PolicyOwnership policy_;
  tweaks::WindowsVersion running_;
};

// The setting a page control or an item of the checked list stands for, or null.
[[nodiscard]] const tweaks::Setting* SettingOfName(std::wstring_view name) noexcept;

// Gives every control of the frame's page that stands for a setting its explanation as its
// tool tip, after the tool tip it has of its own, and each item of the checked list its info
// tip (setting_tips_win32.cpp).
void ExplainControls(FrameView& frame, const SettingFacts& facts, registry::Gateway& gateway);

// Whether a control shows when its frame does: its own visibility, whatever that of its frame
// and of the window now (marks are made before the window is first shown).
[[nodiscard]] bool ShownWithFrame(HWND control) noexcept;

// Marks the frame's controls of settings that need an administrator: the shield on check
// boxes and buttons, a shield picture beside a number box (admin_marks_win32.cpp).
void MarkControls(FrameView& frame, const SettingFacts& facts);

// Marks the frame's controls of settings that the running Windows does not read: a grey
// "(no effect)" after the caption of the setting's check box or label, where the layout has
// room for it, the caption itself in grey where it has not, and the items of the checked
// list in grey (not_read_marks_win32.cpp). Returns how many settings got the grey caption
// for want of room.
std::size_t MarkNotRead(FrameView& frame, const SettingFacts& facts);

}  // namespace mf::ui
