#ifndef MIRVALO_TESTS_EDITOR_NEWPROJECTFIELDS_H
#define MIRVALO_TESTS_EDITOR_NEWPROJECTFIELDS_H

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/filepicker.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

// The new-project dialog's fields, found as a user finds them: the controls in the order the
// form shows them (the first spin control is the width, the second the height).
struct NewProjectFields
{
    wxTextCtrl* name = nullptr;
    wxSpinCtrl* width = nullptr;
    wxSpinCtrl* height = nullptr;
    wxDirPickerCtrl* directory = nullptr;
    wxCheckBox* subFolder = nullptr;
    wxButton* create = nullptr;

    explicit NewProjectFields(wxDialog& dialog)
    {
        for (wxWindow* child : dialog.GetChildren()) {
            if (auto* text = dynamic_cast<wxTextCtrl*>(child))
                name = text;
            else if (auto* spin = dynamic_cast<wxSpinCtrl*>(child))
                (width ? height : width) = spin;
            else if (auto* picker = dynamic_cast<wxDirPickerCtrl*>(child))
                directory = picker;
            else if (auto* box = dynamic_cast<wxCheckBox*>(child))
                subFolder = box;
            else if (auto* button = dynamic_cast<wxButton*>(child))
                create = button;
        }
    }

    bool IsComplete() const { return name && width && height && directory && subFolder && create; }

    // Types into the directory field, as a user does.
    void TypeDirectory(const wxString& path) { directory->GetTextCtrl()->SetValue(path); }

    // "Create project" pressed.
    void Press()
    {
        wxCommandEvent click(wxEVT_BUTTON, create->GetId());
        click.SetEventObject(create);
        create->GetEventHandler()->ProcessEvent(click);
    }
};

#endif
