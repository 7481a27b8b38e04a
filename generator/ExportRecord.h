#ifndef MIRVALO_GENERATOR_EXPORTRECORD_H
#define MIRVALO_GENERATOR_EXPORTRECORD_H

#include <wx/string.h>

#include <set>
#include <vector>

class FileTransaction;
class Project;

// The files that the last export wrote into one of the project's output folders ("html",
// "screenshots"), kept in a hidden file in that folder. The next export replaces and removes
// only these: whatever else the folder holds is the user's, and so is every picture that the
// project shows, whoever wrote it.
class ExportRecord
{
public:
    // The record's file name in the folder.
    static const wxString FileName;

    // Reads the record of `folder`, what the folder holds and which of the project's pictures
    // lie in it. A folder without a record, or with one that cannot be read, holds nothing
    // of an export.
    ExportRecord(const wxString& folder, Project* project);

    // What the folder holds that the last export did not write: the names of the user's
    // files and folders (the record itself among them).
    const std::vector<wxString>& GetOtherNames() const { return m_others; }
    // Full paths of the project's pictures that lie in the folder.
    const std::vector<wxString>& GetPictures() const { return m_pictures; }

    // Adds the record of an export that writes the files `written` (names in the folder) to
    // the transaction that writes them; added last, it is renamed into place after them. The
    // files of the last export that the project shows as pictures stay in the record, and so
    // do those that RemoveStale is to remove, so that an export cut off before it removed them
    // leaves them to the next one.
    bool AddTo(FileTransaction& files, const std::set<wxString>& written) const;
    // Once that transaction is committed: removes the files of the last export that `written`
    // does not name, but none of the project's pictures, and then writes the record again
    // without those that are gone. False, with GetError(), when one could not be removed; the
    // others are removed all the same, and the record keeps the one that stayed, so that a
    // later export removes it.
    bool RemoveStale(const std::set<wxString>& written);
    // After a failed export into a folder that it made itself, so that the folder holds only
    // this export's files: removes those of `written` and the record that a commit cut off
    // among its renames may have put in place.
    static void RemoveWritten(const wxString& folder, const std::set<wxString>& written);
    // What could not be removed and why, e.g. "/p/html/42.html: Permission denied".
    const wxString& GetError() const { return m_error; }

private:
    void ReadRecord();
    void ListFolder();
    void FindPictures(Project* project);
    // Names of the last export that `written` does not name, the project's pictures aside.
    std::set<wxString> StaleNames(const std::set<wxString>& written) const;
    // `written` and the files of the last export that the project shows as pictures.
    std::set<wxString> Lasting(const std::set<wxString>& written) const;
    // The record's text for the files `names`.
    static wxString RecordText(const std::set<wxString>& names);
    wxString RecordPath() const;

    wxString m_folder;
    std::set<wxString> m_recorded;
    std::vector<wxString> m_others;
    std::vector<wxString> m_pictures;
    // The names in the folder of m_pictures.
    std::set<wxString> m_pictureNames;
    wxString m_error;
};

#endif
