/*
 * Gives each picture source one output name, numbering it when the name is taken; Keep takes a
 * name for its source even when another source already holds it.
 */
#include "generator/PictureNames.h"

#include <wx/filename.h>

wxString PictureNames::GetName(const wxString& sourcePath)
{
    auto known = m_names.find(sourcePath);
    if (known != m_names.end())
        return known->second;

    const wxFileName source(sourcePath);
    wxString name = source.GetFullName();
    // With "logo.png" and "logo-2.png" taken, the loop yields "logo-3.png"; case is folded, so
    // "LOGO.PNG" also counts as taken.
    for (int number = 2; m_taken.count(name.Lower()) != 0; ++number) {
        name = wxString::Format("%s-%d", source.GetName(), number);
        if (source.HasExt())
            name << '.' << source.GetExt();
    }
    m_taken.insert(name.Lower());
    m_names.emplace(sourcePath, name);
    return name;
}

void PictureNames::Keep(const wxString& sourcePath)
{
    const wxString name = wxFileName(sourcePath).GetFullName();
    m_taken.insert(name.Lower());
    m_names[sourcePath] = name;
}
