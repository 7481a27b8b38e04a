/*
 * Keeps a button's text, font and colour in the model as serialized properties and mirrors them
 * onto the live control whenever one exists. The setters change the model first, then the control;
 * SetControl copies values the other way, from a newly attached control. CreateButton builds a
 * wxButton from the model and reads back what the toolkit really applied, so model and control
 * agree. A button is built only on a canvas that shows controls, and is rebuilt after a scale
 * change or a released handle.
 */
#include "model/ButtonShape.h"

#include "model/ShapeEventType.h"
#include "shapelib/wxSFShapeCanvas.h"

#include <wx/button.h>
#include <wx/control.h>

namespace
{
// A control's label as the user reads it: the toolkit takes a "&" in a label as the mark of a
// mnemonic, so the text is given and read back with its "&" escaped.
wxString ShownText(const wxWindow* control)
{
    // A window that is not a wxControl has no mnemonic handling, so its raw label is what the user
    // sees.
    if (auto* labelled = dynamic_cast<const wxControl*>(control))
        return labelled->GetLabelText();
    return control->GetLabel();
}

void ShowText(wxWindow* control, const wxString& text)
{
    if (auto* labelled = dynamic_cast<wxControl*>(control))
        labelled->SetLabelText(text);
    else
        control->SetLabel(text);
}
}

XS_IMPLEMENT_CLONABLE_CLASS(ButtonShape, ControlShape);

// Only two event types: unlike a bitmap shape, a button offers no bitmap change.
const int ButtonShape::EventTypes[] = {ShapeEventType::None, ShapeEventType::ScreenChange};
const int ButtonShape::EventTypeCount = 2;

ButtonShape::ButtonShape()
{
    MarkSerializableDataMembers();
}

ButtonShape::ButtonShape(wxWindow* control, const wxRealPoint& position, const wxRealPoint& size,
                         wxSFDiagramManager* manager)
    : ControlShape(control, position, size, manager)
{
    MarkSerializableDataMembers();
}

ButtonShape::ButtonShape(const ButtonShape& source)
    : ControlShape(source), m_text(source.m_text), m_font(source.m_font), m_colour(source.m_colour)
{
    MarkSerializableDataMembers();
}

ButtonShape::~ButtonShape() = default;

void ButtonShape::MarkSerializableDataMembers()
{
    AddProperty(new xsProperty(&m_colour, wxT("colour"), wxT("button-color"), wxEmptyString));
    AddProperty(new xsProperty(&m_text, wxT("string"), wxT("button-text"), wxEmptyString));
    AddProperty(new xsProperty(&m_font, wxT("font"), wxT("button-font"), wxEmptyString));
}

void ButtonShape::SetControl(wxWindow* control, bool fit)
{
    // A null control leaves the stored text, font and colour unchanged, so detaching keeps the
    // model values.
    if (control) {
        // Directly, not through the setters: a control still held keeps its own values.
        m_text = ShownText(control);
        m_font = control->GetFont();
        m_colour = control->GetForegroundColour();
    }
    ControlShape::SetControl(control, fit);
}

void ButtonShape::SetText(const wxString& text)
{
    m_text = text;
    // Without a control, only the model changes; CreateButton applies it when the button is built.
    if (m_control) {
        ShowText(m_control, text);
        m_control->Refresh(true);
    }
}

void ButtonShape::SetFont(const wxFont& font)
{
    m_font = font;
    if (m_control) {
        m_control->SetFont(font);
        m_control->Refresh(true);
    }
}

void ButtonShape::SetColour(const wxColour& colour)
{
    m_colour = colour;
    if (m_control) {
        m_control->SetForegroundColour(colour);
        m_control->Refresh(true);
    }
}

void ButtonShape::CreateControl()
{
    // On a canvas that does not show controls, the shape keeps only its model values and no button
    // is created.
    if (!ShowsControls(GetParentCanvas())) {
        return;
    }
    CreateButton();
}

void ButtonShape::CreateButton()
{
    wxButton* button = new wxButton();
    // The text is escaped so that an "&" appears literally; ShownText reads it back unescaped.
    button->Create(GetParentCanvas(), wxID_ANY, wxControl::EscapeMnemonics(m_text),
                   wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, wxButtonNameStr);
    button->SetFont(m_font);
    button->SetForegroundColour(m_colour);
    button->SetMinSize(wxDefaultSize);
    button->SetMaxSize(wxDefaultSize);
    // The model takes what the button really uses: an unset font or colour becomes the
    // button's default.
    SetText(ShownText(button));
    SetFont(button->GetFont());
    SetColour(button->GetForegroundColour());
    // SetControl copies the same values again from the button, which already match the model.
    SetControl(button, false);
}

void ButtonShape::OnScaleChanged(double scale)
{
    // The button is rebuilt from the model before ControlShape handles the new scale.
    CreateControl();
    ControlShape::OnScaleChanged(scale);
}

void ButtonShape::OnEndHandle(wxSFShapeHandle& handle)
{
    // Same canvas check as CreateControl; the button is rebuilt after a handle is released.
    if (ShowsControls(GetParentCanvas())) {
        CreateButton();
    }
    ControlShape::OnEndHandle(handle);
}
