/*
 * Tests xsXmlReader::Read, which parses a text of a given length into a wxXmlNode tree under a
 * nesting limit and reports a Result and an error line. ReadText wraps the call and takes
 * ownership of the returned root. The tests cover how each element's content and text children are
 * kept, how names, attributes, references and comments are read, and which Result a refused text
 * gets. They also check that NestingDepth agrees with the limit Read enforces.
 */
#include "shapelib/xsXmlReader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using Result = xsXmlReader::Result;

// When Read refuses the text, the pointer stays empty, and result and errorLine carry the outcome.
std::unique_ptr<wxXmlNode> ReadText(const std::string& xml, int maxDepth, Result& result,
                                    int& errorLine)
{
    return std::unique_ptr<wxXmlNode>(
        xsXmlReader::Read(xml.data(), xml.size(), maxDepth, result, errorLine));
}

// Counts only direct text and CDATA children, ignoring elements and comments.
size_t CountTextChildren(const wxXmlNode* node)
{
    size_t n = 0;
    for (const wxXmlNode* c = node->GetChildren(); c; c = c->GetNext())
        if (c->GetType() == wxXML_TEXT_NODE || c->GetType() == wxXML_CDATA_SECTION_NODE)
            ++n;
    return n;
}
} // namespace

// An element's content (its first text) is kept exactly as written, however much white
// space surrounds its children; the line breaks between elements after it are not.
TEST(xsXmlReaderTest, KeepsEachElementsContent)
{
    struct Case
    {
        const char* what;
        std::string xml;
        wxString content;
        size_t texts;
    };
    // content is the root's first text and texts is the number of text children kept; in the fifth
    // case "\n " before <a/> is the content and the text around x after it is a second text, while
    // the break before </r> is dropped, giving 2.
    const std::vector<Case> cases = {
        {"a value of spaces", "<r>   </r>", "   ", 1},
        {"a value with line breaks", "<r>\n a\n</r>", "\n a\n", 1},
        {"indented children", "<r>\n  <a>x</a>\n  <b> </b>\n</r>", "\n  ", 1},
        {"text after a child", "<r><a/> 5</r>", " 5", 1},
        {"text after indented children", "<r>\n <a/>\n x\n <b/>\n</r>", "\n ", 2},
        {"a CDATA section", "<r><![CDATA[ <a> ]]>\n</r>", " <a> ", 1},
        {"references", "<r>&lt;&#32;&amp;&#xE9;</r>", wxString::FromUTF8("< &\xC3\xA9"), 1},
        {"other scripts", "<r>\xC3\xBC \xE2\x82\xAC \xF0\x9F\x98\x80</r>",
         wxString::FromUTF8("\xC3\xBC \xE2\x82\xAC \xF0\x9F\x98\x80"), 1},
        {"no text", "<r><a/></r>", "", 0},
    };
    for (const Case& c : cases) {
        // result starts as malformed, so an ok can only have come from Read.
        Result result = Result::malformed;
        int line = -1;
        const auto root = ReadText(c.xml, 10, result, line);
        ASSERT_EQ(result, Result::ok) << c.what;
        ASSERT_NE(root, nullptr) << c.what;
        EXPECT_EQ(root->GetNodeContent(), c.content) << c.what;
        EXPECT_EQ(CountTextChildren(root.get()), c.texts) << c.what;
    }
}

TEST(xsXmlReaderTest, ReadsNamesAttributesAndTheChildrenInOrder)
{
    Result result = Result::malformed;
    int line = -1;
    const auto root = ReadText("<?xml version=\"1.0\"?>\n<r k=\"a&amp;&#10;\xC3\xBC\" j='2'>\n"
                               "  <a>1</a>\n  <!-- note -->\n  <b/>\n  <a>3</a>\n</r>\n",
                               10, result, line);
    ASSERT_EQ(result, Result::ok);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetName(), "r");
    // References inside an attribute value are resolved, including the character reference for a
    // line break.
    EXPECT_EQ(root->GetAttribute("k"), wxString::FromUTF8("a&\n\xC3\xBC"));
    EXPECT_EQ(root->GetAttribute("j"), "2");
    std::vector<wxString> seen;
    // Text nodes are skipped; the comment appears as a child named comment with empty content,
    // kept in document order between the elements.
    for (const wxXmlNode* c = root->GetChildren(); c; c = c->GetNext())
        if (c->GetType() != wxXML_TEXT_NODE)
            seen.push_back(c->GetName() + "=" + c->GetNodeContent());
    EXPECT_EQ(seen, (std::vector<wxString>{"a=1", "comment=", "b=", "a=3"}));
}

// What a text is refused for does not depend on where the parser gives up: a declaration
// or too deep nesting anywhere is reported as such, even after broken text.
TEST(xsXmlReaderTest, SaysWhyATextIsRefused)
{
    struct Case
    {
        const char* what;
        std::string xml;
        Result result;
        int line;
    };
    // With a limit of 3, four nested elements pass only if the innermost is empty: <d/> inside <c>
    // is accepted, <d></d> is too deep.
    const int depth = 3;
    const std::vector<Case> cases = {
        {"empty elements at the limit", "<a><b><c><d/></c></b></a>", Result::ok, 0},
        {"elements at the limit", "<a><b><c></c></b></a>", Result::ok, 0},
        {"attributes that hold /> at the limit", "<a x=\"/>\"><b y='/'><c><d z=\"/\"/></c></b></a>",
         Result::ok, 0},
        {"one level too deep", "<a><b><c><d></d></c></b></a>", Result::tooDeep, 0},
        {"too deep after broken text", "<a><b></a>\n<c><d><e><f>", Result::tooDeep, 0},
        {"a document type", "<!DOCTYPE a>\n<a/>", Result::declaration, 0},
        {"a document type with entities", "<!DOCTYPE a [<!ENTITY x \"xxxx\">]>\n<a>&x;&x;</a>",
         Result::declaration, 0},
        {"a declaration after broken text", "<a>\n<b></a>\n<!ENTITY x \"y\">", Result::declaration,
         0},
        {"an unclosed element", "<a>\n<b>\n", Result::malformed, 3},
        {"a broken tag on line 2", "<a>\n<b c=></b></a>", Result::malformed, 2},
        {"no element at all", "hello", Result::malformed, 0},
        {"two roots", "<a/><b/>", Result::malformed, 1},
    };
    for (const Case& c : cases) {
        Result result = Result::ok;
        int line = -1;
        const auto root = ReadText(c.xml, depth, result, line);
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(root != nullptr, c.result == Result::ok) << c.what;
        // The depth a writer measures is the one reading holds against its limit.
        if (c.result == Result::ok || c.result == Result::tooDeep) {
            EXPECT_EQ(xsXmlReader::NestingDepth(c.xml.data(), c.xml.size()) <= depth,
                      c.result == Result::ok)
                << c.what;
        }
        // For malformed text the line is where parsing stopped, for example 3 for an unclosed
        // element whose text ends after two line breaks, and 0 when no element starts at all.
        if (c.result == Result::malformed) {
            EXPECT_EQ(line, c.line) << c.what;
        }
    }
}
