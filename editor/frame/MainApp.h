#ifndef MIRVALO_EDITOR_MAINAPP_H
#define MIRVALO_EDITOR_MAINAPP_H

#include <wx/app.h>

// The editor application: creates and shows the main frame, then wxWidgets' event loop
// runs until that frame is gone. Command-line arguments are not looked at.
class MainApp : public wxApp
{
public:
    ~MainApp() override;

    bool OnInit() override;
};

// The application object; the other windows reach the main frame as its top window.
wxDECLARE_APP(MainApp);

#endif
