#ifndef SHAPELIB_WXSFTEXTSHAPE_H
#define SHAPELIB_WXSFTEXTSHAPE_H

#include <wx/font.h>

#include "shapelib/wxSFRectShape.h"

#define sfdvTEXTSHAPE_FONT *wxSWISS_FONT
#define sfdvTEXTSHAPE_TEXTCOLOR *wxBLACK

// Text of one or more lines (split at \n and \r) in a font and colour; the shape's size
// follows the text as measured on its canvas.
class wxSFTextShape : public wxSFRectShape
{
public:
    wxSFTextShape();
    wxSFTextShape(const wxRealPoint& pos, const wxString& text, wxSFDiagramManager* manager);
    wxSFTextShape(const wxSFTextShape& obj);
    ~wxSFTextShape() override;

    void SetFont(const wxFont& font);
    wxFont& GetFont() { return m_font; }
    void SetText(const wxString& text);
    wxString GetText() const { return m_text; }
    void SetTextColour(const wxColour& col) { m_textColour = col; }
    wxColour GetTextColour() const { return m_textColour; }

    // Extent of the text on the canvas; without a canvas the current size.
    virtual wxSize GetTextExtent();
    // The size becomes the text's extent on the canvas; without a canvas it stays as it is.
    void UpdateRectSize();

    // Scales the font (never below 5 pt), then resizes to the text.
    void Scale(double x, double y, bool children = sfWITHCHILDREN) override;
    void Update() override;
    void OnHandle(wxSFShapeHandle& handle) override;

protected:
    wxFont m_font;
    wxColour m_textColour;
    wxString m_text;
    int m_lineHeight = 12;

    void DrawNormal(wxDC& dc) override;
    void DrawHover(wxDC& dc) override;
    void DrawHighlighted(wxDC& dc) override;
    void DrawShadow(wxDC& dc) override;

    void OnLeftHandle(wxSFShapeHandle& handle) override;
    void OnTopHandle(wxSFShapeHandle& handle) override;
    void OnRightHandle(wxSFShapeHandle& handle) override;
    void OnBottomHandle(wxSFShapeHandle& handle) override;

    void DrawTextContent(wxDC& dc);

    bool Deserialize(wxXmlNode* node) override;

private:
    void MarkSerializableDataMembers();

    XS_DECLARE_CLONABLE_CLASS(wxSFTextShape)
};

#endif
