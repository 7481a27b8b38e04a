#include "generator/ExportRecord.h"

#include "generator/TemplateFiller.h"
#include "model/BitmapChangeEvent.h"
#include "model/BitmapShape.h"
#include "model/FileTransaction.h"
#include "model/Project.h"
#include "model/Screen.h"
#include "shapelib/wxSFDiagramManager.h"

#include <wx/dir.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

const wxString ExportRecord::FileName = ".mirvalo-export";

namespace
{
// The first line of every record; a file that starts otherwise is no record of ours.
const wxString Header =
    "Mirvalo: the files the last export wrote here. The next export removes those it does "
    "not write again.";

// A name on a line of its own: backslash, line feed and carriage return escaped.
wxString Escaped(const wxString& name)
{
    wxString line;
    for (wxUniChar c : name) {
        switch (c.GetValue()) {
        case '\\': line += "\\\\"; break;
        case '\n': line += "\\n"; break;
        case '\r': line += "\\r"; break;
        default: line += c; break;
        }
    }
    return line;
}

// The name on `line`, or empty when the line holds no name of a file in the folder: a
// record that was edited by hand must not reach outside it.
wxString Unescaped(const wxString& line)
{
    wxString name;
    for (auto c = line.begin(); c != line.end(); ++c) {
        if (*c != '\\') {
            name += *c;
            continue;
        }
        if (++c == line.end())
            return wxString();
        switch ((*c).GetValue()) {
        case '\\': name += '\\'; break;
        case 'n': name += '\n'; break;
        case 'r': name += '\r'; break;
        default: return wxString();
        }
    }
    if (name == "." || name == ".." || name.find('/') != wxString::npos ||
        name == ExportRecord::FileName)
        return wxString();
    return name;
}
}

ExportRecord::ExportRecord(const wxString& folder, Project* project) : m_folder(folder)
{
    ReadRecord();
    ListFolder();
    FindPictures(project);
}

void ExportRecord::ReadRecord()
{
    const wxString path = RecordPath();
    if (!wxFileName::FileExists(path))
        return;
    wxLogNull quiet;
    wxFile file;
    wxString text;
    if (!file.Open(path) || !file.ReadAll(&text, wxConvUTF8))
        return;
    const wxArrayString lines = wxSplit(text, '\n', '\0');
    if (lines.empty() || lines[0] != Header)
        return;
    for (size_t n = 1; n < lines.size(); ++n) {
        const wxString name = Unescaped(lines[n]);
        if (!name.empty())
            m_recorded.insert(name);
    }
}

void ExportRecord::ListFolder()
{
    if (!wxFileName::DirExists(m_folder))
        return;
    wxLogNull quiet;
    wxDir dir(m_folder);
    wxString name;
    for (bool more = dir.IsOpened() && dir.GetFirst(&name); more; more = dir.GetNext(&name)) {
        if (m_recorded.count(name) == 0)
            m_others.push_back(name);
    }
}

void ExportRecord::FindPictures(Project* project)
{
    std::set<wxString> stored;
    for (xsSerializable* child : project->GetChildrenList()) {
        wxSFDiagramManager* manager = child && child->IsKindOf(CLASSINFO(Screen))
                                          ? static_cast<Screen*>(child)->GetDiagramManager()
                                          : nullptr;
        if (!manager)
            continue;
        // Nested shapes too: a picture that no page shows is still the project's.
        SerializableList items;
        manager->GetItems(CLASSINFO(BitmapShape), items);
        for (xsSerializable* item : items)
            stored.insert(static_cast<BitmapShape*>(item)->GetBitmapPath());
        items.Clear();
        manager->GetItems(CLASSINFO(BitmapChangeEvent), items);
        for (xsSerializable* item : items) {
            stored.insert(static_cast<BitmapChangeEvent*>(item)->GetOldBitmapPath());
            stored.insert(static_cast<BitmapChangeEvent*>(item)->GetNewBitmapPath());
        }
    }
    for (const wxString& path : stored) {
        if (path.empty())
            continue;
        const wxFileName source(TemplateFiller::NormalisePicturePath(path));
        const wxFileName inFolder(m_folder, source.GetFullName());
        if (m_pictureNames.count(source.GetFullName()) == 0 && inFolder.SameAs(source)) {
            m_pictureNames.insert(source.GetFullName());
            m_pictures.push_back(source.GetFullPath());
        }
    }
}

std::set<wxString> ExportRecord::StaleNames(const std::set<wxString>& written) const
{
    std::set<wxString> stale;
    for (const wxString& name : m_recorded) {
        if (written.count(name) != 0 || m_pictureNames.count(name) != 0)
            continue;
        // A folder in the place of a file that the export wrote is not the export's, and a
        // file that is gone needs no removing.
        struct stat info;
        const wxString path = wxFileName(m_folder, name).GetFullPath();
        if (lstat(path.fn_str(), &info) == 0 && !S_ISDIR(info.st_mode))
            stale.insert(name);
    }
    return stale;
}

std::set<wxString> ExportRecord::Lasting(const std::set<wxString>& written) const
{
    // A file of the last export that the project now shows as a picture stays the export's:
    // it goes once the project no longer shows it.
    std::set<wxString> names = written;
    for (const wxString& name : m_recorded) {
        if (m_pictureNames.count(name) != 0)
            names.insert(name);
    }
    return names;
}

wxString ExportRecord::RecordText(const std::set<wxString>& names)
{
    wxString text = Header + "\n";
    for (const wxString& name : names)
        text << Escaped(name) << "\n";
    return text;
}

wxString ExportRecord::RecordPath() const
{
    return wxFileName(m_folder, FileName).GetFullPath();
}

bool ExportRecord::AddTo(FileTransaction& files, const std::set<wxString>& written) const
{
    std::set<wxString> names = Lasting(written);
    const std::set<wxString> stale = StaleNames(written);
    names.insert(stale.begin(), stale.end());
    return files.Add(RecordPath(), RecordText(names));
}

bool ExportRecord::RemoveStale(const std::set<wxString>& written)
{
    m_error.clear();
    const std::set<wxString> stale = StaleNames(written);
    if (stale.empty())
        return true;
    std::set<wxString> names = Lasting(written);
    for (const wxString& name : stale) {
        const wxString path = wxFileName(m_folder, name).GetFullPath();
        if (unlink(path.fn_str()) == 0 || errno == ENOENT)
            continue;
        if (m_error.empty())
            m_error = path + ": " + wxString(std::strerror(errno));
        names.insert(name);
    }
    // Once they are gone the record names them no more: a file that the user puts there under
    // such a name later is the user's. Should this write fail, the record still names files
    // that are gone, which the next export passes over.
    FileTransaction record;
    if (record.Add(RecordPath(), RecordText(names)))
        record.Commit();
    return m_error.empty();
}

void ExportRecord::RemoveWritten(const wxString& folder, const std::set<wxString>& written)
{
    wxLogNull quiet;
    for (const wxString& name : written)
        wxRemoveFile(wxFileName(folder, name).GetFullPath());
    wxRemoveFile(wxFileName(folder, FileName).GetFullPath());
}
