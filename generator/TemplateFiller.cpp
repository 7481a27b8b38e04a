#include "generator/TemplateFiller.h"

#include "generator/Escaping.h"
#include "generator/PictureNames.h"
#include "model/BitmapChangeEvent.h"
#include "model/BitmapShape.h"
#include "model/ButtonShape.h"
#include "model/Project.h"
#include "model/Screen.h"
#include "model/ScreenChangeEvent.h"
#include "model/TextShape.h"

#include <wx/filename.h>
#include <wx/settings.h>

#include <cmath>
#include <limits>

const char* const TemplateFiller::KeyNames[KeyCount] = {
    "project.name",
    "project.screenHeight",
    "project.screenWidth",
    "screen.id",
    "screen.name",
    "screen.backgroundColor",
    "screen.diagramManager",
    "shape",
    "shape.id",
    "shape.top",
    "shape.left",
    "shape.width",
    "shape.height",
    "shape.path",
    "shape.fontSize",
    "shape.fontFace",
    "shape.fontStyle",
    "shape.fontWeight",
    "shape.fontUnderlined",
    "shape.fontColor",
    "shape.text",
    "event.newScreenId",
    "event.newPath",
    "event.oldPath",
};

TemplateFiller::TemplateFiller(Project* project)
    : m_project(project)
{
    for (int key = 0; key < KeyCount; ++key) {
        m_patterns[key].Compile(wxString("({{[[:space:]]*?") + KeyNames[key] + "[[:space:]]*?}})",
                                wxRE_ADVANCED | wxRE_ICASE);
    }
}

void TemplateFiller::Replace(wxString& text, Key key, const wxString& value) const
{
    // The replacement syntax gives "&" and "\" a meaning; escaped, the value is inserted as
    // it is.
    if (value.find_first_of("&\\") == wxString::npos) {
        m_patterns[key].Replace(&text, value);
        return;
    }
    wxString literal;
    literal.reserve(value.length() * 2);
    for (wxUniChar c : value) {
        if (c == '&' || c == '\\')
            literal += '\\';
        literal += c;
    }
    m_patterns[key].Replace(&text, literal);
}

void TemplateFiller::ReplaceText(wxString& text, Key key, const wxString& value) const
{
    switch (m_syntax) {
    case Markup: Replace(text, key, EscapeMarkup(value)); break;
    case StyleSheet: Replace(text, key, EscapeStyleSheet(value)); break;
    case Script: Replace(text, key, EscapeScript(value)); break;
    }
}

void TemplateFiller::FillProject(wxString& text) const
{
    ReplaceText(text, ProjectName, m_project->GetName());
    Replace(text, ProjectScreenHeight, FormatNumber(m_project->GetScreenHeight()));
    Replace(text, ProjectScreenWidth, FormatNumber(m_project->GetScreenWidth()));
}

void TemplateFiller::FillScreen(wxString& text, Screen* screen) const
{
    Replace(text, ScreenId, FormatNumber(screen->GetScreenId()));
    ReplaceText(text, ScreenName, screen->GetName());
    Replace(text, ScreenBackgroundColor, FormatColour(screen->GetBackgroundColour()));
}

void TemplateFiller::FillShape(wxString& text, wxSFShapeBase* shape, const wxString* fragment) const
{
    const wxRealPoint position = shape->GetAbsolutePosition();
    Replace(text, ShapeId, FormatNumber(static_cast<int>(shape->GetId())));
    Replace(text, ShapeTop, FormatNumber(TruncateCoordinate(position.y)));
    Replace(text, ShapeLeft, FormatNumber(TruncateCoordinate(position.x)));
    if (fragment)
        Replace(text, ShapeFragment, *fragment);
}

void TemplateFiller::FillSize(wxString& text, wxSFRectShape* shape) const
{
    const wxRealPoint size = shape->GetRectSize();
    Replace(text, ShapeWidth, FormatNumber(TruncateCoordinate(size.x)));
    Replace(text, ShapeHeight, FormatNumber(TruncateCoordinate(size.y)));
}

void TemplateFiller::FillBitmapPath(wxString& text, BitmapShape* shape) const
{
    const wxString& stored = shape->GetBitmapPath();
    if (m_pictureNames && !stored.empty())
        Replace(text, ShapePath, PercentEncode(PictureName(NormalisePicturePath(stored))));
    else
        Replace(text, ShapePath, PercentEncode(wxFileName(stored).GetFullName()));
}

void TemplateFiller::FillText(wxString& text, TextShape* shape, const wxString* styleNames,
                              const wxString* weightNames, const wxString* decorationNames) const
{
    FillFont(text, shape->GetFont(), shape->GetTextColour(), shape->GetText(), styleNames,
             weightNames, decorationNames);
}

void TemplateFiller::FillButton(wxString& text, ButtonShape* shape, const wxString* styleNames,
                                const wxString* weightNames, const wxString* decorationNames) const
{
    FillFont(text, shape->GetFont(), shape->GetColour(), shape->GetText(), styleNames,
             weightNames, decorationNames);
}

void TemplateFiller::FillFont(wxString& text, const wxFont& shapeFont, const wxColour& colour,
                              const wxString& content, const wxString* styleNames,
                              const wxString* weightNames, const wxString* decorationNames) const
{
    // A button whose font was never set shows the toolkit's default font; so does its page.
    const wxFont& font =
        shapeFont.IsOk() ? shapeFont : wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    Replace(text, ShapeFontSize, FormatNumber(font.GetPointSize()));
    ReplaceText(text, ShapeFontFace, font.GetFaceName());
    Replace(text, ShapeFontStyle, StyleWord(font.GetStyle(), styleNames));
    Replace(text, ShapeFontWeight, WeightWord(font.GetNumericWeight(), weightNames));
    Replace(text, ShapeFontUnderlined, DecorationWord(font.GetUnderlined(), decorationNames));
    Replace(text, ShapeFontColor, FormatColour(colour));
    ReplaceText(text, ShapeText, content);
}

void TemplateFiller::FillScreenChangeEvent(wxString& text, ScreenChangeEvent* event) const
{
    const int target = event->GetNewScreenId();
    Replace(text, EventNewScreenId,
            target == m_project->GetIndexScreenId() ? wxString("index") : FormatNumber(target));
}

void TemplateFiller::FillBitmapChangeEvent(wxString& text, BitmapChangeEvent* event) const
{
    Replace(text, EventNewPath,
            PercentEncode(PictureName(NormalisePicturePath(event->GetNewBitmapPath()))));
    Replace(text, EventOldPath,
            PercentEncode(PictureName(NormalisePicturePath(event->GetOldBitmapPath()))));
}

void TemplateFiller::FillShapes(wxString& text, const wxString& shapes) const
{
    Replace(text, ScreenDiagramManager, shapes);
}

wxString TemplateFiller::PictureName(const wxString& normalisedPath) const
{
    if (m_pictureNames && !normalisedPath.empty())
        return m_pictureNames->GetName(normalisedPath);
    return wxFileName(normalisedPath).GetFullName();
}

int TemplateFiller::TruncateCoordinate(double value)
{
    // A value outside the int range (or not a number) has no meaningful truncation; it is held
    // at the nearest end instead of being undefined.
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

wxString TemplateFiller::FormatNumber(int value)
{
    // What "%i" writes, without the cost of a format string for every one of the many numbers
    // of a page.
    wchar_t digits[12];
    wchar_t* end = digits + 12;
    wchar_t* start = end;
    long long magnitude = value;
    const bool negative = magnitude < 0;
    if (negative)
        magnitude = -magnitude;
    do {
        *--start = static_cast<wchar_t>(L'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative)
        *--start = L'-';
    return wxString(start, end - start);
}

wxString TemplateFiller::FormatColour(const wxColour& colour)
{
    if (!colour.IsOk())
        return wxString();
    // "#RRGGBB" without alpha: with a fourth pair a page would show the "0,0,0,0" that files
    // hold for an unset colour as transparent.
    static const wchar_t hex[] = L"0123456789ABCDEF";
    const unsigned char parts[] = {colour.Red(), colour.Green(), colour.Blue()};
    wchar_t text[7] = {L'#'};
    for (int i = 0; i < 3; ++i) {
        text[1 + 2 * i] = hex[parts[i] >> 4];
        text[2 + 2 * i] = hex[parts[i] & 0xF];
    }
    return wxString(text, 7);
}

const wxString& TemplateFiller::StyleWord(wxFontStyle style, const wxString* styleNames)
{
    if (style == wxFONTSTYLE_ITALIC)
        return styleNames[1];
    if (style == wxFONTSTYLE_SLANT)
        return styleNames[2];
    return styleNames[0];
}

const wxString& TemplateFiller::WeightWord(int numericWeight, const wxString* weightNames)
{
    // Fonts may carry any weight from thin to heavy; those below normal read as light and
    // those from semi-bold up as bold.
    if (numericWeight < wxFONTWEIGHT_NORMAL)
        return weightNames[1];
    if (numericWeight >= wxFONTWEIGHT_SEMIBOLD)
        return weightNames[2];
    return weightNames[0];
}

const wxString& TemplateFiller::DecorationWord(bool underlined, const wxString* decorationNames)
{
    return decorationNames[underlined ? 1 : 0];
}

wxString TemplateFiller::NormalisePicturePath(const wxString& path)
{
    if (path.empty())
        return wxString();
    wxFileName name(path);
    name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE,
                   BitmapShape::BaseDirectory);
    return name.GetFullPath();
}
