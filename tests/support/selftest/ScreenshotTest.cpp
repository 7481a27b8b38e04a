#include "tests/support/EventPump.h"
#include "tests/support/RealInputStage.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/image.h>

namespace
{
// The frame has to be on screen: runs alone (RealInput) so no other window covers it.
TEST(ScreenshotRealInput, TakesWhatAWindowShows)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "shot", wxPoint(40, 40), wxSize(200, 120));
    frame->SetBackgroundColour(wxColour(200, 30, 60));
    frame->Show();
    ASSERT_TRUE(RealInputStage(frame).Ready());

    const wxString path = TestOutputPath("support/screenshot.png");
    ASSERT_TRUE(SaveScreenshot(path, *frame));
    wxImage image;
    ASSERT_TRUE(image.LoadFile(path, wxBITMAP_TYPE_PNG));
    EXPECT_EQ(frame->GetScreenRect().GetSize(), image.GetSize());
    const int x = image.GetWidth() / 2, y = image.GetHeight() / 2;
    EXPECT_EQ(wxColour(200, 30, 60),
              wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)));

    // A later picture shows the window as it is then, not as it was at the first.
    frame->SetBackgroundColour(wxColour(20, 160, 90));
    frame->Refresh();
    frame->Update();
    PumpFor(200);
    ASSERT_TRUE(SaveScreenshot(path, *frame));
    ASSERT_TRUE(image.LoadFile(path, wxBITMAP_TYPE_PNG));
    EXPECT_EQ(wxColour(20, 160, 90),
              wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)));
    frame->Destroy();
    PumpEvents();
}

TEST(Screenshot, AreaOffScreenIsRefused)
{
    TempDir dir;
    EXPECT_FALSE(SaveScreenshot(dir.Path("x.png"), wxRect(-500, -500, 100, 100)));
    EXPECT_TRUE(SaveScreenshot(dir.Path("whole.png")));
}
}
