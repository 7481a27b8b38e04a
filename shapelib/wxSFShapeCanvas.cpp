#include "shapelib/wxSFShapeCanvas.h"

#include "shapelib/wxSFCanvasHistory.h"

// Interim bodies: the interactive code lands once the shape classes build.

bool wxSFShapeCanvas::m_enableGC = false;

wxIMPLEMENT_DYNAMIC_CLASS(wxSFShapeCanvas, wxScrolledWindow);

wxSFShapeCanvas::wxSFShapeCanvas() { Init(); }

wxSFShapeCanvas::wxSFShapeCanvas(wxSFDiagramManager* manager, wxWindow* parent, wxWindowID id,
                                 const wxPoint& pos, const wxSize& size, long style)
{
    Init();
    Create(parent, id, pos, size, style);
    SetDiagramManager(manager);
}

wxSFShapeCanvas::~wxSFShapeCanvas() {}

void wxSFShapeCanvas::Init()
{
    m_backgroundColour = wxColour(240, 240, 240);
    m_gradientFrom = wxColour(240, 240, 240);
    m_gradientTo = wxColour(200, 200, 255);
    m_hoverColour = wxColour(120, 120, 255);
    m_gridSize = wxSize(10, 10);
    m_gridColour = wxColour(200, 200, 200);
    m_shadowOffset = wxRealPoint(4, 4);
    m_shadowFill = wxBrush(wxColour(150, 150, 150, 128), wxBRUSHSTYLE_SOLID);
    m_history.reset(new wxSFCanvasHistory(this));
}

bool wxSFShapeCanvas::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                             const wxSize& size, long style, const wxString& name)
{
    return wxScrolledWindow::Create(parent, id, pos, size, style, name);
}

void wxSFShapeCanvas::SetDiagramManager(wxSFDiagramManager* manager) { m_manager = manager; }
void wxSFShapeCanvas::SetHoverColour(const wxColour& col) { m_hoverColour = col; }
void wxSFShapeCanvas::ShowShadows(bool, SHADOWMODE) {}
wxPoint wxSFShapeCanvas::DP2LP(const wxPoint& pos) const { return pos; }
wxRect wxSFShapeCanvas::DP2LP(const wxRect& rct) const { return rct; }
wxPoint wxSFShapeCanvas::LP2DP(const wxPoint& pos) const { return pos; }
wxRect wxSFShapeCanvas::LP2DP(const wxRect& rct) const { return rct; }
wxPoint wxSFShapeCanvas::FitPositionToGrid(const wxPoint& pos) const { return pos; }
void wxSFShapeCanvas::SetScale(double scale) { m_scale = scale > 0 ? scale : 1.0; }
void wxSFShapeCanvas::SetScaleToViewAll() {}
void wxSFShapeCanvas::ScrollToShape(wxSFShapeBase*) {}
void wxSFShapeCanvas::UpdateVirtualSize() {}
wxRect wxSFShapeCanvas::GetTotalBoundingBox() const { return wxRect(); }
wxRect wxSFShapeCanvas::GetSelectionBB() { return wxRect(); }
void wxSFShapeCanvas::MoveShapesFromNegatives() {}
void wxSFShapeCanvas::CenterShapes() {}
void wxSFShapeCanvas::UpdateMultieditSize() {}
void wxSFShapeCanvas::SaveCanvasState() {}
void wxSFShapeCanvas::Undo() {}
void wxSFShapeCanvas::Redo() {}
bool wxSFShapeCanvas::CanUndo() const { return false; }
bool wxSFShapeCanvas::CanRedo() const { return false; }
void wxSFShapeCanvas::ClearCanvasHistory() {}
void wxSFShapeCanvas::Copy() {}
void wxSFShapeCanvas::Cut() {}
void wxSFShapeCanvas::Paste() {}
bool wxSFShapeCanvas::CanCopy() { return false; }
bool wxSFShapeCanvas::CanCut() { return false; }
bool wxSFShapeCanvas::CanPaste() { return false; }
void wxSFShapeCanvas::SelectAll() {}
void wxSFShapeCanvas::DeselectAll() {}
void wxSFShapeCanvas::HideAllHandles() {}
void wxSFShapeCanvas::GetSelectedShapes(ShapeList&) {}
void wxSFShapeCanvas::ValidateSelection(ShapeList&) {}
void wxSFShapeCanvas::HideMultiselectionBox() {}
void wxSFShapeCanvas::AlignSelected(HALIGN, VALIGN) {}
bool wxSFShapeCanvas::CanAlignSelected() { return false; }
wxSFShapeBase* wxSFShapeCanvas::GetShapeUnderCursor(SEARCHMODE) { return nullptr; }
void wxSFShapeCanvas::UpdateShapeUnderCursorCache(const wxPoint&) {}
wxSFShapeBase* wxSFShapeCanvas::GetShapeAtPosition(const wxPoint&, int, SEARCHMODE) { return nullptr; }
void wxSFShapeCanvas::GetShapesAtPosition(const wxPoint&, ShapeList&) {}
void wxSFShapeCanvas::GetShapesInside(const wxRect&, ShapeList&) {}
wxSFShapeHandle* wxSFShapeCanvas::GetTopmostHandleAtPosition(const wxPoint&) { return nullptr; }
void wxSFShapeCanvas::RemoveFromTemporaries(wxSFShapeBase*) {}
void wxSFShapeCanvas::ClearTemporaries() {}
void wxSFShapeCanvas::InvalidateRect(const wxRect&) {}
void wxSFShapeCanvas::InvalidateVisibleRect() {}
void wxSFShapeCanvas::RefreshInvalidatedRect() {}
void wxSFShapeCanvas::RefreshCanvas(bool, const wxRect&) {}
void wxSFShapeCanvas::DrawBackground(wxDC&, bool) {}
void wxSFShapeCanvas::DrawContent(wxDC&, bool) {}
void wxSFShapeCanvas::DrawForeground(wxDC&, bool) {}
void wxSFShapeCanvas::OnLeftDown(wxMouseEvent&) {}
void wxSFShapeCanvas::OnLeftUp(wxMouseEvent&) {}
void wxSFShapeCanvas::OnRightDown(wxMouseEvent&) {}
void wxSFShapeCanvas::OnRightUp(wxMouseEvent&) {}
void wxSFShapeCanvas::OnLeftDoubleClick(wxMouseEvent&) {}
void wxSFShapeCanvas::OnRightDoubleClick(wxMouseEvent&) {}
void wxSFShapeCanvas::OnMouseMove(wxMouseEvent&) {}
void wxSFShapeCanvas::OnMouseWheel(wxMouseEvent&) {}
void wxSFShapeCanvas::OnKeyDown(wxKeyEvent&) {}
void wxSFShapeCanvas::OnPaste(const ShapeList&) {}
void wxSFShapeCanvas::OnUpdateVirtualSize(wxRect&) {}
void wxSFShapeCanvas::DeleteSelectedShapes() {}
void wxSFShapeCanvas::MoveSelectedShapes(int, int) {}
