#include "editor/Propgrid.h"

#include "editor/MainApp.h"
#include "editor/MainFrame.h"

Propgrid::Propgrid(wxWindow* parent, const wxSize& size)
    : wxPropertyGrid(parent, wxID_ANY, wxDefaultPosition, size, 0)
{
    // Inside the frame's constructor: the application's first top-level window is the frame.
    m_mainFrame = static_cast<MainFrame*>(wxGetApp().GetTopWindow());
}

Propgrid::~Propgrid() = default;

void Propgrid::Clear()
{
    wxPropertyGrid::Clear();
}
