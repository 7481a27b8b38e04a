/*
 * Builds mouse and key events by hand and hands them straight to a window's event handler,
 * bypassing the toolkit's input queue. SendMouse combines MouseAt and SendInput, and SendClick and
 * SendDrag are sequences of SendMouse calls.
 */
#include "tests/support/SyntheticInput.h"

#include <wx/window.h>

wxMouseEvent MouseAt(wxEventType type, const wxPoint& pos, int mods, bool leftDown)
{
    wxMouseEvent event(type);
    event.SetPosition(pos);
    event.SetControlDown((mods & inputCtrl) != 0);
    event.SetShiftDown((mods & inputShift) != 0);
    // A press must itself report the left button as held, for handlers that check LeftIsDown;
    // motion during a drag passes `leftDown` instead.
    event.SetLeftDown(leftDown || type == wxEVT_LEFT_DOWN);
    return event;
}

bool SendInput(wxWindow* window, wxEvent& event)
{
    event.SetEventObject(window);
    return window->GetEventHandler()->ProcessEvent(event);
}

void SendMouse(wxWindow* window, wxEventType type, const wxPoint& pos, int mods, bool leftDown)
{
    wxMouseEvent event = MouseAt(type, pos, mods, leftDown);
    SendInput(window, event);
}

void SendClick(wxWindow* window, const wxPoint& pos, int mods)
{
    SendMouse(window, wxEVT_LEFT_DOWN, pos, mods);
    SendMouse(window, wxEVT_LEFT_UP, pos, mods);
}

void SendDrag(wxWindow* window, const wxPoint& from, const wxPoint& to, int steps, int mods)
{
    SendMouse(window, wxEVT_LEFT_DOWN, from, mods);
    for (int i = 1; i <= steps; ++i) {
        // Integer steps end exactly on `to`: from (0,0) to (10,5) in 4 steps gives (2,1), (5,2),
        // (7,3), (10,5).
        const wxPoint at(from.x + (to.x - from.x) * i / steps,
                         from.y + (to.y - from.y) * i / steps);
        SendMouse(window, wxEVT_MOTION, at, mods, true);
    }
    SendMouse(window, wxEVT_LEFT_UP, to, mods);
}

void SendKey(wxWindow* window, int keyCode)
{
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.m_keyCode = keyCode;
    SendInput(window, event);
}
