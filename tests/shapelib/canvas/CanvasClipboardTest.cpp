/*
 * Checks copy, cut and paste through the system clipboard. Pasted shapes get IDs not already in
 * the diagram, land at their stored absolute places and keep their parent-child links. They are
 * reported both through OnPaste (lastPasted) and the wxEVT_SF_ON_PASTE event. Also covers pasting
 * into a second canvas, a target that rejects the shape class, foreign clipboard data, and a
 * canvas without the clipboard style.
 */
#include "CanvasFixture.h"

#include "shapelib/SFEvents.h"
#include "shapelib/wxSFCanvasHistory.h"

#include "tests/support/EventPump.h"

#include <wx/clipbrd.h>

#include <set>

namespace
{
// Gathers the ID of every shape in the diagram, so comparing set sizes counts distinct IDs.
std::set<long> Ids(wxSFDiagramManager* manager)
{
    ShapeList shapes;
    manager->GetShapes(CLASSINFO(wxSFShapeBase), shapes);
    std::set<long> ids;
    for (wxSFShapeBase* s : shapes)
        ids.insert(s->GetId());
    return ids;
}
}

// The X clipboard is one per display: these tests take it in turn (see tests/CMakeLists.txt).
using CanvasClipboardTest = CanvasTest;

TEST_F(CanvasClipboardTest, CopyPasteWithinACanvasGivesFreshIdsAtTheStoredPlace)
{
    wxSFRectShape* parent = AddRect(20, 20, 150, 100);
    parent->AcceptChild(wxT("wxSFRectShape"));
    auto* child = new wxSFRectShape(wxRealPoint(0, 0), wxRealPoint(30, 20), m_manager);
    m_manager->AddShape(child, parent, wxPoint(10, 10), sfINITIALIZE, sfDONT_SAVE_STATE);
    // Relative 10,10 inside the parent at 20,20 puts the child at 30,30.
    child->SetRelativePosition(10, 10);
    AddRect(250, 20);

    EXPECT_FALSE(m_canvas->CanCopy());
    // (100,100) hits the parent but not the child at 30..60 x 30..50, so only the parent is
    // selected. The copy still carries the child.
    Click(wxPoint(100, 100));
    ASSERT_TRUE(m_canvas->CanCopy());
    EXPECT_TRUE(m_canvas->CanCut());
    m_canvas->Copy();
    ASSERT_TRUE(m_canvas->CanPaste());

    const std::set<long> before = Ids(m_manager);
    const size_t states = m_canvas->GetHistoryManager().GetStateCount();
    m_canvas->Paste();

    ASSERT_EQ(m_canvas->lastPasted.size(), 2u); // the parent and its child
    // The parent comes first in the pasted list and its child after it.
    wxSFShapeBase* pastedParent = m_canvas->lastPasted[0];
    wxSFShapeBase* pastedChild = m_canvas->lastPasted[1];
    EXPECT_EQ(pastedChild->GetParentShape(), pastedParent);
    EXPECT_EQ(pastedParent->GetAbsolutePosition(), wxRealPoint(20, 20));
    EXPECT_EQ(pastedChild->GetAbsolutePosition(), wxRealPoint(30, 30));
    for (wxSFShapeBase* s : m_canvas->lastPasted)
        EXPECT_EQ(before.count(s->GetId()), 0u) << s->GetId();
    EXPECT_EQ(Ids(m_manager).size(), before.size() + 2);
    // The old selection stays; the pasted shapes are not selected.
    EXPECT_TRUE(parent->IsSelected());
    EXPECT_FALSE(pastedParent->IsSelected());
    // One paste is one undo step.
    EXPECT_EQ(m_canvas->GetHistoryManager().GetStateCount(), states + 1);
    EXPECT_TRUE(m_manager->IsModified());
}

TEST_F(CanvasClipboardTest, AChildCopiedAloneIsPastedAtTopLevelAtItsAbsolutePlace)
{
    wxSFRectShape* parent = AddRect(20, 20, 150, 100);
    parent->AcceptChild(wxT("wxSFRectShape"));
    auto* child = new wxSFRectShape(wxRealPoint(0, 0), wxRealPoint(30, 20), m_manager);
    m_manager->AddShape(child, parent, wxPoint(0, 0), sfINITIALIZE, sfDONT_SAVE_STATE);
    // Relative 40,30 inside the parent at 20,20 puts the child at 60,50, covering 60..90 x 50..70,
    // so (65,55) hits it.
    child->SetRelativePosition(40, 30);

    Click(wxPoint(65, 55));
    ASSERT_TRUE(child->IsSelected());
    m_canvas->Copy();
    // Copying leaves the original child's relative position untouched.
    EXPECT_EQ(child->GetRelativePosition(), wxRealPoint(40, 30));

    m_canvas->Paste();
    ASSERT_EQ(m_canvas->lastPasted.size(), 1u);
    EXPECT_EQ(m_canvas->lastPasted[0]->GetParentShape(), nullptr);
    // Without its parent the copy keeps the absolute place 60,50.
    EXPECT_EQ(m_canvas->lastPasted[0]->GetAbsolutePosition(), wxRealPoint(60, 50));
}

TEST_F(CanvasClipboardTest, CutRemovesTheSelectionAndPasteRestoresIt)
{
    wxSFRectShape* a = AddRect(20, 20);
    AddRect(200, 20);
    Click(wxPoint(40, 40));
    m_canvas->Cut();
    EXPECT_FALSE(m_manager->Contains(a));
    // Only the unselected rect at 200,20 remains.
    EXPECT_EQ(Ids(m_manager).size(), 1u);
    EXPECT_TRUE(m_canvas->CanUndo());

    m_canvas->Paste();
    ASSERT_EQ(m_canvas->lastPasted.size(), 1u);
    EXPECT_EQ(m_canvas->lastPasted[0]->GetAbsolutePosition(), wxRealPoint(20, 20));
}

TEST_F(CanvasClipboardTest, PasteIntoAnotherCanvasAndItsPasteEvent)
{
    AddRect(30, 40, 60, 20);
    Click(wxPoint(40, 45));
    m_canvas->Copy();

    wxSFDiagramManager otherManager;
    // A second canvas on its own manager, so the paste has to cross diagrams through the
    // clipboard.
    auto* other = new RecordingCanvas(&otherManager, m_frame);
    int events = 0;
    size_t eventShapes = 0;
    auto onPaste = [&](wxSFShapePasteEvent& e) {
        ++events;
        eventShapes = e.GetPastedShapes().GetCount();
        // The drop target reported is the canvas that was pasted into.
        EXPECT_EQ(e.GetDropTarget(), other);
    };
    other->Bind(wxEVT_SF_ON_PASTE, onPaste);

    other->Paste();
    EXPECT_EQ(events, 1);
    EXPECT_EQ(eventShapes, 1u);
    ASSERT_EQ(other->lastPasted.size(), 1u);
    EXPECT_EQ(other->lastPasted[0]->GetAbsolutePosition(), wxRealPoint(30, 40));
    EXPECT_TRUE(otherManager.Contains(other->lastPasted[0]));
    // The source diagram is left as it was.
    EXPECT_EQ(Ids(m_manager).size(), 1u);

    // A diagram that does not accept the class takes nothing.
    otherManager.ClearAcceptedShapes();
    otherManager.AcceptShape(wxT("wxSFTextShape"));
    other->lastPasted.clear();
    other->Paste();
    EXPECT_TRUE(other->lastPasted.empty());
    EXPECT_EQ(Ids(&otherManager).size(), 1u);
    // Nothing was pasted, so no event is sent.
    EXPECT_EQ(events, 1);

    other->Unbind(wxEVT_SF_ON_PASTE, onPaste);
    delete other;
}

TEST_F(CanvasClipboardTest, ClipboardNeedsTheClipboardStyleAndItsOwnFormat)
{
    AddRect(20, 20);
    Click(wxPoint(40, 40));

    if (wxTheClipboard->Open()) {
        // Plain text lacks the canvas's own data format, so CanPaste is false whatever the text
        // holds.
        wxTheClipboard->SetData(new wxTextDataObject(wxT("<chart/>")));
        wxTheClipboard->Close();
    }
    EXPECT_FALSE(m_canvas->CanPaste());
    m_canvas->Paste();
    EXPECT_TRUE(m_canvas->lastPasted.empty());

    m_canvas->RemoveStyle(wxSFShapeCanvas::sfsCLIPBOARD);
    // Without the clipboard style, copy and cut are disabled and Cut removes nothing.
    EXPECT_FALSE(m_canvas->CanCopy());
    EXPECT_FALSE(m_canvas->CanCut());
    m_canvas->Cut();
    EXPECT_EQ(Ids(m_manager).size(), 1u);
}
