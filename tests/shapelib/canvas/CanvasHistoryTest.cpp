#include "CanvasFixture.h"

#include "shapelib/wxSFCanvasHistory.h"

#include <ostream>
#include <string>

namespace
{
// One step of an undo/redo sequence: 'm' moves the shape right by 10 and saves a state,
// 'b' does so with a state too large to read back (the size limit lowered), 'u' undoes,
// 'r' redoes.
struct HistoryCase
{
    const char* steps;
    double expectedX;
    bool canUndo;
    bool canRedo;
};

void PrintTo(const HistoryCase& c, std::ostream* os)
{
    *os << '"' << c.steps << '"';
}

std::string HistoryCaseName(const ::testing::TestParamInfo<HistoryCase>& info)
{
    return *info.param.steps ? info.param.steps : "none";
}

class CanvasHistoryTest : public CanvasTest, public ::testing::WithParamInterface<HistoryCase>
{
};

wxSFShapeBase* OnlyShape(wxSFDiagramManager* manager)
{
    ShapeList shapes;
    manager->GetShapes(CLASSINFO(wxSFShapeBase), shapes);
    return shapes.GetCount() == 1 ? shapes.GetFirst()->GetData() : nullptr;
}
}

TEST_P(CanvasHistoryTest, Sequence)
{
    const HistoryCase& c = GetParam();
    AddRect(0, 0);
    m_canvas->ClearCanvasHistory();
    m_canvas->SaveCanvasState();

    for (const char* s = c.steps; *s; ++s) {
        switch (*s) {
        case 'm': {
            wxSFShapeBase* shape = OnlyShape(m_manager);
            ASSERT_NE(shape, nullptr);
            shape->MoveBy(10, 0);
            m_canvas->SaveCanvasState();
            break;
        }
        case 'b': {
            wxSFShapeBase* shape = OnlyShape(m_manager);
            ASSERT_NE(shape, nullptr);
            shape->MoveBy(10, 0);
            const size_t limit = wxXmlSerializer::GetMaxInputSize();
            wxXmlSerializer::SetMaxInputSize(16);
            m_canvas->SaveCanvasState();
            wxXmlSerializer::SetMaxInputSize(limit);
            break;
        }
        case 'u': m_canvas->Undo(); break;
        case 'r': m_canvas->Redo(); break;
        }
    }
    wxSFShapeBase* shape = OnlyShape(m_manager);
    ASSERT_NE(shape, nullptr) << c.steps;
    EXPECT_EQ(shape->GetAbsolutePosition().x, c.expectedX) << c.steps;
    EXPECT_EQ(m_canvas->CanUndo(), c.canUndo) << c.steps;
    EXPECT_EQ(m_canvas->CanRedo(), c.canRedo) << c.steps;
}

INSTANTIATE_TEST_SUITE_P(
    UndoRedo, CanvasHistoryTest,
    ::testing::Values(HistoryCase{"", 0, false, false}, HistoryCase{"m", 10, true, false},
                      HistoryCase{"mu", 0, false, true}, HistoryCase{"mur", 10, true, false},
                      HistoryCase{"mmuu", 0, false, true}, HistoryCase{"mmuur", 10, true, true},
                      // a new state after undo drops what could have been redone
                      HistoryCase{"mmuum", 10, true, false}, HistoryCase{"mmumu", 10, true, true},
                      // undo at the oldest state keeps it current; redo past the end is a no-op
                      HistoryCase{"uu", 0, false, false}, HistoryCase{"muuur", 10, true, false},
                      HistoryCase{"mrrr", 10, true, false},
                      // a state that cannot be stored is undone to the one before it
                      HistoryCase{"b", 10, true, false}, HistoryCase{"bu", 0, false, false},
                      HistoryCase{"mbu", 10, true, false}, HistoryCase{"mbuu", 0, false, true},
                      HistoryCase{"mmuub", 10, true, false}, HistoryCase{"mmuubu", 0, false, false},
                      HistoryCase{"bm", 20, true, false}, HistoryCase{"bmu", 0, false, true}),
    HistoryCaseName);

TEST_F(CanvasTest, HistoryKeepsTwentyFiveStatesAndDropsTheOldest)
{
    wxSFRectShape* shape = AddRect(0, 0);
    m_canvas->ClearCanvasHistory();
    m_canvas->SaveCanvasState();
    for (int i = 1; i <= 30; ++i) {
        shape->MoveTo(i, 0);
        m_canvas->SaveCanvasState();
    }
    wxSFCanvasHistory& history = m_canvas->GetHistoryManager();
    EXPECT_EQ(history.GetHistoryDepth(), 25u);
    EXPECT_EQ(history.GetStateCount(), 25u);

    for (int i = 0; i < 40; ++i)
        m_canvas->Undo();
    ShapeList shapes;
    m_manager->GetShapes(CLASSINFO(wxSFShapeBase), shapes);
    ASSERT_EQ(shapes.GetCount(), 1u);
    EXPECT_EQ(shapes.GetFirst()->GetData()->GetAbsolutePosition().x, 6);
    EXPECT_GT(history.GetMemoryUsage(), 0u);
}

TEST_F(CanvasTest, UndoRebuildsEveryShapeAndMarksTheDiagramModified)
{
    wxSFRectShape* a = AddRect(10, 10);
    AddRect(200, 10);
    m_canvas->ClearCanvasHistory();
    m_canvas->SaveCanvasState();
    Click(wxPoint(30, 30));
    Drag(wxPoint(30, 30), wxPoint(50, 30));
    m_manager->SetModified(false);
    // Not part of any state: only the object that was there carries it.
    a->SetHoverColour(wxColour(1, 2, 3));

    m_canvas->Undo();
    EXPECT_TRUE(m_manager->IsModified());
    EXPECT_TRUE(SelectedShapes(m_canvas).empty());
    EXPECT_EQ(m_canvas->GetShapeUnderCursor(), nullptr);
    ShapeList shapes;
    m_manager->GetShapes(CLASSINFO(wxSFShapeBase), shapes);
    ASSERT_EQ(shapes.GetCount(), 2u);
    EXPECT_EQ(shapes.GetFirst()->GetData()->GetAbsolutePosition(), wxRealPoint(10, 10));
    EXPECT_NE(shapes.GetFirst()->GetData()->GetHoverColour(), wxColour(1, 2, 3));
    EXPECT_EQ(shapes.GetFirst()->GetData()->GetParentCanvas(), m_canvas);

    // Saving a state leaves the flag as it was.
    m_manager->SetModified(false);
    m_canvas->SaveCanvasState();
    EXPECT_FALSE(m_manager->IsModified());
}

TEST_F(CanvasTest, HistoryNeedsTheUndoStyle)
{
    wxSFRectShape* a = AddRect(0, 0);
    m_canvas->RemoveStyle(wxSFShapeCanvas::sfsUNDOREDO);
    a->MoveTo(50, 0);
    m_canvas->SaveCanvasState();
    EXPECT_FALSE(m_canvas->CanUndo());
    m_canvas->Undo();
    EXPECT_TRUE(m_manager->Contains(a));

    m_canvas->AddStyle(wxSFShapeCanvas::sfsUNDOREDO);
    EXPECT_FALSE(m_canvas->CanUndo()); // the state above was never taken
}
