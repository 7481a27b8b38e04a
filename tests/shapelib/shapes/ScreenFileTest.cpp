// Reference screen files: read, written again and compared element by element; and the
// rules of reading (fresh ids, refusals that leave the diagram alone).

#include "ScreenClasses.h"
#include "XmlCompare.h"

#include "shapelib/wxSFDiagramManager.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include <cmath>
#include <set>

namespace
{
void EnsureImageHandlers()
{
    // Installing the handlers only when no PNG handler is present keeps repeated calls from adding
    // the whole set a second time.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxInitAllImageHandlers();
}

// Pictures in the fixtures are named relative to the fixture folder.
class InFixtureFolder
{
public:
    // The working directory is process-wide: while this object lives, every relative picture path,
    // such as img/logo_pressed.png, resolves against the demo fixture folder, and the destructor
    // puts back the previous directory.
    InFixtureFolder() : m_previous(wxGetCwd()) { wxSetWorkingDirectory(TestDataPath(wxT("demo"))); }
    ~InFixtureFolder() { wxSetWorkingDirectory(m_previous); }

private:
    wxString m_previous;
};

std::string Saved(wxSFDiagramManager& manager)
{
    std::string xml;
    // A failed write is recorded as a test failure, but whatever text was produced is still
    // returned, so the callers go on to compare it.
    EXPECT_TRUE(manager.SerializeToBuffer(xml));
    return xml;
}

// The reference file as we write it: alignment values are plain numbers, so the default
// ones are left out.
std::string ExpectedFrom(const wxString& file)
{
    wxXmlDocument doc;
    EXPECT_TRUE(doc.Load(file));
    // The halign properties are removed from the reference before it is described, so the
    // comparison does not depend on them.
    RemoveProperties(doc.GetRoot(), wxT("halign"));
    return DescribeElements(doc.GetRoot());
}

// Pre-order walk: a child's id is pushed before its own children's ids, so the vector follows
// document order. The id of the item passed in is not included.
void CollectIds(xsSerializable* item, std::vector<long>& ids)
{
    for (xsSerializable* child : item->GetChildrenList()) {
        ids.push_back(child->GetId());
        CollectIds(child, ids);
    }
}
}

class ScreenFile : public ::testing::TestWithParam<const char*>
{
};

TEST_P(ScreenFile, ReadAndWrittenAgainMatchesTheReferenceElementByElement)
{
    EnsureImageHandlers();
    InFixtureFolder folder;
    // Fixture names are given as UTF-8 because one of them has a non-ASCII letter.
    const wxString file = TestDataPath(wxString::FromUTF8(GetParam()));

    wxSFDiagramManager manager;
    ASSERT_TRUE(manager.DeserializeFromXml(file)) << manager.GetErrMessage();
    // A diagram that has just been read must not count as modified.
    EXPECT_FALSE(manager.IsModified());

    EXPECT_EQ(ExpectedFrom(file), DescribeDocument(Saved(manager)));
}

INSTANTIATE_TEST_SUITE_P(Reference, ScreenFile,
                         ::testing::Values("demo/Übersicht-1.screen", "demo/Menu_page-2.screen",
                                           "demo/Screen_3-3.screen"));

TEST(ScreenFileRead, KeepsStoredSizesOfPicturesWhetherOrNotTheyLoad)
{
    EnsureImageHandlers();
    // From the fixture folder the pictures load; from elsewhere they do not.
    for (bool inFolder : {true, false}) {
        SCOPED_TRACE(inFolder ? "pictures found" : "pictures missing");
        // The folder guard lives in a pointer so that only the first pass changes directory; the
        // guard is reset at the end of that iteration.
        std::unique_ptr<InFixtureFolder> folder;
        if (inFolder)
            folder = std::make_unique<InFixtureFolder>();
        wxSFDiagramManager manager;
        ASSERT_TRUE(manager.DeserializeFromXml(TestDataPath(wxT("demo/Menu_page-2.screen"))));
        ShapeList bitmaps;
        manager.GetShapes(CLASSINFO(BitmapShape), bitmaps);
        ASSERT_EQ(1u, bitmaps.GetCount());
        // The static cast holds because GetShapes was filtered by BitmapShape's class info.
        auto* bitmap = static_cast<BitmapShape*>(bitmaps.GetFirst()->GetData());
        EXPECT_EQ(inFolder, bitmap->IsPictureLoaded());
        // Size, path and style come from the file and must be the same whether or not the picture
        // was found, so saving again does not lose them.
        EXPECT_EQ(wxRealPoint(128, 64), bitmap->GetRectSize());
        EXPECT_EQ(wxT("img/logo_pressed.png"), bitmap->GetBitmapPath());
        EXPECT_EQ(2431, bitmap->GetStyle());
    }
}

TEST(ScreenFileRead, GivesFreshIdsInDocumentOrder)
{
    const wxString file = TestDataPath(wxT("demo/Übersicht-1.screen"));
    wxSFDiagramManager manager;
    ASSERT_TRUE(manager.DeserializeFromXml(file));
    std::vector<long> first;
    CollectIds(manager.GetRootItem(), first);
    // The file holds 11 shapes, numbered 1 to 11 in visiting order whatever ids the file stored.
    ASSERT_EQ(11u, first.size());
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(static_cast<long>(i + 1), first[i]);

    // Read once more into the same diagram: the file's ids are taken already.
    ASSERT_TRUE(manager.DeserializeFromXml(file));
    std::vector<long> all;
    CollectIds(manager.GetRootItem(), all);
    // After the second read the same 11 shapes appear again, giving 22 ids that are all distinct,
    // and each id finds its own shape.
    ASSERT_EQ(22u, all.size());
    EXPECT_EQ(22u, std::set<long>(all.begin(), all.end()).size());
    for (long id : all) {
        ASSERT_NE(nullptr, manager.FindShape(id));
        EXPECT_EQ(id, manager.FindShape(id)->GetId());
    }
}

TEST(ScreenFileRead, IdsAreFreshAndDistinctWhateverTheFileHolds)
{
    // The root's id in a chart_properties block, an object with a second id, and ids that
    // repeat or are invalid.
    const std::string xml =
        "<chart><chart_properties><object type=\"xsSerializable\">"
        "<property name=\"id\" type=\"long\">1</property></object></chart_properties>"
        "<object type=\"wxSFRectShape\"><property name=\"id\" type=\"long\">7</property>"
        "<property name=\"id\" type=\"long\">2</property></object>"
        "<object type=\"wxSFRectShape\"><property name=\"id\" type=\"long\">2</property>"
        "<object type=\"wxSFTextShape\"><property name=\"id\" type=\"long\">-1</property>"
        "</object></object></chart>";
    wxSFDiagramManager manager;
    ASSERT_TRUE(manager.DeserializeFromBuffer(xml.data(), xml.size())) << manager.GetErrMessage();
    // Worked case: the id in chart_properties does not reach the root, which stays -1. The first
    // rectangle, with ids 7 and 2, gets 1; the second, which repeats 2, gets 2; the text, with -1,
    // gets 3; so the next free id is 4.
    EXPECT_EQ(-1, manager.GetRootItem()->GetId());
    std::vector<long> ids;
    CollectIds(manager.GetRootItem(), ids);
    EXPECT_EQ((std::vector<long>{1, 2, 3}), ids);
    for (long id : ids)
        EXPECT_EQ(id, manager.FindShape(id)->GetId());
    EXPECT_EQ(4, manager.GetNewId());
}

TEST(ScreenFileRead, EmptyTextComesBackEmpty)
{
    wxSFDiagramManager manager;
    auto* text = static_cast<wxSFTextShape*>(
        manager.AddShape(new wxSFTextShape(), nullptr, wxPoint(5, 5), sfINITIALIZE));
    ASSERT_NE(nullptr, text);
    // The text is set empty explicitly; the written property must be an empty element, and reading
    // it back must give an empty string.
    text->SetText(wxEmptyString);
    const std::string xml = Saved(manager);
    EXPECT_NE(std::string::npos, xml.find("<property name=\"text\" type=\"string\"></property>"))
        << xml;

    wxSFDiagramManager reread;
    ASSERT_TRUE(reread.DeserializeFromBuffer(xml.data(), xml.size()));
    ShapeList texts;
    reread.GetShapes(CLASSINFO(wxSFTextShape), texts);
    ASSERT_EQ(1u, texts.GetCount());
    EXPECT_EQ(wxString(), static_cast<wxSFTextShape*>(texts.GetFirst()->GetData())->GetText());
}

TEST(ScreenFileRead, PictureThatMayNotScaleKeepsItsStyle)
{
    EnsureImageHandlers();
    wxSFDiagramManager manager;
    auto* bitmap = static_cast<BitmapShape*>(
        manager.AddShape(new BitmapShape(), nullptr, wxPoint(0, 0), sfINITIALIZE));
    ASSERT_TRUE(bitmap->CreateFromFile(TestDataPath(wxT("demo/img/logo.png"))));
    // Turning scaling off must not clear sfsSIZE_CHANGE, as the assertion checks; the round trip
    // must keep the whole style value, leave scaling off and keep the 64 x 32 rectangle.
    bitmap->EnableScale(false);
    const long style = bitmap->GetStyle();
    ASSERT_TRUE(bitmap->ContainsStyle(wxSFShapeBase::sfsSIZE_CHANGE));

    const std::string xml = Saved(manager);
    wxSFDiagramManager reread;
    ASSERT_TRUE(reread.DeserializeFromBuffer(xml.data(), xml.size()));
    ShapeList bitmaps;
    reread.GetShapes(CLASSINFO(BitmapShape), bitmaps);
    ASSERT_EQ(1u, bitmaps.GetCount());
    auto* loaded = static_cast<BitmapShape*>(bitmaps.GetFirst()->GetData());
    EXPECT_TRUE(loaded->IsPictureLoaded());
    EXPECT_FALSE(loaded->CanScale());
    EXPECT_EQ(style, loaded->GetStyle());
    EXPECT_EQ(wxRealPoint(64, 32), loaded->GetRectSize());
}

struct RefusedInput
{
    const char* what;
    const char* xml;
    // Restrict the diagram's accepted classes to wxSFRectShape: 1 all shapes, 2 top level.
    int restrict;
};

class RefusedRead : public ::testing::TestWithParam<RefusedInput>
{
};

TEST_P(RefusedRead, LeavesTheDiagramAsItWas)
{
    const RefusedInput& input = GetParam();
    wxSFDiagramManager manager;
    // The one rectangle gets id 1; the modified flag is then cleared so the snapshot and later
    // checks start from an unmodified diagram.
    ASSERT_NE(nullptr, manager.AddShape(new wxSFRectShape(), nullptr, wxPoint(1, 2), sfINITIALIZE));
    if (input.restrict == 1) {
        manager.ClearAcceptedShapes();
        manager.AcceptShape(wxT("wxSFRectShape"));
    } else if (input.restrict == 2) {
        manager.ClearAcceptedTopShapes();
        manager.AcceptTopShape(wxT("wxSFRectShape"));
    }
    manager.SetModified(false);
    const std::string before = Saved(manager);

    const std::string xml = input.xml;
    EXPECT_FALSE(manager.DeserializeFromBuffer(xml.data(), xml.size())) << input.what;
    EXPECT_FALSE(manager.GetErrMessage().empty());
    // A refused read must leave the serialized diagram byte for byte as it was, with one child and
    // a non-empty error message.
    EXPECT_EQ(before, Saved(manager));
    EXPECT_EQ(1u, manager.GetRootItem()->GetChildrenList().GetCount());
    manager.SetModified(false);
    // A new shape still gets the next free id.
    wxSFShapeBase* next =
        manager.AddShape(new wxSFRectShape(), nullptr, wxPoint(0, 0), sfINITIALIZE);
    // Id 2 shows that objects of the refused file, including any built before the refusal, did not
    // use up ids.
    EXPECT_EQ(2, next->GetId());
}

// In the two restriction cases the accepted rectangle comes before the text shape, yet it is not
// kept either: the whole read is refused.
INSTANTIATE_TEST_SUITE_P(
    Inputs, RefusedRead,
    ::testing::Values(
        RefusedInput{"unknown class", "<chart><object type=\"NoSuchShape\"/></chart>", 0},
        RefusedInput{"unknown class deep inside",
                     "<chart><object type=\"wxSFRectShape\"><object type=\"wxSFRectShape\">"
                     "<object type=\"NoSuchShape\"/></object></object></chart>",
                     0},
        RefusedInput{"serializable that is no shape",
                     "<chart><object type=\"xsSerializable\"/></chart>", 0},
        RefusedInput{"class not accepted",
                     "<chart><object type=\"wxSFRectShape\"/>"
                     "<object type=\"wxSFTextShape\"/></chart>",
                     1},
        RefusedInput{"class not accepted at top level",
                     "<chart><object type=\"wxSFRectShape\"/>"
                     "<object type=\"wxSFTextShape\"/></chart>",
                     2},
        RefusedInput{"another root", "<root><object type=\"wxSFRectShape\"/></root>", 0},
        RefusedInput{"not XML", "<chart><object type=", 0}, RefusedInput{"empty", "", 0}));

// Here, unlike the top-level restriction case, the text shape is nested inside a rectangle, so
// narrowing only the top-level classes lets it be read.
TEST(ScreenFileRead, ChildClassAcceptedInsideButNotAtTopLevelIsRead)
{
    wxSFDiagramManager manager;
    manager.ClearAcceptedTopShapes();
    manager.AcceptTopShape(wxT("wxSFRectShape"));
    const std::string xml = "<chart><object type=\"wxSFRectShape\">"
                            "<object type=\"wxSFTextShape\"/></object></chart>";
    EXPECT_TRUE(manager.DeserializeFromBuffer(xml.data(), xml.size())) << manager.GetErrMessage();
    ShapeList texts;
    manager.GetShapes(CLASSINFO(wxSFTextShape), texts);
    EXPECT_EQ(1u, texts.GetCount());
}

TEST(ScreenFileRead, MissingFileFails)
{
    wxSFDiagramManager manager;
    EXPECT_FALSE(manager.DeserializeFromXml(TestDataPath(wxT("demo/no-such.screen"))));
    // A failed open must leave the diagram empty.
    EXPECT_TRUE(manager.IsEmpty());
}

TEST(ScreenFileRead, OutsideValuesLoadAndDrawSafely)
{
    std::string xml = "<chart owner=\"wxShapeFramework\" version=\"1.0\">";
    const char* positions[] = {"NAN,NAN", "INF,-INF", "1e308,-1e308", "-5,7"};
    const char* sizes[] = {"-10.000000,-3.000000", "NAN,INF", "1e300,1e300", "20,20"};
    for (const char* pos : positions) {
        for (const char* size : sizes) {
            for (const char* type : {"wxSFRectShape", "wxSFTextShape", "wxSFBitmapShape"}) {
                // Each shape gets a position and size from the lists, an out-of-range halign of
                // 99, an infinite hborder and a picture path that does not exist.
                xml += std::string("<object type=\"") + type +
                       "\">"
                       "<property name=\"relative_position\" type=\"realpoint\">" +
                       pos + "</property><property name=\"size\" type=\"realpoint\">" + size +
                       "</property><property name=\"halign\" type=\"long\">99</property>"
                       "<property name=\"hborder\" type=\"double\">INF</property>"
                       "<property name=\"path\" type=\"string\">/no/such/picture.png"
                       "</property></object>";
            }
        }
    }
    // A long text too (the XML parser itself is slow on one very long text node, so the
    // megabyte case is covered by the canvas tests through SetText).
    xml += "<object type=\"wxSFTextShape\"><property name=\"text\" type=\"string\">" +
           std::string(128 * 1024, 'w') + "</property></object></chart>";

    wxSFDiagramManager manager;
    ASSERT_TRUE(manager.DeserializeFromBuffer(xml.data(), xml.size())) << manager.GetErrMessage();
    ShapeList shapes;
    manager.GetShapes(nullptr, shapes);
    // 4 positions times 4 sizes times 3 classes gives 48 shapes, plus the long text makes 49.
    ASSERT_EQ(4u * 4u * 3u + 1u, shapes.GetCount());

    wxBitmap bitmap(300, 300, 24);
    wxMemoryDC dc(bitmap);
    for (wxSFShapeBase* shape : shapes) {
        const wxRealPoint pos = shape->GetRelativePosition();
        EXPECT_TRUE(std::isfinite(pos.x) && std::isfinite(pos.y));
        // Positions must come out finite, an unknown halign is read as halignNONE, and rectangle
        // sizes must be non-negative with a finite width.
        EXPECT_EQ(wxSFShapeBase::halignNONE, shape->GetHAlign());
        if (auto* rect = dynamic_cast<wxSFRectShape*>(shape)) {
            EXPECT_GE(rect->GetRectSize().x, 0);
            EXPECT_GE(rect->GetRectSize().y, 0);
            EXPECT_TRUE(std::isfinite(rect->GetRectSize().x));
        }
        if (auto* bitmapShape = dynamic_cast<wxSFBitmapShape*>(shape)) {
            EXPECT_FALSE(bitmapShape->IsPictureLoaded());
        }
        // Each shape is drawn, scaled by 1e300, updated and drawn again; the test only requires
        // this to finish and the diagram to serialize afterwards.
        shape->Draw(dc);
        shape->Scale(1e300, 1e300);
        shape->Update();
        shape->Draw(dc);
    }
    // The bitmap is taken out of the DC before both go out of scope.
    dc.SelectObject(wxNullBitmap);
    std::string again;
    EXPECT_TRUE(manager.SerializeToBuffer(again));
}

TEST(ScreenFileRead, ClonesCarryEverythingAndOutliveTheirSource)
{
    EnsureImageHandlers();
    InFixtureFolder folder;
    auto source = std::make_unique<wxSFDiagramManager>();
    ASSERT_TRUE(source->DeserializeFromXml(TestDataPath(wxT("demo/Übersicht-1.screen"))));
    const std::string original = Saved(*source);

    // Each top-level shape cloned (children included) into a new diagram; the source goes.
    wxSFDiagramManager copy;
    for (xsSerializable* item : source->GetRootItem()->GetChildrenList()) {
        // Clone's result is cast to xsSerializable and then to a shape; a clone that is not a
        // shape fails the test.
        auto* clone = dynamic_cast<wxSFShapeBase*>(static_cast<xsSerializable*>(item->Clone()));
        ASSERT_NE(nullptr, clone);
        copy.AddShape(clone, nullptr, wxPoint(0, 0), sfINITIALIZE);
        // The position is set after AddShape, which places the clone at (0, 0), so that the copy's
        // output matches the original's.
        clone->SetRelativePosition(dynamic_cast<wxSFShapeBase*>(item)->GetRelativePosition());
    }
    // The source is destroyed before the comparison, so the clones must not depend on anything the
    // source diagram owns.
    source.reset();
    EXPECT_EQ(DescribeDocument(original), DescribeDocument(Saved(copy)));

    // With cloning off there is no copy.
    ShapeList texts;
    copy.GetShapes(CLASSINFO(TextShape), texts);
    ASSERT_FALSE(texts.IsEmpty());
    // With cloning turned off, Clone must return null instead of a copy.
    texts.GetFirst()->GetData()->EnableCloning(false);
    EXPECT_EQ(nullptr, texts.GetFirst()->GetData()->Clone());
}
