#include "model/FileHandler.h"

#include "model/BitmapChangeEvent.h"
#include "model/BitmapShape.h"
#include "model/ButtonShape.h"
#include "model/CommonShapeData.h"
#include "model/FileUtils.h"
#include "model/Project.h"
#include "model/Screen.h"
#include "model/ScreenChangeEvent.h"
#include "model/TextShape.h"
#include "shapelib/wxSFDiagramManager.h"

#include <wx/filename.h>

// The files name the classes of their objects, which are then created by name only. Naming
// them here links every one of them into any program that reads files: from a static library
// the linker would otherwise leave out a class that no other code names, and every file
// holding one would fail to load. External, so that no optimisation drops the table.
extern wxClassInfo* const FileHandlerFileClasses[];
wxClassInfo* const FileHandlerFileClasses[] = {
    wxCLASSINFO(Project),           wxCLASSINFO(Screen),
    wxCLASSINFO(CommonShapeData),   wxCLASSINFO(ScreenChangeEvent),
    wxCLASSINFO(BitmapChangeEvent), wxCLASSINFO(BitmapShape),
    wxCLASSINFO(TextShape),         wxCLASSINFO(ButtonShape),
};

FileHandler::FileHandler()
{
    SetSerializerRootName(wxT("Mirvalo"));
    SetSerializerVersion(wxT("0.1"));
}

FileHandler::~FileHandler() = default;

FileHandler* FileHandler::SetProject(Project* project)
{
    AddItem(GetRootItem(), project);
    return this;
}

Project* FileHandler::GetProject()
{
    return dynamic_cast<Project*>(GetRootItem()->GetFirstChild());
}

bool FileHandler::SaveProject()
{
    Project* project = GetProject();
    if (!project) {
        return false;
    }
    wxFileName file(project->GetDirectory(), wxEmptyString, wxT("screen"));
    for (SerializableList::compatibility_iterator node = project->GetFirstChildNode(); node;
         node = node->GetNext()) {
        Screen* screen = dynamic_cast<Screen*>(node->GetData());
        if (!screen) {
            continue;
        }
        wxSFDiagramManager* manager = screen->GetDiagramManager();
        if (!manager) {
            return false;
        }
        file.SetName(screen->GetFileName());
        const bool modified = manager->IsModified();
        if (!manager->SerializeToXml(file.GetFullPath(), xsWITHOUT_ROOT)) {
            // Writing clears the flag first; the changes are still unsaved.
            manager->SetModified(modified);
            return false;
        }
        manager->SetModified(false);
    }

    project->SetModified(false);
    if (!SerializeToXml(GetProjectFilePath(*project), xsWITHOUT_ROOT)) {
        // The project file on disk no longer matches what is open: still unsaved.
        project->SetModified(true);
        return false;
    }
    return true;
}

wxString FileHandler::GetProjectFilePath(const Project& project)
{
    return JoinPath(project.GetDirectory(), ToFileName(project.GetName()), wxT("Mirvalo"));
}

Project* FileHandler::LoadProject(const wxString& path)
{
    wxFileName file(path);
    // Whatever the tree held before stays in front of what this read adds.
    const size_t itemsBefore = GetRootItem()->GetChildrenList().GetCount();
    if (!DeserializeFromXml(file.GetFullPath())) {
        return nullptr;
    }
    const SerializableList& items = GetRootItem()->GetChildrenList();
    Project* project = nullptr;
    if (items.GetCount() > itemsBefore) {
        project = dynamic_cast<Project*>(items.Item(itemsBefore)->GetData());
    }
    if (!project) {
        return nullptr;
    }
    project->SetDirectory(file.GetPath(wxPATH_GET_VOLUME));

    file.SetExt(wxT("screen"));
    Screen::IdCounter = 0;
    for (SerializableList::compatibility_iterator node = project->GetFirstChildNode(); node;
         node = node->GetNext()) {
        Screen* screen = dynamic_cast<Screen*>(node->GetData());
        if (!screen) {
            continue;
        }
        if (screen->GetScreenId() > Screen::IdCounter) {
            Screen::IdCounter = screen->GetScreenId();
        }
        file.SetName(screen->GetFileName());
        wxSFDiagramManager* manager = new wxSFDiagramManager();
        if (!manager->DeserializeFromXml(file.GetFullPath())) {
            delete manager;
            return nullptr;
        }
        screen->SetDiagramManager(manager);
    }

    project->ReloadScreens();
    return project;
}
