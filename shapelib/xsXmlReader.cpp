#include "shapelib/xsXmlReader.h"

#include <expat.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Finds the end of a construct that starts at p; null when it is not closed.
const char* FindSeq(const char* p, const char* end, const char* seq)
{
    const size_t n = std::strlen(seq);
    while (p + n <= end) {
        p = static_cast<const char*>(std::memchr(p, seq[0], static_cast<size_t>(end - p)));
        if (!p || p + n > end)
            return nullptr;
        if (std::memcmp(p, seq, n) == 0)
            return p + n;
        ++p;
    }
    return nullptr;
}

// A pass over the raw text that counts element nesting and finds <! constructs other than
// comments and CDATA sections. The parser checks the same while it builds the tree; text
// it cannot parse goes through this pass too, so that a declaration or too deep nesting
// is reported as such wherever the text breaks.
// The deepest nesting seen goes to *deepest when asked for.
xsXmlReader::Result ScanXml(const char* p, size_t size, int maxDepth, int* deepest = nullptr)
{
    const char* end = p + size;
    int depth = 0;
    while (p < end) {
        p = static_cast<const char*>(std::memchr(p, '<', static_cast<size_t>(end - p)));
        if (!p)
            break;
        ++p;
        if (p >= end)
            break;
        if (*p == '?') {
            p = FindSeq(p, end, "?>");
        } else if (*p == '!') {
            if (end - p >= 3 && p[1] == '-' && p[2] == '-')
                p = FindSeq(p + 3, end, "-->");
            else if (end - p >= 8 && std::memcmp(p, "![CDATA[", 8) == 0)
                p = FindSeq(p + 8, end, "]]>");
            else
                return xsXmlReader::Result::declaration;
        } else if (*p == '/') {
            --depth;
            p = static_cast<const char*>(std::memchr(p, '>', static_cast<size_t>(end - p)));
        } else {
            char quote = 0;
            char last = 0;
            for (; p < end; ++p) {
                const char c = *p;
                if (quote) {
                    if (c == quote)
                        quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    break;
                }
                if (!quote && c != '>')
                    last = c;
            }
            if (p >= end)
                break;
            if (last != '/' && ++depth > maxDepth)
                return xsXmlReader::Result::tooDeep;
            if (deepest && depth > *deepest)
                *deepest = depth;
        }
        if (!p)
            break;
    }
    return xsXmlReader::Result::ok;
}

bool IsXmlSpace(const std::string& text)
{
    for (const char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            return false;
    return true;
}

// Builds the node tree straight from expat's callbacks. Each text is gathered in one
// growing buffer (joining the parser's pieces node by node takes minutes for a text of a
// megabyte), every child is appended in constant time, and names, which repeat on every
// line, are converted once.
class TreeBuilder
{
public:
    TreeBuilder(const char* data, int maxDepth) : m_data(data), m_maxDepth(maxDepth) {}
    ~TreeBuilder() { delete m_root; }

    wxXmlNode* Parse(size_t size, xsXmlReader::Result& result, int& errorLine)
    {
        result = xsXmlReader::Result::ok;
        errorLine = 0;
        XML_Parser parser = XML_ParserCreate(nullptr);
        if (!parser) {
            result = xsXmlReader::Result::malformed;
            return nullptr;
        }
        m_parser = parser;
        XML_SetUserData(parser, this);
        XML_SetElementHandler(parser, &TreeBuilder::OnStart, &TreeBuilder::OnEnd);
        XML_SetCharacterDataHandler(parser, &TreeBuilder::OnText);
        XML_SetCdataSectionHandler(parser, &TreeBuilder::OnCdataStart, &TreeBuilder::OnCdataEnd);
        XML_SetCommentHandler(parser, &TreeBuilder::OnComment);
        XML_SetProcessingInstructionHandler(parser, &TreeBuilder::OnInstruction);
        XML_SetStartDoctypeDeclHandler(parser, &TreeBuilder::OnDoctype);
        const char* data = m_data;
        bool ok = true;
        // expat takes lengths as int: very large input goes in pieces.
        const size_t piece = 1u << 30;
        do {
            const size_t n = std::min(size, piece);
            const bool last = n == size;
            ok = XML_Parse(parser, data, static_cast<int>(n), last) == XML_STATUS_OK;
            data += n;
            size -= n;
        } while (ok && size > 0);
        if (!ok && m_stopped == xsXmlReader::Result::ok) {
            result = xsXmlReader::Result::malformed;
            if (m_root)
                errorLine = static_cast<int>(XML_GetCurrentLineNumber(parser));
        } else if (!ok) {
            result = m_stopped;
        } else if (!m_open.empty()) {
            result = xsXmlReader::Result::malformed;
        }
        XML_ParserFree(parser);
        m_parser = nullptr;
        if (result != xsXmlReader::Result::ok)
            return nullptr;
        wxXmlNode* root = m_root;
        m_root = nullptr;
        return root;
    }

private:
    struct Open
    {
        wxXmlNode* node;
        wxXmlNode* last;
        // Whether the element has a text or CDATA child, which is what its content is.
        bool hasText;
    };
    struct Name
    {
        std::string utf8;
        wxString wide;
    };

    const char* m_data;
    const int m_maxDepth;
    XML_Parser m_parser = nullptr;
    xsXmlReader::Result m_stopped = xsXmlReader::Result::ok;
    wxXmlNode* m_root = nullptr;
    std::vector<Open> m_open;
    std::string m_text;
    bool m_inCdata = false;
    wxString m_wide;
    std::vector<wchar_t> m_widened;
    std::vector<Name> m_names;

    // expat hands over valid UTF-8. ASCII, nearly all of our files, is widened directly;
    // the result is valid until the next call.
    const wxString& Wide(const char* s, size_t n)
    {
        size_t ascii = 0;
        while (ascii < n && static_cast<unsigned char>(s[ascii]) < 0x80)
            ++ascii;
        if (ascii < n) {
            m_wide = wxString::FromUTF8Unchecked(s, n);
            return m_wide;
        }
        if (m_widened.size() < n)
            m_widened.resize(n);
        for (size_t i = 0; i < n; ++i)
            m_widened[i] = static_cast<wchar_t>(s[i]);
        m_wide.assign(m_widened.data(), n);
        return m_wide;
    }

    // Element and attribute names: few, each converted once.
    const wxString& NameOf(const char* s)
    {
        for (const Name& name : m_names)
            if (name.utf8[0] == s[0] && std::strcmp(name.utf8.c_str(), s) == 0)
                return name.wide;
        const size_t n = std::strlen(s);
        if (m_names.size() >= 64)
            return Wide(s, n);
        m_names.push_back(Name{std::string(s, n), Wide(s, n)});
        return m_names.back().wide;
    }

    void Stop(xsXmlReader::Result why)
    {
        m_stopped = why;
        XML_StopParser(m_parser, XML_FALSE);
    }

    void Append(wxXmlNode* node)
    {
        Open& parent = m_open.back();
        parent.node->InsertChildAfter(node, parent.last);
        parent.last = node;
    }

    void FlushText()
    {
        if (m_text.empty() || m_open.empty())
            return;
        Open& parent = m_open.back();
        // Line breaks and indents between elements: only the first text of an element is
        // its content.
        if (!parent.hasText || !IsXmlSpace(m_text)) {
            Append(
                new wxXmlNode(wxXML_TEXT_NODE, wxEmptyString, Wide(m_text.data(), m_text.size())));
            parent.hasText = true;
        }
        m_text.clear();
    }

    // An element tag that ends in "/>" has no content and does not nest.
    bool IsEmptyElementTag() const
    {
        const XML_Index at = XML_GetCurrentByteIndex(m_parser);
        const int count = XML_GetCurrentByteCount(m_parser);
        return at >= 0 && count >= 2 && m_data[at + count - 2] == '/';
    }

    static void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** attrs)
    {
        auto* self = static_cast<TreeBuilder*>(data);
        if (static_cast<int>(self->m_open.size()) >= self->m_maxDepth &&
            !self->IsEmptyElementTag()) {
            self->Stop(xsXmlReader::Result::tooDeep);
            return;
        }
        self->FlushText();
        auto* node = new wxXmlNode(wxXML_ELEMENT_NODE, self->NameOf(name));
        wxXmlAttribute* last = nullptr;
        for (; attrs && attrs[0]; attrs += 2) {
            auto* attr = new wxXmlAttribute(self->NameOf(attrs[0]), wxEmptyString);
            attr->SetValue(self->Wide(attrs[1], std::strlen(attrs[1])));
            if (last)
                last->SetNext(attr);
            else
                node->SetAttributes(attr);
            last = attr;
        }
        if (self->m_open.empty()) {
            delete self->m_root;
            self->m_root = node;
        } else {
            self->Append(node);
        }
        self->m_open.push_back(Open{node, nullptr, false});
    }

    static void XMLCALL OnEnd(void* data, const XML_Char*)
    {
        auto* self = static_cast<TreeBuilder*>(data);
        self->FlushText();
        if (!self->m_open.empty())
            self->m_open.pop_back();
    }

    static void XMLCALL OnText(void* data, const XML_Char* text, int len)
    {
        auto* self = static_cast<TreeBuilder*>(data);
        if (!self->m_open.empty())
            self->m_text.append(text, static_cast<size_t>(len));
    }

    static void XMLCALL OnCdataStart(void* data)
    {
        auto* self = static_cast<TreeBuilder*>(data);
        self->FlushText();
        self->m_inCdata = true;
    }

    static void XMLCALL OnCdataEnd(void* data)
    {
        auto* self = static_cast<TreeBuilder*>(data);
        if (self->m_inCdata && !self->m_open.empty()) {
            self->Append(new wxXmlNode(wxXML_CDATA_SECTION_NODE, wxT("cdata"),
                                       self->Wide(self->m_text.data(), self->m_text.size())));
            self->m_open.back().hasText = true;
        }
        self->m_text.clear();
        self->m_inCdata = false;
    }

    static void XMLCALL OnComment(void* data, const XML_Char* text)
    {
        auto* self = static_cast<TreeBuilder*>(data);
        if (self->m_open.empty())
            return;
        self->FlushText();
        self->Append(
            new wxXmlNode(wxXML_COMMENT_NODE, wxT("comment"), wxString::FromUTF8Unchecked(text)));
    }

    static void XMLCALL OnInstruction(void* data, const XML_Char* target, const XML_Char* text)
    {
        auto* self = static_cast<TreeBuilder*>(data);
        if (self->m_open.empty())
            return;
        self->FlushText();
        self->Append(new wxXmlNode(wxXML_PI_NODE, wxString::FromUTF8Unchecked(target),
                                   wxString::FromUTF8Unchecked(text)));
    }

    static void XMLCALL OnDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*,
                                  int)
    {
        static_cast<TreeBuilder*>(data)->Stop(xsXmlReader::Result::declaration);
    }
};
} // namespace

int xsXmlReader::NestingDepth(const char* data, size_t size)
{
    int deepest = 0;
    ScanXml(data, size, INT_MAX, &deepest);
    return deepest;
}

wxXmlNode* xsXmlReader::Read(const char* data, size_t size, int maxDepth, Result& result,
                             int& errorLine)
{
    TreeBuilder builder(data, maxDepth);
    wxXmlNode* root = builder.Parse(size, result, errorLine);
    // Where the parser stopped at broken text, a declaration or too deep nesting anywhere
    // in it is what the text is refused for.
    if (result == Result::malformed) {
        const Result scanned = ScanXml(data, size, maxDepth);
        if (scanned != Result::ok) {
            result = scanned;
            errorLine = 0;
        }
    }
    return root;
}
