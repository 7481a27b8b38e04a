#include "tests/support/EventPump.h"
#include "tests/support/ShellOutput.h"
#include "tests/support/WindowMapping.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>

#include <string>

// Last: the X headers' macros would clash with those above.
#include "tests/support/XWindows.h"

namespace
{
// Asked of the X server by the window's id alone: a search of the display's windows would
// trip over the windows that other tests make and destroy meanwhile.
std::string HexId(wxTopLevelWindow* window)
{
    return XWindows::Hex(XWindows::XWindowOf(window));
}

bool Viewable(const std::string& hexId)
{
    return ShellOutput("xwininfo -id " + hexId + " 2>/dev/null").find("Map State: IsViewable") !=
           std::string::npos;
}

bool HasWindowManager()
{
    return ShellOutput("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") !=
           std::string::npos;
}

// Listed by the window manager as one it manages (_NET_CLIENT_LIST, in hex).
bool Managed(const std::string& hexId)
{
    const std::string list = ShellOutput("xprop -root _NET_CLIENT_LIST") + ",";
    return list.find(" " + hexId + ",") != std::string::npos;
}

class CancelDialog : public wxDialog
{
public:
    explicit CancelDialog(const wxString& title) : wxDialog(nullptr, wxID_ANY, title)
    {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALL, 10);
        SetSizerAndFit(sizer);
    }
};
} // namespace

// Shown and closed again and again, the dialog is on the screen and managed after each show and
// gone after each close, and the toolkit agrees: a map that came late would show it again.
TEST(WindowMapping, EachShowAndCloseIsWaitedForUntilTheWindowManagerIsDone)
{
    CancelDialog dialog("mapping");
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        dialog.Show();
        ASSERT_TRUE(WaitUntilMapped(&dialog));
        const std::string id = HexId(&dialog);
        ASSERT_NE(id, "0x0") << "no X window";
        EXPECT_TRUE(Viewable(id)) << id << " is not viewable";
        if (HasWindowManager()) {
            EXPECT_TRUE(Managed(id)) << "not in the window manager's list";
        }
        EXPECT_TRUE(dialog.IsShown());

        EXPECT_TRUE(dialog.Close());
        ASSERT_TRUE(WaitUntilUnmapped(&dialog));
        EXPECT_FALSE(Viewable(id)) << id << " is still viewable";
        EXPECT_FALSE(Managed(id)) << "still in the window manager's list";
        EXPECT_FALSE(dialog.IsShown());
    }
}

TEST(WindowMapping, AWindowThatWasNeverShownFailsAtOnceWithItsName)
{
    CancelDialog dialog("never shown");
    const ::testing::AssertionResult mapped = WaitUntilMapped(&dialog);
    EXPECT_FALSE(mapped);
    EXPECT_NE(std::string(mapped.message()).find("\"never shown\" was not shown"),
              std::string::npos)
        << mapped.message();
}
