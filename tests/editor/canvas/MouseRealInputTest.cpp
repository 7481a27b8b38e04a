#include "editor/frame/MainFrame.h"
#include "editor/canvas/ScreenCanvas.h"
#include "editor/canvas/WorkPanel.h"
#include "model/BitmapShape.h"
#include "model/ButtonShape.h"
#include "model/TextShape.h"
#include "shapelib/wxSFDiagramManager.h"
#include "tests/editor/AppFrame.h"
#include "tests/editor/canvas/DemoPageRealInput.h"
#include "tests/support/Screenshot.h"

#include <gtest/gtest.h>

#include <wx/scrolwin.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace
{
// The demo's first screen at 100 %, with its native button, driven by the real pointer.
class MouseRealInput : public DemoPageRealInput
{
protected:
    void SetUp() override
    {
        DemoPageRealInput::SetUp();
        if (HasFatalFailure())
            return;
        m_button = First<ButtonShape>();
        ASSERT_TRUE(m_button);
        ASSERT_TRUE(m_button->GetControl());
        m_project = m_frame->GetProject();
        m_project->SetModified(false);
        m_page->GetScreen()->GetDiagramManager()->SetModified(false);
    }

    template <class Shape>
    Shape* First()
    {
        for (xsSerializable* object :
             m_canvas->GetDiagramManager()->GetRootItem()->GetChildrenList())
            if (auto* shape = dynamic_cast<Shape*>(object))
                return shape;
        return nullptr;
    }

    // Press, six small steps, release: as a hand drags.
    void Drag(const wxPoint& from, const wxPoint& by)
    {
        MoveTo(from);
        DragFromHere(from, by);
    }

    // A hand that comes onto a button and presses at once finds the native button still
    // shown (the canvas hides it only once the pointer stays over the shape): the press lands
    // on the native window, which GTK then keeps the pointer for, not on the canvas.
    ::testing::AssertionResult ComeOntoNativeButton(ButtonShape* shape, const wxPoint& at)
    {
        MoveTo(Away());
        MoveTo(at);
        wxWindow* native = shape->GetControl();
        if (!native || !native->IsShown())
            return ::testing::AssertionFailure() << "the native button is not shown at the press";
        if (!native->GetScreenRect().Contains(wxGetMousePosition()))
            return ::testing::AssertionFailure() << "the pointer is not on the native button";
        return ::testing::AssertionSuccess();
    }

    void Click(const wxPoint& at)
    {
        MoveTo(at);
        m_input.MouseClick();
        PumpFor(300);
    }

    // Picks the Text tool on its tool bar and clicks at `at` (on the screen), answering the
    // text question; the text shape drawn there, or null.
    TextShape* DrawTextAt(const wxPoint& at)
    {
        wxAuiToolBar* bar = ToolBarWith(m_frame, MainFrame::ID_TEXT_TOOL);
        if (!bar) {
            ADD_FAILURE() << "no tool bar holds the Text tool";
            return nullptr;
        }
        const wxRect tool = bar->GetToolRect(MainFrame::ID_TEXT_TOOL);
        m_input.MouseMove(bar->ClientToScreen(tool.GetPosition() + tool.GetSize() / 2));
        PumpFor(60);
        m_input.MouseClick();
        if (!PumpUntil([&] { return m_frame->GetToolMode() == MainFrame::TOOL_TEXT; })) {
            ADD_FAILURE() << "the Text tool was not picked";
            return nullptr;
        }

        const SerializableList& shapes =
            m_canvas->GetDiagramManager()->GetRootItem()->GetChildrenList();
        const size_t before = shapes.GetCount();
        ModalDialogScript dialogs;
        dialogs.ExpectTextEntry("Here");
        m_input.MouseMove(at);
        PumpFor(60);
        m_input.MouseClick();
        EXPECT_TRUE(PumpUntil([&] { return m_frame->GetToolMode() == MainFrame::TOOL_DESIGN; }));
        EXPECT_TRUE(dialogs.VerifyAllUsed());
        if (shapes.GetCount() != before + 1) {
            ADD_FAILURE() << "the click drew " << shapes.GetCount() - before << " shapes";
            return nullptr;
        }
        return dynamic_cast<TextShape*>(shapes.GetLast()->GetData());
    }

    // The native button once the pointer has left the shape: shown, over the rectangle.
    void ExpectNativeButtonOver(ButtonShape* shape)
    {
        MoveTo(Away());
        wxWindow* native = shape->GetControl();
        ASSERT_TRUE(native);
        EXPECT_TRUE(PumpUntil([&] { return native->IsShown(); }, 2000));
        EXPECT_EQ(native->GetRect(), shape->GetBoundingBox());
    }

    ButtonShape* m_button = nullptr;
    Project* m_project = nullptr;
};

// The press lands on the native button, which would keep the pointer for itself.
TEST_F(MouseRealInput, AButtonIsClickedDraggedAndResizedAt100Percent)
{
    const wxRect before = m_button->GetBoundingBox();

    Click(Centre(m_button));
    EXPECT_TRUE(m_button->IsSelected());
    EXPECT_FALSE(m_project->IsModified()) << "a click without movement marked the project";

    ASSERT_TRUE(ComeOntoNativeButton(m_button, Centre(m_button)));
    DragFromHere(Centre(m_button), wxPoint(60, 30));
    ASSERT_TRUE(PumpUntil(
        [&] { return m_button->GetBoundingBox().GetPosition() != before.GetPosition(); }, 2000))
        << "the drag did not move the button";
    EXPECT_EQ(m_button->GetBoundingBox().GetPosition(), before.GetPosition() + wxPoint(60, 30));
    EXPECT_EQ(m_button->GetBoundingBox().GetSize(), before.GetSize());
    EXPECT_TRUE(m_project->IsModified());
    ExpectNativeButtonOver(m_button);

    // The bottom right handle sits on the rectangle's corner, half outside the native button.
    Click(Centre(m_button));
    ASSERT_TRUE(m_button->IsSelected());
    const wxRect moved = m_button->GetBoundingBox();
    Drag(moved.GetBottomRight() + wxPoint(2, 2), wxPoint(42, 24));
    EXPECT_TRUE(
        PumpUntil([&] { return m_button->GetBoundingBox().GetSize() != moved.GetSize(); }, 2000))
        << "the handle did not resize the button";
    EXPECT_EQ(m_button->GetBoundingBox().GetPosition(), moved.GetPosition());
    EXPECT_NEAR(m_button->GetBoundingBox().width, moved.width + 42, 2);
    EXPECT_NEAR(m_button->GetBoundingBox().height, moved.height + 24, 2);
    ExpectNativeButtonOver(m_button);
    EXPECT_TRUE(SaveScreenshot(TestOutputPath("canvas/button-dragged-and-resized.png"), *m_frame));
}

// A selected button's handles lie three quarters on its native button: a press on any
// point of a handle's square resizes, also where the native button covers it.
TEST_F(MouseRealInput, APressOnAHandleOverTheNativeButtonResizesTheButton)
{
    struct Case
    {
        const char* handle;
        // The pressed point, from the rectangle's top left (x, y) or bottom right (-x, -y).
        wxPoint fromTopLeft;
        wxPoint fromBottomRight;
        wxPoint drag;
        // What the drag adds to the rectangle's position and size.
        wxPoint moved;
        wxSize grown;
    };
    const Case cases[] = {
        {"bottom right", wxDefaultPosition, wxPoint(-2, -2), wxPoint(36, 18), wxPoint(0, 0),
         wxSize(36, 18)},
        {"right", wxDefaultPosition, wxPoint(-2, 0), wxPoint(30, 12), wxPoint(0, 0), wxSize(30, 0)},
        {"top left", wxPoint(2, 2), wxDefaultPosition, wxPoint(-24, -12), wxPoint(-24, -12),
         wxSize(24, 12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handle);
        Click(OwnPoint(m_button));
        ASSERT_TRUE(m_button->IsSelected());
        ExpectNativeButtonOver(m_button);
        const wxRect before = m_button->GetBoundingBox();
        wxPoint press;
        if (c.fromTopLeft != wxDefaultPosition)
            press = before.GetTopLeft() + c.fromTopLeft;
        else
            press =
                wxPoint(before.GetRight(), c.fromBottomRight.y == 0 ? before.y + before.height / 2
                                                                    : before.GetBottom()) +
                c.fromBottomRight;
        ASSERT_TRUE(before.Contains(press));

        ASSERT_TRUE(ComeOntoNativeButton(m_button, press));
        DragFromHere(press, c.drag);
        EXPECT_TRUE(PumpUntil([&] {
            return m_button->GetBoundingBox().GetSize() != before.GetSize();
        })) << "the press on the handle did not resize the button";
        const wxRect after = m_button->GetBoundingBox();
        EXPECT_NEAR(after.x, before.x + c.moved.x, 2);
        EXPECT_NEAR(after.y, before.y + c.moved.y, 2);
        EXPECT_NEAR(after.width, before.width + c.grown.x, 2);
        EXPECT_NEAR(after.height, before.height + c.grown.y, 2);
        ExpectNativeButtonOver(m_button);
    }
    EXPECT_TRUE(SaveScreenshot(TestOutputPath("canvas/button-resized-on-native.png"), *m_frame));
}

// A selected picture has handles under a native button that lies over it: a press on the
// button is the button's, and drags it alone.
TEST_F(MouseRealInput, APressOnANativeButtonOverASelectedPictureDragsTheButton)
{
    auto* picture = First<BitmapShape>();
    ASSERT_TRUE(picture);
    const wxRect pictureBox = picture->GetBoundingBox();
    // The button over the picture's right half, its top below the picture's top edge.
    m_button->MoveTo(pictureBox.x + pictureBox.width / 2, pictureBox.y + 10);
    m_canvas->Refresh();
    PumpEvents();
    const wxRect buttonBox = m_button->GetBoundingBox();
    const wxPoint rightHandle(pictureBox.GetRight(), pictureBox.y + pictureBox.height / 2);
    ASSERT_TRUE(buttonBox.Contains(rightHandle));
    ASSERT_FALSE(buttonBox.Contains(OwnPoint(picture)));

    Click(OwnPoint(picture));
    ASSERT_TRUE(picture->IsSelected());
    ASSERT_FALSE(m_button->IsSelected());

    ASSERT_TRUE(ComeOntoNativeButton(m_button, rightHandle));
    DragFromHere(rightHandle, wxPoint(80, 60));
    EXPECT_TRUE(m_button->IsSelected());
    EXPECT_FALSE(picture->IsSelected());
    EXPECT_EQ(picture->GetBoundingBox(), pictureBox) << "the picture moved or was resized";
    EXPECT_EQ(m_button->GetBoundingBox().GetPosition(), buttonBox.GetPosition() + wxPoint(80, 60));
    EXPECT_EQ(m_button->GetBoundingBox().GetSize(), buttonBox.GetSize());
    ExpectNativeButtonOver(m_button);
}

TEST_F(MouseRealInput, AClickWithoutMovementLeavesTheProjectUnmodified)
{
    for (wxSFShapeBase* shape : {static_cast<wxSFShapeBase*>(First<BitmapShape>()),
                                 static_cast<wxSFShapeBase*>(First<TextShape>())}) {
        ASSERT_TRUE(shape);
        SCOPED_TRACE(shape->GetClassInfo()->GetClassName());
        Click(OwnPoint(shape));
        EXPECT_TRUE(shape->IsSelected());
        PumpFor(100);
        EXPECT_FALSE(m_project->IsModified());
        EXPECT_EQ(m_frame->GetTitle().Find('*'), wxNOT_FOUND) << m_frame->GetTitle();
    }

    // A page closed and opened again reads its pictures anew: no change of the user's either.
    wxAuiNotebook* notebook = NotebookOf(m_frame);
    Screen* screen = m_page->GetScreen();
    m_frame->CloseScreenPage(m_page);
    PumpEvents();
    m_frame->OpenScreenPage(screen, ScreenItemOf(m_frame, screen));
    PumpEvents();
    ASSERT_EQ(notebook->GetPageCount(), 1u);
    EXPECT_FALSE(m_project->IsModified());
}

// The page is larger than the screen: nothing to scroll, neither on the page nor inside it.
TEST_F(MouseRealInput, WheelStepsLeaveTheCanvasWhereItIsAndAToolLandsUnderThePointer)
{
    const wxPoint at(360, 200);
    ASSERT_LT(at.x, m_canvas->GetSize().x);
    ASSERT_LT(at.y, m_canvas->GetSize().y);
    MoveTo(at);
    for (int step = 0; step < 4; ++step) {
        ASSERT_EQ(std::system("xdotool click 5"), 0);
        PumpFor(60);
    }
    for (int step = 0; step < 2; ++step) {
        ASSERT_EQ(std::system("xdotool click 4"), 0);
        PumpFor(60);
    }
    ASSERT_EQ(std::system("xdotool click 5"), 0);
    PumpFor(200);
    EXPECT_EQ(m_canvas->GetViewStart(), wxPoint(0, 0));
    EXPECT_EQ(m_canvas->CalcUnscrolledPosition(wxPoint(0, 0)), wxPoint(0, 0));

    TextShape* text = DrawTextAt(m_canvas->ClientToScreen(at));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetBoundingBox().GetPosition(), at);
}

// Turns the wheel one step (button 4 up, 5 down), with Shift held if asked.
void Wheel(const char* button, bool shift)
{
    const std::string command =
        shift ? std::string("xdotool keydown shift click ") + button + " keyup shift"
              : std::string("xdotool click ") + button;
    ASSERT_EQ(std::system(command.c_str()), 0);
    PumpFor(80);
}

// The page's view, in pixels scrolled from its top left.
wxPoint ScrolledBy(wxScrolledWindow* area)
{
    int x = 0;
    int y = 0;
    area->GetViewStart(&x, &y);
    int unitX = 0;
    int unitY = 0;
    area->GetScrollPixelsPerUnit(&unitX, &unitY);
    return wxPoint(x * unitX, y * unitY);
}

// Zoomed in, the page is larger than its window: the wheel scrolls it down and up,
// Shift+wheel sideways, and a tool used after scrolling draws under the pointer.
TEST_F(MouseRealInput, TheWheelScrollsAZoomedPageAndAToolStillLandsUnderThePointer)
{
    auto* area = dynamic_cast<wxScrolledWindow*>(m_canvas->GetParent());
    ASSERT_TRUE(area);
    for (int percent : {200, 500}) {
        SCOPED_TRACE(percent);
        m_page->Zoom(percent);
        area->Scroll(0, 0);
        PumpFor(200);
        ASSERT_GT(m_canvas->GetSize().x, area->GetClientSize().x);
        ASSERT_GT(m_canvas->GetSize().y, area->GetClientSize().y);
        const wxPoint at =
            area->ClientToScreen(wxPoint(area->GetClientSize().x / 2, area->GetClientSize().y / 2));
        m_input.MouseMove(at);
        PumpFor(80);

        for (int step = 0; step < 3; ++step)
            Wheel("5", false);
        const wxPoint down = ScrolledBy(area);
        EXPECT_EQ(down.x, 0);
        EXPECT_GT(down.y, 0) << "the wheel did not scroll the page down";
        Wheel("4", false);
        EXPECT_LT(ScrolledBy(area).y, down.y) << "the wheel did not scroll the page up";

        const int upright = ScrolledBy(area).y;
        for (int step = 0; step < 2; ++step)
            Wheel("5", true);
        const wxPoint sideways = ScrolledBy(area);
        EXPECT_GT(sideways.x, 0) << "Shift+wheel did not scroll the page sideways";
        EXPECT_EQ(sideways.y, upright);
        EXPECT_EQ(m_canvas->GetViewStart(), wxPoint(0, 0)) << "the canvas scrolled inside";

        TextShape* text = DrawTextAt(at);
        ASSERT_TRUE(text);
        EXPECT_EQ(ScrolledBy(area), sideways) << "the click scrolled the page";
        const wxPoint pixel = m_canvas->ScreenToClient(at);
        const double scale = percent / 100.0;
        EXPECT_EQ(text->GetBoundingBox().GetPosition(),
                  wxPoint(static_cast<int>(pixel.x / scale), static_cast<int>(pixel.y / scale)));
    }
    EXPECT_TRUE(SaveScreenshot(TestOutputPath("canvas/zoomed-page-scrolled.png"), *m_frame));
}
} // namespace
