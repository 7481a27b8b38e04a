/*
 * Checks RealInputStage on a real X display. A window of another program, lying where the test's
 * frame will stand, must make Ready fail with a report that names both windows and the screenshot
 * and window-list files it saved. A modifier key and a mouse button left held down must be
 * released before Ready succeeds. The helpers ask the X server directly and through xdotool, and
 * xmessage is started as the other program.
 */
#include "tests/support/EventPump.h"
#include "tests/support/RealInputStage.h"
#include "tests/support/ShellOutput.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

#include <X11/Xlib.h>

#include <csignal>
#include <spawn.h>
#include <string>
#include <sys/wait.h>

extern char** environ;

namespace
{
// The state of the modifier keys and buttons, as the X server has it.
unsigned int PointerState()
{
    // The connection is its own, opened and closed on each call, so the mask read is the server's.
    // It gives 0 when no display opens.
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 0;
    Window root = None, child = None;
    int x = 0, y = 0, wx = 0, wy = 0;
    unsigned int mask = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &wx, &wy, &mask);
    XCloseDisplay(display);
    return mask;
}

bool Shown(const char* windowClass)
{
    const std::string command =
        std::string("xdotool search --onlyvisible --class ") + windowClass + " 2>/dev/null";
    return !ShellOutput(command).empty();
}

// Another program's window, standing where the test's will, as one left by an earlier test.
class OtherProgram
{
public:
    OtherProgram()
    {
        // The strings are locals because posix_spawnp takes a non-const argv. The 300x200 window
        // at 20,20 overlaps the frame placed at 40,40.
        std::string program = "xmessage";
        std::string geometry = "-geometry";
        std::string where = "300x200+20+20";
        std::string text = "left over";
        char* argv[] = {program.data(), geometry.data(), where.data(), text.data(), nullptr};
        // posix_spawnp searches PATH. On failure m_pid is -1, so Started reports it and the
        // destructor kills nothing.
        if (posix_spawnp(&m_pid, program.c_str(), nullptr, nullptr, argv, environ) != 0)
            m_pid = -1;
    }
    ~OtherProgram()
    {
        if (m_pid > 0) {
            // waitpid after SIGKILL reaps the child, so no zombie is left behind.
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }

    bool Started() const { return m_pid > 0; }

private:
    pid_t m_pid = -1;
};

// Runs alone (RealInput): it owns the display and the keyboard.
TEST(RealInputStageRealInput, AWindowLeftByAnotherProgramFailsTheStageWithWhatTheDisplayShowed)
{
    OtherProgram other;
    ASSERT_TRUE(other.Started()) << "xmessage could not start";
    // The frame is made only once the xmessage window is visible, so it is already in the way when
    // the stage looks.
    ASSERT_TRUE(PumpUntil([] { return Shown("Xmessage"); }, 10000));

    auto* frame = new wxFrame(nullptr, wxID_ANY, "staged", wxPoint(40, 40), wxSize(240, 160));
    frame->Show();
    // Ready is read before the frame is destroyed, so the frame is cleaned up before an assertion
    // below can return early.
    const ::testing::AssertionResult ready = RealInputStage(frame).Ready();
    frame->Destroy();
    PumpEvents();

    ASSERT_FALSE(ready);
    const std::string message = ready.message();
    EXPECT_NE(message.find("stay on the display"), std::string::npos) << message;
    EXPECT_NE(message.find("\"xmessage\""), std::string::npos) << message;
    EXPECT_NE(message.find("\"staged\""), std::string::npos) << "the list of windows: " << message;
    // Each label is followed by a saved file's path up to the newline, and that file must exist.
    for (const char* file : {"screen: ", "windows: "}) {
        const size_t at = message.find(file);
        ASSERT_NE(at, std::string::npos) << message;
        const std::string path = message.substr(
            at + std::string(file).size(), message.find('\n', at) - at - std::string(file).size());
        EXPECT_TRUE(wxFileName::FileExists(wxString::FromUTF8(path))) << path;
    }
}

TEST(RealInputStageRealInput, AKeyAndAButtonLeftDownAreReleasedBeforeTheInput)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "staged", wxPoint(40, 40), wxSize(240, 160));
    frame->Show();
    wxUIActionSimulator input;
    // The point 400,400 lies outside the frame, which spans 40 to 280 and 40 to 200, so the press
    // lands elsewhere.
    input.MouseMove(wxPoint(400, 400));
    input.KeyDown(WXK_ALT);
    input.MouseDown(wxMOUSE_BTN_LEFT);
    // Waits until the server sees the Alt modifier or button 1 held, so the stage has something to
    // release.
    ASSERT_TRUE(PumpUntil([] { return (PointerState() & (Mod1Mask | Button1Mask)) != 0; }));

    EXPECT_TRUE(RealInputStage(frame).Ready());
    EXPECT_EQ(PointerState() & (Mod1Mask | Button1Mask), 0u);
    frame->Destroy();
    PumpEvents();
}
} // namespace
