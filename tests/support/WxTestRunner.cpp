/*
 * Runs GoogleTest inside a started wxWidgets application. It first sends wx assertion failures to
 * the running test and log output to stderr, installs the modal dialog hook and waits for the X
 * display. It then starts wx, runs OnInit and every test, and shuts down in reverse order. The
 * application's own assertion handler is kept in a file-level variable so that GetAppAssertHandler
 * can return it.
 */
#include "tests/support/WxTestRunner.h"

#include "tests/support/ModalDialogScript.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <dlfcn.h>
#include <unistd.h>

namespace
{
// Holds the handler that OnInit left installed; it is null until RunWxTests gets past OnInit.
wxAssertHandler_t g_appAssertHandler = nullptr;

void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg)
{
    const std::string where = file.utf8_string();
    std::string text =
        "wx assertion \"" + cond.utf8_string() + "\" failed in " + func.utf8_string() + "()";
    if (!msg.empty())
        text += ": " + msg.utf8_string();

    // Outside a test, during start-up or shutdown, there is no test to fail, so the message goes
    // to stderr as file:line.
    if (::testing::UnitTest::GetInstance()->current_test_info())
        ADD_FAILURE_AT(where.c_str(), line) << text;
    else
        std::fprintf(stderr, "%s:%d: %s\n", where.c_str(), line, text.c_str());
}

// A virtual display that many tests start on at once may refuse a connection for a moment,
// and GTK gives up at the first refusal: wait until Xlib gets through (it is loaded with GTK).
bool WaitForDisplay()
{
    using Open = void* (*)(const char*);
    using Close = int (*)(void*);
    const auto open = reinterpret_cast<Open>(dlsym(RTLD_DEFAULT, "XOpenDisplay"));
    const auto close = reinterpret_cast<Close>(dlsym(RTLD_DEFAULT, "XCloseDisplay"));
    if (!open || !close)
        return false;
    // Up to 40 attempts 250 ms apart, about 10 seconds in all, before it gives up.
    for (int attempt = 0; attempt < 40; ++attempt) {
        if (void* display = open(nullptr)) {
            close(display);
            return true;
        }
        usleep(250 * 1000);
    }
    return false;
}
}

#ifdef MIRVALO_SANITIZER_OPTIONS
// Read by the sanitizer runtimes before main(); the environment's *_OPTIONS still override.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=1:strict_init_order=1";
}

extern "C" const char* __lsan_default_options()
{
    return "suppressions=" MIRVALO_LSAN_SUPPRESSIONS ":print_suppressions=0";
}

extern "C" const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1:suppressions=" MIRVALO_UBSAN_SUPPRESSIONS;
}
#endif

wxAssertHandler_t GetAppAssertHandler()
{
    return g_appAssertHandler;
}

int RunWxTests(int argc, char** argv, wxApp* app)
{
    ::testing::InitGoogleTest(&argc, argv);

    // Listing needs no display, so wx is never started, and the application object, which wx does
    // not own yet, is deleted here.
    if (GTEST_FLAG_GET(list_tests)) {
        delete app;
        return RUN_ALL_TESTS();
    }

    // A GUI log target would show errors in message boxes on the next idle event.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxSetAssertHandler(FailOnAssert);

    ModalDialogScript::InstallHook();

    // Without DISPLAY there is nothing to wait for; a failed wait is only reported, and
    // wxEntryStart then decides.
    if (std::getenv("DISPLAY") && !WaitForDisplay())
        std::fprintf(stderr, "tests: cannot connect to the X display %s\n", std::getenv("DISPLAY"));

    wxApp::SetInstance(app);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "tests: wxWidgets could not start (is there a display? "
                             "run under xvfb-run -a)\n");
        return 2;
    }
    if (!wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "tests: the application's OnInit failed\n");
        wxEntryCleanup();
        return 2;
    }

    // OnInit may have installed its own handler or log target, so both are set again after it; the
    // handler returned here is the application's.
    g_appAssertHandler = wxSetAssertHandler(FailOnAssert);
    if (wxLog::GetActiveTarget() == nullptr ||
        !dynamic_cast<wxLogStderr*>(wxLog::GetActiveTarget()))
        delete wxLog::SetActiveTarget(new wxLogStderr);

    const int result = RUN_ALL_TESTS();

    wxTheApp->OnExit();
    wxEntryCleanup();
    ModalDialogScript::RemoveHook();
    return result;
}
