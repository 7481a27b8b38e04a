/*
 * Dialog for a new project: it starts with no project, and both of its handlers pass their event
 * on to the default processing.
 */
#include "editor/NewProjectDialog.h"

NewProjectDialog::NewProjectDialog(wxWindow* parent, const wxString& title, wxWindowID id,
                                   const wxPoint& pos, const wxSize& size, long style)
    : NewProjectDialogBase(parent, id, title, pos, size, style), m_project(nullptr)
{
}

void NewProjectDialog::OnCloseDialog(wxCloseEvent& event)
{
    event.Skip();
}

void NewProjectDialog::OnCreateProject(wxCommandEvent& event)
{
    event.Skip();
}
