/*
 * Checks that a property grid edit of a shape on an open page adds exactly one step to that page's
 * canvas history, and that screen edits and refused values add none. GridUndoTest shows a shape
 * through its tree item and reads the grid rows plus the item's label, so undo and redo are judged
 * by what the user sees. The table-driven test reopens the demo for each case and makes a canvas
 * step first. It then commits the case's setup edits and one edit, and compares rows after the
 * commit, the undo and the redo. The real-input fixture does the same with a pointer drag, typed
 * values, Ctrl+Z and Ctrl+Y.
 */
#include "editor/canvas/ScreenCanvas.h"
#include "editor/grid/Propgrid.h"
#include "model/BitmapShape.h"
#include "model/ButtonShape.h"
#include "model/ShapeEventType.h"
#include "model/TextShape.h"
#include "shapelib/wxSFCanvasHistory.h"
#include "tests/editor/grid/GridFixture.h"

#include <gtest/gtest.h>

#include <wx/filename.h>

namespace
{
// A grid property name and the value committed to it.
struct Edit
{
    wxString property;
    wxVariant value;
};

class GridUndoTest : public GridTest
{
protected:
    // The shape's rows as the grid shows it now, shown again from its tree item (after a
    // restore the item names the rebuilt shape), with the item's label.
    std::vector<GridRow> RowsOf(wxTreeItemId item)
    {
        TreeItem* data = DataOf(item);
        EXPECT_TRUE(data && data->GetShape());
        // Returning no rows after the failed expectation makes the caller's comparison fail
        // instead of dereferencing a null shape.
        if (!data || !data->GetShape())
            return {};
        // Screen 0's page is fetched without the open flag, and the shape is shown again so the
        // rows hold its current values, not ones cached from an earlier display.
        m_grid->ShowShape(data->GetShape(), item, ScreenNo(0), PageOf(ScreenNo(0), false));
        std::vector<GridRow> rows = Rows();
        // The label is part of the compared rows, so a name edit also has to undo and redo the
        // tree text.
        rows.push_back({"tree item", Utf8(m_tree->GetItemText(item))});
        return rows;
    }

    // A new undo step shows up as this count growing by one.
    size_t States(ScreenCanvas* canvas) { return canvas->GetHistoryManager().GetStateCount(); }
};
} // namespace

TEST_F(GridUndoTest, EachShapeEditIsOneUndoStepOfItsPage)
{
    struct Case
    {
        const char* what;
        wxClassInfo* type;
        std::vector<Edit> before; // edits that are steps of their own before the one undone
        Edit edit;
    };
    const wxFont font(14, wxFONTFAMILY_SWISS, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_BOLD);
    const wxColour violet(120, 0, 200);
    // The event types are held as long so each wxVariant holds a long, like the other integer
    // rows.
    const long screenChange = ShapeEventType::ScreenChange;
    const long bitmapChange = ShapeEventType::BitmapChange;
    const long none = ShapeEventType::None;
    // Setup edits make the undone edit meaningful. In "bitmap target screen", Events is set to
    // ScreenChange and Screens to 2, then Screens goes to 3, so only the 2-to-3 change may be
    // undone.
    const Case cases[] = {
        {"bitmap name", wxCLASSINFO(BitmapShape), {}, {"Name", wxVariant("Logo 2")}},
        {"bitmap position x", wxCLASSINFO(BitmapShape), {}, {"Position X", wxVariant(10L)}},
        {"bitmap position y", wxCLASSINFO(BitmapShape), {}, {"Position Y", wxVariant(7L)}},
        {"bitmap width", wxCLASSINFO(BitmapShape), {}, {"Width", wxVariant(33L)}},
        {"bitmap height", wxCLASSINFO(BitmapShape), {}, {"Height", wxVariant(44L)}},
        {"bitmap event none", wxCLASSINFO(BitmapShape), {}, {"Events", wxVariant(none)}},
        {"bitmap event bitmap change",
         wxCLASSINFO(BitmapShape),
         {},
         {"Events", wxVariant(bitmapChange)}},
        {"bitmap target screen",
         wxCLASSINFO(BitmapShape),
         {{"Events", wxVariant(screenChange)}, {"Events.Screens", wxVariant(2L)}},
         {"Events.Screens", wxVariant(3L)}},
        {"bitmap new bitmap",
         wxCLASSINFO(BitmapShape),
         {{"Events", wxVariant(bitmapChange)}},
         {"Events.New bitmap", wxVariant("logo_pressed.png")}},
        {"text name", wxCLASSINFO(TextShape), {}, {"Name", wxVariant("Heading")}},
        {"text position x", wxCLASSINFO(TextShape), {}, {"Position X", wxVariant(10L)}},
        {"text position y", wxCLASSINFO(TextShape), {}, {"Position Y", wxVariant(7L)}},
        {"text text", wxCLASSINFO(TextShape), {}, {"Text", wxVariant("Hello\nworld")}},
        {"text font", wxCLASSINFO(TextShape), {}, {"Font", FontVariant(font)}},
        {"text colour", wxCLASSINFO(TextShape), {}, {"Font color", ColourVariant(violet)}},
        {"text event none", wxCLASSINFO(TextShape), {}, {"Events", wxVariant(none)}},
        {"text target screen", wxCLASSINFO(TextShape), {}, {"Events.Screens", wxVariant(3L)}},
        {"button name", wxCLASSINFO(ButtonShape), {}, {"Name", wxVariant("Back")}},
        {"button position x", wxCLASSINFO(ButtonShape), {}, {"Position X", wxVariant(10L)}},
        {"button position y", wxCLASSINFO(ButtonShape), {}, {"Position Y", wxVariant(7L)}},
        {"button text", wxCLASSINFO(ButtonShape), {}, {"Text", wxVariant("Back")}},
        {"button font", wxCLASSINFO(ButtonShape), {}, {"Font", FontVariant(font)}},
        {"button colour", wxCLASSINFO(ButtonShape), {}, {"Font color", ColourVariant(violet)}},
        {"button width", wxCLASSINFO(ButtonShape), {}, {"Width", wxVariant(150L)}},
        {"button height", wxCLASSINFO(ButtonShape), {}, {"Height", wxVariant(70L)}},
        {"button event screen change",
         wxCLASSINFO(ButtonShape),
         {{"Events", wxVariant(none)}},
         {"Events", wxVariant(screenChange)}},
        {"button target screen",
         wxCLASSINFO(ButtonShape),
         {{"Events", wxVariant(screenChange)}},
         {"Events.Screens", wxVariant(2L)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a freshly reopened demo, so edits and history from earlier cases
        // do not carry over.
        Reopen();
        Screen* screen = ScreenNo(0);
        WorkPanel* page = PageOf(screen, true);
        ASSERT_TRUE(page);
        ScreenCanvas* canvas = page->GetCanvas();
        ASSERT_TRUE(canvas);
        SerializableList shapes;
        screen->GetDiagramManager()->GetRootItem()->GetChildren(c.type, shapes);
        ASSERT_FALSE(shapes.IsEmpty());
        // The case works on the first shape of the requested class on screen 0.
        auto* shape = static_cast<wxSFShapeBase*>(shapes.GetFirst()->GetData());
        const wxTreeItemId item = ShapeItem(screen, shape);
        ASSERT_TRUE(item.IsOk());

        // The demo's text box is stored smaller than its text measures; on a canvas, as drawn,
        // it takes the measured size.
        if (auto* text = dynamic_cast<wxSFTextShape*>(shape)) {
            text->SetText(text->GetText());
        }
        // A step of the canvas first, as a drag makes it: undo must keep it.
        shape->MoveTo(shape->GetAbsolutePosition().x + 30, shape->GetAbsolutePosition().y);
        // Saving the state records the 30-pixel move as its own step, so undoing the edit must
        // stop at the moved position and keep it.
        canvas->SaveCanvasState();
        ShowShape(screen, shape, true);
        for (const Edit& edit : c.before) {
            ASSERT_TRUE(Commit(edit.property, edit.value)) << edit.property;
        }
        wxVariant value = c.edit.value;
        if (c.edit.property == "Events.New bitmap") {
            // The case gives only a file name; it is joined to the demo's img folder so the
            // property receives a full path.
            value =
                wxVariant(wxFileName(m_demo->Folder() + "/img", value.GetString()).GetFullPath());
        }
        const std::vector<GridRow> before = RowsOf(item);
        // The count is taken after the setup edits, so only the edit under test is counted.
        const size_t states = States(canvas);

        ASSERT_TRUE(Commit(c.edit.property, value));
        EXPECT_EQ(States(canvas), states + 1) << "one step for the edit";
        const std::vector<GridRow> edited = RowsOf(item);
        // An edit that matches the current value would make the undo and redo checks prove
        // nothing.
        ASSERT_NE(edited, before) << "the edit changed nothing";

        ASSERT_TRUE(canvas->CanUndo());
        canvas->UndoChange();
        // Pumping lets queued events update the grid and the tree before the rows are read again.
        PumpEvents();
        EXPECT_EQ(RowsOf(item), before) << "undo restores the value before the edit, and only it";
        EXPECT_TRUE(canvas->CanRedo());

        canvas->RedoChange();
        PumpEvents();
        EXPECT_EQ(RowsOf(item), edited) << "redo brings the edit back";
        // After the redo the edit is again the newest step, so nothing is left to redo.
        EXPECT_FALSE(canvas->CanRedo());
    }
}

TEST_F(GridUndoTest, EditsThatChangeNoShapeOfAnOpenPageAreNoUndoStep)
{
    struct Case
    {
        const char* what;
        wxClassInfo* type; // the first shape of this class, or null for the screen
        Edit edit;
    };
    const Case cases[] = {
        {"screen name", nullptr, {"Name", wxVariant("Start")}},
        {"screen background", nullptr, {"Background color", ColourVariant(wxColour(0, 160, 40))}},
        {"index screen", nullptr, {"Index screen", wxVariant(false)}},
        {"refused width", wxCLASSINFO(BitmapShape), {"Width", wxVariant(0L)}},
        {"refused height", wxCLASSINFO(ButtonShape), {"Height", wxVariant(-3L)}},
        {"width of a text, which follows its text",
         wxCLASSINFO(TextShape),
         {"Width", wxVariant(300L)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reopen();
        Screen* screen = ScreenNo(0);
        // The page is opened so a canvas history exists that an edit could wrongly add to.
        ScreenCanvas* canvas = PageOf(screen, true)->GetCanvas();
        ASSERT_TRUE(canvas);
        if (c.type) {
            SerializableList shapes;
            screen->GetDiagramManager()->GetRootItem()->GetChildren(c.type, shapes);
            ASSERT_FALSE(shapes.IsEmpty());
            ShowShape(screen, static_cast<wxSFShapeBase*>(shapes.GetFirst()->GetData()), true);
        } else {
            ShowScreen(screen, true);
        }
        const size_t states = States(canvas);
        // The result is ignored because refused values may report failure; only the history
        // matters here.
        Commit(c.edit.property, c.edit.value);
        EXPECT_EQ(States(canvas), states);
        // No canvas step was made in this case, so any undoable state could only have come from
        // the edit.
        EXPECT_FALSE(canvas->CanUndo());
    }
}

namespace
{
// The demo's first screen on the screen, driven by the real pointer and keyboard.
class GridUndoRealInput : public GridRealInputTest
{
protected:
    void SetUp() override
    {
        GridRealInputTest::SetUp();
        // The drags and key presses below all target this canvas, the one of screen 0's page.
        m_canvas = PageOf(ScreenNo(0), false)->GetCanvas();
        ASSERT_TRUE(m_canvas);
    }

    // Press, six small steps, release: as a hand drags.
    void Drag(const wxPoint& from, const wxPoint& by)
    {
        MoveTo(m_canvas, from);
        m_input.MouseDown();
        // The pause after the press lets the canvas take the button down before the first move.
        PumpFor(80);
        for (int step = 1; step <= 6; ++step)
            MoveTo(m_canvas, from + wxPoint(by.x * step / 6, by.y * step / 6));
        m_input.MouseUp();
        PumpFor(300);
    }

    void Press(int key)
    {
        // Each key is sent with Ctrl, and the long pump gives the undo or redo time to be applied.
        m_input.Char(key, wxMOD_CONTROL);
        PumpFor(400);
    }

    ScreenCanvas* m_canvas = nullptr;
};
} // namespace

// As the user found it: a drag, then a value typed into the grid. Ctrl+Z takes back the typed
// value and keeps the drag; Ctrl+Y brings the value back.
TEST_F(GridUndoRealInput, CtrlZTakesBackATypedValueAndKeepsTheDragBeforeIt)
{
    struct Case
    {
        const char* what;
        wxClassInfo* type;
        const char* property;
        const char* typed;
    };
    const Case cases[] = {
        {"position of a picture", wxCLASSINFO(BitmapShape), "Position X", "75"},
        {"name of a text", wxCLASSINFO(TextShape), "Name", "Heading"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reopen();
        // The shape is looked up again on each call because undo and redo can leave the tree and
        // diagram naming a rebuilt shape, making a held pointer stale.
        const auto shape = [&] {
            SerializableList shapes;
            ScreenNo(0)->GetDiagramManager()->GetRootItem()->GetChildren(c.type, shapes);
            return shapes.IsEmpty() ? nullptr
                                    : static_cast<wxSFShapeBase*>(shapes.GetFirst()->GetData());
        };
        ASSERT_TRUE(shape());
        // The shape's own corner, away from what it holds.
        const wxRect box = shape()->GetBoundingBox();
        const double startX = shape()->GetAbsolutePosition().x;
        const wxString startName = ShapeDataOf(shape())->GetName();

        // Grabbing 4 pixels left of the right edge and 3 below the top, then moving 30 pixels
        // right, moves the shape rather than acting on its contents.
        Drag(wxPoint(box.GetRight() - 4, box.GetTop() + 3), wxPoint(30, 0));
        const double draggedX = shape()->GetAbsolutePosition().x;
        // A tolerance of one pixel allows for rounding in the pointer-to-canvas mapping.
        ASSERT_NEAR(draggedX, startX + 30, 1.0) << "the drag did not move the shape";
        // The drag selects the shape, and the typing below goes to the grid rows of whatever shape
        // it shows.
        ASSERT_EQ(m_grid->GetPropgridSelection().GetShape(), shape()) << "the grid shows another";

        Type(c.property, c.typed);
        const auto edited = [&] {
            // The name case compares the stored name; the position case checks that x became
            // exactly 75.
            return std::string(c.property) == "Name" ? ShapeDataOf(shape())->GetName() == c.typed
                                                     : shape()->GetAbsolutePosition().x == 75;
        };
        ASSERT_TRUE(edited()) << "the typed value did not reach the shape";

        Press('Z');
        // In the position case undo must bring x from 75 back to the dragged x, not to the start;
        // in the name case x must stay where the drag left it.
        EXPECT_DOUBLE_EQ(shape()->GetAbsolutePosition().x, draggedX) << "the drag was undone";
        EXPECT_EQ(ShapeDataOf(shape())->GetName(), startName);
        EXPECT_EQ(m_tree->GetItemText(ShapeItem(ScreenNo(0), shape())), startName);

        Press('Y');
        EXPECT_TRUE(edited()) << "redo did not bring the typed value back";
        // Only the name case checks x and the tree label here; in the position case edited()
        // already checks x.
        if (std::string(c.property) == "Name") {
            EXPECT_DOUBLE_EQ(shape()->GetAbsolutePosition().x, draggedX);
            EXPECT_EQ(m_tree->GetItemText(ShapeItem(ScreenNo(0), shape())), c.typed);
        }
    }
}
