#ifndef SHAPELIB_WXSFRECTSHAPE_H
#define SHAPELIB_WXSFRECTSHAPE_H

#include <wx/brush.h>
#include <wx/pen.h>

#include "shapelib/wxSFShapeBase.h"

#define sfdvRECTSHAPE_SIZE wxRealPoint(100, 50)
#define sfdvRECTSHAPE_FILL wxBrush(*wxWHITE)
#define sfdvRECTSHAPE_BORDER wxPen(*wxBLACK)

// A rectangle with a border pen and a fill brush, resizable by its eight handles.
class wxSFRectShape : public wxSFShapeBase
{
public:
    wxSFRectShape();
    wxSFRectShape(const wxRealPoint& pos, const wxRealPoint& size, wxSFDiagramManager* manager);
    wxSFRectShape(const wxSFRectShape& obj);
    ~wxSFRectShape() override;

    // Sizes are never negative; non-finite values are ignored.
    void SetRectSize(const wxRealPoint& size);
    void SetRectSize(double x, double y) { SetRectSize(wxRealPoint(x, y)); }
    wxRealPoint GetRectSize() const { return m_rectSize; }
    void SetFill(const wxBrush& brush) { m_fill = brush; }
    wxBrush GetFill() const { return m_fill; }
    void SetBorder(const wxPen& pen) { m_border = pen; }
    wxPen GetBorder() const { return m_border; }

    wxRect GetBoundingBox() override;
    wxRealPoint GetBorderPoint(const wxRealPoint& start, const wxRealPoint& end) override;
    // Only positive factors; the size is multiplied, then the children are scaled.
    void Scale(double x, double y, bool children = sfWITHCHILDREN) override;
    void FitToChildren() override;
    void CreateHandles() override;
    void OnHandle(wxSFShapeHandle& handle) override;
    void OnBeginHandle(wxSFShapeHandle& handle) override;

protected:
    wxRealPoint m_rectSize;
    wxPen m_border;
    wxBrush m_fill;
    // Position and size when the current handle drag began.
    wxRealPoint m_prevPosition;
    wxRealPoint m_prevSize;

    void DrawNormal(wxDC& dc) override;
    void DrawHover(wxDC& dc) override;
    void DrawHighlighted(wxDC& dc) override;
    void DrawShadow(wxDC& dc) override;
    // The bounding box outlined with pen and filled with brush; the DC is left without either.
    void DrawBox(wxDC& dc, const wxPen& pen, const wxBrush& brush);

    virtual void OnRightHandle(wxSFShapeHandle& handle);
    virtual void OnLeftHandle(wxSFShapeHandle& handle);
    virtual void OnTopHandle(wxSFShapeHandle& handle);
    virtual void OnBottomHandle(wxSFShapeHandle& handle);

    bool Deserialize(wxXmlNode* node) override;

private:
    void MarkSerializableDataMembers();

    XS_DECLARE_CLONABLE_CLASS(wxSFRectShape)
};

#endif
