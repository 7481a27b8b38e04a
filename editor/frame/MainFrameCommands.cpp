// The main frame's commands: the menu items and the main toolbar's tools.
#include "editor/frame/MainFrame.h"

#include "editor/frame/MessageBox.h"
#include "editor/dialogs/NewProjectDialog.h"
#include "editor/canvas/ScreenCanvas.h"
#include "editor/canvas/ScreenImageDrawer.h"
#include "editor/tree/TreeCtrl.h"
#include "editor/tree/TreeItem.h"
#include "editor/canvas/WorkPanel.h"
#include "generator/ExportRecord.h"
#include "generator/HtmlGenerator.h"
#include "model/BitmapShape.h"
#include "model/FileHandler.h"
#include "model/FileTransaction.h"
#include "model/Project.h"
#include "model/Screen.h"
#include "shapelib/wxSFDiagramManager.h"

#include <wx/aboutdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <cerrno>
#include <cstring>
#include <set>

namespace
{
// Creates the one folder `path` without a toolkit message; errno tells why it failed.
bool MakeFolder(const wxString& path)
{
    wxLogNull quiet;
    return wxFileName::Mkdir(path, 0777, 0);
}

}

ScreenCanvas* MainFrame::GetSelectedCanvas() const
{
    const WorkPanel* page = GetSelectedPage();
    return page ? page->GetCanvas() : nullptr;
}

void MainFrame::OnOpen(wxCommandEvent&)
{
    wxFileDialog dialog(this, wxT("Open project file"), wxGetCwd(), wxEmptyString,
                        wxT("Files  (*.Mirvalo)|*.Mirvalo"), wxFD_OPEN | wxFD_FILE_MUST_EXIST,
                        wxDefaultPosition, wxDefaultSize, wxFileDialogNameStr);
    if (dialog.ShowModal() != wxID_OK || !SaveChangesIfWanted()) {
        return;
    }

    CloseProject();
    m_project = m_fileHandler->LoadProject(dialog.GetPath());
    if (!m_project) {
        // What a failed load left in the handler is of no use.
        m_fileHandler->RemoveAll();
        ShowMessage(this, wxT("The project could not be opened.\n") + m_fileHandler->GetError(),
                    wxT("Path"));
        DisableProjectItems();
        return;
    }

    EnableProjectItems();
    m_treeCtrl->Populate(m_project);
    // Building the tree and the index screen's page touches the diagrams: only now is the
    // project as it was read.
    SerializableList screens;
    m_project->GetChildren(wxCLASSINFO(Screen), screens);
    for (SerializableList::compatibility_iterator node = screens.GetFirst(); node;
         node = node->GetNext()) {
        if (wxSFDiagramManager* manager =
                static_cast<Screen*>(node->GetData())->GetDiagramManager()) {
            manager->SetModified(false);
        }
    }
    m_project->SetModified(false);
}

void MainFrame::OnSave(wxCommandEvent&)
{
    if (m_project) {
        SaveProjectOrReport();
    }
}

void MainFrame::OnNewProject(wxCommandEvent&)
{
    // A new project points the pictures' folder at its own; the open one keeps its folder
    // until the new one replaces it.
    const wxString pictureFolder = BitmapShape::BaseDirectory;
    NewProjectDialog dialog(this, wxT("New Project"), wxID_ANY, wxDefaultPosition, wxDefaultSize,
                            wxDEFAULT_DIALOG_STYLE);
    const int answer = dialog.ShowModal();
    BitmapShape::BaseDirectory = pictureFolder;
    if (answer != wxID_OK || !dialog.GetProject()) {
        return;
    }
    if (!SaveChangesIfWanted()) {
        // The open project stays; the one the dialog built is not wanted.
        delete dialog.GetProject();
        return;
    }

    CloseProject();
    m_project = dialog.GetProject();
    BitmapShape::BaseDirectory = m_project->GetDirectory();
    m_fileHandler->SetProject(m_project);
    EnableProjectItems();
    m_treeCtrl->Populate(m_project);
}

void MainFrame::OnAddScreen(wxCommandEvent&)
{
    if (!m_project) {
        return;
    }
    Screen* screen = m_project->AddScreen(wxEmptyString);
    if (!screen) {
        ShowMessage(this,
                    wxT("No screen was added: screen identifications have reached the highest "
                        "number there is (2147483647), so no new one is left."),
                    wxT("Add screen"));
        return;
    }
    const wxTreeItemId item = m_treeCtrl->AppendItem(m_treeCtrl->GetRootItem(), screen->GetName(),
                                                     -1, -1, new TreeItem(screen, nullptr));
    m_treeCtrl->ShowScreenPage(item);
}

void MainFrame::OnGenerateHtml(wxCommandEvent&)
{
    if (!m_project) {
        return;
    }
    HtmlGenerator generator(m_project);
    if (!generator.IsOk()) {
        ShowMessage(this, wxT("Template files were not loaded: ") + generator.GetError(),
                    wxT("Generator error"));
    } else if (generator.Generate()) {
        ShowMessage(this, wxT("Screens exported in HTML format"), wxT("HTML generation"));
    } else {
        ShowMessage(this, wxT("Error during generation of HTML files: ") + generator.GetError(),
                    wxT("Generator error"));
    }
}

void MainFrame::OnSimulate(wxCommandEvent&)
{
    if (!m_project) {
        return;
    }
    HtmlGenerator generator(m_project);
    if (!generator.IsOk()) {
        ShowMessage(this, wxT("Template files were not loaded: ") + generator.GetError(),
                    wxT("Generator error"));
        return;
    }
    // Pages that were not all written, or a site without start page, are not shown.
    if (!generator.Generate()) {
        ShowMessage(this, wxT("Error during simulation start: ") + generator.GetError(),
                    wxT("Simulator error"));
        return;
    }
    wxLaunchDefaultBrowser(generator.GetIndexUrl(), 0);
}

void MainFrame::OnGenerateImages(wxCommandEvent&)
{
    if (!m_project) {
        return;
    }
    SerializableList screens;
    m_project->GetChildren(wxCLASSINFO(Screen), screens);
    if (screens.IsEmpty()) {
        ShowMessage(this, wxT("Nothing was exported: the project has no screens."),
                    wxT("Image generation"));
        return;
    }
    // Every image is written to a temporary and all of them are renamed into place at the
    // end: a failed export leaves the images of an earlier one whole.
    FileTransaction images;
    wxFileName imageFolder(m_project->GetDirectory(), wxEmptyString);
    imageFolder.AppendDir(wxT("screenshots"));
    // The images of screens that are gone or renamed go with the next export; what else the
    // folder holds stays.
    ExportRecord record(imageFolder.GetPath(), m_project);
    std::set<wxString> written;
    for (SerializableList::compatibility_iterator node = screens.GetFirst(); node;
         node = node->GetNext()) {
        Screen* screen = static_cast<Screen*>(node->GetData());
        wxFileName image(imageFolder.GetPath(), screen->GetFileName(), wxT("png"));
        errno = 0;
        const bool folder = image.DirExists() || MakeFolder(image.GetPath());
        const int folderError = errno;
        // The screen as its page shows it at 100 %, drawn without making a page: the image
        // never shows the native buttons, and the open page keeps its own.
        const wxSize size = WorkPanel::ShownCanvasSize(
            wxSize(m_project->GetScreenWidth(), m_project->GetScreenHeight()));
        const ScreenImageDrawer drawer(screen->GetDiagramManager(), screen->GetBackgroundColour(),
                                       size, 1.0, this);
        wxMemoryBuffer data;
        const bool drawn = folder && drawer.Encode(wxBITMAP_TYPE_PNG, data);
        if (!folder) {
            ShowMessage(this,
                        wxT("Could not create directory: ") + image.GetPath() + wxT(": ") +
                            wxString(std::strerror(folderError ? folderError : EACCES)),
                        wxT("Generator error"));
            return;
        }
        if (!drawn) {
            ShowMessage(this,
                        wxT("Could not export images: ") + image.GetFullPath() +
                            wxT(": the screen could not be drawn"),
                        wxT("Generator error"));
            return;
        }
        if (!images.Add(image.GetFullPath(), data.GetData(), data.GetDataLen())) {
            ShowMessage(this, wxT("Could not export images: ") + images.GetError(),
                        wxT("Generator error"));
            return;
        }
        written.insert(image.GetFullName());
    }
    if (!record.AddTo(images, written) || !images.Commit()) {
        ShowMessage(this, wxT("Could not export images: ") + images.GetError(),
                    wxT("Generator error"));
        return;
    }
    if (!record.RemoveStale(written)) {
        ShowMessage(this,
                    wxT("Screens exported in PNG format, but an image of an earlier export "
                        "could not be removed: ") +
                        record.GetError(),
                    wxT("Generator error"));
        return;
    }
    ShowMessage(this, wxT("Screens exported in PNG format"), wxT("Image generation"));
}

void MainFrame::OnAbout(wxCommandEvent&)
{
    wxAboutDialogInfo info;
    info.SetName(wxT("Mirvalo"));
    info.SetVersion(wxT("0.1"));
    info.SetDescription(wxT("Designs the screens of an embedded device's display and turns them "
                            "into linked HTML pages, PNG images and a browser simulation."));
    wxAboutBox(info);
}

void MainFrame::OnUndo(wxCommandEvent&)
{
    if (ScreenCanvas* canvas = GetSelectedCanvas()) {
        canvas->UndoChange();
    }
}

void MainFrame::OnRedo(wxCommandEvent&)
{
    if (ScreenCanvas* canvas = GetSelectedCanvas()) {
        canvas->RedoChange();
    }
}

void MainFrame::OnCut(wxCommandEvent&)
{
    if (ScreenCanvas* canvas = GetSelectedCanvas()) {
        canvas->CutSelected();
    }
}

void MainFrame::OnCopy(wxCommandEvent&)
{
    if (ScreenCanvas* canvas = GetSelectedCanvas()) {
        canvas->Copy();
    }
}

void MainFrame::OnPaste(wxCommandEvent&)
{
    if (ScreenCanvas* canvas = GetSelectedCanvas()) {
        canvas->Paste();
    }
}

void MainFrame::OnSelectAll(wxCommandEvent&)
{
    if (ScreenCanvas* canvas = GetSelectedCanvas()) {
        canvas->SelectAll();
    }
}

void MainFrame::OnAlignLeft(wxCommandEvent&)
{
    if (ScreenCanvas* canvas = GetSelectedCanvas()) {
        canvas->Align(wxSFShapeCanvas::halignLEFT, wxSFShapeCanvas::valignNONE);
    }
}

void MainFrame::OnAlignRight(wxCommandEvent&)
{
    if (ScreenCanvas* canvas = GetSelectedCanvas()) {
        canvas->Align(wxSFShapeCanvas::halignRIGHT, wxSFShapeCanvas::valignNONE);
    }
}

void MainFrame::OnAlignTop(wxCommandEvent&)
{
    if (ScreenCanvas* canvas = GetSelectedCanvas()) {
        canvas->Align(wxSFShapeCanvas::halignNONE, wxSFShapeCanvas::valignTOP);
    }
}

void MainFrame::OnAlignBottom(wxCommandEvent&)
{
    if (ScreenCanvas* canvas = GetSelectedCanvas()) {
        canvas->Align(wxSFShapeCanvas::halignNONE, wxSFShapeCanvas::valignBOTTOM);
    }
}

// Without a canvas the item keeps the state it had: the command then does nothing.
void MainFrame::OnUpdateUndo(wxUpdateUIEvent& event)
{
    if (ScreenCanvas* canvas = GetSelectedCanvas()) {
        event.Enable(canvas->CanUndo());
    }
}

void MainFrame::OnUpdateRedo(wxUpdateUIEvent& event)
{
    if (ScreenCanvas* canvas = GetSelectedCanvas()) {
        event.Enable(canvas->CanRedo());
    }
}

void MainFrame::OnUpdateCut(wxUpdateUIEvent& event)
{
    if (ScreenCanvas* canvas = GetSelectedCanvas()) {
        event.Enable(canvas->CanCut());
    }
}

void MainFrame::OnUpdateCopy(wxUpdateUIEvent& event)
{
    if (ScreenCanvas* canvas = GetSelectedCanvas()) {
        event.Enable(canvas->CanCopy());
    }
}

void MainFrame::OnUpdatePaste(wxUpdateUIEvent& event)
{
    if (ScreenCanvas* canvas = GetSelectedCanvas()) {
        event.Enable(canvas->CanPaste());
    }
}

// Also the rule of the four align items.
void MainFrame::OnUpdateSelectAll(wxUpdateUIEvent& event)
{
    event.Enable(GetSelectedCanvas() != nullptr);
}

void MainFrame::OnUpdateAlign(wxUpdateUIEvent& event)
{
    OnUpdateSelectAll(event);
}

void MainFrame::OnUpdateMainToolbar(wxUpdateUIEvent& event)
{
    ScreenCanvas* canvas = nullptr;
    switch (event.GetId()) {
    case ID_SAVE_TOOL:
    case ID_ADD_SCREEN_TOOL: event.Enable(m_project != nullptr); break;
    case ID_UNDO_TOOL:
        canvas = GetSelectedCanvas();
        event.Enable(canvas && canvas->CanUndo());
        break;
    case ID_REDO_TOOL:
        canvas = GetSelectedCanvas();
        event.Enable(canvas && canvas->CanRedo());
        break;
    default: break;
    }
}
