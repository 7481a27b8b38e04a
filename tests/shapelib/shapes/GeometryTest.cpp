// Positions, boxes, scaling, fitting and handle resizing of shapes in a diagram.

#include "shapelib/wxSFBitmapShape.h"
#include "shapelib/wxSFDiagramManager.h"
#include "shapelib/wxSFRectShape.h"
#include "shapelib/wxSFTextShape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Adds a rect at the origin through the manager, then sets its position relative to parent
// (nullptr for a top-level shape) and its size; the returned pointer stays owned by the manager.
wxSFRectShape* AddRect(wxSFDiagramManager& manager, xsSerializable* parent, double x, double y,
                       double w, double h)
{
    auto* rect = static_cast<wxSFRectShape*>(
        manager.AddShape(new wxSFRectShape(), parent, wxPoint(0, 0), sfINITIALIZE));
    rect->SetRelativePosition(x, y);
    rect->SetRectSize(w, h);
    return rect;
}
}

TEST(Geometry, NestedShapesAddUpTheirPositions)
{
    wxSFDiagramManager manager;
    wxSFRectShape* outer = AddRect(manager, nullptr, 10, 20, 200, 100);
    wxSFRectShape* middle = AddRect(manager, outer, 5.5, 6, 100, 50);
    wxSFRectShape* inner = AddRect(manager, middle, -2, 3, 10, 10);

    struct Case
    {
        wxSFRectShape* shape;
        wxRealPoint absolute;
        wxRect box;
        wxSFShapeBase* parent;
    };
    // Positions add up: 10 + 5.5 = 15.5 and 20 + 6 = 26 for middle, then 15.5 - 2 = 13.5 and 26 +
    // 3 = 29 for inner; the integer boxes drop the halves to 15 and 13.
    const Case cases[] = {
        {outer, wxRealPoint(10, 20), wxRect(10, 20, 200, 100), nullptr},
        {middle, wxRealPoint(15.5, 26), wxRect(15, 26, 100, 50), outer},
        {inner, wxRealPoint(13.5, 29), wxRect(13, 29, 10, 10), middle},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.absolute, c.shape->GetAbsolutePosition());
        EXPECT_EQ(c.box, c.shape->GetBoundingBox());
        EXPECT_EQ(c.parent, c.shape->GetParentShape());
        // The grandparent is the topmost ancestor, outer, even when asked of outer itself.
        EXPECT_EQ(outer, c.shape->GetGrandParentShape());
    }

    // MoveTo takes an absolute point and keeps the position relative to the parent.
    inner->MoveTo(100, 100);
    // 100 - 15.5 = 84.5 and 100 - 26 = 74: the new relative position is the absolute target minus
    // the parent's absolute position.
    EXPECT_EQ(wxRealPoint(84.5, 74), inner->GetRelativePosition());
    EXPECT_EQ(wxRealPoint(100, 100), inner->GetAbsolutePosition());
    middle->MoveBy(1, -1);
    // Moving middle by 1,-1 carries inner with it, from 100,100 to 101,99.
    EXPECT_EQ(wxRealPoint(101, 99), inner->GetAbsolutePosition());

    wxRect complete;
    outer->GetCompleteBoundingBox(complete, wxSFShapeBase::bbSELF | wxSFShapeBase::bbCHILDREN);
    // Inner at 101,99 and 10 × 10 lies inside outer's 10..210 by 20..120, so the union is outer's
    // box alone.
    EXPECT_EQ(wxRect(10, 20, 200, 100), complete);
    inner->MoveTo(300, 5);
    complete = wxRect();
    outer->GetCompleteBoundingBox(complete, wxSFShapeBase::bbSELF | wxSFShapeBase::bbCHILDREN);
    // Inner now spans 300..310 by 5..15; with outer's 10..210 by 20..120 the union runs from x 10
    // to 310 and y 5 to 120, i.e. 300 × 115 at 10,5.
    EXPECT_EQ(wxRect(10, 5, 300, 115), complete);
}

TEST(Geometry, ScaleOfEachKind)
{
    wxSFDiagramManager manager;
    wxSFRectShape* rect = AddRect(manager, nullptr, 10, 10, 100, 50);
    wxSFRectShape* child = AddRect(manager, rect, 20, 10, 10, 10);
    auto* text = static_cast<wxSFTextShape*>(
        manager.AddShape(new wxSFTextShape(), rect, wxPoint(0, 0), sfINITIALIZE));
    text->SetRelativePosition(4, 4);
    const int textPoints = text->GetFont().GetPointSize();

    // 100 × 50 times 2 and 0.5 gives 200 × 25; the child's position 20,10 and size 10 × 10 scale
    // the same way to 40,5 and 20 × 5, the text's position 4,4 to 8,2.
    rect->Scale(2, 0.5);
    EXPECT_EQ(wxRealPoint(200, 25), rect->GetRectSize());
    // Children are moved and, when they may change size, resized too; text is only moved.
    EXPECT_EQ(wxRealPoint(40, 5), child->GetRelativePosition());
    EXPECT_EQ(wxRealPoint(20, 5), child->GetRectSize());
    EXPECT_EQ(wxRealPoint(8, 2), text->GetRelativePosition());
    EXPECT_EQ(textPoints, text->GetFont().GetPointSize());

    // Factors that are not positive numbers change nothing.
    for (double bad : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        // Each bad value is tried as the x factor and then as the y factor with 2 for the other,
        // so one bad factor alone must stop the whole call.
        rect->Scale(bad, 2);
        rect->Scale(2, bad);
    }
    EXPECT_EQ(wxRealPoint(200, 25), rect->GetRectSize());

    // Text scales its font: the larger factor counts unless one of them is 1; never below 5.
    struct TextCase
    {
        double x, y;
        int points;
    };
    // From 12 points: 2 and 1 give 24; 1 and 0.5 give 6, since the factor that is not 1 counts;
    // 1.5 and 3 give 36 from the larger; 0.01 twice gives 0.12, raised to 5.
    const TextCase textCases[] = {{2, 1, 24}, {1, 0.5, 6}, {1.5, 3, 36}, {0.01, 0.01, 5}};
    for (const TextCase& c : textCases) {
        // The font is reset to 12 points before each case, because Scale works on the current font
        // and results would otherwise compound.
        text->SetFont(wxFont(wxFontInfo(12).Family(wxFONTFAMILY_SWISS)));
        text->Scale(c.x, c.y);
        EXPECT_EQ(c.points, text->GetFont().GetPointSize()) << c.x << " x " << c.y;
    }

    // A picture scales only when it may.
    auto* bitmap = static_cast<wxSFBitmapShape*>(
        manager.AddShape(new wxSFBitmapShape(), nullptr, wxPoint(0, 0), sfINITIALIZE));
    // A new bitmap shape starts at 100 × 50, and with scaling allowed 0.5 and 2 turn it into 50 ×
    // 100.
    EXPECT_EQ(wxRealPoint(100, 50), bitmap->GetRectSize());
    bitmap->Scale(0.5, 2);
    EXPECT_EQ(wxRealPoint(50, 100), bitmap->GetRectSize());
    bitmap->EnableScale(false);
    bitmap->Scale(2, 2);
    EXPECT_EQ(wxRealPoint(50, 100), bitmap->GetRectSize());
}

TEST(Geometry, FitToChildrenGrowsAroundChildrenThatMustStayInside)
{
    struct Case
    {
        const char* what;
        wxRealPoint childPos, childSize;
        wxRealPoint parentPos, parentSize, childPosAfter;
    };
    // The parent sits at 100,100, 100 × 50. A child reaching 120,70 grows it to 120 × 70 in place.
    // A child at -10,-5 moves the parent to 90,95, widens it by 10 and 5 to 110 × 55 and puts the
    // child at 0,0, so it stays at absolute 90,95.
    const Case cases[] = {
        {"inside", {10, 10}, {20, 20}, {100, 100}, {100, 50}, {10, 10}},
        {"beyond right and bottom", {90, 40}, {30, 30}, {100, 100}, {120, 70}, {90, 40}},
        {"beyond left and top", {-10, -5}, {20, 20}, {90, 95}, {110, 55}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wxSFDiagramManager manager;
        wxSFRectShape* parent = AddRect(manager, nullptr, 100, 100, 100, 50);
        wxSFRectShape* child =
            AddRect(manager, parent, c.childPos.x, c.childPos.y, c.childSize.x, c.childSize.y);
        const wxRealPoint childAbs = child->GetAbsolutePosition();
        // Updating the child is what makes its parent fit around it.
        child->Update();
        EXPECT_EQ(c.parentPos, parent->GetRelativePosition());
        EXPECT_EQ(c.parentSize, parent->GetRectSize());
        EXPECT_EQ(c.childPosAfter, child->GetRelativePosition());
        // The child stays where it was on the canvas.
        EXPECT_EQ(childAbs, child->GetAbsolutePosition());
    }

    // A child without ALWAYS_INSIDE, or a parent with NO_FIT_TO_CHILDREN, changes nothing.
    for (int variant = 0; variant < 2; ++variant) {
        // Variant 0 clears the child's style, variant 1 sets the parent's; either way a child
        // reaching past 100 × 50 leaves the parent's size alone.
        wxSFDiagramManager manager;
        wxSFRectShape* parent = AddRect(manager, nullptr, 0, 0, 100, 50);
        wxSFRectShape* child = AddRect(manager, parent, 90, 40, 30, 30);
        if (variant == 0)
            child->RemoveStyle(wxSFShapeBase::sfsALWAYS_INSIDE);
        else
            parent->AddStyle(wxSFShapeBase::sfsNO_FIT_TO_CHILDREN);
        child->Update();
        EXPECT_EQ(wxRealPoint(100, 50), parent->GetRectSize());
    }
}

TEST(Geometry, AlignmentPlacesChildInsideParent)
{
    wxSFDiagramManager manager;
    wxSFRectShape* parent = AddRect(manager, nullptr, 0, 0, 100, 60);
    wxSFRectShape* child = AddRect(manager, parent, 7, 7, 20, 10);
    child->SetHBorder(5);
    child->SetVBorder(3);

    struct Case
    {
        wxSFShapeBase::HALIGN h;
        wxSFShapeBase::VALIGN v;
        wxRealPoint pos;
        wxRealPoint size;
    };
    // Parent 100 × 60, child 20 × 10, borders 5 and 3: left/top gives 5,3; centre gives (100-20)/2
    // = 40 and (60-10)/2 = 25, ignoring borders; right/bottom gives 100-20-5 = 75 and 60-10-3 =
    // 47; expand keeps 5,3 and stretches to 100-2×5 = 90 by 60-2×3 = 54.
    const Case cases[] = {
        {wxSFShapeBase::halignLEFT, wxSFShapeBase::valignTOP, {5, 3}, {20, 10}},
        {wxSFShapeBase::halignCENTER, wxSFShapeBase::valignMIDDLE, {40, 25}, {20, 10}},
        {wxSFShapeBase::halignRIGHT, wxSFShapeBase::valignBOTTOM, {75, 47}, {20, 10}},
        {wxSFShapeBase::halignEXPAND, wxSFShapeBase::valignEXPAND, {5, 3}, {90, 54}},
    };
    for (const Case& c : cases) {
        child->SetHAlign(c.h);
        child->SetVAlign(c.v);
        child->DoAlignment();
        // Streaming the alignment into the message tells which case failed.
        EXPECT_EQ(c.pos, child->GetRelativePosition()) << c.h;
        EXPECT_EQ(c.size, child->GetRectSize()) << c.h;
    }
}

TEST(Geometry, HandlesResizeTheRectangle)
{
    struct Case
    {
        wxSFShapeHandle::HANDLETYPE type;
        wxPoint from, to;
        wxRealPoint pos, size;
    };
    // The rectangle: 10,10 100 x 50; handles sit on its box.
    const Case cases[] = {
        {wxSFShapeHandle::hndRIGHT, {109, 35}, {119, 40}, {10, 10}, {110, 50}},
        {wxSFShapeHandle::hndBOTTOM, {60, 59}, {60, 49}, {10, 10}, {100, 40}},
        {wxSFShapeHandle::hndLEFT, {10, 35}, {30, 35}, {30, 10}, {80, 50}},
        {wxSFShapeHandle::hndLEFTTOP, {10, 10}, {5, 0}, {5, 0}, {105, 60}},
        // A move that would turn the box inside out is ignored.
        {wxSFShapeHandle::hndLEFT, {10, 35}, {200, 35}, {10, 10}, {100, 50}},
    };
    // The rect spans 10..110 by 10..60. Right: 109 to 119 adds 10 to the width and the vertical
    // move is ignored. Bottom: 59 to 49 takes 10 off the height. Left: 10 to 30 moves x to 30 and
    // narrows to 80. Left-top: 10,10 to 5,0 gives 105 × 60 at 5,0. Left to 200 would leave 100 -
    // 190 = -90, so nothing changes.
    for (const Case& c : cases) {
        wxSFDiagramManager manager;
        wxSFRectShape* rect = AddRect(manager, nullptr, 10, 10, 100, 50);
        wxSFRectShape* child = AddRect(manager, rect, 10, 10, 5, 5);
        // Without this style the child does not make the parent fit around it after the drag, so
        // only the handle decides the rect's new box.
        child->RemoveStyle(wxSFShapeBase::sfsALWAYS_INSIDE);
        const wxRealPoint childAbs = child->GetAbsolutePosition();
        rect->Select(true);
        wxSFShapeHandle* handle = rect->GetHandle(c.type);
        ASSERT_NE(nullptr, handle);
        ASSERT_TRUE(handle->IsVisible());
        // Checks that the start point really hits the handle, since a drag begun elsewhere would
        // prove nothing.
        EXPECT_TRUE(handle->Contains(c.from)) << c.type;
        // Cleared here so IsModified afterwards shows that the drag itself marked the diagram as
        // changed.
        manager.SetModified(false);

        handle->DoBeginDrag(c.from);
        handle->DoDragging(c.to);
        handle->DoEndDrag(c.to);
        EXPECT_EQ(c.pos, rect->GetRelativePosition()) << c.type;
        EXPECT_EQ(c.size, rect->GetRectSize()) << c.type;
        EXPECT_TRUE(manager.IsModified());
        // Children keep their place on the canvas when the left or top edge moves.
        EXPECT_EQ(childAbs, child->GetAbsolutePosition());
    }
}

TEST(Geometry, ShapesOutsideHandlesAreNotResizable)
{
    wxSFDiagramManager manager;
    wxSFRectShape* rect = AddRect(manager, nullptr, 0, 0, 100, 50);
    // With the style removed, selecting the rect leaves its handles hidden.
    rect->RemoveStyle(wxSFShapeBase::sfsSHOW_HANDLES);
    rect->Select(true);
    EXPECT_FALSE(rect->GetHandle(wxSFShapeHandle::hndRIGHT)->IsVisible());

    rect->AddStyle(wxSFShapeBase::sfsSHOW_HANDLES);
    rect->RemoveStyle(wxSFShapeBase::sfsSIZE_CHANGE);
    // Selected again after the style change; the drag from the right edge at 99,25 to 150,25 must
    // leave 100 × 50, since size changes are now off.
    rect->Select(true);
    wxSFShapeHandle* handle = rect->GetHandle(wxSFShapeHandle::hndRIGHT);
    handle->DoBeginDrag(wxPoint(99, 25));
    handle->DoDragging(wxPoint(150, 25));
    handle->DoEndDrag(wxPoint(150, 25));
    EXPECT_EQ(wxRealPoint(100, 50), rect->GetRectSize());
}

TEST(Geometry, AbsurdValuesGiveSafeBoxes)
{
    wxSFDiagramManager manager;
    wxSFRectShape* rect = AddRect(manager, nullptr, 0, 0, 10, 10);
    const double inf = std::numeric_limits<double>::infinity();
    const double values[] = {std::nan(""), inf, -inf, 1e300, -1e300};
    // NaN, both infinities and ±1e300 as the position: the box's x must stay within 2^26 =
    // 67108864 of zero, and apart from NaN no such far-off shape may contain the origin.
    for (double v : values) {
        rect->SetRelativePosition(v, v);
        const wxRect box = rect->GetBoundingBox();
        EXPECT_LE(std::abs(static_cast<long>(box.x)), 1L << 26);
        EXPECT_FALSE(rect->Contains(wxPoint(0, 0)) && !std::isnan(v));
    }
    rect->SetRelativePosition(0, 0);
    rect->SetRectSize(-5, -7);
    // A negative size becomes 0 × 0 rather than being kept.
    EXPECT_EQ(wxRealPoint(0, 0), rect->GetRectSize());
    rect->SetRectSize(inf, 3);
    // One infinite side resets both sides, so the finite height 3 is dropped too.
    EXPECT_EQ(wxRealPoint(0, 0), rect->GetRectSize());
}
