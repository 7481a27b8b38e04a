// The editor's entry point, kept apart from the rest of the editor so that the tests can run
// the same application object under a main of their own.
#include "editor/frame/MainApp.h"

#include <wx/debug.h>
#include <wx/init.h>
#include <wx/log.h>

wxAppConsole* wxCreateApp()
{
    wxAppConsole::CheckBuildOptions(WX_BUILD_OPTIONS_SIGNATURE, "your program");
    return new MainApp;
}

wxAppInitializer wxTheAppInitializer(static_cast<wxAppInitializerFunction>(wxCreateApp));

int main(int argc, char** argv)
{
    // A failed check inside wxWidgets is ignored, and its debug and trace messages dropped.
    wxDisableAsserts();
    wxLog::SetLogLevel(wxLOG_Info);
    return wxEntry(argc, argv);
}
