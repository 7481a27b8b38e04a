#include "tests/support/WindowMapping.h"

#include "tests/support/EventPump.h"
#include "tests/support/XWindows.h"

#include <wx/toplevel.h>

#include <functional>
#include <string>

namespace
{
// Far above what a map or unmap takes on an idle machine (milliseconds), so that only a window
// manager that does not come fails.
constexpr int MappingBoundMs = 10000;

std::string Title(wxTopLevelWindow* window)
{
    return wxString(window->GetClassInfo()->GetClassName()).utf8_string() + " \"" +
           window->GetTitle().utf8_string() + "\"";
}

// Pumps until `missing` (what the window still lacks, asked of the X server) is empty, then
// lets the toolkit handle what the server sent it until then.
::testing::AssertionResult WaitFor(wxTopLevelWindow* window, const char* what,
                                   const std::function<std::string(Display*, Window)>& missing)
{
    XWindows::XDisplay owned = XWindows::Open();
    Display* display = owned.get();
    if (!display)
        return ::testing::AssertionFailure() << "no connection to the X display";
    std::string lacking;
    const bool done = PumpUntil(
        [&] {
            XWindows::FlushToolkit();
            const Window xWindow = XWindows::XWindowOf(window);
            if (xWindow == None) {
                lacking = "has no X window";
                return false;
            }
            XWindows::ErrorsIgnored errors(display);
            lacking = missing(display, xWindow);
            return lacking.empty();
        },
        MappingBoundMs);
    if (!done)
        return ::testing::AssertionFailure() << Title(window) << " was not " << what << " within "
                                             << MappingBoundMs << " ms: it " << lacking << "\n"
                                             << XWindows::DisplayReport(display);
    // The events of the change reached the toolkit's connection before our last answer came.
    XWindows::FlushToolkit();
    PumpEvents();
    return ::testing::AssertionSuccess();
}
} // namespace

::testing::AssertionResult WaitUntilMapped(wxTopLevelWindow* window)
{
    if (!window->IsShown())
        return ::testing::AssertionFailure() << Title(window) << " was not shown";
    return WaitFor(window, "mapped", XWindows::NotYetManaged);
}

::testing::AssertionResult WaitUntilUnmapped(wxTopLevelWindow* window)
{
    return WaitFor(window, "unmapped", XWindows::NotYetWithdrawn);
}
