#ifndef MIRVALO_MODEL_MVEVENTSINK_H
#define MIRVALO_MODEL_MVEVENTSINK_H

#include <wx/event.h>

class ControlShape;

// Handler object of the bindings on a hosted control: forwards the control's mouse and key
// events to the canvas as the shape's flags say, and follows the control's size.
class mvEventSink : public wxEvtHandler
{
public:
    mvEventSink();
    explicit mvEventSink(ControlShape* parent);
    ~mvEventSink() override;

    void OnMouseButton(wxMouseEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnSize(wxSizeEvent& event);

protected:
    ControlShape* m_parentShape;

    void SendToCanvas(wxEvent& event);
    // Moves a position on the control to the same point in the canvas's client pixels.
    void UpdateMouseEvent(wxMouseEvent& event);

private:
    void ForwardMouse(wxMouseEvent& event);
};

#endif
