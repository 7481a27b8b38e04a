/*
 * Draws the dotted multiple-selection frame and makes dragging its handles rescale the selection.
 * The constructor sets it up as a hidden, already selected shape that has handles and is left out
 * of serialization. OnHandle records the frame's position and size, lets the base class resize it,
 * then applies the same ratios to each selected shape. Every draw state paints the same two-layer
 * frame, and no shadow is drawn.
 */
#include "shapelib/wxSFMultiSelRect.h"

#include "shapelib/wxSFShapeCanvas.h"

XS_IMPLEMENT_CLONABLE_CLASS(wxSFMultiSelRect, wxSFRectShape);

wxSFMultiSelRect::wxSFMultiSelRect()
{
    SetStyle(sfsSIZE_CHANGE | sfsSHOW_HANDLES);
    SetBorder(wxPen(wxColour(100, 100, 100), 1, wxPENSTYLE_DOT));
    SetFill(*wxTRANSPARENT_BRUSH);
    EnableSerialization(false);
    CreateHandles();
    Select(true);
    Show(false);
}

wxSFMultiSelRect::~wxSFMultiSelRect() = default;

void wxSFMultiSelRect::OnBeginHandle(wxSFShapeHandle& handle)
{
    wxSFRectShape::OnBeginHandle(handle);
}

void wxSFMultiSelRect::OnHandle(wxSFShapeHandle& handle)
{
    wxSFShapeCanvas* canvas = GetParentCanvas();
    const wxRealPoint oldPos = GetAbsolutePosition();
    const wxRealPoint oldSize = GetRectSize();

    wxSFRectShape::OnHandle(handle);

    const wxRealPoint newPos = GetAbsolutePosition();
    const wxRealPoint newSize = GetRectSize();
    // A zero or negative size on either side would make a ratio divide by zero or flip shapes, so
    // nothing is scaled.
    if (!canvas || oldSize.x <= 0 || oldSize.y <= 0 || newSize.x <= 0 || newSize.y <= 0)
        return;

    // For example, a width going from 100 to 150 gives sx 1.5.
    const double sx = newSize.x / oldSize.x;
    const double sy = newSize.y / oldSize.y;
    ShapeList selection;
    canvas->GetSelectedShapes(selection);
    for (wxSFShapeBase* shape : selection) {
        wxRect before = shape->GetBoundingBox();
        // The area covers the shape's complete extent, so the pixels it leaves behind are
        // repainted.
        shape->GetCompleteBoundingBox(before);
        canvas->InvalidateRect(before);

        const wxRealPoint abs = shape->GetAbsolutePosition();
        if (shape->ContainsStyle(sfsSIZE_CHANGE))
            shape->Scale(sx, sy);
        if (shape->ContainsStyle(sfsPOSITION_CHANGE))
            shape->MoveTo(newPos.x + (abs.x - oldPos.x) * sx, newPos.y + (abs.y - oldPos.y) * sy);
        shape->Update();

        wxRect after = shape->GetBoundingBox();
        shape->GetCompleteBoundingBox(after);
        canvas->InvalidateRect(after);
    }
}

void wxSFMultiSelRect::OnEndHandle(wxSFShapeHandle& handle)
{
    wxSFRectShape::OnEndHandle(handle);
}

void wxSFMultiSelRect::DrawNormal(wxDC& dc)
{
    const wxRealPoint pos = GetAbsolutePosition();
    const wxRect frame(static_cast<int>(pos.x), static_cast<int>(pos.y),
                       static_cast<int>(m_rectSize.x), static_cast<int>(m_rectSize.y));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    // The dotted border over a solid line of the opposite brightness: seen on a light and on
    // a dark background alike.
    const wxColour colour = m_border.GetColour();
    // An invalid border colour counts as dark and gets a white underlay.
    const bool dark = !colour.IsOk() || colour.GetLuminance() < 0.5;
    dc.SetPen(wxPen(dark ? *wxWHITE : *wxBLACK, m_border.GetWidth(), wxPENSTYLE_SOLID));
    dc.DrawRectangle(frame);
    dc.SetPen(m_border);
    dc.DrawRectangle(frame);
    dc.SetPen(wxNullPen);
    dc.SetBrush(wxNullBrush);
}

void wxSFMultiSelRect::DrawHover(wxDC& dc)
{
    DrawNormal(dc);
}

void wxSFMultiSelRect::DrawHighlighted(wxDC& dc)
{
    DrawNormal(dc);
}

void wxSFMultiSelRect::DrawShadow(wxDC& WXUNUSED(dc))
{
}
