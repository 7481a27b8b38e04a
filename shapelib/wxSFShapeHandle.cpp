/*
 * Places a small square at one of eight points on its parent shape's bounding box, or at the box
 * centre for every other handle type, and draws it in a normal or a hover look. The canvas drives
 * it with DoMouseMove for hover, then DoBeginDrag, DoDragging and DoEndDrag for a drag. These
 * record the mouse points that GetDelta and GetTotalDelta read, and they hand the handle to the
 * parent's OnBeginHandle, DoHandle and OnEndHandle when the parent has sfsSIZE_CHANGE. A handle
 * with no parent draws nothing, contains no point and never calls into a shape.
 */
#include "shapelib/wxSFShapeHandle.h"

#include "shapelib/wxSFShapeBase.h"

#include <wx/listimpl.cpp>

WX_DEFINE_LIST(HandleList);

wxIMPLEMENT_DYNAMIC_CLASS(wxSFShapeHandle, wxObject);

namespace
{
// A handle is a square of this side centred on its anchor on the edge of the shape's box.
const int sfHANDLE_SIZE = 7;
}

wxSFShapeHandle::wxSFShapeHandle() = default;

wxSFShapeHandle::wxSFShapeHandle(wxSFShapeBase* parent, HANDLETYPE type, long id)
    : m_type(type), m_parentShape(parent), m_id(id)
{
}

// Hover state and the drag points are not copied; the copy starts with the defaults.
wxSFShapeHandle::wxSFShapeHandle(const wxSFShapeHandle& other)
    : wxObject(other), m_type(other.m_type), m_parentShape(other.m_parentShape), m_id(other.m_id),
      m_visible(other.m_visible)
{
}

wxSFShapeHandle::~wxSFShapeHandle() = default;

void wxSFShapeHandle::Refresh()
{
    if (m_parentShape)
        m_parentShape->Refresh(sfDELAYED);
}

bool wxSFShapeHandle::Contains(const wxPoint& pos) const
{
    return GetHandleRect().Contains(pos);
}

wxRect wxSFShapeHandle::GetHandleRect() const
{
    // With no parent the rectangle is empty, so Contains is false for every point.
    if (!m_parentShape)
        return wxRect();

    const wxRect bb = m_parentShape->GetBoundingBox();
    // Right and bottom are the last pixels inside the box. For box (10, 20, 100, 50): right 109,
    // bottom 69, centre (60, 45); hndRIGHTBOTTOM anchors at (109, 69) and its square is (106, 66,
    // 7, 7).
    const int right = bb.x + bb.width - 1;
    const int bottom = bb.y + bb.height - 1;
    const int centreX = bb.x + bb.width / 2;
    const int centreY = bb.y + bb.height / 2;
    wxPoint anchor;
    switch (m_type) {
    case hndLEFTTOP: anchor = wxPoint(bb.x, bb.y); break;
    case hndTOP: anchor = wxPoint(centreX, bb.y); break;
    case hndRIGHTTOP: anchor = wxPoint(right, bb.y); break;
    case hndRIGHT: anchor = wxPoint(right, centreY); break;
    case hndRIGHTBOTTOM: anchor = wxPoint(right, bottom); break;
    case hndBOTTOM: anchor = wxPoint(centreX, bottom); break;
    case hndLEFTBOTTOM: anchor = wxPoint(bb.x, bottom); break;
    case hndLEFT: anchor = wxPoint(bb.x, centreY); break;
    // Line handles and hndUNDEF sit at the box centre.
    default: anchor = wxPoint(centreX, centreY); break;
    }
    return wxRect(anchor.x - sfHANDLE_SIZE / 2, anchor.y - sfHANDLE_SIZE / 2, sfHANDLE_SIZE,
                  sfHANDLE_SIZE);
}

void wxSFShapeHandle::Draw(wxDC& dc)
{
    if (!m_visible || !m_parentShape)
        return;
    // The hover look is shown only on shapes that can be resized.
    if (m_mouseOver && m_parentShape->ContainsStyle(wxSFShapeBase::sfsSIZE_CHANGE))
        DrawHover(dc);
    else
        DrawNormal(dc);
}

void wxSFShapeHandle::DrawNormal(wxDC& dc)
{
    // Black inside a white edge: seen on a light and on a dark background alike.
    dc.SetPen(*wxWHITE_PEN);
    dc.SetBrush(*wxBLACK_BRUSH);
    dc.DrawRectangle(GetHandleRect());
    // Pen and brush are reset so the DC does not keep the handle's pen and brush for whatever is
    // drawn next.
    dc.SetBrush(wxNullBrush);
    dc.SetPen(wxNullPen);
}

void wxSFShapeHandle::DrawHover(wxDC& dc)
{
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(wxBrush(m_parentShape->GetHoverColour()));
    dc.DrawRectangle(GetHandleRect());
    dc.SetBrush(wxNullBrush);
    dc.SetPen(wxNullPen);
}

void wxSFShapeHandle::DoBeginDrag(const wxPoint& pos)
{
    // All three points start equal, so GetDelta and GetTotalDelta are zero until the first move.
    m_startPos = m_prevPos = m_currPos = pos;
    if (m_visible && m_parentShape && m_parentShape->ContainsStyle(wxSFShapeBase::sfsSIZE_CHANGE))
        m_parentShape->OnBeginHandle(*this);
}

void wxSFShapeHandle::DoDragging(const wxPoint& pos)
{
    if (!m_visible || !m_parentShape ||
        !m_parentShape->ContainsStyle(wxSFShapeBase::sfsSIZE_CHANGE))
        return;
    // A repeated point would give a zero delta, so it is not passed on.
    if (pos == m_prevPos)
        return;

    // A move that would turn the box inside out is not passed on.
    const wxRect bb = m_parentShape->GetBoundingBox();
    const int left = bb.x;
    const int top = bb.y;
    // Here right and bottom are one past the box. For x = 10 and width 100, right is 110: an
    // hndLEFT drag to x 109 is passed on, one to 110 is not.
    const int right = bb.x + bb.width;
    const int bottom = bb.y + bb.height;
    bool apply = true;
    switch (m_type) {
    case hndLEFTTOP: apply = pos.x < right && pos.y < bottom; break;
    case hndTOP: apply = pos.y < bottom; break;
    case hndRIGHTTOP: apply = pos.x > left && pos.y < bottom; break;
    case hndRIGHT: apply = pos.x > left; break;
    case hndRIGHTBOTTOM: apply = pos.x > left && pos.y > top; break;
    case hndBOTTOM: apply = pos.y > top; break;
    case hndLEFTBOTTOM: apply = pos.x < right && pos.y > top; break;
    case hndLEFT: apply = pos.x < right; break;
    // Line handles are always passed on.
    default: break;
    }

    m_currPos = pos;
    if (apply)
        m_parentShape->DoHandle(*this);
    // The current and previous points advance even when a move is refused, so the next delta is
    // measured from the refused point.
    m_prevPos = pos;
}

void wxSFShapeHandle::DoEndDrag(const wxPoint& pos)
{
    m_currPos = pos;
    if (m_parentShape && m_parentShape->ContainsStyle(wxSFShapeBase::sfsSIZE_CHANGE))
        m_parentShape->OnEndHandle(*this);
}

void wxSFShapeHandle::DoMouseMove(const wxPoint& pos)
{
    if (!m_visible)
        return;
    const bool over = Contains(pos);
    // Repaints only when hover changes, not on every mouse move.
    if (over != m_mouseOver) {
        m_mouseOver = over;
        Refresh();
    }
}
