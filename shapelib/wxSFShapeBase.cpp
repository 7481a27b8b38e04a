/*
 * Serves as the base of every diagram shape. It holds the serialized state (visibility, activity,
 * style flags, the lists of accepted classes, relative position, alignment and borders) and the
 * shape's resize handles. It turns the canvas's input into moves, handle edits, hover and
 * highlight state, and shape events. Positions are relative to the parent shape and become
 * absolute by adding up the ancestors. Update aligns the shape and its children, fits it to its
 * children, and then repeats this in the parent. Edits go through MarkManagerModified. The
 * interaction methods invalidate the union of the complete box before and after a change, so both
 * the old and the new place are repainted. Events are sent only with sfsEMIT_EVENTS and a canvas.
 */
#include "shapelib/wxSFShapeBase.h"

#include "shapelib/wxSFDiagramManager.h"
#include "shapelib/wxSFShapeCanvas.h"
#include "shapelib/wxSFTextShape.h"

#include <wx/listimpl.cpp>

#include <cmath>
#include <cstdlib>

// Generates the list code that the ShapeList parameters and locals below use.
WX_DEFINE_LIST(ShapeList);

XS_IMPLEMENT_CLONABLE_CLASS(wxSFShapeBase, xsSerializable);

namespace
{
// What an infinite coordinate read from a file becomes.
const double InfiniteCoordinate = 1e7;
// Coordinates are held as read; where one is used as a pixel position it is clamped to this,
// so that sums of such positions stay far from integer overflow.
const int MaxDeviceCoordinate = 1 << 26;
// Extra room around a shape's repainted area: its handles reach 3 units beyond its box, a
// highlighted border 1.
const int sfSHAPE_REFRESH_MARGIN = 4;

// An "All" entry accepts any type; an empty list accepts none.
bool ContainsClass(const wxArrayString& list, const wxString& type)
{
    return list.Index(type) != wxNOT_FOUND || list.Index(wxT("All")) != wxNOT_FOUND;
}
}

wxSFShapeBase::wxSFShapeBase()
    : m_visible(sfdvBASESHAPE_VISIBILITY), m_active(sfdvBASESHAPE_ACTIVITY),
      m_style(sfdvBASESHAPE_DEFAULT_STYLE), m_hoverColour(sfdvBASESHAPE_HOVERCOLOUR),
      m_relativePosition(sfdvBASESHAPE_POSITION), m_hAlign(sfdvBASESHAPE_HALIGN),
      m_vAlign(sfdvBASESHAPE_VALIGN), m_hBorder(sfdvBASESHAPE_HBORDER),
      m_vBorder(sfdvBASESHAPE_VBORDER), m_customDockPoint(sfdvBASESHAPE_DOCK_POINT)
{
    // The list owns its handles and deletes them on Clear, DeleteNode or destruction.
    m_handles.DeleteContents(true);
    MarkSerializableDataMembers();
}

wxSFShapeBase::wxSFShapeBase(const wxRealPoint& pos, wxSFDiagramManager* manager) : wxSFShapeBase()
{
    // A shape without a parent has no frame its position could be relative to; AddShape
    // places it.
    wxUnusedVar(pos);
    SetParentManager(manager);
    // Without a manager or canvas, the default hover colour stays.
    if (manager && manager->GetShapeCanvas())
        m_hoverColour = manager->GetShapeCanvas()->GetHoverColour();
}

wxSFShapeBase::wxSFShapeBase(const wxSFShapeBase& obj)
    : xsSerializable(obj), m_visible(obj.m_visible), m_active(obj.m_active), m_style(obj.m_style),
      m_acceptedChildren(obj.m_acceptedChildren), m_acceptedConnections(obj.m_acceptedConnections),
      m_acceptedSrcNeighbours(obj.m_acceptedSrcNeighbours),
      m_acceptedTrgNeighbours(obj.m_acceptedTrgNeighbours), m_hoverColour(obj.m_hoverColour),
      m_relativePosition(obj.m_relativePosition), m_hAlign(obj.m_hAlign), m_vAlign(obj.m_vAlign),
      m_hBorder(obj.m_hBorder), m_vBorder(obj.m_vBorder), m_customDockPoint(obj.m_customDockPoint)
{
    // Handles are copied deeply, handed to the new shape and hidden, so the copy never shares or
    // shows the original's handles.
    m_handles.DeleteContents(true);
    for (HandleList::compatibility_iterator node = obj.m_handles.GetFirst(); node;
         node = node->GetNext()) {
        wxSFShapeHandle* handle = new wxSFShapeHandle(*node->GetData());
        handle->SetParentShape(this);
        handle->Show(false);
        m_handles.Append(handle);
    }
    MarkSerializableDataMembers();
}

wxSFShapeBase::~wxSFShapeBase()
{
    // Deletes every handle, because the list was told to own them.
    m_handles.Clear();
}

void wxSFShapeBase::MarkSerializableDataMembers()
{
    // Default texts are made once: every shape read from a file registers them.
    static xsPropertyTable::Step step;
    AddPropertiesOnce(step, [this] {
        XS_SERIALIZE_EX(m_active, wxT("active"), sfdvBASESHAPE_ACTIVITY);
        XS_SERIALIZE_EX(m_visible, wxT("visibility"), sfdvBASESHAPE_VISIBILITY);
        XS_SERIALIZE_EX(m_style, wxT("style"), static_cast<long>(sfdvBASESHAPE_DEFAULT_STYLE));
        XS_SERIALIZE(m_acceptedChildren, wxT("accepted_children"));
        XS_SERIALIZE(m_acceptedConnections, wxT("accepted_connections"));
        XS_SERIALIZE(m_acceptedSrcNeighbours, wxT("accepted_src_neighbours"));
        XS_SERIALIZE(m_acceptedTrgNeighbours, wxT("accepted_trg_neighbours"));
        static const wxString hoverColour = xsColourPropIO::ToString(sfdvBASESHAPE_HOVERCOLOUR);
        // Both borders share the default 0.0 as text.
        static const wxString border = xsDoublePropIO::ToString(0.0);
        XS_SERIALIZE_PROPERTY_EX(m_hoverColour, wxT("colour"), wxT("hover_color"), hoverColour);
        XS_SERIALIZE(m_relativePosition, wxT("relative_position"));
        XS_SERIALIZE_ENUM_EX(m_hAlign, wxT("halign"), sfdvBASESHAPE_HALIGN);
        XS_SERIALIZE_ENUM_EX(m_vAlign, wxT("valign"), sfdvBASESHAPE_VALIGN);
        XS_SERIALIZE_PROPERTY_EX(m_hBorder, wxT("double"), wxT("hborder"), border);
        XS_SERIALIZE_PROPERTY_EX(m_vBorder, wxT("double"), wxT("vborder"), border);
        XS_SERIALIZE_EX(m_customDockPoint, wxT("custom_dock_point"), sfdvBASESHAPE_DOCK_POINT);
    });
}

bool wxSFShapeBase::Deserialize(wxXmlNode* node)
{
    const bool ok = xsSerializable::Deserialize(node);

    // File values are made usable: NaN becomes 0 and an infinity becomes ±1e7. An alignment
    // outside the enum's range falls back to NONE, which relies on NONE and LINE_END being its
    // ends.
    m_relativePosition.x = SanitizeCoord(m_relativePosition.x);
    m_relativePosition.y = SanitizeCoord(m_relativePosition.y);
    m_hBorder = SanitizeCoord(m_hBorder);
    m_vBorder = SanitizeCoord(m_vBorder);
    if (m_hAlign < halignNONE || m_hAlign > halignLINE_END)
        m_hAlign = halignNONE;
    if (m_vAlign < valignNONE || m_vAlign > valignLINE_END)
        m_vAlign = valignNONE;
    return ok;
}

// NaN becomes 0, +inf becomes 1e7 and -inf becomes -1e7; every finite value passes through.
double wxSFShapeBase::SanitizeCoord(double value)
{
    if (std::isnan(value))
        return 0;
    if (std::isinf(value))
        return value > 0 ? InfiniteCoordinate : -InfiniteCoordinate;
    return value;
}

// Truncates toward zero and clamps: 3.9 gives 3, -3.9 gives -3, and 1e9 or +inf gives 67,108,864.
int wxSFShapeBase::ToCoord(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= MaxDeviceCoordinate)
        return MaxDeviceCoordinate;
    if (value <= -MaxDeviceCoordinate)
        return -MaxDeviceCoordinate;
    return static_cast<int>(value);
}

// Position

wxRealPoint wxSFShapeBase::GetAbsolutePosition() const
{
    wxRealPoint pos = m_relativePosition;
    // Adds the relative position of each ancestor shape; the loop ends at the first parent that is
    // not a shape.
    for (const wxSFShapeBase* parent = GetParentShape(); parent; parent = parent->GetParentShape())
        pos += parent->m_relativePosition;
    return pos;
}

void wxSFShapeBase::SetRelativePosition(const wxRealPoint& pos)
{
    // Unlike MoveTo and MoveBy, this does not mark the diagram modified.
    m_relativePosition = pos;
}

wxSFShapeBase* wxSFShapeBase::GetParentShape() const
{
    return dynamic_cast<wxSFShapeBase*>(m_pParentItem);
}

wxSFShapeBase* wxSFShapeBase::GetGrandParentShape()
{
    // Returns the topmost shape of the chain, or this shape when it has no parent shape.
    wxSFShapeBase* shape = this;
    while (wxSFShapeBase* parent = shape->GetParentShape())
        shape = parent;
    return shape;
}

// Geometry

wxRect wxSFShapeBase::GetBoundingBox()
{
    // The base has an empty box; shapes with geometry override it.
    return wxRect();
}

void wxSFShapeBase::GetCompleteBoundingBox(wxRect& rct, int mask)
{
    if (mask & bbSELF) {
        wxRect own = GetBoundingBox();
        // An empty own box adds nothing, so a shape without geometry does not pull the union
        // toward the origin.
        if (!own.IsEmpty()) {
            // The borders are added as absolute values, so a negative border still widens the box;
            // the shadow is a copy of the widened box, shifted.
            own.Inflate(ToCoord(std::fabs(m_hBorder)), ToCoord(std::fabs(m_vBorder)));
            rct.Union(own);
            if ((mask & bbSHADOW) && ContainsStyle(sfsSHOW_SHADOW)) {
                if (wxSFShapeCanvas* canvas = GetParentCanvas()) {
                    const wxRealPoint offset = canvas->GetShadowOffset();
                    own.Offset(ToCoord(offset.x), ToCoord(offset.y));
                    rct.Union(own);
                }
            }
        }
    }
    if (mask & bbCHILDREN) {
        // Children always count with themselves included.
        const int childMask = mask | bbSELF;
        for (SerializableList::compatibility_iterator node = GetFirstChildNode(); node;
             node = node->GetNext()) {
            if (wxSFShapeBase* child = dynamic_cast<wxSFShapeBase*>(node->GetData()))
                child->GetCompleteBoundingBox(rct, childMask);
        }
    }
}

bool wxSFShapeBase::Contains(const wxPoint& pos)
{
    // Hit-testing and containment use only the shape's own box, without borders, shadow or
    // children.
    return GetBoundingBox().Contains(pos);
}

bool wxSFShapeBase::IsInside(const wxRect& rct)
{
    return rct.Contains(GetBoundingBox());
}

bool wxSFShapeBase::Intersects(const wxRect& rct)
{
    return rct.Intersects(GetBoundingBox());
}

wxRealPoint wxSFShapeBase::GetCenter()
{
    const wxRect bb = GetBoundingBox();
    // Integer division: a box at x 0 with width 101 gives a centre x of 50.
    return wxRealPoint(bb.x + bb.width / 2, bb.y + bb.height / 2);
}

wxRealPoint wxSFShapeBase::GetBorderPoint(const wxRealPoint& start, const wxRealPoint& end)
{
    wxUnusedVar(start);
    wxUnusedVar(end);
    // The base has no outline, so every line ends at the origin unless a subclass overrides this.
    return wxRealPoint(0, 0);
}

// Movement and size

void wxSFShapeBase::MoveTo(double x, double y)
{
    // Takes canvas coordinates. With a parent at (100, 50), MoveTo(130, 60) stores a relative
    // position of (30, 10).
    wxRealPoint parentPos(0, 0);
    if (wxSFShapeBase* parent = GetParentShape())
        parentPos = parent->GetAbsolutePosition();
    SetMovedPosition(wxRealPoint(x - parentPos.x, y - parentPos.y));
}

void wxSFShapeBase::MoveBy(double x, double y)
{
    SetMovedPosition(wxRealPoint(m_relativePosition.x + x, m_relativePosition.y + y));
}

void wxSFShapeBase::SetMovedPosition(const wxRealPoint& relative)
{
    // A move to where the shape already is (the end of a click without motion, a clamp that
    // had nothing to do) is no edit.
    if (relative == m_relativePosition)
        return;
    m_relativePosition = relative;
    MarkManagerModified();
}

void wxSFShapeBase::Scale(double x, double y, bool children)
{
    // Only the children are handled here; an override scales its own size first and then calls
    // this, as wxSFRectShape does.
    if (children)
        ScaleChildren(x, y);
    // Scaling by 1 changes nothing, so it does not count as an edit.
    if (x != 1.0 || y != 1.0)
        MarkManagerModified();
}

void wxSFShapeBase::ScaleChildren(double x, double y)
{
    ShapeList children;
    // Every descendant is collected and scaled with sfWITHOUTCHILDREN, so each one is scaled once
    // and no more.
    GetChildShapes(sfANY, children, sfRECURSIVE);
    for (ShapeList::compatibility_iterator node = children.GetFirst(); node;
         node = node->GetNext()) {
        wxSFShapeBase* shape = node->GetData();
        // Text shapes keep their size, though their position may still scale.
        if (shape->ContainsStyle(sfsSIZE_CHANGE) && !shape->IsKindOf(CLASSINFO(wxSFTextShape)))
            shape->Scale(x, y, sfWITHOUTCHILDREN);
        if (shape->ContainsStyle(sfsPOSITION_CHANGE) &&
            (shape->m_vAlign == valignNONE || shape->m_hAlign == halignNONE)) {
            // Example: a child at (20, 10) scaled by (2, 1) moves to (40, 10). An aligned axis is
            // placed again by DoAlignment right after.
            shape->m_relativePosition.x *= x;
            shape->m_relativePosition.y *= y;
        }
        shape->DoAlignment();
    }
}

void wxSFShapeBase::DoAlignment()
{
    // Only a shape inside another shape is aligned; top-level shapes keep their position.
    wxSFShapeBase* parent = GetParentShape();
    if (!parent)
        return;

    // Only the parent's size matters, because the result is a relative position.
    const wxRect parentBB = parent->GetBoundingBox();
    const wxRect shapeBB = GetBoundingBox();

    switch (m_vAlign) {
    case valignTOP: m_relativePosition.y = m_vBorder; break;
    // Integer division: a parent height of 100 and a shape height of 30 put the shape at y 35.
    case valignMIDDLE: m_relativePosition.y = parentBB.height / 2 - shapeBB.height / 2; break;
    // With vBorder 5, a parent height of 100 and a shape height of 30, y becomes 65.
    case valignBOTTOM: m_relativePosition.y = parentBB.height - shapeBB.height - m_vBorder; break;
    case valignEXPAND:
        // A zero height is skipped to avoid division by zero. Example: a parent height of 100, a
        // border of 5 and a height of 30 give a factor of 90 / 30 = 3. wxSFRectShape::Scale
        // refuses a factor that is not positive, so such a shape keeps its size when the borders
        // leave no room.
        if (ContainsStyle(sfsSIZE_CHANGE) && shapeBB.height > 0) {
            m_relativePosition.y = m_vBorder;
            Scale(1.0, (parentBB.height - 2 * m_vBorder) / shapeBB.height, sfWITHOUTCHILDREN);
        }
        break;
    default: break;
    }

    switch (m_hAlign) {
    case halignLEFT: m_relativePosition.x = m_hBorder; break;
    case halignCENTER: m_relativePosition.x = parentBB.width / 2 - shapeBB.width / 2; break;
    case halignRIGHT: m_relativePosition.x = parentBB.width - shapeBB.width - m_hBorder; break;
    case halignEXPAND:
        // The same along x: the width is scaled to the parent's width less both borders, unless
        // the width is zero or the shape cannot change size.
        if (ContainsStyle(sfsSIZE_CHANGE) && shapeBB.width > 0) {
            m_relativePosition.x = m_hBorder;
            Scale((parentBB.width - 2 * m_hBorder) / shapeBB.width, 1.0, sfWITHOUTCHILDREN);
        }
        break;
    default: break;
    }
}

void wxSFShapeBase::Update()
{
    // The order matters: first the shape itself, then its direct children, then the fit to the
    // children's new places. The parent's Update then runs the same steps all the way up to the
    // top shape.
    DoAlignment();
    for (SerializableList::compatibility_iterator node = GetFirstChildNode(); node;
         node = node->GetNext()) {
        if (wxSFShapeBase* child = dynamic_cast<wxSFShapeBase*>(node->GetData()))
            child->DoAlignment();
    }
    if (!ContainsStyle(sfsNO_FIT_TO_CHILDREN))
        FitToChildren();
    if (wxSFShapeBase* parent = GetParentShape())
        parent->Update();
}

void wxSFShapeBase::FitToChildren()
{
}

// State

void wxSFShapeBase::Select(bool state)
{
    m_selected = state;
    // Handles show only while the shape is selected and styled sfsSHOW_HANDLES; deselecting always
    // hides them.
    ShowHandles(state && ContainsStyle(sfsSHOW_HANDLES));
}

void wxSFShapeBase::ShowHandles(bool show)
{
    for (HandleList::compatibility_iterator node = m_handles.GetFirst(); node;
         node = node->GetNext())
        node->GetData()->Show(show);
}

void wxSFShapeBase::Refresh(bool delayed)
{
    wxSFShapeCanvas* canvas = GetParentCanvas();
    if (!canvas)
        return;
    wxRect rct;
    // The area covers the shadow, the borders and the children, plus room for handles and the
    // highlight outline.
    GetCompleteBoundingBox(rct, bbALL);
    rct.Inflate(sfSHAPE_REFRESH_MARGIN, sfSHAPE_REFRESH_MARGIN);
    // When delayed, the area is only invalidated; otherwise the canvas repaints it at once.
    if (delayed)
        canvas->InvalidateRect(rct);
    else
        canvas->RefreshCanvas(false, rct);
}

void wxSFShapeBase::Draw(wxDC& dc, bool children)
{
    // An invisible shape also hides all its children, because the recursion below is skipped.
    if (!m_visible)
        return;

    if (!m_selected && ContainsStyle(sfsSHOW_SHADOW))
        DrawShadow(dc);

    // Highlighting takes precedence over hovering. It is cleared after one draw, so it lasts only
    // while DoMouseMove keeps setting it.
    if (m_mouseOver && (m_highlightParent || ContainsStyle(sfsHOVERING))) {
        if (m_highlightParent) {
            DrawHighlighted(dc);
            m_highlightParent = false;
        } else {
            DrawHover(dc);
        }
    } else {
        DrawNormal(dc);
    }

    // Handles are drawn after the body but before the children, so children paint over them.
    if (m_selected)
        DrawSelected(dc);

    if (children) {
        for (SerializableList::compatibility_iterator node = GetFirstChildNode(); node;
             node = node->GetNext()) {
            if (wxSFShapeBase* child = dynamic_cast<wxSFShapeBase*>(node->GetData()))
                child->Draw(dc, children);
        }
    }
}

void wxSFShapeBase::DrawNormal(wxDC& dc)
{
    wxUnusedVar(dc);
}

void wxSFShapeBase::DrawSelected(wxDC& dc)
{
    if (!ContainsStyle(sfsSHOW_HANDLES))
        return;
    for (HandleList::compatibility_iterator node = m_handles.GetFirst(); node;
         node = node->GetNext())
        node->GetData()->Draw(dc);
}

void wxSFShapeBase::DrawHover(wxDC& dc)
{
    wxUnusedVar(dc);
}

void wxSFShapeBase::DrawHighlighted(wxDC& dc)
{
    wxUnusedVar(dc);
}

void wxSFShapeBase::DrawShadow(wxDC& dc)
{
    wxUnusedVar(dc);
}

// Acceptance

bool wxSFShapeBase::IsChildAccepted(const wxString& type) const
{
    return ContainsClass(m_acceptedChildren, type);
}

bool wxSFShapeBase::IsConnectionAccepted(const wxString& type) const
{
    return ContainsClass(m_acceptedConnections, type);
}

bool wxSFShapeBase::IsSrcNeighbourAccepted(const wxString& type) const
{
    return ContainsClass(m_acceptedSrcNeighbours, type);
}

bool wxSFShapeBase::IsTrgNeighbourAccepted(const wxString& type) const
{
    return ContainsClass(m_acceptedTrgNeighbours, type);
}

bool wxSFShapeBase::AcceptCurrentlyDraggedShapes()
{
    // An "All" entry accepts at once, even without a canvas. Otherwise every selected shape's
    // class must be listed, and an empty selection is accepted.
    if (m_acceptedChildren.Index(wxT("All")) != wxNOT_FOUND)
        return true;
    wxSFShapeCanvas* canvas = GetParentCanvas();
    if (!canvas)
        return false;
    ShapeList selection;
    canvas->GetSelectedShapes(selection);
    for (ShapeList::compatibility_iterator node = selection.GetFirst(); node;
         node = node->GetNext()) {
        // Class names are compared exactly; accepting a base class does not accept the classes
        // derived from it.
        if (m_acceptedChildren.Index(node->GetData()->GetClassInfo()->GetClassName()) ==
            wxNOT_FOUND)
            return false;
    }
    return true;
}

// Relations

void wxSFShapeBase::GetChildShapes(wxClassInfo* type, ShapeList& children, bool recursive,
                                   xsSerializable::SEARCHMODE mode)
{
    SerializableList found;
    // A null type means any shape.
    wxClassInfo* filter = type ? type : CLASSINFO(wxSFShapeBase);
    if (recursive)
        GetChildrenRecursively(filter, found, mode);
    else
        GetChildren(filter, found);
    for (SerializableList::compatibility_iterator node = found.GetFirst(); node;
         node = node->GetNext()) {
        // Items that are not shapes are left out of the result.
        if (wxSFShapeBase* shape = dynamic_cast<wxSFShapeBase*>(node->GetData()))
            children.Append(shape);
    }
}

bool wxSFShapeBase::IsAncestor(wxSFShapeBase* child)
{
    // A shape is not its own ancestor, and null has none.
    if (!child || child == this)
        return false;
    for (wxSFShapeBase* parent = child->GetParentShape(); parent;
         parent = parent->GetParentShape()) {
        if (parent == this)
            return true;
    }
    return false;
}

bool wxSFShapeBase::IsDescendant(wxSFShapeBase* parent)
{
    return parent && parent->IsAncestor(this);
}

wxSFDiagramManager* wxSFShapeBase::GetShapeManager() const
{
    // Null when the owner is not a diagram manager, which in turn leaves the shape without a
    // canvas.
    return dynamic_cast<wxSFDiagramManager*>(m_pParentManager);
}

wxSFShapeCanvas* wxSFShapeBase::GetParentCanvas() const
{
    wxSFDiagramManager* manager = GetShapeManager();
    return manager ? manager->GetShapeCanvas() : nullptr;
}

void wxSFShapeBase::MarkManagerModified()
{
    if (wxSFDiagramManager* manager = GetShapeManager())
        manager->SetModified(true);
}

// Handles

wxSFShapeHandle* wxSFShapeBase::GetHandle(wxSFShapeHandle::HANDLETYPE type, long id)
{
    for (HandleList::compatibility_iterator node = m_handles.GetFirst(); node;
         node = node->GetNext()) {
        wxSFShapeHandle* handle = node->GetData();
        // An id of -1 matches any id here and in RemoveHandle, while AddHandle compares ids
        // exactly.
        if (handle->GetType() == type && (id == -1 || handle->GetId() == id))
            return handle;
    }
    return nullptr;
}

void wxSFShapeBase::AddHandle(wxSFShapeHandle::HANDLETYPE type, long id)
{
    for (HandleList::compatibility_iterator node = m_handles.GetFirst(); node;
         node = node->GetNext()) {
        if (node->GetData()->GetType() == type && node->GetData()->GetId() == id)
            return;
    }
    // The new handle is owned by the list.
    m_handles.Append(new wxSFShapeHandle(this, type, id));
}

void wxSFShapeBase::RemoveHandle(wxSFShapeHandle::HANDLETYPE type, long id)
{
    for (HandleList::compatibility_iterator node = m_handles.GetFirst(); node;) {
        // The next node is taken first because DeleteNode frees the current one; every matching
        // handle is removed.
        HandleList::compatibility_iterator next = node->GetNext();
        wxSFShapeHandle* handle = node->GetData();
        if (handle->GetType() == type && (id == -1 || handle->GetId() == id))
            m_handles.DeleteNode(node);
        node = next;
    }
}

void wxSFShapeBase::CreateHandles()
{
}

// Callbacks

void wxSFShapeBase::SendMouseEvent(wxEventType type, const wxPoint& pos)
{
    // Events go only from shapes styled sfsEMIT_EVENTS, and only to the canvas's event handler.
    if (!ContainsStyle(sfsEMIT_EVENTS))
        return;
    wxSFShapeCanvas* canvas = GetParentCanvas();
    if (!canvas)
        return;
    wxSFShapeMouseEvent event(type, static_cast<int>(GetId()));
    event.SetShape(this);
    event.SetMousePosition(pos);
    canvas->GetEventHandler()->ProcessEvent(event);
}

void wxSFShapeBase::SendHandleEvent(wxEventType type, wxSFShapeHandle& handle)
{
    if (!ContainsStyle(sfsEMIT_EVENTS))
        return;
    wxSFShapeCanvas* canvas = GetParentCanvas();
    if (!canvas)
        return;
    wxSFShapeHandleEvent event(type, static_cast<int>(GetId()));
    event.SetShape(this);
    event.SetHandle(handle);
    canvas->GetEventHandler()->ProcessEvent(event);
}

void wxSFShapeBase::OnLeftClick(const wxPoint& pos)
{
    SendMouseEvent(wxEVT_SF_SHAPE_LEFT_DOWN, pos);
}

void wxSFShapeBase::OnRightClick(const wxPoint& pos)
{
    SendMouseEvent(wxEVT_SF_SHAPE_RIGHT_DOWN, pos);
}

void wxSFShapeBase::OnLeftDoubleClick(const wxPoint& pos)
{
    SendMouseEvent(wxEVT_SF_SHAPE_LEFT_DCLICK, pos);
}

void wxSFShapeBase::OnRightDoubleClick(const wxPoint& pos)
{
    SendMouseEvent(wxEVT_SF_SHAPE_RIGHT_DCLICK, pos);
}

void wxSFShapeBase::OnBeginDrag(const wxPoint& pos)
{
    SendMouseEvent(wxEVT_SF_SHAPE_DRAG_BEGIN, pos);
}

void wxSFShapeBase::OnDragging(const wxPoint& pos)
{
    SendMouseEvent(wxEVT_SF_SHAPE_DRAG, pos);
}

void wxSFShapeBase::OnEndDrag(const wxPoint& pos)
{
    SendMouseEvent(wxEVT_SF_SHAPE_DRAG_END, pos);
}

void wxSFShapeBase::OnBeginHandle(wxSFShapeHandle& handle)
{
    SendHandleEvent(wxEVT_SF_SHAPE_HANDLE_BEGIN, handle);
}

void wxSFShapeBase::OnHandle(wxSFShapeHandle& handle)
{
    SendHandleEvent(wxEVT_SF_SHAPE_HANDLE, handle);
}

void wxSFShapeBase::OnEndHandle(wxSFShapeHandle& handle)
{
    // Marked modified whenever a handle drag ends, whether or not the geometry changed.
    MarkManagerModified();
    SendHandleEvent(wxEVT_SF_SHAPE_HANDLE_END, handle);
}

void wxSFShapeBase::OnMouseEnter(const wxPoint& pos)
{
    SendMouseEvent(wxEVT_SF_SHAPE_MOUSE_ENTER, pos);
}

void wxSFShapeBase::OnMouseOver(const wxPoint& pos)
{
    SendMouseEvent(wxEVT_SF_SHAPE_MOUSE_OVER, pos);
}

void wxSFShapeBase::OnMouseLeave(const wxPoint& pos)
{
    SendMouseEvent(wxEVT_SF_SHAPE_MOUSE_LEAVE, pos);
}

bool wxSFShapeBase::OnKey(int key)
{
    if (ContainsStyle(sfsEMIT_EVENTS)) {
        if (wxSFShapeCanvas* canvas = GetParentCanvas()) {
            wxSFShapeKeyEvent event(wxEVT_SF_SHAPE_KEYDOWN, static_cast<int>(GetId()));
            event.SetShape(this);
            event.SetKeyCode(key);
            canvas->GetEventHandler()->ProcessEvent(event);
        }
    }
    // Always returns true, so DoKey goes on to move the shape; an override returning false stops
    // the arrow-key move.
    return true;
}

void wxSFShapeBase::OnChildDropped(const wxRealPoint& pos, wxSFShapeBase* child)
{
    wxUnusedVar(pos);
    if (!ContainsStyle(sfsEMIT_EVENTS))
        return;
    wxSFShapeCanvas* canvas = GetParentCanvas();
    if (!canvas)
        return;
    wxSFShapeChildDropEvent event(wxEVT_SF_SHAPE_CHILD_DROP, static_cast<int>(GetId()));
    event.SetShape(this);
    event.SetChildShape(child);
    canvas->GetEventHandler()->ProcessEvent(event);
}

// Interaction driven by the canvas

void wxSFShapeBase::DoBeginDrag(const wxPoint& pos)
{
    // An inactive shape neither starts a drag nor passes it to its parent.
    if (!m_active)
        return;
    // The offset is taken where the button went down, so the shape follows the pointer
    // from the first drag step on.
    const wxRealPoint abs = GetAbsolutePosition();
    m_mouseOffset = wxRealPoint(pos.x - abs.x, pos.y - abs.y);
    // The offset was just taken, so the first DoDragging step must not take it again.
    m_firstMove = false;
    OnBeginDrag(pos);
    if (ContainsStyle(sfsPROPAGATE_DRAGGING)) {
        if (wxSFShapeBase* parent = GetParentShape())
            parent->DoBeginDrag(pos);
    }
}

void wxSFShapeBase::DoDragging(const wxPoint& pos)
{
    // The parent still receives the drag below even when this shape cannot move.
    if (m_visible && m_active && ContainsStyle(sfsPOSITION_CHANGE)) {
        if (m_firstMove) {
            const wxRealPoint abs = GetAbsolutePosition();
            m_mouseOffset = wxRealPoint(pos.x - abs.x, pos.y - abs.y);
        }

        wxRect before;
        GetCompleteBoundingBox(before, bbALL);
        // The grab point stays under the pointer. Example: grabbed at (115, 60) with the shape at
        // (100, 50), the offset is (15, 10); a pointer at (140, 70) moves the shape to (125, 60).
        MoveTo(pos.x - m_mouseOffset.x, pos.y - m_mouseOffset.y);
        OnDragging(pos);

        if (wxSFShapeCanvas* canvas = GetParentCanvas()) {
            wxRect after;
            GetCompleteBoundingBox(after, bbALL);
            // Example: a box of (10, 10, 50, 20) moved to x 30 gives a union of (10, 10, 70, 20),
            // inflated by the margin to (6, 6, 78, 28).
            before.Union(after);
            before.Inflate(sfSHAPE_REFRESH_MARGIN, sfSHAPE_REFRESH_MARGIN);
            canvas->InvalidateRect(before);
        }
        m_firstMove = false;
    }
    if (ContainsStyle(sfsPROPAGATE_DRAGGING)) {
        if (wxSFShapeBase* parent = GetParentShape())
            parent->DoDragging(pos);
    }
}

void wxSFShapeBase::DoEndDrag(const wxPoint& pos)
{
    if (!m_active)
        return;
    OnEndDrag(pos);
    if (ContainsStyle(sfsPROPAGATE_DRAGGING)) {
        if (wxSFShapeBase* parent = GetParentShape())
            parent->DoEndDrag(pos);
    }
}

void wxSFShapeBase::DoMouseMove(const wxPoint& pos)
{
    if (!m_visible || !m_active)
        return;
    wxSFShapeCanvas* canvas = GetParentCanvas();
    if (!canvas)
        return;

    bool hovered = false;
    if (canvas->GetMode() == wxSFShapeCanvas::modeSHAPEMOVE) {
        // Shapes being dragged over an accepting shape highlight it.
        wxSFShapeBase* under = canvas->GetShapeUnderCursor(wxSFShapeCanvas::searchUNSELECTED);
        // Highlighting climbs past shapes that pass it to their parent, so the accepting container
        // lights up rather than its child.
        while (under && under->ContainsStyle(sfsPROPAGATE_HIGHLIGHTING) && under->GetParentShape())
            under = under->GetParentShape();
        // A drop target lights up only if it is not itself selected, both it and the canvas allow
        // highlighting, and it accepts every dragged shape.
        hovered = under == this && !m_selected && ContainsStyle(sfsHIGHLIGHTING) &&
                  canvas->ContainsStyle(wxSFShapeCanvas::sfsHIGHLIGHTING) &&
                  AcceptCurrentlyDraggedShapes();
        m_highlightParent = hovered;
    } else {
        wxSFShapeBase* under = canvas->GetShapeUnderCursor();
        while (under && under->ContainsStyle(sfsPROPAGATE_HOVERING) && under->GetParentShape())
            under = under->GetParentShape();
        hovered = under == this && ContainsStyle(sfsHOVERING) &&
                  canvas->ContainsStyle(wxSFShapeCanvas::sfsHOVERING);
    }

    // Only entering and leaving repaint, since they change how the shape is drawn; staying over it
    // only sends the event.
    if (hovered) {
        if (!m_mouseOver) {
            m_mouseOver = true;
            OnMouseEnter(pos);
            Refresh(sfDELAYED);
        } else {
            OnMouseOver(pos);
        }
    } else if (m_mouseOver) {
        m_mouseOver = false;
        OnMouseLeave(pos);
        Refresh(sfDELAYED);
    }

    // Every handle sees each move, hovered or not, so each one can update its own state.
    for (HandleList::compatibility_iterator node = m_handles.GetFirst(); node;
         node = node->GetNext())
        node->GetData()->DoMouseMove(pos);
}

void wxSFShapeBase::DoKey(int key)
{
    if (!m_visible || !m_active)
        return;

    wxSFShapeCanvas* canvas = GetParentCanvas();
    // An arrow key moves the shape by one unit, or by one grid cell when the canvas uses its grid.
    double dx = 1, dy = 1;
    if (canvas && canvas->ContainsStyle(wxSFShapeCanvas::sfsGRID_USE)) {
        dx = canvas->GetGrid().x;
        dy = canvas->GetGrid().y;
    }

    wxRect before;
    GetCompleteBoundingBox(before, bbALL);

    // Keys other than the arrows only produce the key event.
    if (OnKey(key) && ContainsStyle(sfsPOSITION_CHANGE)) {
        switch (key) {
        case WXK_LEFT: MoveBy(-dx, 0); break;
        case WXK_RIGHT: MoveBy(dx, 0); break;
        case WXK_UP: MoveBy(0, -dy); break;
        case WXK_DOWN: MoveBy(0, dy); break;
        default: break;
        }
    }

    // The area is invalidated even when nothing moved.
    if (canvas) {
        wxRect after;
        GetCompleteBoundingBox(after, bbALL);
        before.Union(after);
        before.Inflate(sfSHAPE_REFRESH_MARGIN, sfSHAPE_REFRESH_MARGIN);
        canvas->InvalidateRect(before);
    }
}

void wxSFShapeBase::DoHandle(wxSFShapeHandle& handle)
{
    wxRect before;
    GetCompleteBoundingBox(before, bbALL);

    // The override resizes the shape first; then aligned children are placed again in the new box
    // before Update fits the shape and its ancestors.
    OnHandle(handle);

    for (SerializableList::compatibility_iterator node = GetFirstChildNode(); node;
         node = node->GetNext()) {
        wxSFShapeBase* child = dynamic_cast<wxSFShapeBase*>(node->GetData());
        if (child && (child->m_vAlign != valignNONE || child->m_hAlign != halignNONE))
            child->DoAlignment();
    }
    Update();

    if (wxSFShapeCanvas* canvas = GetParentCanvas()) {
        wxRect after;
        GetCompleteBoundingBox(after, bbALL);
        before.Union(after);
        before.Inflate(sfSHAPE_REFRESH_MARGIN, sfSHAPE_REFRESH_MARGIN);
        canvas->InvalidateRect(before);
    }
}
