/*
 * Drives the canvas with synthetic mouse and key input and checks what the user sees. It covers
 * which shapes a click, modifier click or rubber band selects, and how dragging moves, resizes,
 * reparents or scales shapes. It also covers what arrow keys and Delete do, how much is repainted
 * on hover and drag, and whether shape events and drag callbacks come in matching pairs.
 * EventCounter binds on the canvas and records each shape mouse event it sees, and PairedDragShape
 * counts its own drag begin and end calls. Both are read after the input has been sent.
 */
#include "CanvasFixture.h"

#include "shapelib/SFEvents.h"
#include "shapelib/wxSFCanvasHistory.h"
#include "shapelib/wxSFShapeHandle.h"

#include <algorithm>

namespace
{
bool Has(const std::vector<wxSFShapeBase*>& v, wxSFShapeBase* s)
{
    return std::find(v.begin(), v.end(), s) != v.end();
}

// Counts the shape events that reach the canvas, per type.
class EventCounter : public wxEvtHandler
{
public:
    // Binds the same four types the destructor unbinds, so the counter must be destroyed before
    // the canvas.
    explicit EventCounter(wxSFShapeCanvas* canvas) : m_canvas(canvas)
    {
        for (const auto& type : Types())
            m_canvas->Bind(type, &EventCounter::OnShapeEvent, this);
    }
    ~EventCounter() override
    {
        for (const auto& type : Types())
            m_canvas->Unbind(type, &EventCounter::OnShapeEvent, this);
    }
    int Count(wxEventType type) const
    {
        return int(std::count(m_seen.begin(), m_seen.end(), type));
    }
    std::vector<long> ids;

private:
    static std::vector<wxEventTypeTag<wxSFShapeMouseEvent>> Types()
    {
        return {wxEVT_SF_SHAPE_LEFT_DOWN, wxEVT_SF_SHAPE_DRAG_BEGIN, wxEVT_SF_SHAPE_DRAG,
                wxEVT_SF_SHAPE_DRAG_END};
    }
    void OnShapeEvent(wxSFShapeMouseEvent& event)
    {
        m_seen.push_back(event.GetEventType());
        ids.push_back(event.GetId());
        // Skipped so that other handlers of the event still see it.
        event.Skip();
    }
    wxSFShapeCanvas* m_canvas;
    std::vector<wxEventType> m_seen;
};
}

TEST_F(CanvasTest, ClickSelectsOnlyTheShapeHitAndEmptySpaceDeselects)
{
    wxSFRectShape* a = AddRect(20, 20);
    wxSFRectShape* b = AddRect(200, 20);

    // Default rects are 100 x 50, so (40,40) is inside a and (220,40) is inside b.
    Click(wxPoint(40, 40));
    EXPECT_EQ(SelectedShapes(m_canvas), std::vector<wxSFShapeBase*>{a});

    Click(wxPoint(220, 40));
    EXPECT_EQ(SelectedShapes(m_canvas), std::vector<wxSFShapeBase*>{b});
    EXPECT_EQ(m_canvas->GetShapeUnderCursor(), b);

    Click(wxPoint(150, 250));
    EXPECT_TRUE(SelectedShapes(m_canvas).empty());
    EXPECT_EQ(m_canvas->GetMode(), wxSFShapeCanvas::modeREADY);
}

TEST_F(CanvasTest, CtrlClickTogglesAndShiftAddsAndCtrlShiftRemoves)
{
    wxSFRectShape* a = AddRect(20, 20);
    wxSFRectShape* b = AddRect(200, 20);
    wxSFRectShape* c = AddRect(20, 150);

    Click(wxPoint(40, 40));
    // Ctrl adds b to the selection.
    Click(wxPoint(220, 40), modCtrl);
    EXPECT_EQ(SelectedShapes(m_canvas).size(), 2u);
    EXPECT_TRUE(a->IsSelected() && b->IsSelected());
    // Two selected: the shapes hide their handles and the multi-edit box stands in for them.
    EXPECT_TRUE(m_canvas->CanAlignSelected());

    // Ctrl-clicking a again removes it from the selection.
    Click(wxPoint(40, 40), modCtrl);
    EXPECT_EQ(SelectedShapes(m_canvas), std::vector<wxSFShapeBase*>{b});

    Click(wxPoint(40, 170), modShift);
    EXPECT_TRUE(b->IsSelected() && c->IsSelected());
    Click(wxPoint(40, 170), modShift); // Shift never removes
    EXPECT_TRUE(c->IsSelected());

    // Ctrl+Shift removes b and leaves c.
    Click(wxPoint(220, 40), modCtrl | modShift);
    EXPECT_EQ(SelectedShapes(m_canvas), std::vector<wxSFShapeBase*>{c});
    EXPECT_EQ(m_canvas->GetMode(), wxSFShapeCanvas::modeREADY);
}

TEST_F(CanvasTest, RubberBandSelectsShapesWhollyInside)
{
    wxSFRectShape* a = AddRect(20, 20, 50, 30);
    wxSFRectShape* b = AddRect(100, 20, 50, 30);
    wxSFRectShape* partly = AddRect(180, 20, 100, 30);

    // Dragged up-left, so the box has to be normalised.
    Drag(wxPoint(200, 70), wxPoint(10, 10));
    // The box normalises to 10..200 x 10..70. a (20..70) and b (100..150) fit, but partly reaches
    // 280 and does not.
    auto selected = SelectedShapes(m_canvas);
    EXPECT_TRUE(Has(selected, a));
    EXPECT_TRUE(Has(selected, b));
    EXPECT_FALSE(Has(selected, partly));
    EXPECT_EQ(m_canvas->GetMode(), wxSFShapeCanvas::modeREADY);

    // Without multi-selection a press on empty space only deselects.
    m_canvas->RemoveStyle(wxSFShapeCanvas::sfsMULTI_SELECTION);
    // Starts at (300,250), which no shape covers.
    Drag(wxPoint(300, 250), wxPoint(5, 5));
    EXPECT_TRUE(SelectedShapes(m_canvas).empty());
}

TEST_F(CanvasTest, DragMovesTheWholeSelectionAndLeavesOneUndoStep)
{
    wxSFRectShape* a = AddRect(20, 20);
    wxSFRectShape* b = AddRect(200, 20);
    wxSFRectShape* other = AddRect(20, 200);
    m_canvas->ClearCanvasHistory();
    // History is reset to a single state so the drag's own step can be counted.
    m_canvas->SaveCanvasState();

    Click(wxPoint(40, 40));
    Click(wxPoint(220, 40), modShift);
    // Both selected shapes move by (30,20), and the unselected one stays.
    Drag(wxPoint(40, 40), wxPoint(70, 60));

    EXPECT_EQ(a->GetAbsolutePosition(), wxRealPoint(50, 40));
    EXPECT_EQ(b->GetAbsolutePosition(), wxRealPoint(230, 40));
    EXPECT_EQ(other->GetAbsolutePosition(), wxRealPoint(20, 200));
    EXPECT_TRUE(a->IsSelected() && b->IsSelected());
    // The initial state plus one for the whole drag, not one per motion step.
    EXPECT_EQ(m_canvas->GetHistoryManager().GetStateCount(), 2u);

    // A click without movement saves nothing.
    Click(wxPoint(60, 50));
    EXPECT_EQ(m_canvas->GetHistoryManager().GetStateCount(), 2u);
}

TEST_F(CanvasTest, ShapeEventsOnlyForShapesThatEmitThem)
{
    wxSFRectShape* quiet = AddRect(20, 20);
    wxSFRectShape* loud = AddRect(200, 20);
    loud->AddStyle(wxSFShapeBase::sfsEMIT_EVENTS);
    EventCounter counter(m_canvas);

    // Two motion steps move quiet from x 20 to 40 but send no events.
    Drag(wxPoint(40, 40), wxPoint(60, 40), 2);
    EXPECT_EQ(counter.Count(wxEVT_SF_SHAPE_DRAG_END), 0);
    EXPECT_EQ(quiet->GetAbsolutePosition(), wxRealPoint(40, 20));

    Drag(wxPoint(220, 40), wxPoint(240, 40), 2);
    EXPECT_EQ(counter.Count(wxEVT_SF_SHAPE_LEFT_DOWN), 1);
    EXPECT_EQ(counter.Count(wxEVT_SF_SHAPE_DRAG_BEGIN), 1);
    // Two motion steps give two DRAG events, and each other type comes once.
    EXPECT_EQ(counter.Count(wxEVT_SF_SHAPE_DRAG), 2);
    EXPECT_EQ(counter.Count(wxEVT_SF_SHAPE_DRAG_END), 1);
    for (long id : counter.ids)
        EXPECT_EQ(id, loud->GetId());
}

TEST_F(CanvasTest, DragReleasedOutsideIsFinishedOnTheNextMove)
{
    wxSFRectShape* a = AddRect(20, 20);
    a->AddStyle(wxSFShapeBase::sfsEMIT_EVENTS);
    EventCounter counter(m_canvas);

    Mouse(wxEVT_LEFT_DOWN, wxPoint(40, 40));
    // The move carries the left button, so the drag begins and takes the shape to x 40.
    Mouse(wxEVT_MOTION, wxPoint(60, 40), modNone, true);
    // The button came up outside the window: the next plain move ends the drag once.
    Mouse(wxEVT_MOTION, wxPoint(70, 40));
    Mouse(wxEVT_MOTION, wxPoint(80, 40));
    EXPECT_EQ(counter.Count(wxEVT_SF_SHAPE_DRAG_BEGIN), 1);
    EXPECT_EQ(counter.Count(wxEVT_SF_SHAPE_DRAG_END), 1);
    EXPECT_EQ(m_canvas->GetMode(), wxSFShapeCanvas::modeREADY);
    // Moves after the drag has ended do not shift the shape.
    EXPECT_EQ(a->GetAbsolutePosition(), wxRealPoint(40, 20));
}

TEST_F(CanvasTest, HandleDragResizesTheShape)
{
    wxSFRectShape* a = AddRect(20, 20, 100, 50);
    Click(wxPoint(50, 40));
    ASSERT_TRUE(a->IsSelected());

    // Right-bottom handle sits on the box's last pixel (119, 69).
    Drag(wxPoint(119, 69), wxPoint(159, 89));
    // Dragging the handle 40 right and 20 down grows 100 x 50 to 140 x 70 and keeps the position.
    EXPECT_EQ(a->GetRectSize(), wxRealPoint(140, 70));
    EXPECT_EQ(a->GetAbsolutePosition(), wxRealPoint(20, 20));
    EXPECT_TRUE(m_canvas->CanUndo());

    // Left handle moves the left edge and keeps the right one.
    Drag(wxPoint(20, 54), wxPoint(40, 54));
    // Moving the left edge 20 right gives x 40 and width 140-20 = 120.
    EXPECT_EQ(a->GetAbsolutePosition(), wxRealPoint(40, 20));
    EXPECT_EQ(a->GetRectSize(), wxRealPoint(120, 70));

    // Without SIZE_CHANGE the handles are not there to grab: the press starts a move.
    a->RemoveStyle(wxSFShapeBase::sfsSIZE_CHANGE);
    // The press at the old handle place hits the shape's body, moving it 10 right from x 40 to 50.
    Drag(wxPoint(159, 89), wxPoint(169, 89));
    EXPECT_EQ(a->GetRectSize(), wxRealPoint(120, 70));
    EXPECT_EQ(a->GetAbsolutePosition(), wxRealPoint(50, 20));
}

TEST_F(CanvasTest, ArrowKeysMoveTheSelectionByPixelOrGridStep)
{
    wxSFRectShape* a = AddRect(20, 20);
    wxSFRectShape* b = AddRect(200, 20);
    wxSFRectShape* c = AddRect(20, 200);
    m_canvas->SelectAll();
    b->Select(false);
    c->Select(false);
    // Counted after the selection changes so that only the key presses are measured.
    const size_t states = m_canvas->GetHistoryManager().GetStateCount();

    Key(WXK_RIGHT);
    Key(WXK_DOWN);
    Key(WXK_DOWN);
    // Only a moves, one pixel per press: once right and twice down, each press adding its own
    // state.
    EXPECT_EQ(a->GetAbsolutePosition(), wxRealPoint(21, 22));
    EXPECT_EQ(b->GetAbsolutePosition(), wxRealPoint(200, 20));
    EXPECT_EQ(m_canvas->GetHistoryManager().GetStateCount(), states + 3);

    m_canvas->AddStyle(wxSFShapeCanvas::sfsGRID_USE);
    Key(WXK_LEFT);
    Key(WXK_UP);
    // With GRID_USE each press moves a by 10 here: 21-10 = 11 and 22-10 = 12.
    EXPECT_EQ(a->GetAbsolutePosition(), wxRealPoint(11, 12));

    // A shape that may not move stays, and leaves no undo step.
    a->RemoveStyle(wxSFShapeBase::sfsPOSITION_CHANGE);
    const size_t before = m_canvas->GetHistoryManager().GetStateCount();
    Key(WXK_LEFT);
    EXPECT_EQ(a->GetAbsolutePosition(), wxRealPoint(11, 12));
    EXPECT_EQ(m_canvas->GetHistoryManager().GetStateCount(), before);
}

TEST_F(CanvasTest, DeleteRemovesSelectedShapesExceptThoseThatTakeTheKey)
{
    wxSFRectShape* a = AddRect(20, 20);
    wxSFRectShape* keeps = AddRect(200, 20);
    wxSFRectShape* unselected = AddRect(20, 200);
    keeps->AddStyle(wxSFShapeBase::sfsPROCESS_DEL);
    m_canvas->SaveCanvasState();
    Click(wxPoint(40, 40));
    Click(wxPoint(220, 40), modShift);
    // The ID is kept because a is deleted and can then only be looked up by ID.
    const long aId = a->GetId();

    Key(WXK_DELETE);
    // a is gone. keeps handles Delete itself and stays, as does the unselected shape.
    EXPECT_EQ(m_manager->FindShape(aId), nullptr);
    EXPECT_TRUE(m_manager->Contains(keeps));
    EXPECT_TRUE(m_manager->Contains(unselected));
    EXPECT_EQ(m_canvas->GetShapeUnderCursor(), nullptr);
    EXPECT_FALSE(m_canvas->CanAlignSelected());

    m_canvas->Undo();
    ShapeList shapes;
    m_manager->GetShapes(CLASSINFO(wxSFShapeBase), shapes);
    // The shapes are counted rather than matched to the old pointers.
    EXPECT_EQ(shapes.GetCount(), 3u);
}

TEST_F(CanvasTest, HoverMarksTheTopmostShapeAndRepaintsOnlyAroundIt)
{
    AddRect(20, 20);
    for (int i = 0; i < 20; ++i)
        AddRect(10 + (i % 5) * 70, 120 + (i / 5) * 40, 60, 30);
    wxSFRectShape* top = AddRect(60, 30); // overlaps the first, added later: above it
    m_canvas->ResetRecords();

    Mouse(wxEVT_MOTION, wxPoint(80, 45));
    // (80,45) lies in both the first rect and top, and only the topmost is hovered.
    EXPECT_TRUE(top->IsMouseOver());
    EXPECT_EQ(m_canvas->GetShapeUnderCursor(), top);
    EXPECT_EQ(m_canvas->fullRefreshes, 0);
    ASSERT_FALSE(m_canvas->refreshed.empty());
    wxRect all;
    for (const wxRect& r : m_canvas->refreshed)
        all.Union(r);
    // The refreshed rects may overlap, so their union is measured to bound the whole repainted
    // area.
    EXPECT_LT(all.width * all.height, 400 * 300 / 4);

    m_canvas->ResetRecords();
    Mouse(wxEVT_MOTION, wxPoint(390, 290));
    EXPECT_FALSE(top->IsMouseOver());
    EXPECT_EQ(m_canvas->fullRefreshes, 0);
}

TEST_F(CanvasTest, DragStepRepaintsOnlyTheMovedArea)
{
    for (int i = 0; i < 30; ++i)
        AddRect(10 + (i % 6) * 60, 120 + (i / 6) * 35, 50, 25);
    wxSFRectShape* moved = AddRect(20, 20, 40, 30);
    // Motion comes first, as a real press is preceded by the pointer coming over the place.
    Mouse(wxEVT_MOTION, wxPoint(30, 30));
    Mouse(wxEVT_LEFT_DOWN, wxPoint(30, 30));
    // Records are cleared after the press so that only the motion's repaints are checked.
    m_canvas->ResetRecords();

    Mouse(wxEVT_MOTION, wxPoint(35, 32), modNone, true);
    // The pointer moved by (5,2), so the shape goes from 20,20 to 25,22.
    EXPECT_EQ(moved->GetAbsolutePosition(), wxRealPoint(25, 22));
    EXPECT_EQ(m_canvas->fullRefreshes, 0);
    ASSERT_FALSE(m_canvas->refreshed.empty());
    for (const wxRect& r : m_canvas->refreshed)
        EXPECT_TRUE(r.Intersects(wxRect(20, 20, 45, 32))) << r.x << "," << r.y;
    // The release ends the drag before teardown.
    Mouse(wxEVT_LEFT_UP, wxPoint(35, 32));
}

TEST_F(CanvasTest, RightClickSelectsOnlyTheShapeUnderTheCursor)
{
    wxSFRectShape* a = AddRect(20, 20);
    wxSFRectShape* b = AddRect(200, 20);
    Click(wxPoint(40, 40));
    Mouse(wxEVT_MOTION, wxPoint(220, 40));
    Mouse(wxEVT_RIGHT_DOWN, wxPoint(220, 40));
    EXPECT_FALSE(a->IsSelected());
    EXPECT_TRUE(b->IsSelected());
}

TEST_F(CanvasTest, ShapesInsideAParentMoveWithItAndDropIntoAcceptingShapes)
{
    wxSFRectShape* box = AddRect(20, 20, 200, 150);
    box->AcceptChild(wxT("wxSFRectShape"));
    wxSFRectShape* loose = AddRect(300, 200, 40, 30);

    // While it is dragged over the box, the box shows that it would take it.
    Mouse(wxEVT_MOTION, wxPoint(310, 210));
    Mouse(wxEVT_LEFT_DOWN, wxPoint(310, 210));
    Mouse(wxEVT_MOTION, wxPoint(200, 150), modNone, true);
    // Loose follows the pointer 10 up-left of it, so here it sits at 90,90, over the box.
    Mouse(wxEVT_MOTION, wxPoint(100, 100), modNone, true);
    EXPECT_TRUE(box->IsMouseOver());
    // Once the box stops accepting rects, dragging over it no longer highlights it.
    box->ClearAcceptedChilds();
    Mouse(wxEVT_MOTION, wxPoint(90, 90), modNone, true);
    EXPECT_FALSE(box->IsMouseOver());
    box->AcceptChild(wxT("wxSFRectShape"));
    Mouse(wxEVT_LEFT_UP, wxPoint(90, 90));
    // Releasing clears the highlight.
    EXPECT_FALSE(box->IsMouseOver());

    // Dropped over the box, the loose shape becomes its child and keeps its place.
    Drag(wxPoint(90, 90), wxPoint(60, 60));
    // After the first drag loose sits at 80,80. This drag of (-30,-30) puts it at 50,50, which is
    // 30,30 inside the box at 20,20.
    EXPECT_EQ(loose->GetParentShape(), box);
    EXPECT_EQ(loose->GetAbsolutePosition(), wxRealPoint(50, 50));
    EXPECT_EQ(loose->GetRelativePosition(), wxRealPoint(30, 30));

    // Moving the parent carries the child.
    Drag(wxPoint(200, 150), wxPoint(210, 160));
    // The press lands inside the box but outside loose (50..90 x 50..80), so the box moves by 10
    // and loose moves with it.
    EXPECT_EQ(box->GetAbsolutePosition(), wxRealPoint(30, 30));
    EXPECT_EQ(loose->GetAbsolutePosition(), wxRealPoint(60, 60));

    // Dragged out onto empty space it returns to the top level.
    Drag(wxPoint(70, 70), wxPoint(320, 260));
    EXPECT_EQ(loose->GetParentShape(), nullptr);
    // The drag of (250,190) takes loose from 60,60 to 310,250, clear of the box.
    EXPECT_EQ(loose->GetAbsolutePosition(), wxRealPoint(310, 250));
}

TEST_F(CanvasTest, MultiEditBoxHandleScalesTheWholeSelection)
{
    wxSFRectShape* a = AddRect(20, 20, 100, 50);
    wxSFRectShape* b = AddRect(200, 100, 60, 20);
    m_canvas->SaveCanvasState();
    Click(wxPoint(40, 40));
    Click(wxPoint(220, 110), modShift);
    ASSERT_TRUE(m_canvas->CanAlignSelected());

    // The box is the selection's bounds (20,20)-(259,119) plus 5 on each side; its
    // right-bottom handle sits on (264, 124). Growing it by half scales both shapes from its
    // left-top corner.
    Drag(wxPoint(264, 124), wxPoint(264 + 125, 124 + 55));
    // The box is 250 x 110 from (15,15), and the drag makes it 375 x 165, a factor of 1.5. So a
    // goes to 15+(20-15)*1.5 = 22.5 and b goes to 15+(200-15)*1.5 = 292.5.
    EXPECT_NEAR(a->GetAbsolutePosition().x, 22.5, 1e-6);
    EXPECT_NEAR(a->GetAbsolutePosition().y, 22.5, 1e-6);
    EXPECT_NEAR(a->GetRectSize().x, 150, 1e-6);
    EXPECT_NEAR(a->GetRectSize().y, 75, 1e-6);
    EXPECT_NEAR(b->GetAbsolutePosition().x, 292.5, 1e-6);
    EXPECT_NEAR(b->GetAbsolutePosition().y, 142.5, 1e-6);
    EXPECT_NEAR(b->GetRectSize().x, 90, 1e-6);
    EXPECT_TRUE(a->IsSelected() && b->IsSelected());

    m_canvas->Undo();
    ShapeList shapes;
    m_manager->GetShapes(CLASSINFO(wxSFRectShape), shapes);
    ASSERT_EQ(shapes.GetCount(), 2u);
    // Undo brings back the sizes from before the scaling.
    EXPECT_EQ(static_cast<wxSFRectShape*>(shapes[0])->GetRectSize(), wxRealPoint(100, 50));
}

namespace
{
// Counts the drag callbacks the way a shape that changes the canvas during a drag relies on
// them: every begin must be followed by exactly one end.
class PairedDragShape : public wxSFRectShape
{
public:
    // Built without a manager. The test adds it with AddShape.
    PairedDragShape() : wxSFRectShape(wxRealPoint(0, 0), wxRealPoint(100, 50), nullptr) {}
    void OnBeginDrag(const wxPoint& pos) override
    {
        ++begins;
        wxSFRectShape::OnBeginDrag(pos);
    }
    void OnEndDrag(const wxPoint& pos) override
    {
        ++ends;
        wxSFRectShape::OnEndDrag(pos);
    }
    int begins = 0;
    int ends = 0;
};
}

TEST_F(CanvasTest, EveryDragBeginHasItsEnd)
{
    auto* shape = new PairedDragShape;
    m_manager->AddShape(shape, nullptr, wxPoint(20, 20), sfINITIALIZE, sfDONT_SAVE_STATE);
    shape->MoveTo(20, 20);
    AddRect(200, 20);

    Click(wxPoint(220, 40));
    Click(wxPoint(40, 40), modShift); // adding to the selection starts no drag
    Click(wxPoint(40, 40), modCtrl);
    // Shift and Ctrl clicks may begin no drag, or must end every one they begin.
    EXPECT_EQ(shape->begins, shape->ends);

    Click(wxPoint(40, 40));
    Drag(wxPoint(40, 40), wxPoint(60, 50));
    // The plain click is one begin/end pair, and the drag is the second.
    EXPECT_EQ(shape->begins, 2);
    EXPECT_EQ(shape->ends, 2);

    // The release is lost; the next press ends the open drag first.
    Mouse(wxEVT_LEFT_DOWN, wxPoint(60, 50));
    Mouse(wxEVT_MOTION, wxPoint(70, 50), modNone, true);
    Mouse(wxEVT_LEFT_DOWN, wxPoint(70, 50));
    Mouse(wxEVT_LEFT_UP, wxPoint(70, 50));
    EXPECT_EQ(shape->begins, shape->ends);
    EXPECT_EQ(m_canvas->GetMode(), wxSFShapeCanvas::modeREADY);
}
