// "Restore Windows default" of one setting and "Restore Windows defaults on this page…",
// apart from Win32: which settings would change and how, the confirmation's text, and the
// change itself, made as any other: all of it or none (tweaks::ApplyAll), through the store
// the window writes through (the run's journal, so that it is backed up and undone like a
// click).
#pragma once

#include <span>
#include <string>
#include <vector>

#include "registry/gateway.h"
#include "tweaks/setting_group.h"
#include "tweaks/setting_state.h"
#include "tweaks/settings_index.h"

namespace mf::ui {

struct DefaultChange {
  const tweaks::Setting* setting = nullptr;
  tweaks::SettingState now;
  tweaks::SettingState wanted;
};

struct DefaultReset {
  std::vector<DefaultChange> changes;             // settings not at their default, in page order
  std::vector<const tweaks::Setting*> not_known;  // left as they are
};

// What giving these settings their Windows defaults would change, read without writing.
[[nodiscard]] DefaultReset PlanDefaults(std::span<const tweaks::Setting* const> settings,
                                        registry::Gateway& gateway);
// The same for every setting of a page.
[[nodiscard]] DefaultReset PlanPageDefaults(tweaks::PageId page, registry::Gateway& gateway);

// A state in the words of the confirmation: "checked", "unchecked", "not configured", a text
// in quotation marks, a number, "another value", "unreadable".
[[nodiscard]] std::wstring StateWords(const tweaks::SettingState& state);

// The confirmation: one line a change ("Disable Task Manager: checked -> not configured"),
// then the settings left as they are, and the question.
[[nodiscard]] std::wstring ConfirmationText(std::wstring_view page, const DefaultReset& reset);

struct DefaultsOutcome {
  bool made = false;     // every change was made (or there was none to make)
  bool partial = false;  // one was refused, and not every change made could be put back
  std::wstring message;  // the status line's
};

// Makes the changes, all or none.
[[nodiscard]] DefaultsOutcome ApplyDefaults(std::wstring_view what, const DefaultReset& reset,
                                            registry::Gateway& gateway);

}  // namespace mf::ui
