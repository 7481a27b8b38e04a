#pragma once

#include "shapelib/xsSerializable.h"

#include <wx/image.h>
#include <wx/string.h>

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
