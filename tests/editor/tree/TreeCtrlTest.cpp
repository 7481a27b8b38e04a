/*
 * Tests the tree control of the editor's main frame: how Populate lists a project's screens and
 * their top-level shapes, how SyncScreenItems brings one screen's items back in line with its
 * diagram, and how selecting, activating and deleting items move the notebook's pages and the
 * property grid's selection. Each test opens the demo, or a demo edited by a callback, in the
 * fixture's frame and reads the tree through the helpers ScreenItem, ChildItems, DataOf and
 * TopShapes. Shown() is the grid's record of what it displays: kind, screen, shape, tree item and
 * page. Several tests run cases in sequence on one opened project, so each case starts from the
 * state the previous one left.
 */
#include "tests/editor/tree/TreeTestSupport.h"

#include "editor/canvas/ScreenCanvas.h"
#include "model/BitmapShape.h"
#include "model/ButtonShape.h"
#include "model/TextShape.h"
#include "shapelib/wxSFRectShape.h"

#include <algorithm>
#include <string>

namespace
{
// Expected screen labels of the demo in tree order; the first is built from UTF-8 so that its
// non-ASCII letter compares equal to the label the tree gets.
const std::vector<wxString> DemoScreens = {wxString::FromUTF8("Übersicht"), "Menu page",
                                           "Screen 3"};
// The title's name holds '&', '<', '>' and quotes; comparing labels against it checks that a
// shape's name reaches the tree unchanged, not escaped.
const std::vector<wxString> OverviewShapes = {"Logo", "Title & <name> \"x\"", "Button shape"};
const std::vector<wxString> MenuShapes = {"Bitmap shape", "Text shape", "Button shape"};

// Shares one frame among the tests and gives them short access to its tree, notebook and grid
// selection.
class TreeCtrlTest : public AppFrameTest
{
protected:
    MainFrame* Frame() { return m_frame; }
    TreeCtrl* Tree() { return m_frame->GetTreeCtrl(); }
    PropgridSelection& Shown() { return m_frame->GetPropgrid()->GetPropgridSelection(); }
    wxAuiNotebook* Notebook() { return NotebookOf(m_frame); }

    // Taken from the application once per test; TheFrameGoesWithAShapeShown deletes this frame,
    // and the pointer must not be used after that.
    MainFrame* m_frame = AppFrame();
};

// The hidden root carries the project's name and no data; each screen item is SCREEN data for its
// screen, and its children follow TopShapes one for one, in the diagram's order.
TEST_F(TreeCtrlTest, PopulateListsScreensAndTheirTopLevelShapesInOrder)
{
    OpenedDemo demo(Frame());
    Project* project = Frame()->GetProject();
    TreeCtrl* tree = Tree();

    const wxTreeItemId root = tree->GetRootItem();
    ASSERT_TRUE(root.IsOk());
    EXPECT_EQ(tree->GetItemText(root), "Demo");
    EXPECT_EQ(tree->GetItemData(root), nullptr);
    EXPECT_TRUE(tree->HasFlag(wxTR_HIDE_ROOT));
    EXPECT_EQ(ChildLabels(tree, root), DemoScreens);

    // The nested caption inside the logo and every shape's name data get no item.
    const std::vector<std::vector<wxString>> shapes = {OverviewShapes, MenuShapes, {}};
    // The third screen has no shapes, hence the empty list paired with it in shapes.
    for (size_t n = 0; n < DemoScreens.size(); ++n) {
        SCOPED_TRACE(DemoScreens[n]);
        Screen* screen = ScreenAt(project, n);
        const wxTreeItemId screenItem = ScreenItem(tree, n);
        const TreeItem* screenData = DataOf(tree, screenItem);
        ASSERT_TRUE(screenData);
        EXPECT_EQ(screenData->GetKind(), TreeItem::SCREEN);
        EXPECT_EQ(screenData->GetScreen(), screen);
        EXPECT_EQ(screenData->GetShape(), nullptr);

        EXPECT_EQ(ChildLabels(tree, screenItem), shapes[n]);
        const auto items = ChildItems(tree, screenItem);
        const auto diagram = TopShapes(screen);
        // Checked before the inner loop so that items[i] and diagram[i] are both in range.
        ASSERT_EQ(items.size(), diagram.size());
        for (size_t i = 0; i < items.size(); ++i) {
            const TreeItem* data = DataOf(tree, items[i]);
            ASSERT_TRUE(data);
            EXPECT_EQ(data->GetKind(), TreeItem::SHAPE);
            EXPECT_EQ(data->GetShape(), diagram[i]);
            EXPECT_EQ(data->GetScreen(), screen);
            // Shape items never own a page; only screen items link to the page opened for them.
            EXPECT_EQ(data->GetPanel(), nullptr);
            EXPECT_FALSE(tree->ItemHasChildren(items[i]));
        }
    }
}

// Index screen id 2 belongs to the second screen, position 1, "Menu page": only its page is
// opened, its item selected and the grid shows it.
TEST_F(TreeCtrlTest, PopulateOpensAndShowsOnlyTheIndexScreenWhenItIsTheSecond)
{
    OpenedProject opened(Frame(), WithIndexScreen(2));
    Project* project = Frame()->GetProject();
    ASSERT_EQ(project->GetIndexScreenId(), 2);
    TreeCtrl* tree = Tree();

    EXPECT_EQ(ChildLabels(tree, tree->GetRootItem()), DemoScreens);
    ASSERT_EQ(Notebook()->GetPageCount(), 1u);
    EXPECT_EQ(Notebook()->GetPageText(0), "Menu page");

    const wxTreeItemId second = ScreenItem(tree, 1);
    EXPECT_EQ(tree->GetSelection(), second);
    EXPECT_EQ(DataOf(tree, second)->GetPanel(), Notebook()->GetPage(0));
    EXPECT_EQ(DataOf(tree, ScreenItem(tree, 0))->GetPanel(), nullptr);
    EXPECT_EQ(DataOf(tree, ScreenItem(tree, 2))->GetPanel(), nullptr);

    EXPECT_EQ(Shown().GetKind(), PropgridSelection::SCREEN);
    EXPECT_EQ(Shown().GetScreen(), ScreenAt(project, 1));
    EXPECT_EQ(Shown().GetItem(), second);
    EXPECT_EQ(Shown().GetPanel(), Notebook()->GetPage(0));
}

// Populate must cope with an index id that matches no screen and with a project with no screens at
// all; either way no page opens and the grid shows NOTHING.
TEST_F(TreeCtrlTest, PopulateWithoutAMatchingIndexScreenOpensAndShowsNothing)
{
    struct Case
    {
        const char* name;
        std::function<void(wxString&)> edit;
        size_t screens;
    };
    const Case cases[] = {
        {"index id of no screen", WithIndexScreen(7), 3},
        {"no screens at all", WithoutScreens(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenedProject opened(Frame(), c.edit);
        TreeCtrl* tree = Tree();
        // Lets queued selection events run before the checks, so the grid's state is the settled
        // one.
        PumpEvents();

        ASSERT_TRUE(tree->GetRootItem().IsOk());
        EXPECT_EQ(ChildItems(tree, tree->GetRootItem()).size(), c.screens);
        EXPECT_EQ(Notebook()->GetPageCount(), 0u);
        // The control may settle on its hidden root, which carries nothing.
        EXPECT_EQ(DataOf(tree, tree->GetSelection()), nullptr);
        EXPECT_EQ(Shown().GetKind(), PropgridSelection::NOTHING);
    }
}

// A label comes from the shape's name data only when that data is its first child; a rectangle
// with no data and a text whose data comes second both get "".
TEST_F(TreeCtrlTest, ShapesWithoutNameDataGetAnEmptyLabel)
{
    OpenedDemo demo(Frame());
    Project* project = Frame()->GetProject();
    Screen* screen = ScreenAt(project, 2);
    wxSFDiagramManager* manager = screen->GetDiagramManager();

    // A bare rectangle, and a text whose first child is another shape rather than its data.
    manager->AddShape(new wxSFRectShape, nullptr, wxPoint(10, 10), true, false);
    auto* text = static_cast<wxSFShapeBase*>(
        manager->AddShape(new TextShape, nullptr, wxPoint(40, 40), true, false));
    // Added before the name data, so the text's first child is this rectangle and the data below
    // is not used for the label.
    text->AddChild(new wxSFRectShape);
    text->AddChild(new CommonShapeData("Late data"));

    TreeCtrl* tree = Tree();
    // Screen 3 had no items, so the sync adds exactly the two new shapes.
    tree->SyncScreenItems(ScreenItem(tree, 2), screen);
    EXPECT_EQ(ChildLabels(tree, ScreenItem(tree, 2)), (std::vector<wxString>{"", ""}));

    // Filling the tree anew gives them the same labels.
    Notebook()->DeleteAllPages();
    tree->DeleteAllItems();
    // Populate on an emptied tree reproduces the same labels, and the other screens keep their
    // names.
    tree->Populate(project);
    EXPECT_EQ(ChildLabels(tree, ScreenItem(tree, 2)), (std::vector<wxString>{"", ""}));
    EXPECT_EQ(ChildLabels(tree, ScreenItem(tree, 0)), OverviewShapes);
}

// FindShapeItem searches only the direct children of the given screen item; it returns an invalid
// id for nested shapes, other screens, empty screens, a null shape or an invalid screen item.
TEST_F(TreeCtrlTest, FindShapeItemFindsOnlyTheShapesOfThatScreenItem)
{
    OpenedDemo demo(Frame());
    Project* project = Frame()->GetProject();
    TreeCtrl* tree = Tree();
    const wxTreeItemId overview = ScreenItem(tree, 0);
    const wxTreeItemId menu = ScreenItem(tree, 1);

    const auto items = ChildItems(tree, overview);
    const auto shapes = TopShapes(ScreenAt(project, 0));
    for (size_t i = 0; i < shapes.size(); ++i)
        EXPECT_EQ(tree->FindShapeItem(shapes[i], overview), items[i]) << i;

    // The caption inside the logo: a TextShape that is a child of the first top-level shape, not
    // one of the screen's own shapes.
    wxSFShapeBase* nested =
        static_cast<wxSFShapeBase*>(shapes[0]->GetFirstChild(wxCLASSINFO(TextShape)));
    ASSERT_TRUE(nested);
    EXPECT_FALSE(tree->FindShapeItem(nested, overview).IsOk()) << "a nested shape";
    EXPECT_FALSE(tree->FindShapeItem(shapes[0], menu).IsOk()) << "another screen's item";
    EXPECT_FALSE(tree->FindShapeItem(shapes[0], ScreenItem(tree, 2)).IsOk())
        << "a screen without shapes";
    EXPECT_FALSE(tree->FindShapeItem(nullptr, overview).IsOk()) << "no shape";
    EXPECT_FALSE(tree->FindShapeItem(shapes[0], wxTreeItemId()).IsOk()) << "no screen item";
}

// What an undo does to a diagram: every shape is a new object, and one of them is gone.
TEST_F(TreeCtrlTest, SyncAfterTheDiagramWasRebuiltWithoutOneShape)
{
    OpenedDemo demo(Frame());
    Project* project = Frame()->GetProject();
    Screen* screen = ScreenAt(project, 0);
    wxSFDiagramManager* manager = screen->GetDiagramManager();
    TreeCtrl* tree = Tree();
    const wxTreeItemId screenItem = ScreenItem(tree, 0);

    // The grid shows the title, whose object is about to go.
    const auto before = TopShapes(screen);
    tree->SelectItem(ChildItems(tree, screenItem)[1]);
    ASSERT_EQ(Shown().GetShape(), before[1]);

    // The new objects are made while the old ones live, so none can take an old one's place.
    std::string state;
    // The copy is made before the originals are removed, so while every new object is allocated
    // all old ones still exist and no new shape can get an old one's address; the sync cannot
    // match by a reused pointer.
    ASSERT_TRUE(manager->SerializeToBuffer(state));
    ASSERT_TRUE(manager->DeserializeFromBuffer(state.data(), state.size()));
    for (wxSFShapeBase* old : before)
        manager->RemoveShape(old, false);
    // Removes the copy of the title (position 1), leaving the new Logo and Button shape.
    manager->RemoveShape(TopShapes(screen)[1], false);
    const auto after = TopShapes(screen);
    ASSERT_EQ(after.size(), 2u);

    // After the sync the items point to the new objects, and the grid, which showed the destroyed
    // title, shows NOTHING.
    tree->SyncScreenItems(screenItem, screen);

    EXPECT_EQ(ChildLabels(tree, screenItem), (std::vector<wxString>{"Logo", "Button shape"}));
    const auto items = ChildItems(tree, screenItem);
    ASSERT_EQ(items.size(), 2u);
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(DataOf(tree, items[i])->GetShape(), after[i]);
        EXPECT_EQ(DataOf(tree, items[i])->GetScreen(), screen);
    }
    EXPECT_EQ(Shown().GetKind(), PropgridSelection::NOTHING) << "the grid kept a destroyed shape";
    EXPECT_EQ(Shown().GetShape(), nullptr);
    // The other screens' items are untouched.
    EXPECT_EQ(ChildLabels(tree, ScreenItem(tree, 1)), MenuShapes);
}

// The sync keeps the existing item objects of shapes still in the diagram and inserts items for
// new shapes where the diagram has them.
TEST_F(TreeCtrlTest, SyncKeepsTheItemsOfRemainingShapesInTheDiagramsOrder)
{
    OpenedDemo demo(Frame());
    Screen* screen = ScreenAt(Frame()->GetProject(), 1);
    wxSFDiagramManager* manager = screen->GetDiagramManager();
    TreeCtrl* tree = Tree();
    const wxTreeItemId screenItem = ScreenItem(tree, 1);
    const auto itemsBefore = ChildItems(tree, screenItem);
    const auto shapes = TopShapes(screen);

    // The bitmap goes; a new text is put in front of the others.
    manager->RemoveShape(shapes[0], false);
    auto* added = new TextShape;
    added->AddChild(new CommonShapeData("Added text"));
    // Inserting at index 0 of the diagram's root makes the new text the first top-level shape.
    manager->GetRootItem()->InsertChild(0, added);
    ASSERT_TRUE(manager->Contains(added));

    tree->SyncScreenItems(screenItem, screen);

    // The new shape's item comes where the shape is in the diagram: first.
    const auto items = ChildItems(tree, screenItem);
    EXPECT_EQ(ChildLabels(tree, screenItem),
              (std::vector<wxString>{"Added text", "Text shape", "Button shape"}));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(DataOf(tree, items[0])->GetShape(), added);
    // The same item ids as before: the items of the two remaining shapes were kept, not rebuilt.
    EXPECT_EQ(items[1], itemsBefore[1]);
    EXPECT_EQ(items[2], itemsBefore[2]);

    // Nothing to do: nothing changes.
    tree->SyncScreenItems(screenItem, screen);
    EXPECT_EQ(ChildItems(tree, screenItem), items);
}

// Two rounds: the first opens Menu page's page, the second finds it open and only selects it
// again, so the page count stays 2.
TEST_F(TreeCtrlTest, ActivatingAScreenOpensItsPageOnceAndShowsIt)
{
    OpenedDemo demo(Frame());
    Project* project = Frame()->GetProject();
    TreeCtrl* tree = Tree();
    const wxTreeItemId menu = ScreenItem(tree, 1);
    ASSERT_EQ(Notebook()->GetPageCount(), 1u);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        SendTreeEvent(tree, wxEVT_TREE_ITEM_ACTIVATED, menu);
        ASSERT_EQ(Notebook()->GetPageCount(), 2u);
        wxWindow* page = Notebook()->GetPage(1);
        EXPECT_EQ(Notebook()->GetSelection(), 1);
        EXPECT_EQ(Notebook()->GetPageText(1), "Menu page");
        EXPECT_EQ(DataOf(tree, menu)->GetPanel(), page);
        EXPECT_EQ(Shown().GetKind(), PropgridSelection::SCREEN);
        EXPECT_EQ(Shown().GetScreen(), ScreenAt(project, 1));
        EXPECT_EQ(Shown().GetItem(), menu);
        EXPECT_EQ(Shown().GetPanel(), page);
        // Activation does not fold or unfold the item.
        EXPECT_FALSE(tree->IsExpanded(menu));
        // Moves away from the page so that the next round's activation has to select it again.
        Notebook()->SetSelection(0);
    }
}

// Activating a shape item adds its shape to the canvas selection without clearing the others, and
// neither opens the shape's page nor moves the grid.
TEST_F(TreeCtrlTest, ActivatingAShapeSelectsItBesideTheOthersAndChangesNothingElse)
{
    OpenedDemo demo(Frame());
    TreeCtrl* tree = Tree();
    Screen* screen = ScreenAt(Frame()->GetProject(), 1);
    const auto shapes = TopShapes(screen);
    const auto items = ChildItems(tree, ScreenItem(tree, 1));
    shapes[0]->Select(true);
    // Selecting Screen 3 opens its page first; pagesBefore counts that page too.
    tree->SelectItem(ScreenItem(tree, 2));
    const Screen* shownBefore = Shown().GetScreen();
    const size_t pagesBefore = Notebook()->GetPageCount();

    SendTreeEvent(tree, wxEVT_TREE_ITEM_ACTIVATED, items[2]);

    EXPECT_TRUE(shapes[0]->IsSelected());
    EXPECT_FALSE(shapes[1]->IsSelected());
    EXPECT_TRUE(shapes[2]->IsSelected());
    EXPECT_EQ(Notebook()->GetPageCount(), pagesBefore) << "the shape's page was opened";
    EXPECT_EQ(Shown().GetKind(), PropgridSelection::SCREEN);
    EXPECT_EQ(Shown().GetScreen(), shownBefore);
}

// Whatever the grid shows is on the selected page: a selection of an item of a screen whose
// page is not open opens it, one of a page behind another selects that page.
TEST_F(TreeCtrlTest, SelectingAnItemShowsItWithItsScreensPage)
{
    OpenedDemo demo(Frame());
    Project* project = Frame()->GetProject();
    TreeCtrl* tree = Tree();

    struct Case
    {
        size_t screen;
        int shape; // -1: the screen item
        // Logo is a bitmap, the title a text and the third shape a button, on both screens with
        // shapes.
        int kind;
        size_t pagesAfter;
    };
    const Case cases[] = {
        {2, -1, PropgridSelection::SCREEN, 2},      {0, -1, PropgridSelection::SCREEN, 2},
        {0, 0, PropgridSelection::BITMAP_SHAPE, 2}, {0, 1, PropgridSelection::TEXT_SHAPE, 2},
        {1, 2, PropgridSelection::BUTTON_SHAPE, 3}, {1, 1, PropgridSelection::TEXT_SHAPE, 3},
        {0, 2, PropgridSelection::BUTTON_SHAPE, 3}, {1, -1, PropgridSelection::SCREEN, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "screen " << c.screen << " shape " << c.shape);
        Screen* screen = ScreenAt(project, c.screen);
        const wxTreeItemId screenItem = ScreenItem(tree, c.screen);
        const wxTreeItemId item = c.shape < 0 ? screenItem : ChildItems(tree, screenItem)[c.shape];

        tree->SelectItem(item);

        WorkPanel* page = DataOf(tree, screenItem)->GetPanel();
        ASSERT_TRUE(page) << "the screen's page was not opened";
        EXPECT_EQ(Notebook()->GetPageCount(), c.pagesAfter);
        EXPECT_EQ(Frame()->GetSelectedPage(), page);
        EXPECT_EQ(tree->GetSelection(), item);
        EXPECT_EQ(Shown().GetKind(), c.kind);
        EXPECT_EQ(Shown().GetItem(), item);
        EXPECT_EQ(Shown().GetScreen(), screen);
        wxSFShapeBase* shape = c.shape < 0 ? nullptr : TopShapes(screen)[c.shape];
        EXPECT_EQ(Shown().GetShape(), shape);
        EXPECT_EQ(Shown().GetPanel(), page);
        ShapeList selected;
        page->GetCanvas()->GetSelectedShapes(selected);
        // Selecting a shape leaves exactly it selected on its page's canvas; selecting a screen
        // item leaves none.
        EXPECT_EQ(selected.GetCount(), shape ? 1u : 0u);
        EXPECT_TRUE(!shape || shape->IsSelected());
    }
}

// The hidden root carries no data and an invalid item names nothing: no handler acts on them.
TEST_F(TreeCtrlTest, EventsForTheRootOrAnInvalidItemDoNothing)
{
    OpenedDemo demo(Frame());
    Project* project = Frame()->GetProject();
    TreeCtrl* tree = Tree();
    PopupDriver popups(tree);
    const wxTreeItemId shown = Shown().GetItem();
    ASSERT_TRUE(shown.IsOk());
    // Cleared first, so that any handler that changed the project would show as modified at the
    // end.
    project->SetModified(false);

    const wxEventType types[] = {wxEVT_TREE_ITEM_ACTIVATED, wxEVT_TREE_SEL_CHANGED,
                                 wxEVT_TREE_ITEM_RIGHT_CLICK};
    for (const wxTreeItemId& item : {tree->GetRootItem(), wxTreeItemId()}) {
        for (wxEventType type : types) {
            SCOPED_TRACE(testing::Message()
                         << "event " << type << (item.IsOk() ? " root" : " invalid"));
            SendTreeEvent(tree, type, item);
            PumpEvents();
            EXPECT_EQ(Notebook()->GetPageCount(), 1u);
            EXPECT_EQ(Shown().GetItem(), shown);
            EXPECT_EQ(ChildItems(tree, tree->GetRootItem()).size(), 3u);
        }
    }
    EXPECT_EQ(popups.Opened(), 0) << "a popup offered to delete nothing";
    EXPECT_FALSE(project->IsModified());
    EXPECT_EQ(ScreenAt(project, 2)->GetName(), "Screen 3");
}

// Whoever deletes the item of what the grid shows (the canvas's delete and cut, undo and
// redo, closing the project), the grid lets go of it.
TEST_F(TreeCtrlTest, DeletingTheItemOfWhatTheGridShowsClearsTheGrid)
{
    struct Case
    {
        const char* name;
        size_t screen;
        int shownShape; // -1: the screen item
        std::function<void(TreeCtrl*, const wxTreeItemId&)> remove;
        bool showsNextPage;
    };
    const auto deleteShown = [](TreeCtrl* tree, const wxTreeItemId& shown) { tree->Delete(shown); };
    // Deletes the screen item above the shown shape, taking the shape's item with it.
    const auto deleteScreen = [](TreeCtrl* tree, const wxTreeItemId& shown) {
        tree->Delete(tree->GetItemParent(shown));
    };
    const auto deleteAll = [](TreeCtrl* tree, const wxTreeItemId&) { tree->DeleteAllItems(); };
    // A screen item takes its page along; the page the notebook selects then is shown.
    const Case cases[] = {
        {"the shown shape's item", 1, 1, deleteShown, false},
        {"the screen item of the shown shape", 1, 2, deleteScreen, true},
        {"the shown screen's item", 2, -1, deleteShown, true},
        {"every item", 1, 0, deleteAll, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenedDemo demo(Frame());
        TreeCtrl* tree = Tree();
        const wxTreeItemId screenItem = ScreenItem(tree, c.screen);
        const wxTreeItemId shown =
            c.shownShape < 0 ? screenItem : ChildItems(tree, screenItem)[c.shownShape];
        tree->SelectItem(shown);
        ASSERT_EQ(Shown().GetItem(), shown);

        c.remove(tree, shown);

        if (c.showsNextPage) {
            WorkPanel* page = Frame()->GetSelectedPage();
            ASSERT_TRUE(page);
            EXPECT_EQ(page->GetScreen(), ScreenAt(Frame()->GetProject(), 0));
            EXPECT_EQ(Shown().GetKind(), PropgridSelection::SCREEN);
            EXPECT_EQ(Shown().GetScreen(), page->GetScreen());
            EXPECT_EQ(Shown().GetItem(), page->GetTreeItem());
            EXPECT_EQ(Shown().GetPanel(), page);
            // Runs deferred destruction of closed pages before the next case opens the demo again.
            PumpEvents();
            continue;
        }
        EXPECT_EQ(Shown().GetKind(), PropgridSelection::NOTHING);
        EXPECT_EQ(Shown().GetScreen(), nullptr);
        EXPECT_EQ(Shown().GetShape(), nullptr);
        EXPECT_FALSE(Shown().GetItem().IsOk());
        EXPECT_EQ(Frame()->GetPropgrid()->GetRoot()->GetChildCount(), 0u);
        PumpEvents();
    }
}

// Deleting a sibling shape item or another screen's item must leave the grid on the bitmap it
// shows.
TEST_F(TreeCtrlTest, DeletingAnotherItemLeavesTheGridAlone)
{
    OpenedDemo demo(Frame());
    TreeCtrl* tree = Tree();
    const wxTreeItemId shown = ChildItems(tree, ScreenItem(tree, 1))[0];
    tree->SelectItem(shown);
    ASSERT_EQ(Shown().GetItem(), shown);

    tree->Delete(ChildItems(tree, ScreenItem(tree, 1))[1]);
    tree->Delete(ScreenItem(tree, 2));

    EXPECT_EQ(Shown().GetItem(), shown);
    EXPECT_EQ(Shown().GetKind(), PropgridSelection::BITMAP_SHAPE);
}

// The canvas deletes the items of the shapes it removes and resynchronises the tree after
// undo; the grid never keeps a shape that is gone.
TEST_F(TreeCtrlTest, TheCanvasDeletingAndUndoingKeepTreeAndGridInStep)
{
    OpenedDemo demo(Frame());
    Screen* screen = ScreenAt(Frame()->GetProject(), 0);
    TreeCtrl* tree = Tree();
    const wxTreeItemId screenItem = ScreenItem(tree, 0);
    auto* page = dynamic_cast<WorkPanel*>(Notebook()->GetPage(0));
    ASSERT_TRUE(page && page->GetCanvas());
    ScreenCanvas* canvas = page->GetCanvas();

    wxSFShapeBase* title = TopShapes(screen)[1];
    tree->SelectItem(ChildItems(tree, screenItem)[1]);
    ASSERT_EQ(Shown().GetShape(), title);
    title->Select(true);
    // A key-down event aimed at the canvas, as a press of the Delete key would produce.
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = WXK_DELETE;
    key.SetEventObject(canvas);
    canvas->ProcessWindowEvent(key);

    EXPECT_EQ(ChildLabels(tree, screenItem), (std::vector<wxString>{"Logo", "Button shape"}));
    EXPECT_EQ(TopShapes(screen).size(), 2u);
    EXPECT_EQ(Shown().GetKind(), PropgridSelection::NOTHING);
    EXPECT_EQ(Shown().GetShape(), nullptr);

    tree->SelectItem(ChildItems(tree, screenItem)[0]);
    ASSERT_EQ(Shown().GetKind(), PropgridSelection::BITMAP_SHAPE);
    ASSERT_TRUE(canvas->CanUndo());
    // The grid shows the logo here; undo replaces it with a new object, so the grid must end with
    // NOTHING.
    canvas->UndoChange();

    const auto shapes = TopShapes(screen);
    ASSERT_EQ(shapes.size(), 3u);
    const auto items = ChildItems(tree, screenItem);
    ASSERT_EQ(items.size(), 3u);
    std::vector<wxString> names, labels;
    for (size_t i = 0; i < items.size(); ++i) {
        wxSFShapeBase* shape = DataOf(tree, items[i])->GetShape();
        EXPECT_TRUE(screen->GetDiagramManager()->Contains(shape)) << i;
        EXPECT_EQ(tree->GetItemText(items[i]), NameOf(shape)) << i;
        names.push_back(NameOf(shapes[i]));
        labels.push_back(tree->GetItemText(items[i]));
    }
    // Only the set of names is compared, sorted, because the test does not fix the order of shapes
    // after undo.
    std::sort(names.begin(), names.end());
    std::sort(labels.begin(), labels.end());
    EXPECT_EQ(labels, names);
    EXPECT_EQ(Shown().GetKind(), PropgridSelection::NOTHING);
}

// A page keeps its screen's item to unlink itself from as it goes: the item takes it along.
TEST_F(TreeCtrlTest, AScreenItemTakesItsOpenPageAlong)
{
    for (bool all : {false, true}) {
        SCOPED_TRACE(all ? "every item" : "one screen item");
        OpenedDemo demo(Frame());
        TreeCtrl* tree = Tree();
        SendTreeEvent(tree, wxEVT_TREE_ITEM_ACTIVATED, ScreenItem(tree, 2));
        ASSERT_EQ(Notebook()->GetPageCount(), 2u);

        if (all) {
            tree->DeleteAllItems();
            EXPECT_EQ(Notebook()->GetPageCount(), 0u);
        } else {
            // Once Übersicht's item is gone, Screen 3 moves to position 1, and its item still
            // links the remaining page.
            tree->Delete(ScreenItem(tree, 0));
            ASSERT_EQ(Notebook()->GetPageCount(), 1u);
            EXPECT_EQ(Notebook()->GetPageText(0), "Screen 3");
            EXPECT_EQ(DataOf(tree, ScreenItem(tree, 1))->GetPanel(), Notebook()->GetPage(0));
        }
        PumpEvents();
    }
}

TEST_F(TreeCtrlTest, NoTreeEventReachesATreeThatIsGoing)
{
    // Built directly as a child of the frame, to test its default style and its destruction on its
    // own.
    auto* tree = new TreeCtrl(Frame(), wxSize(150, -1));
    EXPECT_EQ(tree->GetWindowStyleFlag() & (wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT),
              wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT);
    // While it lives, its handlers take the control's events.
    wxTreeEvent rightClick(wxEVT_TREE_ITEM_RIGHT_CLICK, tree, wxTreeItemId());
    // A live tree handles a right click even for an invalid item.
    EXPECT_TRUE(tree->ProcessWindowEvent(rightClick));

    // The four events are handed to a probe child to be sent to the tree while it is being
    // destroyed; Seen() is expected afterwards, and the deletion must not reach the tree's
    // handlers.
    EventsAtDestroy gone(EventsAtDestroy::ProbeChild(tree));
    for (wxEventType type : {wxEVT_TREE_ITEM_ACTIVATED, wxEVT_TREE_ITEM_RIGHT_CLICK,
                             wxEVT_TREE_SEL_CHANGED, wxEVT_TREE_DELETE_ITEM})
        gone.Add(tree, wxTreeEvent(type, tree, wxTreeItemId()));
    delete tree;
    EXPECT_TRUE(gone.Seen());
}

// The frame goes with a project open and a shape shown: its own destruction empties the tree
// while the grid still exists, and nothing reaches the grid once it is gone.
TEST_F(TreeCtrlTest, TheFrameGoesWithAShapeShown)
{
    // Opens Menu page's page and shows Übersicht's logo in the grid, so both a page and a shape
    // are live when the frame goes.
    OpenedDemo demo(Frame());
    TreeCtrl* tree = Tree();
    SendTreeEvent(tree, wxEVT_TREE_ITEM_ACTIVATED, ScreenItem(tree, 1));
    tree->SelectItem(ChildItems(tree, ScreenItem(tree, 0))[0]);
    ASSERT_EQ(Shown().GetKind(), PropgridSelection::BITMAP_SHAPE);

    delete Frame();
    // Runs the frame's deferred destruction; afterwards the application has no top window.
    PumpEvents();
    EXPECT_EQ(wxGetApp().GetTopWindow(), nullptr);
}
}
