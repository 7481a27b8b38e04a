#pragma once

// What the test support asks the X server about top-level windows, on a connection of its own
// beside the toolkit's. Only the support's own sources and its self-tests include this header,
// after every other: the X headers' macros (None, Status, Bool) would clash with the tests' code.

#include <X11/Xlib.h>

#include <memory>
#include <string>
#include <vector>

class wxTopLevelWindow;

namespace XWindows
{
using XDisplay = std::unique_ptr<Display, int (*)(Display*)>;

// A connection of our own to the display the toolkit uses; null when there is none.
XDisplay Open();

// A window may go between two requests: its BadWindow is no fault here. The handler is the
// process's, so it is set only while our own requests run, never while the toolkit pumps.
class ErrorsIgnored
{
public:
    explicit ErrorsIgnored(Display* display);
    ~ErrorsIgnored();
    ErrorsIgnored(const ErrorsIgnored&) = delete;
    ErrorsIgnored& operator=(const ErrorsIgnored&) = delete;

private:
    Display* m_display;
    int (*m_previous)(Display*, XErrorEvent*);
};

// The toolkit's own X connection.
void* ToolkitDisplay();
// The X window of a top-level window, None before the toolkit made it.
Window XWindowOf(wxTopLevelWindow* window);
// Everything the toolkit has asked of the X server so far has been carried out, and the
// events the server sent it until then are in its queue.
void FlushToolkit();

std::vector<unsigned long> Longs(Display* display, Window window, const char* property, Atom type);
unsigned long Long(Display* display, Window window, const char* property, Atom type);

bool HasWindowManager(Display* display);
// The windows the window manager manages (_NET_CLIENT_LIST).
std::vector<unsigned long> ManagedWindows(Display* display);
bool Viewable(Display* display, Window window);

// What the window still lacks to be shown as a window manager shows it: managed, framed
// (reparented into a frame of the window manager's) and viewable; empty when it lacks nothing.
// Without a window manager only viewable counts.
std::string NotYetManaged(Display* display, Window window);
// What the window still lacks to be hidden: unmapped and no longer managed; empty when it
// lacks nothing.
std::string NotYetWithdrawn(Display* display, Window window);

// The client window (the one with WM_STATE) in a top-level window of the root, or the window
// itself when it holds none (an override-redirect popup).
Window ClientIn(Display* display, Window window, int depth = 0);
std::string Hex(unsigned long value);
// Who shows a window: its id, name, process and command line.
std::string Describe(Display* display, Window window);
// The mapped top-level windows from the top of the stack down, with the pointer, the focus and
// the active window: what a person would want to know of the display when a test failed there.
std::string DisplayReport(Display* display);
} // namespace XWindows
