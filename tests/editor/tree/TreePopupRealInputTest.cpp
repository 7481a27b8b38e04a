#include "tests/editor/tree/TreeTestSupport.h"

#include "editor/canvas/ScreenCanvas.h"
#include "model/BitmapShape.h"
#include "model/TextShape.h"
#include "shapelib/wxSFCanvasHistory.h"
#include "tests/support/Screenshot.h"

namespace
{
// A shown popup holds the display's pointer and keyboard: these tests run alone.
class TreePopupRealInput : public AppFrameTest
{
protected:
    MainFrame* Frame() { return m_frame; }
    TreeCtrl* Tree() { return m_frame->GetTreeCtrl(); }
    PropgridSelection& Shown() { return m_frame->GetPropgrid()->GetPropgridSelection(); }
    wxAuiNotebook* Notebook() { return NotebookOf(m_frame); }

    // A right click on the item, its popup answered by the driver.
    void RightClick(const wxTreeItemId& item)
    {
        SendTreeEvent(Tree(), wxEVT_TREE_ITEM_RIGHT_CLICK, item);
    }

    // Sends the command of a popup's item to the tree after the popup has closed; whether
    // the tree kept all its items.
    bool StrayCommandDeletesNothing(int id)
    {
        TreeCtrl* tree = Tree();
        std::vector<size_t> counts;
        const auto screens = ChildItems(tree, tree->GetRootItem());
        for (const wxTreeItemId& screen : screens)
            counts.push_back(ChildItems(tree, screen).size());
        wxCommandEvent command = CommandOf(tree, wxEVT_MENU, id);
        tree->ProcessWindowEvent(command);
        const auto after = ChildItems(tree, tree->GetRootItem());
        if (after.size() != screens.size())
            return false;
        for (size_t i = 0; i < after.size(); ++i)
            if (ChildItems(tree, after[i]).size() != counts[i])
                return false;
        return true;
    }

    MainFrame* m_frame = AppFrame();
};

TEST_F(TreePopupRealInput, DeleteOnAScreenWithAnOpenPage)
{
    OpenedDemo demo(Frame());
    Project* project = Frame()->GetProject();
    TreeCtrl* tree = Tree();
    const wxTreeItemId overview = ScreenItem(tree, 0);
    ASSERT_EQ(Notebook()->GetPageCount(), 1u);
    ASSERT_EQ(Shown().GetItem(), overview);
    project->SetModified(false);

    PopupDriver popups(tree);
    popups.SetChoose(true);
    RightClick(overview);

    ASSERT_EQ(popups.Opened(), 1);
    EXPECT_EQ(popups.LastLabels(), std::vector<wxString>{"Delete"});
    EXPECT_EQ(Notebook()->GetPageCount(), 0u);
    EXPECT_EQ(ChildLabels(tree, tree->GetRootItem()),
              (std::vector<wxString>{"Menu page", "Screen 3"}));
    ASSERT_EQ(project->GetChildrenList().GetCount(), 2u);
    EXPECT_EQ(ScreenAt(project, 0)->GetName(), "Menu page");
    EXPECT_TRUE(project->IsModified());
    // The project keeps naming the screen that is gone as its index screen.
    EXPECT_EQ(project->GetIndexScreenId(), 1);
    // The control moves the selection off the deleted item: the grid shows the screen it
    // lands on, never the one that is gone.
    PumpEvents();
    ASSERT_TRUE(tree->GetSelection().IsOk());
    EXPECT_EQ(Shown().GetKind(), PropgridSelection::SCREEN);
    EXPECT_EQ(Shown().GetItem(), tree->GetSelection());
    EXPECT_EQ(Shown().GetScreen(), DataOf(tree, tree->GetSelection())->GetScreen());
    EXPECT_NE(Frame()->GetPropgrid()->GetRoot()->GetChildCount(), 0u);
    EXPECT_FALSE(SkipSelectionChange);
    // The user's next choice is shown as well.
    tree->SelectItem(tree->GetSelection() == ScreenItem(tree, 1) ? ScreenItem(tree, 0)
                                                                 : ScreenItem(tree, 1));
    EXPECT_EQ(Shown().GetKind(), PropgridSelection::SCREEN);
    EXPECT_EQ(Shown().GetItem(), tree->GetSelection());
}

TEST_F(TreePopupRealInput, DeleteOnAShapeOfAnOpenPageIsOneUndoStep)
{
    OpenedDemo demo(Frame());
    Project* project = Frame()->GetProject();
    Screen* screen = ScreenAt(project, 0);
    TreeCtrl* tree = Tree();
    const wxTreeItemId overview = ScreenItem(tree, 0);
    const auto shapes = TopShapes(screen);
    const wxTreeItemId title = ChildItems(tree, overview)[1];
    tree->SelectItem(title);
    ASSERT_EQ(Shown().GetShape(), shapes[1]);

    auto* page = dynamic_cast<WorkPanel*>(Notebook()->GetPage(0));
    ASSERT_TRUE(page);
    ScreenCanvas* canvas = page->GetCanvas();
    ASSERT_TRUE(canvas);
    const size_t statesBefore = canvas->GetHistoryManager().GetStateCount();
    const std::vector<wxString> labels = ChildLabels(tree, overview);
    project->SetModified(false);
    screen->GetDiagramManager()->SetModified(false);

    PopupDriver popups(tree);
    popups.SetChoose(true);
    RightClick(title);

    ASSERT_EQ(popups.Opened(), 1);
    EXPECT_EQ(Notebook()->GetPageCount(), 1u) << "the screen's page stays";
    EXPECT_EQ(TopShapes(screen), (std::vector<wxSFShapeBase*>{shapes[0], shapes[2]}));
    EXPECT_EQ(ChildLabels(tree, overview), (std::vector<wxString>{"Logo", "Button shape"}));
    EXPECT_TRUE(project->IsModified());
    EXPECT_EQ(Shown().GetKind(), PropgridSelection::NOTHING);
    EXPECT_EQ(Shown().GetShape(), nullptr);
    EXPECT_EQ(canvas->GetHistoryManager().GetStateCount(), statesBefore + 1);
    // The project file's screen is still there, with its other shapes.
    EXPECT_EQ(project->GetChildrenList().GetCount(), 3u);

    // Undo brings back the shape and its item, and takes back nothing before the delete.
    ASSERT_TRUE(canvas->CanUndo());
    canvas->UndoChange();
    PumpEvents();
    EXPECT_EQ(ChildLabels(tree, overview), labels);
    EXPECT_EQ(TopShapes(screen).size(), 3u);
    EXPECT_FALSE(canvas->CanUndo()) << "the delete was the only step";
    for (const wxTreeItemId& item : ChildItems(tree, overview)) {
        const auto* data = static_cast<TreeItem*>(tree->GetItemData(item));
        ASSERT_TRUE(data);
        EXPECT_TRUE(screen->GetDiagramManager()->Contains(data->GetShape()));
    }
    // Redo deletes it again.
    ASSERT_TRUE(canvas->CanRedo());
    canvas->RedoChange();
    PumpEvents();
    EXPECT_EQ(ChildLabels(tree, overview), (std::vector<wxString>{"Logo", "Button shape"}));
    EXPECT_EQ(TopShapes(screen).size(), 2u);
    EXPECT_FALSE(canvas->CanRedo());
}

TEST_F(TreePopupRealInput, DeleteOnAScreenWithoutAPageAndOnAShapeOfAClosedScreen)
{
    OpenedDemo demo(Frame());
    Project* project = Frame()->GetProject();
    TreeCtrl* tree = Tree();
    PopupDriver popups(tree);
    popups.SetChoose(true);

    // A shape of "Menu page", whose page is closed.
    Screen* menu = ScreenAt(project, 1);
    RightClick(ChildItems(tree, ScreenItem(tree, 1))[2]);
    EXPECT_EQ(ChildLabels(tree, ScreenItem(tree, 1)),
              (std::vector<wxString>{"Bitmap shape", "Text shape"}));
    EXPECT_EQ(TopShapes(menu).size(), 2u);

    // "Screen 3", which was never opened; the index screen's page stays.
    RightClick(ScreenItem(tree, 2));
    EXPECT_EQ(ChildLabels(tree, tree->GetRootItem()),
              (std::vector<wxString>{wxString::FromUTF8("Übersicht"), "Menu page"}));
    EXPECT_EQ(project->GetChildrenList().GetCount(), 2u);
    ASSERT_EQ(Notebook()->GetPageCount(), 1u);
    EXPECT_EQ(Notebook()->GetPageText(0), wxString::FromUTF8("Übersicht"));
    EXPECT_EQ(popups.Opened(), 2);

    // Neither took the selection along: the next choice is shown at once.
    PumpEvents();
    tree->SelectItem(ScreenItem(tree, 1));
    EXPECT_EQ(Shown().GetKind(), PropgridSelection::SCREEN);
    EXPECT_EQ(Shown().GetScreen(), menu);
}

TEST_F(TreePopupRealInput, APopupClosedWithoutChoosingDeletesNothing)
{
    OpenedDemo demo(Frame());
    Project* project = Frame()->GetProject();
    project->SetModified(false);
    TreeCtrl* tree = Tree();
    PopupDriver popups(tree);

    RightClick(ScreenItem(tree, 0));
    RightClick(ChildItems(tree, ScreenItem(tree, 1))[0]);

    EXPECT_EQ(popups.Opened(), 2);
    EXPECT_EQ(ChildItems(tree, tree->GetRootItem()).size(), 3u);
    EXPECT_EQ(ChildItems(tree, ScreenItem(tree, 1)).size(), 3u);
    EXPECT_EQ(Notebook()->GetPageCount(), 1u);
    EXPECT_FALSE(project->IsModified());
    EXPECT_EQ(Shown().GetKind(), PropgridSelection::SCREEN) << "a right click changed the grid";
    EXPECT_EQ(tree->GetSelection(), ScreenItem(tree, 0)) << "a right click changed the selection";

    // The last right-clicked item is remembered until it goes.
    const wxTreeItemId last = ChildItems(tree, ScreenItem(tree, 1))[0];
    EXPECT_EQ(RightClickedItem, last);
    tree->Delete(last);
    EXPECT_FALSE(RightClickedItem.IsOk());
}

TEST_F(TreePopupRealInput, ThePopupsCommandActsOnlyWhileItIsShown)
{
    OpenedDemo demo(Frame());
    TreeCtrl* tree = Tree();
    PopupDriver popups(tree);

    // The right-clicked item stays remembered: a command still bound would delete it.
    const auto items = ChildItems(tree, ScreenItem(tree, 1));
    for (int round = 0; round < 25; ++round) {
        RightClick(round % 2 ? items[round % items.size()] : ScreenItem(tree, round % 3));
        ASSERT_EQ(popups.Opened(), round + 1);
        ASSERT_NE(popups.LastDeleteId(), wxID_NONE);
        EXPECT_TRUE(StrayCommandDeletesNothing(popups.LastDeleteId())) << round;
    }

    // A delete after all those popups still takes one item, and only once.
    popups.SetChoose(true);
    RightClick(items[0]);
    EXPECT_EQ(ChildItems(tree, ScreenItem(tree, 1)).size(), 2u);
    EXPECT_TRUE(StrayCommandDeletesNothing(popups.LastDeleteId()));
}
}

namespace
{
// A text dragged into the demo's picture "Logo" (which takes texts) becomes its child: the tree
// lists top-level shapes only. Deleting the picture from the tree then frees the text with it,
// and no item may still name it (the sanitizer build sees a read of it).
TEST_F(TreePopupRealInput, ATextDraggedIntoThePictureLeavesTheTreeAndGoesWithThePicture)
{
    OpenedDemo demo(Frame());
    ASSERT_TRUE(ShowOnScreen(m_frame));
    Project* project = Frame()->GetProject();
    Screen* screen = ScreenAt(project, 0);
    TreeCtrl* tree = Tree();
    const wxTreeItemId overview = ScreenItem(tree, 0);
    auto* page = dynamic_cast<WorkPanel*>(Notebook()->GetPage(0));
    ASSERT_TRUE(page);
    ScreenCanvas* canvas = page->GetCanvas();
    auto shapes = TopShapes(screen);
    ASSERT_EQ(shapes.size(), 3u);
    auto* logo = dynamic_cast<BitmapShape*>(shapes[0]);
    TextShape* title = nullptr;
    for (wxSFShapeBase* shape : shapes)
        if (auto* text = dynamic_cast<TextShape*>(shape))
            title = text;
    ASSERT_TRUE(logo);
    ASSERT_TRUE(title);
    ASSERT_TRUE(logo->IsChildAccepted("TextShape"));

    // From the title's left end onto the picture's top right corner, beside its caption.
    const wxRect titleBox = title->GetBoundingBox();
    const wxRect logoBox = logo->GetBoundingBox();
    const wxPoint from(titleBox.GetLeft() + 4, titleBox.GetTop() + titleBox.height / 2);
    const wxPoint to(logoBox.GetRight() - 3, logoBox.GetTop() + 3);
    wxUIActionSimulator input;
    input.MouseMove(canvas->ClientToScreen(from));
    PumpFor(80);
    input.MouseDown();
    PumpFor(80);
    for (int step = 1; step <= 6; ++step) {
        input.MouseMove(canvas->ClientToScreen(from + (to - from) * step / 6));
        PumpFor(60);
    }
    input.MouseUp();
    ASSERT_TRUE(PumpUntil([&] { return title->GetParentShape() == logo; }, 3000))
        << "the drop did not put the text into the picture";
    PumpFor(200);

    // An item for every top-level shape, none for the nested text.
    shapes = TopShapes(screen);
    ASSERT_EQ(shapes.size(), 2u);
    const auto items = ChildItems(tree, overview);
    ASSERT_EQ(items.size(), shapes.size());
    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(DataOf(tree, items[i])->GetShape(), shapes[i]) << i;
    EXPECT_FALSE(tree->FindShapeItem(title, overview).IsOk());

    // The picture goes from the tree, the text inside it with it.
    PopupDriver popups(tree);
    popups.SetChoose(true);
    RightClick(tree->FindShapeItem(logo, overview));
    ASSERT_EQ(popups.Opened(), 1);
    PumpEvents();
    shapes = TopShapes(screen);
    ASSERT_EQ(shapes.size(), 1u);
    // Every item left is selected and shown in turn: each names a living shape.
    for (const wxTreeItemId& item : ChildItems(tree, overview)) {
        tree->SelectItem(overview);
        tree->SelectItem(item);
        PumpEvents();
        EXPECT_EQ(Shown().GetShape(), DataOf(tree, item)->GetShape());
        EXPECT_EQ(Shown().GetShape(), shapes[0]);
    }
    EXPECT_EQ(ChildItems(tree, overview).size(), 1u);
    EXPECT_TRUE(SaveScreenshot(TestOutputPath("tree/text-dragged-into-picture.png"), *m_frame));
}
} // namespace
