/*
 * Drives the tree with real pointer and key input from wxUIActionSimulator rather than with events
 * built by hand: a double click on a screen item opens its page, a click on a shape item shows
 * that shape in the grid, and a right click opens the popup whose "Delete" PopupDriver chooses
 * with real Down and Return keys. The frame must be shown on screen before any input is sent. Each
 * step then pumps events until its effect appears, because the display delivers simulated input
 * only later.
 */
#include "tests/editor/tree/TreeTestSupport.h"

#include <wx/uiaction.h>

namespace
{
class TreeRealInput : public AppFrameTest
{
protected:
    MainFrame* Frame() { return m_frame; }
    TreeCtrl* Tree() { return m_frame->GetTreeCtrl(); }
    PropgridSelection& Shown() { return m_frame->GetPropgrid()->GetPropgridSelection(); }
    wxAuiNotebook* Notebook() { return NotebookOf(m_frame); }

    // Puts the pointer on the middle of the item's label.
    void PointAt(const wxTreeItemId& item)
    {
        // The item is scrolled into view before its rectangle is asked for. With true,
        // GetBoundingRect gives only the label's rectangle, so the pointer lands on text and not
        // on the indent or the expander.
        Tree()->EnsureVisible(item);
        PumpEvents();
        wxRect rect;
        ASSERT_TRUE(Tree()->GetBoundingRect(item, rect, true));
        // The simulator moves the pointer in screen coordinates. A label at (40, 60) sized 80x18
        // has its middle at (80, 69) in client coordinates, which is then converted to the screen.
        m_input.MouseMove(Tree()->ClientToScreen(rect.GetPosition() + rect.GetSize() / 2));
        PumpFor(100);
    }

    MainFrame* m_frame = AppFrame();
    wxUIActionSimulator m_input;
};

TEST_F(TreeRealInput, ClickShowsDoubleClickOpensAndThePopupDeletes)
{
    OpenedDemo demo(Frame());
    Project* project = Frame()->GetProject();
    TreeCtrl* tree = Tree();
    ASSERT_TRUE(ShowOnScreen(m_frame));
    const wxTreeItemId menu = ScreenItem(tree, 1);

    PointAt(menu);
    m_input.MouseDblClick();
    ASSERT_TRUE(PumpUntil([&] { return Notebook()->GetPageCount() == 2; }, 3000));
    EXPECT_EQ(DataOf(tree, menu)->GetPanel(), Notebook()->GetPage(1));
    EXPECT_EQ(Shown().GetItem(), menu);
    EXPECT_EQ(Shown().GetPanel(), Notebook()->GetPage(1));

    tree->Expand(menu);
    const wxTreeItemId text = ChildItems(tree, menu)[1];
    PointAt(text);
    m_input.MouseClick();
    ASSERT_TRUE(PumpUntil([&] { return Shown().GetItem() == text; }, 3000));
    EXPECT_EQ(Shown().GetKind(), PropgridSelection::TEXT_SHAPE);
    EXPECT_EQ(Shown().GetPanel(), Notebook()->GetPage(1));

    PopupDriver popups(tree);
    popups.SetRealKeys(true);
    popups.SetChoose(true);
    const wxTreeItemId button = ChildItems(tree, menu)[2];
    PointAt(button);
    m_input.MouseClick(wxMOUSE_BTN_RIGHT);
    // Passes once the popup has opened and then ended, either closed by the keys or forced shut by
    // the driver after its 3000 ms wait.
    ASSERT_TRUE(PumpUntil(
        [&] { return popups.Opened() == 1 && popups.Closed() + popups.Forced() == 1; }, 5000));
    EXPECT_EQ(popups.Forced(), 0) << "the keys did not reach the popup";
    EXPECT_EQ(ChildLabels(tree, menu), (std::vector<wxString>{"Bitmap shape", "Text shape"}));
    EXPECT_EQ(TopShapes(ScreenAt(project, 1)).size(), 2u);
    // The popup's command does nothing once the popup is gone.
    wxCommandEvent again = CommandOf(tree, wxEVT_MENU, popups.LastDeleteId());
    // The popup's "Delete" id, sent again after the popup has gone, must leave the two remaining
    // shapes in place.
    tree->ProcessWindowEvent(again);
    EXPECT_EQ(ChildLabels(tree, menu), (std::vector<wxString>{"Bitmap shape", "Text shape"}));
}
}
