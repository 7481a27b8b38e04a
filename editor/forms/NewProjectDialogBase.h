// Generated form class of the new-project dialog: builds, binds and unbinds; NewProjectDialog holds the behaviour.
#ifndef MIRVALO_EDITOR_FORMS_NEWPROJECTDIALOGBASE_H
#define MIRVALO_EDITOR_FORMS_NEWPROJECTDIALOGBASE_H

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/filepicker.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

class NewProjectDialogBase : public wxDialog
{
protected:
    // The controls are child windows that the dialog deletes, so no code here deletes them.
    wxStaticText* m_nameLabel;
    wxTextCtrl* m_nameText;
    wxStaticText* m_widthLabel;
    wxSpinCtrl* m_widthSpin;
    wxStaticText* m_heightLabel;
    wxSpinCtrl* m_heightSpin;
    wxStaticText* m_directoryLabel;
    wxDirPickerCtrl* m_directoryPicker;
    wxCheckBox* m_subFolderCheck;
    wxButton* m_createButton;

    // Both defaults only call Skip. An unhandled create click then goes on to the dialog's wxID_OK
    // handling, which ends the dialog.
    virtual void OnCloseDialog(wxCloseEvent& event) { event.Skip(); }
    virtual void OnCreateProject(wxCommandEvent& event) { event.Skip(); }

public:
    NewProjectDialogBase(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                         const wxSize& size, long style);
    ~NewProjectDialogBase() override;
};

#endif
