#include "CanvasFixture.h"

#include "tests/support/EventPump.h"
#include "tests/support/RealInputStage.h"

#include <wx/button.h>
#include <wx/uiaction.h>

// Real pointer and keyboard input from the display server; these need the display to
// themselves, so their names carry "RealInput" and ctest runs them alone.
TEST_F(CanvasTest, RealInputClickDragArrowAndDelete)
{
    wxSFRectShape* a = AddRect(50, 50, 100, 60);
    wxSFRectShape* b = AddRect(250, 50, 60, 40);
    ASSERT_TRUE(RealInputStage(m_frame).Focus(m_canvas).Ready());

    wxUIActionSimulator sim;
    const wxPoint start = m_canvas->ClientToScreen(wxPoint(80, 80));
    sim.MouseMove(start);
    PumpFor(50);
    sim.MouseDown();
    PumpFor(50);
    for (int i = 1; i <= 5; ++i) {
        sim.MouseMove(start + wxPoint(8 * i, 6 * i));
        PumpFor(30);
    }
    sim.MouseUp();
    ASSERT_TRUE(PumpUntil([&] { return m_canvas->GetMode() == wxSFShapeCanvas::modeREADY; }));
    PumpFor(50);

    EXPECT_EQ(a->GetAbsolutePosition(), wxRealPoint(90, 80));
    EXPECT_TRUE(a->IsSelected());
    EXPECT_FALSE(b->IsSelected());
    EXPECT_TRUE(m_canvas->CanUndo());

    // Ctrl-click adds the second shape.
    sim.MouseMove(m_canvas->ClientToScreen(wxPoint(270, 70)));
    PumpFor(50);
    sim.KeyDown(WXK_CONTROL);
    sim.MouseClick();
    sim.KeyUp(WXK_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return b->IsSelected(); }));
    EXPECT_TRUE(a->IsSelected());

    m_canvas->SetFocus();
    PumpFor(50);
    sim.Char(WXK_RIGHT);
    ASSERT_TRUE(PumpUntil([&] { return a->GetAbsolutePosition().x == 91; }));
    EXPECT_EQ(b->GetAbsolutePosition(), wxRealPoint(251, 50));

    sim.Char(WXK_DELETE);
    ASSERT_TRUE(PumpUntil([&] {
        ShapeList shapes;
        m_manager->GetShapes(CLASSINFO(wxSFShapeBase), shapes);
        return shapes.IsEmpty();
    }));
}

// A canvas hosting a native window (a control shape's button) keeps the focus itself when
// clicked, so its keys and the menus' accelerators are not swallowed by that window.
TEST_F(CanvasTest, RealInputClickKeepsTheFocusOnTheCanvasBesideAChildWindow)
{
    auto* button = new wxButton(m_canvas, wxID_ANY, "Child", wxPoint(200, 200), wxSize(80, 30));
    ASSERT_TRUE(RealInputStage(m_frame).Focus(button).Ready());

    wxUIActionSimulator sim;
    sim.MouseMove(m_canvas->ClientToScreen(wxPoint(40, 40)));
    PumpFor(50);
    sim.MouseClick();
    EXPECT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == m_canvas; }));
}
