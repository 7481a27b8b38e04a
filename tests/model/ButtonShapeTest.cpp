/*
 * Tests ButtonShape, a control shape that shows a native wxButton on the canvas only when the
 * canvas scale is exactly 1. At any other scale it draws a hatched fill instead. The tests cover
 * when the button is created, destroyed and rebuilt across zooms and handle drags. They also check
 * how text, font and colour move between the model and an attached button, and that clones carry
 * the model without any button. CanvasFixture supplies m_canvas, m_manager, AddShape and Zoom.
 */
#include "model/ButtonShape.h"

#include "CanvasFixture.h"

#include <wx/button.h>
#include <wx/weakref.h>

#include <memory>

namespace
{
class ButtonShapeTest : public CanvasFixture
{
protected:
    // Places a shape at 50, 40 and sets text, font and colour. Later tests compare the native
    // button against these model values.
    ButtonShape* AddButton()
    {
        ButtonShape* shape = AddShape(new ButtonShape(), 50, 40);
        shape->SetText("Go");
        shape->SetFont(wxFont(11, wxFONTFAMILY_SWISS, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_NORMAL));
        shape->SetColour(wxColour(0, 0, 128));
        return shape;
    }
};
}

TEST_F(ButtonShapeTest, NativeButtonOnlyAtScaleExactlyOne)
{
    // Scales of 0.99 and 1.01 on either side of 1 show that only an exact scale of 1 gives a
    // button; there is no tolerance.
    for (double scale : {0.99, 1.01, 2.0}) {
        SCOPED_TRACE(scale);
        m_canvas->SetScale(scale);
        ButtonShape* shape = AddButton();
        shape->CreateControl();
        EXPECT_EQ(shape->GetControl(), nullptr);
        // Each scale is removed so that the next iteration starts with no earlier shape on the
        // canvas.
        m_manager.RemoveShape(shape);
    }

    m_canvas->SetScale(1.0);
    ButtonShape* shape = AddButton();
    shape->SetControlOffset(2);
    shape->CreateControl();
    wxButton* button = dynamic_cast<wxButton*>(shape->GetControl());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetParent(), m_canvas);
    EXPECT_EQ(button->GetLabel(), "Go");
    // An offset of 2 insets the button 2 pixels on every side. That puts it at 50+2 by 40+2, and
    // 96 by 46 is the shape's size less 4 each way.
    EXPECT_EQ(button->GetRect(), wxRect(52, 42, 96, 46));
    EXPECT_EQ(button->GetFont(), shape->GetFont());
    EXPECT_EQ(button->GetForegroundColour(), wxColour(0, 0, 128));

    // On no canvas there is nothing to show it on.
    ButtonShape alone;
    alone.CreateControl();
    EXPECT_EQ(alone.GetControl(), nullptr);
}

// A button put on a canvas (placed, pasted, restored) takes the look of the canvas's zoom.
TEST_F(ButtonShapeTest, FollowingTheCanvasScaleGivesOneButtonAtOneAndTheHatchElsewhere)
{
    for (double scale : {1.0, 1.5, 0.5}) {
        SCOPED_TRACE(scale);
        m_canvas->SetScale(scale);
        ButtonShape* shape = AddButton();
        // Following the scale twice checks that repeated calls leave at most one button; the count
        // below confirms this.
        shape->FollowCanvasScale();
        shape->FollowCanvasScale();
        if (scale == 1.0) {
            ASSERT_TRUE(shape->GetControl());
            // At scale 1 the fill is transparent. At other scales the visible fill is a
            // back-diagonal hatch.
            EXPECT_EQ(shape->GetFill().GetStyle(), wxBRUSHSTYLE_TRANSPARENT);
        } else {
            EXPECT_FALSE(shape->GetControl());
            EXPECT_EQ(shape->GetFill().GetStyle(), wxBRUSHSTYLE_BDIAGONAL_HATCH);
            // Saved and copied with its own fill.
            EXPECT_EQ(shape->GetOwnFill().GetStyle(), wxBRUSHSTYLE_TRANSPARENT);
        }
        size_t buttons = 0;
        for (wxWindow* child : m_canvas->GetChildren())
            if (dynamic_cast<wxButton*>(child))
                ++buttons;
        EXPECT_EQ(buttons, scale == 1.0 ? 1u : 0u) << "one button, however often it follows";

        // Back at 1.0 the zoom gives it its button, in its own look.
        shape->OnScaleChanging();
        m_canvas->SetScale(1.0);
        shape->OnScaleChanged(1.0);
        EXPECT_TRUE(shape->GetControl());
        EXPECT_EQ(shape->GetFill().GetStyle(), wxBRUSHSTYLE_TRANSPARENT);
        m_manager.RemoveShape(shape);
    }

    // Off a canvas nothing changes.
    ButtonShape alone;
    alone.FollowCanvasScale();
    EXPECT_EQ(alone.GetControl(), nullptr);
    EXPECT_EQ(alone.GetFill().GetStyle(), wxBRUSHSTYLE_TRANSPARENT);
}

TEST_F(ButtonShapeTest, ZoomAndResizeRenewTheButtonFromTheModel)
{
    ButtonShape* shape = AddButton();
    shape->CreateControl();
    // A wxWeakRef goes null when its window is destroyed. It shows whether the old button was
    // destroyed rather than only hidden.
    wxWeakRef<wxWindow> first(shape->GetControl());
    ASSERT_TRUE(first);

    // After zooming to 1.5 the first button is gone and none replaces it. Zooming back to 1.0
    // builds a fresh one from the model's values.
    Zoom(shape, 1.5);
    EXPECT_FALSE(first);
    EXPECT_EQ(shape->GetControl(), nullptr);
    Zoom(shape, 1.0);
    wxButton* second = dynamic_cast<wxButton*>(shape->GetControl());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetLabel(), "Go");
    EXPECT_EQ(second->GetFont(), shape->GetFont());
    EXPECT_EQ(second->GetForegroundColour(), wxColour(0, 0, 128));
    EXPECT_TRUE(second->IsShown());

    // Starting a drag on the right handle destroys the button. Ending it rebuilds the button at
    // the new 140 by 60 size, at 50, 40 with the default offset.
    wxSFShapeHandle handle(shape, wxSFShapeHandle::hndRIGHT);
    wxWeakRef<wxWindow> beforeResize(second);
    shape->OnBeginHandle(handle);
    EXPECT_FALSE(beforeResize);
    shape->SetRectSize(140, 60);
    shape->OnEndHandle(handle);
    ASSERT_NE(shape->GetControl(), nullptr);
    EXPECT_EQ(shape->GetControl()->GetRect(), wxRect(50, 40, 140, 60));

    // At scale 2 a handle drag must not bring a button back.
    Zoom(shape, 2.0);
    shape->OnBeginHandle(handle);
    shape->OnEndHandle(handle);
    EXPECT_EQ(shape->GetControl(), nullptr);
}

TEST_F(ButtonShapeTest, AttachedButtonGivesItsValuesToTheModel)
{
    ButtonShape* shape = AddShape(new ButtonShape(), 10, 10);
    wxButton* button =
        new wxButton(m_canvas, wxID_ANY, "Button", wxDefaultPosition, wxSize(100, 50));
    shape->SetControlOffset(0);
    // Attaching an existing button copies its label, font and foreground colour into the model.
    // Afterwards, model text changes go to the button.
    shape->SetControl(button, false);
    shape->SetProcessEvents(ControlShape::KeyToCanvas | ControlShape::MouseToCanvas);
    EXPECT_EQ(shape->GetText(), "Button");
    EXPECT_EQ(shape->GetFont(), button->GetFont());
    EXPECT_EQ(shape->GetColour(), button->GetForegroundColour());

    shape->SetText("Next");
    EXPECT_EQ(button->GetLabel(), "Next");

    // Once the button is detached, text changes stay in the model only.
    shape->SetControl(nullptr, true);
    shape->SetText("Later");
    EXPECT_EQ(shape->GetText(), "Later");
    EXPECT_EQ(button->GetLabel(), "Next") << "a released button is not changed";
}

TEST_F(ButtonShapeTest, UnsetFontAndColourBecomeTheButtonsDefaults)
{
    ButtonShape* shape = AddShape(new ButtonShape(), 10, 10);
    // A new shape has no font. Creating the control fills an unset font and colour from the
    // button's defaults.
    ASSERT_FALSE(shape->GetFont().IsOk());
    shape->CreateControl();
    ASSERT_NE(shape->GetControl(), nullptr);
    EXPECT_TRUE(shape->GetFont().IsOk());
    EXPECT_EQ(shape->GetFont(), shape->GetControl()->GetFont());
    EXPECT_TRUE(shape->GetColour().IsOk());
}

// A face this machine lacks (a file from another machine) stays in the model when the
// button takes the model's font and the model reads it back.
TEST_F(ButtonShapeTest, AFaceThisMachineLacksStaysInTheModel)
{
    ButtonShape* shape = AddButton();
    // A face that is not installed must survive CreateControl. The font's string form read back
    // from the model must match the one given.
    shape->SetFont(xsFontPropIO::FromString("Mirvalo Lost Face Italic 9"));
    shape->CreateControl();
    ASSERT_NE(shape->GetControl(), nullptr);
    EXPECT_EQ(xsFontPropIO::ToString(shape->GetFont()).utf8_string(), "Mirvalo Lost Face Italic 9");
}

TEST_F(ButtonShapeTest, CopiesHaveTheModelButNoButton)
{
    ButtonShape* shape = AddButton();
    shape->CreateControl();
    shape->SetControlOffset(4);
    shape->SetProcessEvents(ControlShape::MouseToCanvas);
    // Clone returns a base pointer and the copy is on no canvas, so unique_ptr owns it here. The
    // clone gets every model value and the same property count, but no button.
    std::unique_ptr<ButtonShape> clone(static_cast<ButtonShape*>(shape->Clone()));
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->GetControl(), nullptr);
    EXPECT_EQ(clone->GetText(), "Go");
    EXPECT_EQ(clone->GetFont(), shape->GetFont());
    EXPECT_EQ(clone->GetColour(), shape->GetColour());
    EXPECT_EQ(clone->GetControlOffset(), 4);
    EXPECT_EQ(clone->GetProcessEvents(), ControlShape::MouseToCanvas);
    EXPECT_EQ(clone->GetProperties().GetCount(), shape->GetProperties().GetCount());
}
