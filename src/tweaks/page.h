// What every settings page shares: the registry, the status line, the hidden probes
// the loaders read through, and the list of controls the view creates, in tab order.
#pragma once

#include <string_view>
#include <vector>

#include "registry/gateway.h"
#include "tweaks/controls.h"
#include "tweaks/layout.h"

namespace mf::tweaks {

// Hidden text boxes that loaders use as scratch: a text is read into one and compared
// from there. No handler reads them.
struct Probes {
  TextBox txtCheck;
  TextBox txtStringCheck;
  TextBox txtIEButtons;
};

struct PageContext {
  registry::Gateway& gateway;
  StatusSink* status = nullptr;
  Probes& probes;
};

struct PageInfo {
  std::wstring_view frame;    // fraCompSettings
  std::wstring_view caption;  // "Computer Settings"
  std::wstring_view key;      // the page key navigation uses: "COMPSET"
};

// A control of the page and the model behind it; labels have no model.
struct Binding {
  const ControlSpec* spec = nullptr;
  Control* model = nullptr;
};

class Page {
 public:
  explicit Page(PageContext& context) : context_(context) {}
  Page(const Page&) = delete;
  Page& operator=(const Page&) = delete;
  virtual ~Page() = default;

  [[nodiscard]] virtual const PageInfo& info() const = 0;
  // Reads the page's values into its controls; changes it makes run their handlers.
  virtual void Load() = 0;
  [[nodiscard]] const std::vector<Binding>& bindings() const noexcept { return bindings_; }
  // The user left the text box `box` of this page: it shows what is stored again, and
  // nothing is written. Text that was not stored is named on the status line. A page
  // whose text boxes keep nothing unstored does nothing.
  virtual void ShowStored(const TextBox& box) { (void)box; }

 protected:
  void Bind(const ControlSpec& spec, Control* model = nullptr) {
    if (model != nullptr) model->Attach(context_.status);
    bindings_.push_back({&spec, model});
  }
  [[nodiscard]] PageContext& context() noexcept { return context_; }
  [[nodiscard]] registry::Gateway& gateway() noexcept { return context_.gateway; }
  // Says on the status line that what `box` held was not stored, and why.
  void TellNotStored(const Control& box, std::wstring_view why) const {
    if (context_.status != nullptr) {
      context_.status->Report(RefusalMessage(box.setting(), {{}, false, why}));
    }
  }

 private:
  PageContext& context_;
  std::vector<Binding> bindings_;
};

}  // namespace mf::tweaks
