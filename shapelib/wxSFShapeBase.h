#ifndef SHAPELIB_WXSFSHAPEBASE_H
#define SHAPELIB_WXSFSHAPEBASE_H

#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/gdicmn.h>

#include "shapelib/SFEvents.h"
#include "shapelib/wxSFDefs.h"
#include "shapelib/wxSFShapeHandle.h"
#include "shapelib/xsSerializable.h"

class wxSFDiagramManager;
class wxSFShapeCanvas;

#define sfdvBASESHAPE_VISIBILITY true
#define sfdvBASESHAPE_ACTIVITY true
#define sfdvBASESHAPE_HOVERCOLOUR wxColour(120, 120, 255)
#define sfdvBASESHAPE_POSITION wxRealPoint(0, 0)
#define sfdvBASESHAPE_VALIGN valignNONE
#define sfdvBASESHAPE_HALIGN halignNONE
#define sfdvBASESHAPE_VBORDER 0
#define sfdvBASESHAPE_HBORDER 0
#define sfdvBASESHAPE_DEFAULT_STYLE sfsDEFAULT_SHAPE_STYLE
#define sfdvBASESHAPE_DOCK_POINT -3

// Base of every shape of a diagram. The position is stored relative to the parent shape
// (top-level shapes: relative to the canvas origin); all positions are logical units.
class wxSFShapeBase : public xsSerializable
{
public:
    enum STYLE
    {
        sfsPARENT_CHANGE = 1,
        sfsPOSITION_CHANGE = 2,
        sfsSIZE_CHANGE = 4,
        sfsHOVERING = 8,
        sfsHIGHLIGHTING = 16,
        sfsALWAYS_INSIDE = 32,
        sfsDELETE_USER_DATA = 64,
        sfsPROCESS_DEL = 128,
        sfsSHOW_HANDLES = 256,
        sfsSHOW_SHADOW = 512,
        sfsLOCK_CHILDREN = 1024,
        sfsEMIT_EVENTS = 2048,
        sfsPROPAGATE_DRAGGING = 4096,
        sfsPROPAGATE_SELECTION = 8192,
        sfsPROPAGATE_INTERACTIVE_CONNECTION = 16384,
        sfsNO_FIT_TO_CHILDREN = 32768,
        sfsPROPAGATE_HOVERING = 65536,
        sfsPROPAGATE_HIGHLIGHTING = 131072,
        sfsDEFAULT_SHAPE_STYLE = sfsPARENT_CHANGE | sfsPOSITION_CHANGE | sfsSIZE_CHANGE |
                                 sfsHOVERING | sfsHIGHLIGHTING | sfsALWAYS_INSIDE |
                                 sfsDELETE_USER_DATA | sfsSHOW_HANDLES
    };

    enum BBMODE
    {
        bbSELF = 1,
        bbCHILDREN = 2,
        bbCONNECTIONS = 4,
        bbSHADOW = 8,
        bbALL = 15
    };

    // A fixed underlying type: any stored number is a valid value until it is checked.
    enum VALIGN : int
    {
        valignNONE = 0,
        valignTOP,
        valignMIDDLE,
        valignBOTTOM,
        valignEXPAND,
        valignLINE_START,
        valignLINE_END
    };

    enum HALIGN : int
    {
        halignNONE = 0,
        halignLEFT,
        halignCENTER,
        halignRIGHT,
        halignEXPAND,
        halignLINE_START,
        halignLINE_END
    };

    wxSFShapeBase();
    // The shape is not added to the manager; it only knows it (hover colour of its canvas).
    wxSFShapeBase(const wxRealPoint& pos, wxSFDiagramManager* manager);
    wxSFShapeBase(const wxSFShapeBase& obj);
    ~wxSFShapeBase() override;

    // Style
    void SetStyle(long style) { m_style = style; }
    long GetStyle() const { return m_style; }
    void AddStyle(STYLE style) { m_style |= style; }
    void RemoveStyle(STYLE style) { m_style &= ~static_cast<long>(style); }
    bool ContainsStyle(STYLE style) const { return (m_style & style) != 0; }

    // Position
    wxRealPoint GetAbsolutePosition() const;
    wxRealPoint GetRelativePosition() const { return m_relativePosition; }
    void SetRelativePosition(const wxRealPoint& pos);
    void SetRelativePosition(double x, double y) { SetRelativePosition(wxRealPoint(x, y)); }
    // Null when the parent is the manager's root (or there is no manager).
    wxSFShapeBase* GetParentShape() const;
    // The topmost shape ancestor; the shape itself when it is top-level.
    wxSFShapeBase* GetGrandParentShape();

    // Geometry (logical units)
    virtual wxRect GetBoundingBox();
    virtual void GetCompleteBoundingBox(wxRect& rct, int mask = bbALL);
    virtual bool Contains(const wxPoint& pos);
    virtual bool IsInside(const wxRect& rct);
    virtual bool Intersects(const wxRect& rct);
    virtual wxRealPoint GetCenter();
    virtual wxRealPoint GetBorderPoint(const wxRealPoint& start, const wxRealPoint& end);

    // Movement and size; all of them mark the manager modified.
    virtual void MoveTo(double x, double y);
    void MoveTo(const wxRealPoint& pos) { MoveTo(pos.x, pos.y); }
    virtual void MoveBy(double x, double y);
    void MoveBy(const wxRealPoint& delta) { MoveBy(delta.x, delta.y); }
    virtual void Scale(double x, double y, bool children = sfWITHCHILDREN);
    void Scale(const wxRealPoint& scale, bool children = sfWITHCHILDREN)
    {
        Scale(scale.x, scale.y, children);
    }
    void ScaleChildren(double x, double y);
    // Places the shape inside its parent according to its alignment.
    virtual void DoAlignment();
    // Alignment, children's alignment, fitting to children, then the parent's Update.
    virtual void Update();
    virtual void FitToChildren();

    // State
    void Select(bool state);
    bool IsSelected() const { return m_selected; }
    void Show(bool show) { m_visible = show; }
    bool IsVisible() const { return m_visible; }
    void Activate(bool active) { m_active = active; }
    bool IsActive() const { return m_active; }
    void ShowHandles(bool show);
    bool IsMouseOver() const { return m_mouseOver; }
    // Draw the highlighted look next time (while shapes are dragged over this one).
    void SetHighlightParent(bool state) { m_highlightParent = state; }

    // Repaints the complete bounding box on the canvas; delayed: only invalidates it.
    void Refresh(bool delayed = false);
    // Draws into any DC in logical units; nothing without a canvas or when invisible.
    virtual void Draw(wxDC& dc, bool children = sfWITHCHILDREN);

    // Acceptance lists ("All" accepts every class)
    void AcceptChild(const wxString& type) { m_acceptedChildren.Add(type); }
    wxArrayString& GetAcceptedChildren() { return m_acceptedChildren; }
    bool IsChildAccepted(const wxString& type) const;
    void ClearAcceptedChilds() { m_acceptedChildren.Clear(); }
    bool AcceptCurrentlyDraggedShapes();
    void AcceptConnection(const wxString& type) { m_acceptedConnections.Add(type); }
    wxArrayString& GetAcceptedConnections() { return m_acceptedConnections; }
    bool IsConnectionAccepted(const wxString& type) const;
    void ClearAcceptedConnections() { m_acceptedConnections.Clear(); }
    void AcceptSrcNeighbour(const wxString& type) { m_acceptedSrcNeighbours.Add(type); }
    wxArrayString& GetAcceptedSrcNeighbours() { return m_acceptedSrcNeighbours; }
    bool IsSrcNeighbourAccepted(const wxString& type) const;
    void ClearAcceptedSrcNeighbours() { m_acceptedSrcNeighbours.Clear(); }
    void AcceptTrgNeighbour(const wxString& type) { m_acceptedTrgNeighbours.Add(type); }
    wxArrayString& GetAcceptedTrgNeighbours() { return m_acceptedTrgNeighbours; }
    bool IsTrgNeighbourAccepted(const wxString& type) const;
    void ClearAcceptedTrgNeighbours() { m_acceptedTrgNeighbours.Clear(); }

    // Relations
    // Appends child shapes of the class (null: any) to the list.
    void GetChildShapes(wxClassInfo* type, ShapeList& children, bool recursive = sfNORECURSIVE,
                        xsSerializable::SEARCHMODE mode = xsSerializable::searchBFS);
    bool IsAncestor(wxSFShapeBase* child);
    bool IsDescendant(wxSFShapeBase* parent);
    wxSFDiagramManager* GetShapeManager() const;
    wxSFShapeCanvas* GetParentCanvas() const;

    // Appearance and layout
    void SetHoverColour(const wxColour& col) { m_hoverColour = col; }
    wxColour GetHoverColour() const { return m_hoverColour; }
    void SetVAlign(VALIGN val) { m_vAlign = val; }
    VALIGN GetVAlign() const { return m_vAlign; }
    void SetHAlign(HALIGN val) { m_hAlign = val; }
    HALIGN GetHAlign() const { return m_hAlign; }
    void SetVBorder(double border) { m_vBorder = border; }
    double GetVBorder() const { return m_vBorder; }
    void SetHBorder(double border) { m_hBorder = border; }
    double GetHBorder() const { return m_hBorder; }
    void SetCustomDockPoint(int dp) { m_customDockPoint = dp; }
    int GetCustomDockPoint() const { return m_customDockPoint; }

    // Handles
    HandleList& GetHandles() { return m_handles; }
    wxSFShapeHandle* GetHandle(wxSFShapeHandle::HANDLETYPE type, long id = -1);
    void AddHandle(wxSFShapeHandle::HANDLETYPE type, long id = -1);
    void RemoveHandle(wxSFShapeHandle::HANDLETYPE type, long id = -1);
    virtual void CreateHandles();

    // Callbacks. The default implementations send the matching wxEVT_SF_SHAPE_* event when
    // the shape has sfsEMIT_EVENTS and a canvas. Positions are logical.
    virtual void OnLeftClick(const wxPoint& pos);
    virtual void OnRightClick(const wxPoint& pos);
    virtual void OnLeftDoubleClick(const wxPoint& pos);
    virtual void OnRightDoubleClick(const wxPoint& pos);
    virtual void OnBeginDrag(const wxPoint& pos);
    virtual void OnDragging(const wxPoint& pos);
    virtual void OnEndDrag(const wxPoint& pos);
    virtual void OnBeginHandle(wxSFShapeHandle& handle);
    virtual void OnHandle(wxSFShapeHandle& handle);
    // Also marks the manager modified.
    virtual void OnEndHandle(wxSFShapeHandle& handle);
    virtual void OnMouseEnter(const wxPoint& pos);
    virtual void OnMouseOver(const wxPoint& pos);
    virtual void OnMouseLeave(const wxPoint& pos);
    // True lets the default arrow-key move happen.
    virtual bool OnKey(int key);
    virtual void OnChildDropped(const wxRealPoint& pos, wxSFShapeBase* child);

    // A logical coordinate as a device-safe integer: NaN gives 0, huge values are clamped.
    static int ToCoord(double value);

    // Called by the canvas. They run shapelib's own logic around the callbacks above.
    // Drag of a selected shape; pos is the (grid-fitted) logical mouse position.
    void DoBeginDrag(const wxPoint& pos);
    void DoDragging(const wxPoint& pos);
    void DoEndDrag(const wxPoint& pos);
    // Hover tracking on every mouse move that is not a drag of this shape.
    void DoMouseMove(const wxPoint& pos);
    // A key pressed while the shape is selected (arrows move it).
    void DoKey(int key);
    // A handle of this shape was moved to a new point.
    void DoHandle(wxSFShapeHandle& handle);

protected:
    bool m_visible;
    bool m_active;
    long m_style;
    wxArrayString m_acceptedChildren;
    wxArrayString m_acceptedConnections;
    wxArrayString m_acceptedSrcNeighbours;
    wxArrayString m_acceptedTrgNeighbours;
    wxColour m_hoverColour;
    wxRealPoint m_relativePosition;
    HALIGN m_hAlign;
    VALIGN m_vAlign;
    double m_hBorder;
    double m_vBorder;
    int m_customDockPoint;

    HandleList m_handles;
    bool m_selected = false;
    bool m_mouseOver = false;
    bool m_firstMove = false;
    bool m_highlightParent = false;
    wxRealPoint m_mouseOffset;

    virtual void DrawNormal(wxDC& dc);
    virtual void DrawSelected(wxDC& dc);
    virtual void DrawHover(wxDC& dc);
    virtual void DrawHighlighted(wxDC& dc);
    virtual void DrawShadow(wxDC& dc);

    // Sends a mouse-type event when the shape emits events and has a canvas.
    void SendMouseEvent(wxEventType type, const wxPoint& pos);
    void SendHandleEvent(wxEventType type, wxSFShapeHandle& handle);

    // A coordinate read from a file: finite values stay as they are, NaN becomes 0 and an
    // infinity a large finite value of its sign.
    static double SanitizeCoord(double value);

    bool Deserialize(wxXmlNode* node) override;

private:
    void MarkSerializableDataMembers();
    void MarkManagerModified();
    // Moves to a position relative to the parent; only a real change marks the manager.
    void SetMovedPosition(const wxRealPoint& relative);

    XS_DECLARE_CLONABLE_CLASS(wxSFShapeBase)
};

#endif
