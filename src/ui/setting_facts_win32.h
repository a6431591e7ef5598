// What the window knows about the settings beyond their values: their texts (the program's
// string table), the rights found at start-up and the values that local Group Policy sets.
// Gathered once, after the window's first paint, and shared by the tool tips, the
// administrator marks, the status line's hints and the settings' menu.
#pragma once

#include <windows.h>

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
  SettingFacts(explain::Rights rights, explain::PolicyOwnership policy)
      : rights_(rights), policy_(std::move(policy)) {}

  // Probes the rights and reads the local policy files.
  [[nodiscard]] static std::unique_ptr<SettingFacts> Gather();

  [[nodiscard]] const explain::Texts& texts() const noexcept { return texts_; }
  [[nodiscard]] const explain::RightsModel& rights() const noexcept { return rights_; }

  // The setting's whole text, after the control's own tool tip: explanation, scope, effect,
  // versions, and the rights and policy notes.
  [[nodiscard]] std::wstring FullTextOf(const tweaks::Setting& setting, std::wstring_view own_tip,
                                        registry::Gateway& gateway) const;
  // The status line's hint after a saved change of the setting of this control (or of this
  // item of the checked list): that local Group Policy puts its own value back, or when the
  // change takes effect; empty when it takes effect at once.
  [[nodiscard]] std::wstring HintAfterChange(std::wstring_view control,
                                             registry::Gateway& gateway) const;

 private:
  explain::ModuleTexts texts_;
  explain::RightsModel rights_;
  explain::PolicyOwnership policy_;
};

// The setting a page control or an item of the checked list stands for, or null.
[[nodiscard]] const tweaks::Setting* SettingOfName(std::wstring_view name) noexcept;

// Gives every control of the frame's page that stands for a setting its explanation as its
// tool tip, after the tool tip it has of its own, and each item of the checked list its info
// tip (setting_tips_win32.cpp).
void ExplainControls(FrameView& frame, const SettingFacts& facts, registry::Gateway& gateway);

// Marks the frame's controls of settings that need an administrator: the shield on check
// boxes and buttons, a shield picture beside a number box (admin_marks_win32.cpp).
void MarkControls(FrameView& frame, const SettingFacts& facts);

}  // namespace mf::ui
