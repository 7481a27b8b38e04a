/*
 * Keeps a native window lined up with a diagram rectangle, and swaps it for a hatched look while
 * the shape is dragged, resized or zoomed. Moves, scales and updates of the rectangle all end in
 * UpdateControl, which sizes and places the control in canvas pixels and grows the rectangle when
 * the control's minimum needs more room; UpdateShape goes the other way. Drag and handle callbacks
 * hide or destroy the control, switch the look through UpdateLook and save the canvas style, then
 * restore both when they end. The control's mouse, key and size events are bound to a per-shape
 * event sink.
 */
#include "model/ControlShape.h"

#include "model/DragEndPosition.h"
#include "model/mvEventSink.h"
#include "shapelib/wxSFDiagramManager.h"
#include "shapelib/wxSFShapeCanvas.h"
#include "shapelib/xsPropertyIO.h"

#include <algorithm>

XS_IMPLEMENT_CLONABLE_CLASS(ControlShape, wxSFRectShape);

namespace
{
// Keys and mouse go to the canvas and not to the control; the same value is the default given for
// the stored property.
const int InitialProcessEvents = ControlShape::KeyToCanvas | ControlShape::MouseToCanvas;

// Blue back-diagonal hatch, used by Init and as the property default.
wxBrush InitialModificationFill()
{
    return wxBrush(*wxBLUE, wxBRUSHSTYLE_BDIAGONAL_HATCH);
}

wxPen InitialModificationBorder()
{
    return wxPen(*wxBLUE, 1, wxPENSTYLE_SOLID);
}

// The offset as it is used in pixels: any stored value, held to the range of pixel
// coordinates so that the control's place and size stay far from integer overflow.
int UsableOffset(int offset)
{
    return wxSFShapeBase::ToCoord(offset);
}

// The rectangle less the offset on each side; never of negative size.
wxRect InnerRect(const wxRect& box, int offset)
{
    wxRect inner = box;
    // Deflate shrinks every side by the offset: a 100×40 box with offset 5 gives 90×30 moved in by
    // 5. An offset above half a side makes that size negative, and the lines below clamp it to 0.
    inner.Deflate(UsableOffset(offset));
    inner.width = std::max(0, inner.width);
    inner.height = std::max(0, inner.height);
    return inner;
}
}

ControlShape::ControlShape()
{
    Init();
    // The rectangle itself is invisible; only the control or the modification look shows where it
    // is.
    SetFill(*wxTRANSPARENT_BRUSH);
    SetBorder(*wxTRANSPARENT_PEN);
    MarkSerializableDataMembers();
}

ControlShape::ControlShape(wxWindow* control, const wxRealPoint& position, const wxRealPoint& size,
                           wxSFDiagramManager* manager)
    : wxSFRectShape(position, size, manager)
{
    Init();
    SetFill(*wxTRANSPARENT_BRUSH);
    SetBorder(*wxTRANSPARENT_PEN);
    MarkSerializableDataMembers();
    // Runs last because SetControl reads m_controlOffset and binds handlers through m_eventSink,
    // which Init and the property setup have just prepared.
    SetControl(control, true);
}

ControlShape::ControlShape(const ControlShape& source) : wxSFRectShape(source)
{
    Init();
    // Init has reset every field and made a fresh sink for this copy; only the stored settings are
    // then taken from the source.
    m_processEvents = source.m_processEvents;
    m_controlOffset = source.m_controlOffset;
    m_modificationFill = source.m_modificationFill;
    m_modificationBorder = source.m_modificationBorder;
    // A copy starts without control and in its normal look.
    SetFill(source.GetOwnFill());
    SetBorder(source.GetOwnBorder());
    MarkSerializableDataMembers();
}

ControlShape::~ControlShape()
{
    // DestroyControl unbinds the sink's handlers here, before m_eventSink is released with the
    // members, so no bound handler outlives its sink.
    DestroyControl();
}

void ControlShape::Init()
{
    m_control = nullptr;
    m_processEvents = InitialProcessEvents;
    m_modificationFill = InitialModificationFill();
    m_modificationBorder = InitialModificationBorder();
    m_controlOffset = 0;
    m_previousParent = nullptr;
    // Each shape gets its own sink, holding this shape; the control's handlers are bound to the
    // sink and not to the shape.
    m_eventSink = std::make_unique<mvEventSink>(this);
    m_savedCanvasStyle = 0;
}

void ControlShape::MarkSerializableDataMembers()
{
    AddProperty(new xsProperty(&m_processEvents, wxT("int"), wxT("process_events"),
                               xsIntPropIO::ToString(InitialProcessEvents)));
    AddProperty(
        new xsProperty(&m_controlOffset, wxT("int"), wxT("offset"), xsIntPropIO::ToString(0)));
    AddProperty(new xsProperty(&m_modificationFill, wxT("brush"), wxT("modification_fill"),
                               xsBrushPropIO::ToString(InitialModificationFill())));
    AddProperty(new xsProperty(&m_modificationBorder, wxT("pen"), wxT("modification_border"),
                               xsPenPropIO::ToString(InitialModificationBorder())));
}

wxBrush ControlShape::GetOwnFill() const
{
    // While a modification look shows, the current fill is the hatch and the own fill is the saved
    // one; otherwise the current fill is the own fill.
    return m_ownFillSaved ? m_savedFill : wxBrush(GetFill());
}

wxPen ControlShape::GetOwnBorder() const
{
    return m_ownBorderSaved ? m_savedBorder : wxPen(GetBorder());
}

void ControlShape::UpdateLook()
{
    if (m_dragging || m_resizing || m_zoomHatch) {
        // Without this guard, a second reason starting would save the hatch as the own fill and
        // the real fill would be lost.
        if (!m_ownFillSaved) {
            m_savedFill = GetFill();
            m_ownFillSaved = true;
        }
        SetFill(m_modificationFill);
    } else if (m_ownFillSaved) {
        SetFill(m_savedFill);
        m_ownFillSaved = false;
    }

    if (m_resizing) {
        if (!m_ownBorderSaved) {
            m_savedBorder = GetBorder();
            m_ownBorderSaved = true;
        }
        SetBorder(m_modificationBorder);
    } else if (m_ownBorderSaved) {
        SetBorder(m_savedBorder);
        m_ownBorderSaved = false;
    }
}

wxXmlNode* ControlShape::Serialize(wxXmlNode* node)
{
    // With no modification look active, the shown fill and border are the own ones and are written
    // as they are.
    if (!m_ownFillSaved && !m_ownBorderSaved) {
        return wxSFRectShape::Serialize(node);
    }
    // The own look is swapped in for the write and back afterwards, so a save during a drag or
    // zoom does not store the hatch and does not end the look.
    const wxBrush shownFill = GetFill();
    const wxPen shownBorder = GetBorder();
    SetFill(GetOwnFill());
    SetBorder(GetOwnBorder());
    wxXmlNode* result = wxSFRectShape::Serialize(node);
    SetFill(shownFill);
    SetBorder(shownBorder);
    return result;
}

double ControlShape::GetCanvasScale() const
{
    const wxSFShapeCanvas* canvas = GetParentCanvas();
    // A missing canvas or a non-positive scale counts as 1, so the divisions by the scale in
    // UpdateControl and UpdateShape never divide by zero.
    if (!canvas || canvas->GetScale() <= 0) {
        return 1.0;
    }
    return canvas->GetScale();
}

void ControlShape::BindControl()
{
    // Clicks, double clicks, motion and key presses on the native control are routed to the sink.
    m_control->Bind(wxEVT_LEFT_DOWN, &mvEventSink::OnMouseButton, m_eventSink.get());
    m_control->Bind(wxEVT_RIGHT_DOWN, &mvEventSink::OnMouseButton, m_eventSink.get());
    m_control->Bind(wxEVT_LEFT_UP, &mvEventSink::OnMouseButton, m_eventSink.get());
    m_control->Bind(wxEVT_RIGHT_UP, &mvEventSink::OnMouseButton, m_eventSink.get());
    m_control->Bind(wxEVT_LEFT_DCLICK, &mvEventSink::OnMouseButton, m_eventSink.get());
    m_control->Bind(wxEVT_RIGHT_DCLICK, &mvEventSink::OnMouseButton, m_eventSink.get());
    m_control->Bind(wxEVT_MOTION, &mvEventSink::OnMouseMove, m_eventSink.get());
    m_control->Bind(wxEVT_KEY_DOWN, &mvEventSink::OnKeyDown, m_eventSink.get());
    BindSize();
}

void ControlShape::UnbindControl()
{
    // Each Unbind names the same event, method and sink as its Bind in BindControl, which it has
    // to in order to remove that binding.
    m_control->Unbind(wxEVT_LEFT_DOWN, &mvEventSink::OnMouseButton, m_eventSink.get());
    m_control->Unbind(wxEVT_RIGHT_DOWN, &mvEventSink::OnMouseButton, m_eventSink.get());
    m_control->Unbind(wxEVT_LEFT_UP, &mvEventSink::OnMouseButton, m_eventSink.get());
    m_control->Unbind(wxEVT_RIGHT_UP, &mvEventSink::OnMouseButton, m_eventSink.get());
    m_control->Unbind(wxEVT_LEFT_DCLICK, &mvEventSink::OnMouseButton, m_eventSink.get());
    m_control->Unbind(wxEVT_RIGHT_DCLICK, &mvEventSink::OnMouseButton, m_eventSink.get());
    m_control->Unbind(wxEVT_MOTION, &mvEventSink::OnMouseMove, m_eventSink.get());
    m_control->Unbind(wxEVT_KEY_DOWN, &mvEventSink::OnKeyDown, m_eventSink.get());
    UnbindSize();
}

void ControlShape::BindSize()
{
    // Unbinding first keeps a second end of a drag from binding the size twice.
    m_control->Unbind(wxEVT_SIZE, &mvEventSink::OnSize, m_eventSink.get());
    m_control->Bind(wxEVT_SIZE, &mvEventSink::OnSize, m_eventSink.get());
}

void ControlShape::UnbindSize()
{
    m_control->Unbind(wxEVT_SIZE, &mvEventSink::OnSize, m_eventSink.get());
}

void ControlShape::DestroyControl()
{
    if (!m_control) {
        return;
    }
    UnbindControl();
    // m_control is cleared before Destroy, so anything that runs while the window is being
    // destroyed already finds the shape without a control.
    wxWindow* control = m_control;
    m_control = nullptr;
    control->Destroy();
}

void ControlShape::SetControl(wxWindow* control, bool fit)
{
    // The old control is not destroyed. Its handlers are unbound, and it goes back to the parent
    // it had before it was attached.
    if (m_control) {
        UnbindControl();
        if (m_previousParent && m_previousParent != m_control->GetParent()) {
            m_control->Reparent(m_previousParent);
        }
    }
    m_control = control;
    if (!control) {
        return;
    }
    // Recorded before reparenting, so that a later SetControl can give the control back to this
    // parent.
    m_previousParent = control->GetParent();

    // When the shape has no diagram manager, the control keeps its parent and gets no bindings.
    if (wxSFDiagramManager* manager = GetShapeManager()) {
        wxSFShapeCanvas* canvas = manager->GetShapeCanvas();
        if (canvas && canvas != control->GetParent()) {
            control->Reparent(canvas);
        }
        BindControl();
    }
    // A control shows the shape again; a zoom no longer needs the hatch.
    m_zoomHatch = false;
    UpdateLook();
    if (fit) {
        // With fit, the rectangle first takes the control's size and UpdateControl then places the
        // control. Without fit, the control takes the rectangle's size.
        UpdateShape();
    }
    UpdateControl();
}

void ControlShape::UpdateControl()
{
    if (!m_control) {
        return;
    }
    const double scale = GetCanvasScale();
    const wxSize minSize = m_control->GetMinSize();
    const wxRect inner = InnerRect(GetBoundingBox(), m_controlOffset);
    const double offset = UsableOffset(m_controlOffset);

    // For example, a 120×40 rectangle with offset 10 at scale 1 gives a 100×20 inner area. A
    // control whose minimum height is 30 raises height to 30, and the rectangle's height to 30 / 1
    // + 2·10 = 50.
    int width = static_cast<int>(inner.width * scale);
    int height = static_cast<int>(inner.height * scale);
    // The minimum is in pixels of the canvas, the rectangle in diagram units.
    wxRealPoint size = GetRectSize();
    bool grown = false;
    // A minimum of wxDefaultCoord sets no limit in that direction.
    if (minSize.x != wxDefaultCoord && minSize.x > width) {
        width = minSize.x;
        size.x = minSize.x / scale + 2 * offset;
        grown = true;
    }
    if (minSize.y != wxDefaultCoord && minSize.y > height) {
        height = minSize.y;
        size.y = minSize.y / scale + 2 * offset;
        grown = true;
    }
    if (grown) {
        SetRectSize(size);
    }

    // The minimum has been taken into the rectangle above; it and any maximum are cleared from the
    // control before it is sized.
    m_control->SetMinSize(wxDefaultSize);
    m_control->SetMaxSize(wxDefaultSize);
    m_control->SetSize(width, height);
    m_control->Move(GetControlPosition());
}

wxPoint ControlShape::GetControlPosition()
{
    // The rectangle less the offset, scaled, in the canvas window's client pixels.
    const wxRect inner = InnerRect(GetBoundingBox(), m_controlOffset);
    const double scale = GetCanvasScale();
    // The cast truncates: at scale 1.5, an inner x of 7 lands at pixel 10.
    return wxPoint(static_cast<int>(inner.x * scale), static_cast<int>(inner.y * scale));
}

void ControlShape::UpdateShape()
{
    if (!m_control) {
        return;
    }
    const double scale = GetCanvasScale();
    const wxSize controlSize = m_control->GetSize();
    const wxRect inner = InnerRect(GetBoundingBox(), m_controlOffset);
    const double offset = UsableOffset(m_controlOffset);
    // The size UpdateControl gave: taking it back through the scale would only round the
    // rectangle away from what it is.
    if (controlSize.x != static_cast<int>(inner.width * scale) ||
        controlSize.y != static_cast<int>(inner.height * scale)) {
        // For example, a control 150 pixels wide at scale 1 with offset 5 makes the rectangle 160
        // wide.
        SetRectSize(controlSize.x / scale + 2 * offset, controlSize.y / scale + 2 * offset);
    }
    if (wxSFShapeCanvas* canvas = GetParentCanvas()) {
        canvas->Refresh(false);
    }
}

void ControlShape::Scale(double x, double y, bool children)
{
    // Each of these geometry changes places the control again right after the base class has moved
    // or sized the rectangle.
    wxSFRectShape::Scale(x, y, children);
    UpdateControl();
}

void ControlShape::MoveTo(double x, double y)
{
    wxSFRectShape::MoveTo(x, y);
    UpdateControl();
}

void ControlShape::MoveBy(double x, double y)
{
    wxSFRectShape::MoveBy(x, y);
    UpdateControl();
}

void ControlShape::Update()
{
    wxSFRectShape::Update();
    UpdateControl();
}

void ControlShape::FitToChildren()
{
    // The control's rectangle is read before the base class refits the shape. Only a control that
    // overlapped the old box but reached outside it makes the rectangle follow the control's size.
    const wxRect before = GetBoundingBox();
    const wxRect control = m_control ? m_control->GetRect() : before;
    wxSFRectShape::FitToChildren();
    if (before.Intersects(control) && !before.Contains(control)) {
        UpdateShape();
    }
}

void ControlShape::SaveCanvasStyle()
{
    wxSFShapeCanvas* canvas = GetParentCanvas();
    if (!canvas || m_canvasStyleSaved) {
        return;
    }
    // Drag-and-drop is removed from the canvas for the length of a drag or resize; the full
    // earlier style comes back at its end.
    m_savedCanvasStyle = canvas->GetStyle();
    m_canvasStyleSaved = true;
    canvas->RemoveStyle(wxSFShapeCanvas::sfsDND);
}

void ControlShape::RestoreCanvasStyle()
{
    wxSFShapeCanvas* canvas = GetParentCanvas();
    if (!canvas || !m_canvasStyleSaved) {
        return;
    }
    canvas->SetStyle(m_savedCanvasStyle);
    m_canvasStyleSaved = false;
}

void ControlShape::OnBeginDrag(const wxPoint& pos)
{
    m_dragging = true;
    UpdateLook();
    // During a drag the control is hidden, not destroyed, and its size events stop reaching the
    // sink until OnEndDrag binds them again.
    SaveCanvasStyle();
    if (m_control) {
        m_control->Hide();
        UnbindSize();
    }
    wxSFRectShape::OnBeginDrag(pos);
}

void ControlShape::OnEndDrag(const wxPoint& pos)
{
    m_dragging = false;
    UpdateLook();
    if (wxSFShapeCanvas* canvas = GetParentCanvas()) {
        RestoreCanvasStyle();
        wxRealPoint position;
        // The shape is pulled back onto the visible area before UpdateControl places the control.
        // On a canvas without area or scale it stays where it was dropped.
        if (DragEndPosition(*canvas, *this, position)) {
            MoveTo(position.x, position.y);
        }
    }
    UpdateControl();
    if (m_control) {
        BindSize();
        m_control->Show();
    }
    Refresh(false);
    wxSFRectShape::OnEndDrag(pos);
}

void ControlShape::OnBeginHandle(wxSFShapeHandle& handle)
{
    m_resizing = true;
    UpdateLook();
    SaveCanvasStyle();
    // A resize destroys the control instead of hiding it. Nothing in this class makes a new one;
    // only a CreateControl override or SetControl does.
    DestroyControl();
    wxSFRectShape::OnBeginHandle(handle);
}

void ControlShape::OnHandle(wxSFShapeHandle& handle)
{
    wxSFRectShape::OnHandle(handle);
}

void ControlShape::OnEndHandle(wxSFShapeHandle& handle)
{
    m_resizing = false;
    // A resize while zoomed ends without control: the hatch shows the shape instead.
    if (!m_control && GetParentCanvas() && !ShowsControls(GetParentCanvas())) {
        m_zoomHatch = true;
    }
    UpdateLook();
    RestoreCanvasStyle();
    wxSFRectShape::OnEndHandle(handle);
    if (m_control) {
        m_control->Show();
    }
    // This comes after the base class has finished the resize, so the control gets the rectangle's
    // final size.
    UpdateControl();
}

void ControlShape::OnMouseOver(const wxPoint&)
{
    if (m_control) {
        m_control->Hide();
    }
}

void ControlShape::OnMouseLeave(const wxPoint&)
{
    if (m_control) {
        m_control->Show();
    }
}

void ControlShape::OnScaleChanging()
{
    // Every zoom step drops the control and shows the hatch.
    m_zoomHatch = true;
    UpdateLook();
    DestroyControl();
}

void ControlShape::OnScaleChanged(double)
{
    // Without a control, as after OnScaleChanging, the hatch stays. A control has to be made
    // first, for example by CreateControl through FollowCanvasScale, before this does anything.
    if (!m_control) {
        return;
    }
    m_zoomHatch = false;
    UpdateLook();
    UpdateControl();
    m_control->Show();
}

void ControlShape::CreateControl()
{
}

void ControlShape::FollowCanvasScale()
{
    const wxSFShapeCanvas* canvas = GetParentCanvas();
    if (!canvas) {
        return;
    }
    // At 100 %, a shape that already has a control keeps it and its look unchanged.
    if (!ShowsControls(canvas)) {
        OnScaleChanging();
    } else if (!m_control) {
        CreateControl();
    }
}

bool ControlShape::ShowsControls(const wxSFShapeCanvas* canvas)
{
    // The library keeps a scale of 1 for a zoom of 0 %, where the page hides the canvas.
    if (!canvas) {
        return false;
    }
    const wxSize size = canvas->GetSize();
    // The scale is compared exactly, so a scale of 0.999 counts as zoomed and shows no control.
    return canvas->GetScale() == 1.0 && canvas->IsShown() && size.x > 0 && size.y > 0;
}
