#ifndef MIRVALO_GENERATOR_PICTURENAMES_H
#define MIRVALO_GENERATOR_PICTURENAMES_H

#include <wx/string.h>

#include <map>
#include <set>

// Names of the pictures copied into one html folder. Every picture source keeps its own file
// name unless that name is taken, by another source or by a file that the folder must keep,
// in which case it is numbered ("logo-2.png"): two pictures of one name in different folders
// do not overwrite each other in the output, and a copy overwrites none of the user's files.
class PictureNames
{
public:
    // Output file name (name and extension) for the picture at `sourcePath`, a normalised
    // absolute path; the same source always gets the same name.
    wxString GetName(const wxString& sourcePath);
    // Keeps `name` (with extension) from being given to a picture.
    void Reserve(const wxString& name) { m_taken.insert(name.Lower()); }
    // The picture at `sourcePath`, which lies in the output folder, keeps its own name there
    // whatever took it before: it is in place and is not copied.
    void Keep(const wxString& sourcePath);

private:
    std::map<wxString, wxString> m_names;
    // Taken names, folded to lower case because file systems may ignore case.
    std::set<wxString> m_taken;
};

#endif
