/*
 * Xlib helpers for tests that watch top-level windows. They read window properties over a separate
 * display connection and judge from EWMH hints whether a window is managed or withdrawn. They also
 * build a readable report of what the display shows. The toolkit's own connection and a window's X
 * id are reached through dlsym lookups of GDK functions. ErrorsIgnored lets queries on windows
 * that may vanish fail quietly.
 */
#include "tests/support/XWindows.h"

#include <wx/toplevel.h>

#include <X11/Xatom.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include <dlfcn.h>
#include <unistd.h>

namespace XWindows
{
namespace
{
int IgnoreError(Display*, XErrorEvent*)
{
    // Returning 0 swallows the error, so a BadWindow from a vanished window does not end the
    // process as Xlib's default handler would.
    return 0;
}
} // namespace

XDisplay Open()
{
    return XDisplay(XOpenDisplay(nullptr), XCloseDisplay);
}

ErrorsIgnored::ErrorsIgnored(Display* display)
    : m_display(display), m_previous(XSetErrorHandler(IgnoreError))
{
}

ErrorsIgnored::~ErrorsIgnored()
{
    // X errors arrive asynchronously; the sync makes sure every request sent during the object's
    // life has been answered while the silent handler still applies.
    XSync(m_display, False);
    XSetErrorHandler(m_previous);
}

// The toolkit's own X connection and the X window of a top-level window, reached by name
// since the test support is built without the toolkit's headers.
void* ToolkitDisplay()
{
    using Default = void* (*)();
    using XOf = void* (*)(void*);
    // The lookups run once, on the first call; a null result from either one makes the function
    // return null.
    static const auto get =
        reinterpret_cast<Default>(dlsym(RTLD_DEFAULT, "gdk_display_get_default"));
    static const auto xOf =
        reinterpret_cast<XOf>(dlsym(RTLD_DEFAULT, "gdk_x11_display_get_xdisplay"));
    void* display = get ? get() : nullptr;
    return display && xOf ? xOf(display) : nullptr;
}

Window XWindowOf(wxTopLevelWindow* window)
{
    using WindowOf = void* (*)(void*);
    using XidOf = unsigned long (*)(void*);
    static const auto windowOf =
        reinterpret_cast<WindowOf>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    static const auto xidOf =
        reinterpret_cast<XidOf>(dlsym(RTLD_DEFAULT, "gdk_x11_window_get_xid"));
    // A window with no native widget yet, or whose widget has no GDK window, has no X id.
    if (!windowOf || !xidOf || !window->GetHandle())
        return None;
    void* gdkWindow = windowOf(window->GetHandle());
    return gdkWindow ? xidOf(gdkWindow) : None;
}

// Everything the toolkit has asked of the X server so far has been carried out.
void FlushToolkit()
{
    if (auto* display = static_cast<Display*>(ToolkitDisplay()))
        XSync(display, False);
}

std::vector<unsigned long> Longs(Display* display, Window window, const char* property, Atom type)
{
    std::vector<unsigned long> values;
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Reads up to 4096 items of the requested type. Xlib hands format-32 data over as C longs, so
    // reading unsigned long is right on 64-bit systems too. Any other format, or a property that
    // is missing, leaves the result empty.
    if (XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, 4096, False,
                           type, &actual, &format, &count, &after, &data) == Success &&
        data && format == 32) {
        const auto* items = reinterpret_cast<const unsigned long*>(data);
        values.assign(items, items + count);
    }
    if (data)
        XFree(data);
    return values;
}

unsigned long Long(Display* display, Window window, const char* property, Atom type)
{
    const std::vector<unsigned long> values = Longs(display, window, property, type);
    // Zero, which equals None, stands for a missing or empty property.
    return values.empty() ? 0 : values.front();
}

namespace
{
std::string Name(Display* display, Window window)
{
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string name;
    // Prefers the UTF-8 EWMH name and falls back to WM_NAME through XFetchName when that is
    // missing or empty.
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 1024,
                           False, XInternAtom(display, "UTF8_STRING", False), &actual, &format,
                           &count, &after, &data) == Success &&
        data && format == 8)
        name.assign(reinterpret_cast<const char*>(data), count);
    if (data)
        XFree(data);
    if (name.empty()) {
        char* plain = nullptr;
        if (XFetchName(display, window, &plain) && plain) {
            name = plain;
            XFree(plain);
        }
    }
    return name;
}

std::string CommandLine(unsigned long pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // /proc separates the arguments with NUL bytes; they become spaces, and the text is cut to 200
    // characters plus "...".
    std::replace(text.begin(), text.end(), '\0', ' ');
    if (text.size() > 200)
        text = text.substr(0, 200) + "...";
    // Nothing read, as for a process that no longer exists, shows as "(gone)".
    return text.empty() ? "(gone)" : text;
}
} // namespace

bool HasWindowManager(Display* display)
{
    const Window root = DefaultRootWindow(display);
    const Window check = Long(display, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    // A window manager counts as running only when the check window named on the root also names
    // itself in the same property.
    return check != None && Long(display, check, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW) == check;
}

std::vector<unsigned long> ManagedWindows(Display* display)
{
    return Longs(display, DefaultRootWindow(display), "_NET_CLIENT_LIST", XA_WINDOW);
}

bool Viewable(Display* display, Window window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

std::string NotYetManaged(Display* display, Window window)
{
    XWindowAttributes attributes;
    // A window the server no longer knows counts as gone, not as unmapped.
    if (!XGetWindowAttributes(display, window, &attributes))
        return "is gone";
    if (HasWindowManager(display)) {
        const std::vector<unsigned long> clients = ManagedWindows(display);
        if (std::find(clients.begin(), clients.end(), window) == clients.end())
            return "is not managed by the window manager";
        Window rootOut = None, parent = None;
        Window* children = nullptr;
        unsigned int n = 0;
        if (!XQueryTree(display, window, &rootOut, &parent, &children, &n))
            return "is gone";
        if (children)
            XFree(children);
        // A window whose parent is still the root has not been put into a frame; whether it is
        // viewable picks which of the two states is reported.
        if (parent == rootOut)
            return attributes.map_state == IsViewable
                       ? "is not framed by the window manager"
                       : "is not mapped: the window manager lists it as managed but never "
                         "framed it, taking it for a gone window of the same id";
    }
    // Once the window is listed and framed, or when there is no window manager at all, it only
    // needs to be viewable; an empty string means nothing is missing.
    return attributes.map_state == IsViewable ? std::string() : "is not mapped";
}

std::string NotYetWithdrawn(Display* display, Window window)
{
    XWindowAttributes attributes;
    // A destroyed window counts as withdrawn, since nothing is left to wait for.
    if (!XGetWindowAttributes(display, window, &attributes))
        return std::string();
    // Both IsUnviewable and IsViewable count as still mapped; only IsUnmapped gets past this
    // check.
    if (attributes.map_state != IsUnmapped)
        return "is still mapped";
    const std::vector<unsigned long> clients = ManagedWindows(display);
    if (HasWindowManager(display) &&
        std::find(clients.begin(), clients.end(), window) != clients.end())
        return "is still managed by the window manager";
    return std::string();
}

// The client window (the one with WM_STATE) in a top-level window of the root, or the window
// itself when it holds none (an override-redirect popup).
Window ClientIn(Display* display, Window window, int depth)
{
    // A read of zero length only tests whether WM_STATE exists: the actual type stays None only
    // when it is absent.
    const Atom state = XInternAtom(display, "WM_STATE", False);
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, window, state, 0, 0, False, AnyPropertyType, &actual, &format,
                       &count, &after, &data);
    if (data)
        XFree(data);
    if (actual != None)
        return window;
    // The search goes depth-first, at most three levels below the top-level window, and stops at
    // the first child with WM_STATE.
    if (depth >= 3)
        return None;
    Window rootOut = None, parent = None;
    Window* children = nullptr;
    unsigned int n = 0;
    Window found = None;
    if (XQueryTree(display, window, &rootOut, &parent, &children, &n)) {
        for (unsigned int i = 0; i < n && found == None; ++i)
            found = ClientIn(display, children[i], depth + 1);
        if (children)
            XFree(children);
    }
    // Only the outermost call falls back to the window itself; inner calls return None, so the
    // search goes on among the siblings.
    return depth == 0 && found == None ? window : found;
}

std::string Hex(unsigned long value)
{
    std::ostringstream out;
    out << "0x" << std::hex << value;
    return out.str();
}

// Who shows a window: its name, process and command line.
std::string Describe(Display* display, Window window)
{
    const unsigned long pid = Long(display, window, "_NET_WM_PID", XA_CARDINAL);
    std::string text = Hex(window) + " \"" + Name(display, window) + "\"";
    // A pid of zero, a missing property, adds nothing; this process's own pid is marked as such
    // instead of having its command line printed.
    if (pid)
        text +=
            " pid " + std::to_string(pid) +
            (pid == static_cast<unsigned long>(getpid()) ? " (this test)" : " " + CommandLine(pid));
    return text;
}

// The mapped top-level windows from the top of the stack down, with the pointer, the focus and
// the active window: what a person would want to know of the display when a test failed there.
std::string DisplayReport(Display* display)
{
    std::ostringstream out;
    const Window root = DefaultRootWindow(display);
    // Errors are ignored for the whole report, since a listed window may vanish between the query
    // and the reads.
    ErrorsIgnored errors(display);
    out << "display " << DisplayString(display) << ", window manager "
        << (HasWindowManager(display) ? "running" : "none") << "\n";
    Window rootOut = None, childOut = None;
    int x = 0, y = 0, wx = 0, wy = 0;
    unsigned int mask = 0;
    if (XQueryPointer(display, root, &rootOut, &childOut, &x, &y, &wx, &wy, &mask))
        out << "pointer at (" << x << ", " << y << ")\n";
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    out << "input focus " << Hex(focus) << "\n";
    const Window active = Long(display, root, "_NET_ACTIVE_WINDOW", XA_WINDOW);
    out << "active window " << (active ? Describe(display, active) : "none") << "\n";
    out << "top-level windows shown, topmost first:\n";
    Window parent = None;
    Window* children = nullptr;
    unsigned int n = 0;
    if (XQueryTree(display, root, &rootOut, &parent, &children, &n)) {
        // XQueryTree lists children bottom to top in stacking order, so walking backwards prints
        // the topmost first.
        for (unsigned int i = n; i-- > 0;) {
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(display, children[i], &attributes) ||
                attributes.map_state != IsViewable)
                continue;
            // When the root's child is a frame, ClientIn finds the client inside it, which carries
            // the name and the pid.
            const Window client = ClientIn(display, children[i]);
            out << "  " << Hex(children[i]) << " at (" << attributes.x << ", " << attributes.y
                << ") " << attributes.width << " x " << attributes.height
                << (attributes.override_redirect ? " override-redirect" : "") << ": "
                << Describe(display, client) << "\n";
        }
        if (children)
            XFree(children);
    }
    return out.str();
}
} // namespace XWindows
