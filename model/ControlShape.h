#ifndef MIRVALO_MODEL_CONTROLSHAPE_H
#define MIRVALO_MODEL_CONTROLSHAPE_H

#include "shapelib/wxSFRectShape.h"

#include <wx/brush.h>
#include <wx/event.h>
#include <wx/pen.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <memory>

class mvEventSink;
class wxSFShapeCanvas;

// A rectangle that hosts a native control on the canvas showing its diagram. The control lies
// over the rectangle less the offset, scaled with the canvas; the rectangle itself is kept in
// diagram units at every scale. While the shape is dragged, resized or zoomed without a control
// it shows its modification fill (and, while resized, its modification border); its own fill
// and border are transparent.
class ControlShape : public wxSFRectShape
{
public:
    XS_DECLARE_CLONABLE_CLASS(ControlShape)

    // Bits of the stored "process_events".
    enum ProcessEventsFlags
    {
        KeyToControl = 1,
        KeyToCanvas = 2,
        MouseToControl = 4,
        MouseToCanvas = 8
    };

    ControlShape();
    ControlShape(wxWindow* control, const wxRealPoint& position, const wxRealPoint& size,
                 wxSFDiagramManager* manager);
    ControlShape(const ControlShape& source);
    ~ControlShape() override;

    // Attaches `control` (re-parented to the canvas, events bound), or with null releases the
    // current one to its previous parent without destroying it. With `fit` the rectangle first
    // takes the control's size.
    void SetControl(wxWindow* control, bool fit);
    wxWindow* GetControl() const { return m_control; }

    // Places and sizes the control from the rectangle, and the rectangle from the control.
    void UpdateControl();
    void UpdateShape();

    void SetProcessEvents(int flags) { m_processEvents = flags; }
    int GetProcessEvents() const { return m_processEvents; }
    void SetControlOffset(int offset) { m_controlOffset = offset; }
    int GetControlOffset() const { return m_controlOffset; }
    void SetModificationFill(const wxBrush& brush) { m_modificationFill = brush; }
    const wxBrush& GetModificationFill() const { return m_modificationFill; }
    void SetModificationBorder(const wxPen& pen) { m_modificationBorder = pen; }
    const wxPen& GetModificationBorder() const { return m_modificationBorder; }

    // The shape's own fill and border, also while a modification look replaces them.
    wxBrush GetOwnFill() const;
    wxPen GetOwnBorder() const;

    void Scale(double x, double y, bool children = sfWITHCHILDREN) override;
    void MoveTo(double x, double y) override;
    void MoveBy(double x, double y) override;
    void Update() override;
    void FitToChildren() override;
    void OnBeginDrag(const wxPoint& pos) override;
    void OnEndDrag(const wxPoint& pos) override;
    void OnBeginHandle(wxSFShapeHandle& handle) override;
    void OnHandle(wxSFShapeHandle& handle) override;
    void OnEndHandle(wxSFShapeHandle& handle) override;
    void OnMouseOver(const wxPoint& pos) override;
    void OnMouseLeave(const wxPoint& pos) override;

    // Called by the zoom before and after the canvas scale changes.
    virtual void OnScaleChanging();
    virtual void OnScaleChanged(double scale);
    // Creates the control when the shape is on a canvas; nothing here.
    virtual void CreateControl();
    // Gives a shape just put on its canvas (placed, pasted, restored) the look of the
    // canvas's zoom: its native control at 100 %, made when it has none, and at any other
    // zoom the modification fill, without a control, as a zoom step leaves every other one.
    // Off a canvas nothing changes.
    void FollowCanvasScale();

    // Native controls show only on a canvas at 100 %: at scale exactly 1.0, shown and with an
    // area. At any other zoom a control shape is drawn with its modification fill.
    static bool ShowsControls(const wxSFShapeCanvas* canvas);

protected:
    // Weak, so that a control destroyed with its canvas is never touched again.
    wxWeakRef<wxWindow> m_control;
    int m_processEvents;
    wxBrush m_modificationFill;
    wxPen m_modificationBorder;
    int m_controlOffset;
    wxWeakRef<wxWindow> m_previousParent;
    std::unique_ptr<mvEventSink> m_eventSink;
    long m_savedCanvasStyle;
    wxBrush m_savedFill;
    wxPen m_savedBorder;

    // Writes the own fill and border even while a modification look shows.
    wxXmlNode* Serialize(wxXmlNode* node) override;

    void DestroyControl();

private:
    // Why the modification look shows. The own fill is saved once when the first reason
    // starts and comes back when the last one ends, whatever order they come in.
    bool m_dragging = false;
    bool m_resizing = false;
    bool m_zoomHatch = false;
    bool m_ownFillSaved = false;
    bool m_ownBorderSaved = false;
    // A drag and a resize never overlap; the flag keeps an unpaired end from restoring a
    // stale style.
    bool m_canvasStyleSaved = false;

    void Init();
    void MarkSerializableDataMembers();
    void UpdateLook();
    void BindControl();
    void UnbindControl();
    void BindSize();
    void UnbindSize();
    void SaveCanvasStyle();
    void RestoreCanvasStyle();
    double GetCanvasScale() const;
    // Where UpdateControl puts the control, in the canvas window's client pixels.
    wxPoint GetControlPosition();

    friend class mvEventSink;
};

#endif
