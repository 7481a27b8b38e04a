#ifndef MIRVALO_SHAPELIB_XSXMLNAMES_H
#define MIRVALO_SHAPELIB_XSXMLNAMES_H

#include <wx/string.h>
#include <wx/xml/xml.h>

// The element and attribute names of the serializer's XML, for its writer, its reader and
// the property handlers alike:
//   <ROOT owner="..." version="...">
//     <ROOT_properties> <object type="CLASS"> ... </object> </ROOT_properties>
//     <object type="CLASS"> <property name="KEY" type="TYPE">TEXT</property> ... </object>
//   </ROOT>
// with <item>TEXT</item> per element of a string array property.
class xsXmlNames
{
public:
    static const wxString& Object();
    static const wxString& Property();
    static const wxString& Item();
    // The attributes: "type" of an object (its class) and of a property (its kind).
    static const wxString& Type();
    static const wxString& Name();
    static const wxString& Owner();
    static const wxString& Version();
    // The element of the root item's own properties: the root name and this suffix.
    static wxString RootProperties(const wxString& rootName);

    // The value of node's attribute name; null when node has none of that name.
    static const wxString* FindAttribute(const wxXmlNode* node, const wxString& name);
};

#endif
