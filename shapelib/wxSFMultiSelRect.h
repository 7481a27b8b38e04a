#ifndef SHAPELIB_WXSFMULTISELRECT_H
#define SHAPELIB_WXSFMULTISELRECT_H

#include "shapelib/wxSFRectShape.h"

// The dotted box around a multiple selection. It belongs to the canvas, not to the diagram;
// dragging its handles resizes and moves every selected shape in proportion.
class wxSFMultiSelRect : public wxSFRectShape
{
public:
    wxSFMultiSelRect();
    ~wxSFMultiSelRect() override;

    void OnBeginHandle(wxSFShapeHandle& handle) override;
    void OnHandle(wxSFShapeHandle& handle) override;
    void OnEndHandle(wxSFShapeHandle& handle) override;

protected:
    void DrawNormal(wxDC& dc) override;
    void DrawHover(wxDC& dc) override;
    void DrawHighlighted(wxDC& dc) override;
    void DrawShadow(wxDC& dc) override;

    XS_DECLARE_CLONABLE_CLASS(wxSFMultiSelRect)
};

#endif
