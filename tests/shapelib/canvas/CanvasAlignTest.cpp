/*
 * Checks that AlignSelected moves each selected shape onto a shared edge or centre line of the
 * selection's bounds and leaves unselected shapes where they are. Each AlignCase pairs a
 * horizontal and a vertical mode with the expected positions of two selected rects, and a third
 * rect is deselected so it can show that bystanders stay put. An alignment is expected to add
 * exactly one history state. With only one shape selected nothing moves and no state is added.
 */
#include "CanvasFixture.h"

#include "shapelib/wxSFCanvasHistory.h"

#include <ostream>
#include <string>

namespace
{
struct AlignCase
{
    wxSFShapeCanvas::HALIGN h;
    wxSFShapeCanvas::VALIGN v;
    // Expected positions of the two shapes: a (20,30) 100x50 and b (200,100) 60x20.
    wxRealPoint a;
    wxRealPoint b;
};

// Indexed directly by the enum values, so the order must follow the enum numbering.
const char* const kHNames[] = {"None", "Left", "Center", "Right"};
const char* const kVNames[] = {"None", "Top", "Middle", "Bottom"};

void PrintTo(const AlignCase& c, std::ostream* os)
{
    *os << kHNames[c.h] << '/' << kVNames[c.v];
}

// Builds names such as HLeftVNone, so each (h, v) pair may appear only once in the suite.
std::string AlignCaseName(const ::testing::TestParamInfo<AlignCase>& info)
{
    return std::string("H") + kHNames[info.param.h] + "V" + kVNames[info.param.v];
}

class CanvasAlignTest : public CanvasTest, public ::testing::WithParamInterface<AlignCase>
{
};
}

TEST_P(CanvasAlignTest, AlignsTheSelection)
{
    const AlignCase& c = GetParam();
    wxSFRectShape* a = AddRect(20, 30, 100, 50);
    wxSFRectShape* b = AddRect(200, 100, 60, 20);
    wxSFRectShape* other = AddRect(300, 200, 10, 10);
    m_canvas->SelectAll();
    other->Select(false);
    // Counted after the selection changes, so only the alignment itself is measured.
    const size_t states = m_canvas->GetHistoryManager().GetStateCount();

    m_canvas->AlignSelected(c.h, c.v);
    EXPECT_EQ(a->GetAbsolutePosition(), c.a);
    EXPECT_EQ(b->GetAbsolutePosition(), c.b);
    EXPECT_EQ(other->GetAbsolutePosition(), wxRealPoint(300, 200));
    EXPECT_EQ(m_canvas->GetHistoryManager().GetStateCount(), states + 1);
}

using C = wxSFShapeCanvas;
// The bounds of a and b are x 20..260 and y 30..120. RIGHT puts a at 260-100 = 160, CENTER puts it
// at 140-50 = 90, and MIDDLE puts it at 75-25 = 50.
INSTANTIATE_TEST_SUITE_P(
    Alignments, CanvasAlignTest,
    ::testing::Values(AlignCase{C::halignLEFT, C::valignNONE, {20, 30}, {20, 100}},
                      AlignCase{C::halignRIGHT, C::valignNONE, {160, 30}, {200, 100}},
                      AlignCase{C::halignCENTER, C::valignNONE, {90, 30}, {110, 100}},
                      AlignCase{C::halignNONE, C::valignTOP, {20, 30}, {200, 30}},
                      AlignCase{C::halignNONE, C::valignBOTTOM, {20, 70}, {200, 100}},
                      AlignCase{C::halignNONE, C::valignMIDDLE, {20, 50}, {200, 65}},
                      // both directions given together both take effect
                      AlignCase{C::halignLEFT, C::valignTOP, {20, 30}, {20, 30}},
                      AlignCase{C::halignRIGHT, C::valignBOTTOM, {160, 70}, {200, 100}},
                      AlignCase{C::halignNONE, C::valignNONE, {20, 30}, {200, 100}}),
    AlignCaseName);

TEST_F(CanvasTest, AlignNeedsTwoSelectedShapes)
{
    wxSFRectShape* a = AddRect(20, 30);
    AddRect(200, 100);
    Click(wxPoint(40, 40));
    const size_t states = m_canvas->GetHistoryManager().GetStateCount();
    m_canvas->AlignSelected(wxSFShapeCanvas::halignRIGHT, wxSFShapeCanvas::valignBOTTOM);
    EXPECT_EQ(a->GetAbsolutePosition(), wxRealPoint(20, 30));
    EXPECT_EQ(m_canvas->GetHistoryManager().GetStateCount(), states);
}
