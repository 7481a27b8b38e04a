/*
 * Checks the test runner's hooks. A wx assertion failure becomes a nonfatal gtest failure that
 * carries its message or condition text, and the plain app keeps the harness's assert handler.
 * Real mouse and keyboard input sent through wxUIActionSimulator must reach a button handler and a
 * menu accelerator.
 */
#include "tests/support/EventPump.h"
#include "tests/support/RealInputStage.h"
#include "tests/support/WxTestRunner.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

namespace
{
TEST(WxTestRunner, WxAssertionFailsTheTest)
{
    EXPECT_NONFATAL_FAILURE(wxFAIL_MSG("deliberate"), "deliberate");
    EXPECT_NONFATAL_FAILURE(wxASSERT(1 + 1 == 3), "1 + 1 == 3");
}

TEST(WxTestRunner, ThePlainAppLeavesTheHarnessHandler)
{
    EXPECT_NE(nullptr, GetAppAssertHandler());
}

class ClickFrame : public wxFrame
{
public:
    ClickFrame() : wxFrame(nullptr, wxID_ANY, "input", wxPoint(50, 50), wxSize(300, 200))
    {
        auto* menu = new wxMenu;
        // The "Alt+X" after the tab makes the accelerator that the input test presses.
        menu->Append(wxID_EXIT, "E&xit\tAlt+X");
        auto* bar = new wxMenuBar;
        bar->Append(menu, "&File");
        SetMenuBar(bar);
        m_button = new wxButton(this, wxID_ANY, "Press");
        m_button->Bind(wxEVT_BUTTON, &ClickFrame::OnButton, this);
        Bind(wxEVT_MENU, &ClickFrame::OnExit, this, wxID_EXIT);
    }
    ~ClickFrame() override
    {
        m_button->Unbind(wxEVT_BUTTON, &ClickFrame::OnButton, this);
        Unbind(wxEVT_MENU, &ClickFrame::OnExit, this, wxID_EXIT);
    }
    wxButton* m_button;
    int m_clicks = 0;
    int m_exits = 0;

private:
    void OnButton(wxCommandEvent&) { ++m_clicks; }
    void OnExit(wxCommandEvent&) { ++m_exits; }
};

// Real X input through the XTest extension: runs alone (RealInput in its name).
TEST(WxTestRunnerRealInput, MouseClickAndAcceleratorReachTheirHandlers)
{
    auto* frame = new ClickFrame;
    frame->Show();
    ASSERT_TRUE(RealInputStage(frame).Ready());

    wxUIActionSimulator input;
    const wxRect button = frame->m_button->GetScreenRect();
    // The pointer goes to the button's centre in screen coordinates. Events are pumped so the move
    // is handled before the click.
    input.MouseMove(button.GetPosition() + wxPoint(button.width / 2, button.height / 2));
    PumpEvents();
    input.MouseClick();
    EXPECT_TRUE(PumpUntil([frame] { return frame->m_clicks == 1; }));

    // The frame takes the focus so that Alt+X reaches its menu bar and fires wxID_EXIT.
    frame->SetFocus();
    PumpEvents();
    input.Char('x', wxMOD_ALT);
    EXPECT_TRUE(PumpUntil([frame] { return frame->m_exits == 1; }));

    // Destroy only schedules the deletion, and the pump carries it out before the test ends.
    frame->Destroy();
    PumpEvents();
}
}
