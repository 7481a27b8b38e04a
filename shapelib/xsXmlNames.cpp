/*
 * Gives the fixed element and attribute names of the serializer's XML, each string built once on
 * first call, plus the root-properties element name and an attribute lookup.
 */
#include "shapelib/xsXmlNames.h"

// Function statics: the names are used by other files' static objects too.

const wxString& xsXmlNames::Object()
{
    // Built on first call, so it is ready whichever file's static initialization runs first.
    static const wxString name(wxT("object"));
    return name;
}

const wxString& xsXmlNames::Property()
{
    static const wxString name(wxT("property"));
    return name;
}

const wxString& xsXmlNames::Item()
{
    static const wxString name(wxT("item"));
    return name;
}

const wxString& xsXmlNames::Type()
{
    static const wxString name(wxT("type"));
    return name;
}

const wxString& xsXmlNames::Name()
{
    static const wxString name(wxT("name"));
    return name;
}

const wxString& xsXmlNames::Owner()
{
    static const wxString name(wxT("owner"));
    return name;
}

const wxString& xsXmlNames::Version()
{
    static const wxString name(wxT("version"));
    return name;
}

wxString xsXmlNames::RootProperties(const wxString& rootName)
{
    // For example, a root named "chart" gives "chart_properties".
    return rootName + wxT("_properties");
}

const wxString* xsXmlNames::FindAttribute(const wxXmlNode* node, const wxString& name)
{
    // Checks attributes in order and returns the first match, pointing into the node's own
    // attribute.
    for (const wxXmlAttribute* a = node->GetAttributes(); a; a = a->GetNext())
        if (a->GetName() == name)
            return &a->GetValue();
    return nullptr;
}
