/*
 * Defines the diagram library's event types and the constructors of its event classes. Each
 * constructor hands id and type to wxEvent in that order, the reverse of its own parameters. Drop
 * and paste events hold lists of shape pointers. Their copy constructors rebuild these lists
 * through the setters, so a clone made for queueing carries the same shapes in nodes of its own.
 */
#include "shapelib/SFEvents.h"

wxDEFINE_EVENT(wxEVT_SF_LINE_DONE, wxSFShapeEvent);
wxDEFINE_EVENT(wxEVT_SF_TEXT_CHANGE, wxSFShapeTextEvent);
wxDEFINE_EVENT(wxEVT_SF_ON_DROP, wxSFShapeDropEvent);
wxDEFINE_EVENT(wxEVT_SF_ON_PASTE, wxSFShapePasteEvent);
wxDEFINE_EVENT(wxEVT_SF_SHAPE_LEFT_DOWN, wxSFShapeMouseEvent);
wxDEFINE_EVENT(wxEVT_SF_SHAPE_LEFT_DCLICK, wxSFShapeMouseEvent);
wxDEFINE_EVENT(wxEVT_SF_SHAPE_RIGHT_DOWN, wxSFShapeMouseEvent);
wxDEFINE_EVENT(wxEVT_SF_SHAPE_RIGHT_DCLICK, wxSFShapeMouseEvent);
wxDEFINE_EVENT(wxEVT_SF_SHAPE_DRAG_BEGIN, wxSFShapeMouseEvent);
wxDEFINE_EVENT(wxEVT_SF_SHAPE_DRAG, wxSFShapeMouseEvent);
wxDEFINE_EVENT(wxEVT_SF_SHAPE_DRAG_END, wxSFShapeMouseEvent);
wxDEFINE_EVENT(wxEVT_SF_SHAPE_HANDLE_BEGIN, wxSFShapeHandleEvent);
wxDEFINE_EVENT(wxEVT_SF_SHAPE_HANDLE, wxSFShapeHandleEvent);
wxDEFINE_EVENT(wxEVT_SF_SHAPE_HANDLE_END, wxSFShapeHandleEvent);
wxDEFINE_EVENT(wxEVT_SF_SHAPE_KEYDOWN, wxSFShapeKeyEvent);
wxDEFINE_EVENT(wxEVT_SF_SHAPE_MOUSE_ENTER, wxSFShapeMouseEvent);
wxDEFINE_EVENT(wxEVT_SF_SHAPE_MOUSE_OVER, wxSFShapeMouseEvent);
wxDEFINE_EVENT(wxEVT_SF_SHAPE_MOUSE_LEAVE, wxSFShapeMouseEvent);
wxDEFINE_EVENT(wxEVT_SF_SHAPE_CHILD_DROP, wxSFShapeChildDropEvent);
wxDEFINE_EVENT(wxEVT_SF_LINE_BEFORE_DONE, wxSFShapeEvent);
wxDEFINE_EVENT(wxEVT_SF_LINE_HANDLE_ADD, wxSFShapeHandleEvent);
wxDEFINE_EVENT(wxEVT_SF_LINE_HANDLE_REMOVE, wxSFShapeHandleEvent);

// The shape pointer and veto flag start from their in-class initialisers; only type and id come
// from the arguments.
wxSFShapeEvent::wxSFShapeEvent(wxEventType cmdType, int id) : wxEvent(id, cmdType)
{
}

wxSFShapeMouseEvent::wxSFShapeMouseEvent(wxEventType cmdType, int id) : wxEvent(id, cmdType)
{
}

wxSFShapeHandleEvent::wxSFShapeHandleEvent(wxEventType cmdType, int id) : wxEvent(id, cmdType)
{
}

wxSFShapeKeyEvent::wxSFShapeKeyEvent(wxEventType cmdType, int id) : wxEvent(id, cmdType)
{
}

wxSFShapeTextEvent::wxSFShapeTextEvent(wxEventType cmdType, int id) : wxEvent(id, cmdType)
{
}

wxSFShapeChildDropEvent::wxSFShapeChildDropEvent(wxEventType cmdType, int id) : wxEvent(id, cmdType)
{
}

// x and y become the drop position and def the drag result. The shape list starts empty until
// SetDroppedShapes fills it.
wxSFShapeDropEvent::wxSFShapeDropEvent(wxEventType cmdType, wxCoord x, wxCoord y,
                                       wxSFShapeCanvas* target, wxDragResult def, int id)
    : wxEvent(id, cmdType), m_dropPosition(x, y), m_dragResult(def), m_dropTarget(target)
{
}

wxSFShapeDropEvent::wxSFShapeDropEvent(const wxSFShapeDropEvent& event)
    : wxEvent(event), m_dropPosition(event.m_dropPosition), m_dragResult(event.m_dragResult),
      m_dropTarget(event.m_dropTarget)
{
    // The list is filled pointer by pointer rather than copied as a whole, so the copy owns its
    // nodes while sharing the shapes.
    SetDroppedShapes(event.m_droppedShapes);
}

void wxSFShapeDropEvent::SetDroppedShapes(const ShapeList& list)
{
    // Clearing first makes each call replace the dropped shapes rather than add to them. An empty
    // list leaves none.
    m_droppedShapes.Clear();
    // Order is kept: shapes are appended in the order the source list holds them.
    for (ShapeList::compatibility_iterator node = list.GetFirst(); node; node = node->GetNext())
        m_droppedShapes.Append(node->GetData());
}

// The pasted-shape list starts empty. Only the target canvas can be given here.
wxSFShapePasteEvent::wxSFShapePasteEvent(wxEventType cmdType, wxSFShapeCanvas* target, int id)
    : wxEvent(id, cmdType), m_dropTarget(target)
{
}

wxSFShapePasteEvent::wxSFShapePasteEvent(const wxSFShapePasteEvent& event)
    : wxEvent(event), m_dropTarget(event.m_dropTarget)
{
    // Same rebuilding as for drop events: new list nodes, the same shape pointers.
    SetPastedShapes(event.m_pastedShapes);
}

void wxSFShapePasteEvent::SetPastedShapes(const ShapeList& list)
{
    // Replaces any pasted shapes held before. An empty source leaves the list empty.
    m_pastedShapes.Clear();
    for (ShapeList::compatibility_iterator node = list.GetFirst(); node; node = node->GetNext())
        m_pastedShapes.Append(node->GetData());
}
