// A tab or a tree item clicked as the user clicks it: the grid then edits what the selected
// page shows, and the edit of a shape is an undo step of that page.
#include "tests/editor/tree/TreeTestSupport.h"

#include "editor/canvas/ScreenCanvas.h"
#include "editor/grid/GridPropertyNames.h"

#include <wx/aui/auibook.h>
#include <wx/uiaction.h>

namespace
{
class PageSelectionRealInput : public FrameWithPages
{
protected:
    void MoveTo(const wxPoint& screenPoint)
    {
        m_input.MouseMove(screenPoint);
        PumpUntil([&] { return wxGetMousePosition() == screenPoint; }, 1000);
    }

    // A click on the page's tab, left of its close button.
    void ClickTab(wxWindow* page)
    {
        wxAuiTabCtrl* tabs = nullptr;
        int index = -1;
        ASSERT_TRUE(Notebook()->FindTab(page, &tabs, &index));
        const wxRect rect = tabs->GetPage(index).rect;
        MoveTo(tabs->ClientToScreen(wxPoint(rect.x + rect.width / 4, rect.y + rect.height / 2)));
        m_input.MouseClick();
    }

    void ClickItem(const wxTreeItemId& item)
    {
        Tree()->EnsureVisible(item);
        PumpEvents();
        wxRect rect;
        ASSERT_TRUE(Tree()->GetBoundingRect(item, rect, true));
        MoveTo(Tree()->ClientToScreen(rect.GetPosition() + rect.GetSize() / 2));
        m_input.MouseClick();
    }

    wxUIActionSimulator m_input;
};

// Two screens added with Ctrl+T, then the first one's tab clicked: the tree and the grid show
// that screen, and "Background color" colours it, not the last one added.
TEST_F(PageSelectionRealInput, ATabClickShowsItsScreenForTheGridToEdit)
{
    OpenedDemo demo(m_frame);
    Project* project = m_frame->GetProject();
    ASSERT_TRUE(RealInputStage(m_frame).Focus(Tree()).Ready());
    for (size_t pages = 2; pages <= 3; ++pages) {
        m_input.Char('T', wxMOD_CONTROL);
        ASSERT_TRUE(PumpUntil([&] { return Notebook()->GetPageCount() == pages; }, 3000));
    }
    Screen* first = ScreenAt(project, 3);
    Screen* last = ScreenAt(project, 4);
    ASSERT_EQ(Shown().GetScreen(), last);

    ClickTab(PageAt(1));
    ASSERT_TRUE(PumpUntil([&] { return m_frame->GetSelectedPage() == PageAt(1); }, 3000));
    EXPECT_TRUE(ShownOnSelectedPage(m_frame, ScreenItemOf(m_frame, first)));

    const wxColour before = last->GetBackgroundColour();
    wxVariant yellow;
    yellow << *wxYELLOW;
    ASSERT_TRUE(CommitGridValue(Grid(), GridProperty::BackgroundColour, yellow));
    EXPECT_EQ(first->GetBackgroundColour(), *wxYELLOW);
    EXPECT_EQ(PageAt(1)->GetCanvas()->GetCanvasColour(), *wxYELLOW);
    EXPECT_EQ(last->GetBackgroundColour(), before);

    // The first tab, whose page shows Übersicht with nothing selected on it.
    ClickTab(PageAt(0));
    ASSERT_TRUE(PumpUntil([&] { return m_frame->GetSelectedPage() == PageAt(0); }, 3000));
    EXPECT_TRUE(ShownOnSelectedPage(m_frame, ScreenItemOf(m_frame, ScreenAt(project, 0))));
}

// A shape of "Menu page", whose page is not open, clicked in the tree: its page opens with the
// shape selected, an edit in the grid is taken back by Ctrl+Z, and the other page's tab then
// leaves the grid on that page.
TEST_F(PageSelectionRealInput, ATreeClickOnAShapeOfAClosedScreenOpensItsPage)
{
    OpenedDemo demo(m_frame);
    Project* project = m_frame->GetProject();
    TreeCtrl* tree = Tree();
    const wxTreeItemId menu = ScreenItem(tree, 1);
    tree->Expand(menu);
    const wxTreeItemId text = ChildItems(tree, menu)[1];
    wxSFShapeBase* shape = DataOf(tree, text)->GetShape();
    const double x = shape->GetAbsolutePosition().x;
    ASSERT_TRUE(ShowOnScreen(m_frame));

    ClickItem(text);
    ASSERT_TRUE(PumpUntil([&] { return Shown().GetItem() == text; }, 3000));
    ASSERT_EQ(Notebook()->GetPageCount(), 2u);
    EXPECT_TRUE(ShownOnSelectedPage(m_frame, text));
    EXPECT_TRUE(shape->IsSelected());

    ASSERT_TRUE(CommitGridValue(Grid(), GridProperty::PositionX, wxVariant(55L)));
    ASSERT_DOUBLE_EQ(shape->GetAbsolutePosition().x, 55);
    tree->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == tree; }, 2000));
    m_input.Char('Z', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil(
        [&] { return TopShapes(ScreenAt(project, 1))[1]->GetAbsolutePosition().x == x; }, 3000))
        << "Ctrl+Z did not take the edit back";

    // Übersicht's tab: the grid leaves Menu page's shape for the screen that page shows.
    ClickTab(PageAt(0));
    ASSERT_TRUE(PumpUntil([&] { return m_frame->GetSelectedPage() == PageAt(0); }, 3000));
    EXPECT_TRUE(ShownOnSelectedPage(m_frame, ScreenItem(tree, 0)));
    EXPECT_EQ(Shown().GetScreen(), ScreenAt(project, 0));
}

// The popup's "Delete" on the selected page's screen: the page selected next is shown; with
// no page left, no page opens for the tree's remaining choice.
TEST_F(PageSelectionRealInput, DeletingTheSelectedPagesScreenShowsThePageSelectedNext)
{
    OpenedDemo demo(m_frame);
    TreeCtrl* tree = Tree();
    tree->ShowScreenPage(ScreenItem(tree, 2));
    ASSERT_EQ(Notebook()->GetPageCount(), 2u);
    ASSERT_TRUE(ShownOnSelectedPage(m_frame, ScreenItem(tree, 2)));

    PopupDriver popups(tree);
    popups.SetChoose(true);
    SendTreeEvent(tree, wxEVT_TREE_ITEM_RIGHT_CLICK, ScreenItem(tree, 2));
    ASSERT_EQ(popups.Opened(), 1);
    PumpEvents();
    ASSERT_EQ(ChildItems(tree, tree->GetRootItem()).size(), 2u);
    ASSERT_EQ(Notebook()->GetPageCount(), 1u);
    EXPECT_TRUE(ShownOnSelectedPage(m_frame, ScreenItem(tree, 0)));
    EXPECT_FALSE(SkipSelectionChange);

    SendTreeEvent(tree, wxEVT_TREE_ITEM_RIGHT_CLICK, ScreenItem(tree, 0));
    ASSERT_EQ(popups.Opened(), 2);
    PumpEvents();
    ASSERT_EQ(ChildItems(tree, tree->GetRootItem()).size(), 1u);
    EXPECT_EQ(Notebook()->GetPageCount(), 0u) << "a page was opened for the tree's selection";
    EXPECT_EQ(tree->GetSelection(), ScreenItem(tree, 0));
    EXPECT_EQ(Shown().GetItem(), ScreenItem(tree, 0));
    EXPECT_EQ(Shown().GetPanel(), nullptr);
}
} // namespace
