/*
 * Relays a hosted control's mouse and key events to the canvas of its ControlShape, as the shape's
 * process-event flags choose, and updates the shape when the control is resized. Mouse events go
 * to the canvas as shifted copies in canvas client pixels, key events as they are, both queued on
 * the canvas's event handler. Skip lets the control handle the event as well. A sink built without
 * a shape skips every event.
 */
#include "model/mvEventSink.h"

#include "model/ControlShape.h"
#include "shapelib/wxSFDiagramManager.h"
#include "shapelib/wxSFShapeCanvas.h"

mvEventSink::mvEventSink() : m_parentShape(nullptr)
{
}

mvEventSink::mvEventSink(ControlShape* parent) : m_parentShape(parent)
{
    wxASSERT_MSG(parent, wxT("an event sink needs its control shape"));
}

mvEventSink::~mvEventSink() = default;

void mvEventSink::OnMouseButton(wxMouseEvent& event)
{
    ForwardMouse(event);
}

void mvEventSink::OnMouseMove(wxMouseEvent& event)
{
    ForwardMouse(event);
}

void mvEventSink::ForwardMouse(wxMouseEvent& event)
{
    if (!m_parentShape) {
        event.Skip();
        return;
    }
    // Both flags may be set: the canvas then gets a queued copy and the control still sees the
    // original through Skip.
    if (m_parentShape->GetProcessEvents() & ControlShape::MouseToCanvas) {
        // The copy is shifted, not the event itself, so the control keeps positions in its own
        // coordinates.
        wxMouseEvent copy(event);
        UpdateMouseEvent(copy);
        SendToCanvas(copy);
    }
    if (m_parentShape->GetProcessEvents() & ControlShape::MouseToControl) {
        event.Skip();
    }
}

void mvEventSink::OnKeyDown(wxKeyEvent& event)
{
    if (!m_parentShape) {
        event.Skip();
        return;
    }
    if (m_parentShape->GetProcessEvents() & ControlShape::KeyToCanvas) {
        SendToCanvas(event);
    }
    if (m_parentShape->GetProcessEvents() & ControlShape::KeyToControl) {
        event.Skip();
    }
}

void mvEventSink::OnSize(wxSizeEvent& event)
{
    // Skipped so the control's own size handling still runs before the shape is brought up to
    // date.
    event.Skip();
    if (m_parentShape) {
        m_parentShape->UpdateShape();
    }
}

void mvEventSink::SendToCanvas(wxEvent& event)
{
    if (!m_parentShape) {
        return;
    }
    wxSFDiagramManager* manager = m_parentShape->GetShapeManager();
    if (!manager) {
        return;
    }
    wxSFShapeCanvas* canvas = manager->GetShapeCanvas();
    if (!canvas) {
        return;
    }
    // AddPendingEvent queues a clone, so the canvas handles it after this handler returns.
    canvas->GetEventHandler()->AddPendingEvent(event);
}

void mvEventSink::UpdateMouseEvent(wxMouseEvent& event)
{
    // The control lies where UpdateControl put it. The canvas takes the moved position as its
    // own input and turns it into diagram units.
    const wxPoint control = m_parentShape->GetControlPosition();
    // For example, a click at (5, 3) on a control placed at (100, 40) reaches the canvas at (105,
    // 43).
    event.m_x += control.x;
    event.m_y += control.y;
}
