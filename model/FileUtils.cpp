/*
 * Small file-system helpers built on wx: reading and writing whole text files, creating one
 * directory, joining a path and turning a display name into a usable file name. Every function
 * that touches the disk silences wx logging so that only the caller reports the failure.
 */
#include "model/FileUtils.h"

#include <wx/convauto.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>

bool ReadTextFile(wxString* text, const wxString& path)
{
    // Callers report failures themselves; keep wx from queueing a second message.
    wxLogNull noLog;
    wxFile file;
    if (!file.Open(path, wxFile::read, wxS_DEFAULT)) {
        return false;
    }
    wxString content;
    // wxConvAuto picks the encoding from a byte-order mark; the text goes into a local first so
    // that *text stays as it was when reading fails.
    if (!file.ReadAll(&content, wxConvAuto())) {
        return false;
    }
    *text = content;
    return true;
}

bool WriteTextFile(const wxString& text, const wxString& path)
{
    wxLogNull noLog;
    // wxTempFile writes beside the path and renames over it only on Commit, and Discard drops the
    // partial file.
    wxTempFile file;
    if (!file.Open(path)) {
        return false;
    }
    const wxScopedCharBuffer bytes = text.utf8_str();
    if (!file.Write(bytes.data(), bytes.length())) {
        file.Discard();
        return false;
    }
    return file.Commit();
}

bool MakeDirectory(const wxString& parent, const wxString& name)
{
    wxLogNull noLog;
    // With flags 0, missing parent directories are not created, so this fails unless parent
    // exists.
    return wxFileName::Mkdir(wxFileName(parent, name).GetFullPath(), wxS_DIR_DEFAULT, 0);
}

wxString JoinPath(const wxString& directory, const wxString& name, const wxString& ext)
{
    return wxFileName(directory, name, ext).GetFullPath();
}

wxString ToFileName(const wxString& name)
{
    static const wxString reserved = wxS("/\\:*?\"<>|");
    wxString result(name);
    for (wxString::iterator it = result.begin(); it != result.end(); ++it) {
        const wxUniChar c = *it;
        // Control characters, DEL and the reserved set are each replaced one character for one, so
        // "a/b:c" becomes "a_b_c".
        if (c < 0x20 || c == 0x7f || reserved.find(c) != wxString::npos) {
            *it = '_';
        }
    }
    return result;
}
