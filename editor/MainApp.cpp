#include "editor/MainApp.h"

#include "editor/MainFrame.h"
#include "model/BitmapChangeEvent.h"
#include "model/BitmapShape.h"
#include "model/ButtonShape.h"
#include "model/CommonShapeData.h"
#include "model/ControlShape.h"
#include "model/Project.h"
#include "model/Screen.h"
#include "model/ScreenChangeEvent.h"
#include "model/TextShape.h"
#include "shapelib/wxSFBitmapShape.h"
#include "shapelib/wxSFRectShape.h"
#include "shapelib/wxSFTextShape.h"

// Project and screen files name the classes of their objects, which are then created by name.
// Naming them here links every such class into the program, also those that no code of the
// editor uses directly; an unlinked class would make every file holding one unreadable. The
// table is external so that no optimisation drops it.
extern wxClassInfo* const FileClasses[];
wxClassInfo* const FileClasses[] = {
    wxCLASSINFO(Project),         wxCLASSINFO(Screen),           wxCLASSINFO(CommonShapeData),
    wxCLASSINFO(ScreenChangeEvent), wxCLASSINFO(BitmapChangeEvent), wxCLASSINFO(BitmapShape),
    wxCLASSINFO(TextShape),       wxCLASSINFO(ControlShape),     wxCLASSINFO(ButtonShape),
    wxCLASSINFO(wxSFRectShape),   wxCLASSINFO(wxSFBitmapShape),  wxCLASSINFO(wxSFTextShape),
};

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
