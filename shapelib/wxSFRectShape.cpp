/*
 * Implements a rectangle shape whose box comes from its absolute position and its size, drawn with
 * a border pen and a fill brush. The constructor, SetRectSize, Scale and Deserialize pass sizes
 * through SanitizeSize, so NaN and negative values become 0. Resizing by handle works like this:
 * OnBeginHandle records the position and size, OnHandle sends each handle type to one or two edge
 * handlers, and then the base sends the handle event. The left and top handlers also move the
 * position and push the children back the other way. All drawing goes through GetBoundingBox, so
 * coordinates are clamped by ToCoord.
 */
#include "shapelib/wxSFRectShape.h"

#include "shapelib/wxSFShapeCanvas.h"

#include <cmath>

XS_IMPLEMENT_CLONABLE_CLASS(wxSFRectShape, wxSFShapeBase);

namespace
{
// Sizes are held as given, however large; a negative or NaN size is 0 and an infinite one a
// large finite size. Where a size is drawn or hit-tested it is clamped (GetBoundingBox).
double SanitizeSize(double value)
{
    // A negative width of -5 is stored as 0. The comparison alone would let NaN through, so it is
    // tested first.
    if (std::isnan(value) || value < 0)
        return 0;
    // Finite values come back unchanged, however large; only the two infinities become 1e7.
    return std::isinf(value) ? 1e7 : value;
}
}

wxSFRectShape::wxSFRectShape()
    : m_rectSize(sfdvRECTSHAPE_SIZE), m_border(sfdvRECTSHAPE_BORDER), m_fill(sfdvRECTSHAPE_FILL)
{
    // Every constructor registers the three serialized members, so copies and shapes read from
    // files carry them too.
    MarkSerializableDataMembers();
}

wxSFRectShape::wxSFRectShape(const wxRealPoint& pos, const wxRealPoint& size,
                             wxSFDiagramManager* manager)
    : wxSFShapeBase(pos, manager), m_border(sfdvRECTSHAPE_BORDER), m_fill(sfdvRECTSHAPE_FILL)
{
    // Unlike SetRectSize, which keeps the old size when given an infinite value, this stores 1e7
    // for it.
    m_rectSize = wxRealPoint(SanitizeSize(size.x), SanitizeSize(size.y));
    MarkSerializableDataMembers();
}

wxSFRectShape::wxSFRectShape(const wxSFRectShape& obj)
    : wxSFShapeBase(obj), m_rectSize(obj.m_rectSize), m_border(obj.m_border), m_fill(obj.m_fill)
{
    MarkSerializableDataMembers();
}

wxSFRectShape::~wxSFRectShape() = default;

void wxSFRectShape::MarkSerializableDataMembers()
{
    static xsPropertyTable::Step step;
    AddPropertiesOnce(step, [this] {
        // Each default is turned into text once, in a static, rather than once for every shape.
        static const wxString size = xsRealPointPropIO::ToString(sfdvRECTSHAPE_SIZE);
        static const wxString border = xsPenPropIO::ToString(sfdvRECTSHAPE_BORDER);
        static const wxString fill = xsBrushPropIO::ToString(sfdvRECTSHAPE_FILL);
        XS_SERIALIZE_PROPERTY_EX(m_rectSize, wxT("realpoint"), wxT("size"), size);
        XS_SERIALIZE_PROPERTY_EX(m_border, wxT("pen"), wxT("border"), border);
        XS_SERIALIZE_PROPERTY_EX(m_fill, wxT("brush"), wxT("fill"), fill);
    });
}

bool wxSFRectShape::Deserialize(wxXmlNode* node)
{
    const bool ok = wxSFShapeBase::Deserialize(node);
    // The size from the file is cleaned even when the base reports failure, and the base's result
    // is returned unchanged.
    m_rectSize = wxRealPoint(SanitizeSize(m_rectSize.x), SanitizeSize(m_rectSize.y));
    return ok;
}

void wxSFRectShape::SetRectSize(const wxRealPoint& size)
{
    // A non-finite component rejects the whole call, so the size keeps both its old components.
    if (!std::isfinite(size.x) || !std::isfinite(size.y))
        return;
    m_rectSize = wxRealPoint(SanitizeSize(size.x), SanitizeSize(size.y));
}

wxRect wxSFRectShape::GetBoundingBox()
{
    // With an absolute position of (10.7, 20) and a size of (100, 50), the box is (10, 20, 100,
    // 50), because ToCoord truncates each value.
    const wxRealPoint pos = GetAbsolutePosition();
    return wxRect(ToCoord(pos.x), ToCoord(pos.y), ToCoord(m_rectSize.x), ToCoord(m_rectSize.y));
}

wxRealPoint wxSFRectShape::GetBorderPoint(const wxRealPoint& start, const wxRealPoint& end)
{
    // The first edge the segment crosses.
    const wxRect bb = GetBoundingBox();
    // The edges come from the integer box, so the point lies on the rectangle as it is drawn.
    const double left = bb.x, top = bb.y;
    const double right = bb.x + bb.width, bottom = bb.y + bb.height;
    const wxRealPoint corners[4][2] = {{{left, top}, {right, top}},
                                       {{right, top}, {right, bottom}},
                                       {{right, bottom}, {left, bottom}},
                                       {{left, bottom}, {left, top}}};
    for (const auto& edge : corners) {
        const wxRealPoint& a = edge[0];
        const wxRealPoint& b = edge[1];
        // d is the cross product of the segment's direction and the edge's direction; 0 means they
        // are parallel, and that edge cannot give a single crossing.
        const double d = (end.x - start.x) * (b.y - a.y) - (end.y - start.y) * (b.x - a.x);
        if (d == 0)
            continue;
        // t runs along start to end and u along a to b; both lie in 0..1 only where the two
        // segments meet. Example: box (0, 0, 100, 50), start (50, 25), end (150, 25). The top edge
        // is parallel and is skipped. On the right edge, d = 5000, t = 0.5 and u = 0.5, which
        // gives (100, 25).
        const double t = ((a.x - start.x) * (b.y - a.y) - (a.y - start.y) * (b.x - a.x)) / d;
        const double u =
            ((a.x - start.x) * (end.y - start.y) - (a.y - start.y) * (end.x - start.x)) / d;
        // Edges are tried as top, right, bottom, left, and the first one hit in that order wins.
        if (t >= 0 && t <= 1 && u >= 0 && u <= 1)
            return wxRealPoint(start.x + t * (end.x - start.x), start.y + t * (end.y - start.y));
    }
    // When the segment crosses no edge, for example because both ends lie inside, the box's centre
    // is returned.
    return GetCenter();
}

void wxSFRectShape::Scale(double x, double y, bool children)
{
    // Written as !(x > 0) so that NaN is rejected as well as zero and negative factors; a rejected
    // call changes nothing and marks nothing modified.
    if (!(x > 0) || !(y > 0) || !std::isfinite(x) || !std::isfinite(y))
        return;
    // A product that overflows to infinity is ignored by SetRectSize, but the children are still
    // scaled below.
    SetRectSize(m_rectSize.x * x, m_rectSize.y * y);
    wxSFShapeBase::Scale(x, y, children);
}

void wxSFRectShape::FitToChildren()
{
    // The shape's own box, without its borders, is the start; only children styled
    // sfsALWAYS_INSIDE widen it, each with its borders and its own children.
    const wxRect shapeBB = GetBoundingBox();
    wxRect unionBB = shapeBB;

    for (SerializableList::compatibility_iterator node = GetFirstChildNode(); node;
         node = node->GetNext()) {
        wxSFShapeBase* child = dynamic_cast<wxSFShapeBase*>(node->GetData());
        if (child && child->ContainsStyle(sfsALWAYS_INSIDE))
            child->GetCompleteBoundingBox(unionBB, bbSELF | bbCHILDREN);
    }

    // If everything already fits, nothing moves and the size stays as it is.
    if (shapeBB.Contains(unionBB))
        return;

    // Grow to the union; when it reaches left or up, the children move the other way so
    // they stay where they are on the canvas.
    const int dx = unionBB.x - shapeBB.x;
    const int dy = unionBB.y - shapeBB.y;
    // Every child shape is shifted, not only those styled sfsALWAYS_INSIDE, because they all sit
    // relative to the moved corner.
    for (SerializableList::compatibility_iterator node = GetFirstChildNode(); node;
         node = node->GetNext()) {
        if (wxSFShapeBase* child = dynamic_cast<wxSFShapeBase*>(node->GetData())) {
            wxRealPoint pos = child->GetRelativePosition();
            if (dx < 0)
                pos.x -= dx;
            if (dy < 0)
                pos.y -= dy;
            child->SetRelativePosition(pos);
        }
    }
    if (dx < 0)
        m_relativePosition.x += dx;
    if (dy < 0)
        m_relativePosition.y += dy;
    // The size is set directly from the integer union; the shape only grows and never shrinks to
    // its children.
    m_rectSize = wxRealPoint(unionBB.width, unionBB.height);
}

void wxSFRectShape::CreateHandles()
{
    // AddHandle ignores a type and id that are already present, so calling this again adds no
    // duplicates.
    AddHandle(wxSFShapeHandle::hndLEFTTOP);
    AddHandle(wxSFShapeHandle::hndTOP);
    AddHandle(wxSFShapeHandle::hndRIGHTTOP);
    AddHandle(wxSFShapeHandle::hndRIGHT);
    AddHandle(wxSFShapeHandle::hndRIGHTBOTTOM);
    AddHandle(wxSFShapeHandle::hndBOTTOM);
    AddHandle(wxSFShapeHandle::hndLEFTBOTTOM);
    AddHandle(wxSFShapeHandle::hndLEFT);
}

void wxSFRectShape::OnHandle(wxSFShapeHandle& handle)
{
    // Each corner handle runs its two edge handlers, one per axis.
    switch (handle.GetType()) {
    case wxSFShapeHandle::hndLEFT: OnLeftHandle(handle); break;
    case wxSFShapeHandle::hndLEFTTOP:
        OnLeftHandle(handle);
        OnTopHandle(handle);
        break;
    case wxSFShapeHandle::hndLEFTBOTTOM:
        OnLeftHandle(handle);
        OnBottomHandle(handle);
        break;
    case wxSFShapeHandle::hndRIGHT: OnRightHandle(handle); break;
    case wxSFShapeHandle::hndRIGHTTOP:
        OnRightHandle(handle);
        OnTopHandle(handle);
        break;
    case wxSFShapeHandle::hndRIGHTBOTTOM:
        OnRightHandle(handle);
        OnBottomHandle(handle);
        break;
    case wxSFShapeHandle::hndTOP: OnTopHandle(handle); break;
    case wxSFShapeHandle::hndBOTTOM: OnBottomHandle(handle); break;
    default: break;
    }
    // The base is called after the size has changed, so the handle event reports the new geometry.
    wxSFShapeBase::OnHandle(handle);
}

void wxSFRectShape::OnBeginHandle(wxSFShapeHandle& handle)
{
    // Recorded before the base sends the begin event, so handlers of that event see the values
    // from the start of the drag.
    m_prevPosition = m_relativePosition;
    m_prevSize = m_rectSize;
    wxSFShapeBase::OnBeginHandle(handle);
}

void wxSFRectShape::OnRightHandle(wxSFShapeHandle& handle)
{
    // Dragging the right edge changes only the width; the position stays fixed.
    m_rectSize.x += handle.GetDelta().x;
}

void wxSFRectShape::OnBottomHandle(wxSFShapeHandle& handle)
{
    m_rectSize.y += handle.GetDelta().y;
}

void wxSFRectShape::OnLeftHandle(wxSFShapeHandle& handle)
{
    // Example: dx = 5 adds 5 to x and takes 5 from the width, so the right edge stays put.
    // Children without horizontal alignment lose 5 from their relative x, so they stay still on
    // the canvas. With sfsLOCK_CHILDREN they travel with the edge instead.
    const double dx = handle.GetDelta().x;
    if (!ContainsStyle(sfsLOCK_CHILDREN)) {
        for (SerializableList::compatibility_iterator node = GetFirstChildNode(); node;
             node = node->GetNext()) {
            wxSFShapeBase* child = dynamic_cast<wxSFShapeBase*>(node->GetData());
            if (child && child->GetHAlign() == halignNONE) {
                wxRealPoint pos = child->GetRelativePosition();
                child->SetRelativePosition(pos.x - dx, pos.y);
            }
        }
    }
    m_rectSize.x -= dx;
    m_relativePosition.x += dx;
}

void wxSFRectShape::OnTopHandle(wxSFShapeHandle& handle)
{
    const double dy = handle.GetDelta().y;
    // The same as the left edge, along y: children without vertical alignment are moved back by dy
    // unless sfsLOCK_CHILDREN is set.
    if (!ContainsStyle(sfsLOCK_CHILDREN)) {
        for (SerializableList::compatibility_iterator node = GetFirstChildNode(); node;
             node = node->GetNext()) {
            wxSFShapeBase* child = dynamic_cast<wxSFShapeBase*>(node->GetData());
            if (child && child->GetVAlign() == valignNONE) {
                wxRealPoint pos = child->GetRelativePosition();
                child->SetRelativePosition(pos.x, pos.y - dy);
            }
        }
    }
    m_rectSize.y -= dy;
    m_relativePosition.y += dy;
}

void wxSFRectShape::DrawBox(wxDC& dc, const wxPen& pen, const wxBrush& brush)
{
    // The pen and brush are reset afterwards, so the DC keeps no reference to them.
    dc.SetPen(pen);
    dc.SetBrush(brush);
    dc.DrawRectangle(GetBoundingBox());
    dc.SetBrush(wxNullBrush);
    dc.SetPen(wxNullPen);
}

void wxSFRectShape::DrawNormal(wxDC& dc)
{
    DrawBox(dc, m_border, m_fill);
}

void wxSFRectShape::DrawHover(wxDC& dc)
{
    // The hover outline is 1 unit wide in the hover colour; the highlight below uses the same
    // colour at width 2.
    DrawBox(dc, wxPen(m_hoverColour, 1), m_fill);
}

void wxSFRectShape::DrawHighlighted(wxDC& dc)
{
    DrawBox(dc, wxPen(m_hoverColour, 2), m_fill);
}

void wxSFRectShape::DrawShadow(wxDC& dc)
{
    // A transparent fill casts no shadow, and without a canvas there is no offset or shadow brush
    // to use.
    if (m_fill.GetStyle() == wxBRUSHSTYLE_TRANSPARENT)
        return;
    wxSFShapeCanvas* canvas = GetParentCanvas();
    if (!canvas)
        return;
    const wxRealPoint offset = canvas->GetShadowOffset();
    wxRect rct = GetBoundingBox();
    // The canvas's offset is clamped like any other coordinate before it moves the box.
    rct.Offset(ToCoord(offset.x), ToCoord(offset.y));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(canvas->GetShadowFill());
    dc.DrawRectangle(rct);
    dc.SetBrush(wxNullBrush);
    dc.SetPen(wxNullPen);
}
