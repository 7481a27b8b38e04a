#ifndef MIRVALO_EDITOR_GRIDFONTPROPERTY_H
#define MIRVALO_EDITOR_GRIDFONTPROPERTY_H

#include <wx/propgrid/advprops.h>

// The grid's "Font" row: wxWidgets' font property whose own value reads as the desktop
// writes a font ("Sans Bold 9"), short enough for the pane, instead of all its parts joined
// ("9; Sans; Normal; Bold; Not Underlined; Swiss"), which its rows below show one by one.
// A description typed into the row sets face, style, weight and size; the underline stays.
class GridFontProperty : public wxFontProperty
{
public:
    GridFontProperty(const wxString& label, const wxString& name, const wxFont& value);

    wxString ValueToString(wxVariant& value, int argFlags = 0) const override;
    bool StringToValue(wxVariant& variant, const wxString& text, int argFlags = 0) const override;
};

#endif
