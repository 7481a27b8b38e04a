/*
 * Shows the font row's value as the desktop's own description of the font, and reads a typed
 * description back into a font that keeps the row's underline.
 */
#include "editor/grid/GridFontProperty.h"

GridFontProperty::GridFontProperty(const wxString& label, const wxString& name, const wxFont& value)
    : wxFontProperty(label, name, value)
{
}

wxString GridFontProperty::ValueToString(wxVariant& value, int argFlags) const
{
    wxFont font;
    font << value;
    if (!font.IsOk())
        return wxFontProperty::ValueToString(value, argFlags);
    return font.GetNativeFontInfoUserDesc();
}

bool GridFontProperty::StringToValue(wxVariant& variant, const wxString& text, int) const
{
    wxFont font;
    font << m_value;
    const wxString description = text.Strip(wxString::both);
    if (!font.IsOk() || description.empty())
        return false;
    wxFont typed = font;
    if (!typed.SetNativeFontInfoUserDesc(description) || !typed.IsOk())
        return false;
    typed.SetUnderlined(font.GetUnderlined());
    // An equal font returns false, so the grid records no change; retyping the text already shown
    // is one such case.
    if (typed == font)
        return false;
    variant << typed;
    return true;
}
