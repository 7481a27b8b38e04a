#include "editor/dialogs/NewProjectDialog.h"

#include "editor/frame/MessageBox.h"
#include "model/FileHandler.h"
#include "model/FileUtils.h"
#include "model/Project.h"

#include <wx/filename.h>

NewProjectDialog::NewProjectDialog(wxWindow* parent, const wxString& title, wxWindowID id,
                                   const wxPoint& pos, const wxSize& size, long style)
    : NewProjectDialogBase(parent, id, title, pos, size, style), m_project(nullptr)
{
    Bind(wxEVT_CHAR_HOOK, &NewProjectDialog::OnCharHook, this);
}

NewProjectDialog::~NewProjectDialog()
{
    Unbind(wxEVT_CHAR_HOOK, &NewProjectDialog::OnCharHook, this);
}

void NewProjectDialog::OnCharHook(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers()) {
        Close();
        return;
    }
    event.Skip();
}

void NewProjectDialog::OnCloseDialog(wxCloseEvent& event)
{
    wxUnusedVar(event);
    // Not passed on: the dialog stays alive for its owner, who destroys it.
    if (IsModal()) {
        EndModal(wxID_CANCEL);
    } else {
        SetReturnCode(wxID_CANCEL);
        Show(false);
    }
}

void NewProjectDialog::OnCreateProject(wxCommandEvent& event)
{
    // Not passed on, so the dialog's own wxID_OK handling never ends it without a project.
    wxUnusedVar(event);

    const wxString path = m_directoryPicker->GetPath();
    const wxString name = m_nameText->GetLineText(0);

    if (name.empty() || path.empty()) {
        ShowMessage(this, wxT("Project name or project path is empty"), wxT("Empty"));
        return;
    }
    if (!wxFileName::DirExists(path)) {
        ShowMessage(this, wxT("Chosen path doesn't exists"), wxT("Path"));
        return;
    }

    wxFileName directory = wxFileName::DirName(path);
    if (m_subFolderCheck->GetValue()) {
        // The folder is named as the model names the project's files, so a name holding a path
        // separator or a reserved character still gives one folder inside the chosen directory.
        const wxString folder = ToFileName(name);
        if (folder == wxT(".") || folder == wxT("..") || !MakeDirectory(path, folder)) {
            ShowMessage(this, wxT("Error when creating directory"),
                        wxT("Directory creation error"));
            return;
        }
        directory.AppendDir(folder);
    }
    // Screen files are named after the screens alone: a second project here would overwrite
    // the first one's.
    const wxString existing = FileHandler::FindProjectFile(directory.GetFullPath());
    if (!existing.empty()) {
        ShowMessage(
            this, wxT("The folder already holds a project: ") + directory.GetFullPath() + existing,
            wxT("Path"));
        return;
    }

    m_project = new Project(name, directory.GetFullPath(), m_heightSpin->GetValue(),
                            m_widthSpin->GetValue());
    m_project->AddScreen(wxEmptyString);

    if (IsModal()) {
        EndModal(wxID_OK);
    } else {
        SetReturnCode(wxID_OK);
        Show(false);
    }
}
