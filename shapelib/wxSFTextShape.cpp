/*
 * Draws one or more lines of text in a font and colour, and sizes the shape to the text as
 * measured on the canvas's client DC. SetText, SetFont, Deserialize, Update and Scale all end in
 * UpdateRectSize, which asks GetTextExtent for a size and keeps the stored one when there is no
 * canvas. Dragging an edge handle scales the font rather than stretching the box, and the left and
 * top handles then shift the shape to keep the opposite edge in place. The text property is always
 * written, even when empty, by a dedicated property writer.
 */
#include "shapelib/wxSFTextShape.h"

#include "shapelib/wxSFShapeCanvas.h"

#include <wx/dcclient.h>

#include <algorithm>
#include <cmath>

XS_IMPLEMENT_CLONABLE_CLASS(wxSFTextShape, wxSFRectShape);

namespace
{
// The range Scale keeps a font's point size in.
const int MinPointSize = 5;
const int MaxPointSize = 1000;
// Longer lines are measured by a sample: laying out a megabyte of text would stall the
// program on every change.
const size_t MeasuredLineLength = 4096;

// The text is stored even when empty: a text shape whose text was cleared must come back
// empty, not with the constructor's default.
class AlwaysWrittenStringIO : public xsStringPropIO
{
public:
    void Write(xsProperty* property, wxXmlNode* target) override
    {
        // No empty-value test is made here, so an empty text still gets its property element.
        wxXmlNode* node = AddPropertyNode(target, wxT("property"),
                                          *static_cast<wxString*>(property->m_pSourceVariable));
        AppendPropertyType(property, node);
    }

    void WriteText(xsProperty* property, std::string& out, int indent) override
    {
        // Rendered from the element Write() builds, so it is written even when empty.
        xsPropertyIO::WriteText(property, out, indent);
    }

    static AlwaysWrittenStringIO& Instance()
    {
        // A single instance, shared by the text property of every text shape.
        static AlwaysWrittenStringIO instance;
        return instance;
    }
};

// Lines split at \n and at \r; empty pieces are lines too.
template <typename F>
void ForEachLine(const wxString& text, F f)
{
    // Each \n or \r closes one line, so "a\r\nb" gives three lines: "a", an empty one and "b". The
    // index counts every piece, empty ones included, so a line's index is its row.
    size_t index = 0;
    wxString line;
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        const wxUniChar c = *it;
        if (c == '\n' || c == '\r') {
            f(index++, line);
            line.clear();
        } else {
            line += c;
        }
    }
    // The last piece is always reported, so empty text is one empty line.
    f(index, line);
}

size_t CountLines(const wxString& text)
{
    // Counts the same breaks as ForEachLine, so the two always agree on the number of lines.
    size_t lines = 1;
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        if (*it == '\n' || *it == '\r')
            ++lines;
    }
    return lines;
}
}

wxSFTextShape::wxSFTextShape() : m_textColour(sfdvTEXTSHAPE_TEXTCOLOR), m_text(wxT("Text"))
{
    // Font, fill and border are set before UpdateRectSize, which measures with the font.
    m_font = sfdvTEXTSHAPE_FONT;
    m_font.SetPointSize(12);
    m_fill = *wxTRANSPARENT_BRUSH;
    m_border = *wxTRANSPARENT_PEN;
    MarkSerializableDataMembers();
    UpdateRectSize();
}

wxSFTextShape::wxSFTextShape(const wxRealPoint& pos, const wxString& text,
                             wxSFDiagramManager* manager)
    : wxSFRectShape(pos, sfdvRECTSHAPE_SIZE, manager), m_textColour(sfdvTEXTSHAPE_TEXTCOLOR),
      m_text(text)
{
    m_font = sfdvTEXTSHAPE_FONT;
    m_font.SetPointSize(12);
    m_fill = *wxTRANSPARENT_BRUSH;
    m_border = *wxTRANSPARENT_PEN;
    MarkSerializableDataMembers();
    UpdateRectSize();
}

wxSFTextShape::wxSFTextShape(const wxSFTextShape& obj)
    : wxSFRectShape(obj), m_font(obj.m_font), m_textColour(obj.m_textColour), m_text(obj.m_text),
      m_lineHeight(obj.m_lineHeight)
{
    MarkSerializableDataMembers();
    UpdateRectSize();
}

wxSFTextShape::~wxSFTextShape() = default;

void wxSFTextShape::MarkSerializableDataMembers()
{
    static xsPropertyTable::Step step;
    AddPropertiesOnce(step, [this] {
        // The defaults are built once, as function statics, and given as the properties' default
        // values.
        static const wxString font = xsFontPropIO::ToString(sfdvTEXTSHAPE_FONT);
        static const wxString colour = xsColourPropIO::ToString(sfdvTEXTSHAPE_TEXTCOLOR);
        XS_SERIALIZE_PROPERTY_EX(m_font, wxT("font"), wxT("font"), font);
        XS_SERIALIZE_PROPERTY_EX(m_textColour, wxT("colour"), wxT("color"), colour);
        // The text's default value is empty.
        AddProperty(new xsProperty(&m_text, wxT("string"), wxT("text"), wxEmptyString,
                                   &AlwaysWrittenStringIO::Instance()));
    });
}

bool wxSFTextShape::Deserialize(wxXmlNode* node)
{
    const bool ok = wxSFRectShape::Deserialize(node);
    // A file whose font could not be read falls back to the default font before the text is
    // measured.
    if (!m_font.IsOk())
        m_font = sfdvTEXTSHAPE_FONT;
    UpdateRectSize();
    return ok;
}

void wxSFTextShape::SetFont(const wxFont& font)
{
    m_font = font;
    UpdateRectSize();
}

void wxSFTextShape::SetText(const wxString& text)
{
    m_text = text;
    UpdateRectSize();
}

wxSize wxSFTextShape::GetTextExtent()
{
    wxSFShapeCanvas* canvas = GetParentCanvas();
    const size_t lines = CountLines(m_text);
    if (!canvas) {
        // Nothing to measure on: the stored size stands.
        const int height = ToCoord(m_rectSize.y);
        // Without a canvas the stored height is shared among the lines, never below 1: height 30
        // over 3 lines gives 10.
        m_lineHeight = std::max(1, static_cast<int>(height / static_cast<long>(lines)));
        return wxSize(ToCoord(m_rectSize.x), height);
    }

    wxClientDC dc(canvas);
    if (m_font.IsOk())
        dc.SetFont(m_font);
    // With a canvas every line is as tall as the font's character height, never below 1.
    m_lineHeight = std::max(1, dc.GetCharHeight());

    long width = 0;
    ForEachLine(m_text, [&](size_t, const wxString& line) {
        // Empty lines add nothing to the width, though they still count toward the height.
        if (line.empty())
            return;
        wxCoord w = 0, h = 0;
        if (line.length() > MeasuredLineLength) {
            dc.GetTextExtent(line.Left(MeasuredLineLength), &w, &h);
            // The sample's width is scaled by the line's length: a 10000-character line whose
            // first 4096 characters measure 20480 gives 20480 * 10000 / 4096 = 50000.
            w = ToCoord(static_cast<double>(w) * line.length() / MeasuredLineLength);
        } else {
            dc.GetTextExtent(line, &w, &h);
        }
        width = std::max<long>(width, w);
    });
    const double height = static_cast<double>(m_lineHeight) * static_cast<double>(lines);
    return wxSize(ToCoord(static_cast<double>(width)), ToCoord(height));
}

void wxSFTextShape::UpdateRectSize()
{
    const wxSize extent = GetTextExtent();
    // Without a canvas nothing was measured: the size stands as it is, fractions included.
    if (!GetParentCanvas())
        return;
    // Each side is at least 1, so empty text still has a box one line tall.
    m_rectSize = wxRealPoint(std::max(1, extent.x), std::max(1, extent.y));
}

void wxSFTextShape::Scale(double x, double y, bool children)
{
    // Zero, negative, NaN and infinite factors are ignored; the comparisons are written so NaN
    // fails them.
    if (!(x > 0) || !(y > 0) || !std::isfinite(x) || !std::isfinite(y))
        return;
    double s;
    // A single-axis drag scales the font by that axis alone; when both axes change, the larger
    // factor wins.
    if (x == 1.0)
        s = y;
    else if (y == 1.0)
        s = x;
    else
        s = std::max(x, y);

    if (m_font.IsOk()) {
        // Capped at 1000 first, then truncated and raised to 5: 12 pt scaled by 0.3 gives 3.6,
        // then 3, then 5.
        const double size = std::min<double>(MaxPointSize, m_font.GetPointSize() * s);
        m_font.SetPointSize(std::max(MinPointSize, static_cast<int>(size)));
    }
    // The box is re-measured from the new font before the base class scales the rest.
    UpdateRectSize();
    wxSFShapeBase::Scale(x, y, children);
}

void wxSFTextShape::Update()
{
    UpdateRectSize();
    wxSFRectShape::Update();
}

void wxSFTextShape::OnHandle(wxSFShapeHandle& handle)
{
    // Only the edge handles resize text (by its font); corners do nothing.
    switch (handle.GetType()) {
    case wxSFShapeHandle::hndLEFT: OnLeftHandle(handle); break;
    case wxSFShapeHandle::hndTOP: OnTopHandle(handle); break;
    case wxSFShapeHandle::hndRIGHT: OnRightHandle(handle); break;
    case wxSFShapeHandle::hndBOTTOM: OnBottomHandle(handle); break;
    default: break;
    }
    // The base handler runs for every handle type, after the edge handlers.
    wxSFShapeBase::OnHandle(handle);
}

void wxSFTextShape::OnRightHandle(wxSFShapeHandle& handle)
{
    // The new width is from the shape's left edge to the handle; a handle on or left of that edge
    // gives no positive width and nothing is done.
    const double width = handle.GetPosition().x - GetAbsolutePosition().x;
    if (width > 0 && m_rectSize.x > 0)
        Scale(width / m_rectSize.x, 1.0, sfWITHCHILDREN);
}

void wxSFTextShape::OnBottomHandle(wxSFShapeHandle& handle)
{
    const double height = handle.GetPosition().y - GetAbsolutePosition().y;
    if (height > 0 && m_rectSize.y > 0)
        Scale(1.0, height / m_rectSize.y, sfWITHCHILDREN);
}

void wxSFTextShape::OnLeftHandle(wxSFShapeHandle& handle)
{
    const double oldWidth = m_rectSize.x;
    // The left edge follows the handle. Old width 100 at x 50 with the handle at 70 gives width
    // 80, factor 0.8; a 12 pt font becomes 9.6, truncated to 9.
    const double width = oldWidth - (handle.GetPosition().x - GetAbsolutePosition().x);
    if (width > 0 && oldWidth > 0) {
        Scale(width / oldWidth, 1.0, sfWITHCHILDREN);
        // The right edge stays where it was.
        m_relativePosition.x += oldWidth - m_rectSize.x;
    }
}

void wxSFTextShape::OnTopHandle(wxSFShapeHandle& handle)
{
    const double oldHeight = m_rectSize.y;
    const double height = oldHeight - (handle.GetPosition().y - GetAbsolutePosition().y);
    if (height > 0 && oldHeight > 0) {
        Scale(1.0, height / oldHeight, sfWITHCHILDREN);
        // Moves the top edge by the height change so the bottom edge stays in place.
        m_relativePosition.y += oldHeight - m_rectSize.y;
    }
}

void wxSFTextShape::DrawTextContent(wxDC& dc)
{
    if (m_font.IsOk())
        dc.SetFont(m_font);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(m_textColour);

    const wxRealPoint pos = GetAbsolutePosition();
    // Lines outside the area being drawn are skipped.
    wxCoord clipX = 0, clipY = 0, clipW = 0, clipH = 0;
    // A DC with no clipping region reports a zero-sized box, and then every line is drawn.
    dc.GetClippingBox(&clipX, &clipY, &clipW, &clipH);
    const bool clipped = clipW > 0 && clipH > 0;

    ForEachLine(m_text, [&](size_t index, const wxString& line) {
        if (line.empty())
            return;
        // Rows are placed by index, so empty lines still take up their height.
        const double y = pos.y + static_cast<double>(index) * m_lineHeight;
        // A line is skipped only when it lies wholly above or below the clip box.
        if (clipped && (y + m_lineHeight < clipY || y > clipY + clipH))
            return;
        const wxString& shown =
            line.length() > MeasuredLineLength * 4 ? line.Left(MeasuredLineLength * 4) : line;
        dc.DrawText(shown, ToCoord(pos.x), ToCoord(y));
    });

    // Clears the font from the DC, as the handle drawing does with its pen and brush.
    dc.SetFont(wxNullFont);
}

void wxSFTextShape::DrawNormal(wxDC& dc)
{
    wxSFRectShape::DrawNormal(dc);
    DrawTextContent(dc);
}

void wxSFTextShape::DrawHover(wxDC& dc)
{
    wxSFRectShape::DrawHover(dc);
    DrawTextContent(dc);
}

void wxSFTextShape::DrawHighlighted(wxDC& dc)
{
    wxSFRectShape::DrawHighlighted(dc);
    DrawTextContent(dc);
}

void wxSFTextShape::DrawShadow(wxDC& dc)
{
    wxSFShapeCanvas* canvas = GetParentCanvas();
    // Without a canvas there is no shadow offset or colour, so no shadow is drawn.
    if (!canvas)
        return;
    wxSFRectShape::DrawShadow(dc);

    const wxColour colour = m_textColour;
    const wxRealPoint offset = canvas->GetShadowOffset();
    // The text is drawn in the shadow colour, moved by the shadow offset; both are restored after
    // drawing in the reverse order they were changed.
    m_textColour = canvas->GetShadowFill().GetColour();
    m_relativePosition += offset;
    DrawTextContent(dc);
    m_relativePosition -= offset;
    m_textColour = colour;
}
