#ifndef MIRVALO_MODEL_BUTTONSHAPE_H
#define MIRVALO_MODEL_BUTTONSHAPE_H

#include "model/ControlShape.h"

#include <wx/colour.h>
#include <wx/font.h>

// A button on a screen: a control shape that shows a native wxButton, only while its canvas
// is at scale exactly 1.0. Label text, font and colour live in the model, so every new
// button starts from them.
class ButtonShape : public ControlShape
{
public:
    XS_DECLARE_CLONABLE_CLASS(ButtonShape)

    // The events a button shape may carry (ShapeEventType), in the order offered to the user.
    static const int EventTypes[];
    static const int EventTypeCount;

    ButtonShape();
    ButtonShape(wxWindow* control, const wxRealPoint& position, const wxRealPoint& size,
                wxSFDiagramManager* manager);
    ButtonShape(const ButtonShape& source);
    ~ButtonShape() override;

    // Takes text, font and colour from `control`, then attaches it.
    void SetControl(wxWindow* control, bool fit);

    // Each also passes the value on to a held button.
    void SetText(const wxString& text);
    void SetFont(const wxFont& font);
    void SetColour(const wxColour& colour);
    const wxString& GetText() const { return m_text; }
    const wxFont& GetFont() const { return m_font; }
    const wxColour& GetColour() const { return m_colour; }

    void OnEndHandle(wxSFShapeHandle& handle) override;
    void OnScaleChanged(double scale) override;
    void CreateControl() override;

protected:
    wxString m_text;
    wxFont m_font;
    wxColour m_colour;

private:
    void MarkSerializableDataMembers();
    void CreateButton();
};

#endif
