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
#include "generator/TemplateFiller.h"
#include "model/BitmapShape.h"
#include "model/FileHandler.h"
#include "model/FileTransaction.h"
#include "model/Project.h"
#include "model/Screen.h"
#include "shapelib/wxSFDiagramManager.h"

#include <wx/aboutdlg.h>
#include <wx/file.h>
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

// "<what was done>, but a file of an earlier export could not be removed: <file>: <reason>".
wxString LeftoverMessage(const wxString& done, const HtmlGenerator& generator)
{
    return done + wxT(", but a file of an earlier export could not be removed: ") +
           generator.GetLeftoverError();
}

// The first picture of the screen that its image cannot show, as "<path>: <reason>": one that
// is missing, cannot be opened or is no picture the editor reads. Empty when all can be shown.
// A shape that shows the failed-picture look for a picture that can be read now (one restored
// since it was loaded) loads it again.
wxString UnreadablePicture(Screen* screen)
{
    wxSFDiagramManager* manager = screen->GetDiagramManager();
    if (!manager) {
        return wxString();
    }
    // Nested shapes too: the image draws them.
    SerializableList bitmaps;
    manager->GetItems(wxCLASSINFO(BitmapShape), bitmaps, xsSerializable::searchBFS);
    for (xsSerializable* item : bitmaps) {
        auto* shape = static_cast<BitmapShape*>(item);
        const wxString stored = shape->GetBitmapPath();
        if (stored.empty()) {
            continue;
        }
        const wxString path = TemplateFiller::NormalisePicturePath(stored);
        if (wxFileName::DirExists(path)) {
            return path + wxT(": ") + wxString(std::strerror(EISDIR));
        }
        {
            wxLogNull quiet;
            errno = 0;
            wxFile file;
            if (!file.Open(path)) {
                return path + wxT(": ") + wxString(std::strerror(errno ? errno : EACCES));
            }
        }
        if (!shape->IsPictureLoaded()) {
            shape->ReloadBitmap(stored);
        }
        if (!shape->IsPictureLoaded()) {
            return path + wxT(": not a picture that can be read");
        }
    }
    return wxString();
}

// Writes the image of every screen into `folder`, all or none, and removes those of an earlier
// export that are not written again; `look` is the window whose native look the buttons take.
// False, with `error`, when nothing was written (and, in a folder that the export `made`,
// nothing is left but temporaries); true, with `leftover` when an image of the earlier export
// could not be removed.
bool ExportImages(Project* project, wxWindow* look, const SerializableList& screens,
                  const wxString& folder, bool made, wxString& error, wxString& leftover)
{
    // Every image is written to a temporary and all of them are renamed into place at the
    // end: a failed export leaves the images of an earlier one whole.
    FileTransaction images;
    // The images of screens that are gone or renamed go with the next export; what else the
    // folder holds stays.
    ExportRecord record(folder, project);
    std::set<wxString> written;
    for (SerializableList::compatibility_iterator node = screens.GetFirst(); node;
         node = node->GetNext()) {
        Screen* screen = static_cast<Screen*>(node->GetData());
        const wxFileName image(folder, screen->GetFileName(), wxT("png"));
        // An image would show a picture that cannot be read with the failed-picture look.
        error = UnreadablePicture(screen);
        if (!error.empty()) {
            return false;
        }
        // The screen as its page shows it at 100 %, drawn without making a page: the image
        // never shows the native buttons, and the open page keeps its own.
        const wxSize size = WorkPanel::ShownCanvasSize(
            wxSize(project->GetScreenWidth(), project->GetScreenHeight()));
        const ScreenImageDrawer drawer(screen->GetDiagramManager(), screen->GetBackgroundColour(),
                                       size, 1.0, look);
        wxMemoryBuffer data;
        if (!drawer.Encode(wxBITMAP_TYPE_PNG, data)) {
            error = image.GetFullPath() + wxT(": the screen could not be drawn");
            return false;
        }
        if (!images.Add(image.GetFullPath(), data.GetData(), data.GetDataLen())) {
            error = images.GetError();
            return false;
        }
        written.insert(image.GetFullName());
    }
    if (!record.AddTo(images, written) || !images.Commit()) {
        error = images.GetError();
        if (made) {
            // A commit cut off among its renames put some images in place.
            ExportRecord::RemoveWritten(folder, written);
        }
        return false;
    }
    if (!record.RemoveStale(written)) {
        leftover = record.GetError();
    }
    return true;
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
    } else if (!generator.Generate()) {
        ShowMessage(this, wxT("Error during generation of HTML files: ") + generator.GetError(),
                    wxT("Generator error"));
    } else if (!generator.GetLeftoverError().empty()) {
        ShowMessage(this, LeftoverMessage(wxT("Screens exported in HTML format"), generator),
                    wxT("Generator error"));
    } else {
        ShowMessage(this, wxT("Screens exported in HTML format"), wxT("HTML generation"));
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
    // The pages are whole: what stayed of an earlier export is told, and the pages shown.
    if (!generator.GetLeftoverError().empty()) {
        ShowMessage(this,
                    LeftoverMessage(wxT("The pages of the simulation were written"), generator),
                    wxT("Simulator error"));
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
    wxFileName imageFolder(m_project->GetDirectory(), wxEmptyString);
    imageFolder.AppendDir(wxT("screenshots"));
    const wxString folder = imageFolder.GetPath();
    const bool made = !wxFileName::DirExists(folder);
    errno = 0;
    if (made && !MakeFolder(folder)) {
        const int folderError = errno;
        ShowMessage(this,
                    wxT("Could not create directory: ") + folder + wxT(": ") +
                        wxString(std::strerror(folderError ? folderError : EACCES)),
                    wxT("Generator error"));
        return;
    }
    wxString error;
    wxString leftover;
    if (!ExportImages(m_project, this, screens, folder, made, error, leftover)) {
        // A failed export leaves no folder that it made itself.
        if (made) {
            wxLogNull quiet;
            wxFileName::Rmdir(folder);
        }
        ShowMessage(this, wxT("Could not export images: ") + error, wxT("Generator error"));
        return;
    }
    if (!leftover.empty()) {
        ShowMessage(this,
                    wxT("Screens exported in PNG format, but an image of an earlier export "
                        "could not be removed: ") +
                        leftover,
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
