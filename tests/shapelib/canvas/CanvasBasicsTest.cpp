/*
 * Exercises the canvas's basic behaviour outside of editing: the style bit values and their
 * accessors, the two-way link between canvas and diagram manager and how it is cut, conversion
 * between device and logical points under scale and grid, Ctrl+wheel zoom, which shapes SelectAll
 * picks, and painting a few hundred shapes. Tests that unlink the fixture's manager link it again
 * before the fixture tears down.
 */
#include "CanvasFixture.h"

#include "shapelib/wxSFCanvasHistory.h"

#include "tests/support/EventPump.h"

TEST(CanvasStyle, FlagValues)
{
    using C = wxSFShapeCanvas;
    // DEFAULT_CANVAS_STYLE 0x1F3 is MULTI_SELECTION, MULTI_SIZE_CHANGE, DND, UNDOREDO, CLIPBOARD,
    // HOVERING and HIGHLIGHTING (0x1+0x2+0x10+0x20+0x40+0x80+0x100), so grid, gradient, print
    // background and wheel handling start off.
    const std::pair<long, long> flags[] = {{C::sfsMULTI_SELECTION, 0x1},
                                           {C::sfsMULTI_SIZE_CHANGE, 0x2},
                                           {C::sfsGRID_SHOW, 0x4},
                                           {C::sfsGRID_USE, 0x8},
                                           {C::sfsDND, 0x10},
                                           {C::sfsUNDOREDO, 0x20},
                                           {C::sfsCLIPBOARD, 0x40},
                                           {C::sfsHOVERING, 0x80},
                                           {C::sfsHIGHLIGHTING, 0x100},
                                           {C::sfsGRADIENT_BACKGROUND, 0x200},
                                           {C::sfsPRINT_BACKGROUND, 0x400},
                                           {C::sfsPROCESS_MOUSEWHEEL, 0x800},
                                           {C::sfsDEFAULT_CANVAS_STYLE, 0x1F3}};
    for (const auto& f : flags)
        EXPECT_EQ(f.first, f.second);
}

TEST_F(CanvasTest, StyleAccessors)
{
    EXPECT_EQ(m_canvas->GetStyle(), wxSFShapeCanvas::sfsDEFAULT_CANVAS_STYLE);
    const long saved = m_canvas->GetStyle();
    m_canvas->RemoveStyle(wxSFShapeCanvas::sfsDND);
    EXPECT_FALSE(m_canvas->ContainsStyle(wxSFShapeCanvas::sfsDND));
    // Only the DND bit (0x10) is cleared, and every other default bit stays.
    EXPECT_EQ(m_canvas->GetStyle(), saved & ~0x10L);
    m_canvas->AddStyle(wxSFShapeCanvas::sfsGRID_USE);
    EXPECT_TRUE(m_canvas->ContainsStyle(wxSFShapeCanvas::sfsGRID_USE));
    m_canvas->SetStyle(saved);
    EXPECT_EQ(m_canvas->GetStyle(), saved);
}

TEST_F(CanvasTest, ManagerIsLinkedBothWaysAndReleased)
{
    EXPECT_EQ(m_canvas->GetDiagramManager(), m_manager);
    EXPECT_EQ(m_manager->GetShapeCanvas(), m_canvas);
    // The first history entry is the diagram as the canvas got it.
    EXPECT_EQ(m_canvas->GetHistoryManager().GetStateCount(), 1u);
    EXPECT_FALSE(m_canvas->CanUndo());

    wxSFDiagramManager other;
    // Attaching another manager clears the old manager's back-link to this canvas.
    m_canvas->SetDiagramManager(&other);
    EXPECT_EQ(m_manager->GetShapeCanvas(), nullptr);
    EXPECT_EQ(other.GetShapeCanvas(), m_canvas);

    m_canvas->SetDiagramManager(nullptr);
    EXPECT_EQ(other.GetShapeCanvas(), nullptr);
    // Without a manager everything is a harmless no-op.
    m_canvas->SelectAll();
    m_canvas->SaveCanvasState();
    m_canvas->Undo();
    m_canvas->Paste();
    Click(wxPoint(10, 10));
    Key(WXK_DELETE);
    m_canvas->Refresh();
    m_canvas->Update();
    // Relinked so the fixture's manager is attached again when TearDown runs.
    m_canvas->SetDiagramManager(m_manager);
}

TEST_F(CanvasTest, ASecondCanvasOnTheSameManagerDoesNotUnlinkTheFirstWhenItGoes)
{
    auto* second = new wxSFShapeCanvas(m_manager, m_frame);
    EXPECT_EQ(m_manager->GetShapeCanvas(), second);
    // The first canvas is relinked by hand, so deleting the second must not clear a link that no
    // longer points at it.
    m_manager->SetShapeCanvas(m_canvas);
    delete second;
    EXPECT_EQ(m_manager->GetShapeCanvas(), m_canvas);

    // A canvas that goes while attached leaves no dangling link.
    second = new wxSFShapeCanvas(m_manager, m_frame);
    delete second;
    EXPECT_EQ(m_manager->GetShapeCanvas(), nullptr);
    m_manager->SetShapeCanvas(m_canvas);
}

TEST_F(CanvasTest, DeviceAndLogicalCoordinates)
{
    m_canvas->SetScale(2.0);
    // At scale 2 a device point halves in logical space, and rects scale both their origin and
    // their size.
    EXPECT_EQ(m_canvas->DP2LP(wxPoint(100, 60)), wxPoint(50, 30));
    EXPECT_EQ(m_canvas->LP2DP(wxPoint(50, 30)), wxPoint(100, 60));
    EXPECT_EQ(m_canvas->DP2LP(wxRect(10, 20, 100, 50)), wxRect(5, 10, 50, 25));

    m_canvas->SetScale(0.5);
    EXPECT_EQ(m_canvas->DP2LP(wxPoint(100, 60)), wxPoint(200, 120));
    EXPECT_EQ(m_canvas->LP2DP(wxPoint(200, 120)), wxPoint(100, 60));

    EXPECT_EQ(m_canvas->FitPositionToGrid(wxPoint(27, 33)), wxPoint(27, 33));
    // With GRID_USE the point is moved onto the grid, so 27,33 lands on 20,30.
    m_canvas->AddStyle(wxSFShapeCanvas::sfsGRID_USE);
    EXPECT_EQ(m_canvas->FitPositionToGrid(wxPoint(27, 33)), wxPoint(20, 30));
    m_canvas->SetGrid(wxSize(0, 0)); // a zero grid must not divide by zero
    EXPECT_EQ(m_canvas->FitPositionToGrid(wxPoint(27, 33)), wxPoint(27, 33));
}

TEST_F(CanvasTest, ClicksAreMappedThroughTheScale)
{
    wxSFRectShape* a = AddRect(100, 100, 50, 50);
    m_canvas->SetScale(2.0);
    Click(wxPoint(120, 120)); // logical (60, 60): empty
    EXPECT_FALSE(a->IsSelected());
    Click(wxPoint(250, 250)); // logical (125, 125)
    EXPECT_TRUE(a->IsSelected());

    // A 20 pixel device drag is 10 logical units at scale 2, which takes x from 100 to 110.
    Drag(wxPoint(250, 250), wxPoint(270, 250));
    EXPECT_EQ(a->GetAbsolutePosition(), wxRealPoint(110, 100));
}

TEST_F(CanvasTest, CtrlWheelZoomsWithinLimitsOnlyWhenEnabled)
{
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.SetEventObject(m_canvas);
    wheel.m_wheelDelta = 120;
    // One notch, with the rotation equal to the delta.
    wheel.m_wheelRotation = 120;
    wheel.SetControlDown(true);
    m_canvas->GetEventHandler()->ProcessEvent(wheel);
    // PROCESS_MOUSEWHEEL is not in the default style, so Ctrl+wheel leaves the scale at 1.
    EXPECT_EQ(m_canvas->GetScale(), 1.0);

    m_canvas->AddStyle(wxSFShapeCanvas::sfsPROCESS_MOUSEWHEEL);
    m_canvas->GetEventHandler()->ProcessEvent(wheel);
    EXPECT_NEAR(m_canvas->GetScale(), 1.1, 1e-9);
    // A hundred notches down would go far below the minimum, so the scale stops at GetMinScale.
    wheel.m_wheelRotation = -120 * 100;
    m_canvas->GetEventHandler()->ProcessEvent(wheel);
    EXPECT_NEAR(m_canvas->GetScale(), m_canvas->GetMinScale(), 1e-9);
}

TEST_F(CanvasTest, SelectAllSkipsChildrenOfSelectedParents)
{
    wxSFRectShape* parent = AddRect(20, 20, 150, 100);
    parent->AcceptChild(wxT("wxSFRectShape"));
    auto* child = new wxSFRectShape(wxRealPoint(0, 0), wxRealPoint(30, 20), m_manager);
    m_manager->AddShape(child, parent, wxPoint(30, 30), sfINITIALIZE, sfDONT_SAVE_STATE);
    wxSFRectShape* other = AddRect(250, 20);

    // The child lies inside its selected parent, so only the two top-level shapes are selected.
    m_canvas->SelectAll();
    auto selected = SelectedShapes(m_canvas);
    ASSERT_EQ(selected.size(), 2u);
    EXPECT_TRUE(parent->IsSelected());
    EXPECT_FALSE(child->IsSelected());
    EXPECT_TRUE(other->IsSelected());
    EXPECT_TRUE(m_canvas->CanAlignSelected());

    m_canvas->DeselectAll();
    EXPECT_TRUE(SelectedShapes(m_canvas).empty());
    EXPECT_FALSE(m_canvas->CanAlignSelected());
}

TEST_F(CanvasTest, PaintingALargeDiagramDoesNotFail)
{
    // Twenty columns by fifteen rows at a step of 20 cover the 400 x 300 canvas.
    for (int i = 0; i < 300; ++i)
        AddRect((i % 20) * 20, (i / 20) * 20, 18, 18);
    m_canvas->SelectAll();
    // Paints once through the plain DC and once with GC enabled at scale 1.5. GC is switched off
    // again after the loop.
    for (bool gc : {false, true}) {
        wxSFShapeCanvas::EnableGC(gc);
        m_canvas->SetScale(gc ? 1.5 : 1.0);
        m_canvas->Refresh();
        m_canvas->Update();
        PumpEvents();
    }
    wxSFShapeCanvas::EnableGC(false);
    // Painting leaves all 300 shapes selected.
    EXPECT_EQ(SelectedShapes(m_canvas).size(), 300u);
}
