#include "editor/tree/TreeCtrl.h"

#include "editor/frame/MainApp.h"
#include "editor/frame/MainFrame.h"
#include "editor/grid/Propgrid.h"
#include "editor/tree/TreeItem.h"
#include "editor/canvas/ScreenCanvas.h"
#include "editor/canvas/WorkPanel.h"
#include "model/CommonShapeData.h"
#include "model/Project.h"
#include "model/Screen.h"
#include "shapelib/wxSFDiagramManager.h"

#include <wx/hashmap.h>
#include <wx/menu.h>

#include <unordered_map>
#include <vector>

wxTreeItemId RightClickedItem;
bool SkipSelectionChange = false;

namespace
{
// The name held by the shape's own data; empty for a shape that carries none.
wxString ShapeLabel(wxSFShapeBase* shape)
{
    const CommonShapeData* data = CommonShapeData::Of(shape);
    return data ? data->GetName() : wxString();
}

// A copy of the diagram's top-level shapes, so that changing the tree cannot disturb the walk.
void TopLevelShapes(Screen* screen, SerializableList& shapes)
{
    wxSFDiagramManager* manager = screen ? screen->GetDiagramManager() : nullptr;
    if (manager && manager->GetRootItem()) {
        manager->GetRootItem()->GetChildren(wxCLASSINFO(wxSFShapeBase), shapes);
    }
}
}

TreeCtrl::TreeCtrl(wxWindow* parent, const wxSize& size)
    : wxTreeCtrl(parent, wxID_ANY, wxDefaultPosition, size,
                 wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT),
      m_changingPage(0), m_followingPage(0)
{
    // Inside the frame's constructor: the application's first top-level window is the frame.
    m_mainFrame = static_cast<MainFrame*>(wxGetApp().GetTopWindow());
    m_propgrid = m_mainFrame->GetPropgrid();

    Bind(wxEVT_TREE_ITEM_ACTIVATED, &TreeCtrl::OnItemActivated, this);
    Bind(wxEVT_TREE_ITEM_RIGHT_CLICK, &TreeCtrl::OnItemRightClick, this);
    Bind(wxEVT_TREE_SEL_CHANGED, &TreeCtrl::OnSelChanged, this);
    Bind(wxEVT_TREE_DELETE_ITEM, &TreeCtrl::OnItemDeleted, this);
}

TreeCtrl::~TreeCtrl()
{
    Unbind(wxEVT_TREE_DELETE_ITEM, &TreeCtrl::OnItemDeleted, this);
    Unbind(wxEVT_TREE_SEL_CHANGED, &TreeCtrl::OnSelChanged, this);
    Unbind(wxEVT_TREE_ITEM_RIGHT_CLICK, &TreeCtrl::OnItemRightClick, this);
    Unbind(wxEVT_TREE_ITEM_ACTIVATED, &TreeCtrl::OnItemActivated, this);
}

TreeItem* TreeCtrl::GetTreeItem(const wxTreeItemId& item) const
{
    return item.IsOk() ? static_cast<TreeItem*>(GetItemData(item)) : nullptr;
}

void TreeCtrl::AppendShapeItem(const wxTreeItemId& screenItem, wxSFShapeBase* shape, Screen* screen)
{
    AppendItem(screenItem, ShapeLabel(shape), -1, -1, new TreeItem(shape, screen));
}

void TreeCtrl::Populate(Project* project)
{
    if (!project) {
        return;
    }
    // A delete from the previous project's tree must not swallow the index screen's showing.
    SkipSelectionChange = false;

    const wxTreeItemId root = AddRoot(project->GetName(), -1, -1, nullptr);

    // A copy: opening a page must not disturb the walk.
    SerializableList screens;
    project->GetChildren(wxCLASSINFO(Screen), screens);
    for (SerializableList::compatibility_iterator node = screens.GetFirst(); node;
         node = node->GetNext()) {
        Screen* screen = static_cast<Screen*>(node->GetData());
        const wxTreeItemId screenItem =
            AppendItem(root, screen->GetName(), -1, -1, new TreeItem(screen, nullptr));

        SerializableList shapes;
        TopLevelShapes(screen, shapes);
        for (SerializableList::compatibility_iterator shapeNode = shapes.GetFirst(); shapeNode;
             shapeNode = shapeNode->GetNext()) {
            AppendShapeItem(screenItem, static_cast<wxSFShapeBase*>(shapeNode->GetData()), screen);
        }

        if (screen->GetScreenId() == project->GetIndexScreenId()) {
            ShowScreenPage(screenItem);
        }
    }
}

std::vector<wxTreeItemId> TreeCtrl::ChildrenOf(const wxTreeItemId& parent) const
{
    std::vector<wxTreeItemId> children;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = GetFirstChild(parent, cookie); child.IsOk();
         child = GetNextChild(parent, cookie)) {
        children.push_back(child);
    }
    return children;
}

wxTreeItemId TreeCtrl::FindShapeItem(wxSFShapeBase* shape, wxTreeItemId screenItem)
{
    if (!shape || !screenItem.IsOk()) {
        return wxTreeItemId();
    }
    // The last child that holds the shape. A walk forward: the control finds a previous
    // sibling only by searching its parent's children.
    wxTreeItemId found;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = GetFirstChild(screenItem, cookie); child.IsOk();
         child = GetNextChild(screenItem, cookie)) {
        const TreeItem* data = GetTreeItem(child);
        if (data && data->GetShape() == shape) {
            found = child;
        }
    }
    return found;
}

void TreeCtrl::SyncScreenItems(wxTreeItemId screenItem, Screen* screen)
{
    if (!screenItem.IsOk()) {
        return;
    }

    // The diagram's top-level shapes, looked up by identity: an item's shape may be an object
    // the diagram has already destroyed, so it is never touched. Nested shapes do not count:
    // after a rebuild one of them can live where a destroyed top-level shape lived.
    SerializableList list;
    TopLevelShapes(screen, list);
    std::vector<wxSFShapeBase*> shapes;
    shapes.reserve(list.GetCount());
    std::unordered_map<const xsSerializable*, size_t> placeOf(2 * list.GetCount());
    std::unordered_map<long, size_t> placeOfId(2 * list.GetCount());
    for (SerializableList::compatibility_iterator node = list.GetFirst(); node;
         node = node->GetNext()) {
        auto* shape = static_cast<wxSFShapeBase*>(node->GetData());
        placeOf.emplace(shape, shapes.size());
        placeOfId.emplace(shape->GetId(), shapes.size());
        shapes.push_back(shape);
    }

    // A restore rebuilds every shape object and numbers them anew. An item whose object is
    // still there keeps it; any other takes the rebuilt shape of its id and name, else the
    // next one of its name (a shape that came or went before others shifts their ids), else
    // the one of its id, so that the tree changes only where the diagram did.
    std::vector<TreeItem*> itemOf(shapes.size(), nullptr);
    struct Unmatched
    {
        wxTreeItemId item;
        TreeItem* data;
        wxString label;
    };
    std::vector<Unmatched> unmatched;
    for (const wxTreeItemId& child : ChildrenOf(screenItem)) {
        TreeItem* data = GetTreeItem(child);
        const auto place = data ? placeOf.find(data->GetShape()) : placeOf.end();
        if (place != placeOf.end() && !itemOf[place->second] &&
            shapes[place->second]->GetId() == data->GetShapeId()) {
            itemOf[place->second] = data;
        } else {
            unmatched.push_back({child, data, GetItemText(child)});
        }
    }
    if (!unmatched.empty()) {
        std::vector<wxString> labels(shapes.size());
        for (size_t i = 0; i < shapes.size(); ++i) {
            if (!itemOf[i]) {
                labels[i] = ShapeLabel(shapes[i]);
            }
        }
        // An item that takes a shape leaves the list of those still to place.
        const auto claim = [&](Unmatched& entry, size_t place) {
            entry.data->SetShape(shapes[place]);
            itemOf[place] = entry.data;
            entry.data = nullptr;
        };
        for (Unmatched& entry : unmatched) {
            const auto place =
                entry.data ? placeOfId.find(entry.data->GetShapeId()) : placeOfId.end();
            if (place != placeOfId.end() && !itemOf[place->second] &&
                labels[place->second] == entry.label) {
                claim(entry, place->second);
            }
        }
        std::unordered_map<wxString, std::vector<size_t>, wxStringHash, wxStringEqual>
            placesOfLabel;
        for (size_t i = 0; i < shapes.size(); ++i) {
            if (!itemOf[i]) {
                placesOfLabel[labels[i]].push_back(i);
            }
        }
        for (Unmatched& entry : unmatched) {
            const auto named = entry.data ? placesOfLabel.find(entry.label) : placesOfLabel.end();
            if (named == placesOfLabel.end()) {
                continue;
            }
            for (size_t place : named->second) {
                if (!itemOf[place]) {
                    claim(entry, place);
                    break;
                }
            }
        }
        for (auto entry = unmatched.rbegin(); entry != unmatched.rend(); ++entry) {
            const auto place =
                entry->data ? placeOfId.find(entry->data->GetShapeId()) : placeOfId.end();
            if (place != placeOfId.end() && !itemOf[place->second]) {
                claim(*entry, place->second);
            } else if (entry->data || !GetTreeItem(entry->item)) {
                Delete(entry->item);
            }
        }
    }

    // Kept items show their shape's name, and shapes without an item get one at the end.
    for (wxTreeItemId child : ChildrenOf(screenItem)) {
        const TreeItem* data = GetTreeItem(child);
        if (data && data->GetShape()) {
            const wxString label = ShapeLabel(data->GetShape());
            if (GetItemText(child) != label) {
                SetItemText(child, label);
            }
        }
    }
    for (size_t i = 0; i < shapes.size(); ++i) {
        if (!itemOf[i]) {
            AppendShapeItem(screenItem, shapes[i], screen);
        }
    }

    // The items listed in the diagram's order, the one the user sees on the canvas and in the
    // pages; sorted only when they are not so already.
    bool ordered = true;
    size_t last = 0;
    for (wxTreeItemId child : ChildrenOf(screenItem)) {
        const TreeItem* data = GetTreeItem(child);
        const auto found = data ? placeOf.find(data->GetShape()) : placeOf.end();
        if (found != placeOf.end()) {
            if (found->second < last) {
                ordered = false;
                break;
            }
            last = found->second;
        }
    }
    if (!ordered) {
        for (size_t i = 0; i < shapes.size(); ++i) {
            m_diagramOrder[shapes[i]] = i;
        }
        SortChildren(screenItem);
        m_diagramOrder.clear();
    }
}

int TreeCtrl::OnCompareItems(const wxTreeItemId& first, const wxTreeItemId& second)
{
    const TreeItem* firstData = GetTreeItem(first);
    const TreeItem* secondData = GetTreeItem(second);
    const auto firstPlace =
        firstData ? m_diagramOrder.find(firstData->GetShape()) : m_diagramOrder.end();
    const auto secondPlace =
        secondData ? m_diagramOrder.find(secondData->GetShape()) : m_diagramOrder.end();
    if (firstPlace == m_diagramOrder.end() || secondPlace == m_diagramOrder.end()) {
        return wxTreeCtrl::OnCompareItems(first, second);
    }
    return firstPlace->second < secondPlace->second
               ? -1
               : (firstPlace->second > secondPlace->second ? 1 : 0);
}

void TreeCtrl::OnItemActivated(wxTreeEvent& event)
{
    const wxTreeItemId item = event.GetItem();
    TreeItem* data = GetTreeItem(item);
    if (!data) {
        return;
    }

    if (data->GetKind() == TreeItem::SCREEN) {
        ShowScreenPage(item);
    } else if (wxSFShapeBase* shape = data->GetShape()) {
        shape->Select(true);
        shape->Refresh(false);
    }
}

void TreeCtrl::OnSelChanged(wxTreeEvent& event)
{
    if (SkipSelectionChange) {
        SkipSelectionChange = false;
        return;
    }

    if (m_followingPage) {
        ShowInGrid(event.GetItem());
        return;
    }
    ShowItem(event.GetItem());
}

void TreeCtrl::ShowItem(const wxTreeItemId& item)
{
    const TreeItem* data = GetTreeItem(item);
    if (!data || IsBeingDeleted()) {
        return;
    }
    {
        // A shape item's screen is its parent's; the page the notebook brings up now is the
        // one this item's screen already has or gets.
        const wxTreeItemId screenItem =
            data->GetKind() == TreeItem::SCREEN ? item : GetItemParent(item);
        const wxRecursionGuard changing(m_changingPage);
        m_mainFrame->OpenScreenPage(data->GetScreen(), screenItem);
    }
    ShowInGrid(item);
    ShowOnCanvas(item);
}

void TreeCtrl::ShowScreenPage(const wxTreeItemId& screenItem)
{
    const TreeItem* data = GetTreeItem(screenItem);
    if (data && data->GetKind() == TreeItem::SCREEN) {
        SelectAndShow(screenItem);
    }
}

void TreeCtrl::SelectAndShow(const wxTreeItemId& item)
{
    // Selecting the selected item again sends no selection change.
    if (GetSelection() == item && IsSelected(item)) {
        ShowItem(item);
    } else {
        SelectItem(item, true);
    }
}

void TreeCtrl::FollowPage(WorkPanel* page)
{
    if (m_changingPage || m_followingPage || !page) {
        return;
    }
    const wxTreeItemId screenItem = page->GetTreeItem();
    const TreeItem* data = GetTreeItem(screenItem);
    if (!data || data->GetPanel() != page) {
        return;
    }
    // A shape nested in another has no item of its own: the screen is shown then.
    wxTreeItemId item = screenItem;
    if (ScreenCanvas* canvas = page->GetCanvas()) {
        ShapeList selected;
        canvas->GetSelectedShapes(selected);
        if (selected.GetCount() == 1) {
            const wxTreeItemId shapeItem =
                FindShapeItem(selected.GetFirst()->GetData(), screenItem);
            if (shapeItem.IsOk()) {
                item = shapeItem;
            }
        }
    }
    const wxRecursionGuard following(m_followingPage);
    if (GetSelection() == item && IsSelected(item)) {
        ShowInGrid(item);
    } else {
        SelectItem(item, true);
    }
}

void TreeCtrl::ShowOnCanvas(const wxTreeItemId& item)
{
    const TreeItem* data = GetTreeItem(item);
    if (!data) {
        return;
    }
    WorkPanel* page = PageOf(item);
    if (ScreenCanvas* canvas = page ? page->GetCanvas() : nullptr) {
        canvas->SelectOnly(data->GetKind() == TreeItem::SCREEN ? nullptr : data->GetShape());
    }
}

void TreeCtrl::ShowInGrid(const wxTreeItemId& item)
{
    const TreeItem* data = GetTreeItem(item);
    if (!data) {
        return;
    }

    if (data->GetKind() == TreeItem::SCREEN) {
        m_propgrid->ShowScreen(data->GetScreen(), item, data->GetPanel());
    } else {
        m_propgrid->ShowShape(data->GetShape(), item, data->GetScreen(), PageOf(item));
    }
}

WorkPanel* TreeCtrl::PageOf(const wxTreeItemId& item) const
{
    const TreeItem* data = GetTreeItem(item);
    if (data && data->GetKind() != TreeItem::SCREEN) {
        data = GetTreeItem(GetItemParent(item));
    }
    return data ? data->GetPanel() : nullptr;
}

void TreeCtrl::OnItemRightClick(wxTreeEvent& event)
{
    RightClickedItem = event.GetItem();
    if (!GetTreeItem(RightClickedItem)) {
        // Nothing there to delete.
        return;
    }

    wxMenu menu;
    const int deleteId = menu.Append(wxID_ANY, wxT("Delete"), wxEmptyString)->GetId();
    // Bound only while the popup is shown: its command arrives before PopupMenu returns.
    Bind(wxEVT_MENU, &TreeCtrl::OnDelete, this, deleteId);
    PopupMenu(&menu, wxDefaultPosition);
    Unbind(wxEVT_MENU, &TreeCtrl::OnDelete, this, deleteId);
}

void TreeCtrl::OnDelete(wxCommandEvent&)
{
    TreeItem* data = GetTreeItem(RightClickedItem);
    Project* project = m_mainFrame->GetProject();
    if (!data || !project) {
        return;
    }

    // The control moves a selection that goes with the item while the item is half gone;
    // the grid shows the item it lands on once the deletion is over.
    const bool selectionGoes = IsSelectionWithin(RightClickedItem);
    SkipSelectionChange = selectionGoes;
    const bool screenGoes = data->GetKind() == TreeItem::SCREEN;
    WorkPanel* const pageBefore = m_mainFrame->GetSelectedPage();
    // The screen the selection moves to when no page is left to show.
    wxTreeItemId nextScreen;
    if (screenGoes) {
        nextScreen = GetNextSibling(RightClickedItem);
        if (!nextScreen.IsOk()) {
            nextScreen = GetPrevSibling(RightClickedItem);
        }
        // The page the notebook selects in place of the screen's is followed once the
        // screen's items are gone.
        const wxRecursionGuard changing(m_changingPage);
        m_mainFrame->CloseScreenPage(data->GetPanel());
        project->RemoveChild(data->GetScreen());
    } else if (data->GetScreen() && data->GetScreen()->GetDiagramManager()) {
        data->GetScreen()->GetDiagramManager()->RemoveShape(data->GetShape(), true);
        // On an open page the deletion is one undo step, as a delete on the canvas is.
        WorkPanel* page = PageOf(RightClickedItem);
        if (ScreenCanvas* canvas = page ? page->GetCanvas() : nullptr) {
            canvas->SaveCanvasState();
        }
    }
    project->SetModified(true);
    m_propgrid->Clear();
    // A copy: the deletion resets the global that names the item.
    const wxTreeItemId item = RightClickedItem;
    Delete(item);
    if (selectionGoes) {
        SkipSelectionChange = false;
    }
    WorkPanel* const pageAfter = m_mainFrame->GetSelectedPage();
    if (screenGoes && pageAfter && (selectionGoes || pageAfter != pageBefore)) {
        FollowPage(pageAfter);
    } else if (screenGoes && selectionGoes && !GetSelection().IsOk() && nextScreen.IsOk()) {
        // Selected now, before the control picks an item at idle time: with no page open,
        // the grid shows that screen and no page opens for it.
        const wxRecursionGuard following(m_followingPage);
        SelectItem(nextScreen, true);
    } else if (selectionGoes) {
        ShowInGrid(GetSelection());
        ShowOnCanvas(GetSelection());
    }
}

bool TreeCtrl::IsSelectionWithin(const wxTreeItemId& item) const
{
    for (wxTreeItemId selected = GetSelection(); selected.IsOk();
         selected = GetItemParent(selected)) {
        if (selected == item) {
            return true;
        }
    }
    return false;
}

void TreeCtrl::OnItemDeleted(wxTreeEvent& event)
{
    event.Skip();
    const wxTreeItemId item = event.GetItem();
    if (item == RightClickedItem) {
        RightClickedItem.Unset();
    }
    // While the frame goes, the grid may already be gone; the frame empties it itself then.
    if (IsBeingDeleted()) {
        return;
    }
    // The grid must not keep a screen or shape whose item goes: it is leaving the project.
    if (m_propgrid && m_propgrid->GetPropgridSelection().GetItem() == item) {
        m_propgrid->Clear();
    }
    // Nor may a page outlive its screen's item, which it unlinks itself from as it goes.
    const TreeItem* data = GetTreeItem(item);
    if (data && data->GetKind() == TreeItem::SCREEN && data->GetPanel()) {
        m_mainFrame->CloseScreenPage(data->GetPanel());
    }
}
