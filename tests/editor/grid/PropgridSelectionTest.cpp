/*
 * Checks that a value committed through the property grid reaches the project model and each view
 * that shows it: the project tree, the notebook tab, the screen canvas and a button's native
 * control. Most tests pick a screen or shape of the GridTest fixture's demo project and show it
 * with ShowScreen or ShowShape. They then call MarkSaved, so that IsModified can only turn true
 * through the edit, Commit a property value and compare the model. Other tests cover refused
 * sizes, unspecified values, switches between event kinds, a screen whose page was closed, a
 * zoomed button and what the next save writes.
 */
#include "editor/grid/Propgrid.h"
#include "editor/grid/PropgridSelection.h"
#include "editor/canvas/ScreenCanvas.h"
#include "model/BitmapChangeEvent.h"
#include "model/BitmapShape.h"
#include "model/ButtonShape.h"
#include "model/ScreenChangeEvent.h"
#include "model/ShapeEventType.h"
#include "model/TextShape.h"
#include "tests/editor/grid/GridFixture.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/textctrl.h>

#include <cmath>
#include <functional>

namespace
{
// One font shared by the text and button cases, so each check compares with the very value that
// was committed.
const wxFont EditedFont(14, wxFONTFAMILY_SWISS, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_BOLD);
}

TEST_F(GridTest, ScreenEditsReachTheModelTheTreeTheTabAndTheCanvas)
{
    // One row of the table: screen indexes ScreenNo, page says whether ShowScreen opens the
    // screen's page, and check runs after the commit.
    struct Case
    {
        const char* what;
        size_t screen;
        bool page;
        wxString property;
        wxVariant value;
        // Gets the fixture for tree and tab lookups, the edited screen and the page PageOf found
        // for it, which the page-less cases ignore.
        std::function<void(GridTest&, Screen*, WorkPanel*)> check;
    };
    const wxColour green(0, 160, 40);
    // In the demo the screen at ScreenNo(n) has id n + 1, and id 1 is the index. Setting the box
    // on ScreenNo(1) makes 2 the index. Clearing it, whether on the index ScreenNo(0) itself or on
    // ScreenNo(2), leaves 1, so a cleared box neither moves nor drops the index.
    const Case cases[] = {
        {"rename with the page open", 0, true, "Name", wxVariant("Start"),
         [](GridTest& t, Screen* screen, WorkPanel* page) {
             EXPECT_EQ(screen->GetName(), "Start");
             EXPECT_EQ(t.m_tree->GetItemText(t.ScreenItem(screen)), "Start");
             EXPECT_EQ(t.TabText(page), "Start");
         }},
        {"rename without a page", 1, false, "Name", wxVariant(""),
         [](GridTest& t, Screen* screen, WorkPanel*) {
             EXPECT_EQ(screen->GetName(), "");
             EXPECT_EQ(t.m_tree->GetItemText(t.ScreenItem(screen)), "");
             // The renamed screen has no page, so the tab checked is ScreenNo(0)'s, which must
             // keep its name; an empty name must not reach another screen's tab.
             EXPECT_EQ(t.TabText(t.PageOf(t.ScreenNo(0), false)), wxString::FromUTF8("Übersicht"));
         }},
        {"colour with the page open", 0, true, "Background color", ColourVariant(green),
         [green](GridTest&, Screen* screen, WorkPanel* page) {
             EXPECT_EQ(screen->GetBackgroundColour(), green);
             // The canvas is compared only when the page has one.
             if (ScreenCanvas* canvas = page->GetCanvas()) {
                 EXPECT_EQ(canvas->GetBackgroundColour(), green);
             }
         }},
        {"colour without a page", 2, false, "Background color", ColourVariant(green),
         [green](GridTest&, Screen* screen, WorkPanel*) {
             EXPECT_EQ(screen->GetBackgroundColour(), green);
         }},
        {"index screen set", 1, false, "Index screen", wxVariant(true),
         [](GridTest& t, Screen*, WorkPanel*) { EXPECT_EQ(t.m_project->GetIndexScreenId(), 2); }},
        {"index screen unset on the index", 0, true, "Index screen", wxVariant(false),
         [](GridTest& t, Screen*, WorkPanel*) { EXPECT_EQ(t.m_project->GetIndexScreenId(), 1); }},
        {"index screen unset on another", 2, false, "Index screen", wxVariant(false),
         [](GridTest& t, Screen*, WorkPanel*) { EXPECT_EQ(t.m_project->GetIndexScreenId(), 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case edits a fresh project, so an earlier rename or index change cannot decide a
        // later check.
        Reopen();

        Screen* screen = ScreenNo(c.screen);
        ShowScreen(screen, c.page);
        WorkPanel* page = PageOf(screen, false);
        // Marked saved after showing, so the IsModified check below can only pass through the
        // commit.
        MarkSaved();
        EXPECT_TRUE(Commit(c.property, c.value));
        // page is the one PageOf found before the commit; the colour case reads its canvas from
        // it.
        c.check(*this, screen, page);
        EXPECT_TRUE(m_project->IsModified());
        // An edit does not rebuild the grid.
        EXPECT_EQ(m_grid->GetPropertyByName(c.property)->GetValue(), c.value);
    }
}

TEST_F(GridTest, ShapeEditsReachTheModelAndTheTreeButNoTab)
{
    // Each case edits the first shape of the given class on ScreenNo(0) and checks it through
    // check.
    struct Case
    {
        const char* what;
        wxClassInfo* type;
        wxString property;
        wxVariant value;
        std::function<void(GridTest&, wxSFShapeBase*)> check;
    };
    const wxColour violet(120, 0, 200);
    const Case cases[] = {
        {"rename a bitmap", wxCLASSINFO(BitmapShape), "Name", wxVariant("Logo 2"),
         [](GridTest& t, wxSFShapeBase* shape) {
             EXPECT_EQ(ShapeDataOf(shape)->GetName(), "Logo 2");
             EXPECT_EQ(t.m_tree->GetItemText(t.ShapeItem(t.ScreenNo(0), shape)), "Logo 2");
         }},
        {"move a text left of the screen", wxCLASSINFO(TextShape), "Position X", wxVariant(-20L),
         [](GridTest&, wxSFShapeBase* shape) {
             // x takes the whole value entered, even one left of the screen, while y keeps the
             // 0.75 added before the commit: 20 + 0.75 = 20.75.
             EXPECT_EQ(shape->GetAbsolutePosition(), wxRealPoint(-20, 20.75));
         }},
        {"move a button down", wxCLASSINFO(ButtonShape), "Position Y", wxVariant(500L),
         [](GridTest&, wxSFShapeBase* shape) {
             // The mirror of the text case: y becomes 500 while x keeps its fraction, 100 + 0.5 =
             // 100.5.
             EXPECT_EQ(shape->GetAbsolutePosition(), wxRealPoint(100.5, 500));
         }},
        {"text of a text", wxCLASSINFO(TextShape), "Text", wxVariant("Hello\nworld"),
         [](GridTest&, wxSFShapeBase* shape) {
             EXPECT_EQ(static_cast<TextShape*>(shape)->GetText(), "Hello\nworld");
         }},
        {"font of a text", wxCLASSINFO(TextShape), "Font", FontVariant(EditedFont),
         [](GridTest&, wxSFShapeBase* shape) {
             EXPECT_EQ(static_cast<TextShape*>(shape)->GetFont(), EditedFont);
         }},
        {"colour of a text", wxCLASSINFO(TextShape), "Font color", ColourVariant(violet),
         [violet](GridTest&, wxSFShapeBase* shape) {
             EXPECT_EQ(static_cast<TextShape*>(shape)->GetTextColour(), violet);
         }},
        {"text of a button", wxCLASSINFO(ButtonShape), "Text", wxVariant("Back"),
         [](GridTest&, wxSFShapeBase* shape) {
             auto* button = static_cast<ButtonShape*>(shape);
             EXPECT_EQ(button->GetText(), "Back");
             // Checked only when the button hosts a control; its label must follow the stored
             // text.
             if (wxWindow* control = button->GetControl()) {
                 EXPECT_EQ(control->GetLabel(), "Back");
             }
         }},
        {"font of a button", wxCLASSINFO(ButtonShape), "Font", FontVariant(EditedFont),
         [](GridTest&, wxSFShapeBase* shape) {
             auto* button = static_cast<ButtonShape*>(shape);
             EXPECT_EQ(button->GetFont(), EditedFont);
             if (wxWindow* control = button->GetControl()) {
                 EXPECT_EQ(control->GetFont(), EditedFont);
             }
         }},
        {"colour of a button", wxCLASSINFO(ButtonShape), "Font color", ColourVariant(violet),
         [violet](GridTest&, wxSFShapeBase* shape) {
             auto* button = static_cast<ButtonShape*>(shape);
             EXPECT_EQ(button->GetColour(), violet);
             if (wxWindow* control = button->GetControl()) {
                 EXPECT_EQ(control->GetForegroundColour(), violet);
             }
         }},
        {"target screen of a text", wxCLASSINFO(TextShape), "Events.Screens", wxVariant(3L),
         [](GridTest&, wxSFShapeBase* shape) {
             // The event is the first child of the shape's data. The demo text already holds a
             // screen change, and the commit sets its target to id 3.
             auto* event = dynamic_cast<ScreenChangeEvent*>(ShapeDataOf(shape)->GetFirstChild());
             ASSERT_TRUE(event);
             EXPECT_EQ(event->GetNewScreenId(), 3);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reopen();

        Screen* screen = ScreenNo(0);
        SerializableList shapes;
        // Gathers the shapes of the case's class under the diagram's root; the first one is
        // edited.
        screen->GetDiagramManager()->GetRootItem()->GetChildren(c.type, shapes);
        ASSERT_FALSE(shapes.IsEmpty());
        auto* shape = static_cast<wxSFShapeBase*>(shapes.GetFirst()->GetData());
        // Off the whole pixels, so that a move shows whether the other axis kept its fraction.
        shape->MoveTo(shape->GetAbsolutePosition().x + 0.5, shape->GetAbsolutePosition().y + 0.75);
        // Tree text and tab are read before the edit, so the checks below can show they did not
        // move.
        const wxString itemText = m_tree->GetItemText(ShapeItem(screen, shape));
        WorkPanel* page = PageOf(screen, true);
        const wxString tab = TabText(page);

        ShowShape(screen, shape, true);
        // At 100 % a button hosts its native button, which the edits must reach too.
        if (auto* button = dynamic_cast<ButtonShape*>(shape)) {
            EXPECT_TRUE(button->GetControl());
        }
        MarkSaved();
        EXPECT_TRUE(Commit(c.property, c.value));
        c.check(*this, shape);
        EXPECT_TRUE(m_project->IsModified());
        // Shape edits must leave the tab's title as it was.
        EXPECT_EQ(TabText(page), tab);
        // Only a rename may change the tree item's text.
        if (c.property != "Name") {
            EXPECT_EQ(m_tree->GetItemText(ShapeItem(screen, shape)), itemText);
        }
        // The edit must not replace the shape the grid shows.
        EXPECT_EQ(m_grid->GetPropgridSelection().GetShape(), shape);
    }
}

TEST_F(GridTest, SizeEditsScaleByTheEnteredSizeOverTheCurrentOne)
{
    struct Case
    {
        wxClassInfo* type;
        wxString property;
        long value;
        wxRealPoint size;
    };
    // Every case starts from 100 × 60, set below. The entered width or height over the current one
    // gives the factor for that axis only. Width 200 gives 200 / 100 = 2, so 200 × 60; height 1
    // gives 1 / 60, so 100 × 1.
    const Case cases[] = {
        {wxCLASSINFO(BitmapShape), "Width", 200, {200, 60}},
        {wxCLASSINFO(BitmapShape), "Height", 30, {100, 30}},
        {wxCLASSINFO(ButtonShape), "Width", 200, {200, 60}},
        {wxCLASSINFO(ButtonShape), "Height", 30, {100, 30}},
        {wxCLASSINFO(ButtonShape), "Height", 1, {100, 1}},
    };
    // All cases edit the same project. SetRectSize resets the size each time, so no case depends
    // on the one before.
    Screen* screen = ScreenNo(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(wxString(c.type->GetClassName()) + " " + c.property));
        SerializableList shapes;
        screen->GetDiagramManager()->GetRootItem()->GetChildren(c.type, shapes);
        // Both classes under test are rect shapes, so the cast gives GetRectSize and SetRectSize.
        auto* shape = static_cast<wxSFRectShape*>(shapes.GetFirst()->GetData());
        shape->SetRectSize(100, 60);
        ShowShape(screen, shape, true);
        MarkSaved();
        EXPECT_TRUE(Commit(c.property, wxVariant(c.value)));
        EXPECT_EQ(shape->GetRectSize(), c.size);
        EXPECT_TRUE(m_project->IsModified());
    }
}

TEST_F(GridTest, SizesBelowOneAreRefusedAndTheGridShowsTheSizeAgain)
{
    Screen* screen = ScreenNo(0);
    auto* bitmap = FirstShape<BitmapShape>(screen);
    ASSERT_TRUE(bitmap);
    // Fractional sizes show both that the grid displays them truncated (100 and 60) and that a
    // refused edit leaves the fractions untouched.
    bitmap->SetRectSize(100.5, 60.25);
    ShowShape(screen, bitmap, true);

    for (const char* property : {"Width", "Height"}) {
        for (long value : {0L, -5L}) {
            SCOPED_TRACE(std::string(property) + " " + std::to_string(value));
            // With the editor open, as when the user types the value.
            m_grid->SelectProperty(property, true);
            // Its result is not checked: the value must be refused.
            Commit(property, wxVariant(value));
            EXPECT_EQ(bitmap->GetRectSize(), wxRealPoint(100.5, 60.25));
            const long shown = std::string(property) == "Width" ? 100 : 60;
            // The row shows the current size again, not the refused 0 or -5.
            EXPECT_EQ(m_grid->GetPropertyByName(property)->GetValue().GetLong(), shown);
            // Lets the grid update its editor before the editor's text is read.
            PumpEvents();
            auto* editor = dynamic_cast<wxTextCtrl*>(m_grid->GetEditorControl());
            EXPECT_TRUE(editor);
            if (editor) {
                EXPECT_EQ(editor->GetValue(), wxString::Format("%ld", shown));
            }
        }
    }

    // The shape keeps a size that the next edit can scale.
    EXPECT_TRUE(Commit("Width", wxVariant(201L)));
    EXPECT_TRUE(Commit("Height", wxVariant(30L)));
    // Scaling 100.5 by 201 / 100.5 = 2 gives 201, and scaling 60.25 by 30 / 60.25 gives 30;
    // DOUBLE_EQ allows for the rounding of the ratio.
    EXPECT_DOUBLE_EQ(bitmap->GetRectSize().x, 201);
    EXPECT_DOUBLE_EQ(bitmap->GetRectSize().y, 30);
}

TEST_F(GridTest, EventChangesKeepOneEventAndItsChildProperty)
{
    Screen* screen = ScreenNo(0);
    auto* bitmap = FirstShape<BitmapShape>(screen);
    ASSERT_TRUE(bitmap);
    CommonShapeData* data = ShapeDataOf(bitmap);
    ShowShape(screen, bitmap, true);
    // The shape's data holds its event as a child: eventCount counts those children, and children
    // counts the rows under Events.
    const auto eventCount = [data] { return data->GetChildrenList().GetCount(); };
    const auto children = [this] { return m_grid->GetPropertyByName("Events")->GetChildCount(); };

    MarkSaved();
    // The demo bitmap on ScreenNo(0) holds a bitmap change; choosing None removes the event and
    // its child row.
    EXPECT_TRUE(Commit("Events", wxVariant(long(ShapeEventType::None))));
    EXPECT_EQ(eventCount(), 0u);
    EXPECT_EQ(children(), 0u);
    EXPECT_EQ(data->GetEventType(), ShapeEventType::None);
    EXPECT_TRUE(m_project->IsModified());

    // A new screen change starts with NoScreen as its target, and the grid shows that value.
    EXPECT_TRUE(Commit("Events", wxVariant(long(ShapeEventType::ScreenChange))));
    EXPECT_EQ(eventCount(), 1u);
    auto* screenChange = dynamic_cast<ScreenChangeEvent*>(data->GetFirstChild());
    ASSERT_TRUE(screenChange);
    EXPECT_EQ(screenChange->GetNewScreenId(), ScreenChangeEvent::NoScreen);
    ASSERT_EQ(children(), 1u);
    EXPECT_EQ(m_grid->GetPropertyByName("Events.Screens")->GetValue().GetLong(),
              ScreenChangeEvent::NoScreen);
    EXPECT_TRUE(Commit("Events.Screens", wxVariant(3L)));
    EXPECT_EQ(screenChange->GetNewScreenId(), 3);

    // Switching kinds replaces the event rather than adding a second one, so the count stays 1.
    EXPECT_TRUE(Commit("Events", wxVariant(long(ShapeEventType::BitmapChange))));
    EXPECT_EQ(eventCount(), 1u);
    auto* bitmapChange = dynamic_cast<BitmapChangeEvent*>(data->GetFirstChild());
    ASSERT_TRUE(bitmapChange);
    // A new bitmap change takes the shape's current picture as its old path and starts with an
    // empty new path.
    EXPECT_EQ(bitmapChange->GetOldBitmapPath(), bitmap->GetBitmapPath());
    EXPECT_EQ(bitmapChange->GetOldBitmapPath(), "img/logo.png");
    EXPECT_EQ(bitmapChange->GetNewBitmapPath(), "");
    ASSERT_EQ(children(), 1u);
    // The screen change's child row is gone, and the new bitmap row takes its place.
    EXPECT_FALSE(m_grid->GetPropertyByName("Events.Screens"));
    wxPGProperty* newBitmap = m_grid->GetPropertyByName("Events.New bitmap");
    ASSERT_TRUE(newBitmap);
    // The empty new path resolves to the base directory itself, which names no file.
    EXPECT_EQ(newBitmap->GetValue().GetString(), "");

    // An absolute path in the demo's img folder, as a file dialog would give it.
    const wxString picked = wxFileName(m_demo->Folder() + "/img", "logo_pressed.png").GetFullPath();
    EXPECT_TRUE(Commit("Events.New bitmap", wxVariant(picked)));
    // Stored relative to the demo folder.
    EXPECT_EQ(bitmapChange->GetNewBitmapPath(), "img/logo_pressed.png");

    EXPECT_TRUE(Commit("Events", wxVariant(long(ShapeEventType::None))));
    EXPECT_EQ(eventCount(), 0u);
    EXPECT_EQ(children(), 0u);
    // Back at None, the grid has only the bitmap's own rows, the same list as BitmapRows.
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"Name", "Position X", "Position Y", "Width",
                                                    "Height", "Events"}));
}

TEST_F(GridTest, EventKindsTheClassDoesNotOfferChangeNothing)
{
    Screen* screen = ScreenNo(0);
    auto* text = FirstShape<TextShape>(screen);
    ASSERT_TRUE(text);
    ShowShape(screen, text, true);
    // SetValue sends no change event, so the test sends one by hand as the grid would, with a kind
    // that a text is not offered.
    m_grid->GetPropertyByName("Events")->SetValue(wxVariant(long(ShapeEventType::BitmapChange)));
    wxPropertyGridEvent event(wxEVT_PG_CHANGED, m_grid->GetId());
    event.SetEventObject(m_grid);
    event.SetPropertyGrid(m_grid);
    event.SetProperty(m_grid->GetPropertyByName("Events"));
    m_grid->ProcessWindowEvent(event);

    // The refused kind leaves the text's screen change and its Screens row in place.
    EXPECT_EQ(ShapeDataOf(text)->GetEventType(), ShapeEventType::ScreenChange);
    EXPECT_TRUE(m_grid->GetPropertyByName("Events.Screens"));
}

TEST_F(GridTest, NullValuesApplyNothingAndLeaveTheProjectUnmodified)
{
    struct Case
    {
        bool screen;
        const char* property;
    };
    // Screen rows and shape rows, a child row included, are each given an unspecified value.
    const Case cases[] = {
        {true, "Name"},
        {true, "Background color"},
        {true, "Index screen"},
        {false, "Name"},
        {false, "Position X"},
        {false, "Width"},
        {false, "Events"},
        {false, "Text"},
        {false, "Events.Screens"},
    };
    Screen* screen = ScreenNo(0);
    auto* text = FirstShape<TextShape>(screen);
    ASSERT_TRUE(text);
    // The model's values before any case, compared after each one.
    const wxString screenName = screen->GetName();
    const wxColour background = screen->GetBackgroundColour();
    const wxString textName = ShapeDataOf(text)->GetName();
    const wxRealPoint position = text->GetAbsolutePosition();
    const wxRealPoint size = text->GetRectSize();
    const wxString content = text->GetText();

    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.screen ? "screen " : "shape ") + c.property);
        // Another screen, so that a null read as false or as true would show.
        m_project->SetIndexScreenId(2);
        if (c.screen)
            ShowScreen(screen, true);
        else
            ShowShape(screen, text, true);
        MarkSaved();

        wxPGProperty* property = m_grid->GetPropertyByName(c.property);
        ASSERT_TRUE(property);
        // An unspecified value makes the row's variant null; the hand-made change event then
        // carries it to the grid's handler.
        property->SetValueToUnspecified();
        wxPropertyGridEvent event(wxEVT_PG_CHANGED, m_grid->GetId());
        event.SetEventObject(m_grid);
        event.SetPropertyGrid(m_grid);
        event.SetProperty(property);
        m_grid->ProcessWindowEvent(event);

        EXPECT_FALSE(m_project->IsModified());
        EXPECT_EQ(screen->GetName(), screenName);
        EXPECT_EQ(screen->GetBackgroundColour(), background);
        EXPECT_EQ(m_project->GetIndexScreenId(), 2);
        EXPECT_EQ(ShapeDataOf(text)->GetName(), textName);
        EXPECT_EQ(text->GetAbsolutePosition(), position);
        EXPECT_EQ(text->GetRectSize(), size);
        EXPECT_EQ(text->GetText(), content);
        auto* target = dynamic_cast<ScreenChangeEvent*>(ShapeDataOf(text)->GetFirstChild());
        ASSERT_TRUE(target);
        // The demo text targets id 2, and a null Screens value must keep that target.
        EXPECT_EQ(target->GetNewScreenId(), 2);
    }

    // A change event without a property.
    MarkSaved();
    wxPropertyGridEvent event(wxEVT_PG_CHANGED, m_grid->GetId());
    event.SetEventObject(m_grid);
    event.SetPropertyGrid(m_grid);
    // Sent without SetProperty, so the handler gets no property at all.
    m_grid->ProcessWindowEvent(event);
    EXPECT_FALSE(m_project->IsModified());
}

TEST_F(GridTest, AnyAppliedChangeMarksTheProjectModifiedAlsoWhenTheModelStaysAsItWas)
{
    Screen* screen = ScreenNo(0);
    ShowScreen(screen, true);
    const wxString name = screen->GetName();
    MarkSaved();
    EXPECT_TRUE(Commit("Name", wxVariant(name + "x")));
    MarkSaved();
    // This commit restores the saved name, yet the project is marked modified again. The flag
    // follows each applied change, not a comparison with the saved model.
    EXPECT_TRUE(Commit("Name", wxVariant(name)));
    EXPECT_TRUE(m_project->IsModified());
    EXPECT_EQ(screen->GetName(), wxString::FromUTF8("Übersicht"));
}

TEST_F(GridTest, ShapeWithoutItsDataTakesOnlyTheEditsThatNeedNoData)
{
    Screen* screen = ScreenNo(2);
    // A text added with no data child, so its name and events have nowhere to be stored.
    auto* text = AddShape<TextShape>(screen, wxRealPoint(3, 4), false);
    ASSERT_TRUE(text);
    ShowShape(screen, text, false);

    EXPECT_TRUE(Commit("Name", wxVariant("named")));
    EXPECT_TRUE(Commit("Events", wxVariant(long(ShapeEventType::ScreenChange))));
    // Commit reports Name and Events as taken, but no event child is added and Events gets no
    // child rows.
    EXPECT_FALSE(text->HasChildren());
    EXPECT_EQ(m_grid->GetPropertyByName("Events")->GetChildCount(), 0u);
    // Position and text live on the shape itself, so they do change.
    EXPECT_TRUE(Commit("Position X", wxVariant(30L)));
    EXPECT_EQ(text->GetAbsolutePosition().x, 30);
    EXPECT_TRUE(Commit("Text", wxVariant("still a text")));
    EXPECT_EQ(text->GetText(), "still a text");
}

TEST_F(GridTest, TheShownPageIsForgottenOnlyWhenItIsDestroyed)
{
    Screen* screen = ScreenNo(0);
    auto* bitmap = FirstShape<BitmapShape>(screen);
    ASSERT_TRUE(bitmap);
    WorkPanel* page = PageOf(screen, true);
    ASSERT_TRUE(page);

    for (bool showShape : {false, true}) {
        SCOPED_TRACE(showShape ? "shape" : "screen");
        if (showShape)
            ShowShape(screen, bitmap, true);
        else
            ShowScreen(screen, true);
        // The selection remembers the notebook page that shows the screen, for a screen and for a
        // shape alike.
        ASSERT_EQ(m_grid->GetPropgridSelection().GetPanel(), page);

        // A page of the same screen made for an image export, outside the notebook.
        auto* exportPage = new WorkPanel(wxTreeItemId(), screen, m_project, m_frame, wxID_ANY,
                                         wxDefaultPosition, wxDefaultSize);
        exportPage->Destroy();
        PumpEvents();
        EXPECT_EQ(m_grid->GetPropgridSelection().GetPanel(), page);
    }

    ShowScreen(screen, true);
    // While the page lives, a rename reaches its tab.
    EXPECT_TRUE(Commit("Name", wxVariant("Renamed")));
    EXPECT_EQ(TabText(page), "Renamed");

    m_frame->CloseScreenPage(page);
    PumpEvents();
    // Closing the notebook page forgets the panel but keeps the screen selected.
    EXPECT_EQ(m_grid->GetPropgridSelection().GetPanel(), nullptr);
    EXPECT_EQ(m_grid->GetPropgridSelection().GetScreen(), screen);

    // Without the page the edits still reach the model and the tree.
    EXPECT_TRUE(Commit("Name", wxVariant("Closed")));
    EXPECT_EQ(screen->GetName(), "Closed");
    EXPECT_EQ(m_tree->GetItemText(ScreenItem(screen)), "Closed");
    EXPECT_TRUE(Commit("Background color", ColourVariant(*wxRED)));
    EXPECT_EQ(screen->GetBackgroundColour(), *wxRED);

    // Shows the shape with no panel, as when its screen has no page.
    m_grid->ShowShape(bitmap, ShapeItem(screen, bitmap), screen, nullptr);
    EXPECT_TRUE(Commit("Position X", wxVariant(7L)));
    EXPECT_EQ(bitmap->GetAbsolutePosition().x, 7);
}

TEST_F(GridTest, ButtonEditsAtAnotherZoomChangeOnlyTheStoredFields)
{
    Screen* screen = ScreenNo(0);
    auto* button = FirstShape<ButtonShape>(screen);
    ASSERT_TRUE(button);
    WorkPanel* page = PageOf(screen, true);
    ASSERT_TRUE(page);
    // At 50 % the button has no native control, so edits can only reach its stored fields.
    page->Zoom(50);
    PumpEvents();
    ASSERT_FALSE(button->GetControl());

    ShowShape(screen, button, true);
    EXPECT_TRUE(Commit("Text", wxVariant("Half size")));
    EXPECT_TRUE(Commit("Font color", ColourVariant(*wxGREEN)));
    EXPECT_EQ(button->GetText(), "Half size");
    EXPECT_EQ(button->GetColour(), *wxGREEN);

    // Back at 100 % the new native button starts from the stored fields.
    page->Zoom(100);
    PumpEvents();
    ASSERT_TRUE(button->GetControl());
    // The control made at 100 % takes its label from the text stored at 50 %.
    EXPECT_EQ(button->GetControl()->GetLabel(), "Half size");
}

TEST_F(GridTest, EditsAreWhatTheNextSaveWrites)
{
    Screen* screen = ScreenNo(1);
    // Edits made with no page open must still reach the saved files.
    ShowScreen(screen, false);
    EXPECT_TRUE(Commit("Name", wxVariant("Main menu")));
    EXPECT_TRUE(Commit("Index screen", wxVariant(true)));
    auto* text = FirstShape<TextShape>(screen);
    ASSERT_TRUE(text);
    ShowShape(screen, text, false);
    EXPECT_TRUE(Commit("Text", wxVariant("Saved text")));

    ModalDialogScript dialogs;
    EXPECT_TRUE(Choose(m_frame, "File", "Save"));
    EXPECT_TRUE(dialogs.VerifyAllUsed());
    EXPECT_FALSE(m_project->IsModified());

    TempDir reader;
    // The renamed screen's file, read under its new name and id 2.
    const std::string screenFile = reader.ReadFile(m_demo->Folder() + "/Main_menu-2.screen");
    EXPECT_NE(screenFile.find("Saved text"), std::string::npos);
    const std::string projectFile = reader.ReadFile(m_demo->ProjectFile());
    // The project file must store id 2 as the index.
    EXPECT_NE(projectFile.find("<property name=\"index-screen-id\" type=\"int\">2</property>"),
              std::string::npos);
    EXPECT_NE(projectFile.find("Main menu"), std::string::npos);
}
