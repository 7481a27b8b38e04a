#ifndef MIRVALO_EDITOR_SCREENCANVAS_H
#define MIRVALO_EDITOR_SCREENCANVAS_H

#include "shapelib/wxSFShapeCanvas.h"

#include <wx/treebase.h>

class MainFrame;
class Project;
class Screen;
class WorkPanel;
class wxSFShapeMouseEvent;

// The window in which one screen is drawn: the library's canvas over the screen's diagram,
// with the drawing tools, the links to the screens tree and the property grid, the drag
// clamp, the context menu and the image export.
class ScreenCanvas : public wxSFShapeCanvas
{
public:
    // `screenItem` is the screen's tree item, or invalid for the image export's page.
    ScreenCanvas(WorkPanel* panel, wxTreeItemId screenItem, Screen* screen, Project* project,
                 wxSFDiagramManager* manager, wxWindow* parent, wxWindowID id,
                 const wxPoint& pos, const wxSize& size);
    ~ScreenCanvas() override;

    // One step back or forward, then the tree, the grid and the native buttons in step.
    void UndoChange();
    void RedoChange();
    // The selected shapes' tree items go, then the shapes to the clipboard.
    void CutSelected();
    // Draws the whole diagram at the window's pixel size into an image file.
    bool SaveImage(const wxString& path, wxBitmapType type);

protected:
    void OnLeftDown(wxMouseEvent& event) override;
    void OnLeftUp(wxMouseEvent& event) override;
    void OnRightDown(wxMouseEvent& event) override;
    void OnKeyDown(wxKeyEvent& event) override;
    void OnPaste(const ShapeList& pasted) override;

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

    MainFrame* m_mainFrame;
    WorkPanel* m_workPanel;
    wxTreeItemId m_screenItem;
    Screen* m_screen;
    Project* m_project;
    wxSFShapeBase* m_lastClickedShape;
};

#endif
