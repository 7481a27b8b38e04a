#pragma once

#include <wx/xml/xml.h>

#include <string>

// One line per element: its path of names, its attributes in order and its own text. Two
// documents that give the same text match element by element.
std::string DescribeElements(const wxXmlNode* root);
// As above for a document given as UTF-8 text; empty when it does not parse.
std::string DescribeDocument(const std::string& xml);
// Removes every <property name="NAME"> element below node.
void RemoveProperties(wxXmlNode* node, const wxString& name);
