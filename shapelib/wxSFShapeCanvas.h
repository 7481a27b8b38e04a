#ifndef SHAPELIB_WXSFSHAPECANVAS_H
#define SHAPELIB_WXSFSHAPECANVAS_H

#include <wx/brush.h>
#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/scrolwin.h>

#include <memory>
#include <vector>

class wxSFShapeBase;
class wxSFShapeHandle;
class wxSFDiagramManager;
class wxSFCanvasHistory;
class wxSFMultiSelRect;
class ShapeList;

#define sfDEFAULT_ME_OFFSET 5
#define sfFROM_PAINT true
#define sfNOT_FROM_PAINT false
#define sfTOPMOST_SHAPES true
#define sfALL_SHAPES false
#define sfPROMPT true
#define sfNO_PROMPT false
#define sfWITH_BACKGROUND true
#define sfWITHOUT_BACKGROUND false

// The window on which a diagram is shown and edited. The manager owns the shapes; the
// canvas only borrows it and may be attached to none.
class wxSFShapeCanvas : public wxScrolledWindow
{
public:
    enum MODE
    {
        modeREADY = 0,
        modeHANDLEMOVE,
        modeMULTIHANDLEMOVE,
        modeSHAPEMOVE,
        modeMULTISELECTION,
        modeCREATECONNECTION,
        modeDND
    };

    enum SELECTIONMODE
    {
        selectNORMAL = 0,
        selectADD,
        selectREMOVE
    };

    enum SEARCHMODE
    {
        searchSELECTED = 0,
        searchUNSELECTED,
        searchBOTH
    };

    enum VALIGN
    {
        valignNONE = 0,
        valignTOP,
        valignMIDDLE,
        valignBOTTOM
    };

    enum HALIGN
    {
        halignNONE = 0,
        halignLEFT,
        halignCENTER,
        halignRIGHT
    };

    enum SHADOWMODE
    {
        shadowTOPMOST = 0,
        shadowALL
    };

    enum STYLE
    {
        sfsMULTI_SELECTION = 1,
        sfsMULTI_SIZE_CHANGE = 2,
        sfsGRID_SHOW = 4,
        sfsGRID_USE = 8,
        sfsDND = 16,
        sfsUNDOREDO = 32,
        sfsCLIPBOARD = 64,
        sfsHOVERING = 128,
        sfsHIGHLIGHTING = 256,
        sfsGRADIENT_BACKGROUND = 512,
        sfsPRINT_BACKGROUND = 1024,
        sfsPROCESS_MOUSEWHEEL = 2048,
        sfsDEFAULT_CANVAS_STYLE = sfsMULTI_SELECTION | sfsMULTI_SIZE_CHANGE | sfsDND | sfsUNDOREDO |
                                  sfsCLIPBOARD | sfsHOVERING | sfsHIGHLIGHTING
    };

    wxSFShapeCanvas();
    wxSFShapeCanvas(wxSFDiagramManager* manager, wxWindow* parent, wxWindowID id = wxID_ANY,
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                    long style = wxHSCROLL | wxVSCROLL);
    ~wxSFShapeCanvas() override;

    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxHSCROLL | wxVSCROLL,
                const wxString& name = wxT("scrolledWindow"));

    // Links both ways; the previous manager (if any) is released and keeps its shapes.
    void SetDiagramManager(wxSFDiagramManager* manager);
    wxSFDiagramManager* GetDiagramManager() const { return m_manager; }

    MODE GetMode() const { return m_workingMode; }

    // Canvas style
    void SetStyle(long style) { m_style = style; }
    long GetStyle() const { return m_style; }
    void AddStyle(STYLE style) { m_style |= style; }
    void RemoveStyle(STYLE style) { m_style &= ~static_cast<long>(style); }
    bool ContainsStyle(STYLE style) const { return (m_style & style) != 0; }

    // Appearance
    void SetCanvasColour(const wxColour& col) { m_backgroundColour = col; }
    wxColour GetCanvasColour() const { return m_backgroundColour; }
    void SetGradientFrom(const wxColour& col) { m_gradientFrom = col; }
    wxColour GetGradientFrom() const { return m_gradientFrom; }
    void SetGradientTo(const wxColour& col) { m_gradientTo = col; }
    wxColour GetGradientTo() const { return m_gradientTo; }
    // Also applied to every shape of the diagram.
    void SetHoverColour(const wxColour& col);
    wxColour GetHoverColour() const { return m_hoverColour; }
    void SetGrid(const wxSize& grid) { m_gridSize = grid; }
    wxSize GetGrid() const { return m_gridSize; }
    void SetGridLineMult(int mult) { m_gridLineMult = mult; }
    int GetGrigLineMult() const { return m_gridLineMult; }
    int GetGridLineMult() const { return m_gridLineMult; }
    void SetGridColour(const wxColour& col) { m_gridColour = col; }
    wxColour GetGridColour() const { return m_gridColour; }
    void SetGridStyle(int style) { m_gridStyle = style; }
    int GetGridStyle() const { return m_gridStyle; }
    void SetShadowOffset(const wxRealPoint& offset) { m_shadowOffset = offset; }
    wxRealPoint GetShadowOffset() const { return m_shadowOffset; }
    void SetShadowFill(const wxBrush& brush) { m_shadowFill = brush; }
    wxBrush GetShadowFill() const { return m_shadowFill; }
    // Sets or clears the shapes' SHOW_SHADOW flag (top-level shapes or all of them).
    void ShowShadows(bool show, SHADOWMODE mode);

    static void EnableGC(bool enable) { m_enableGC = enable; }
    static bool IsGCEnabled() { return m_enableGC; }

    // Coordinates, scale, grid. Logical = diagram units, device = window pixels.
    wxPoint DP2LP(const wxPoint& pos) const;
    wxRect DP2LP(const wxRect& rct) const;
    wxPoint LP2DP(const wxPoint& pos) const;
    wxRect LP2DP(const wxRect& rct) const;
    wxPoint FitPositionToGrid(const wxPoint& pos) const;
    // A scale of zero or below is taken as 1, so the canvas never divides by zero.
    void SetScale(double scale);
    double GetScale() const { return m_scale; }
    void SetMinScale(double scale) { m_minScale = scale; }
    double GetMinScale() const { return m_minScale; }
    void SetMaxScale(double scale) { m_maxScale = scale; }
    double GetMaxScale() const { return m_maxScale; }
    void SetScaleToViewAll();
    void ScrollToShape(wxSFShapeBase* shape);

    void UpdateVirtualSize();
    wxRect GetTotalBoundingBox() const;
    wxRect GetSelectionBB();
    void MoveShapesFromNegatives();
    void CenterShapes();
    void UpdateMultieditSize();

    // History (effective only with sfsUNDOREDO)
    void SaveCanvasState();
    void Undo();
    void Redo();
    bool CanUndo() const;
    bool CanRedo() const;
    void ClearCanvasHistory();
    wxSFCanvasHistory& GetHistoryManager() { return *m_history; }

    // Clipboard (effective only with sfsCLIPBOARD)
    void Copy();
    void Cut();
    void Paste();
    bool CanCopy();
    bool CanCut();
    bool CanPaste();

    // Selection
    void SelectAll();
    void DeselectAll();
    void HideAllHandles();
    // Clears the list, then appends the selected shapes in breadth-first order.
    void GetSelectedShapes(ShapeList& selection);
    // Drops shapes whose parent is in the list too and raises the rest in z-order.
    void ValidateSelection(ShapeList& selection);
    wxSFMultiSelRect& GetMultiselectionBox() { return *m_multiEdit; }
    void HideMultiselectionBox();
    // After selected shapes left the diagram: the multi-edit box frames the selected shapes
    // that are left, and goes with the last of them.
    void FitMultiselectionBox();
    void AlignSelected(HALIGN halign, VALIGN valign);
    bool CanAlignSelected();

    // Shape under cursor: refreshed from every mouse event.
    wxSFShapeBase* GetShapeUnderCursor(SEARCHMODE mode = searchBOTH);
    void UpdateShapeUnderCursorCache(const wxPoint& lpos);
    wxSFShapeBase* GetShapeAtPosition(const wxPoint& lpos, int zorder = 1,
                                      SEARCHMODE mode = searchBOTH);
    void GetShapesAtPosition(const wxPoint& lpos, ShapeList& shapes);
    void GetShapesInside(const wxRect& rct, ShapeList& shapes);
    wxSFShapeHandle* GetTopmostHandleAtPosition(const wxPoint& lpos);
    // A shown handle of this one shape at the point, or null.
    static wxSFShapeHandle* GetShapeHandleAtPosition(wxSFShapeBase* shape, const wxPoint& lpos);
    // The manager calls this before it deletes a shape so no cached pointer outlives it.
    void RemoveFromTemporaries(wxSFShapeBase* shape);
    void ClearTemporaries();

    // Repainting. Rectangles are logical.
    void InvalidateRect(const wxRect& rct);
    void InvalidateVisibleRect();
    void RefreshInvalidatedRect();
    void RefreshCanvas(bool erase, const wxRect& rct);

    // Drawing. With fromPaint false the whole diagram is drawn at the canvas scale into the
    // DC as given (image export: a memory DC of the canvas's pixel size shows what the
    // window shows); the DC's own scale is restored afterwards.
    virtual void DrawBackground(wxDC& dc, bool fromPaint);
    virtual void DrawContent(wxDC& dc, bool fromPaint);
    virtual void DrawForeground(wxDC& dc, bool fromPaint);

    // Input handlers. Derived canvases override them and call these.
    virtual void OnLeftDown(wxMouseEvent& event);
    virtual void OnLeftUp(wxMouseEvent& event);
    virtual void OnRightDown(wxMouseEvent& event);
    virtual void OnRightUp(wxMouseEvent& event);
    virtual void OnLeftDoubleClick(wxMouseEvent& event);
    virtual void OnRightDoubleClick(wxMouseEvent& event);
    virtual void OnMouseMove(wxMouseEvent& event);
    virtual void OnMouseWheel(wxMouseEvent& event);
    virtual void OnKeyDown(wxKeyEvent& event);
    // Called with the shapes (children included) that a paste added.
    virtual void OnPaste(const ShapeList& pasted);
    virtual void OnUpdateVirtualSize(wxRect& virtRct);
    // The shape whose child window (a native control laid over it) the mouse event came
    // from, when a shape passed on that window's event; null for the canvas's own input.
    virtual wxSFShapeBase* GetShapeOfChildWindow(const wxMouseEvent& event);

    // The canvas takes the keyboard focus itself, also while it holds child windows (native
    // controls laid over shapes): on GTK a container that cannot take the focus passes it on
    // to its first child, which would then eat the keys meant for the canvas and the menus.
    void SetCanFocus(bool canFocus) override;
    // For the same reason a focus given to the canvas stays with the canvas.
    void SetFocus() override;

protected:
    wxSFDiagramManager* m_manager = nullptr;
    MODE m_workingMode = modeREADY;

private:
    // Applies the canvas scale to a DC that is not the paint DC, for the guard's lifetime.
    class ScaleGuard
    {
    public:
        ScaleGuard(wxDC& dc, bool fromPaint, double scale);
        ~ScaleGuard();

    private:
        wxDC& m_dc;
        bool m_active = false;
        double m_sx = 1.0;
        double m_sy = 1.0;
    };

    static bool m_enableGC;

    long m_style = sfsDEFAULT_CANVAS_STYLE;
    double m_scale = 1.0;
    double m_minScale = 0.1;
    double m_maxScale = 5.0;
    wxColour m_backgroundColour;
    wxColour m_gradientFrom;
    wxColour m_gradientTo;
    wxColour m_hoverColour;
    wxSize m_gridSize;
    int m_gridLineMult = 1;
    wxColour m_gridColour;
    int m_gridStyle = wxPENSTYLE_SOLID;
    wxRealPoint m_shadowOffset;
    wxBrush m_shadowFill;

    std::unique_ptr<wxSFCanvasHistory> m_history;
    std::unique_ptr<wxSFMultiSelRect> m_multiEdit;
    // Rubber band of a selection drag, logical, normalised.
    wxRect m_selectionBox;
    bool m_selectionBoxVisible = false;
    wxPoint m_selectionStart;
    SELECTIONMODE m_selectionMode = selectNORMAL;

    wxRect m_invalidated;
    bool m_hasInvalidated = false;

    bool m_bound = false;
    // Only a canvas created with scroll bars scrolls its view.
    bool m_scrolls = false;
    bool m_canSaveStateOnMouseUp = false;
    // Shapes whose drag was begun and still has to be ended.
    std::vector<wxSFShapeBase*> m_dragged;
    wxPoint m_prevMousePos;
    wxSFShapeHandle* m_selectedHandle = nullptr;
    wxSFShapeBase* m_underCursor = nullptr;
    wxSFShapeBase* m_selectedUnderCursor = nullptr;
    wxSFShapeBase* m_unselectedUnderCursor = nullptr;

    void Init();
    // Every shape of the diagram in the manager's breadth-first order.
    void GetAllShapes(std::vector<wxSFShapeBase*>& shapes) const;
    void InvalidateShape(wxSFShapeBase* shape);
    wxRect GetLogicalUpdateRect() const;
    void ProcessHover(const wxPoint& lpos);
    // Ends a drag, resize or rubber band (left button released).
    void FinishInteraction(const wxPoint& lpos);
    void SelectShapesInBox();
    void ReparentDroppedShapes(const wxPoint& lpos);
    void ClearHighlights();
    static void GetCopyableShapes(const ShapeList& selection, ShapeList& copied);
    bool WriteShapesXml(const ShapeList& shapes, wxString& xml);
    // Puts the copyable part of the selection on the clipboard; copied lists those shapes.
    bool CopyToClipboard(ShapeList& copied);

    // The cache for the mouse event's point. An event of a child window is over the shape
    // that shows the window, also where the toolkit reports a point just beside the shape.
    void UpdateShapeUnderCursorCache(const wxMouseEvent& event);

    void HandlePaint(wxPaintEvent& event);
    void HandleEraseBackground(wxEraseEvent& event);
    void HandleLeftDown(wxMouseEvent& event);
    void HandleLeftUp(wxMouseEvent& event);
    void HandleRightDown(wxMouseEvent& event);
    void HandleRightUp(wxMouseEvent& event);
    void HandleLeftDoubleClick(wxMouseEvent& event);
    void HandleRightDoubleClick(wxMouseEvent& event);
    void HandleMouseMove(wxMouseEvent& event);
    void HandleMouseWheel(wxMouseEvent& event);
    void HandleEnterWindow(wxMouseEvent& event);
    void HandleKeyDown(wxKeyEvent& event);
    void HandleSize(wxSizeEvent& event);

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(wxSFShapeCanvas);
};

#endif
