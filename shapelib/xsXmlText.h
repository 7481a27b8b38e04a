#ifndef MIRVALO_SHAPELIB_XSXMLTEXT_H
#define MIRVALO_SHAPELIB_XSXMLTEXT_H

#include <wx/string.h>
#include <wx/xml/xml.h>

#include <string>

// The XML text the serializer writes: UTF-8, elements indented by two spaces, text on the
// line of its element, < > & and CR escaped in text, " tab and line feed also in attributes.
// The same bytes as wxXmlDocument::Save with an indentation of 2 gives for such trees.
class xsXmlText
{
public:
    static void AppendEscaped(std::string& out, const wxString& text, bool attribute);
    // node (and its subtree) as text; indent is the column node starts at.
    static void AppendNode(std::string& out, const wxXmlNode* node, int indent);
    // A line break and indent spaces.
    static void AppendIndent(std::string& out, int indent);

    // While the serializer writes an object straight to text, the base Serialize() of that
    // object's element writes the properties here instead of building nodes for them.
    struct Capture
    {
        const wxXmlNode* node;
        std::string* out;
        int indent;
    };
    static Capture* GetCapture();
    static void SetCapture(Capture* capture);
};

#endif
