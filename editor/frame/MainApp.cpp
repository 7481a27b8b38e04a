#include "editor/frame/MainApp.h"

#include "editor/frame/MainFrame.h"

MainApp& wxGetApp()
{
    return *static_cast<MainApp*>(wxApp::GetInstance());
}

MainApp::~MainApp() = default;

bool MainApp::OnInit()
{
    // The frame must be the first top-level window: the windows built inside its constructor
    // find it as the application's top window before it has been made so below.
    SetTopWindow(new MainFrame(nullptr));
    GetTopWindow()->Show(true);
    return true;
}
