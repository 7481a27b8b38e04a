#ifndef MIRVALO_EDITOR_NEWPROJECTDIALOG_H
#define MIRVALO_EDITOR_NEWPROJECTDIALOG_H

#include "editor/forms/NewProjectDialogBase.h"

class Project;

// Asks for a new project's name, screen size and directory, and builds the project with its
// first screen when the input passes the checks. The caller takes the project over.
class NewProjectDialog : public NewProjectDialogBase
{
public:
    NewProjectDialog(wxWindow* parent, const wxString& title, wxWindowID id, const wxPoint& pos,
                     const wxSize& size, long style);
    ~NewProjectDialog() override;

    // Valid only after the dialog ended with wxID_OK; never deleted by the dialog.
    Project* GetProject() const { return m_project; }

protected:
    void OnCloseDialog(wxCloseEvent& event) override;
    void OnCreateProject(wxCommandEvent& event) override;

private:
    // Esc cancels as the close box does: the dialog has no cancel button that the toolkit
    // would give it to, and would take its only button, "Create project", instead.
    void OnCharHook(wxKeyEvent& event);

    Project* m_project;
};

#endif
