#pragma once

#include "model/FileTransaction.h"
#include "shapelib/xsSerializable.h"
#include "tests/support/ChildProcess.h"

#include <wx/image.h>
#include <wx/string.h>

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

// One line per object of the subtree under `item` (the item itself excluded), indented by
// depth: the class name and every stored property but the id, which a load hands out anew.
inline void DescribeTree(xsSerializable* item, wxString& out, int depth = 0)
{
    for (SerializableList::compatibility_iterator node = item->GetFirstChildNode(); node;
         node = node->GetNext()) {
        xsSerializable* child = node->GetData();
        out << wxString(' ', 2 * depth) << child->GetClassInfo()->GetClassName();
        for (PropertyList::compatibility_iterator p = child->GetProperties().GetFirst(); p;
             p = p->GetNext()) {
            if (p->GetData()->m_sFieldName != "id") {
                out << " " << p->GetData()->m_sFieldName << "=" << p->GetData()->ToString();
            }
        }
        out << "\n";
        DescribeTree(child, out, depth + 1);
    }
}

inline wxString DescribeTree(xsSerializable* item)
{
    wxString out;
    DescribeTree(item, out);
    return out;
}

// A PNG picture of the given size.
inline bool WritePicture(const wxString& path, int width, int height)
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) {
        wxImage::AddHandler(new wxPNGHandler);
    }
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), 200, 40, 40);
    return image.SaveFile(path, wxBITMAP_TYPE_PNG);
}

// Every entry of a folder, hidden ones included, by name with its bytes: "<folder>" for a
// folder, "-> target" for a symbolic link.
inline std::map<std::string, std::string> FolderEntries(const wxString& folder)
{
    std::map<std::string, std::string> entries;
    const std::string base(folder.fn_str());
    DIR* dir = opendir(base.c_str());
    if (!dir) {
        return entries;
    }
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        const std::string path = base + "/" + name;
        struct stat info;
        std::string content;
        if (lstat(path.c_str(), &info) != 0) {
            content = "<gone>";
        } else if (S_ISDIR(info.st_mode)) {
            content = "<folder>";
        } else if (S_ISLNK(info.st_mode)) {
            char target[4096];
            const ssize_t length = readlink(path.c_str(), target, sizeof(target));
            content = "-> " + std::string(target, length > 0 ? static_cast<size_t>(length) : 0);
        } else {
            std::ifstream in(path, std::ios::binary);
            content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        entries[name] = content;
    }
    closedir(dir);
    return entries;
}

// The names of FolderEntries(folder), sorted.
inline std::vector<std::string> FolderNames(const wxString& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : FolderEntries(folder)) {
        names.push_back(entry.first);
    }
    return names;
}

// The permission bits of the file that path names or leads to; 0 when there is none.
inline unsigned ModeOf(const wxString& path)
{
    struct stat info;
    return stat(path.fn_str(), &info) == 0 ? info.st_mode & 07777 : 0u;
}

inline bool IsLink(const wxString& path)
{
    struct stat info;
    return lstat(path.fn_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// The step of a commit at which KillAtCommitStep ends the process.
inline size_t g_killAtCommitStep = 0;

inline void KillAtCommitStep(size_t renamesDone)
{
    if (renamesDone == g_killAtCommitStep) {
        kill(getpid(), SIGKILL);
    }
}

// Runs body, which commits files, in a child process that is killed at the step of the
// commit: 0 before its journal goes into place, n before its n-th file's rename, one past
// its last file after every rename. Whether the child was killed there.
inline bool RunKilledAtCommitStep(size_t step, const std::function<void()>& body)
{
    return RunInChildProcess([&]() {
               g_killAtCommitStep = step;
               FileTransaction::RenameHook = KillAtCommitStep;
               body();
           }) == 128 + SIGKILL;
}
