#ifndef MIRVALO_EDITOR_GRIDCOLOURPROPERTY_H
#define MIRVALO_EDITOR_GRIDCOLOURPROPERTY_H

#include <wx/propgrid/advprops.h>

// The grid's colour rows ("Background color", "Font color"): wxWidgets' colour property that
// takes only a typed text that is a colour. wxWidgets turns any other text into black; here
// such a text fails validation with a message that names it, and the row keeps its colour.
// A colour is a name the row or the colour database knows ("Yellow"), (R,G,B) or (R,G,B,A)
// as the row writes it, rgb(R,G,B) or #RRGGBB, each number from 0 to 255.
class GridColourProperty : public wxColourProperty
{
public:
    GridColourProperty(const wxString& label, const wxString& name, const wxColour& value);

    bool StringToValue(wxVariant& variant, const wxString& text, int argFlags = 0) const override;
    bool ValidateValue(wxVariant& value, wxPGValidationInfo& info) const override;

    // Whether the text is a colour in one of the forms above.
    static bool IsColourText(const wxString& text);

private:
    // The text the last StringToValue refused, for the message of the validation that
    // follows it.
    mutable wxString m_refusedText;
};

#endif
