/*
 * Renders the canvas into a memory bitmap the way an image export does, then reads back pixels.
 * The pixels show that shapes follow the canvas scale, that grid lines and selection handles
 * appear, and that an unusable scale falls back to 1. DrawCanvas also checks that drawing hands
 * the DC back with a user scale of 1.
 */
#include "CanvasFixture.h"

#include <wx/dcmemory.h>
#include <wx/image.h>

#include <cmath>
#include <string>

namespace
{
// Draws the canvas as an image export does: a memory DC of the canvas's pixel size.
wxImage DrawCanvas(wxSFShapeCanvas* canvas)
{
    const wxSize size = canvas->GetClientSize();
    wxBitmap bitmap(size.x, size.y, 24);
    {
        wxMemoryDC dc(bitmap);
        canvas->DrawBackground(dc, sfNOT_FROM_PAINT);
        canvas->DrawContent(dc, sfNOT_FROM_PAINT);
        canvas->DrawForeground(dc, sfNOT_FROM_PAINT);
        // The DC is given back as it came.
        double sx = 0, sy = 0;
        dc.GetUserScale(&sx, &sy);
        EXPECT_EQ(sx, 1.0);
        EXPECT_EQ(sy, 1.0);
    }
    return bitmap.ConvertToImage();
}

wxColour Pixel(const wxImage& img, int x, int y)
{
    return wxColour(img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y));
}

class CanvasDrawTest : public CanvasTest, public ::testing::WithParamInterface<double>
{
};
}

TEST_P(CanvasDrawTest, DrawsTheDiagramAtTheCanvasScale)
{
    const double scale = GetParam();
    const wxColour background(10, 120, 30);
    const wxColour red(250, 0, 0);
    m_canvas->SetCanvasColour(background);
    wxSFRectShape* shape = AddRect(40, 30, 80, 60);
    shape->SetFill(wxBrush(red));
    shape->SetBorder(wxPen(red));
    m_canvas->SetScale(scale);
    EXPECT_EQ(m_canvas->GetScale(), scale);

    const wxImage img = DrawCanvas(m_canvas);
    ASSERT_EQ(img.GetWidth(), 400);
    ASSERT_EQ(img.GetHeight(), 300);
    // Maps a logical coordinate to its device pixel. At scale 0.5 the shape's middle (80,60) is
    // pixel (40,30).
    auto at = [scale](double v) { return int(v * scale); };
    EXPECT_EQ(Pixel(img, at(80), at(60)), red);            // middle of the shape
    EXPECT_EQ(Pixel(img, at(42), at(32)), red);            // near its top-left corner
    // These two pixels lie three pixels left of the left edge at 40 and beyond the right edge at
    // 120, both outside the red border.
    EXPECT_EQ(Pixel(img, at(40) - 3, at(60)), background); // just left of it
    EXPECT_EQ(Pixel(img, at(125), at(60)), background);    // just right of it
    EXPECT_EQ(Pixel(img, 399, 299), background);
}

INSTANTIATE_TEST_SUITE_P(Scales, CanvasDrawTest, ::testing::Values(1.0, 0.5, 2.0),
                         [](const ::testing::TestParamInfo<double>& info) {
                             // Gives Percent100, Percent50 and Percent200.
                             return "Percent" + std::to_string(int(info.param * 100));
                         });

TEST_F(CanvasTest, DrawingShowsSelectionHandlesAndGrid)
{
    m_canvas->SetCanvasColour(*wxWHITE);
    m_canvas->AddStyle(wxSFShapeCanvas::sfsGRID_SHOW);
    m_canvas->SetGrid(wxSize(20, 20));
    m_canvas->SetGridColour(wxColour(0, 0, 255));
    wxSFRectShape* shape = AddRect(100, 100, 80, 40);

    wxImage img = DrawCanvas(m_canvas);
    // With a step of 20, x = 40 lies on a vertical grid line and x = 50 lies between two.
    EXPECT_EQ(Pixel(img, 40, 10), wxColour(0, 0, 255)); // a grid line
    EXPECT_EQ(Pixel(img, 50, 10), *wxWHITE);
    // The colour just outside the shape's left-top corner before selection, to compare with the
    // handle drawn there afterwards.
    const wxColour cornerUnselected = Pixel(img, 98, 98);

    shape->Select(true);
    img = DrawCanvas(m_canvas);
    EXPECT_NE(Pixel(img, 98, 98), cornerUnselected); // the left-top handle
}

TEST_F(CanvasTest, ScaleZeroOrNegativeFallsBackToOne)
{
    AddRect(10, 10);
    for (double bad : {0.0, -2.0, std::nan("")}) {
        // Setting 2 first shows that the bad value resets the scale to 1 instead of being ignored.
        m_canvas->SetScale(2.0);
        m_canvas->SetScale(bad);
        EXPECT_EQ(m_canvas->GetScale(), 1.0) << bad;
        EXPECT_EQ(m_canvas->DP2LP(wxPoint(30, 40)), wxPoint(30, 40));
        DrawCanvas(m_canvas);
    }
}
