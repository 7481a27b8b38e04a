#ifndef MIRVALO_SHAPELIB_XSXMLREADER_H
#define MIRVALO_SHAPELIB_XSXMLREADER_H

#include <wx/xml/xml.h>

#include <cstddef>

// Reads the serializer's XML text into a node tree with expat. Text is kept as written
// (a value made of spaces comes back as spaces); of the white space between elements only
// an element's first text is kept, which is what a reader of the tree asks for (its
// content), so large documents do not carry a node per line break. Document type
// declarations are refused (our files have none; the entities declared there could build
// trees of any depth or size), and so is nesting deeper than a limit.
class xsXmlReader
{
public:
    enum class Result
    {
        ok,
        // Elements nested deeper than the limit.
        tooDeep,
        // A document type declaration or another <! construct.
        declaration,
        // Not well-formed XML.
        malformed
    };

    // The root element of the text of size bytes (the caller owns it), or null with why in
    // result; when malformed, errorLine is the line where the parser stopped if the root
    // element had begun, else 0.
    static wxXmlNode* Read(const char* data, size_t size, int maxDepth, Result& result,
                           int& errorLine);

    // How deep the elements of the text nest, counted as Read counts them against its limit:
    // an element that holds nothing (<a/>) does not nest.
    static int NestingDepth(const char* data, size_t size);
};

#endif
