/*
 * Properties pane on top of wxPropertyGrid; it keeps a pointer to the main frame and a selection
 * record, which Clear resets together with the grid.
 */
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
    // The selection is reset with the properties, so it never names something the grid no longer
    // shows.
    m_selection.Clear();
}

void Propgrid::ShowScreen(Screen*, wxTreeItemId, WorkPanel*) {}
void Propgrid::ShowShape(wxSFShapeBase*, wxTreeItemId, Screen*, WorkPanel*) {}
void Propgrid::AppendScreensProperty(wxPGProperty*) {}
void Propgrid::AppendNewBitmapProperty(wxPGProperty*) {}
void Propgrid::AppendEventTargetProperty(int, wxPGProperty*) {}
void Propgrid::AppendSizeProperties(wxSFShapeBase*) {}
void Propgrid::AppendTextProperties(wxSFShapeBase*) {}
void Propgrid::AppendEventsProperty(wxSFShapeBase*) {}
wxArrayInt Propgrid::GetAllowedEvents(wxSFShapeBase*) { return wxArrayInt(); }
void Propgrid::OnPropertyChanged(wxPropertyGridEvent&) {}
