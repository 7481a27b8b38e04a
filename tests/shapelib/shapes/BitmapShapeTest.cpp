// Loading pictures: by content, and every way a picture can be unusable.

#include "PictureFiles.h"

#include "shapelib/wxSFBitmapShape.h"
#include "shapelib/wxSFDiagramManager.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>

namespace
{
// Converts to a wxImage to read one pixel's red, green and blue, ignoring any alpha.
wxColour PixelAt(const wxBitmap& bitmap, int x, int y)
{
    const wxImage image = bitmap.ConvertToImage();
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// Draws the shape alone onto white and returns the picture.
wxBitmap DrawnAlone(wxSFShapeBase& shape, int width, int height)
{
    // Clearing with white gives a known background for every pixel the shape leaves untouched.
    wxBitmap bitmap(width, height, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    shape.Draw(dc);
    // Deselecting the bitmap ends drawing into it before it is returned and read.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}
}

TEST(BitmapShape, LoadsPicturesByContent)
{
    TempDir dir;
    // One 40 by 20 PNG in the colour (0, 128, 0) is written under three names.
    const std::string png = PictureFiles::Png(40, 20, 0, 128, 0);
    // The extension does not decide: a PNG named .bmp and one without extension load too.
    for (const char* name : {"green.png", "green.bmp", "green"}) {
        ASSERT_TRUE(dir.WriteFile(name, png));
        wxSFBitmapShape shape;
        EXPECT_TRUE(shape.CreateFromFile(dir.Path(name))) << name;
        EXPECT_TRUE(shape.IsPictureLoaded());
        // A loaded picture sets the shape's size to the picture's own 40 by 20.
        EXPECT_EQ(wxRealPoint(40, 20), shape.GetRectSize());
        // Pixel (10, 10) must show the picture's green and not the white background.
        EXPECT_EQ(wxColour(0, 128, 0), PixelAt(DrawnAlone(shape, 60, 40), 10, 10)) << name;
    }
    // Asking for another type still finds the picture.
    wxSFBitmapShape shape;
    EXPECT_TRUE(shape.CreateFromFile(dir.Path("green.png"), wxBITMAP_TYPE_BMP));
    // And the shape's own reference pictures.
    EXPECT_TRUE(shape.CreateFromFile(TestDataPath(wxT("demo/img/logo.png"))));
    // The reference logo sets the size to its 64 by 32.
    EXPECT_EQ(wxRealPoint(64, 32), shape.GetRectSize());
}

TEST(BitmapShape, UnusablePicturesShowTheFailedLook)
{
    TempDir dir;
    const std::string png = PictureFiles::Png(40, 20, 0, 128, 0);
    struct Case
    {
        const char* name;
        std::string bytes;
        bool write;
    };
    // Every case must fail to load: a missing file, a directory, text, empty and truncated files,
    // headers claiming huge or zero sizes, and damaged data for each picture decoder.
    const Case cases[] = {
        {"missing.png", "", false},
        {"text.png", "this is not a picture\n", true},
        {"empty.png", "", true},
        {"truncated.png", png.substr(0, png.size() / 2), true},
        {"huge.png", PictureFiles::PngHeaderOnly(20000, 20000), true},
        {"wide.png", PictureFiles::PngHeaderOnly(100000, 1), true},
        {"zero.png", PictureFiles::PngHeaderOnly(0, 10), true},
        {"huge.bmp", PictureFiles::BmpHeaderOnly(30000, -30000), true},
        // Files that once crashed, stalled or exhausted the toolkit's decoders.
        {"maximum-0.pnm", std::string("P5\n2 2\n0\n\0\0\0\0", 13), true},
        {"bad-code.gif", PictureFiles::GifRaw(8, 8, "\x3C"), true},
        {"short-data.gif", PictureFiles::GifRaw(8, 8, "\x04"), true},
        {"width-0.gif", PictureFiles::GifRaw(0, 8, "\x3C"), true},
        {"hidden-frame.gif", PictureFiles::GifFrameInsideControlExtension(60000, 60000), true},
        {"huge-text.png",
         PictureFiles::PngWithChunk(png, "tEXt", 0x7FFFFFF0ul, std::string("Comment\0x", 9)), true},
        {"two-widths.tif", PictureFiles::Tiff(8, 8, 60000), true},
        {"many-scans.jpg", PictureFiles::ProgressiveJpeg(3000), true},
        {"move-past-the-end.bmp", PictureFiles::RunLengthBmp(std::string("\0\2\0\x7F\1\5", 6)),
         true},
        {"run-past-the-end.bmp",
         PictureFiles::RunLengthBmp(std::string("\0\xFF", 2) + std::string(256, '\x20')), true},
        {"data-past-the-picture.png", PictureFiles::PngOfCompressedZeros(1024), true},
        {"long-lines.pcx", PictureFiles::Pcx(1, 8192, 3, 65535, std::string("\xFF\x00", 2)), true},
        {"tiles-naming-one-block.tif", PictureFiles::TiffSharingOneBlock(1024, 1024, 16, 1 << 16),
         true},
        {"strips-naming-one-block.tif", PictureFiles::TiffSharingOneBlock(64, 8192, 0, 1 << 16),
         true},
        {"restart-after-every-block.jpg", PictureFiles::ProgressiveJpeg(64, 1024, true, 3), true},
        {"folder", "", false},
    };
    // Writing folder/x creates the folder directory, so the last case points the shape at a
    // directory instead of a file.
    ASSERT_TRUE(dir.WriteFile("folder/x", "x"));

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.write) {
            ASSERT_TRUE(dir.WriteFile(c.name, c.bytes));
        }
        wxSFBitmapShape shape;
        // At (5, 5) with the 100 by 50 size left after a failure, the frame's left edge runs along
        // x 5 from y 5 to 55, so (5, 30) lies on it and (12, 40) lies inside.
        shape.SetRelativePosition(5, 5);
        EXPECT_FALSE(shape.CreateFromFile(dir.Path(c.name), wxBITMAP_TYPE_ANY));
        EXPECT_FALSE(shape.IsPictureLoaded());
        // The path is kept, so a later reload finds the picture once it is there.
        EXPECT_EQ(dir.Path(c.name), shape.GetBitmapPath());
        EXPECT_EQ(wxRealPoint(100, 50), shape.GetRectSize());
        // The failed look: a red frame on white.
        const wxBitmap drawn = DrawnAlone(shape, 120, 70);
        EXPECT_EQ(*wxRED, PixelAt(drawn, 5, 30));
        EXPECT_EQ(*wxWHITE, PixelAt(drawn, 12, 40));
    }

    wxSFBitmapShape empty;
    // An empty path and a null XPM are refused as well.
    EXPECT_FALSE(empty.CreateFromFile(wxEmptyString));
    EXPECT_FALSE(empty.CreateFromXPM(nullptr));
}

TEST(BitmapShape, RescaledPictureFollowsTheShapeSize)
{
    TempDir dir;
    ASSERT_TRUE(dir.WriteFile("blue.png", PictureFiles::Png(10, 10, 0, 0, 255)));
    wxSFBitmapShape shape;
    ASSERT_TRUE(shape.CreateFromFile(dir.Path("blue.png")));
    // Scaling by 4 and 2 turns the 10 by 10 picture into 40 by 20; the picture must cover (38, 18)
    // and leave (41, 21) white.
    shape.Scale(4, 2);
    EXPECT_EQ(wxRealPoint(40, 20), shape.GetRectSize());
    const wxBitmap drawn = DrawnAlone(shape, 60, 40);
    EXPECT_EQ(wxColour(0, 0, 255), PixelAt(drawn, 38, 18));
    EXPECT_EQ(*wxWHITE, PixelAt(drawn, 41, 21));

    // A copy holds its own picture.
    wxSFBitmapShape copy(shape);
    EXPECT_TRUE(copy.IsPictureLoaded());
    EXPECT_EQ(wxColour(0, 0, 255), PixelAt(DrawnAlone(copy, 60, 40), 1, 1));
}

TEST(BitmapShape, ReadDiagramDrawsItsPicturesAtTheStoredSize)
{
    TempDir dir;
    ASSERT_TRUE(dir.WriteFile("green.png", PictureFiles::Png(10, 10, 0, 128, 0)));
    wxSFDiagramManager manager;
    auto* shape = static_cast<wxSFBitmapShape*>(
        manager.AddShape(new wxSFBitmapShape(), nullptr, wxPoint(0, 0), sfINITIALIZE));
    ASSERT_TRUE(shape->CreateFromFile(dir.Path("green.png")));
    shape->Scale(4, 2);
    std::string xml;
    // The buffer holds the scaled 40 by 20 size, which the rereading manager must use instead of
    // the file's 10 by 10.
    ASSERT_TRUE(manager.SerializeToBuffer(xml));

    wxSFDiagramManager reread;
    ASSERT_TRUE(reread.DeserializeFromBuffer(xml.data(), xml.size()));
    ShapeList shapes;
    reread.GetShapes(CLASSINFO(wxSFBitmapShape), shapes);
    ASSERT_EQ(1u, shapes.GetCount());
    auto* loaded = static_cast<wxSFBitmapShape*>(shapes.GetFirst()->GetData());
    EXPECT_EQ(wxRealPoint(40, 20), loaded->GetRectSize());
    // A copy made before the picture was first needed shows it too.
    wxSFBitmapShape copy(*loaded);
    // Both the loaded shape and its copy must show the picture, report it loaded after drawing and
    // keep the stored size.
    for (wxSFBitmapShape* s : {loaded, &copy}) {
        const wxBitmap drawn = DrawnAlone(*s, 60, 40);
        EXPECT_EQ(wxColour(0, 128, 0), PixelAt(drawn, 38, 18));
        EXPECT_EQ(*wxWHITE, PixelAt(drawn, 41, 21));
        EXPECT_TRUE(s->IsPictureLoaded());
        EXPECT_EQ(wxRealPoint(40, 20), s->GetRectSize());
    }
}
