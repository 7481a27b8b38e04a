#include "editor/grid/PictureFileProperty.h"

#include "shapelib/wxSFBitmapShape.h"

#include <wx/filename.h>

PictureFileProperty::PictureFileProperty(const wxString& label, const wxString& name,
                                         const wxString& value)
    : wxImageFileProperty(label, name, wxEmptyString)
{
    // Set only now: the base class decodes the file it is made with by itself.
    SetValue(value);
}

void PictureFileProperty::OnSetValue()
{
    // The file's part only; the base class's own would decode the picture.
    wxFileProperty::OnSetValue();
    wxImage image;
    const wxFileName file = GetFileName();
    if (file.FileExists() && !wxSFBitmapShape::ReadPictureFile(file.GetFullPath(), image))
        image = wxSFBitmapShape::GetFailedPicture();
    SetImage(image);
}
