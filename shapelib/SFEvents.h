/*
 * Declares the events the diagram library sends and the macros that bind handlers to them. Each
 * class derives straight from wxEvent and holds the shape it concerns as a plain, unowned pointer,
 * plus what its kind needs: a veto flag, a mouse position, a handle, a key code, a text, a child
 * shape, or a list of dropped or pasted shapes. Every class overrides Clone with its copy
 * constructor, which wxWidgets calls when an event is queued rather than processed at once. The
 * event types are declared here and defined in SFEvents.cpp. The casts and EVT_ macros let static
 * event tables name handlers taking these classes.
 */
#ifndef SHAPELIB_SFEVENTS_H
#define SHAPELIB_SFEVENTS_H

#include <wx/dnd.h>
#include <wx/event.h>
#include <wx/gdicmn.h>

#include "shapelib/wxSFDefs.h"

// Forward declarations are enough because the events hold only pointers and references to these
// types.
class wxSFShapeBase;
class wxSFShapeHandle;
class wxSFShapeCanvas;

// Events of the diagram library. The per-shape events carry the shape's id as event id and
// are sent only by shapes with sfsEMIT_EVENTS, through their canvas's event handler.

class wxSFShapeEvent : public wxEvent
{
public:
    // Both arguments have defaults, so an event of type wxEVT_NULL and id 0 can be built with no
    // arguments.
    wxSFShapeEvent(wxEventType cmdType = wxEVT_NULL, int id = 0);
    // The defaulted copy carries the shape pointer and the veto flag, which Clone relies on.
    wxSFShapeEvent(const wxSFShapeEvent& event) = default;

    void SetShape(wxSFShapeBase* shape) { m_shape = shape; }
    wxSFShapeBase* GetShape() const { return m_shape; }
    // Veto only sets a flag. It has an effect only if the code that sent the event checks IsVetoed
    // after processing.
    void Veto() { m_vetoed = true; }
    bool IsVetoed() const { return m_vetoed; }

    // Returns a new heap copy that the caller owns, as wxEvent::Clone requires.
    wxEvent* Clone() const override { return new wxSFShapeEvent(*this); }

private:
    // Not owned by the event; null until SetShape is called.
    wxSFShapeBase* m_shape = nullptr;
    // Starts false for each new event. Copies and clones keep its value.
    bool m_vetoed = false;
};

class wxSFShapeMouseEvent : public wxEvent
{
public:
    // Same defaults as wxSFShapeEvent, so the type comes first and the id second.
    wxSFShapeMouseEvent(wxEventType cmdType = wxEVT_NULL, int id = 0);
    wxSFShapeMouseEvent(const wxSFShapeMouseEvent& event) = default;

    void SetShape(wxSFShapeBase* shape) { m_shape = shape; }
    wxSFShapeBase* GetShape() const { return m_shape; }
    // Logical position of the mouse.
    void SetMousePosition(const wxPoint& pos) { m_mousePosition = pos; }
    // Returned by value. It stays (0, 0) until SetMousePosition is called.
    wxPoint GetMousePosition() const { return m_mousePosition; }

    // A clone keeps both the shape and the mouse position.
    wxEvent* Clone() const override { return new wxSFShapeMouseEvent(*this); }

private:
    wxSFShapeBase* m_shape = nullptr;
    wxPoint m_mousePosition;
};

// Used for dragging a shape's handle (begin, move, end) and for adding or removing a line's
// handle, as the declarations below pair it.
class wxSFShapeHandleEvent : public wxEvent
{
public:
    wxSFShapeHandleEvent(wxEventType cmdType = wxEVT_NULL, int id = 0);
    wxSFShapeHandleEvent(const wxSFShapeHandleEvent& event) = default;

    void SetShape(wxSFShapeBase* shape) { m_shape = shape; }
    wxSFShapeBase* GetShape() const { return m_shape; }
    // Stores only the handle's address. The handle is neither copied nor owned, so it must outlive
    // every use of the event.
    void SetHandle(wxSFShapeHandle& handle) { m_handle = &handle; }
    // Valid only while the event is processed.
    wxSFShapeHandle& GetHandle() const { return *m_handle; }

    // A clone points at the same handle as the original.
    wxEvent* Clone() const override { return new wxSFShapeHandleEvent(*this); }

private:
    wxSFShapeBase* m_shape = nullptr;
    // GetHandle dereferences this without a check, so SetHandle must have been called first.
    wxSFShapeHandle* m_handle = nullptr;
};

// Carries the shape and the key code for wxEVT_SF_SHAPE_KEYDOWN.
class wxSFShapeKeyEvent : public wxEvent
{
public:
    wxSFShapeKeyEvent(wxEventType cmdType = wxEVT_NULL, int id = 0);
    wxSFShapeKeyEvent(const wxSFShapeKeyEvent& event) = default;

    void SetShape(wxSFShapeBase* shape) { m_shape = shape; }
    wxSFShapeBase* GetShape() const { return m_shape; }
    void SetKeyCode(int key) { m_keyCode = key; }
    // 0 until SetKeyCode is called.
    int GetKeyCode() const { return m_keyCode; }

    wxEvent* Clone() const override { return new wxSFShapeKeyEvent(*this); }

private:
    wxSFShapeBase* m_shape = nullptr;
    int m_keyCode = 0;
};

// Carries the shape and a text for wxEVT_SF_TEXT_CHANGE.
class wxSFShapeTextEvent : public wxEvent
{
public:
    wxSFShapeTextEvent(wxEventType cmdType = wxEVT_NULL, int id = 0);
    wxSFShapeTextEvent(const wxSFShapeTextEvent& event) = default;

    void SetShape(wxSFShapeBase* shape) { m_shape = shape; }
    wxSFShapeBase* GetShape() const { return m_shape; }
    void SetText(const wxString& text) { m_text = text; }
    // Returns a copy, so the caller's string does not follow later SetText calls.
    wxString GetText() const { return m_text; }

    wxEvent* Clone() const override { return new wxSFShapeTextEvent(*this); }

private:
    wxSFShapeBase* m_shape = nullptr;
    wxString m_text;
};

// For wxEVT_SF_SHAPE_CHILD_DROP: one shape received another as its child.
class wxSFShapeChildDropEvent : public wxEvent
{
public:
    wxSFShapeChildDropEvent(wxEventType cmdType = wxEVT_NULL, int id = 0);
    wxSFShapeChildDropEvent(const wxSFShapeChildDropEvent& event) = default;

    // The new parent.
    void SetShape(wxSFShapeBase* shape) { m_shape = shape; }
    wxSFShapeBase* GetShape() const { return m_shape; }
    // The shape that was dropped. Like the parent, it is not owned and is null until set.
    void SetChildShape(wxSFShapeBase* child) { m_childShape = child; }
    wxSFShapeBase* GetChildShape() const { return m_childShape; }

    wxEvent* Clone() const override { return new wxSFShapeChildDropEvent(*this); }

private:
    wxSFShapeBase* m_shape = nullptr;
    wxSFShapeBase* m_childShape = nullptr;
};

// Sent as wxEVT_SF_ON_DROP with the dropped shapes, the drop position, the drag result and the
// target canvas.
class wxSFShapeDropEvent : public wxEvent
{
public:
    // Unlike the other events, the shapes cannot be given here. The list starts empty and
    // SetDroppedShapes fills it.
    wxSFShapeDropEvent(wxEventType cmdType = wxEVT_NULL, wxCoord x = 0, wxCoord y = 0,
                       wxSFShapeCanvas* target = nullptr, wxDragResult def = wxDragNone,
                       int id = 0);
    // Written out rather than defaulted: it copies the list through SetDroppedShapes.
    wxSFShapeDropEvent(const wxSFShapeDropEvent& event);

    // Copies the pointers; the shapes are not owned.
    void SetDroppedShapes(const ShapeList& list);
    // Returns a reference into the event, valid only while the event exists.
    const ShapeList& GetDroppedShapes() const { return m_droppedShapes; }
    void SetDropPosition(const wxPoint& pos) { m_dropPosition = pos; }
    wxPoint GetDropPosition() const { return m_dropPosition; }
    // Handlers may change the result that the drop reports.
    void SetDragResult(wxDragResult result) { m_dragResult = result; }
    wxDragResult GetDragResult() const { return m_dragResult; }
    void SetDropTarget(wxSFShapeCanvas* target) { m_dropTarget = target; }
    wxSFShapeCanvas* GetDropTarget() const { return m_dropTarget; }

    // The clone goes through the written-out copy constructor, so it gets its own list nodes.
    wxEvent* Clone() const override { return new wxSFShapeDropEvent(*this); }

private:
    ShapeList m_droppedShapes;
    wxPoint m_dropPosition;
    // No in-class initialiser. Both constructors set it and m_dropTarget.
    wxDragResult m_dragResult;
    wxSFShapeCanvas* m_dropTarget;
};

// Sent as wxEVT_SF_ON_PASTE with the pasted shapes and the canvas they were pasted into.
class wxSFShapePasteEvent : public wxEvent
{
public:
    wxSFShapePasteEvent(wxEventType cmdType = wxEVT_NULL, wxSFShapeCanvas* target = nullptr,
                        int id = 0);
    // Copies the list through SetPastedShapes, as the drop event does.
    wxSFShapePasteEvent(const wxSFShapePasteEvent& event);

    // Copies the pointers; the shapes are not owned.
    void SetPastedShapes(const ShapeList& list);
    // Returns a reference into the event, valid only while the event exists.
    const ShapeList& GetPastedShapes() const { return m_pastedShapes; }
    void SetDropTarget(wxSFShapeCanvas* target) { m_dropTarget = target; }
    wxSFShapeCanvas* GetDropTarget() const { return m_dropTarget; }

    wxEvent* Clone() const override { return new wxSFShapePasteEvent(*this); }

private:
    ShapeList m_pastedShapes;
    // Not owned. It is null when no target was given to the constructor.
    wxSFShapeCanvas* m_dropTarget;
};

// Only declarations. Each type is defined once in SFEvents.cpp with wxDEFINE_EVENT, and the class
// named here is the one a bound handler receives.
wxDECLARE_EVENT(wxEVT_SF_LINE_DONE, wxSFShapeEvent);
wxDECLARE_EVENT(wxEVT_SF_TEXT_CHANGE, wxSFShapeTextEvent);
wxDECLARE_EVENT(wxEVT_SF_ON_DROP, wxSFShapeDropEvent);
wxDECLARE_EVENT(wxEVT_SF_ON_PASTE, wxSFShapePasteEvent);
wxDECLARE_EVENT(wxEVT_SF_SHAPE_LEFT_DOWN, wxSFShapeMouseEvent);
wxDECLARE_EVENT(wxEVT_SF_SHAPE_LEFT_DCLICK, wxSFShapeMouseEvent);
wxDECLARE_EVENT(wxEVT_SF_SHAPE_RIGHT_DOWN, wxSFShapeMouseEvent);
wxDECLARE_EVENT(wxEVT_SF_SHAPE_RIGHT_DCLICK, wxSFShapeMouseEvent);
wxDECLARE_EVENT(wxEVT_SF_SHAPE_DRAG_BEGIN, wxSFShapeMouseEvent);
wxDECLARE_EVENT(wxEVT_SF_SHAPE_DRAG, wxSFShapeMouseEvent);
wxDECLARE_EVENT(wxEVT_SF_SHAPE_DRAG_END, wxSFShapeMouseEvent);
wxDECLARE_EVENT(wxEVT_SF_SHAPE_HANDLE_BEGIN, wxSFShapeHandleEvent);
wxDECLARE_EVENT(wxEVT_SF_SHAPE_HANDLE, wxSFShapeHandleEvent);
wxDECLARE_EVENT(wxEVT_SF_SHAPE_HANDLE_END, wxSFShapeHandleEvent);
wxDECLARE_EVENT(wxEVT_SF_SHAPE_KEYDOWN, wxSFShapeKeyEvent);
wxDECLARE_EVENT(wxEVT_SF_SHAPE_MOUSE_ENTER, wxSFShapeMouseEvent);
wxDECLARE_EVENT(wxEVT_SF_SHAPE_MOUSE_OVER, wxSFShapeMouseEvent);
wxDECLARE_EVENT(wxEVT_SF_SHAPE_MOUSE_LEAVE, wxSFShapeMouseEvent);
wxDECLARE_EVENT(wxEVT_SF_SHAPE_CHILD_DROP, wxSFShapeChildDropEvent);
wxDECLARE_EVENT(wxEVT_SF_LINE_BEFORE_DONE, wxSFShapeEvent);
wxDECLARE_EVENT(wxEVT_SF_LINE_HANDLE_ADD, wxSFShapeHandleEvent);
wxDECLARE_EVENT(wxEVT_SF_LINE_HANDLE_REMOVE, wxSFShapeHandleEvent);

// Member-function pointer types, one per event class, in the form wxEVENT_HANDLER_CAST needs to
// store a handler in an event table.
typedef void (wxEvtHandler::*wxSFShapeEventFunction)(wxSFShapeEvent&);
typedef void (wxEvtHandler::*wxSFShapeMouseEventFunction)(wxSFShapeMouseEvent&);
typedef void (wxEvtHandler::*wxSFShapeHandleEventFunction)(wxSFShapeHandleEvent&);
typedef void (wxEvtHandler::*wxSFShapeKeyEventFunction)(wxSFShapeKeyEvent&);
typedef void (wxEvtHandler::*wxSFShapeTextEventFunction)(wxSFShapeTextEvent&);
typedef void (wxEvtHandler::*wxSFShapeChildDropEventFunction)(wxSFShapeChildDropEvent&);
typedef void (wxEvtHandler::*wxSFShapeDropEventFunction)(wxSFShapeDropEvent&);
typedef void (wxEvtHandler::*wxSFShapePasteEventFunction)(wxSFShapePasteEvent&);

// Each macro casts a handler that takes one event class to the generic form event tables hold. The
// class must match the one declared for the event type.
#define wxSFShapeEventHandler(func) wxEVENT_HANDLER_CAST(wxSFShapeEventFunction, func)
#define wxSFShapeMouseEventHandler(func) wxEVENT_HANDLER_CAST(wxSFShapeMouseEventFunction, func)
#define wxSFShapeHandleEventHandler(func) wxEVENT_HANDLER_CAST(wxSFShapeHandleEventFunction, func)
#define wxSFShapeKeyEventHandler(func) wxEVENT_HANDLER_CAST(wxSFShapeKeyEventFunction, func)
#define wxSFShapeTextEventHandler(func) wxEVENT_HANDLER_CAST(wxSFShapeTextEventFunction, func)
#define wxSFShapeChildDropEventHandler(func)                                                       \
    wxEVENT_HANDLER_CAST(wxSFShapeChildDropEventFunction, func)
#define wxSFShapeDropEventHandler(func) wxEVENT_HANDLER_CAST(wxSFShapeDropEventFunction, func)
#define wxSFShapePasteEventHandler(func) wxEVENT_HANDLER_CAST(wxSFShapePasteEventFunction, func)

// Static event-table entries: EVT_SF_...(id, fn) calls fn for events of that type whose id
// matches. Since per-shape events use the shape's id, wxID_ANY catches every shape.
#define EVT_SF_LINE_DONE(id, fn) wx__DECLARE_EVT1(wxEVT_SF_LINE_DONE, id, wxSFShapeEventHandler(fn))
// fn must take wxSFShapeTextEvent&, the class declared for this type.
#define EVT_SF_TEXT_CHANGE(id, fn)                                                                 \
    wx__DECLARE_EVT1(wxEVT_SF_TEXT_CHANGE, id, wxSFShapeTextEventHandler(fn))
// Drop and paste entries take handlers of their own classes, which carry the shape lists.
#define EVT_SF_ON_DROP(id, fn) wx__DECLARE_EVT1(wxEVT_SF_ON_DROP, id, wxSFShapeDropEventHandler(fn))
#define EVT_SF_ON_PASTE(id, fn)                                                                    \
    wx__DECLARE_EVT1(wxEVT_SF_ON_PASTE, id, wxSFShapePasteEventHandler(fn))
#define EVT_SF_SHAPE_LEFT_DOWN(id, fn)                                                             \
    wx__DECLARE_EVT1(wxEVT_SF_SHAPE_LEFT_DOWN, id, wxSFShapeMouseEventHandler(fn))
#define EVT_SF_SHAPE_LEFT_DCLICK(id, fn)                                                           \
    wx__DECLARE_EVT1(wxEVT_SF_SHAPE_LEFT_DCLICK, id, wxSFShapeMouseEventHandler(fn))
#define EVT_SF_SHAPE_RIGHT_DOWN(id, fn)                                                            \
    wx__DECLARE_EVT1(wxEVT_SF_SHAPE_RIGHT_DOWN, id, wxSFShapeMouseEventHandler(fn))
#define EVT_SF_SHAPE_RIGHT_DCLICK(id, fn)                                                          \
    wx__DECLARE_EVT1(wxEVT_SF_SHAPE_RIGHT_DCLICK, id, wxSFShapeMouseEventHandler(fn))
#define EVT_SF_SHAPE_DRAG_BEGIN(id, fn)                                                            \
    wx__DECLARE_EVT1(wxEVT_SF_SHAPE_DRAG_BEGIN, id, wxSFShapeMouseEventHandler(fn))
#define EVT_SF_SHAPE_DRAG(id, fn)                                                                  \
    wx__DECLARE_EVT1(wxEVT_SF_SHAPE_DRAG, id, wxSFShapeMouseEventHandler(fn))
#define EVT_SF_SHAPE_DRAG_END(id, fn)                                                              \
    wx__DECLARE_EVT1(wxEVT_SF_SHAPE_DRAG_END, id, wxSFShapeMouseEventHandler(fn))
// The three handle stages share wxSFShapeHandleEvent, so one handler signature serves begin, move
// and end.
#define EVT_SF_SHAPE_HANDLE_BEGIN(id, fn)                                                          \
    wx__DECLARE_EVT1(wxEVT_SF_SHAPE_HANDLE_BEGIN, id, wxSFShapeHandleEventHandler(fn))
#define EVT_SF_SHAPE_HANDLE(id, fn)                                                                \
    wx__DECLARE_EVT1(wxEVT_SF_SHAPE_HANDLE, id, wxSFShapeHandleEventHandler(fn))
#define EVT_SF_SHAPE_HANDLE_END(id, fn)                                                            \
    wx__DECLARE_EVT1(wxEVT_SF_SHAPE_HANDLE_END, id, wxSFShapeHandleEventHandler(fn))
#define EVT_SF_SHAPE_KEYDOWN(id, fn)                                                               \
    wx__DECLARE_EVT1(wxEVT_SF_SHAPE_KEYDOWN, id, wxSFShapeKeyEventHandler(fn))
#define EVT_SF_SHAPE_MOUSE_ENTER(id, fn)                                                           \
    wx__DECLARE_EVT1(wxEVT_SF_SHAPE_MOUSE_ENTER, id, wxSFShapeMouseEventHandler(fn))
#define EVT_SF_SHAPE_MOUSE_OVER(id, fn)                                                            \
    wx__DECLARE_EVT1(wxEVT_SF_SHAPE_MOUSE_OVER, id, wxSFShapeMouseEventHandler(fn))
#define EVT_SF_SHAPE_MOUSE_LEAVE(id, fn)                                                           \
    wx__DECLARE_EVT1(wxEVT_SF_SHAPE_MOUSE_LEAVE, id, wxSFShapeMouseEventHandler(fn))
#define EVT_SF_SHAPE_CHILD_DROP(id, fn)                                                            \
    wx__DECLARE_EVT1(wxEVT_SF_SHAPE_CHILD_DROP, id, wxSFShapeChildDropEventHandler(fn))
// Shares wxSFShapeEvent with wxEVT_SF_LINE_DONE, so its handler can call Veto. What a veto changes
// is up to the sender.
#define EVT_SF_LINE_BEFORE_DONE(id, fn)                                                            \
    wx__DECLARE_EVT1(wxEVT_SF_LINE_BEFORE_DONE, id, wxSFShapeEventHandler(fn))
// Adding and removing a line's handle use the handle event, so GetHandle names the handle
// concerned.
#define EVT_SF_LINE_HANDLE_ADD(id, fn)                                                             \
    wx__DECLARE_EVT1(wxEVT_SF_LINE_HANDLE_ADD, id, wxSFShapeHandleEventHandler(fn))
#define EVT_SF_LINE_HANDLE_REMOVE(id, fn)                                                          \
    wx__DECLARE_EVT1(wxEVT_SF_LINE_HANDLE_REMOVE, id, wxSFShapeHandleEventHandler(fn))

#endif
