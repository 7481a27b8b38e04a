// What shapes leave in a memory DC: fills, borders, handles, hover looks, text and scale.

#include "shapelib/wxSFDiagramManager.h"
#include "shapelib/wxSFRectShape.h"
#include "shapelib/wxSFTextShape.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>

#include <functional>

namespace
{
// Gives the test direct control of m_mouseOver, so the hover look can be drawn without a canvas or
// mouse events.
class HoverableRect : public wxSFRectShape
{
public:
    void SetMouseOver(bool over) { m_mouseOver = over; }
};

// Draws onto a 24-bit bitmap cleared to white, with the same user scale on both axes, so any pixel
// left undrawn reads back as white; the bitmap is taken out of the DC before conversion so the
// image holds all that was drawn.
wxImage Draw(int width, int height, const std::function<void(wxDC&)>& draw, double scale = 1)
{
    wxBitmap bitmap(width, height, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetUserScale(scale, scale);
    draw(dc);
    dc.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

// Reads only red, green and blue, so comparisons ignore alpha.
wxColour At(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// Counts exact colour matches in area, which must lie inside the image; blended edge pixels of
// other shades are not counted.
int CountPixels(const wxImage& image, const wxRect& area, const wxColour& colour)
{
    int count = 0;
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x)
            if (At(image, x, y) == colour)
                ++count;
    return count;
}
}

TEST(Drawing, RectangleLooks)
{
    HoverableRect rect;
    rect.SetRelativePosition(10, 10);
    rect.SetRectSize(50, 30);
    rect.SetFill(wxBrush(*wxRED));
    rect.SetBorder(wxPen(*wxBLUE, 1));
    rect.SetHoverColour(wxColour(0, 200, 0));
    rect.CreateHandles();

    struct Case
    {
        const char* what;
        bool selected, over;
        double scale;
        wxPoint inside, border, outside, handle;
        wxColour borderColour, handleColour;
    };
    // The rect covers 10..60 by 10..40, so 30,25 is inside, 10,20 on its left edge, 5,5 outside
    // and 61,41 just past the bottom-right corner where a handle shows; at scale 2 every point
    // doubles, e.g. 30,25 becomes 60,50.
    const Case cases[] = {
        {"normal", false, false, 1, {30, 25}, {10, 20}, {5, 5}, {61, 41}, *wxBLUE, *wxWHITE},
        {"selected", true, false, 1, {30, 25}, {10, 20}, {5, 5}, {61, 41}, *wxBLUE, *wxBLACK},
        {"hover",
         false,
         true,
         1,
         {30, 25},
         {10, 20},
         {5, 5},
         {61, 41},
         wxColour(0, 200, 0),
         *wxWHITE},
        {"at scale 2", false, false, 2, {60, 50}, {20, 40}, {10, 10}, {122, 82}, *wxBLUE, *wxWHITE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same rect serves every case, so selection and hover are both set each time and
        // nothing carries over from the previous case.
        rect.Select(c.selected);
        rect.SetMouseOver(c.over);
        const wxImage image = Draw(
            140, 100, [&](wxDC& dc) { rect.Draw(dc); }, c.scale);
        EXPECT_EQ(*wxRED, At(image, c.inside.x, c.inside.y));
        EXPECT_EQ(c.borderColour, At(image, c.border.x, c.border.y));
        EXPECT_EQ(*wxWHITE, At(image, c.outside.x, c.outside.y));
        EXPECT_EQ(c.handleColour, At(image, c.handle.x, c.handle.y));
    }

    // Invisible shapes leave no mark.
    rect.Show(false);
    const wxImage nothing = Draw(140, 100, [&](wxDC& dc) { rect.Draw(dc); });
    // All 140 × 100 = 14000 pixels must still be background white.
    EXPECT_EQ(140 * 100, CountPixels(nothing, wxRect(0, 0, 140, 100), *wxWHITE));
}

TEST(Drawing, ChildrenAreDrawnWithTheirParent)
{
    wxSFDiagramManager manager;
    auto* parent = static_cast<wxSFRectShape*>(
        manager.AddShape(new wxSFRectShape(), nullptr, wxPoint(0, 0), sfINITIALIZE));
    auto* child = static_cast<wxSFRectShape*>(
        manager.AddShape(new wxSFRectShape(), parent, wxPoint(10, 10), sfINITIALIZE));
    child->SetRectSize(20, 20);
    child->SetFill(wxBrush(*wxGREEN));

    const wxImage with = Draw(120, 60, [&](wxDC& dc) { parent->Draw(dc); });
    // The child spans 10..30 on both axes, so 20,20 is its middle; white there when children are
    // left out shows the green came only from the child.
    EXPECT_EQ(*wxGREEN, At(with, 20, 20));
    const wxImage without = Draw(120, 60, [&](wxDC& dc) { parent->Draw(dc, sfWITHOUTCHILDREN); });
    EXPECT_EQ(*wxWHITE, At(without, 20, 20));
}

TEST(Drawing, TextInItsFontAndColourInsideItsBox)
{
    wxSFTextShape text;
    text.SetRelativePosition(10, 10);
    text.SetFont(wxFont(wxFontInfo(20).Family(wxFONTFAMILY_SWISS).Bold()));
    text.SetTextColour(wxColour(255, 0, 0));
    text.SetText(wxT("HHHH\nHHHH"));
    // Without a canvas the shape keeps its size; give it one the text fits in.
    text.SetRectSize(150, 80);
    text.UpdateRectSize();

    const wxImage image = Draw(200, 120, [&](wxDC& dc) { text.Draw(dc); });
    // The box spans 10..160 by 10..90; only exactly red pixels are counted, so antialiased edges
    // do not add to the total.
    const int inside = CountPixels(image, wxRect(10, 10, 150, 80), *wxRED);
    EXPECT_GT(inside, 100);
    // Both lines are there: red in the lower half of the box as well.
    EXPECT_GT(CountPixels(image, wxRect(10, 50, 150, 40), *wxRED), 20);
    // The band above the box, y 0..9, must hold no red: the text starts at its position, not above
    // it.
    EXPECT_EQ(0, CountPixels(image, wxRect(0, 0, 200, 10), *wxRED));
    // Transparent by default: no fill, no border.
    EXPECT_EQ(*wxWHITE, At(image, 10, 10));
}
