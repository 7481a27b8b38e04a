/*
 * Canvas for one screen, built on wxSFShapeCanvas over the diagram manager it is given, with
 * pointers to its work panel, tree item, screen and project. Undo, redo and cut call the base
 * canvas's commands. The mouse, key and paste overrides pass their events straight to the base
 * canvas, so selection and dragging work as the library does them.
 */
#include "editor/ScreenCanvas.h"

#include "editor/MainApp.h"
#include "editor/MainFrame.h"
#include "shapelib/SFEvents.h"

ScreenCanvas::ScreenCanvas(WorkPanel* panel, wxTreeItemId screenItem, Screen* screen,
                           Project* project, wxSFDiagramManager* manager, wxWindow* parent,
                           wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxSFShapeCanvas(manager, parent, id, pos, size, wxBORDER_STATIC)
    , m_mainFrame(static_cast<MainFrame*>(wxGetApp().GetTopWindow()))
    , m_workPanel(panel)
    , m_screenItem(screenItem)
    , m_screen(screen)
    , m_project(project)
    , m_lastClickedShape(nullptr)
{
}

ScreenCanvas::~ScreenCanvas()
{
    // The canvas lets go of the diagram manager before the base canvas is destroyed.
    SetDiagramManager(nullptr);
}

void ScreenCanvas::UndoChange() { Undo(); }
void ScreenCanvas::RedoChange() { Redo(); }
void ScreenCanvas::CutSelected() { Cut(); }
bool ScreenCanvas::SaveImage(const wxString&, wxBitmapType) { return false; }
// Forwarding to the base keeps the library's selection, dragging and key handling.
void ScreenCanvas::OnLeftDown(wxMouseEvent& event) { wxSFShapeCanvas::OnLeftDown(event); }
void ScreenCanvas::OnLeftUp(wxMouseEvent& event) { wxSFShapeCanvas::OnLeftUp(event); }
void ScreenCanvas::OnRightDown(wxMouseEvent& event) { wxSFShapeCanvas::OnRightDown(event); }
void ScreenCanvas::OnKeyDown(wxKeyEvent& event) { wxSFShapeCanvas::OnKeyDown(event); }
void ScreenCanvas::OnPaste(const ShapeList& pasted) { wxSFShapeCanvas::OnPaste(pasted); }
wxSFShapeBase* ScreenCanvas::AddBitmapShape(wxMouseEvent&) { return nullptr; }
wxSFShapeBase* ScreenCanvas::AddTextShape(wxMouseEvent&) { return nullptr; }
wxSFShapeBase* ScreenCanvas::AddButtonShape(wxMouseEvent&) { return nullptr; }
void ScreenCanvas::SelectShapeInTree(wxSFShapeBase*) {}
void ScreenCanvas::RemoveSelectedFromTree() {}
void ScreenCanvas::OnShapeDragEnd(wxSFShapeMouseEvent&) {}
void ScreenCanvas::OnMenuCut(wxCommandEvent&) {}
void ScreenCanvas::OnMenuCopy(wxCommandEvent&) {}
void ScreenCanvas::OnMenuPaste(wxCommandEvent&) {}
void ScreenCanvas::OnMenuDelete(wxCommandEvent&) {}
void ScreenCanvas::OnMenuAlignLeft(wxCommandEvent&) {}
void ScreenCanvas::OnMenuAlignRight(wxCommandEvent&) {}
void ScreenCanvas::OnMenuAlignTop(wxCommandEvent&) {}
void ScreenCanvas::OnMenuAlignBottom(wxCommandEvent&) {}
