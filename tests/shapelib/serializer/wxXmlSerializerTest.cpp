/*
 * Tests the XML serializer's writer and reader against a stored layout fixture, against
 * wxXmlDocument's own output, and against many kinds of bad, odd or oversized input. Most tests
 * build a tree with BuildLayoutTree or a small document with Doc, write it or read it, and compare
 * bytes, values, ids or the reported error. Several tests change the process-wide input size limit
 * or resource limits and restore them afterwards. The file tests work in a TempDir and check that
 * a failed save leaves the previous file and no other file behind.
 */
#include "shapelib/wxSFDiagramManager.h"
#include "tests/shapelib/serializer/TestObjects.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/mstream.h>

#include <csignal>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>

namespace
{
// When the file cannot be opened or the read comes up short, the result is empty, so a missing
// fixture makes a comparison fail rather than crash.
std::string ReadBytes(const wxString& path)
{
    wxFile f(path);
    std::string out(f.IsOpened() ? static_cast<size_t>(f.Length()) : 0, '\0');
    if (!out.empty() && f.Read(&out[0], out.size()) != static_cast<ssize_t>(out.size()))
        out.clear();
    return out;
}

// Exposes the document-building steps to compare them with wx's own writer.
class ExposedSerializer : public wxXmlSerializer
{
public:
    using wxXmlSerializer::CreateDocumentRoot;
    using wxXmlSerializer::WriteXmlText;
    using wxXmlSerializer::wxXmlSerializer;
};

// The tree the layout fixture holds.
void BuildLayoutTree(wxXmlSerializer& s)
{
    // The values are chosen to hit edge cases: markup characters, quotes, CR/LF/tab and multi-byte
    // UTF-8 in text, an emptied string that has a non-empty default, a long beyond 32 bits,
    // negative and zero geometry, a colour with alpha, and an array holding an empty string and a
    // "|".
    auto* all = new xsTestAllTypes();
    all->m_sText = wxString::FromUTF8("Fish & Chips <b> \"quoted\" 'apos' > end\r\n\t"
                                      "\xC3\x9C"
                                      "bersicht \xE6\x97\xA5\xE6\x9C\xAC");
    // A cleared string is written as empty. The read test expects "" back here, not the default
    // "Text", so an empty value is kept distinct from a missing one.
    all->m_sTextWithDefault.clear();
    all->m_cChar = 'Z';
    all->m_nInt = 0;
    // -12884901888 is -3 × 4294967296, a value that needs more than 32 bits.
    all->m_nLong = -12884901888L;
    all->m_fFloat = 0.5f;
    all->m_dDouble = -1234.56789;
    all->m_fBool = false;
    all->m_point = wxPoint(-1, 2);
    all->m_size = wxSize(0, 0);
    all->m_realPoint = wxRealPoint(10.5, 20);
    all->m_colour = wxColour(1, 2, 3, 4);
    all->m_pen = wxPen(wxColour(200, 30, 30), 3, wxPENSTYLE_DOT);
    all->m_brush = *wxTRANSPARENT_BRUSH;
    all->m_font.SetNativeFontInfoUserDesc("Sans Bold 14");
    all->m_arrStrings.Add("All");
    all->m_arrStrings.Add("");
    all->m_arrStrings.Add("a|b");
    all->m_nAlign = alignCENTER;
    all->m_lstObjects.Append(new xsTestNode("in list"));
    all->m_pDynamic = new xsTestNode("dyn");
    all->m_static.m_sName = "st";
    s.AddItem(static_cast<xsSerializable*>(nullptr), all);
    // The child is added after the item is in the tree; the read test finds it under `all` with id
    // 2.
    all->AddChild(new xsTestNode("child"));

    auto* plain = new xsTestAllTypes();
    s.AddItem(static_cast<xsSerializable*>(nullptr), plain);
    // Neither an object with serialization off nor a disabled property is written.
    plain->AddChild(new xsTestNode("hidden"))->EnableSerialization(false);
    plain->m_nInt = 99;
    plain->EnablePropertySerialization("int", false);
}

wxXmlSerializer* NewLayoutSerializer()
{
    // The owner contains a quote, an ampersand, angle brackets and an apostrophe, so the root
    // element's attributes exercise escaping.
    return new wxXmlSerializer(wxT("a\"b&<c>'"), wxT("chart"), wxT("1.0"));
}

size_t CountItems(wxXmlSerializer& s)
{
    SerializableList items;
    // A null class collects items of every class. The root item is not counted, as the deep read's
    // expected count of MaxNestingDepth - 1 shows.
    s.GetItems(nullptr, items);
    return items.GetCount();
}

std::vector<wxString> FilesIn(const wxString& dir)
{
    std::vector<wxString> out;
    wxDir d(dir);
    wxString name;
    // Hidden files are listed too, so a leftover dot-file would also make the one-file checks
    // fail. Folders are not listed, which is why the "taken" folder does not appear.
    for (bool more = d.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); more;
         more = d.GetNext(&name))
        out.push_back(name);
    return out;
}
} // namespace

TEST(wxXmlSerializerTest, WritesTheLayoutOfTheFixture)
{
    std::unique_ptr<wxXmlSerializer> s(NewLayoutSerializer());
    BuildLayoutTree(*s);
    std::string xml;
    // xsWITH_ROOT is used for the fixture, and the read test rewrites with the same flag to get
    // the same bytes.
    ASSERT_TRUE(s->SerializeToBuffer(xml, xsWITH_ROOT));
    EXPECT_EQ(xml, ReadBytes(TestDataPath("serializer/layout.xml")));
}

TEST(wxXmlSerializerTest, EmptyTreeWritesASelfClosedRoot)
{
    wxXmlSerializer s(wxT("wxShapeFramework"), wxT("chart"), wxT("1.0"));
    std::string xml;
    ASSERT_TRUE(s.SerializeToBuffer(xml));
    EXPECT_EQ(xml, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<chart owner=\"wxShapeFramework\" version=\"1.0\"/>\n");

    wxXmlSerializer plain;
    ASSERT_TRUE(plain.SerializeToBuffer(xml));
    // A default-constructed serializer writes the root name "root" with empty owner and version
    // attributes.
    EXPECT_EQ(xml, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root owner=\"\" version=\"\"/>\n");
}

// Our writer and wxXmlDocument's must give the same bytes for the same tree.
TEST(wxXmlSerializerTest, WriterMatchesWxXmlDocument)
{
    ExposedSerializer s(wxT("owner & co"), wxT("chart"), wxT("1.0"));
    BuildLayoutTree(s);
    wxXmlDocument doc;
    // The document takes the node tree built from the items and saves it with an indent of 2.
    // WriteXmlText is then given the same tree, so any difference comes from the writer alone.
    doc.SetRoot(s.CreateDocumentRoot(xsWITH_ROOT));
    wxMemoryOutputStream mem;
    ASSERT_TRUE(doc.Save(mem, 2));
    std::string theirs(mem.GetLength(), '\0');
    mem.CopyTo(&theirs[0], theirs.size());

    std::string ours;
    ExposedSerializer::WriteXmlText(doc.GetRoot(), ours);
    EXPECT_EQ(ours, theirs);
}

// Saving writes text straight from the tree; it must match the node tree that overrides of
// Serialize() see, including what they add.
TEST(wxXmlSerializerTest, DirectTextMatchesTheNodeTree)
{
    ExposedSerializer s(wxT("o"), wxT("chart"), wxT("1.0"));
    BuildLayoutTree(s);
    auto* custom = new xsTestCustom();
    custom->m_sName = "custom";
    custom->m_sExtra = "extra & more";
    // The custom node goes under `all`, the first top-level item, so its override runs inside a
    // nested object.
    s.GetRootItem()->GetFirstChild()->AddChild(custom);
    auto* bare = new xsTestNode();
    // With its id disabled and its name left empty, the object is expected to be written as a
    // self-closed element.
    bare->EnablePropertySerialization("id", false);
    s.AddItem(static_cast<xsSerializable*>(nullptr), bare);

    for (bool withroot : {false, true}) {
        // The root returned by CreateDocumentRoot is owned by the caller; the unique_ptr frees it
        // on each pass.
        std::unique_ptr<wxXmlNode> root(s.CreateDocumentRoot(withroot));
        std::string fromNodes, direct;
        ExposedSerializer::WriteXmlText(root.get(), fromNodes);
        // The buffer is written straight from the items, not from `root`, so the two paths are
        // compared for both root modes.
        ASSERT_TRUE(s.SerializeToBuffer(direct, withroot));
        EXPECT_EQ(direct, fromNodes);
        EXPECT_NE(direct.find("<extra kind=\"a&quot;b\">extra &amp; more</extra>"),
                  std::string::npos);
        EXPECT_NE(direct.find("<object type=\"xsTestNode\"/>"), std::string::npos);
    }

    wxXmlSerializer in(wxT("o"), wxT("chart"), wxT("1.0"));
    std::string xml;
    ASSERT_TRUE(s.SerializeToBuffer(xml));
    // Reading back runs xsTestCustom::Deserialize, which must find the extra element's text with
    // its entity decoded.
    ASSERT_TRUE(in.DeserializeFromBuffer(xml.data(), xml.size())) << in.GetErrMessage();
    SerializableList customs;
    in.GetItems(wxCLASSINFO(xsTestCustom), customs);
    ASSERT_EQ(customs.GetCount(), 1u);
    auto* back = static_cast<xsTestCustom*>(customs.GetFirst()->GetData());
    EXPECT_EQ(back->m_sExtra, "extra & more");
    EXPECT_EQ(back->m_sName, "custom");
}

TEST(wxXmlSerializerTest, ReadsEveryValueBackAndWritesTheSameBytes)
{
    std::unique_ptr<wxXmlSerializer> s(NewLayoutSerializer());
    ASSERT_TRUE(s->DeserializeFromXml(TestDataPath("serializer/layout.xml"))) << s->GetErrMessage();

    // Ids follow document order: `all` is 1, its child is 2, and plain is 3.
    auto* all = wxDynamicCast(s->GetItem(1), xsTestAllTypes);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->m_sText, wxString::FromUTF8("Fish & Chips <b> \"quoted\" 'apos' > end\r\n\t"
                                               "\xC3\x9C"
                                               "bersicht \xE6\x97\xA5\xE6\x9C\xAC"));
    EXPECT_EQ(all->m_sTextWithDefault, "");
    EXPECT_EQ(all->m_cChar, 'Z');
    EXPECT_EQ(all->m_nInt, 0);
    EXPECT_EQ(all->m_nLong, -12884901888L);
    EXPECT_FLOAT_EQ(all->m_fFloat, 0.5f);
    EXPECT_DOUBLE_EQ(all->m_dDouble, -1234.56789);
    EXPECT_FALSE(all->m_fBool);
    EXPECT_EQ(all->m_point, wxPoint(-1, 2));
    EXPECT_EQ(all->m_size, wxSize(0, 0));
    EXPECT_EQ(all->m_realPoint, wxRealPoint(10.5, 20));
    EXPECT_EQ(all->m_colour, wxColour(1, 2, 3, 4));
    EXPECT_EQ(all->m_pen.GetColour(), wxColour(200, 30, 30));
    EXPECT_EQ(all->m_pen.GetWidth(), 3);
    EXPECT_EQ(all->m_pen.GetStyle(), wxPENSTYLE_DOT);
    EXPECT_EQ(all->m_brush.GetStyle(), wxBRUSHSTYLE_TRANSPARENT);
    EXPECT_EQ(all->m_font.GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(all->m_font.GetPointSize(), 14);
    ASSERT_EQ(all->m_arrStrings.GetCount(), 3u);
    EXPECT_EQ(all->m_arrStrings[1], "");
    EXPECT_EQ(all->m_arrStrings[2], "a|b");
    EXPECT_EQ(all->m_nAlign, alignCENTER);
    ASSERT_EQ(all->m_lstObjects.GetCount(), 1u);
    EXPECT_EQ(static_cast<xsTestNode*>(all->m_lstObjects.GetFirst()->GetData())->m_sName,
              "in list");
    ASSERT_NE(wxDynamicCast(all->m_pDynamic, xsTestNode), nullptr);
    EXPECT_EQ(static_cast<xsTestNode*>(all->m_pDynamic)->m_sName, "dyn");
    EXPECT_EQ(all->m_static.m_sName, "st");
    ASSERT_NE(wxDynamicCast(all->GetFirstChild(), xsTestNode), nullptr);
    EXPECT_EQ(static_cast<xsTestNode*>(all->GetFirstChild())->m_sName, "child");
    EXPECT_EQ(all->GetFirstChild()->GetId(), 2);

    // Properties missing from the file get their default values.
    auto* plain = wxDynamicCast(s->GetItem(3), xsTestAllTypes);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->m_sTextWithDefault, "Text");
    EXPECT_EQ(plain->m_nInt, -3);
    EXPECT_EQ(plain->m_colour, wxColour(120, 120, 255));
    EXPECT_EQ(plain->m_pDynamic, nullptr);

    // Ids are given in document order, and nothing else is registered.
    EXPECT_EQ(s->GetUsedIDs().size(), 4u); // root (-1), 1, 2, 3
    EXPECT_EQ(s->GetNewId(), 4);

    // Rewriting what was read must give the fixture's bytes, which shows that reading loses
    // nothing the writer puts out.
    std::string again;
    ASSERT_TRUE(s->SerializeToBuffer(again, xsWITH_ROOT));
    EXPECT_EQ(again, ReadBytes(TestDataPath("serializer/layout.xml")));
}

TEST(wxXmlSerializerTest, StringsRoundTripUnchanged)
{
    const std::vector<wxString> texts = {
        "",
        " ",
        "\n  leading line break and spaces",
        "trailing spaces  ",
        "\t",
        "a\r\nb\rc\n",
        "<![CDATA[ not a section ]]>",
        "&amp; stays literal &#x41;",
        wxString::FromUTF8("Zur\xC3\xBC"
                           "ck \xF0\x9F\x98\x80 \xE2\x82\xAC"),
        wxString(wxT("x")) + wxString(wxUniChar(0x1)) + wxT("y"), // not representable: dropped
    };
    // Each text is stored twice, as a plain string property and as an array element, because the
    // two are written in different ways.
    for (const wxString& text : texts) {
        wxXmlSerializer out;
        auto* item = new xsTestAllTypes();
        item->m_sTextWithDefault = text;
        item->m_arrStrings.Add(text);
        out.AddItem(static_cast<xsSerializable*>(nullptr), item);
        wxString xml;
        ASSERT_TRUE(out.SerializeToString(xml));

        wxXmlSerializer in;
        ASSERT_TRUE(in.DeserializeFromString(xml)) << in.GetErrMessage() << "\n" << xml;
        auto* back = wxDynamicCast(in.GetItem(item->GetId()), xsTestAllTypes);
        ASSERT_NE(back, nullptr);
        wxString expected = text;
        // U+0001 cannot appear in an XML 1.0 document, so the expected value drops it. Every other
        // text must come back unchanged.
        expected.Replace(wxString(wxUniChar(0x1)), "");
        EXPECT_EQ(back->m_sTextWithDefault, expected) << xml;
        ASSERT_EQ(back->m_arrStrings.GetCount(), 1u);
        EXPECT_EQ(back->m_arrStrings[0], expected);
    }
}

TEST(wxXmlSerializerTest, ReadsAMegabyteTextWhole)
{
    // Escapes and multi-byte characters throughout, so the text reaches the reader in many
    // pieces that must be joined in order.
    wxString text;
    const wxString piece = wxString::FromUTF8("line & <tag> \xC3\xBC\xE2\x82\xAC\n");
    // Each piece is followed by the current length, so the text never repeats. Pieces joined out
    // of order would then make the comparison fail.
    while (text.length() < 1024 * 1024)
        text += piece + wxString::Format("%zu", text.length());
    wxXmlSerializer out;
    auto* item = new xsTestAllTypes();
    item->m_sTextWithDefault = text;
    out.AddItem(static_cast<xsSerializable*>(nullptr), item);
    std::string xml;
    ASSERT_TRUE(out.SerializeToBuffer(xml));

    wxXmlSerializer in;
    ASSERT_TRUE(in.DeserializeFromBuffer(xml.data(), xml.size())) << in.GetErrMessage();
    auto* back = wxDynamicCast(in.GetItem(item->GetId()), xsTestAllTypes);
    ASSERT_NE(back, nullptr);
    // EXPECT_TRUE is used on the comparison, so a failure does not print both megabyte strings.
    EXPECT_TRUE(back->m_sTextWithDefault == text);
}

TEST(wxXmlSerializerTest, LoadingAppendsAndTheRootBlockIsRead)
{
    std::unique_ptr<wxXmlSerializer> s(NewLayoutSerializer());
    s->AddItem(static_cast<xsSerializable*>(nullptr), new xsTestNode("existing"));
    // The layout file holds two top-level items (the hidden child sits under plain and is not
    // written). With the existing node this makes three, so loading adds to the tree rather than
    // replacing it.
    ASSERT_TRUE(s->DeserializeFromXml(TestDataPath("serializer/layout.xml")));
    EXPECT_EQ(s->GetRootItem()->GetChildrenList().GetCount(), 3u);
    // The root keeps id -1 after reading the file's root block.
    EXPECT_EQ(s->GetRootItem()->GetId(), -1);
}

namespace
{
struct BadInput
{
    const char* what;
    std::string xml;
};

// The declaration ends in a line feed, so everything in the body starts on the document's second
// line. The line numbers expected by the error tests rely on this.
std::string Doc(const std::string& body, const char* root = "chart",
                const char* attrs = "owner=\"o\" version=\"1.0\"")
{
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<") + root + " " + attrs + ">" +
           body + "</" + root + ">\n";
}

std::string Nested(int depth, const std::string& open, const std::string& close)
{
    std::string out;
    // The reserve covers the whole result: depth copies of each of the two strings.
    out.reserve(depth * (open.size() + close.size()));
    for (int i = 0; i < depth; ++i)
        out += open;
    for (int i = 0; i < depth; ++i)
        out += close;
    return out;
}

// The object element is left open so that callers can nest further objects or close it themselves.
const char* kNode =
    "<object type=\"xsTestNode\"><property name=\"name\" type=\"string\">n</property>";
} // namespace

// Every kind of bad input is refused, and a refused read leaves the tree as it was.
TEST(wxXmlSerializerTest, RefusesBadInput)
{
    const std::vector<BadInput> cases = {
        {"empty", ""},
        {"white space", "  \n "},
        {"not XML", "hello"},
        {"binary", std::string("\x00\xff\xfe<", 4)},
        {"truncated", Doc(kNode).substr(0, 80)},
        {"unclosed element", Doc(std::string(kNode) + "<object type=\"xsTestNode\">")},
        {"other root name", Doc("", "root")},
        {"other owner", Doc("", "chart", "owner=\"x\" version=\"1.0\"")},
        {"other version", Doc("", "chart", "owner=\"o\" version=\"2.0\"")},
        {"no owner", Doc("", "chart", "version=\"1.0\"")},
        {"unknown class", Doc("<object type=\"NoSuchShape\"/>")},
        {"unknown class after good ones",
         Doc(std::string(kNode) + "</object><object type=\"NoSuchShape\"/>")},
        {"unknown nested class",
         Doc(std::string(kNode) + kNode + "<object type=\"NoSuchShape\"/></object></object>")},
        {"unknown class in a list property",
         Doc("<object type=\"xsTestAllTypes\"><property name=\"objects\" "
             "type=\"listserializable\"><object type=\"NoSuchShape\"/></property></object>")},
        {"unknown class in a dynamic property",
         Doc("<object type=\"xsTestAllTypes\"><property name=\"dynamic\" "
             "type=\"serializabledynamic\"><object type=\"NoSuchShape\"/></property></object>")},
        {"class that is not serializable", Doc("<object type=\"xsTestNotSerializable\"/>")},
        {"class that is a window", Doc("<object type=\"wxFrame\"/>")},
        {"object without class", Doc("<object/>")},
        {"document type with entities",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE chart [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
         "\"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>\n<chart owner=\"o\" version=\"1.0\">&b;</chart>"},
        {"deeply nested objects", Doc(Nested(100000, kNode, "</object>"))},
        {"deeply nested elements", Doc(Nested(200000, "<a>", "</a>"))},
        {"just too deep", Doc(Nested(wxXmlSerializer::MaxNestingDepth,
                                     "<object type=\"xsTestNode\">", "</object>"))},
    };
    for (const BadInput& c : cases) {
        wxXmlSerializer s(wxT("o"), wxT("chart"), wxT("1.0"));
        // Each case starts with a root and one node (two used ids) and its written bytes. A failed
        // read must change neither the bytes nor the id count.
        s.AddItem(static_cast<xsSerializable*>(nullptr), new xsTestNode("before"));
        std::string before;
        ASSERT_TRUE(s.SerializeToBuffer(before));

        EXPECT_FALSE(s.DeserializeFromBuffer(c.xml.data(), c.xml.size())) << c.what;
        EXPECT_FALSE(s.GetErrMessage().empty()) << c.what;
        std::string after;
        ASSERT_TRUE(s.SerializeToBuffer(after));
        EXPECT_EQ(after, before) << c.what;
        EXPECT_EQ(s.GetUsedIDs().size(), 2u) << c.what;
    }

    // One level less than the limit is fine.
    wxXmlSerializer s(wxT("o"), wxT("chart"), wxT("1.0"));
    // MaxNestingDepth - 1 objects inside the root element nest exactly MaxNestingDepth deep, and
    // that is accepted.
    const std::string deep = Doc(
        Nested(wxXmlSerializer::MaxNestingDepth - 1, "<object type=\"xsTestNode\">", "</object>"));
    EXPECT_TRUE(s.DeserializeFromBuffer(deep.data(), deep.size())) << s.GetErrMessage();
    EXPECT_EQ(CountItems(s), size_t(wxXmlSerializer::MaxNestingDepth - 1));
}

TEST(wxXmlSerializerTest, IdsAreFreshAndDistinctWhateverTheFileHolds)
{
    // The file gives ids 1 in the root block, 9 and then 3 twice on one object, 3 on its child,
    // and none on the last object. Reading must ignore all of these and number the objects 1, 2, 3
    // in depth-first order.
    const std::string xml = Doc("<chart_properties><object type=\"xsSerializable\">"
                                "<property name=\"id\" type=\"long\">1</property></object>"
                                "</chart_properties>"
                                "<object type=\"xsTestNode\">"
                                "<property name=\"id\" type=\"long\">9</property>"
                                "<property name=\"id\" type=\"long\">3</property>"
                                "<object type=\"xsTestNode\">"
                                "<property name=\"id\" type=\"long\">3</property></object>"
                                "</object>"
                                "<object type=\"xsTestNode\"/>",
                                "chart", "owner=\"o\" version=\"1.0\"");
    wxXmlSerializer s(wxT("o"), wxT("chart"), wxT("1.0"));
    ASSERT_TRUE(s.DeserializeFromBuffer(xml.data(), xml.size())) << s.GetErrMessage();
    EXPECT_EQ(s.GetRootItem()->GetId(), -1);
    SerializableList items;
    s.GetItems(nullptr, items, xsSerializable::searchDFS);
    std::vector<long> ids;
    for (xsSerializable* item : items) {
        ids.push_back(item->GetId());
        // Each id must also find its own item in the serializer's lookup.
        EXPECT_EQ(s.GetItem(item->GetId()), item);
    }
    EXPECT_EQ(ids, (std::vector<long>{1, 2, 3}));
    EXPECT_EQ(s.GetNewId(), 4);
}

// Values that do not parse, unknown keys and stray elements are not worth refusing a file
// for: the members get their default values, as when the file leaves them out.
TEST(wxXmlSerializerTest, ValueTextEndsAtACommentAndCdataIsRead)
{
    const std::string xml = Doc("<object type=\"xsTestAllTypes\">"
                                "<property name=\"id\" type=\"long\">5</property>"
                                "<property name=\"text\" type=\"string\">a&amp;b<!-- c -->d"
                                "</property>"
                                "<property name=\"text_def\" type=\"string\">"
                                "<![CDATA[<raw> & ]]></property>"
                                "</object>",
                                "chart", "owner=\"o\" version=\"1.0\"");
    wxXmlSerializer s(wxT("o"), wxT("chart"), wxT("1.0"));
    ASSERT_TRUE(s.DeserializeFromBuffer(xml.data(), xml.size())) << s.GetErrMessage();
    auto* item = wxDynamicCast(s.GetRootItem()->GetFirstChild(), xsTestAllTypes);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->m_sText, "a&b");
    EXPECT_EQ(item->m_sTextWithDefault, "<raw> & ");
}

TEST(wxXmlSerializerTest, ToleratesBadValuesAndUnknownParts)
{
    // Every value here fails to parse or is missing: "1,2" has two colour components, "1,5" uses a
    // comma in a double, "1.0" is one coordinate of a point, and the char is empty. The unnamed
    // property, the unknown key, the stray element, and the comment and unknown element after the
    // object must all be skipped.
    const std::string xml = Doc("<object type=\"xsTestAllTypes\">"
                                "<property name=\"id\" type=\"long\">5</property>"
                                "<property name=\"int\" type=\"int\">abc</property>"
                                "<property name=\"long\" type=\"long\"></property>"
                                "<property name=\"colour\" type=\"colour\">1,2</property>"
                                "<property name=\"pen\" type=\"pen\">garbage</property>"
                                "<property name=\"double\" type=\"double\">1,5</property>"
                                "<property name=\"realpoint\" type=\"realpoint\">1.0</property>"
                                "<property name=\"bool\" type=\"bool\">yes</property>"
                                "<property name=\"halign\" type=\"long\">left</property>"
                                "<property name=\"no-such-key\" type=\"int\">1</property>"
                                "<property type=\"int\">1</property>"
                                "<property name=\"char\" type=\"char\"/>"
                                "<stray>text</stray>"
                                "</object><!-- a comment --><other/>");
    wxXmlSerializer s(wxT("o"), wxT("chart"), wxT("1.0"));
    ASSERT_TRUE(s.DeserializeFromBuffer(xml.data(), xml.size())) << s.GetErrMessage();
    auto* item = wxDynamicCast(s.GetRootItem()->GetFirstChild(), xsTestAllTypes);
    ASSERT_NE(item, nullptr);
    // A freshly constructed object supplies the defaults, so the test follows any change to the
    // constructor.
    const xsTestAllTypes fresh;
    EXPECT_EQ(item->m_nInt, fresh.m_nInt);
    EXPECT_EQ(item->m_nLong, fresh.m_nLong);
    EXPECT_EQ(item->m_colour, fresh.m_colour);
    EXPECT_EQ(item->m_pen, fresh.m_pen);
    EXPECT_EQ(item->m_dDouble, fresh.m_dDouble);
    EXPECT_EQ(item->m_realPoint, fresh.m_realPoint);
    EXPECT_EQ(item->m_fBool, fresh.m_fBool);
    EXPECT_EQ(item->m_nAlign, fresh.m_nAlign);
    EXPECT_EQ(item->m_cChar, fresh.m_cChar);
}

TEST(wxXmlSerializerTest, ReadsFilesWithAByteOrderMarkAndWindowsLineEnds)
{
    // The three leading bytes are the UTF-8 byte order mark, and every line end in the document is
    // CR LF.
    std::string xml = "\xEF\xBB\xBF" + Doc("\r\n  <object type=\"xsTestNode\">\r\n    "
                                           "<property name=\"name\" type=\"string\">"
                                           "a\r\nb</property>\r\n  </object>\r\n");
    wxXmlSerializer s(wxT("o"), wxT("chart"), wxT("1.0"));
    ASSERT_TRUE(s.DeserializeFromBuffer(xml.data(), xml.size())) << s.GetErrMessage();
    auto* node = wxDynamicCast(s.GetRootItem()->GetFirstChild(), xsTestNode);
    ASSERT_NE(node, nullptr);
    // A raw line end in a file is a line feed; only an escaped CR stays a CR.
    EXPECT_EQ(node->m_sName, "a\nb");
}

TEST(wxXmlSerializerTest, RefusesFilesThatAreMissingOrTooLarge)
{
    TempDir dir;
    wxXmlSerializer s;
    EXPECT_FALSE(s.DeserializeFromXml(dir.Path("missing.xml")));
    // A folder's path is refused just like a missing file.
    EXPECT_FALSE(s.DeserializeFromXml(dir.GetPath()));

    // A sparse file of 300 MB: refused from its size, without reading it.
    const wxString huge = dir.Path("huge.xml");
    {
        wxFile f(huge, wxFile::write);
        ASSERT_TRUE(f.IsOpened());
        // Seeking past the end and writing one byte gives a file of 300 MiB plus one byte without
        // writing the data.
        ASSERT_NE(f.Seek(300LL * 1024 * 1024), wxInvalidOffset);
        ASSERT_EQ(f.Write("x", 1), 1u);
    }
    EXPECT_FALSE(s.DeserializeFromXml(huge));
    EXPECT_EQ(s.GetErrMessage(), "The file is too large.");

    // A stream that never ends is cut off at the limit.
    class EndlessStream : public wxInputStream
    {
    protected:
        size_t OnSysRead(void* buffer, size_t size) override
        {
            // Every call fills the whole buffer, so the stream never reports an end.
            memset(buffer, ' ', size);
            return size;
        }
    };
    const size_t oldLimit = wxXmlSerializer::GetMaxInputSize();
    // The limit is lowered to 1 MiB so the cut-off comes quickly. It is process-wide, so the old
    // value is restored afterwards.
    wxXmlSerializer::SetMaxInputSize(1024 * 1024);
    EndlessStream endless;
    EXPECT_FALSE(s.DeserializeFromXml(endless));
    EXPECT_EQ(s.GetErrMessage(), "The file is too large.");
    wxXmlSerializer::SetMaxInputSize(oldLimit);
}

// Whatever the writer writes, the reader takes: a tree that would make a document too deep
// or too large for reading is not written, and the file it would replace stays.
TEST(wxXmlSerializerTest, WritesNoDocumentThatReadingRefuses)
{
    TempDir dir;
    const int limit = wxXmlSerializer::MaxNestingDepth;
    const wxString target = dir.Path("diagram.xml");
    int refusedAt = 0;
    // The depths run from limit - 4 to limit. Trees at depths the reader accepts are read back,
    // and the first refused depth is recorded.
    for (int depth = limit - 4; depth <= limit; ++depth) {
        SCOPED_TRACE(depth);
        wxXmlSerializer s(wxT("o"), wxT("chart"), wxT("1.0"));
        xsSerializable* parent = nullptr;
        for (int i = 0; i < depth; ++i) {
            xsSerializable* node = new xsTestNode("n");
            // Each node is added under the previous one, so the tree is a single chain `depth`
            // levels deep below the root.
            s.AddItem(parent, node);
            parent = node;
        }
        std::string text;
        if (s.SerializeToBuffer(text)) {
            wxXmlSerializer reader(wxT("o"), wxT("chart"), wxT("1.0"));
            EXPECT_TRUE(reader.DeserializeFromBuffer(text.data(), text.size()))
                << reader.GetErrMessage();
            continue;
        }
        // A refused write leaves the buffer empty rather than partly filled.
        EXPECT_TRUE(text.empty());
        EXPECT_EQ(s.GetErrMessage(),
                  wxString::Format("The file would nest its elements %d deep, and a file nested "
                                   "deeper than %d levels cannot be read again.",
                                   depth + 2, limit));
        ASSERT_TRUE(dir.WriteFile("diagram.xml", "previous content"));
        // Saving to a file fails before anything is touched, so the previous content stays and no
        // other file is left in the folder.
        EXPECT_FALSE(s.SerializeToXml(target));
        EXPECT_EQ(dir.ReadFile(target), "previous content");
        EXPECT_EQ(FilesIn(dir.GetPath()), std::vector<wxString>{"diagram.xml"});
        if (!refusedAt)
            refusedAt = depth;
    }
    // Below the root, each node writes its name one level deeper than itself.
    EXPECT_EQ(refusedAt, limit - 1);

    std::unique_ptr<wxXmlSerializer> s(NewLayoutSerializer());
    BuildLayoutTree(*s);
    std::string text;
    ASSERT_TRUE(s->SerializeToBuffer(text));
    const size_t oldLimit = wxXmlSerializer::GetMaxInputSize();
    ASSERT_GT(text.size(), 1024u);
    ASSERT_NE(text.size() % 1024, 0u);
    // The limit is lowered to 1 KiB, below the size of the layout text, so the save must be
    // refused on size. The old limit is restored before the checks.
    wxXmlSerializer::SetMaxInputSize(1024);
    const bool written = s->SerializeToXml(target, xsWITHOUT_ROOT);
    wxXmlSerializer::SetMaxInputSize(oldLimit);
    EXPECT_FALSE(written);
    EXPECT_EQ(s->GetErrMessage(), wxString::Format("The file would take %.1f KiB, and a file "
                                                   "larger than 1 KiB cannot be read again.",
                                                   text.size() / 1024.0));
    EXPECT_EQ(dir.ReadFile(target), "previous content");
}

TEST(wxXmlSerializerTest, SavingReplacesTheFileOnlyAfterACompleteWrite)
{
    TempDir dir;
    std::unique_ptr<wxXmlSerializer> s(NewLayoutSerializer());
    BuildLayoutTree(*s);
    const wxString target = dir.Path("diagram.xml");
    ASSERT_TRUE(dir.WriteFile("diagram.xml", "previous content"));
    // A mode is set before saving so that the check below can show the replaced file keeps it.
    ASSERT_EQ(::chmod(target.fn_str(), 0640), 0);

    ASSERT_TRUE(s->SerializeToXml(target, xsWITH_ROOT)) << s->GetErrMessage();
    EXPECT_EQ(dir.ReadFile(target), ReadBytes(TestDataPath("serializer/layout.xml")));
    struct stat st;
    ASSERT_EQ(::stat(target.fn_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // Only the target is in the folder, so the save left no other file behind.
    EXPECT_EQ(FilesIn(dir.GetPath()), std::vector<wxString>{"diagram.xml"});

    // A write that fails half way (the file size limit stops it) keeps the old file.
    ASSERT_TRUE(dir.WriteFile("diagram.xml", "previous content"));
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // SIGXFSZ is ignored because its default action ends the process. With the signal ignored, a
    // write past the limit fails instead.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // A limit of 100 bytes is far below the layout document, so the write stops part way through.
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = s->SerializeToXml(target, xsWITH_ROOT);
    // The limit and the handler are restored before the checks, so a failing EXPECT cannot leave
    // them in place.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_FALSE(s->GetErrMessage().empty());
    EXPECT_EQ(dir.ReadFile(target), "previous content");
    EXPECT_EQ(FilesIn(dir.GetPath()), std::vector<wxString>{"diagram.xml"});

    // Folders that do not exist, and a folder in the way of the file.
    EXPECT_FALSE(s->SerializeToXml(dir.Path("no/such/folder/diagram.xml")));
    ASSERT_TRUE(wxFileName::Mkdir(dir.Path("taken")));
    // A folder stands where the file should go. The save fails and the folder is left as it was.
    EXPECT_FALSE(s->SerializeToXml(dir.Path("taken")));
    EXPECT_TRUE(wxFileName::DirExists(dir.Path("taken")));
    EXPECT_EQ(FilesIn(dir.GetPath()), std::vector<wxString>{"diagram.xml"});
}

TEST(wxXmlSerializerTest, StreamWriteFailureIsReported)
{
    class FailingStream : public wxOutputStream
    {
    protected:
        size_t OnSysWrite(const void*, size_t) override
        {
            // Every write fails and reports a stream error, so the serializer must notice from the
            // stream's state or from the count of zero.
            m_lasterror = wxSTREAM_WRITE_ERROR;
            return 0;
        }
    };
    wxXmlSerializer s;
    s.AddItem(static_cast<xsSerializable*>(nullptr), new xsTestNode("n"));
    FailingStream out;
    EXPECT_FALSE(s.SerializeToXml(out));
}

// A failed read says what kind of fault it met, so that a caller can tell the user.
TEST(wxXmlSerializerTest, AFailedReadSaysWhatWasWrong)
{
    const struct
    {
        const char* what;
        std::string xml;
        xsReadError::Kind kind;
        int line;
        const char* className;
    } cases[] = {
        {"empty", "", xsReadError::format, 0, ""},
        {"not XML", "\x89PNG\r\n\x1a\n", xsReadError::format, 0, ""},
        {"other root name", Doc("", "Mirvalo"), xsReadError::format, 0, ""},
        {"other version", Doc("", "chart", "owner=\"o\" version=\"2.0\""), xsReadError::format, 0,
         ""},
        {"cut off on its third line", Doc(std::string(kNode) + "\n<obj"), xsReadError::syntax, 3,
         ""},
        {"malformed on its second line",
         "<?xml version=\"1.0\"?>\n<chart owner=\"o\" version=\"1.0\"><a></b></chart>",
         xsReadError::syntax, 2, ""},
        {"unknown class", Doc(std::string(kNode) + "<object type=\"NoSuchShape\"/></object>"),
         xsReadError::unknownClass, 0, "NoSuchShape"},
        // Such a document, but one this reader refuses; its error text says why.
        {"document type declaration",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE chart>\n<chart owner=\"o\" version=\"1.0\"/>",
         xsReadError::none, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        wxXmlSerializer s(wxT("o"), wxT("chart"), wxT("1.0"));
        EXPECT_FALSE(s.DeserializeFromBuffer(c.xml.data(), c.xml.size()));
        EXPECT_EQ(s.GetReadError().kind, c.kind);
        EXPECT_EQ(s.GetReadError().line, c.line);
        EXPECT_EQ(s.GetReadError().className, c.className);
        EXPECT_FALSE(s.GetErrMessage().empty());
    }

    // A file that is not there; then a good read forgets the failure.
    TempDir dir;
    wxXmlSerializer s(wxT("o"), wxT("chart"), wxT("1.0"));
    EXPECT_FALSE(s.DeserializeFromXml(dir.Path("missing.xml")));
    // An unreadable file is reported as an input error.
    EXPECT_EQ(s.GetReadError().kind, xsReadError::input);
    const std::string good = Doc(std::string(kNode) + "</object>");
    EXPECT_TRUE(s.DeserializeFromBuffer(good.data(), good.size()));
    // A successful read clears both the kind and the message left by the failure before it.
    EXPECT_EQ(s.GetReadError().kind, xsReadError::none);
    EXPECT_TRUE(s.GetErrMessage().empty());

    // A diagram names the classes that are no shapes, or not accepted there.
    wxSFDiagramManager diagram;
    const std::string notAShape =
        "<chart owner=\"wxShapeFramework\" version=\"1.0\"><object type=\"xsTestNode\"/></chart>";
    // A diagram accepts only shapes, so a serializable class that is not a shape is reported as an
    // unknown class, with its name given.
    EXPECT_FALSE(diagram.DeserializeFromBuffer(notAShape.data(), notAShape.size()));
    EXPECT_EQ(diagram.GetReadError().kind, xsReadError::unknownClass);
    EXPECT_EQ(diagram.GetReadError().className, "xsTestNode");
    const std::string otherRoot = Doc("", "Mirvalo");
    EXPECT_FALSE(diagram.DeserializeFromBuffer(otherRoot.data(), otherRoot.size()));
    EXPECT_EQ(diagram.GetReadError().kind, xsReadError::format);
}
