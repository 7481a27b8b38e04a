#ifndef SHAPELIB_WXSFSHAPEHANDLE_H
#define SHAPELIB_WXSFSHAPEHANDLE_H

#include <wx/dc.h>
#include <wx/gdicmn.h>
#include <wx/list.h>
#include <wx/object.h>

class wxSFShapeBase;

// A small square on a selected shape's box that the user drags to resize the shape.
// Positions are logical (diagram units).
class wxSFShapeHandle : public wxObject
{
public:
    enum HANDLETYPE
    {
        hndLEFTTOP = 0,
        hndTOP,
        hndRIGHTTOP,
        hndRIGHT,
        hndRIGHTBOTTOM,
        hndBOTTOM,
        hndLEFTBOTTOM,
        hndLEFT,
        hndLINECTRL,
        hndLINESTART,
        hndLINEEND,
        hndUNDEF
    };

    wxSFShapeHandle();
    wxSFShapeHandle(wxSFShapeBase* parent, HANDLETYPE type, long id = -1);
    wxSFShapeHandle(const wxSFShapeHandle& other);
    ~wxSFShapeHandle() override;

    // Current mouse point of a drag.
    wxPoint GetPosition() const { return m_currPos; }
    // Current point minus the previous one.
    wxPoint GetDelta() const { return m_currPos - m_prevPos; }
    // Current point minus the point where the drag began.
    wxPoint GetTotalDelta() const { return m_currPos - m_startPos; }

    void SetType(HANDLETYPE type) { m_type = type; }
    HANDLETYPE GetType() const { return m_type; }
    void Show(bool show) { m_visible = show; }
    bool IsVisible() const { return m_visible; }
    void SetParentShape(wxSFShapeBase* parent) { m_parentShape = parent; }
    wxSFShapeBase* GetParentShape() const { return m_parentShape; }
    void SetId(long id) { m_id = id; }
    long GetId() const { return m_id; }
    bool IsMouseOver() const { return m_mouseOver; }

    // Delayed repaint of the parent shape.
    void Refresh();
    bool Contains(const wxPoint& pos) const;
    // The 7 x 7 square, 3 units up and left of its anchor on the parent's box.
    wxRect GetHandleRect() const;

    void Draw(wxDC& dc);

    // Called by the canvas while the user works with the handle.
    void DoBeginDrag(const wxPoint& pos);
    void DoDragging(const wxPoint& pos);
    void DoEndDrag(const wxPoint& pos);
    // Hover tracking; pos is the logical mouse position.
    void DoMouseMove(const wxPoint& pos);

protected:
    virtual void DrawNormal(wxDC& dc);
    virtual void DrawHover(wxDC& dc);

private:
    HANDLETYPE m_type = hndUNDEF;
    wxSFShapeBase* m_parentShape = nullptr;
    long m_id = -1;
    bool m_visible = false;
    bool m_mouseOver = false;
    wxPoint m_startPos;
    wxPoint m_prevPos;
    wxPoint m_currPos;

    wxDECLARE_DYNAMIC_CLASS(wxSFShapeHandle);
};

// Owns its handles.
WX_DECLARE_LIST(wxSFShapeHandle, HandleList);

#endif
