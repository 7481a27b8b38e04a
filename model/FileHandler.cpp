#include "model/FileHandler.h"

#include "model/BitmapChangeEvent.h"
#include "model/BitmapShape.h"
#include "model/ButtonShape.h"
#include "model/CommonShapeData.h"
#include "model/FileTransaction.h"
#include "model/FileUtils.h"
#include "model/Project.h"
#include "model/Screen.h"
#include "model/ScreenChangeEvent.h"
#include "model/TextShape.h"
#include "shapelib/wxSFDiagramManager.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <memory>
#include <string>
#include <vector>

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

namespace
{
// Where a save records its renames until all are done: beside the project file, hidden.
wxString JournalPath(const wxString& projectPath)
{
    wxFileName file(projectPath);
    file.SetFullName(wxT(".") + file.GetFullName() + wxT(".journal"));
    return file.GetFullPath();
}

// The kinds of file that saves write into a project's folder: temporaries of them that a
// save of a process which is gone left there are removed, also those of a screen that has
// been renamed or deleted since. Every other file there stays.
const std::vector<wxString> SavedExtensions = {wxT("Mirvalo"), wxT("screen")};
} // namespace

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
    m_error.clear();
    Project* project = GetProject();
    if (!project) {
        m_error = wxT("No project is open");
        return false;
    }
    // All files go to temporaries first; until the commit nothing on disk changes. The
    // journal makes the commit whole across the files: a save cut off among its renames is
    // finished by the next open.
    FileTransaction transaction;
    const wxString projectPath = GetProjectFilePath(*project);
    transaction.SetJournal(JournalPath(projectPath));
    for (const wxString& extension : SavedExtensions) {
        transaction.ClaimLeftovers(extension);
    }
    std::vector<wxSFDiagramManager*> managers;
    std::string bytes;
    for (SerializableList::compatibility_iterator node = project->GetFirstChildNode(); node;
         node = node->GetNext()) {
        Screen* screen = dynamic_cast<Screen*>(node->GetData());
        if (!screen) {
            continue;
        }
        const wxString path =
            JoinPath(project->GetDirectory(), screen->GetFileName(), wxT("screen"));
        wxSFDiagramManager* manager = screen->GetDiagramManager();
        if (!manager) {
            m_error = path + wxT(": The screen has no diagram");
            return false;
        }
        // Writing clears the flag; only a complete save may.
        const bool modified = manager->IsModified();
        const bool serialized = manager->SerializeToBuffer(bytes, xsWITHOUT_ROOT);
        manager->SetModified(modified);
        if (!serialized) {
            // Nothing is on disk yet: the old files stay as they were.
            wxString reason = manager->GetErrMessage();
            if (reason.EndsWith(wxT("."))) {
                reason.RemoveLast();
            }
            m_error = path + wxT(": The screen \"") + screen->GetName() +
                      wxT("\" cannot be saved. ") + reason +
                      wxT("; the files on disk are unchanged");
            return false;
        }
        if (!transaction.Add(path, bytes.data(), bytes.size())) {
            m_error = transaction.GetError();
            return false;
        }
        managers.push_back(manager);
    }

    if (!SerializeToBuffer(bytes, xsWITHOUT_ROOT)) {
        m_error = projectPath + wxT(": ") + GetErrMessage();
        return false;
    }
    if (!transaction.Add(projectPath, bytes.data(), bytes.size()) || !transaction.Commit()) {
        m_error = transaction.GetError();
        return false;
    }
    for (wxSFDiagramManager* manager : managers) {
        manager->SetModified(false);
    }
    project->SetModified(false);
    return true;
}

wxString FileHandler::GetProjectFilePath(const Project& project)
{
    return JoinPath(project.GetDirectory(), ToFileName(project.GetName()), wxT("Mirvalo"));
}

Project* FileHandler::LoadProject(const wxString& path)
{
    m_error.clear();
    if (!FileTransaction::FinishInterrupted(JournalPath(path), &m_error, SavedExtensions)) {
        return nullptr;
    }
    wxFileName file(path);
    // Whatever the tree held before stays in front of what this read adds.
    const size_t itemsBefore = GetRootItem()->GetChildrenList().GetCount();
    if (!DeserializeFromXml(file.GetFullPath())) {
        return FailedRead(file.GetFullPath(), *this, wxT("Mirvalo project file"));
    }
    const SerializableList& items = GetRootItem()->GetChildrenList();
    Project* project = nullptr;
    if (items.GetCount() > itemsBefore) {
        project = dynamic_cast<Project*>(items.Item(itemsBefore)->GetData());
    }
    if (!project) {
        m_error = file.GetFullPath() + wxT(": Holds no project");
        return nullptr;
    }
    if (!CheckScreens(*project, file.GetFullPath())) {
        return nullptr;
    }
    project->SetDirectory(file.GetPath(wxPATH_GET_VOLUME));

    file.SetExt(wxT("screen"));
    Screen::IdCounter = 0;
    for (SerializableList::compatibility_iterator node = project->GetFirstChildNode(); node;
         node = node->GetNext()) {
        Screen* screen = static_cast<Screen*>(node->GetData());
        if (screen->GetScreenId() > Screen::IdCounter) {
            Screen::IdCounter = screen->GetScreenId();
        }
        file.SetName(screen->GetFileName());
        std::unique_ptr<wxSFDiagramManager> manager(new wxSFDiagramManager());
        if (!manager->DeserializeFromXml(file.GetFullPath())) {
            return FailedRead(file.GetFullPath(), *manager, wxT("screen file"));
        }
        screen->SetDiagramManager(manager.release());
    }

    project->ReloadScreens();
    return project;
}

bool FileHandler::CheckScreens(const Project& project, const wxString& path)
{
    std::map<wxString, const Screen*> files;
    for (SerializableList::compatibility_iterator node = project.GetFirstChildNode(); node;
         node = node->GetNext()) {
        const Screen* screen = dynamic_cast<const Screen*>(node->GetData());
        if (!screen) {
            m_error = path + wxT(": Holds an object of class \"") +
                      node->GetData()->GetClassInfo()->GetClassName() +
                      wxT("\" where a screen belongs");
            return false;
        }
        const wxString name = screen->GetFileName() + wxT(".screen");
        const auto known = files.emplace(name, screen);
        if (!known.second) {
            m_error = path + wxT(": The screens \"") + known.first->second->GetName() +
                      wxT("\" and \"") + screen->GetName() + wxT("\" both have the screen file ") +
                      name;
            return false;
        }
    }
    return true;
}

Project* FileHandler::FailedRead(const wxString& path, const wxXmlSerializer& reader,
                                 const wxString& what)
{
    const xsReadError& error = reader.GetReadError();
    wxString reason;
    switch (error.kind) {
    case xsReadError::input: {
        // The system knows why: missing, a folder, no permission.
        const wxCharBuffer native = path.fn_str();
        const int fd = open(native.data(), O_RDONLY | O_CLOEXEC);
        struct stat info;
        if (fd < 0) {
            reason = wxSysErrorMsgStr(static_cast<unsigned long>(errno));
        } else {
            if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
                reason = wxSysErrorMsgStr(EISDIR);
            }
            close(fd);
        }
        break;
    }
    case xsReadError::format: reason = wxT("Not a ") + what; break;
    case xsReadError::syntax:
        reason = wxString::Format(wxT("Malformed XML at line %d"), error.line);
        break;
    case xsReadError::unknownClass:
        reason = error.className.empty()
                     ? wxString(wxT("Holds an object without a class name"))
                     : wxT("Holds an object of a class the reader does not know: \"") +
                           error.className + wxT("\"");
        break;
    case xsReadError::none: break;
    }
    if (reason.empty()) {
        reason = reader.GetErrMessage();
        if (reason.EndsWith(wxT("."))) {
            reason.RemoveLast();
        }
    }
    m_error = path + wxT(": ") + reason;
    return nullptr;
}

wxString FileHandler::FindProjectFile(const wxString& directory)
{
    wxLogNull noLog;
    wxDir dir(directory);
    wxString name;
    if (!dir.IsOpened()) {
        return wxString();
    }
    if (dir.GetFirst(&name, wxT("*.Mirvalo"), wxDIR_FILES) ||
        dir.GetFirst(&name, wxT("*.screen"), wxDIR_FILES)) {
        return name;
    }
    return wxString();
}
