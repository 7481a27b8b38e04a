#include "editor/grid/GridColourProperty.h"

#include <wx/propgrid/propgrid.h>
#include <wx/regex.h>

namespace
{
// The numbers of "(R,G,B)", "(R,G,B,A)" and "rgb(R,G,B)": whole numbers from 0 to 255.
// wxWidgets reads them too, but holds a number out of range to the nearest end and takes a
// text without its closing bracket.
bool IsNumberedColour(const wxString& text)
{
    static const wxRegEx numbered(wxT("^(rgb)?\\( *([0-9]+) *, *([0-9]+) *, *([0-9]+) *"
                                      "(, *([0-9]+) *)?\\)$"),
                                  wxRE_ADVANCED | wxRE_ICASE);
    if (!numbered.Matches(text))
        return false;
    for (size_t part : {2, 3, 4, 6}) {
        const wxString number = numbered.GetMatch(text, part);
        unsigned long value = 0;
        if (part == 6 && number.empty())
            continue;
        if (number.length() > 3 || !number.ToULong(&value) || value > 255)
            return false;
    }
    return true;
}
}

GridColourProperty::GridColourProperty(const wxString& label, const wxString& name,
                                       const wxColour& value)
    : wxColourProperty(label, name, value)
{
}

bool GridColourProperty::IsColourText(const wxString& text)
{
    const wxString colour = wxString(text).Trim(true).Trim(false);
    if (colour.empty())
        return false;
    if (colour.StartsWith(wxT("(")) || colour.Lower().StartsWith(wxT("rgb")))
        return IsNumberedColour(colour);
    return true;
}

bool GridColourProperty::StringToValue(wxVariant& variant, const wxString& text, int argFlags) const
{
    m_refusedText.clear();
    if (!IsColourText(text) || !wxColourProperty::StringToValue(variant, text, argFlags)) {
        m_refusedText = wxString(text).Trim(true).Trim(false);
        variant.MakeNull();
        return false;
    }
    return true;
}

bool GridColourProperty::ValidateValue(wxVariant& value, wxPGValidationInfo& info) const
{
    // The grid commits a text its property could not read as a null value.
    if (!value.IsNull())
        return wxColourProperty::ValidateValue(value, info);
    const wxString what = m_refusedText.empty() ? wxString(wxT("An empty text"))
                                                : wxT("\"") + m_refusedText + wxT("\"");
    info.SetFailureMessage(what + wxT(" is not a color, so \"") + GetLabel() +
                           wxT("\" keeps its color. Type a color name such as Yellow, "
                               "(red,green,blue) with numbers from 0 to 255 such as "
                               "(30,144,255), or #1E90FF."));
    return false;
}
