// The IE Settings page: five texts of the browser (start page, local page, default HTML
// editor, window title, tool-bar picture), each written by its "Set" button, and fifteen
// check boxes: status bar, tool-bar lock, full screen, the Go button, sounds, animations,
// extensions and eight restriction policies.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <span>
#include <string_view>
#include <vector>

#include "tweaks/ie_settings_catalogue.h"
#include "tweaks/toggle.h"

namespace mf::tweaks {

class IESettingsPage final : public Page {
 public:
  explicit IESettingsPage(PageContext& context);

  [[nodiscard]] const PageInfo& info() const override;
  // A text box shows the stored text again; text that was typed but not set, or that the
  // registry did not take, is named on the status line.
  void ShowStored(const TextBox& box) override;

  [[nodiscard]] ToggleSet& boxes() noexcept { return boxes_; }
  // A text box by name: the five visible ones and the three hidden `txtGet...` boxes.
  // An unknown name is a programming error and throws.
  [[nodiscard]] TextBox& text(std::wstring_view name);
  // A "Set" button by name (cmdSet, cmdSetLocalPage, ...); an unknown name throws.
  [[nodiscard]] Button& button(std::wstring_view name);

  [[nodiscard]] static std::span<const ToggleRow> Catalogue();  // display order
  [[nodiscard]] static std::span<const TextSetting> Texts();    // display order
  // The hidden probes this frame holds: txtStringCheck and txtIEButtons.
  [[nodiscard]] static std::span<const ControlSpec> ProbeSpecs();

 private:
  // Writes the text of setting `i` (see SaveText).
  HandlerResult Save(std::size_t i);
  // Fills the box of setting `i` from the registry, through its holder when it has one.
  void Fill(std::size_t i);
  // What the box of setting `i` shows of the registry; nothing for a value too large to be
  // read, which leaves the box as it is.
  [[nodiscard]] std::optional<std::wstring> Stored(std::size_t i);

  ToggleSet boxes_;
  std::vector<TextBox> texts_;    // one per setting
  std::vector<TextBox> holders_;  // one per setting; unused when it has no holder
  std::vector<Button> buttons_;   // one per setting
};

}  // namespace mf::tweaks
