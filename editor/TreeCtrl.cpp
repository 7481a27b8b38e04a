/*
 * Builds the Screens tree from a project: a hidden root named after the project, one item per
 * screen holding a TreeItem for that screen, and below each screen its diagram's top-level shapes.
 * The constructor takes the main frame and its property grid from the application's top window.
 * Populate also opens the index screen's page and selects that screen's item as it reaches it.
 */
#include "editor/TreeCtrl.h"

#include "editor/MainApp.h"
#include "editor/MainFrame.h"
#include "editor/TreeItem.h"
#include "model/CommonShapeData.h"
#include "model/Project.h"
#include "model/Screen.h"
#include "shapelib/wxSFDiagramManager.h"

TreeCtrl::TreeCtrl(wxWindow* parent, const wxSize& size)
    : wxTreeCtrl(parent, wxID_ANY, wxDefaultPosition, size,
                 wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT)
{
    // Inside the frame's constructor: the application's first top-level window is the frame.
    m_mainFrame = static_cast<MainFrame*>(wxGetApp().GetTopWindow());
    m_propgrid = m_mainFrame->GetPropgrid();
}

TreeCtrl::~TreeCtrl() = default;

void TreeCtrl::Populate(Project* project)
{
    // The root gets no item data; only screen and shape items carry a TreeItem.
    const wxTreeItemId root = AddRoot(project->GetName(), -1, -1, nullptr);

    // A copy: opening a page must not disturb the walk.
    SerializableList screens;
    project->GetChildren(wxCLASSINFO(Screen), screens);
    for (SerializableList::compatibility_iterator node = screens.GetFirst(); node;
         node = node->GetNext()) {
        Screen* screen = static_cast<Screen*>(node->GetData());
        // A screen item starts with no page.
        const wxTreeItemId screenItem =
            AppendItem(root, screen->GetName(), -1, -1, new TreeItem(screen, nullptr));

        // A screen without a diagram manager gets no shape items.
        if (wxSFDiagramManager* manager = screen->GetDiagramManager()) {
            SerializableList shapes;
            // Only the root shape's direct children are listed, so nested shapes get no item.
            manager->GetRootItem()->GetChildren(wxCLASSINFO(wxSFShapeBase), shapes);
            for (SerializableList::compatibility_iterator shapeNode = shapes.GetFirst(); shapeNode;
                 shapeNode = shapeNode->GetNext()) {
                wxSFShapeBase* shape = static_cast<wxSFShapeBase*>(shapeNode->GetData());
                // A shape's name comes from its first child; if that child is not CommonShapeData,
                // the item's label is empty.
                CommonShapeData* data = wxDynamicCast(shape->GetFirstChild(), CommonShapeData);
                AppendItem(screenItem, data ? data->GetName() : wxString(), -1, -1,
                           new TreeItem(shape, screen));
            }
        }

        // The index page opens while the walk is still going, before later screens are appended;
        // if no screen matches, no page opens.
        if (screen->GetScreenId() == project->GetIndexScreenId()) {
            m_mainFrame->OpenScreenPage(screen, screenItem);
            SelectItem(screenItem, true);
        }
    }
}

wxTreeItemId RightClickedItem;
bool SkipSelectionChange = false;

wxTreeItemId TreeCtrl::FindShapeItem(wxSFShapeBase*, wxTreeItemId) { return wxTreeItemId(); }
void TreeCtrl::SyncScreenItems(wxTreeItemId, Screen*) {}
void TreeCtrl::OnItemActivated(wxTreeEvent&) {}
void TreeCtrl::OnSelChanged(wxTreeEvent&) {}
void TreeCtrl::OnItemRightClick(wxTreeEvent&) {}
void TreeCtrl::OnDelete(wxCommandEvent&) {}
