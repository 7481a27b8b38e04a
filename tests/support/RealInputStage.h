#pragma once

#include <gtest/gtest.h>

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <string>

class wxTopLevelWindow;
class wxWindow;

// What a test that sends real input relies on, established before it sends any:
//
//     ASSERT_TRUE(RealInputStage(frame).Focus(canvas).Pointer(point).Ready());
//
// Ready() waits, each step with a bound instead of a fixed pause, until no window of another
// process is left on the display (one of an earlier test), no modifier key or mouse button is
// held down (it releases those an earlier test left pressed), the window is mapped and managed,
// drawn (a paint of its own since the stage began, on the screen), active and on top
// (the X server finds it under every point of its client area that is on the screen, and under
// the pointer), the focus window has the keyboard focus and the pointer stands where the test
// wants it. It activates the window as a user's click on a task bar does, which the window
// manager never refuses. When a step does not come it writes the screen ("screen.<pid>.png")
// and the list of top-level windows ("windows.<pid>.txt") into the test's output folder and
// fails with what was missing and the files' paths.
class RealInputStage
{
public:
    explicit RealInputStage(wxTopLevelWindow* window);
    // Another process's top-level window (its X window id), e.g. the program's own: it is
    // not painted in this process, so the stage asks it to be mapped, active and on top.
    explicit RealInputStage(unsigned long xWindow);

    // The window that must have the keyboard focus (a child of the staged window).
    RealInputStage& Focus(wxWindow* window);
    // Where the pointer must stand, in screen coordinates (it stops at the screen's edges);
    // where that is inside the staged window, the window must be the one under it.
    RealInputStage& Pointer(const wxPoint& screen);

    ::testing::AssertionResult Ready();

private:
    ::testing::AssertionResult Fail(const std::string& what, void* display);

    wxTopLevelWindow* m_window = nullptr;
    unsigned long m_xWindow = 0;
    wxWindow* m_focus = nullptr;
    wxPoint m_pointer = wxDefaultPosition;
};
