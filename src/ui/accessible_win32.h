// What assistive technology reads of a control through Microsoft Active Accessibility (and so
// UI Automation's proxy): its name, role, description and state. The standard object that
// Windows makes for a control says too little for some of ours (a navigation item drawn by
// the program, a text box whose label is not next to it, the marks beside a check box), so
// such a control answers WM_GETOBJECT with an object of its own: the standard one, with what
// `facts` tells put over it. Its children (a list's items) stay the standard object's.
//
// oleacc.dll is loaded only when a client first asks, so that a start without assistive
// technology does not pay for it.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace mf::ui {

struct AccessibleFacts {
  std::wstring name;
  long role = 0;             // a ROLE_SYSTEM_ value; 0 keeps the standard object's
  std::wstring description;  // empty keeps the standard object's
  std::wstring value;        // empty keeps the standard object's
  long add_state = 0;        // STATE_SYSTEM_ bits added to the standard object's
  long remove_state = 0;     // ... and taken from it
};

// Facts of a name and a role, and a description.
[[nodiscard]] inline AccessibleFacts Facts(std::wstring name, long role,
                                           std::wstring description = {}) {
  AccessibleFacts facts;
  facts.name = std::move(name);
  facts.role = role;
  facts.description = std::move(description);
  return facts;
}

// Tells assistive technology that a live text (the status line, the find box's count) now says
// something else, for a screen reader to say it without the focus moving: the live-region
// event of Windows 8 and later (EVENT_OBJECT_LIVEREGIONCHANGED), which earlier ones ignore.
void TellLiveChange(HWND control);

// Asked each time a client reads the control, so that it always tells the control as it is.
void MakeAccessible(HWND control, std::function<AccessibleFacts()> facts);

}  // namespace mf::ui
