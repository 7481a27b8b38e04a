/*
 * Writes wxXmlNode trees as UTF-8 text. AppendNode walks an element's name, attributes and
 * children recursively, and AppendEscaped writes every name, value and text piece. AppendIndent
 * puts each non-text child on a new line two columns deeper, while text children follow their
 * element's tag directly. CDATA sections are copied unescaped, and every other node type writes
 * nothing. SetCapture and GetCapture store and return one file-scope Capture pointer.
 */
#include "shapelib/xsXmlText.h"

namespace
{
// Null until SetCapture stores a pointer; there is one value for the whole program.
xsXmlText::Capture* s_capture = nullptr;

// Characters XML 1.0 cannot hold in any form are left out, so what is written can always
// be read back.
inline bool IsXmlChar(wxUint32 c)
{
    // Leaves out the control characters below 0x20 other than tab, LF and CR, the surrogate range
    // D800–DFFF, and FFFE and FFFF.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Gives 1 to 4 bytes by range. For example, U+00FC takes the second branch: 0xC0|(0xFC>>6) = 0xC3
// and 0x80|(0xFC&0x3F) = 0xBC. Callers pass only code points that IsXmlChar accepts, so c never
// exceeds 0x10FFFF.
void AppendUtf8(std::string& out, wxUint32 c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

} // namespace

void xsXmlText::AppendEscaped(std::string& out, const wxString& s, bool attribute)
{
    const wxChar* p = s.wx_str();
    const wxChar* end = p + s.length();
    for (; p < end; ++p) {
        wxUint32 c = static_cast<wxUint32>(*p);
#if SIZEOF_WCHAR_T == 2
        // Joins a high and a low surrogate into one code point, e.g. D83D DE00 gives 0x10000 +
        // (0x3D<<10) + 0x200 = 0x1F600. A lone surrogate stays as it is and is dropped in the
        // default branch.
        if (c >= 0xD800 && c <= 0xDBFF && p + 1 < end && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<wxUint32>(p[1]) - 0xDC00);
            ++p;
        }
#endif
        switch (c) {
        case '<': out.append("&lt;", 4); break;
        case '>': out.append("&gt;", 4); break;
        case '&': out.append("&amp;", 5); break;
        // A raw CR would be read back as a line feed, so it is escaped in text and attributes
        // alike.
        case '\r': out.append("&#xD;", 5); break;
        case '"':
            if (attribute)
                out.append("&quot;", 6);
            else
                out.push_back('"');
            break;
        // A parser turns a raw line feed or tab in an attribute value into a space, so only
        // attributes escape them.
        case '\n':
            if (attribute)
                out.append("&#xA;", 5);
            else
                out.push_back('\n');
            break;
        case '\t':
            if (attribute)
                out.append("&#x9;", 5);
            else
                out.push_back('\t');
            break;
        default:
            // Printable ASCII is written as one byte and other XML characters as UTF-8. Anything
            // else, such as a control character, is dropped.
            if (c >= 0x20 && c < 0x80)
                out.push_back(static_cast<char>(c));
            else if (IsXmlChar(c))
                AppendUtf8(out, c);
        }
    }
}

void xsXmlText::AppendIndent(std::string& out, int indent)
{
    out.push_back('\n');
    out.append(static_cast<size_t>(indent), ' ');
}

void xsXmlText::AppendNode(std::string& out, const wxXmlNode* node, int indent)
{
    switch (node->GetType()) {
    case wxXML_ELEMENT_NODE: {
        out.push_back('<');
        AppendEscaped(out, node->GetName(), true);
        for (const wxXmlAttribute* a = node->GetAttributes(); a; a = a->GetNext()) {
            out.push_back(' ');
            AppendEscaped(out, a->GetName(), true);
            out.append("=\"", 2);
            AppendEscaped(out, a->GetValue(), true);
            out.push_back('"');
        }
        // An element with no children at all is written self-closed, as <a/>.
        const wxXmlNode* child = node->GetChildren();
        if (!child) {
            out.append("/>", 2);
            break;
        }
        out.push_back('>');
        const wxXmlNode* prev = nullptr;
        for (; child; child = child->GetNext()) {
            // A text child follows the previous output without a line break, so the text read back
            // is exactly the node's content.
            if (child->GetType() != wxXML_TEXT_NODE)
                AppendIndent(out, indent + 2);
            AppendNode(out, child, indent + 2);
            prev = child;
        }
        // The end tag goes on its own line only after a non-text last child, so <a>hi</a> stays on
        // one line.
        if (prev && prev->GetType() != wxXML_TEXT_NODE)
            AppendIndent(out, indent);
        out.append("</", 2);
        AppendEscaped(out, node->GetName(), true);
        out.push_back('>');
        break;
    }
    case wxXML_TEXT_NODE: AppendEscaped(out, node->GetContent(), false); break;
    case wxXML_CDATA_SECTION_NODE: {
        out.append("<![CDATA[");
        // The content is written as UTF-8 without any escaping.
        const wxScopedCharBuffer body = node->GetContent().utf8_str();
        out.append(body.data(), body.length());
        out.append("]]>");
        break;
    }
    default: break;
    }
}

xsXmlText::Capture* xsXmlText::GetCapture()
{
    return s_capture;
}

void xsXmlText::SetCapture(Capture* capture)
{
    s_capture = capture;
}
