#ifndef MIRVALO_GENERATOR_PICTURENAMES_H
#define MIRVALO_GENERATOR_PICTURENAMES_H

#include <wx/string.h>

#include <map>
#include <set>

// Names of the pictures copied into one html folder. Every picture source keeps its own file
// name unless another source already took that name, in which case it is numbered
// ("logo-2.png"), so that two pictures of one name in different folders do not overwrite each
// other in the output.
class PictureNames
{
public:
    // Output file name (name and extension) for the picture at `sourcePath`, a normalised
    // absolute path; the same source always gets the same name.
    wxString GetName(const wxString& sourcePath);
    // Keeps `name` (with extension) from being given to a picture.
    void Reserve(const wxString& name) { m_taken.insert(name.Lower()); }

private:
    std::map<wxString, wxString> m_names;
    // Taken names, folded to lower case because file systems may ignore case.
    std::set<wxString> m_taken;
};

#endif
