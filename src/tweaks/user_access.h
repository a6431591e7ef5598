// The User Access page: the tabs of Display Properties, the registry editor, the task
// manager, the command prompt, folder options, logging off, the properties of My Computer
// and My Documents, saving desktop settings, two buttons of the CTRL+ALT+DEL screen, the
// Active Desktop, and a keyboard value captioned as NumLock at start-up.
#pragma once

#include <span>
#include <string_view>

#include "tweaks/user_access_catalogue.h"
#include "tweaks/toggle.h"

namespace mf::tweaks {

class UserAccessPage final : public Page {
 public:
  explicit UserAccessPage(PageContext& context);

  [[nodiscard]] const PageInfo& info() const override;
  [[nodiscard]] ToggleSet& boxes() noexcept { return boxes_; }

  [[nodiscard]] static std::span<const ToggleRow> Catalogue();  // display order
  // The loader's reads, in its order, after it creates three policy keys: the registry
  // editor's box first, then display order. The NumLock box is never read.
  [[nodiscard]] static std::span<const ReadStep> ReadSteps();
  // The hidden probe `txtCheck` that every loader shares; this frame holds it.
  [[nodiscard]] static const ControlSpec& ProbeSpec();

 private:
  ToggleSet boxes_;
};

}  // namespace mf::tweaks
