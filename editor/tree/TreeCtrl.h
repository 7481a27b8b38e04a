#ifndef MIRVALO_EDITOR_TREECTRL_H
#define MIRVALO_EDITOR_TREECTRL_H

#include <wx/recguard.h>
#include <wx/treectrl.h>

#include <unordered_map>
#include <vector>

class MainFrame;
class Project;
class Propgrid;
class Screen;
class TreeItem;
class WorkPanel;
class wxSFShapeBase;

// The item of the last right click, read by the popup's "Delete".
extern wxTreeItemId RightClickedItem;
// Set by a delete from the tree that takes the selected item along; swallows the selection
// change that follows.
extern bool SkipSelectionChange;

// The "Screens" pane: the open project's screens below a hidden root, each with the
// top-level shapes of its diagram below it.
class TreeCtrl : public wxTreeCtrl
{
public:
    // Created by the main frame's constructor after its property grid exists.
    TreeCtrl(wxWindow* parent, const wxSize& size);
    ~TreeCtrl() override;

    // Fills the empty tree from the project and opens the index screen's page.
    void Populate(Project* project);

    // The child of `screenItem` whose item holds `shape`, or an invalid id.
    wxTreeItemId FindShapeItem(wxSFShapeBase* shape, wxTreeItemId screenItem);

    // After the canvas restored a state or a drag moved shapes into or out of others: drops
    // the items of shapes that are no longer at the diagram's top level, appends items for the
    // top-level shapes that have none, and lists them all in the diagram's order. A shape that
    // a restore rebuilt keeps the item of the shape with its id.
    void SyncScreenItems(wxTreeItemId screenItem, Screen* screen);
    // Selects the item and shows it, also when the item is already selected: its screen's
    // page is opened or selected, the grid shows the screen or the shape, and the canvas
    // selects the shape alone.
    void SelectAndShow(const wxTreeItemId& item);
    // Opens or selects the screen item's page and selects the item: the notebook, the tree
    // and the grid show the screen.
    void ShowScreenPage(const wxTreeItemId& screenItem);
    // After the notebook selected `page` (null: none): the tree selects, and the grid shows,
    // the one shape selected on its canvas, or else its screen. The canvas keeps its
    // selection. Nothing happens while the tree itself brings a page up.
    void FollowPage(WorkPanel* page);

protected:
    // Orders a screen's shape items as the diagram orders their shapes (see SyncScreenItems).
    int OnCompareItems(const wxTreeItemId& first, const wxTreeItemId& second) override;

private:
    void OnItemActivated(wxTreeEvent& event);
    void OnSelChanged(wxTreeEvent& event);
    void OnItemRightClick(wxTreeEvent& event);
    void OnDelete(wxCommandEvent& event);
    void OnItemDeleted(wxTreeEvent& event);
    // Opens or selects the page of the item's screen, then shows the item in the grid and on
    // the canvas: every shape the grid shows is one of the selected page's.
    void ShowItem(const wxTreeItemId& item);
    // Shows the item's screen or shape in the property grid.
    void ShowInGrid(const wxTreeItemId& item);
    // The open canvas of the item's screen selects the item's shape alone, or no shape for a
    // screen item.
    void ShowOnCanvas(const wxTreeItemId& item);

    // The item's data, or null for the hidden root and for an invalid item.
    TreeItem* GetTreeItem(const wxTreeItemId& item) const;
    // The open page of the screen of a screen item or a shape item, or null.
    WorkPanel* PageOf(const wxTreeItemId& item) const;
    bool IsSelectionWithin(const wxTreeItemId& item) const;
    std::vector<wxTreeItemId> ChildrenOf(const wxTreeItemId& parent) const;
    void AppendShapeItem(const wxTreeItemId& screenItem, wxSFShapeBase* shape, Screen* screen);

    MainFrame* m_mainFrame;
    Propgrid* m_propgrid;
    // Non-zero while the tree opens, selects or closes a page itself: the notebook's page
    // change that follows is the tree's own and is not followed back.
    wxRecursionGuardFlag m_changingPage;
    // Non-zero while the tree follows the notebook's page: its selection change is shown in
    // the grid only, and no page is brought up in return.
    wxRecursionGuardFlag m_followingPage;
    // The place of each top-level shape in its diagram, while SyncScreenItems sorts.
    std::unordered_map<const wxSFShapeBase*, size_t> m_diagramOrder;
};

#endif
