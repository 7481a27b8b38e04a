/*
 * Tests that BitmapShape keeps its picture path relative to the static BitmapShape::BaseDirectory,
 * and that reloading keeps the stored path and the shape's size. Each test gets a fresh temporary
 * tree. It holds project/img/logo.png at 64 by 32, and outside.png at 20 by 10 beside the project
 * folder. SetUp points BaseDirectory at the project folder.
 */
#include "model/BitmapShape.h"

#include "ModelTestUtils.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/filename.h>

namespace
{
class BitmapShapeTest : public ::testing::Test
{
protected:
    TempDir m_dir;

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.IsOk());
        ASSERT_TRUE(wxMkdir(m_dir.Path("project")));
        ASSERT_TRUE(wxMkdir(m_dir.Path("project/img")));
        ASSERT_TRUE(WritePicture(m_dir.Path("project/img/logo.png"), 64, 32));
        ASSERT_TRUE(WritePicture(m_dir.Path("outside.png"), 20, 10));
        // BaseDirectory is static and shared by every shape, so it is reset here.
        // ReloadLooksUnderTheCurrentBaseDirectory changes it, and later tests rely on this reset.
        BitmapShape::BaseDirectory = m_dir.Path("project");
    }
};
}

TEST_F(BitmapShapeTest, PathsAreStoredRelativeToTheBaseDirectory)
{
    struct Case
    {
        wxString given;
        wxString stored;
        bool loads;
    };
    const wxString sep = wxFileName::GetPathSeparator();
    // Relative, absolute and dotted inputs all end up stored as img/logo.png. outside.png lies one
    // level above the base, so it is stored with a leading "..". A missing file still stores its
    // path but makes CreateFromFile return false.
    const Case cases[] = {
        {"img/logo.png", "img" + sep + "logo.png", true},
        {m_dir.Path("project/img/logo.png"), "img" + sep + "logo.png", true},
        {m_dir.Path("project/img/../img/logo.png"), "img" + sep + "logo.png", true},
        {m_dir.Path("outside.png"), ".." + sep + "outside.png", true},
        {"img/missing.png", "img" + sep + "missing.png", false},
        // Made relative, an empty path would name the base directory.
        {"", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        BitmapShape shape;
        EXPECT_EQ(shape.CreateFromFile(c.given), c.loads);
        EXPECT_EQ(shape.GetBitmapPath(), c.stored);
    }
}

TEST_F(BitmapShapeTest, ReloadShowsThePictureAtTheShapesSize)
{
    BitmapShape shape;
    ASSERT_TRUE(shape.CreateFromFile("img/logo.png"));
    EXPECT_EQ(shape.GetRectSize(), wxRealPoint(64, 32));
    // The size is set away from the picture's 64 by 32 so the reload below can show that the
    // shape's size wins.
    shape.SetRectSize(100, 50);

    // The file is rewritten at 400 by 400, so a reload that took the picture's size would fail the
    // 100 by 50 check.
    ASSERT_TRUE(WritePicture(m_dir.Path("project/img/logo.png"), 400, 400));
    shape.ReloadBitmap(shape.GetBitmapPath());
    EXPECT_TRUE(shape.IsPictureLoaded());
    EXPECT_EQ(shape.GetRectSize(), wxRealPoint(100, 50));
}

TEST_F(BitmapShapeTest, ReloadLooksUnderTheCurrentBaseDirectory)
{
    BitmapShape shape;
    ASSERT_TRUE(shape.CreateFromFile("img/logo.png"));
    const wxString stored = shape.GetBitmapPath();

    // Another project opened elsewhere, with the same relative picture.
    ASSERT_TRUE(wxMkdir(m_dir.Path("moved")));
    ASSERT_TRUE(wxMkdir(m_dir.Path("moved/img")));
    ASSERT_TRUE(WritePicture(m_dir.Path("moved/img/logo.png"), 30, 30));
    // The same stored relative path now resolves under moved, where a picture of that name exists.
    BitmapShape::BaseDirectory = m_dir.Path("moved");
    shape.SetRectSize(64, 32);
    shape.ReloadBitmap(stored);
    EXPECT_TRUE(shape.IsPictureLoaded());
    EXPECT_EQ(shape.GetBitmapPath(), stored);

    // nowhere is never created, so this reload fails. The path and the 64 by 32 size must still
    // survive.
    BitmapShape::BaseDirectory = m_dir.Path("nowhere");
    shape.ReloadBitmap(stored);
    EXPECT_FALSE(shape.IsPictureLoaded());
    EXPECT_EQ(shape.GetBitmapPath(), stored) << "keeps naming the missing picture";
    EXPECT_EQ(shape.GetRectSize(), wxRealPoint(64, 32));
}

TEST_F(BitmapShapeTest, ReloadWithoutPictureKeepsAnEmptyPathAndTheSize)
{
    BitmapShape shape;
    shape.SetRectSize(80, 40);
    shape.ReloadBitmap(shape.GetBitmapPath());
    EXPECT_EQ(shape.GetBitmapPath(), "");
    EXPECT_EQ(shape.GetRectSize(), wxRealPoint(80, 40));
}

TEST_F(BitmapShapeTest, ReloadDoesNotMoveNestedShapes)
{
    BitmapShape shape;
    ASSERT_TRUE(shape.CreateFromFile("img/logo.png"));
    shape.SetRectSize(128, 64);
    BitmapShape* child = new BitmapShape();
    child->SetRelativePosition(10, 10);
    shape.AddChild(child);

    // Reloading twice would reveal any drift that builds up in the child's relative position or in
    // the shape's size.
    shape.ReloadBitmap(shape.GetBitmapPath());
    shape.ReloadBitmap(shape.GetBitmapPath());
    EXPECT_EQ(child->GetRelativePosition(), wxRealPoint(10, 10));
    EXPECT_EQ(shape.GetRectSize(), wxRealPoint(128, 64));
}
