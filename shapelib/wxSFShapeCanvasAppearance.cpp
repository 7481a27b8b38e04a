// The canvas's appearance and view: the hover colour and shadows of its shapes, the zoom
// and the coordinates it maps between, scrolling and the virtual size.
#include "shapelib/wxSFShapeCanvas.h"

#include "shapelib/wxSFBitmapShape.h"
#include "shapelib/wxSFDiagramManager.h"
#include "shapelib/wxSFMultiSelRect.h"
#include "shapelib/wxSFShapeBase.h"

#include <algorithm>
#include <cmath>

// ----- appearance -----

void wxSFShapeCanvas::SetHoverColour(const wxColour& col)
{
    m_hoverColour = col;
    if (!m_manager)
        return;
    ShapeList shapes;
    m_manager->GetShapes(CLASSINFO(wxSFShapeBase), shapes);
    for (wxSFShapeBase* shape : shapes)
        shape->SetHoverColour(col);
}

// shadowTOPMOST skips every shape that has a parent shape, so only top-level shapes change; any
// other mode changes all shapes, nested ones included. Hiding shadows just removes the style flag.
void wxSFShapeCanvas::ShowShadows(bool show, SHADOWMODE mode)
{
    if (!m_manager)
        return;
    ShapeList shapes;
    m_manager->GetShapes(CLASSINFO(wxSFShapeBase), shapes);
    for (wxSFShapeBase* shape : shapes) {
        if (mode == shadowTOPMOST && shape->GetParentShape())
            continue;
        if (show)
            shape->AddStyle(wxSFShapeBase::sfsSHOW_SHADOW);
        else
            shape->RemoveStyle(wxSFShapeBase::sfsSHOW_SHADOW);
    }
}

// ----- coordinates -----

wxPoint wxSFShapeCanvas::DP2LP(const wxPoint& pos) const
{
    // The scroll offset is added back first and the scale divided out second. For example, at
    // scale 2 with the view scrolled 100 px right, device x 50 unscrolls to 150 and becomes
    // logical 75. The int casts truncate toward zero.
    const wxPoint unscrolled = CalcUnscrolledPosition(pos);
    return wxPoint(static_cast<int>(unscrolled.x / m_scale),
                   static_cast<int>(unscrolled.y / m_scale));
}

wxRect wxSFShapeCanvas::DP2LP(const wxRect& rct) const
{
    // Only the corner passes through scrolling; the size is just divided by the scale, so a 40x20
    // device rect at scale 2 is 20x10 logical.
    return wxRect(DP2LP(rct.GetPosition()), wxSize(static_cast<int>(rct.width / m_scale),
                                                   static_cast<int>(rct.height / m_scale)));
}

// The exact inverse of DP2LP (up to rounding): scaled first, then scrolled.
wxPoint wxSFShapeCanvas::LP2DP(const wxPoint& pos) const
{
    // The scroll offset is in device pixels, so it is subtracted only after zooming. For example,
    // logical 75 at scale 2 is 150, and the 100 px scroll brings it back to device 50.
    return CalcScrolledPosition(
        wxPoint(static_cast<int>(pos.x * m_scale), static_cast<int>(pos.y * m_scale)));
}

wxRect wxSFShapeCanvas::LP2DP(const wxRect& rct) const
{
    return wxRect(LP2DP(rct.GetPosition()), wxSize(static_cast<int>(rct.width * m_scale),
                                                   static_cast<int>(rct.height * m_scale)));
}

wxPoint wxSFShapeCanvas::FitPositionToGrid(const wxPoint& pos) const
{
    // With the grid off, or a grid size of zero or less (which would divide by zero), the point is
    // returned unchanged.
    if (!ContainsStyle(sfsGRID_USE) || m_gridSize.x <= 0 || m_gridSize.y <= 0)
        return pos;
    // Integer division snaps down to the grid line at or below the point: with a 10 px grid, 37
    // becomes 30. Negative values truncate toward zero, so -37 becomes -30.
    return wxPoint(pos.x / m_gridSize.x * m_gridSize.x, pos.y / m_gridSize.y * m_gridSize.y);
}

void wxSFShapeCanvas::SetScale(double scale)
{
    // Zero, negative, NaN and infinite scales all fall back to 1.0; NaN fails the > 0 test.
    if (!(scale > 0) || !std::isfinite(scale))
        scale = 1.0;
    m_scale = scale;

    // Without a graphics context bitmaps are resampled to the scale instead of being
    // stretched while drawing.
    if (m_manager && !m_enableGC) {
        // A zoom is a view change; it does not modify the diagram.
        const bool modified = m_manager->IsModified();
        ShapeList bitmaps;
        m_manager->GetShapes(CLASSINFO(wxSFBitmapShape), bitmaps);
        for (wxSFShapeBase* shape : bitmaps)
            shape->Scale(1, 1);
        // Puts back the flag the resampling may have set, so zooming alone never marks the diagram
        // modified.
        m_manager->SetModified(modified);
    }
    // The virtual size is the bounding box times the scale, so it must be recomputed after every
    // zoom.
    UpdateVirtualSize();
    Refresh(false);
}

void wxSFShapeCanvas::SetScaleToViewAll()
{
    const wxRect box = GetTotalBoundingBox();
    const wxSize client = GetClientSize();
    // Nothing is fitted when the shapes end at or before the origin or the window has no area;
    // this also keeps both divisions below from dividing by zero.
    if (box.GetRight() <= 0 || box.GetBottom() <= 0 || client.x <= 0 || client.y <= 0)
        return;
    // The fit covers the area from the origin to the far edge of the shapes, not just their box.
    // For example, a 600x300 client with shapes ending at 1200,300 gives sx 0.5 and sy 1, so the
    // scale is 0.5.
    const double sx = double(client.x) / box.GetRight();
    const double sy = double(client.y) / box.GetBottom();
    SetScale(std::min(sx, sy));
}

void wxSFShapeCanvas::ScrollToShape(wxSFShapeBase* shape)
{
    if (!shape)
        return;
    int ux = 0, uy = 0;
    GetScrollPixelsPerUnit(&ux, &uy);
    // Without scroll units the window cannot scroll, and the divisions below need units above
    // zero.
    if (ux <= 0 || uy <= 0)
        return;
    const wxSize client = GetClientSize();
    const wxRealPoint centre = shape->GetCenter();
    // Centres the shape in the window: the logical centre times the scale gives a device position,
    // minus half the client size. For example, centre x 400 at scale 1.5 in an 800 px window gives
    // 600 - 400 = 200 px, which is 20 units at 10 px per unit.
    const int x = static_cast<int>(centre.x * m_scale) - client.x / 2;
    const int y = static_cast<int>(centre.y * m_scale) - client.y / 2;
    // Targets before the origin clamp to unit 0.
    Scroll(std::max(0, x / ux), std::max(0, y / uy));
}

wxSFShapeBase* wxSFShapeCanvas::GetShapeOfChildWindow(const wxMouseEvent& WXUNUSED(event))
{
    // The base canvas never reports a child window over a shape, so the input handlers fall back
    // to hit-testing by position.
    return nullptr;
}

void wxSFShapeCanvas::SetCanFocus(bool WXUNUSED(canFocus))
{
    // The argument is ignored; the canvas is always made focusable.
    wxScrolledWindow::SetCanFocus(true);
}

void wxSFShapeCanvas::SetFocus()
{
    // The window's own focus, not the container's, which hands it to a child.
    wxWindow::SetFocus();
}

void wxSFShapeCanvas::UpdateVirtualSize()
{
    // A canvas that does not scroll shows exactly its window: no area beyond it to scroll to.
    if (!m_scrolls) {
        SetVirtualSize(0, 0);
        return;
    }
    wxRect virtRct = GetTotalBoundingBox();
    // Derived canvases may change the rectangle here before it is used; the base hook leaves it as
    // it is.
    OnUpdateVirtualSize(virtRct);
    // An empty diagram still gets a 500x500 area. Otherwise the area runs from the origin to the
    // far edge of the shapes, scaled: a box ending at 800,600 at scale 0.5 gives 400x300.
    if (virtRct.IsEmpty())
        SetVirtualSize(500, 500);
    else
        SetVirtualSize(static_cast<int>(virtRct.GetRight() * m_scale),
                       static_cast<int>(virtRct.GetBottom() * m_scale));
}

wxRect wxSFShapeCanvas::GetTotalBoundingBox() const
{
    wxRect total;
    if (!m_manager)
        return total;
    ShapeList shapes;
    m_manager->GetShapes(CLASSINFO(wxSFShapeBase), shapes);
    for (wxSFShapeBase* shape : shapes) {
        const wxRect box = shape->GetBoundingBox();
        // The first box is taken as it is rather than being unioned with the empty starting
        // rectangle at 0,0.
        total = total.IsEmpty() ? box : total.Union(box);
    }
    return total;
}

wxRect wxSFShapeCanvas::GetSelectionBB()
{
    // bb is passed by reference to each selected shape together with the self and children flags;
    // with no selection it comes back empty.
    wxRect bb;
    ShapeList selection;
    GetSelectedShapes(selection);
    for (wxSFShapeBase* shape : selection)
        shape->GetCompleteBoundingBox(bb, wxSFShapeBase::bbSELF | wxSFShapeBase::bbCHILDREN);
    return bb;
}

void wxSFShapeCanvas::MoveShapesFromNegatives()
{
    if (m_manager)
        m_manager->MoveShapesFromNegatives();
}

void wxSFShapeCanvas::CenterShapes()
{
    if (!m_manager)
        return;
    const wxRect box = GetTotalBoundingBox();
    const wxSize client = GetClientSize();
    // The offset centres the total box in the visible area, measured in logical units. For
    // example, a 1000 px client at scale 2 is 500 logical units wide, and a box 200 wide at x 50
    // gives dx = (500 - 200) / 2 - 50 = 100.
    const double dx = (client.x / m_scale - box.width) / 2 - box.x;
    const double dy = (client.y / m_scale - box.height) / 2 - box.y;
    // Only the root's direct children are moved; nested shapes keep their positions relative to
    // these.
    for (SerializableList::compatibility_iterator node =
             m_manager->GetRootItem()->GetFirstChildNode();
         node; node = node->GetNext()) {
        if (wxSFShapeBase* shape = dynamic_cast<wxSFShapeBase*>(node->GetData()))
            shape->MoveBy(dx, dy);
    }
    // When the window is smaller than the diagram the offset is negative and can push shapes past
    // the origin, so they are moved back before the virtual size is recomputed.
    MoveShapesFromNegatives();
    UpdateVirtualSize();
    Refresh(false);
}

void wxSFShapeCanvas::UpdateMultieditSize()
{
    // The multi-selection box surrounds the selection with a margin of sfDEFAULT_ME_OFFSET on
    // every side.
    const wxRect bb = GetSelectionBB().Inflate(sfDEFAULT_ME_OFFSET);
    m_multiEdit->SetRelativePosition(bb.x, bb.y);
    m_multiEdit->SetRectSize(bb.width, bb.height);
}
