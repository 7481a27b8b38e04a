/*
 * Tests the xs*PropIO helpers that turn property values into stored text and back, plus how
 * xsProperty reads an enumeration. Each helper is used through static calls: ToString writes the
 * stored form, FromString returns a value, and Parse returns whether the text was accepted and
 * writes into its out-argument. Several tests draw with parsed pens, brushes and fonts on a
 * wxMemoryDC over a small bitmap. They deselect the bitmap before both go out of scope. No state
 * is shared between tests; local sentinel values show whether a failed parse wrote anything.
 */
#include "shapelib/xsPropertyIO.h"

#include <gtest/gtest.h>

#include <wx/dcgraph.h>
#include <wx/dcmemory.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

// Existing files hold exactly these text forms; they must not drift.
TEST(xsPropertyIOTest, WritesTheStoredTextForms)
{
    EXPECT_EQ(xsIntPropIO::ToString(-3), "-3");
    EXPECT_EQ(xsLongPropIO::ToString(383), "383");
    // This string is the minimum of a 64-bit long, so the expectation assumes long is 64 bits
    // wide.
    EXPECT_EQ(xsLongPropIO::ToString(std::numeric_limits<long>::min()), "-9223372036854775808");
    // Doubles are written with six decimals, so 100.0 gains trailing zeros and 0.1234567 rounds up
    // to 0.123457.
    EXPECT_EQ(xsDoublePropIO::ToString(100.0), "100.000000");
    EXPECT_EQ(xsDoublePropIO::ToString(0.1234567), "0.123457");
    EXPECT_EQ(xsDoublePropIO::ToString(-2.5), "-2.500000");
    // Non-finite doubles are written as upper-case words instead of digits.
    EXPECT_EQ(xsDoublePropIO::ToString(std::nan("")), "NAN");
    EXPECT_EQ(xsDoublePropIO::ToString(HUGE_VAL), "INF");
    EXPECT_EQ(xsFloatPropIO::ToString(5.0f), "5.000000");
    EXPECT_EQ(xsBoolPropIO::ToString(true), "1");
    EXPECT_EQ(xsBoolPropIO::ToString(false), "0");
    EXPECT_EQ(xsPointPropIO::ToString(wxPoint(10, -20)), "10,-20");
    EXPECT_EQ(xsSizePropIO::ToString(wxSize(10, 10)), "10,10");
    EXPECT_EQ(xsRealPointPropIO::ToString(wxRealPoint(10.5, 20)), "10.500000,20.000000");
    // A colour is written as R,G,B,A; a colour built from three components gets alpha 255, and a
    // default wxColour writes four zeros.
    EXPECT_EQ(xsColourPropIO::ToString(wxColour(120, 120, 255)), "120,120,255,255");
    EXPECT_EQ(xsColourPropIO::ToString(wxColour(1, 2, 3, 4)), "1,2,3,4");
    EXPECT_EQ(xsColourPropIO::ToString(wxColour()), "0,0,0,0");
    // A pen is written as colour, width and the numeric style, separated by single spaces.
    EXPECT_EQ(xsPenPropIO::ToString(*wxBLACK_PEN), "0,0,0,255 1 100");
    EXPECT_EQ(xsPenPropIO::ToString(*wxTRANSPARENT_PEN), "0,0,0,255 1 106");
    // A brush has no width, so its form is only colour and style.
    EXPECT_EQ(xsBrushPropIO::ToString(*wxWHITE_BRUSH), "255,255,255,255 100");
    EXPECT_EQ(xsBrushPropIO::ToString(*wxTRANSPARENT_BRUSH), "0,0,0,255 106");
    // An invalid font writes as an empty string.
    EXPECT_EQ(xsFontPropIO::ToString(wxNullFont), "");
    wxArrayString items;
    items.Add("a");
    items.Add("b c");
    // Items are joined with '|', and a space inside an item is kept.
    EXPECT_EQ(xsArrayStringPropIO::ToString(items), "a|b c");
}

TEST(xsPropertyIOTest, ParsesValidTexts)
{
    EXPECT_EQ(xsIntPropIO::FromString("-3"), -3);
    // Whitespace around the number is accepted.
    EXPECT_EQ(xsIntPropIO::FromString(" 42 "), 42);
    // This value needs more than 32 bits, so it checks that long parsing does not truncate.
    EXPECT_EQ(xsLongPropIO::FromString("-12884901888"), -12884901888L);
    EXPECT_DOUBLE_EQ(xsDoublePropIO::FromString("0.123457"), 0.123457);
    EXPECT_TRUE(std::isnan(xsDoublePropIO::FromString("NAN")));
    EXPECT_EQ(xsDoublePropIO::FromString("INF"), HUGE_VAL);
    EXPECT_EQ(xsDoublePropIO::FromString("-INF"), -HUGE_VAL);
    EXPECT_TRUE(xsBoolPropIO::FromString("1"));
    EXPECT_FALSE(xsBoolPropIO::FromString("0"));
    // A number other than 1 reads as false through FromString, while the bool case below shows
    // Parse refusing "yes".
    EXPECT_FALSE(xsBoolPropIO::FromString("2"));
    // A missing alpha component reads as opaque, 255.
    EXPECT_EQ(xsColourPropIO::FromString("1,2,3"), wxColour(1, 2, 3, 255));
    EXPECT_EQ(xsColourPropIO::FromString("30,144,255,255"), wxColour(30, 144, 255));

    // Style 102 reads back as the long-dash style, so the style number maps straight onto the
    // toolkit's pen style.
    const wxPen pen = xsPenPropIO::FromString("200,30,30,128 3 102");
    EXPECT_EQ(pen.GetColour(), wxColour(200, 30, 30, 128));
    EXPECT_EQ(pen.GetWidth(), 3);
    EXPECT_EQ(pen.GetStyle(), wxPENSTYLE_LONG_DASH);
    const wxBrush brush = xsBrushPropIO::FromString("0,0,0,255 106");
    EXPECT_EQ(brush.GetStyle(), wxBRUSHSTYLE_TRANSPARENT);

    const wxArrayString items = xsArrayStringPropIO::FromString("a|b c");
    ASSERT_EQ(items.GetCount(), 2u);
    EXPECT_EQ(items[1], "b c");
    // An empty text gives an empty array, not one empty item.
    EXPECT_TRUE(xsArrayStringPropIO::FromString("").IsEmpty());
}

TEST(xsPropertyIOTest, NumbersRoundTripAtTheirLimits)
{
    for (int v : {0, -1, 1, INT_MIN, INT_MAX}) {
        // back starts at 7, so a Parse that reported success without writing would be caught.
        int back = 7;
        ASSERT_TRUE(xsIntPropIO::Parse(xsIntPropIO::ToString(v), back)) << v;
        EXPECT_EQ(back, v);
    }
    for (long v :
         {0L, -12884901888L, std::numeric_limits<long>::min(), std::numeric_limits<long>::max()}) {
        long back = 7;
        ASSERT_TRUE(xsLongPropIO::Parse(xsLongPropIO::ToString(v), back)) << v;
        EXPECT_EQ(back, v);
    }
    // Six decimals are the stored precision; large magnitudes keep all their digits.
    for (double v : {0.0, -0.5, 1e15, -1e300, 123.456789, HUGE_VAL, -HUGE_VAL}) {
        double back = 7;
        ASSERT_TRUE(xsDoublePropIO::Parse(xsDoublePropIO::ToString(v), back)) << v;
        // For example, 123.456789 has exactly six decimals and survives, while 1e15 and -1e300
        // keep every integer digit.
        EXPECT_EQ(back, v);
    }
    wxPoint p;
    // The extremes of int in both coordinates check the sign and full width of each part of a
    // point.
    ASSERT_TRUE(xsPointPropIO::Parse(xsPointPropIO::ToString(wxPoint(INT_MIN, INT_MAX)), p));
    EXPECT_EQ(p, wxPoint(INT_MIN, INT_MAX));
}

// A text that does not parse must leave the value alone (the member keeps its default).
TEST(xsPropertyIOTest, RefusesTextsThatDoNotParse)
{
    // Each case pairs a label, a lambda that parses into one of the sentinels below by reference,
    // and texts that must all be refused.
    struct Case
    {
        const char* what;
        std::function<bool(const wxString&)> parse;
        std::vector<const char*> texts;
    };
    // Every target starts at a value that none of the refused texts would produce, so any write
    // shows after the loop.
    int i = 7;
    long l = 7;
    double d = 7;
    bool b = true;
    wxPoint p(7, 7);
    wxRealPoint rp(7, 7);
    wxColour c(7, 7, 7);
    wxPen pen(*wxRED, 7);
    wxBrush brush(*wxRED);
    wxFont font(*wxNORMAL_FONT);
    wxChar ch = 'x';
    // The texts cover empty input, trailing junk, overflow such as 99999999999 for int, a hex
    // prefix, wrong separators, wrong field counts, colour components outside 0..255, and
    // out-of-range pen widths and styles.
    const std::vector<Case> cases = {
        {"int",
         [&](const wxString& t) { return xsIntPropIO::Parse(t, i); },
         {"", "abc", "12abc", "1.5", "99999999999", "0x10", "--1"}},
        {"long",
         [&](const wxString& t) { return xsLongPropIO::Parse(t, l); },
         {"", "abc", "99999999999999999999", "1 2"}},
        {"double",
         [&](const wxString& t) { return xsDoublePropIO::Parse(t, d); },
         {"", "abc", "1,5", "1.5x"}},
        {"bool", [&](const wxString& t) { return xsBoolPropIO::Parse(t, b); }, {"", "yes"}},
        {"point",
         [&](const wxString& t) { return xsPointPropIO::Parse(t, p); },
         {"", "1", "1,2,3", "a,b", "1;2"}},
        {"realpoint",
         [&](const wxString& t) { return xsRealPointPropIO::Parse(t, rp); },
         {"", "1.0", "1.0,2.0,3.0", "x,1"}},
        {"colour",
         [&](const wxString& t) { return xsColourPropIO::Parse(t, c); },
         {"", "1,2", "1,2,3,4,5", "256,0,0", "-1,0,0", "red", "1,,3"}},
        {"pen",
         [&](const wxString& t) { return xsPenPropIO::Parse(t, pen); },
         {"", "0,0,0,255 1", "0,0,0,255 1 100 5", "1,2 1 100", "0,0,0,255 -1 100", "0,0,0,255 1 5",
          "0,0,0,255 1 109"}},
        {"brush",
         [&](const wxString& t) { return xsBrushPropIO::Parse(t, brush); },
         {"", "0,0,0,255", "0,0,0,255 101", "x 100"}},
        {"font", [&](const wxString& t) { return xsFontPropIO::Parse(t, font); }, {""}},
        {"char", [&](const wxString& t) { return xsCharPropIO::Parse(t, ch); }, {""}},
    };
    // Each text goes through FromUTF8, and a failure message names the case and the text.
    for (const Case& k : cases)
        for (const char* text : k.texts)
            EXPECT_FALSE(k.parse(wxString::FromUTF8(text))) << k.what << " '" << text << "'";

    // Refusing means writing nothing, not even part of a value: for example, "1,2,3,4,5" must not
    // change the colour's first components.
    EXPECT_EQ(i, 7);
    EXPECT_EQ(l, 7);
    EXPECT_EQ(d, 7);
    EXPECT_TRUE(b);
    EXPECT_EQ(p, wxPoint(7, 7));
    EXPECT_EQ(rp, wxRealPoint(7, 7));
    EXPECT_EQ(c, wxColour(7, 7, 7));
    EXPECT_EQ(pen.GetWidth(), 7);
    EXPECT_EQ(brush.GetColour(), *wxRED);
    EXPECT_TRUE(font == *wxNORMAL_FONT);
    EXPECT_EQ(ch, 'x');
}

// Also with a face this machine lacks, as in a file from another machine: the face is kept,
// and text in the font is drawn with the fallback the toolkit picks.
TEST(xsPropertyIOTest, FontDescriptionsRoundTrip)
{
    // The 24-bit bitmap only gives the memory DC a surface for measuring text.
    wxBitmap bitmap(10, 10, 24);
    wxMemoryDC dc(bitmap);
    for (const char* desc :
         {"Sans 12", "Sans Bold 14", "Sans Italic 12", "Sans Bold Italic 12",
          "underlined Serif Bold Italic 11", "Noto Sans Mono CJK JP 9", "Mirvalo Lost Face 12",
          "underlined Mirvalo Lost Face Bold Italic 11", "Mirvalo Lost Bold, 10"}) {
        SCOPED_TRACE(desc);
        wxFont font;
        ASSERT_TRUE(xsFontPropIO::Parse(desc, font));
        // Both Parse and FromString must give back the exact description, including the underlined
        // prefix and the comma form.
        EXPECT_EQ(xsFontPropIO::ToString(font).utf8_string(), desc);
        EXPECT_EQ(xsFontPropIO::ToString(xsFontPropIO::FromString(desc)).utf8_string(), desc);
        dc.SetFont(font);
        // A positive text width shows the DC found some face to draw with, even for a face the
        // machine lacks.
        EXPECT_GT(dc.GetTextExtent("Mirvalo").GetWidth(), 0);
    }
    // Deselecting the bitmap releases it from the DC before both are destroyed.
    dc.SelectObject(wxNullBitmap);
    // The stored form of "no font" reads back as the stock swiss font, as files expect.
    EXPECT_TRUE(xsFontPropIO::FromString("").IsOk());
}

TEST(xsPropertyIOTest, EnumerationReadsTheLowHalfOfTheStoredNumber)
{
    enum Align
    {
        none = 0,
        left = 1,
        center = 2
    };
    Align value = left;
    // Built from a pointer to an enum, the property is stored as a long, and its default becomes
    // that number's text.
    xsProperty property(&value, "halign", none);
    EXPECT_EQ(property.m_sDataType, "long");
    EXPECT_EQ(property.m_sDefaultValueStr, "0");
    EXPECT_EQ(property.ToString(), "1");

    property.FromString("-12884901888"); // high half -3, low half 0
    EXPECT_EQ(value, none);
    property.FromString("8589934594"); // high half 2, low half 2
    EXPECT_EQ(value, center);
    // A text that does not parse leaves the enum at center.
    property.FromString("abc");
    EXPECT_EQ(value, center);
}

// A stored pen or brush has no stipple bitmap: the stipple styles are read as solid, and
// every style a file can give draws without a toolkit error.
TEST(xsPropertyIOTest, EveryStoredPenAndBrushStyleDraws)
{
    wxBitmap bitmap(40, 40, 24);
    wxMemoryDC dc(bitmap);
    wxGCDC gcdc(dc);
    // accepted counts pen and brush parses together and is checked against the total after the
    // loop.
    int accepted = 0;
    for (long style = 0; style <= 200; ++style) {
        SCOPED_TRACE(style);
        // These are the three numbers this test treats as stipple styles; they must read back as
        // solid.
        const bool stipple = style == 107 || style == 108 || style == 110;
        wxPen pen;
        if (xsPenPropIO::Parse(wxString::Format("10,20,30,255 2 %ld", style), pen)) {
            ++accepted;
            EXPECT_EQ(pen.GetStyle(), stipple ? wxPENSTYLE_SOLID : static_cast<wxPenStyle>(style));
            EXPECT_EQ(pen.GetColour(), wxColour(10, 20, 30));
            // The style is drawn on the plain DC and on the graphics-context DC wrapping it, so
            // both drawing paths meet every accepted style.
            for (wxDC* target : {static_cast<wxDC*>(&dc), static_cast<wxDC*>(&gcdc)}) {
                target->SetPen(pen);
                target->DrawLine(0, 0, 30, 30);
                target->DrawRectangle(2, 2, 20, 20);
                // The pen is reset so the next style starts from no pen on either DC.
                target->SetPen(wxNullPen);
            }
        }
        wxBrush brush;
        if (xsBrushPropIO::Parse(wxString::Format("10,20,30,255 %ld", style), brush)) {
            ++accepted;
            EXPECT_EQ(brush.GetStyle(),
                      stipple ? wxBRUSHSTYLE_SOLID : static_cast<wxBrushStyle>(style));
            for (wxDC* target : {static_cast<wxDC*>(&dc), static_cast<wxDC*>(&gcdc)}) {
                target->SetBrush(brush);
                target->DrawRectangle(2, 2, 20, 20);
                target->SetBrush(wxNullBrush);
            }
        }
    }
    // Pens: the styles from solid to the stipple mask and from stipple to the last hatch;
    // brushes: solid, transparent, the stipples and the hatches.
    EXPECT_EQ(accepted, 16 + 11);
    // The bitmap is released before the DCs and the bitmap go out of scope.
    dc.SelectObject(wxNullBitmap);
}

// Values parsed from the same text share their data; changing one of them leaves the others
// and the next value parsed from that text as they were.
TEST(xsPropertyIOTest, ValuesFromOneTextStayApartWhenChanged)
{
    const wxColour changedColour(1, 2, 3);
    {
        wxColour a, b;
        ASSERT_TRUE(xsColourPropIO::Parse("10,20,30,255", a));
        ASSERT_TRUE(xsColourPropIO::Parse("10,20,30,255", b));
        // If the change wrote into data still shared with b, both b and the later FromString
        // result would read 1,2,3.
        a.Set(1, 2, 3);
        EXPECT_EQ(b, wxColour(10, 20, 30));
        EXPECT_EQ(xsColourPropIO::FromString("10,20,30,255"), wxColour(10, 20, 30));
    }
    {
        wxPen a, b;
        ASSERT_TRUE(xsPenPropIO::Parse("10,20,30,255 2 100", a));
        ASSERT_TRUE(xsPenPropIO::Parse("10,20,30,255 2 100", b));
        a.SetColour(changedColour);
        // Width is changed as well, so both fields of the pen's stored form are checked on b.
        a.SetWidth(5);
        EXPECT_EQ(xsPenPropIO::ToString(b), "10,20,30,255 2 100");
        EXPECT_EQ(xsPenPropIO::ToString(xsPenPropIO::FromString("10,20,30,255 2 100")),
                  "10,20,30,255 2 100");
    }
    {
        wxBrush a, b;
        ASSERT_TRUE(xsBrushPropIO::Parse("10,20,30,255 100", a));
        ASSERT_TRUE(xsBrushPropIO::Parse("10,20,30,255 100", b));
        // Only the colour changes, because the brush form has no width.
        a.SetColour(changedColour);
        EXPECT_EQ(xsBrushPropIO::ToString(b), "10,20,30,255 100");
        EXPECT_EQ(xsBrushPropIO::ToString(xsBrushPropIO::FromString("10,20,30,255 100")),
                  "10,20,30,255 100");
    }
    {
        wxFont a, b;
        ASSERT_TRUE(xsFontPropIO::Parse("Sans 12", a));
        ASSERT_TRUE(xsFontPropIO::Parse("Sans 12", b));
        // After the change, b and a new parse of the same text must still report 12 points.
        a.SetPointSize(30);
        EXPECT_EQ(b.GetPointSize(), 12);
        EXPECT_EQ(xsFontPropIO::FromString("Sans 12").GetPointSize(), 12);
    }
    // A text that does not parse is not remembered as a value.
    wxColour kept(4, 5, 6);
    EXPECT_FALSE(xsColourPropIO::Parse("4,5", kept));
    // The second call on the same bad text must fail too, and kept stays 4,5,6 through both calls.
    EXPECT_FALSE(xsColourPropIO::Parse("4,5", kept));
    EXPECT_EQ(kept, wxColour(4, 5, 6));
}
