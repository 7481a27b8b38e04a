/*
 * Sets up one screen's page, linking it to its screen, project and tree item, and takes the main
 * frame from the application's top window. The destructor undoes these links: the tree item stops
 * pointing at the page, and the property grid's selection forgets it.
 */
#include "editor/WorkPanel.h"

#include "editor/MainApp.h"
#include "editor/MainFrame.h"
#include "editor/Propgrid.h"
#include "editor/TreeCtrl.h"
#include "editor/TreeItem.h"

WorkPanel::WorkPanel(wxTreeItemId item, Screen* screen, Project* project, wxWindow* parent,
                     wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxPanel(parent, id, pos, size, wxTAB_TRAVERSAL | wxBORDER_NONE)
    , m_scrolledWindow(nullptr)
    , m_canvas(nullptr)
    , m_zoomSlider(nullptr)
    , m_zoomValueLabel(nullptr)
    , m_mainFrame(static_cast<MainFrame*>(wxGetApp().GetTopWindow()))
    , m_treeItem(item)
    , m_screen(screen)
    , m_project(project)
{
}

WorkPanel::~WorkPanel()
{
    // The next activation of the screen then makes a new page.
    if (m_treeItem.IsOk()) {
        // An item without data is skipped.
        if (auto* data = static_cast<TreeItem*>(m_mainFrame->GetTreeCtrl()->GetItemData(m_treeItem))) {
            data->SetPanel(nullptr);
        }
    }
    // This runs for every page, with or without a tree item.
    m_mainFrame->GetPropgrid()->GetPropgridSelection().ForgetPanel(this);
}

void WorkPanel::SetCanvasColour(const wxColour&) {}
void WorkPanel::SetCanvasSize(const wxSize&) {}
void WorkPanel::Zoom(int) {}
void WorkPanel::OnZoomScroll(wxScrollEvent&) {}
void WorkPanel::OnResetZoom(wxMouseEvent&) {}
