#ifndef MIRVALO_EDITOR_SCREENCANVAS_H
#define MIRVALO_EDITOR_SCREENCANVAS_H

#include "shapelib/wxSFShapeCanvas.h"

#include <wx/recguard.h>
#include <wx/treebase.h>
#include <wx/weakref.h>

class ButtonShape;
class KeptButtons;
class MainFrame;
class Project;
class Propgrid;
class Screen;
class TreeCtrl;
class WorkPanel;
class wxSFShapeMouseEvent;

// The window in which one screen is drawn: shapelib's canvas over the screen's diagram,
// with the drawing tools, the links to the screens tree and the property grid, the drag
// clamp, the context menu and the image export.
class ScreenCanvas : public wxSFShapeCanvas
{
public:
    // `screenItem` is the screen's tree item, or invalid for a page outside the notebook.
    ScreenCanvas(WorkPanel* panel, wxTreeItemId screenItem, Screen* screen, Project* project,
                 wxSFDiagramManager* manager, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                 const wxSize& size);
    ~ScreenCanvas() override;

    // One step back or forward, then the tree, the grid and the native buttons in step.
    void UndoChange();
    void RedoChange();
    // The selected shapes' tree items go, then the shapes to the clipboard.
    void CutSelected();
    // Aligns the selected shapes; the grid shows where its shape went.
    void Align(HALIGN halign, VALIGN valign);
    // A shape chosen outside the canvas (in the tree) becomes its one selected shape, with
    // its handles; null leaves no shape selected. Nothing changes while the canvas itself
    // changes the tree.
    void SelectOnly(wxSFShapeBase* shape);
    // Draws the screen at the window's pixel size into an image file.
    bool SaveImage(const wxString& path, wxBitmapType type);
    // The same image, encoded in `type` into `data`. It shows the screen as it looks at
    // 100 %: every button with the native look and its label, and no selection, handles or
    // hover marks.
    bool EncodeImage(wxBitmapType type, wxMemoryBuffer& data);

protected:
    void OnLeftDown(wxMouseEvent& event) override;
    void OnLeftUp(wxMouseEvent& event) override;
    void OnRightDown(wxMouseEvent& event) override;
    void OnKeyDown(wxKeyEvent& event) override;
    void OnPaste(const ShapeList& pasted) override;
    wxSFShapeBase* GetShapeOfChildWindow(const wxMouseEvent& event) override;

private:
    wxSFShapeBase* AddBitmapShape(wxMouseEvent& event);
    wxSFShapeBase* AddTextShape(wxMouseEvent& event);
    wxSFShapeBase* AddButtonShape(wxMouseEvent& event);
    void SelectShapeInTree(wxSFShapeBase* shape);
    void RemoveSelectedFromTree();

    void OnShapeDragEnd(wxSFShapeMouseEvent& event);
    void OnMenuCut(wxCommandEvent& event);
    void OnMenuCopy(wxCommandEvent& event);
    void OnMenuPaste(wxCommandEvent& event);
    void OnMenuDelete(wxCommandEvent& event);
    void OnMenuAlignLeft(wxCommandEvent& event);
    void OnMenuAlignRight(wxCommandEvent& event);
    void OnMenuAlignTop(wxCommandEvent& event);
    void OnMenuAlignBottom(wxCommandEvent& event);

    wxSFShapeBase* AddToolShape(wxClassInfo* type, const wxPoint& pos);
    // The shape's name data and its tree item.
    void FinishToolShape(wxSFShapeBase* shape, const wxString& name);
    // Null for a page outside the notebook, which has no tree item.
    TreeCtrl* GetTree() const;
    Propgrid* GetGrid() const;
    // m_lastClickedShape while its shape is still in the diagram, else null (and cleared).
    wxSFShapeBase* LastClickedShape();
    void ShowLastClickedInGrid();
    // After a change on the canvas: when the grid shows a shape of this diagram, it shows
    // where the shape is now and how large.
    void ShowChangeInGrid();
    // After shapes left the diagram: neither the last click nor the grid keeps one of them.
    void ForgetRemovedShapes();
    void RestoreItemsOfKeptShapes(const ShapeList& selection);
    // After a restore: tree, grid, pictures, and the kept native buttons for the new shapes.
    void AfterRestore(KeptButtons& buttons);
    // Button shapes show the modification fill, not a native button, when zoomed.
    void UpdateControlLooks();
    void GiveBackManager(wxSFDiagramManager* manager);

    MainFrame* m_mainFrame;
    WorkPanel* m_workPanel;
    wxTreeItemId m_screenItem;
    Screen* m_screen;
    // The open project: kept with the canvas, which reads nothing of it itself.
    [[maybe_unused]] Project* m_project;
    wxSFShapeBase* m_lastClickedShape;
    // Non-zero while the canvas changes the tree (selects, deletes or syncs items; each
    // change holds a wxRecursionGuard on it), whose selection changes then come from the
    // canvas and are not taken back by SelectOnly.
    wxRecursionGuardFlag m_changingTree;
    // The canvas that showed the diagram before this one took it over.
    wxWeakRef<wxSFShapeCanvas> m_previousCanvas;
};

#endif
