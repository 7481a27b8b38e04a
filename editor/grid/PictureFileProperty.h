#ifndef MIRVALO_EDITOR_PICTUREFILEPROPERTY_H
#define MIRVALO_EDITOR_PICTUREFILEPROPERTY_H

#include <wx/propgrid/advprops.h>

// The grid's row of a picture file, with its thumbnail. wxWidgets' image file property
// decodes whatever file is picked with the toolkit's own handlers, unchecked; this one
// reads it as a bitmap shape does, so a picture the shapes refuse (damaged, too large, or
// asking for more work than the largest picture) shows the shapes' failed look here too,
// at once.
class PictureFileProperty : public wxImageFileProperty
{
public:
    PictureFileProperty(const wxString& label, const wxString& name, const wxString& value);

    void OnSetValue() override;
};

#endif
