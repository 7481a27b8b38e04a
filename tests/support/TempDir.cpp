/*
 * Makes a uniquely named scratch folder with mkdtemp under TMPDIR, /tmp or /dev/shm. It removes
 * the folder recursively when destroyed, after giving the owner full rights again on every folder
 * below it. Path resolves relative names against the folder and passes absolute ones through, and
 * WriteFile and ReadFile both go through Path. CopyTree mirrors a folder tree recursively with
 * wxCopyFile.
 */
#include "tests/support/TempDir.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
// A test may have taken the write bits away from a folder; removal needs them back.
void RestoreWriteBits(const wxString& path)
{
    // lstat makes a symbolic link count as no folder, so the walk never changes modes through
    // links outside the tree.
    const std::string native = path.utf8_string();
    struct stat info;
    if (lstat(native.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return;
    // The owner's read, write and search bits are added before listing, since a folder without
    // them can be neither listed nor emptied.
    chmod(native.c_str(), info.st_mode | S_IRWXU);
    wxDir dir(path);
    if (!dir.IsOpened())
        return;
    wxString entry;
    for (bool more = dir.GetFirst(&entry, wxEmptyString, wxDIR_DIRS | wxDIR_HIDDEN); more;
         more = dir.GetNext(&entry))
        RestoreWriteBits(path + wxFILE_SEP_PATH + entry);
}

}

TempDir::TempDir()
{
    const char* base = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp.
    Create(base && *base ? base : "/tmp");
}

TempDir::TempDir(InMemory)
{
    // Where there is no memory file system, the folder lies where the others do.
    struct stat info;
    const char* base = std::getenv("TMPDIR");
    // /dev/shm is used only when it is a folder this process may write to; otherwise the choice is
    // that of the default constructor.
    Create(stat("/dev/shm", &info) == 0 && S_ISDIR(info.st_mode) && access("/dev/shm", W_OK) == 0
               ? "/dev/shm"
           : base && *base ? base
                           : "/tmp");
}

void TempDir::Create(const std::string& base)
{
    std::string pattern = base + "/mirvalo-test-XXXXXX";
    // mkdtemp replaces the six X's in place and creates the folder; on failure m_path stays empty,
    // so IsOk is false.
    if (mkdtemp(pattern.data()))
        m_path = wxString::FromUTF8(pattern);
}

TempDir::~TempDir()
{
    // A failed Create left nothing to remove.
    if (m_path.empty())
        return;
    RestoreWriteBits(m_path);
    wxFileName::Rmdir(m_path, wxPATH_RMDIR_RECURSIVE);
}

wxString TempDir::Path(const wxString& relative) const
{
    if (relative.empty())
        return m_path;
    if (wxFileName(relative).IsAbsolute())
        return relative;
    return m_path + wxFILE_SEP_PATH + relative;
}

bool TempDir::WriteFile(const wxString& relative, const std::string& bytes) const
{
    const wxString full = Path(relative);
    if (!wxFileName::Mkdir(wxFileName(full).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL))
        return false;
    std::ofstream out(full.utf8_string(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Checking after close also catches write errors that only show when the buffer is flushed.
    return !out.fail();
}

std::string TempDir::ReadFile(const wxString& path) const
{
    std::ifstream in(Path(path).utf8_string(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool CopyTree(const wxString& from, const wxString& to)
{
    if (!wxFileName::Mkdir(to, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL))
        return false;
    wxDir dir(from);
    if (!dir.IsOpened())
        return false;
    wxString name;
    for (bool more = dir.GetFirst(&name); more; more = dir.GetNext(&name)) {
        const wxString source = from + wxFILE_SEP_PATH + name;
        const wxString target = to + wxFILE_SEP_PATH + name;
        const bool copied =
            wxFileName::DirExists(source) ? CopyTree(source, target) : wxCopyFile(source, target);
        if (!copied)
            return false;
    }
    return true;
}
