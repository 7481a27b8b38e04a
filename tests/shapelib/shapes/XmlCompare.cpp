/*
 * Turns an XML element tree into plain text, one line per element, so that two documents can be
 * compared as strings, and prunes named property elements from a tree before such a comparison.
 * Describe walks the tree depth first: it writes an element's path, its attributes and its
 * non-blank text, then recurses into its element children with the path extended. DescribeDocument
 * parses UTF-8 text into a wxXmlDocument and passes its root to DescribeElements. RemoveProperties
 * edits a tree in place.
 */
#include "XmlCompare.h"

#include <wx/log.h>
#include <wx/mstream.h>

namespace
{
void Describe(const wxXmlNode* node, const std::string& path, std::string& out)
{
    // The path holds the ancestors' names, so a root "shapes" writes "/shapes" and its child
    // "shape" writes "/shapes/shape".
    std::string line = path + "/" + node->GetName().utf8_string();
    for (const wxXmlAttribute* attr = node->GetAttributes(); attr; attr = attr->GetNext())
        line += " " + attr->GetName().utf8_string() + "=\"" + attr->GetValue().utf8_string() + "\"";
    // Text and CDATA children are joined and kept only if they hold a character other than space,
    // newline or tab, so indentation between elements leaves no trace.
    std::string text;
    for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() == wxXML_TEXT_NODE || child->GetType() == wxXML_CDATA_SECTION_NODE)
            text += child->GetContent().utf8_string();
    }
    if (text.find_first_not_of(" \n\t") != std::string::npos)
        line += " [" + text + "]";
    out += line + "\n";
    // A second pass over the children puts an element's own line before the lines of its
    // descendants.
    for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() == wxXML_ELEMENT_NODE)
            Describe(child, path + "/" + node->GetName().utf8_string(), out);
    }
}
}

std::string DescribeElements(const wxXmlNode* root)
{
    std::string out;
    if (root)
        Describe(root, "", out);
    return out;
}

std::string DescribeDocument(const std::string& xml)
{
    // Silences wx's parse error logging while it lives, so malformed input just gives an empty
    // string.
    wxLogNull noLog;
    wxMemoryInputStream in(xml.data(), xml.size());
    wxXmlDocument doc;
    if (!doc.Load(in))
        return std::string();
    return DescribeElements(doc.GetRoot());
}

void RemoveProperties(wxXmlNode* node, const wxString& name)
{
    for (wxXmlNode* child = node->GetChildren(); child;) {
        // Taken before the child can be deleted, since a deleted node's GetNext can no longer be
        // read.
        wxXmlNode* next = child->GetNext();
        if (child->GetType() == wxXML_ELEMENT_NODE) {
            // A matching property is removed together with its subtree and not searched further;
            // any other element is searched recursively.
            if (child->GetName() == wxT("property") && child->GetAttribute(wxT("name")) == name) {
                node->RemoveChild(child);
                delete child;
            } else {
                RemoveProperties(child, name);
            }
        }
        child = next;
    }
}
