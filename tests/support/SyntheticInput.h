#pragma once

#include <wx/event.h>
#include <wx/gdicmn.h>

class wxWindow;

// Input made up in the test and handed to a window's event handler, as the toolkit delivers
// the user's mouse and keys; for real input see wxUIActionSimulator ("RealInput" tests).
enum InputModifiers
{
    inputNone = 0,
    inputCtrl = 1,
    inputShift = 2
};

// A mouse event at a window position with the modifiers held; a press, or `leftDown`, holds
// the left button.
wxMouseEvent MouseAt(wxEventType type, const wxPoint& pos, int mods = inputNone,
                     bool leftDown = false);

// Delivers the event to the window as coming from it; whether a handler took it.
bool SendInput(wxWindow* window, wxEvent& event);

void SendMouse(wxWindow* window, wxEventType type, const wxPoint& pos, int mods = inputNone,
               bool leftDown = false);
// A press and a release of the left button at `pos`.
void SendClick(wxWindow* window, const wxPoint& pos, int mods = inputNone);
// A press at `from`, `steps` moves to `to` with the button held, a release there.
void SendDrag(wxWindow* window, const wxPoint& from, const wxPoint& to, int steps = 4,
              int mods = inputNone);
// A key press.
void SendKey(wxWindow* window, int keyCode);
