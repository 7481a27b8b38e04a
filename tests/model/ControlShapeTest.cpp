/*
 * Tests how a control shape keeps a native control in step with its rectangle on the canvas. Mouse
 * and key events on the control go to the canvas as the shape's flags choose. The control's
 * rectangle follows the shape's place, size, offset and zoom, and the shape follows the control's
 * size. Drags, handle resizes and zooms hide, destroy or recreate the control. Each test starts
 * from CanvasFixture's 480 x 272 canvas, mostly through AddWithControl, and compares brushes and
 * pens as their stored text.
 */
#include "model/ButtonShape.h"
#include "model/ControlShape.h"

#include "CanvasFixture.h"

#include "shapelib/xsPropertyIO.h"

#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/weakref.h>

#include <climits>
#include <cmath>

namespace
{
class ControlShapeTest : public CanvasFixture
{
protected:
    // A plain control shape at (50, 40), 100 x 50, holding a button of the canvas.
    ControlShape* AddWithControl(wxButton** button = nullptr)
    {
        // At the default offset the button covers the shape's rectangle exactly, (50, 40, 100,
        // 50), as the offset test checks.
        ControlShape* shape = AddShape(new ControlShape(), 50, 40);
        wxButton* control = new wxButton(m_canvas, wxID_ANY, "Control");
        shape->SetControl(control, false);
        if (button) {
            *button = control;
        }
        return shape;
    }

    // Brushes and pens count as equal exactly when the serializer would write them alike, which is
    // the comparison the undo state and the files depend on.
    static wxString Text(const wxBrush& brush) { return xsBrushPropIO::ToString(brush); }
    static wxString Text(const wxPen& pen) { return xsPenPropIO::ToString(pen); }
};
}

TEST_F(ControlShapeTest, ClickIsForwardedToTheCanvasAsTheFlagsSay)
{
    const struct
    {
        int flags;
        int atCanvas;
        bool handledByShape;
    } cases[] = {
        {ControlShape::KeyToCanvas | ControlShape::MouseToCanvas, 1, true},
        {ControlShape::MouseToCanvas | ControlShape::MouseToControl, 1, false},
        {0, 0, true},
    };
    wxButton* control = nullptr;
    ControlShape* shape = AddWithControl(&control);
    shape->SetControlOffset(3);
    // The fractional place is cut to whole pixels before the offset is added: 50.7 becomes 50 and
    // 40.2 becomes 40, so a click at (7, 9) must arrive at (60, 52).
    shape->MoveTo(50.7, 40.2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        shape->SetProcessEvents(c.flags);
        // A fresh counter per case, so each case counts only its own click.
        EventCounter atCanvas(m_canvas, wxEVT_LEFT_DOWN);
        bool handled = false;
        Click(control, 7, 9, &handled);
        EXPECT_EQ(atCanvas.count, c.atCanvas);
        EXPECT_EQ(handled, c.handledByShape) << "a handled click never reaches the control";
        if (c.atCanvas) {
            EXPECT_EQ(atCanvas.position, wxPoint(7 + 50 + 3, 9 + 40 + 3));
        }
    }
}

TEST_F(ControlShapeTest, KeyPressReachesTheCanvasInsteadOfTheControl)
{
    wxButton* control = nullptr;
    AddWithControl(&control);
    EventCounter atCanvas(m_canvas, wxEVT_KEY_DOWN);
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = 'A';
    key.SetEventObject(control);
    // The key press is handled on the way, so the button never acts on it and only the canvas sees
    // it.
    EXPECT_TRUE(control->GetEventHandler()->ProcessEvent(key));
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(atCanvas.count, 1);
}

TEST_F(ControlShapeTest, ForwardingStaysSingleAfterDragsResizesAndZooms)
{
    ButtonShape* shape = AddShape(new ButtonShape(), 50, 40);
    shape->CreateControl();
    // The loop runs twice over every kind of begin/end pair, plus a second end with no begin; a
    // handler bound anew at each step would show up as more than one canvas event per click.
    wxSFShapeHandle handle(shape, wxSFShapeHandle::hndRIGHT);
    for (int i = 0; i < 2; ++i) {
        shape->OnBeginDrag(wxPoint(60, 50));
        shape->OnEndDrag(wxPoint(60, 50));
        shape->OnEndDrag(wxPoint(60, 50)); // an unpaired end binds nothing twice
        shape->OnBeginHandle(handle);
        shape->OnEndHandle(handle);
        Zoom(shape, 1.5);
        Zoom(shape, 1.0);
    }
    // The zoom back to scale 1.0 leaves the button shape with a control again, so there is one to
    // click.
    ASSERT_NE(shape->GetControl(), nullptr);
    EventCounter atCanvas(m_canvas, wxEVT_LEFT_DOWN);
    Click(shape->GetControl(), 1, 1);
    EXPECT_EQ(atCanvas.count, 1);
}

TEST_F(ControlShapeTest, ControlCoversTheRectangleLessTheOffset)
{
    wxButton* control = nullptr;
    ControlShape* shape = AddWithControl(&control);
    EXPECT_EQ(control->GetParent(), m_canvas);
    EXPECT_EQ(control->GetRect(), wxRect(50, 40, 100, 50));

    shape->SetControlOffset(5);
    shape->UpdateControl();
    // Offset 5 trims each side: (50 + 5, 40 + 5, 100 - 2 * 5, 50 - 2 * 5) gives (55, 45, 90, 40).
    EXPECT_EQ(control->GetRect(), wxRect(55, 45, 90, 40));

    // A larger minimum makes the rectangle grow around it.
    control->SetMinSize(wxSize(150, 60));
    shape->UpdateControl();
    // The minimum of 150 x 60 plus twice the offset of 5 gives 160 x 70.
    EXPECT_EQ(shape->GetRectSize(), wxRealPoint(160, 70));
    EXPECT_EQ(control->GetSize(), wxSize(150, 60));

    // The control changing size by itself takes the rectangle along.
    control->SetSize(130, 20);
    wxSizeEvent size(control->GetSize(), control->GetId());
    size.SetEventObject(control);
    control->GetEventHandler()->ProcessEvent(size);
    // The shape takes the control's new size plus twice the offset: 130 + 10 and 20 + 10.
    EXPECT_EQ(shape->GetRectSize(), wxRealPoint(140, 30));
}

TEST_F(ControlShapeTest, DragEndKeepsTheShapeOnTheScreenAndRestoresTheCanvasStyle)
{
    const struct
    {
        double x, y, width;
        wxRealPoint expected;
    } cases[] = {
        {-10, 20, 100, wxRealPoint(0, 20)},   {20, -5, 100, wxRealPoint(20, 0)},
        {400, 20, 100, wxRealPoint(380, 20)}, {10, 250, 100, wxRealPoint(10, 222)},
        {10, 10, 600, wxRealPoint(-120, 10)},
    };
    ControlShape* shape = AddWithControl();
    m_canvas->SetStyle(wxSFShapeCanvas::sfsDEFAULT_CANVAS_STYLE);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        shape->SetRectSize(c.width, 50);
        shape->OnBeginDrag(wxPoint(0, 0));
        // During the drag the canvas's drag-and-drop style is off and the control hidden; the end
        // of the drag must turn both back on.
        EXPECT_FALSE(m_canvas->ContainsStyle(wxSFShapeCanvas::sfsDND));
        EXPECT_FALSE(shape->GetControl()->IsShown());
        shape->MoveTo(c.x, c.y);
        shape->OnEndDrag(wxPoint(0, 0));
        EXPECT_EQ(shape->GetAbsolutePosition(), c.expected);
        EXPECT_EQ(m_canvas->GetStyle(), wxSFShapeCanvas::sfsDEFAULT_CANVAS_STYLE);
        EXPECT_TRUE(shape->GetControl()->IsShown());
    }
}

TEST_F(ControlShapeTest, ResizeAndZoomDestroyTheControlAndShowTheModificationLook)
{
    wxButton* button = nullptr;
    ControlShape* shape = AddWithControl(&button);
    // The weak reference turns null when the button is destroyed, so the test can check the
    // destruction without touching a deleted window.
    wxWeakRef<wxButton> control(button);
    const wxString ownFill = Text(shape->GetFill());
    const wxString ownBorder = Text(shape->GetBorder());
    // The shape's own fill is transparent, which is also why drawing it into an image leaves no
    // mark.
    EXPECT_EQ(ownFill, Text(*wxTRANSPARENT_BRUSH));

    m_canvas->SetStyle(wxSFShapeCanvas::sfsDEFAULT_CANVAS_STYLE);
    wxSFShapeHandle handle(shape, wxSFShapeHandle::hndBOTTOM);
    // Starting a handle resize destroys the control and shows the modification fill and border
    // while the rectangle changes.
    shape->OnBeginHandle(handle);
    EXPECT_FALSE(control);
    EXPECT_EQ(shape->GetControl(), nullptr);
    EXPECT_EQ(Text(shape->GetFill()), Text(shape->GetModificationFill()));
    EXPECT_EQ(Text(shape->GetBorder()), Text(shape->GetModificationBorder()));
    shape->OnEndHandle(handle);
    EXPECT_EQ(shape->GetControl(), nullptr) << "a plain control shape makes no control";
    EXPECT_EQ(Text(shape->GetFill()), ownFill);
    EXPECT_EQ(Text(shape->GetBorder()), ownBorder);
    EXPECT_EQ(m_canvas->GetStyle(), wxSFShapeCanvas::sfsDEFAULT_CANVAS_STYLE);

    Zoom(shape, 1.5);
    // At any scale other than 1.0 the shape shows a blue back-diagonal hatch as its fill while
    // keeping its own border.
    EXPECT_EQ(Text(shape->GetFill()), Text(wxBrush(*wxBLUE, wxBRUSHSTYLE_BDIAGONAL_HATCH)));
    EXPECT_EQ(Text(shape->GetBorder()), ownBorder);
}

TEST_F(ControlShapeTest, OwnFillComesBackWithTheControlAfterAnySequence)
{
    ButtonShape* shape = AddShape(new ButtonShape(), 50, 40);
    shape->CreateControl();
    const wxString ownFill = Text(shape->GetFill());
    wxSFShapeHandle handle(shape, wxSFShapeHandle::hndRIGHT);

    Zoom(shape, 1.5);
    // A zoom from 1.5 straight to 2.0, with no return to 1.0 between, must not take the hatch for
    // the shape's own fill.
    Zoom(shape, 2.0);
    shape->OnBeginDrag(wxPoint(0, 0));
    shape->OnEndDrag(wxPoint(0, 0));
    shape->OnBeginHandle(handle);
    shape->OnEndHandle(handle);
    EXPECT_EQ(shape->GetControl(), nullptr);
    EXPECT_EQ(Text(shape->GetFill()), Text(shape->GetModificationFill()))
        << "zoomed without control";

    // Stored while zoomed (undo state, clipboard, file): the shape's own fill.
    wxString xml;
    ASSERT_TRUE(m_manager.SerializeToString(xml));
    // The stored fill must be the shape's own, written as the exact property element, never the
    // hatch shown while zoomed.
    EXPECT_NE(xml.Find("<property name=\"fill\" type=\"brush\">" + ownFill + "</property>"),
              wxNOT_FOUND)
        << xml;

    // Only the return to scale 1.0 brings the control and the own fill back.
    Zoom(shape, 1.0);
    ASSERT_NE(shape->GetControl(), nullptr);
    EXPECT_EQ(Text(shape->GetFill()), ownFill);
}

TEST_F(ControlShapeTest, ControlAttachedWhileZoomedKeepsTheRectangleInDiagramUnits)
{
    m_canvas->SetScale(2.0);
    ControlShape* shape = AddShape(new ControlShape(), 0, 0);
    shape->MoveTo(50, 40);
    wxButton* control = new wxButton(m_canvas, wxID_ANY, "Zoomed");
    shape->SetControl(control, false);
    // At scale 2.0 the shape's (50, 40, 100, 50) in diagram units becomes (100, 80, 200, 100) in
    // canvas pixels.
    EXPECT_EQ(control->GetRect(), wxRect(100, 80, 200, 100));

    wxSizeEvent size(control->GetSize(), control->GetId());
    size.SetEventObject(control);
    control->GetEventHandler()->ProcessEvent(size);
    // The control's pixel size is divided by the scale: 200 x 100 back to 100 x 50.
    EXPECT_EQ(shape->GetRectSize(), wxRealPoint(100, 50));

    control->SetSize(300, 120);
    // The reused event still carries 200 x 100, yet the shape becomes 300 / 2 by 120 / 2, so it
    // reads the control's present size rather than the event's.
    control->GetEventHandler()->ProcessEvent(size);
    EXPECT_EQ(shape->GetRectSize(), wxRealPoint(150, 60));

    // The click lands on the canvas pixel under the pointer.
    EventCounter atCanvas(m_canvas, wxEVT_LEFT_DOWN);
    Click(control, 6, 8);
    // The click is moved by the control's pixel place only, not scaled again: (100 + 6, 80 + 8).
    EXPECT_EQ(atCanvas.position, wxPoint(106, 88));
}

TEST_F(ControlShapeTest, DestroyingTheShapeDestroysAHiddenControl)
{
    wxButton* button = nullptr;
    ControlShape* shape = AddWithControl(&button);
    wxWeakRef<wxButton> control(button);
    // The pointer over the shape hides the control and leaving shows it again; the shape is
    // removed while the control is hidden.
    shape->OnMouseOver(wxPoint(60, 50));
    EXPECT_FALSE(control->IsShown());
    shape->OnMouseLeave(wxPoint(0, 0));
    EXPECT_TRUE(control->IsShown());
    shape->OnMouseOver(wxPoint(60, 50));

    m_manager.RemoveShape(shape);
    EXPECT_FALSE(control);
}

TEST_F(ControlShapeTest, ReleasedControlGoesBackToItsParent)
{
    wxPanel* elsewhere = new wxPanel(m_frame);
    wxButton* control = new wxButton(elsewhere, wxID_ANY, "Mine");
    ControlShape* shape = AddShape(new ControlShape(), 10, 10);
    // With the second argument true, the control is moved into the canvas and, when released, back
    // to the panel it came from.
    shape->SetControl(control, true);
    EXPECT_EQ(control->GetParent(), m_canvas);
    shape->SetControl(nullptr, true);
    EXPECT_EQ(shape->GetControl(), nullptr);
    EXPECT_EQ(control->GetParent(), elsewhere);

    EventCounter atCanvas(m_canvas, wxEVT_LEFT_DOWN);
    Click(control, 1, 1);
    EXPECT_EQ(atCanvas.count, 0) << "a released control is no longer forwarded";
}

TEST_F(ControlShapeTest, DrawnIntoAnImageItLeavesNoMark)
{
    ControlShape* shape = AddWithControl();
    // A 200 x 120 bitmap holds the whole 100 x 50 rectangle at (50, 40).
    wxBitmap bitmap(200, 120);
    {
        // The inner scope ends the memory DC before the bitmap is read, as a bitmap cannot be
        // converted while a DC still has it selected.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        shape->Draw(dc, sfWITHOUTCHILDREN);
    }
    const wxImage image = bitmap.ConvertToImage();
    int marked = 0;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            // A pixel counts as marked when any channel is below 255, so even a faint line fails
            // the test.
            marked += image.GetRed(x, y) != 255 || image.GetGreen(x, y) != 255 ||
                      image.GetBlue(x, y) != 255;
        }
    }
    EXPECT_EQ(marked, 0);
}

// Offsets and places a file can hold, however large, give a control of a size of its own and
// forwarded clicks, with no integer arithmetic overflowing on the way.
TEST_F(ControlShapeTest, AnyStoredOffsetAndPlaceKeepsTheArithmeticInRange)
{
    // Extreme offsets make twice the offset larger than any width, and the places reach far beyond
    // the int range once turned into pixels.
    const int offsets[] = {INT_MAX, INT_MIN, 2000000000, -2000000000, 1100000000};
    const double places[] = {0, 123456789.5, -1e300, 1e300};
    wxButton* control = nullptr;
    ControlShape* shape = AddWithControl(&control);
    // Hidden, the toolkit does not lay the button out at the far places asynchronously; its
    // place and size are still set and its clicks still forwarded.
    control->Hide();
    // One counter for all clicks: unbinding one while the canvas handles nested events would
    // trip the toolkit's bookkeeping of its handlers.
    EventCounter atCanvas(m_canvas, wxEVT_LEFT_DOWN);
    for (int offset : offsets) {
        for (double place : places) {
            SCOPED_TRACE(wxString::Format("offset %d at %g", offset, place).utf8_string());
            shape->SetControlOffset(offset);
            shape->SetRelativePosition(place, place);
            shape->UpdateControl();
            // Whatever the offset, the control never gets a negative width or height.
            EXPECT_GE(control->GetSize().x, 0);
            EXPECT_GE(control->GetSize().y, 0);

            wxSizeEvent size(wxSize(40, 20), control->GetId());
            size.SetEventObject(control);
            // A control reporting 40 x 20 must give a finite rectangle even at an offset of
            // INT_MIN or a place of 1e300.
            control->GetEventHandler()->ProcessEvent(size);
            EXPECT_TRUE(std::isfinite(shape->GetRectSize().x));
            EXPECT_TRUE(std::isfinite(shape->GetRectSize().y));

            const int clicks = atCanvas.count;
            Click(control, 1, 1);
            EXPECT_EQ(atCanvas.count, clicks + 1);
            // Each case starts again from a 100 x 50 rectangle instead of from what the size event
            // left.
            shape->SetRectSize(100, 50);
        }
    }
    EXPECT_EQ(shape->GetControlOffset(), 1100000000) << "the offset stays as it was set";
}
