#include "tests/editor/canvas/CanvasFixture.h"

#include "editor/grid/PropgridSelection.h"
#include "tests/editor/EventsAtDestroy.h"

namespace
{
// Mouse positions for a drag that moves `shape` by (dx, dy) diagram units on `canvas`.
struct DragPlan
{
    wxPoint from;
    wxPoint to;
};
}

class CanvasEditTest : public CanvasTest
{
protected:
    DragPlan PlanDrag(wxSFShapeBase* shape, double dx, double dy) const
    {
        // The centre: a selected shape's corners hold its resize handles.
        const wxPoint centre = GripOf(shape);
        const double scale = Canvas()->GetScale();
        const wxPoint grip(static_cast<int>(centre.x * scale), static_cast<int>(centre.y * scale));
        return {grip, wxPoint(grip.x + static_cast<int>(dx * scale),
                              grip.y + static_cast<int>(dy * scale))};
    }

    void DragBy(wxSFShapeBase* shape, double dx, double dy) const
    {
        const DragPlan plan = PlanDrag(shape, dx, dy);
        Drag(plan.from, plan.to);
    }

    // A text shape of the given text, drawn with the tool at a diagram point.
    TextShape* DrawText(const wxString& text, const wxPoint& at)
    {
        m_frame->SetToolMode(MainFrame::TOOL_TEXT);
        ModalDialogScript dialogs;
        dialogs.ExpectTextEntry(text);
        Click(At(at.x, at.y));
        EXPECT_TRUE(dialogs.VerifyAllUsed());
        return dynamic_cast<TextShape*>(TopShapes().back());
    }
};

// A shown popup menu holds the display's pointer and keyboard: these run alone.
using CanvasPopupRealInput = CanvasEditTest;

TEST_F(CanvasEditTest, DragEndKeepsTheShapeOnTheScreen)
{
    // Screen 480 x 272. Targets are where the shape's top left corner is dropped.
    struct Case
    {
        const char* name;
        int percent;
        bool wide;
        double targetX, targetY;
        // Expected corner; NAN: the screen's size minus the shape's size.
        double x, y;
    };
    const double edge = NAN;
    const Case cases[] = {
        {"left of 0", 100, false, -20, 50, 0, 50},
        {"above 0", 100, false, 40, -7, 40, 0},
        {"past the right edge", 100, false, 470, 60, edge, 60},
        {"past the bottom edge", 100, false, 30, 265, 30, edge},
        {"inside stays", 100, false, 120, 80, 120, 80},
        {"wider than the screen", 100, true, 10, 10, edge, 10},
        {"left of 0 at 200 %", 200, false, -20, 50, 0, 50},
        {"past the right edge at 200 %", 200, false, 470, 60, edge, 60},
        {"past the bottom edge at 200 %", 200, false, 30, 265, 30, edge},
        {"wider than the screen at 200 %", 200, true, 10, 10, edge, 10},
    };
    TextShape* narrow = DrawText("clamp me", wxPoint(100, 100));
    TextShape* wide = DrawText(wxString('W', 80), wxPoint(10, 200));
    ASSERT_TRUE(narrow && wide);
    ASSERT_GT(wide->GetBoundingBox().width, 480);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Zoom(c.percent);
        TextShape* shape = c.wide ? wide : narrow;
        const wxRealPoint start = shape->GetAbsolutePosition();
        DragBy(shape, c.targetX - start.x, c.targetY - start.y);

        const wxRect box = shape->GetBoundingBox();
        const double x = std::isnan(c.x) ? 480 - box.width : c.x;
        const double y = std::isnan(c.y) ? 272 - box.height : c.y;
        EXPECT_EQ(shape->GetAbsolutePosition(), wxRealPoint(x, y));
        // Back to a place from which every drag is possible.
        Zoom(100);
        shape->MoveTo(c.wide ? 10 : 100, c.wide ? 200 : 100);
    }
}

TEST_F(CanvasEditTest, AtZeroZoomNothingIsClampedOrClickedAndNothingBreaks)
{
    TextShape* text = DrawText("zero", wxPoint(300, 200));
    ASSERT_TRUE(text);
    ButtonShape* button = Buttons().front();
    const wxRealPoint buttonStart = button->GetAbsolutePosition();
    Zoom(0);
    EXPECT_FALSE(Canvas()->IsShown());

    // Drags sent to the hidden canvas all the same: no limits come from a canvas without area.
    DragBy(text, 30, 10);
    EXPECT_EQ(text->GetAbsolutePosition(), wxRealPoint(330, 210));
    DragBy(button, 10, 10);
    EXPECT_GE(button->GetAbsolutePosition().x, buttonStart.x);
    EXPECT_GE(button->GetAbsolutePosition().y, buttonStart.y);

    Zoom(100);
    EXPECT_TRUE(NativeButtons(true));
    DragBy(text, -400, 0);
    EXPECT_EQ(text->GetAbsolutePosition().x, 0);
}

TEST_F(CanvasEditTest, GridFollowsTheClickedShapeAfterADragAndAResize)
{
    auto value = [this](const char* label) {
        wxPGProperty* property = m_frame->GetPropgrid()->GetPropertyByLabel(label);
        EXPECT_TRUE(property) << label;
        return property ? property->GetValue().GetLong() : -1L;
    };
    TextShape* text = DrawText("drag", wxPoint(300, 200));
    ASSERT_TRUE(text);
    Click(GripOf(text));
    ASSERT_EQ(GridSelection().GetShape(), text);
    DragBy(text, -400, 0);
    EXPECT_EQ(text->GetAbsolutePosition().x, 0);
    EXPECT_EQ(GridSelection().GetShape(), text);
    EXPECT_EQ(value("Position X"), 0L);

    // A resize by the corner handle ends with the release, which refreshes the grid.
    auto* button = static_cast<wxSFRectShape*>(ShapeNamed("Button shape"));
    ASSERT_TRUE(button);
    Click(GripOf(button));
    ASSERT_EQ(GridSelection().GetShape(), button);
    const wxRect box = button->GetBoundingBox();
    Drag(wxPoint(box.GetRight() + 1, box.GetBottom() + 1),
         wxPoint(box.GetRight() + 31, box.GetBottom() + 1));
    EXPECT_EQ(static_cast<long>(button->GetRectSize().x), box.width + 30);
    EXPECT_EQ(value("Width"), box.width + 30);
    EXPECT_TRUE(NativeButtons(true));
}

TEST_F(CanvasPopupRealInput, ContextMenuEnablesItsItemsByTheSelection)
{
    wxSFShapeBase* logo = ShapeNamed("Logo");
    wxSFShapeBase* button = ShapeNamed("Button shape");
    ASSERT_TRUE(logo && button);

    ContextMenuDriver menu(Canvas());
    // Nothing selected, empty spot.
    Canvas()->DeselectAll();
    menu.RightClick(At(470, 265));
    ASSERT_EQ(menu.Opened(), 1) << "the context menu did not open";
    const std::vector<wxString> labels = {"Cut",        "Copy",        "Paste",     "Delete",
                                          "Align Left", "Align Right", "Align Top", "Align Bottom"};
    for (const wxString& label : labels)
        EXPECT_TRUE(menu.Has(label)) << label;
    EXPECT_EQ(menu.Items().size(), labels.size());
    for (const char* label :
         {"Cut", "Copy", "Delete", "Align Left", "Align Right", "Align Top", "Align Bottom"})
        EXPECT_FALSE(menu.Enabled(label)) << label;

    // One shape selected, another right-clicked: both are selected while the menu is open.
    Canvas()->DeselectAll();
    logo->Select(true);
    menu.RightClick(GripOf(button));
    ASSERT_EQ(menu.Opened(), 1);
    for (const char* label :
         {"Cut", "Copy", "Delete", "Align Left", "Align Right", "Align Top", "Align Bottom"})
        EXPECT_TRUE(menu.Enabled(label)) << label;
}

TEST_F(CanvasPopupRealInput, ContextMenuPasteFollowsTheClipboard)
{
    ContextMenuDriver menu(Canvas());
    Canvas()->DeselectAll();
    menu.RightClick(At(470, 265));
    ASSERT_EQ(menu.Opened(), 1);
    EXPECT_EQ(menu.Enabled("Paste"), Canvas()->CanPaste());

    ShapeNamed("Logo")->Select(true);
    Canvas()->Copy();
    Canvas()->DeselectAll();
    menu.RightClick(At(470, 265));
    EXPECT_TRUE(menu.Enabled("Paste"));
}

TEST_F(CanvasPopupRealInput, ContextMenuCommandsActOnlyWhileItIsOpenAndDeleteOnce)
{
    // A "Delete" command that reaches the canvas while no menu is open deletes nothing.
    const auto strayDelete = [this] {
        const size_t shapes = TopShapes().size();
        wxCommandEvent command = CommandOf(Canvas(), wxEVT_MENU, wxID_DELETE);
        Canvas()->ProcessWindowEvent(command);
        return TopShapes().size() == shapes;
    };
    wxSFShapeBase* title = ShapeNamed("Title & <name> \"x\"");
    ASSERT_TRUE(title);
    title->Select(true);
    EXPECT_TRUE(strayDelete());
    ContextMenuDriver menu(Canvas());
    for (int i = 0; i < 12; ++i) {
        menu.RightClick(At(470, 265));
        title->Select(true);
        EXPECT_TRUE(strayDelete()) << i;
    }

    const size_t shapes = TopShapes().size();
    const size_t states = Canvas()->GetHistoryManager().GetStateCount();
    Canvas()->DeselectAll();
    menu.RightClick(GripOf(title), "Delete");
    ASSERT_EQ(menu.Opened(), 1);
    EXPECT_EQ(TopShapes().size(), shapes - 1);
    EXPECT_FALSE(ShapeNamed("Title & <name> \"x\""));
    EXPECT_EQ(Canvas()->GetHistoryManager().GetStateCount(), states + 1);
    EXPECT_TRUE(TreeMatchesDiagram());
    if (wxSFShapeBase* other = ShapeNamed("Button shape")) {
        other->Select(true);
        EXPECT_TRUE(strayDelete());
    }
}

TEST_F(CanvasPopupRealInput, ContextMenuAlignsTheSelection)
{
    wxSFShapeBase* logo = ShapeNamed("Logo");
    wxSFShapeBase* title = ShapeNamed("Title & <name> \"x\"");
    ASSERT_TRUE(logo && title);
    const double left = std::min(logo->GetAbsolutePosition().x, title->GetAbsolutePosition().x);
    ContextMenuDriver menu(Canvas());
    Canvas()->DeselectAll();
    logo->Select(true);
    menu.RightClick(GripOf(title), "Align Left");
    EXPECT_EQ(logo->GetAbsolutePosition().x, left);
    EXPECT_EQ(title->GetAbsolutePosition().x, left);
}

TEST_F(CanvasEditTest, DeleteKeyRemovesBothSelectedShapesAndTheirItems)
{
    // shapelib's canvas deletes on both keys; neither may leave an item of a deleted shape.
    for (int key : {WXK_DELETE, WXK_NUMPAD_DELETE}) {
        SCOPED_TRACE(key);
        wxSFShapeBase* logo = ShapeNamed("Logo");
        wxSFShapeBase* title = ShapeNamed("Title & <name> \"x\"");
        ASSERT_TRUE(logo && title);
        // The grid shows one of them: it must not keep it.
        Click(GripOf(title));
        ASSERT_EQ(GridSelection().GetShape(), title);
        logo->Select(true);

        PressKey(key);
        EXPECT_FALSE(ShapeNamed("Logo"));
        EXPECT_FALSE(ShapeNamed("Title & <name> \"x\""));
        EXPECT_EQ(ItemLabels(), std::vector<wxString>{"Button shape"});
        EXPECT_TRUE(TreeMatchesDiagram());
        EXPECT_EQ(GridSelection().GetShape(), nullptr);

        // A release after the delete does not reach the deleted shape through the last click.
        wxMouseEvent up = Mouse(wxEVT_LEFT_UP, At(5, 5));
        Send(up);

        Canvas()->UndoChange();
        EXPECT_TRUE(ShapeNamed("Logo"));
        EXPECT_TRUE(ShapeNamed("Title & <name> \"x\""));
        EXPECT_TRUE(TreeMatchesDiagram());
    }
}

// The tree keeps its item selected when the grid moves to a nested shape (which has no item)
// or is emptied by a restore; a click on the item's shape then still shows it in the grid,
// and after a restore no shape item stays selected beside an empty grid.
TEST_F(CanvasEditTest, AClickShowsItsShapeInTheGridWhateverTheTreeAlreadySelects)
{
    wxSFShapeBase* logo = ShapeNamed("Logo");
    ASSERT_TRUE(logo);
    wxSFShapeBase* nested = nullptr;
    ShapeList texts;
    Manager()->GetShapes(wxCLASSINFO(TextShape), texts, xsSerializable::searchBFS);
    for (wxSFShapeBase* text : texts)
        if (NameOf(text) == "Nested caption")
            nested = text;
    ASSERT_TRUE(nested);

    Click(GripOf(logo));
    ASSERT_EQ(GridSelection().GetShape(), logo);
    Click(GripOf(nested));
    ASSERT_EQ(GridSelection().GetShape(), nested);
    Click(GripOf(logo));
    EXPECT_EQ(GridSelection().GetShape(), logo);

    DragBy(logo, 20, 0);
    Click(GripOf(ShapeNamed("Logo")));
    ASSERT_EQ(GridSelection().GetShape(), ShapeNamed("Logo"));
    Canvas()->UndoChange();
    EXPECT_EQ(GridSelection().GetKind(), PropgridSelection::NOTHING);
    const wxTreeItemId selected = Tree()->GetSelection();
    EXPECT_FALSE(selected.IsOk() && Tree()->GetItemParent(selected) == m_screenItem);
    Click(GripOf(ShapeNamed("Logo")));
    EXPECT_EQ(GridSelection().GetShape(), ShapeNamed("Logo"));
}

TEST_F(CanvasEditTest, UndoAndRedoKeepTreeGridAndNativeButtonsInStep)
{
    // Three steps: a text, a move, a button.
    TextShape* text = DrawText("step", wxPoint(100, 100));
    ASSERT_TRUE(text);
    DragBy(text, 50, 0);
    m_frame->SetToolMode(MainFrame::TOOL_BUTTON);
    Click(At(300, 150));
    ASSERT_EQ(Buttons().size(), 2u);

    struct Step
    {
        const char* name;
        bool undo;
        size_t shapes;
        size_t buttons;
        double textX; // NAN: no text shape "step"
        bool rebuilt;
    };
    const Step steps[] = {
        {"undo the button", true, 4, 1, 150, true},
        {"undo the move", true, 4, 1, 100, true},
        {"undo the text", true, 3, 1, NAN, true},
        {"undo at the first state", true, 3, 1, NAN, false},
        {"redo the text", false, 4, 1, 100, true},
        {"redo the move", false, 4, 1, 150, true},
        {"redo the button", false, 5, 2, 150, true},
        {"redo at the last state", false, 5, 2, 150, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // The grid shows a shape that the step replaces.
        Click(GripOf(ShapeNamed("Logo")));
        ASSERT_TRUE(GridSelection().GetShape());
        if (step.undo)
            Canvas()->UndoChange();
        else
            Canvas()->RedoChange();
        EXPECT_EQ(TopShapes().size(), step.shapes);
        EXPECT_TRUE(TreeMatchesDiagram());
        // Nothing to step to: nothing is rebuilt, and the grid keeps its live shape.
        if (step.rebuilt)
            EXPECT_EQ(GridSelection().GetKind(), PropgridSelection::NOTHING);
        else
            EXPECT_TRUE(Manager()->Contains(GridSelection().GetShape()));
        EXPECT_EQ(Buttons().size(), step.buttons);
        EXPECT_TRUE(NativeButtons(true));
        TextShape* found = nullptr;
        for (wxSFShapeBase* shape : TopShapes())
            if (auto* t = dynamic_cast<TextShape*>(shape); t && t->GetText() == "step")
                found = t;
        if (std::isnan(step.textX)) {
            EXPECT_FALSE(found);
        } else {
            ASSERT_TRUE(found);
            EXPECT_EQ(found->GetAbsolutePosition().x, step.textX);
        }
        // A release right after the rebuild: the last click's shape is gone.
        wxMouseEvent up = Mouse(wxEVT_LEFT_UP, At(470, 265));
        Send(up);
    }
}

TEST_F(CanvasEditTest, RestoredButtonsShowTheirRestoredTextFontPlaceAndSize)
{
    // Three states: as opened; the button changed in every way it can be; the button
    // deleted, with a picture deleted before it so that the shapes after it are numbered
    // anew by the next restore.
    auto* button = static_cast<ButtonShape*>(ShapeNamed("Button shape"));
    ASSERT_TRUE(button && button->GetControl());
    const wxString openedText = button->GetText();
    const wxRect openedBox = button->GetBoundingBox();
    button->SetText("Changed & moved");
    button->SetFont(wxFont(wxFontInfo(15).Bold().Underlined()));
    button->SetColour(wxColour(200, 0, 0));
    button->MoveTo(200, 150);
    button->SetRectSize(140, 60);
    button->Update();
    Canvas()->SaveCanvasState();
    Canvas()->DeselectAll();
    ShapeNamed("Logo")->Select(true);
    button->Select(true);
    PressKey(WXK_DELETE);
    ASSERT_FALSE(ShapeNamed("Button shape"));

    struct Step
    {
        const char* name;
        bool undo;
        bool present; // the button shape is in the diagram
        bool changed;
    };
    const Step steps[] = {
        {"undo the delete", true, true, true},       {"undo the change", true, true, false},
        {"redo the change", false, true, true},      {"redo the delete", false, false, false},
        {"undo the delete again", true, true, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // A button under the pointer is hidden; the rebuilt shape is not hovered.
        for (ButtonShape* shape : Buttons())
            shape->OnMouseOver(CentreOf(shape));
        if (step.undo)
            Canvas()->UndoChange();
        else
            Canvas()->RedoChange();
        EXPECT_TRUE(NativeButtons(true));
        EXPECT_TRUE(TreeMatchesDiagram());
        auto* restored = static_cast<ButtonShape*>(ShapeNamed("Button shape"));
        if (!step.present) {
            EXPECT_FALSE(restored);
            continue;
        }
        ASSERT_TRUE(restored);
        auto* native = dynamic_cast<wxButton*>(restored->GetControl());
        ASSERT_TRUE(native);
        EXPECT_TRUE(native->IsShown());
        const wxString text = step.changed ? wxString("Changed & moved") : openedText;
        EXPECT_EQ(restored->GetText(), text);
        EXPECT_EQ(native->GetLabelText(), text);
        const wxRect box = restored->GetBoundingBox();
        EXPECT_EQ(wxRect(native->GetPosition(), native->GetSize()), box);
        if (step.changed) {
            EXPECT_EQ(box, wxRect(200, 150, 140, 60));
            EXPECT_EQ(native->GetFont().GetPointSize(), 15);
            EXPECT_TRUE(native->GetFont().GetUnderlined());
            EXPECT_EQ(native->GetForegroundColour(), wxColour(200, 0, 0));
        } else {
            EXPECT_EQ(box, openedBox);
            EXPECT_NE(native->GetFont().GetPointSize(), 15);
            EXPECT_FALSE(native->GetFont().GetUnderlined());
        }
        // The model holds what the button shows.
        EXPECT_EQ(restored->GetFont().GetNativeFontInfoDesc(),
                  native->GetFont().GetNativeFontInfoDesc());
        EXPECT_EQ(restored->GetColour(), native->GetForegroundColour());
    }
}

TEST_F(CanvasEditTest, RestoreKeepsTheNativeButtonsAndTreeItemsOfUnchangedShapes)
{
    // A move of one shape undone and redone: every other shape's button window and tree item
    // stay the ones the user had, naming the rebuilt shapes.
    m_frame->SetToolMode(MainFrame::TOOL_BUTTON);
    Click(At(300, 200));
    TextShape* text = DrawText("moved", wxPoint(100, 200));
    ASSERT_TRUE(text);
    const auto windowsOf = [this] {
        std::map<wxString, wxWindow*> windows;
        for (ButtonShape* shape : Buttons())
            windows[wxString::Format("%s %d", shape->GetText(), shape->GetBoundingBox().x)] =
                shape->GetControl();
        return windows;
    };
    const auto itemsOf = [this] {
        std::vector<wxTreeItemId> items;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId item = Tree()->GetFirstChild(m_screenItem, cookie); item.IsOk();
             item = Tree()->GetNextChild(m_screenItem, cookie))
            items.push_back(item);
        return items;
    };
    const auto windows = windowsOf();
    const auto items = itemsOf();
    const auto labels = ItemLabels();
    ASSERT_EQ(windows.size(), 2u);
    DragBy(text, 30, 0);

    for (bool undo : {true, false}) {
        SCOPED_TRACE(undo ? "undo" : "redo");
        if (undo)
            Canvas()->UndoChange();
        else
            Canvas()->RedoChange();
        EXPECT_EQ(windowsOf(), windows);
        EXPECT_EQ(itemsOf(), items);
        EXPECT_EQ(ItemLabels(), labels);
        EXPECT_TRUE(TreeMatchesDiagram());
        EXPECT_TRUE(NativeButtons(true));
    }
}

TEST_F(CanvasEditTest, UndoWhileZoomedShowsButtonsHatchedAndBackAtFullSize)
{
    m_frame->SetToolMode(MainFrame::TOOL_BUTTON);
    Click(At(300, 150));
    Zoom(150);
    EXPECT_TRUE(NativeButtons(false));
    Canvas()->UndoChange();
    EXPECT_TRUE(NativeButtons(false));
    for (ButtonShape* button : Buttons())
        EXPECT_EQ(button->GetFill().GetStyle(), button->GetModificationFill().GetStyle());
    Zoom(100);
    EXPECT_TRUE(NativeButtons(true));
}

TEST_F(CanvasEditTest, ReopenedPageStartsAFreshHistory)
{
    DrawText("history", wxPoint(100, 100));
    ASSERT_TRUE(Canvas()->CanUndo());
    m_frame->CloseScreenPage(m_page);
    PumpEvents();
    ASSERT_EQ(m_frame->OpenScreenPage(m_screen, m_screenItem) != nullptr, true);
    m_page = SelectedPage();
    ASSERT_TRUE(m_page && m_page->GetCanvas());
    EXPECT_FALSE(Canvas()->CanUndo());
    EXPECT_FALSE(Canvas()->CanRedo());
    EXPECT_EQ(Canvas()->GetHistoryManager().GetStateCount(), 1u);
    EXPECT_TRUE(NativeButtons(true));
    EXPECT_TRUE(ShapeNamed("Text shape"));
}

TEST_F(CanvasPopupRealInput, ShapeDeletedFromTheTreeIsNotReachedThroughTheLastClick)
{
    wxSFShapeBase* logo = ShapeNamed("Logo");
    ASSERT_TRUE(logo);
    wxMouseEvent down = Mouse(wxEVT_LEFT_DOWN, GripOf(logo));
    Send(down);
    const wxTreeItemId item = Tree()->FindShapeItem(logo, m_screenItem);
    ASSERT_TRUE(item.IsOk());

    ContextMenuDriver menu(Tree());
    menu.Run(
        [this, item] {
            wxTreeEvent click(wxEVT_TREE_ITEM_RIGHT_CLICK, Tree(), item);
            Tree()->ProcessWindowEvent(click);
        },
        "Delete");
    ASSERT_EQ(menu.Opened(), 1);
    ASSERT_FALSE(ShapeNamed("Logo"));

    // The release of that click, and a later drag of another shape, find the shape gone.
    wxMouseEvent up = Mouse(wxEVT_LEFT_UP, GripOf(ShapeNamed("Button shape")));
    Send(up);
    EXPECT_NE(GridSelection().GetShape(), logo);
    wxSFShapeBase* title = ShapeNamed("Title & <name> \"x\"");
    DragBy(title, -200, 0);
    EXPECT_EQ(title->GetAbsolutePosition().x, 0);
    EXPECT_EQ(GridSelection().GetShape(), title);
}
