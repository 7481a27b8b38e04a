// FileHandler::LoadProject on a project folder written from the input: the project file,
// then any number of files, each after a line "#FILE <name>" (a name inside the folder,
// one sub-folder allowed). A project that loads is saved to a second folder, loaded and
// saved again to a third: both saves must write the same files.

#include "FuzzSupport.h"

#include "model/FileHandler.h"
#include "model/Project.h"

#include <wx/dir.h>
#include <wx/filename.h>

#include <map>
#include <memory>

namespace
{
const std::string FileMark = "\n#FILE ";

// A name that stays inside the folder: no absolute path, no parent steps.
bool SafeName(const std::string& name)
{
    if (name.empty() || name.size() > 200 || name[0] == '/' || name.back() == '/')
        return false;
    size_t slashes = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c == '\\')
            return false;
        if (c == '/' && ++slashes > 1)
            return false;
    }
    return name.find("..") == std::string::npos && name[0] != '.';
}

bool WriteFolder(const wxString& folder, const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    size_t end = input.find(FileMark);
    if (!FuzzSupport::WriteFile(folder + wxT("/Project.Mirvalo"), input.substr(0, end)))
        return false;
    while (end != std::string::npos) {
        const size_t nameStart = end + FileMark.size();
        const size_t nameEnd = input.find('\n', nameStart);
        if (nameEnd == std::string::npos)
            return true;
        const std::string name = input.substr(nameStart, nameEnd - nameStart);
        end = input.find(FileMark, nameEnd);
        if (!SafeName(name))
            continue;
        const wxString path = folder + wxT("/") + wxString::FromUTF8(name.data(), name.size());
        const wxFileName file(path);
        if (!wxDirExists(file.GetPath()))
            wxFileName::Mkdir(file.GetPath(), 0700);
        const size_t contentEnd = end == std::string::npos ? input.size() : end;
        FuzzSupport::WriteFile(path, input.substr(nameEnd + 1, contentEnd - nameEnd - 1));
    }
    return true;
}

// The files of a folder (not below it), by name.
std::map<wxString, std::string> FilesOf(const wxString& folder)
{
    std::map<wxString, std::string> files;
    wxDir dir(folder);
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES); more;
         more = dir.GetNext(&name))
        FuzzSupport::ReadFile(folder + wxT("/") + name, files[name]);
    return files;
}

// Saves the loaded project into the folder; false when its names would lead the files
// elsewhere (not a case for the round trip).
bool SaveInto(FileHandler& handler, Project* project, const wxString& folder)
{
    if (project->GetName().find_first_of(wxT("/\\")) != wxString::npos ||
        project->GetName().StartsWith(wxT(".")))
        return false;
    wxFileName::Mkdir(folder, 0700);
    project->SetDirectory(folder);
    return handler.SaveProject();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const wxString root = FuzzSupport::FreshFolder();
    const wxString input = root + wxT("/in"), first = root + wxT("/first"),
                   second = root + wxT("/second");
    wxFileName::Mkdir(input, 0700);
    if (!WriteFolder(input, data, size))
        FuzzSupport::Fail("cannot write the input folder");

    std::unique_ptr<FileHandler> handler = std::make_unique<FileHandler>();
    Project* project = handler->LoadProject(input + wxT("/Project.Mirvalo"));
    if (!project)
        return 0;
    const wxString projectFile = FileHandler::GetProjectFilePath(*project);
    if (!SaveInto(*handler, project, first))
        return 0;
    const std::map<wxString, std::string> firstFiles = FilesOf(first);

    handler = std::make_unique<FileHandler>();
    wxString firstProjectFile = first + wxT("/") + wxFileName(projectFile).GetFullName();
    project = handler->LoadProject(firstProjectFile);
    if (!project)
        FuzzSupport::Fail("a saved project cannot be loaded again");
    if (!SaveInto(*handler, project, second))
        FuzzSupport::Fail("a project saved once cannot be saved again");
    const std::map<wxString, std::string> secondFiles = FilesOf(second);
    if (firstFiles.size() != secondFiles.size())
        FuzzSupport::Fail("the second save wrote other files");
    for (const auto& [name, bytes] : firstFiles) {
        const auto other = secondFiles.find(name);
        if (other == secondFiles.end())
            FuzzSupport::Fail("the second save did not write", std::string(name.utf8_str()));
        FuzzSupport::ExpectSameWrite(bytes, other->second,
                                     "a file of the project changed on its way through a save");
    }
    return 0;
}
