#include "tests/support/RealInputStage.h"

#include "tests/support/EventPump.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestPaths.h"
#include "tests/support/XWindows.h"

#include <wx/ffile.h>
#include <wx/stopwatch.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/window.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <vector>

#include <dlfcn.h>
#include <unistd.h>

using namespace XWindows;

namespace
{
// The bounds of the steps: far above what each takes on an idle machine (milliseconds), so
// that only a display that does not come right fails.
constexpr int LeftoverBoundMs = 10000;
constexpr int ReleaseBoundMs = 2000;
constexpr int MapBoundMs = 10000;
constexpr int PaintBoundMs = 10000;
constexpr int ActiveBoundMs = 10000;
constexpr int FocusBoundMs = 5000;
constexpr int PointerBoundMs = 5000;
// How often the activation is asked for again while it has not come.
constexpr int ActivateAgainMs = 1000;

// The window's area on the screen, from the X server.
wxRect ScreenRectOf(Display* display, Window window)
{
    XWindowAttributes attributes;
    Window child = None;
    int x = 0, y = 0;
    if (!XGetWindowAttributes(display, window, &attributes) ||
        !XTranslateCoordinates(display, window, attributes.root, 0, 0, &x, &y, &child))
        return wxRect();
    return wxRect(x, y, attributes.width, attributes.height);
}

// The windows the X server finds under a point of the screen, from the root's child down: the
// one that gets a click there and those it stands in.
std::vector<Window> WindowsUnder(Display* display, const wxPoint& point)
{
    std::vector<Window> chain;
    const Window root = DefaultRootWindow(display);
    Window from = root;
    for (int depth = 0; depth < 32; ++depth) {
        Window child = None;
        int x = 0, y = 0;
        if (!XTranslateCoordinates(display, root, from, point.x, point.y, &x, &y, &child) ||
            child == None)
            break;
        chain.push_back(child);
        from = child;
    }
    return chain;
}

unsigned int PointerState(Display* display)
{
    Window rootOut = None, childOut = None;
    int x = 0, y = 0, wx = 0, wy = 0;
    unsigned int mask = 0;
    XQueryPointer(display, DefaultRootWindow(display), &rootOut, &childOut, &x, &y, &wx, &wy,
                  &mask);
    return mask;
}

struct HeldKey
{
    unsigned int mask;
    int key;
    int button;
    const char* name;
};

const HeldKey HeldKeys[] = {
    {ShiftMask, WXK_SHIFT, 0, "Shift"},
    {ControlMask, WXK_CONTROL, 0, "Ctrl"},
    {Mod1Mask, WXK_ALT, 0, "Alt"},
    {Button1Mask, 0, wxMOUSE_BTN_LEFT, "the left button"},
    {Button2Mask, 0, wxMOUSE_BTN_MIDDLE, "the middle button"},
    {Button3Mask, 0, wxMOUSE_BTN_RIGHT, "the right button"},
};

// The modifier keys and mouse buttons that are down, by name.
std::string HeldDown(Display* display)
{
    const unsigned int state = PointerState(display);
    std::string names;
    for (const HeldKey& held : HeldKeys)
        if (state & held.mask)
            names += std::string(names.empty() ? "" : ", ") + held.name;
    return names;
}

void ReleaseHeld(Display* display)
{
    const unsigned int state = PointerState(display);
    wxUIActionSimulator input;
    for (const HeldKey& held : HeldKeys) {
        if (!(state & held.mask))
            continue;
        if (held.key)
            input.KeyUp(held.key);
        else
            input.MouseUp(held.button);
    }
}

// Records that the toolkit painted the staged window after the stage began: its frame clock's
// "after-paint", which comes once everything of the window that was to be drawn is drawn,
// whichever of its windows handles the paint event (a docking manager takes the frame's).
class PaintWatch
{
public:
    explicit PaintWatch(wxWindow* window)
    {
        using WindowOf = void* (*)(void*);
        using ClockOf = void* (*)(void*);
        using Connect = unsigned long (*)(void*, const char*, void (*)(), void*, void*, int);
        static const auto windowOf =
            reinterpret_cast<WindowOf>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
        static const auto clockOf =
            reinterpret_cast<ClockOf>(dlsym(RTLD_DEFAULT, "gdk_window_get_frame_clock"));
        static const auto connect =
            reinterpret_cast<Connect>(dlsym(RTLD_DEFAULT, "g_signal_connect_data"));
        void* gdkWindow =
            window && windowOf && window->GetHandle() ? windowOf(window->GetHandle()) : nullptr;
        m_clock = gdkWindow && clockOf ? clockOf(gdkWindow) : nullptr;
        if (m_clock && connect)
            m_handler =
                connect(m_clock, "after-paint",
                        reinterpret_cast<void (*)()>(&PaintWatch::AfterPaint), this, nullptr, 0);
    }
    ~PaintWatch()
    {
        using Disconnect = void (*)(void*, unsigned long);
        static const auto disconnect =
            reinterpret_cast<Disconnect>(dlsym(RTLD_DEFAULT, "g_signal_handler_disconnect"));
        if (m_handler && disconnect)
            disconnect(m_clock, m_handler);
    }
    PaintWatch(const PaintWatch&) = delete;
    PaintWatch& operator=(const PaintWatch&) = delete;

    bool IsWatching() const { return m_handler != 0; }
    bool Painted() const { return m_painted; }

private:
    static void AfterPaint(void*, void* watch)
    {
        static_cast<PaintWatch*>(watch)->m_painted = true;
    }

    void* m_clock = nullptr;
    unsigned long m_handler = 0;
    bool m_painted = false;
};

// Asks the window manager to activate the window as a pager or task bar does (source 2): it
// raises it and gives it the focus, which it may refuse an application. Without a window
// manager the server does both itself.
void Activate(Display* display, Window window)
{
    const Window root = DefaultRootWindow(display);
    if (!HasWindowManager(display)) {
        XRaiseWindow(display, window);
        XSetInputFocus(display, window, RevertToParent, CurrentTime);
        XFlush(display);
        return;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
}

// The points of a window's area that input may reach: its corners a little inside, the
// middles of its edges and its centre, those on the screen.
std::vector<wxPoint> PointsOf(const wxRect& area, const wxRect& screen)
{
    std::vector<wxPoint> points;
    const wxRect visible = area.Intersect(screen);
    if (visible.IsEmpty())
        return points;
    const int inset = std::min(4, std::min(visible.width, visible.height) / 2);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            points.emplace_back(visible.x + inset + (visible.width - 1 - 2 * inset) * column / 2,
                                visible.y + inset + (visible.height - 1 - 2 * inset) * row / 2);
    return points;
}

std::string WindowText(wxWindow* window)
{
    return wxString(window->GetClassInfo()->GetClassName()).utf8_string() + " \"" +
           window->GetName().utf8_string() + "\"";
}

std::string PointText(const wxPoint& point)
{
    return "(" + std::to_string(point.x) + ", " + std::to_string(point.y) + ")";
}
} // namespace

RealInputStage::RealInputStage(wxTopLevelWindow* window) : m_window(window)
{
}

RealInputStage::RealInputStage(unsigned long xWindow) : m_xWindow(xWindow)
{
}

RealInputStage& RealInputStage::Focus(wxWindow* window)
{
    m_focus = window;
    return *this;
}

RealInputStage& RealInputStage::Pointer(const wxPoint& screen)
{
    m_pointer = screen;
    return *this;
}

::testing::AssertionResult RealInputStage::Fail(const std::string& what, void* xDisplay)
{
    auto* display = static_cast<Display*>(xDisplay);
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const wxString folder = "real-input/" + (test ? wxString::FromUTF8(test->test_suite_name()) +
                                                        "." + wxString::FromUTF8(test->name())
                                                  : wxString("outside-a-test"));
    const wxString pid = wxString::Format("%ld", static_cast<long>(getpid()));
    const wxString shot = TestOutputPath(folder + "/screen." + pid + ".png");
    const wxString list = TestOutputPath(folder + "/windows." + pid + ".txt");
    const std::string report = display ? DisplayReport(display) : "no connection to the display\n";
    wxFFile file(list, "w");
    const bool listed = file.IsOpened() && file.Write(wxString::FromUTF8(report));
    file.Close();
    const bool shown = SaveScreenshot(shot);
    return ::testing::AssertionFailure()
           << "the display is not ready for real input: " << what << "\n"
           << report << "screen: " << (shown ? shot.utf8_string() : "(could not be taken)")
           << "\nwindows: " << (listed ? list.utf8_string() : "(could not be written)");
}

::testing::AssertionResult RealInputStage::Ready()
{
    XDisplay owned = XWindows::Open();
    Display* display = owned.get();
    if (!display)
        return Fail("no connection to the X display", nullptr);
    if (m_window && !m_window->IsShown())
        return Fail("the window was not shown", display);

    PaintWatch paints(m_window);
    PumpEvents();
    const Window window = m_window ? XWindowOf(m_window) : m_xWindow;
    if (window == None)
        return Fail("the window has no X window", display);
    const std::string described = [&] {
        ErrorsIgnored errors(display);
        return Describe(display, window);
    }();
    const auto pidOf = [&](unsigned long of) {
        return Long(display, of, "_NET_WM_PID", XA_CARDINAL);
    };
    const unsigned long ownPid = static_cast<unsigned long>(getpid());
    const unsigned long stagedPid = [&] {
        ErrorsIgnored errors(display);
        return pidOf(window);
    }();

    // No window of another process: one left over from an earlier test would stand in front.
    std::string leftover;
    const bool alone = PumpUntil(
        [&] {
            ErrorsIgnored errors(display);
            leftover.clear();
            for (unsigned long client : ManagedWindows(display)) {
                XWindowAttributes attributes;
                // A window manager that fell behind may still manage a window that is gone:
                // its empty frame stays, and a new window that gets its id is not mapped.
                if (!XGetWindowAttributes(display, client, &attributes))
                    leftover +=
                        "\n  " + Hex(client) + ", gone, still managed by the window manager";
                else if (client != window && pidOf(client) != ownPid &&
                         (stagedPid == 0 || pidOf(client) != stagedPid))
                    leftover += "\n  " + Describe(display, client);
            }
            return leftover.empty();
        },
        LeftoverBoundMs);
    if (!alone)
        return Fail("windows of earlier tests or other processes stay on the display:" + leftover,
                    display);

    // No key or button held down: a test that ended between a press and its release leaves it
    // down for every later one (an Alt held makes a click a window move of the window manager).
    const std::string held = HeldDown(display);
    if (!held.empty()) {
        ReleaseHeld(display);
        if (!PumpUntil([&] { return HeldDown(display).empty(); }, ReleaseBoundMs))
            return Fail("held down and not released: " + held, display);
    }

    std::string unmanaged;
    const bool mapped = PumpUntil(
        [&] {
            FlushToolkit();
            ErrorsIgnored errors(display);
            unmanaged = NotYetManaged(display, window);
            return unmanaged.empty();
        },
        MapBoundMs);
    if (!mapped)
        return Fail(described + " " + unmanaged, display);

    if (m_window) {
        if (!paints.IsWatching())
            return Fail("the toolkit's painting of " + described + " cannot be watched", display);
        m_window->Refresh();
        if (!PumpUntil([&] { return paints.Painted(); }, PaintBoundMs))
            return Fail(described + " was never drawn", display);
        FlushToolkit();
    }

    // Active and on top, so that input anywhere in it reaches it.
    const wxRect screen(0, 0, DisplayWidth(display, DefaultScreen(display)),
                        DisplayHeight(display, DefaultScreen(display)));
    std::string missing;
    wxStopWatch sinceAsked;
    {
        ErrorsIgnored errors(display);
        Activate(display, window);
    }
    const bool onTop = PumpUntil(
        [&] {
            FlushToolkit();
            ErrorsIgnored errors(display);
            if (sinceAsked.Time() >= ActivateAgainMs) {
                Activate(display, window);
                sinceAsked.Start();
            }
            const bool wmActive =
                !HasWindowManager(display) || Long(display, DefaultRootWindow(display),
                                                   "_NET_ACTIVE_WINDOW", XA_WINDOW) == window;
            if (!wmActive || (m_window && !m_window->IsActive())) {
                missing = described + " is not the active window";
                return false;
            }
            const wxRect area = ScreenRectOf(display, window);
            for (const wxPoint& point : PointsOf(area, screen)) {
                const std::vector<Window> chain = WindowsUnder(display, point);
                if (std::find(chain.begin(), chain.end(), window) == chain.end()) {
                    const Window top = chain.empty() ? None : ClientIn(display, chain.front());
                    missing = described + " is covered at " + PointText(point) + " by " +
                              (top == None ? std::string("nothing") : Describe(display, top));
                    return false;
                }
            }
            return true;
        },
        ActiveBoundMs);
    if (!onTop)
        return Fail(missing, display);

    if (m_focus) {
        m_focus->SetFocus();
        if (!PumpUntil([&] { return wxWindow::FindFocus() == m_focus; }, FocusBoundMs)) {
            wxWindow* focus = wxWindow::FindFocus();
            return Fail("the keyboard focus is not on " + WindowText(m_focus) + " but on " +
                            (focus ? WindowText(focus) : std::string("no window of this test")),
                        display);
        }
    }

    if (m_pointer != wxDefaultPosition) {
        // The pointer stops at the screen's edges.
        const wxPoint wanted(std::clamp(m_pointer.x, 0, screen.width - 1),
                             std::clamp(m_pointer.y, 0, screen.height - 1));
        const wxRect area = [&] {
            ErrorsIgnored errors(display);
            return ScreenRectOf(display, window);
        }();
        wxUIActionSimulator input;
        input.MouseMove(wanted);
        wxPoint at;
        const bool there = PumpUntil(
            [&] {
                ErrorsIgnored errors(display);
                Window rootOut = None, childOut = None;
                int x = 0, y = 0, wx = 0, wy = 0;
                unsigned int mask = 0;
                XQueryPointer(display, DefaultRootWindow(display), &rootOut, &childOut, &x, &y, &wx,
                              &wy, &mask);
                at = wxPoint(x, y);
                const std::vector<Window> chain = WindowsUnder(display, at);
                return at == wanted && (!area.Contains(at) || std::find(chain.begin(), chain.end(),
                                                                        window) != chain.end());
            },
            PointerBoundMs);
        if (!there)
            return Fail("the pointer is at " + PointText(at) + ", not at " + PointText(wanted) +
                            (area.Contains(wanted) ? " over " + described : std::string()),
                        display);
    }
    FlushToolkit();
    PumpEvents();
    return ::testing::AssertionSuccess();
}
