#pragma once

#include <wx/debug.h>

class wxApp;

// Starts wxWidgets on the display with `app` as the application object (ownership passes to
// wx), runs every GoogleTest test and shuts wx down again. A test binary that needs its own
// application class (the editor's MainApp) defines main() and calls this; the others get the
// default main of mirvalo_testmain, which passes a plain wxApp.
//
// During the run, wx assertion failures fail the running test, log messages go to stderr
// instead of message boxes, and every modal dialog goes through the dialog script. Listing
// the tests (--gtest_list_tests) needs no display.
int RunWxTests(int argc, char** argv, wxApp* app);

// The assertion handler the application left in place after its OnInit (the harness installs
// its own afterwards), so a test can check what the program does about assertions.
wxAssertHandler_t GetAppAssertHandler();
