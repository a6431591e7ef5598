#include "ui/accessible_win32.h"

#include <oleacc.h>

#include <map>
#include <new>
#include <utility>

#include "browser/system_library_win32.h"

namespace mf::ui {
namespace {

// Spelled out: mingw-w64 links IID_IAccessible to oleacc.dll's import, which is not the GUID.
constexpr IID kIAccessible = {
    0x618736E0, 0x3C3D, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
constexpr IID kIDispatch = {
    0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr IID kIUnknown = {
    0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

using CreateStdFn = HRESULT(WINAPI*)(HWND, LONG, REFIID, void**);
using LresultFn = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
using AllocStringFn = BSTR(WINAPI*)(const OLECHAR*, UINT);

// oleacc.dll, and oleaut32.dll for the texts handed to a client: neither is loaded before a
// client first asks (oleaut32.dll would be, imported, before the program's first line).
struct Oleacc {
  CreateStdFn create_std = nullptr;
  LresultFn lresult = nullptr;
  AllocStringFn alloc_string = nullptr;
};

const Oleacc& Library() {
  static const Oleacc oleacc = [] {
    Oleacc o;
    // Its functions are called for as long as the program runs: the library stays loaded.
    const HMODULE module = browser::LoadSystemLibrary(L"oleacc.dll").release();
    o.create_std = browser::FunctionOf<CreateStdFn>(module, "CreateStdAccessibleObject");
    o.lresult = browser::FunctionOf<LresultFn>(module, "LresultFromObject");
    const HMODULE automation = browser::LoadSystemLibrary(L"oleaut32.dll").release();
    o.alloc_string = browser::FunctionOf<AllocStringFn>(automation, "SysAllocStringLen");
    return o;
  }();
  return oleacc;
}

// VARIANT is the API's tagged union: its members are read and written as its vt says.
// NOLINTBEGIN(cppcoreguidelines-pro-type-union-access)
bool IsSelf(const VARIANT& child) {
  return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

HRESULT Text(const std::wstring& text, BSTR* out) {
  if (out == nullptr) return E_INVALIDARG;
  const AllocStringFn alloc = Library().alloc_string;
  *out = alloc != nullptr ? alloc(text.data(), static_cast<UINT>(text.size())) : nullptr;
  return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

// NOLINTEND(cppcoreguidelines-pro-type-union-access)

// The standard object with the control's own facts over it.
class Accessible final : public IAccessible {
 public:
  Accessible(IAccessible* inner, AccessibleFacts facts) : inner_(inner), facts_(std::move(facts)) {}
  Accessible(const Accessible&) = delete;
  Accessible& operator=(const Accessible&) = delete;

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    if (IsEqualIID(iid, kIUnknown) || IsEqualIID(iid, kIDispatch) ||
        IsEqualIID(iid, kIAccessible)) {
      *out = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    // Anything else (IEnumVARIANT for the children, IOleWindow) is the standard object's.
    return inner_->QueryInterface(iid, out);
  }
  ULONG STDMETHODCALLTYPE AddRef() override {
    return static_cast<ULONG>(InterlockedIncrement(&refs_));
  }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&refs_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  // IDispatch: the standard object's.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override {
    return inner_->GetTypeInfoCount(n);
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT i, LCID lcid, ITypeInfo** info) override {
    return inner_->GetTypeInfo(i, lcid, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT n, LCID lcid,
                                          DISPID* ids) override {
    return inner_->GetIDsOfNames(iid, names, n, lcid, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* info, UINT* arg) override {
    return inner_->Invoke(id, iid, lcid, flags, params, result, info, arg);
  }

  // IAccessible: the control's own facts for itself, the standard object's for the rest.
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    return inner_->get_accParent(parent);
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
    return inner_->get_accChildCount(count);
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
    return inner_->get_accChild(child, out);
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    if (IsSelf(child) && !facts_.name.empty()) return Text(facts_.name, name);
    return inner_->get_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    if (IsSelf(child) && !facts_.value.empty()) return Text(facts_.value, value);
    return inner_->get_accValue(child, value);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
    if (IsSelf(child) && !facts_.description.empty()) return Text(facts_.description, description);
    return inner_->get_accDescription(child, description);
  }
  // The VARIANTs are read and written as their vt says, as above.
  // NOLINTBEGIN(cppcoreguidelines-pro-type-union-access)
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    if (IsSelf(child) && facts_.role != 0 && role != nullptr) {
      role->vt = VT_I4;
      role->lVal = facts_.role;
      return S_OK;
    }
    return inner_->get_accRole(child, role);
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    const HRESULT hr = inner_->get_accState(child, state);
    if (!IsSelf(child) || state == nullptr) return hr;
    if (FAILED(hr) || state->vt != VT_I4) {
      state->vt = VT_I4;
      state->lVal = 0;
    }
    state->lVal = (state->lVal | facts_.add_state) & ~facts_.remove_state;
    return S_OK;
  }
  // NOLINTEND(cppcoreguidelines-pro-type-union-access)
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
    return inner_->get_accHelp(child, help);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
    return inner_->get_accHelpTopic(file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* keys) override {
    return inner_->get_accKeyboardShortcut(child, keys);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
    return inner_->get_accFocus(child);
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
    return inner_->get_accSelection(children);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    return inner_->get_accDefaultAction(child, action);
  }
  HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
    return inner_->accSelect(flags, child);
  }
  HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                        VARIANT child) override {
    return inner_->accLocation(left, top, width, height, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
    return inner_->accNavigate(direction, start, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override {
    return inner_->accHitTest(x, y, child);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    return inner_->accDoDefaultAction(child);
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
    return inner_->put_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    return inner_->put_accValue(child, value);
  }

 protected:
  // Only its own Release deletes it, once the last reference goes.
  ~Accessible() { inner_->Release(); }

 private:
  IAccessible* inner_;
  AccessibleFacts facts_;
  LONG refs_ = 1;
};

using FactsSource = std::function<AccessibleFacts()>;

// A control made accessible: its window procedure before ours, and its facts. They are kept
// here rather than in the window's properties (as the common controls' subclasses keep
// theirs): under Wine each read of a property is a round trip to the server, and such a
// subclass reads one at every message that the control gets, its painting included.
struct Subclassed {
  WNDPROC original = nullptr;
  FactsSource facts;
};

std::map<HWND, Subclassed>& Subclasses() {
  // NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): WNDPROC has no context
  static std::map<HWND, Subclassed> subclasses;
  return subclasses;
}

LRESULT CALLBACK AccessibleProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto& subclasses = Subclasses();
  const auto found = subclasses.find(hwnd);
  if (found == subclasses.end()) return DefWindowProcW(hwnd, msg, wp, lp);
  const WNDPROC original = found->second.original;
  if (msg == WM_GETOBJECT && static_cast<LONG>(lp) == OBJID_CLIENT) {
    const Oleacc& oleacc = Library();
    IAccessible* inner = nullptr;
    if (oleacc.create_std != nullptr && oleacc.lresult != nullptr &&
        SUCCEEDED(oleacc.create_std(hwnd, OBJID_CLIENT, kIAccessible,
                                    reinterpret_cast<void**>(&inner))) &&
        inner != nullptr) {
      auto* object = new (std::nothrow) Accessible(inner, found->second.facts());
      if (object == nullptr) {
        inner->Release();
      } else {
        const LRESULT result = oleacc.lresult(kIAccessible, wp, object);
        object->Release();
        return result;
      }
    }
  } else if (msg == WM_NCDESTROY) {
    subclasses.erase(found);  // the facts go with the window
  }
  return CallWindowProcW(original, hwnd, msg, wp, lp);
}

}  // namespace

void TellLiveChange(HWND control) {
  constexpr DWORD kLiveRegionChanged = 0x8019;  // newer than the headers' Windows version
  NotifyWinEvent(kLiveRegionChanged, control, OBJID_CLIENT, CHILDID_SELF);
}

void MakeAccessible(HWND control, std::function<AccessibleFacts()> facts) {
  if (control == nullptr) return;
  auto& subclasses = Subclasses();
  // One subclass a control: a second call gives it the newer facts.
  const auto [entry, added] = subclasses.try_emplace(control);
  entry->second.facts = std::move(facts);
  if (!added) return;
  const auto original = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AccessibleProc)));
  if (original == nullptr) {
    subclasses.erase(entry);
  } else {
    entry->second.original = original;
  }
}

}  // namespace mf::ui
