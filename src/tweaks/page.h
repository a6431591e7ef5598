// What every settings page shares: the registry, the status line, the hidden probes
// the loaders read through, and the list of controls the view creates, in tab order.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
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

class ToggleSet;

// A box whose page reads it itself, at its row's step of the loader.
struct OwnLoad {
  std::wstring_view box;
  std::function<void()> step;
};

class Page {
 public:
  explicit Page(PageContext& context) : context_(context) {}
  Page(const Page&) = delete;
  Page& operator=(const Page&) = delete;
  virtual ~Page() = default;

  [[nodiscard]] virtual const PageInfo& info() const = 0;
  // The one loader of every page: creates the page's keys, then runs its steps in their
  // order. Changes it makes run their handlers, which write back what they change.
  void Load();
  [[nodiscard]] const std::vector<Binding>& bindings() const noexcept { return bindings_; }
  // The user left the text box `box` of this page: it shows what is stored again, and
  // nothing is written. Text that was not stored is named on the status line. A page
  // whose text boxes keep nothing unstored does nothing.
  virtual void ShowStored(const TextBox& box) { (void)box; }

 protected:
  // Binds a control of the page. Bindings are kept in tab order, which is the order in
  // which the view creates the windows.
  void Bind(const ControlSpec& spec, Control* model = nullptr);
  // Binds every box of `boxes` and gives the loader its rows' steps (ToggleRow::load): a row
  // with read-back texts is read through `probe` (`string_probe`, when given, for a row
  // that stores strings), a compound row without texts through its reader, and a box named
  // in `own` by the page's own step.
  void BindToggles(ToggleSet& boxes, TextBox& probe, TextBox* string_probe = nullptr,
                   std::initializer_list<OwnLoad> own = {});
  // Adds a step to the loader at `order`; steps of the same order run as they were added.
  void AddLoadStep(int order, std::function<void()> step);
  // Keys the loader creates first, in this order; one that cannot be created is skipped.
  void CreateKeysFirst(registry::Hive hive, std::span<const std::wstring_view> keys) {
    keys_hive_ = hive;
    keys_ = keys;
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
  struct LoadStep {
    int order = 0;
    std::function<void()> run;
  };

  PageContext& context_;
  std::vector<Binding> bindings_;
  std::vector<LoadStep> steps_;  // in order
  registry::Hive keys_hive_{};
  std::span<const std::wstring_view> keys_;
};

}  // namespace mf::tweaks
