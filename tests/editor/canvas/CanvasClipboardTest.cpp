/*
 * Tests the canvas clipboard: copy, cut and paste of bitmap, text and button shapes must keep the
 * diagram, the tree's items, the undo history and the native buttons in step. A pasted shape
 * carries its original's name, so the two are told apart by pointer. Buttons have a native control
 * only at 100 % zoom and are drawn hatched at any other zoom, however they arrive on the page. The
 * context menu tests drive a real popup and run on their own, since a shown menu holds the
 * display's pointer and keyboard.
 */
#include "tests/editor/canvas/CanvasFixture.h"

#include "editor/grid/PropgridSelection.h"

namespace
{
// A name with &, <, > and quotes, which a copy and paste must carry through unchanged.
const char* const TitleName = "Title & <name> \"x\"";
}

class CanvasClipboardTest : public CanvasTest
{
protected:
    void SelectOnly(wxSFShapeBase* shape)
    {
        // Clearing the selection first makes Copy take this shape alone.
        Canvas()->DeselectAll();
        shape->Select(true);
    }

    std::vector<wxSFShapeBase*> ShapesNamed(const wxString& name) const
    {
        // Unlike ShapeNamed, this collects every top-level shape of the name, so both a copy and
        // its original are found.
        std::vector<wxSFShapeBase*> found;
        for (wxSFShapeBase* shape : TopShapes())
            if (NameOf(shape) == name)
                found.push_back(shape);
        return found;
    }
};

// A shown popup menu holds the display's pointer and keyboard: these run alone.
using CanvasClipboardPopupRealInput = CanvasClipboardTest;

TEST_F(CanvasClipboardTest, CopyAndPasteOfEachKindGivesAFullShapeWithItsItem)
{
    struct Case
    {
        const char* name;
        wxClassInfo* type;
    };
    const Case cases[] = {
        {"Logo", wxCLASSINFO(BitmapShape)},
        {TitleName, wxCLASSINFO(TextShape)},
        {"Button shape", wxCLASSINFO(ButtonShape)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxSFShapeBase* original = ShapeNamed(c.name);
        ASSERT_TRUE(original);
        ASSERT_EQ(original->GetClassInfo(), c.type);
        // Counted before the paste: one paste must add exactly one item and one history state, so
        // 1 item becomes 2.
        const size_t items = LabelCount(c.name);
        const size_t states = Canvas()->GetHistoryManager().GetStateCount();

        SelectOnly(original);
        Canvas()->Copy();
        Canvas()->Paste();

        const auto copies = ShapesNamed(c.name);
        ASSERT_EQ(copies.size(), 2u);
        // Whichever of the two is not the original, without assuming where the paste lands in
        // TopShapes.
        wxSFShapeBase* pasted = copies.back() == original ? copies.front() : copies.back();
        EXPECT_EQ(pasted->GetClassInfo(), c.type);
        EXPECT_EQ(LabelCount(c.name), items + 1);
        EXPECT_TRUE(TreeMatchesDiagram());
        EXPECT_EQ(Canvas()->GetHistoryManager().GetStateCount(), states + 1);

        if (auto* bitmap = dynamic_cast<BitmapShape*>(pasted)) {
            auto* source = static_cast<BitmapShape*>(original);
            EXPECT_EQ(bitmap->GetBitmapPath(), source->GetBitmapPath());
            EXPECT_EQ(bitmap->GetRectSize(), source->GetRectSize());
            // The picture was read again.
            EXPECT_TRUE(bitmap->IsPictureLoaded());
        }
        if (auto* button = dynamic_cast<ButtonShape*>(pasted)) {
            // The pasted button gets its own native control, a child of the canvas, labelled with
            // the shape's text.
            ASSERT_TRUE(button->GetControl());
            EXPECT_EQ(button->GetControl()->GetParent(), Canvas());
            EXPECT_EQ(button->GetControl()->GetLabel(), button->GetText());
        }
    }
    // After all three pastes, every button at 100 % has its native control.
    EXPECT_TRUE(NativeButtons(true));
}

TEST_F(CanvasClipboardTest, CutOfEachKindTakesShapeAndItemAndPasteBringsThemBack)
{
    for (const char* name : {"Logo", TitleName, "Button shape"}) {
        SCOPED_TRACE(name);
        wxSFShapeBase* shape = ShapeNamed(name);
        ASSERT_TRUE(shape);
        // The shape is the last clicked one and the grid shows it.
        Click(GripOf(shape));
        ASSERT_EQ(GridSelection().GetShape(), shape);

        // Cutting removes the shape and its item, and the grid stops showing the cut shape.
        Canvas()->CutSelected();
        EXPECT_FALSE(ShapeNamed(name));
        EXPECT_EQ(LabelCount(name), 0u);
        EXPECT_TRUE(TreeMatchesDiagram());
        EXPECT_EQ(GridSelection().GetShape(), nullptr);
        EXPECT_TRUE(NativeButtons(true));
        // Neither a release nor a drag end may reach the cut shape through the last click.
        wxMouseEvent up = Mouse(wxEVT_LEFT_UP, At(470, 265));
        Send(up);

        Canvas()->Paste();
        EXPECT_TRUE(ShapeNamed(name));
        EXPECT_EQ(LabelCount(name), 1u);
        EXPECT_TRUE(TreeMatchesDiagram());
        EXPECT_TRUE(NativeButtons(true));
    }
}

TEST_F(CanvasClipboardTest, PastedButtonGetsItsNativeButtonAtFullSizeOnly)
{
    SelectOnly(ShapeNamed("Button shape"));
    Canvas()->Copy();
    // The copied button is pasted once at each zoom, 0 % included; none of the pastes may get a
    // native control, and every button is drawn hatched, its fill style equal to its modification
    // fill style.
    for (int percent : {150, 50, 0}) {
        SCOPED_TRACE(percent);
        Zoom(percent);
        Canvas()->Paste();
        EXPECT_TRUE(NativeButtons(false));
        for (ButtonShape* button : Buttons())
            EXPECT_EQ(button->GetFill().GetStyle(), button->GetModificationFill().GetStyle());
    }
    Zoom(100);
    // 1 button from the demo plus 3 pasted makes 4, all native again; a paste at 100 % makes 5 and
    // is native at once.
    EXPECT_EQ(Buttons().size(), 4u);
    EXPECT_TRUE(NativeButtons(true));
    Canvas()->Paste();
    EXPECT_EQ(Buttons().size(), 5u);
    EXPECT_TRUE(NativeButtons(true));
}

// However a button comes onto a zoomed page (the button tool, a paste, an undo or a redo), it
// is drawn hatched like every other button there, with no native button over it; back at
// 100 % every button is native again and drawn with its own fill.
TEST_F(CanvasClipboardTest, ButtonsPlacedPastedOrRestoredWhileZoomedLookAsTheOthersThere)
{
    // Names the first button that is not hatched; otherwise the result is that of
    // NativeButtons(false).
    const auto hatched = [this]() -> ::testing::AssertionResult {
        for (ButtonShape* button : Buttons())
            if (button->GetFill().GetStyle() != button->GetModificationFill().GetStyle())
                return ::testing::AssertionFailure() << NameOf(button) << " is not hatched";
        return NativeButtons(false);
    };
    const auto place = [this] {
        m_frame->SetToolMode(MainFrame::TOOL_BUTTON);
        Click(At(300, 200));
    };
    struct Case
    {
        const char* what;
        std::function<void()> bring;
        int added;
    };
    // added is the expected rise in the button count; a delete followed by its undo ends at the
    // count it started from.
    const Case cases[] = {
        {"placed with the tool", place, 1},
        {"pasted",
         [this] {
             SelectOnly(ShapeNamed("Button shape"));
             Canvas()->Copy();
             Canvas()->Paste();
         },
         1},
        {"deleted and undone back",
         [this] {
             SelectOnly(ShapeNamed("Button shape"));
             PressKey(WXK_DELETE);
             Canvas()->UndoChange();
         },
         0},
        {"placed, undone and redone back",
         [this, place] {
             place();
             Canvas()->UndoChange();
             Canvas()->RedoChange();
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = Buttons().size();
        // Nothing is reset between cases, so each case begins at 200 % with the buttons the
        // earlier cases left.
        Zoom(200);
        ASSERT_TRUE(hatched());
        c.bring();
        EXPECT_EQ(Buttons().size(), before + c.added);
        EXPECT_TRUE(hatched());
        EXPECT_TRUE(TreeMatchesDiagram());

        Zoom(100);
        EXPECT_TRUE(NativeButtons(true));
        for (ButtonShape* button : Buttons()) {
            // At 100 % every button on the page, the brought ones included, is transparent over a
            // 100 x 50 native control.
            EXPECT_EQ(button->GetFill().GetStyle(), wxBRUSHSTYLE_TRANSPARENT) << NameOf(button);
            EXPECT_EQ(button->GetControl()->GetSize(), wxSize(100, 50)) << NameOf(button);
        }
    }
}

TEST_F(CanvasClipboardTest, PastedShapeWithoutNameDataGetsNoItem)
{
    // A text shape added straight through the manager has no child shape holding a name, so its
    // pasted copy adds a shape but no tree item.
    auto* bare =
        static_cast<TextShape*>(Manager()->AddShape(wxCLASSINFO(TextShape), At(200, 200), false));
    ASSERT_TRUE(bare);
    bare->SetText("no name");
    ASSERT_FALSE(bare->GetFirstChild());
    const auto labels = ItemLabels();

    SelectOnly(bare);
    Canvas()->Copy();
    const size_t shapes = TopShapes().size();
    Canvas()->Paste();
    EXPECT_EQ(TopShapes().size(), shapes + 1);
    EXPECT_EQ(ItemLabels(), labels);
}

TEST_F(CanvasClipboardPopupRealInput, ContextMenuCutAndPaste)
{
    wxSFShapeBase* title = ShapeNamed(TitleName);
    ASSERT_TRUE(title);
    // RightClick with a label opens the canvas's context menu at that point and picks the item;
    // Opened reports how many menus were shown.
    ContextMenuDriver menu(Canvas());
    Canvas()->DeselectAll();
    menu.RightClick(GripOf(title), "Cut");
    ASSERT_EQ(menu.Opened(), 1);
    EXPECT_FALSE(ShapeNamed(TitleName));
    EXPECT_EQ(LabelCount(TitleName), 0u);

    // An empty spot on the 480 x 272 screen, so the paste follows a click on no shape.
    menu.RightClick(At(470, 265), "Paste");
    EXPECT_TRUE(menu.Enabled("Paste"));
    EXPECT_TRUE(ShapeNamed(TitleName));
    EXPECT_EQ(LabelCount(TitleName), 1u);
    EXPECT_TRUE(TreeMatchesDiagram());

    // Copying the pasted title and pasting again gives two shapes and two items with the same
    // name.
    menu.RightClick(GripOf(ShapeNamed(TitleName)), "Copy");
    menu.RightClick(At(470, 265), "Paste");
    EXPECT_EQ(ShapesNamed(TitleName).size(), 2u);
    EXPECT_EQ(LabelCount(TitleName), 2u);
}
