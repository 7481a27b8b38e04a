// The selected notebook page, the tree's selection and the grid keep showing the same screen,
// whichever of them the user changes.
#include "tests/editor/tree/TreeTestSupport.h"

#include "editor/canvas/ScreenCanvas.h"
#include "editor/grid/GridPropertyNames.h"
#include "shapelib/wxSFCanvasHistory.h"

namespace
{
class PageSelectionTest : public FrameWithPages
{
protected:
    bool Commit(const wxString& name, const wxVariant& value)
    {
        return CommitGridValue(Grid(), name, value);
    }
    ::testing::AssertionResult ShowsOnSelectedPage(const wxTreeItemId& item)
    {
        return ShownOnSelectedPage(m_frame, item);
    }
};

// Each way the notebook selects another page: the tree and the grid show that page's screen,
// or its shape when exactly one is selected on it, and its canvas keeps its selection.
TEST_F(PageSelectionTest, AnotherSelectedPageIsShownWithItsOneSelectedShape)
{
    OpenedDemo demo(m_frame);
    Project* project = m_frame->GetProject();
    TreeCtrl* tree = Tree();
    const wxTreeItemId overview = ScreenItem(tree, 0);
    const wxTreeItemId menu = ScreenItem(tree, 1);
    const wxTreeItemId third = ScreenItem(tree, 2);
    tree->ShowScreenPage(menu);
    tree->ShowScreenPage(third);
    ASSERT_EQ(Notebook()->GetPageCount(), 3u);
    // Übersicht: two shapes selected on its canvas; Menu page: one; Screen 3 has none.
    const auto overviewShapes = TopShapes(ScreenAt(project, 0));
    PageAt(0)->GetCanvas()->SelectOnly(overviewShapes[0]);
    overviewShapes[1]->Select(true);
    const auto menuShapes = TopShapes(ScreenAt(project, 1));
    PageAt(1)->GetCanvas()->SelectOnly(menuShapes[1]);

    struct Case
    {
        const char* how;
        std::function<void()> change;
        wxTreeItemId shown;
    };
    const Case cases[] = {
        {"SetSelection", [&] { Notebook()->SetSelection(1); }, ChildItems(tree, menu)[1]},
        {"SetSelection", [&] { Notebook()->SetSelection(0); }, overview},
        {"the next page", [&] { Notebook()->AdvanceSelection(true); }, ChildItems(tree, menu)[1]},
        {"the next page", [&] { Notebook()->AdvanceSelection(true); }, third},
        {"the previous page", [&] { Notebook()->AdvanceSelection(false); },
         ChildItems(tree, menu)[1]},
        {"the page selected for the tree's screen item", [&] { tree->ShowScreenPage(third); },
         third},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        c.change();
        EXPECT_TRUE(ShowsOnSelectedPage(c.shown));
    }
    EXPECT_TRUE(overviewShapes[0]->IsSelected() && overviewShapes[1]->IsSelected())
        << "showing Übersicht took the selection of its canvas away";
    EXPECT_TRUE(menuShapes[1]->IsSelected());

    // A page that closes leaves the one the notebook selects next shown.
    Notebook()->SetSelection(2);
    ASSERT_TRUE(ShowsOnSelectedPage(third));
    m_frame->CloseScreenPage(PageAt(2));
    ASSERT_EQ(Notebook()->GetPageCount(), 2u);
    ASSERT_TRUE(m_frame->GetSelectedPage());
    const bool menuNext = m_frame->GetSelectedPage()->GetScreen() == ScreenAt(project, 1);
    EXPECT_TRUE(ShowsOnSelectedPage(menuNext ? ChildItems(tree, menu)[1] : overview));
    // The last page gone, the grid may keep what it showed, without a page.
    m_frame->CloseScreenPage(PageAt(1));
    m_frame->CloseScreenPage(PageAt(0));
    EXPECT_EQ(Notebook()->GetPageCount(), 0u);
    EXPECT_EQ(Shown().GetPanel(), nullptr);
    PumpEvents();
}

// As the user found it: two screens added, then the first one's tab. The grid's edit goes to
// the screen the page shows, and to no other.
TEST_F(PageSelectionTest, AGridEditAfterATabChangeReachesTheShownScreen)
{
    OpenedDemo demo(m_frame);
    Project* project = m_frame->GetProject();
    ASSERT_TRUE(Choose(m_frame, "Project", "Add Screen"));
    ASSERT_TRUE(Choose(m_frame, "Project", "Add Screen"));
    ASSERT_EQ(Notebook()->GetPageCount(), 3u);
    Screen* first = ScreenAt(project, 3);
    Screen* last = ScreenAt(project, 4);
    ASSERT_TRUE(first && last);
    ASSERT_EQ(Shown().GetScreen(), last);

    Notebook()->SetSelection(1);

    ASSERT_TRUE(ShowsOnSelectedPage(ScreenItemOf(m_frame, first)));
    const wxColour before = last->GetBackgroundColour();
    wxVariant yellow;
    yellow << *wxYELLOW;
    ASSERT_TRUE(Commit(GridProperty::BackgroundColour, yellow));
    EXPECT_EQ(first->GetBackgroundColour(), *wxYELLOW);
    EXPECT_EQ(PageAt(1)->GetCanvas()->GetCanvasColour(), *wxYELLOW);
    EXPECT_EQ(last->GetBackgroundColour(), before);
    EXPECT_EQ(PageAt(2)->GetCanvas()->GetCanvasColour(), before);
}

// A shape chosen in the tree is shown on its page, opened for it when it was not: the grid's
// edit of it is one undo step of that page, as for a shape clicked on the canvas.
TEST_F(PageSelectionTest, AShapeOfAClosedScreenChosenInTheTreeIsEditedOnItsOwnPage)
{
    OpenedDemo demo(m_frame);
    Project* project = m_frame->GetProject();
    TreeCtrl* tree = Tree();
    Screen* menuScreen = ScreenAt(project, 1);
    const wxTreeItemId menu = ScreenItem(tree, 1);
    ASSERT_EQ(DataOf(tree, menu)->GetPanel(), nullptr);
    const wxTreeItemId text = ChildItems(tree, menu)[1];
    wxSFShapeBase* shape = DataOf(tree, text)->GetShape();

    tree->SelectItem(text);

    WorkPanel* page = DataOf(tree, menu)->GetPanel();
    ASSERT_TRUE(page) << "the shape's page was not opened";
    EXPECT_EQ(Notebook()->GetPageCount(), 2u);
    ASSERT_TRUE(ShowsOnSelectedPage(text));
    ScreenCanvas* canvas = page->GetCanvas();
    EXPECT_TRUE(shape->IsSelected());
    ASSERT_FALSE(canvas->CanUndo());

    const double y = shape->GetAbsolutePosition().y;
    const double x = shape->GetAbsolutePosition().x;
    ASSERT_TRUE(Commit(GridProperty::PositionX, wxVariant(55L)));
    EXPECT_DOUBLE_EQ(shape->GetAbsolutePosition().x, 55);
    ASSERT_TRUE(canvas->CanUndo()) << "the edit is no undo step of its page";
    m_frame->UpdateWindowUI();
    EXPECT_TRUE(m_frame->GetMenuBar()->IsEnabled(MenuId(m_frame, "Edit", "Undo")));
    ASSERT_TRUE(Choose(m_frame, "Edit", "Undo"));
    PumpEvents();
    wxSFShapeBase* restored = TopShapes(menuScreen)[1];
    EXPECT_DOUBLE_EQ(restored->GetAbsolutePosition().x, x);
    EXPECT_DOUBLE_EQ(restored->GetAbsolutePosition().y, y);

    // Back on the first page by its tab: the grid leaves Menu page's shape for that page.
    tree->SelectItem(ChildItems(tree, menu)[0]);
    Notebook()->SetSelection(0);
    EXPECT_TRUE(ShowsOnSelectedPage(ScreenItem(tree, 0)));
}

} // namespace
