// The screens tree, the property grid and the canvas name the same shape or screen after
// every change a user makes with the pointer and the keys, and the grid shows the values the
// shape has now.
#include "editor/canvas/ScreenCanvas.h"
#include "editor/grid/GridPropertyNames.h"
#include "editor/grid/Propgrid.h"
#include "model/BitmapShape.h"
#include "model/ButtonShape.h"
#include "model/TextShape.h"
#include "shapelib/wxSFMultiSelRect.h"
#include "shapelib/wxSFShapeHandle.h"
#include "tests/editor/canvas/DemoPageRealInput.h"
#include "tests/editor/tree/TreeTestSupport.h"
#include "tests/support/Screenshot.h"

#include <gtest/gtest.h>

#include <wx/uiaction.h>

#include <memory>
#include <string>

namespace
{
// The demo's first screen ("Logo", the title, "Button shape") at 100 %.
class PanesRealInput : public DemoPageRealInput
{
protected:
    void SetUp() override
    {
        DemoPageRealInput::SetUp();
        if (HasFatalFailure())
            return;
        m_screen = m_page->GetScreen();
        m_screenItem = ScreenItemOf(m_frame, m_screen);
        ASSERT_TRUE(m_screenItem.IsOk());
        m_tree = m_frame->GetTreeCtrl();
        m_tree->Expand(m_screenItem);
        const auto shapes = TopShapes(m_screen);
        ASSERT_EQ(shapes.size(), 3u);
        m_logo = dynamic_cast<BitmapShape*>(shapes[0]);
        m_title = dynamic_cast<TextShape*>(shapes[1]);
        m_button = dynamic_cast<ButtonShape*>(shapes[2]);
        ASSERT_TRUE(m_logo && m_title && m_button);
        ASSERT_TRUE(m_button->GetControl());
    }

    WorkPanel* SelectedPage() const
    {
        wxAuiNotebook* notebook = NotebookOf(m_frame);
        if (!notebook || notebook->GetSelection() == wxNOT_FOUND)
            return nullptr;
        return dynamic_cast<WorkPanel*>(notebook->GetPage(notebook->GetSelection()));
    }

    PropgridSelection& Shown() { return m_frame->GetPropgrid()->GetPropgridSelection(); }

    using DemoPageRealInput::MoveTo;
    void MoveTo(wxWindow* window, const wxPoint& client)
    {
        m_input.MouseMove(window->ClientToScreen(client));
        PumpFor(60);
    }

    // The pointer goes there in small steps from where it is, as a hand moves it.
    void GlideTo(const wxPoint& client)
    {
        const wxPoint from = m_canvas->ScreenToClient(wxGetMousePosition());
        for (int step = 1; step <= 8; ++step)
            MoveTo(from + (client - from) * step / 8);
    }

    void Click(const wxPoint& at)
    {
        GlideTo(at);
        m_input.MouseClick();
        PumpFor(300);
    }

    // Press where the pointer is, six steps, release.
    void DragFromHere(const wxPoint& by)
    {
        DemoPageRealInput::DragFromHere(m_canvas->ScreenToClient(wxGetMousePosition()), by);
    }

    void Key(int key, int modifiers = wxMOD_NONE)
    {
        m_input.Char(key, modifiers);
        PumpFor(80);
    }

    void ClickItem(const wxTreeItemId& item, wxMouseButton button = wxMOUSE_BTN_LEFT)
    {
        m_tree->EnsureVisible(item);
        PumpEvents();
        wxRect rect;
        ASSERT_TRUE(m_tree->GetBoundingRect(item, rect, true));
        const wxPoint target = rect.GetPosition() + rect.GetSize() / 2;
        const wxPoint from = m_tree->ScreenToClient(wxGetMousePosition());
        for (int step = 1; step <= 8; ++step)
            MoveTo(m_tree, from + (target - from) * step / 8);
        m_input.MouseClick(button);
        PumpFor(300);
    }

    long GridValue(const wxString& name)
    {
        wxPGProperty* property = m_frame->GetPropgrid()->GetPropertyByName(name);
        return property ? property->GetValue().GetLong() : -99999;
    }

    static bool HandlesShown(wxSFShapeBase* shape)
    {
        bool shown = !shape->GetHandles().IsEmpty();
        for (wxSFShapeHandle* handle : shape->GetHandles())
            shown = shown && handle->IsVisible();
        return shown;
    }

    // The tree's selection, the grid and the canvas all name `shape`, and the grid holds
    // where it is now.
    void ExpectPanesShow(wxSFShapeBase* shape)
    {
        const TreeItem* selected = DataOf(m_tree, m_tree->GetSelection());
        ASSERT_TRUE(selected) << "no tree item is selected";
        EXPECT_EQ(selected->GetShape(), shape)
            << "the tree selects " << NameOf(selected->GetShape());
        EXPECT_EQ(Shown().GetShape(), shape) << "the grid shows another shape";
        EXPECT_EQ(Shown().GetItem(), m_tree->GetSelection());
        EXPECT_EQ(Shown().GetPanel(), m_page);
        EXPECT_EQ(GridValue(GridProperty::PositionX),
                  static_cast<long>(shape->GetAbsolutePosition().x));
        EXPECT_EQ(GridValue(GridProperty::PositionY),
                  static_cast<long>(shape->GetAbsolutePosition().y));
        EXPECT_TRUE(shape->IsSelected()) << "the canvas does not select it";
    }

    Screen* m_screen = nullptr;
    wxTreeItemId m_screenItem;
    TreeCtrl* m_tree = nullptr;
    BitmapShape* m_logo = nullptr;
    TextShape* m_title = nullptr;
    ButtonShape* m_button = nullptr;
};

TEST_F(PanesRealInput, ArrowKeysMoveTheSelectedShapeAndTheGridShowsWhereItIs)
{
    struct Case
    {
        const char* kind;
        wxSFShapeBase* shape;
        wxPoint press;
    };
    const Case cases[] = {
        {"picture", m_logo, OwnPoint(m_logo)},
        {"text", m_title, OwnPoint(m_title)},
        {"button", m_button, Centre(m_button)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.kind);
        Click(test.press);
        ASSERT_TRUE(test.shape->IsSelected());
        const wxRealPoint before = test.shape->GetAbsolutePosition();
        for (int step = 0; step < 3; ++step)
            Key(WXK_RIGHT);
        Key(WXK_DOWN);
        Key(WXK_DOWN);
        PumpFor(200);
        EXPECT_EQ(test.shape->GetAbsolutePosition(), before + wxRealPoint(3, 2))
            << "the keys did not move the shape";
        ExpectPanesShow(test.shape);
        MoveTo(Away());
    }
}

// From over the button to just beside its edge: the toolkit still hands the press to the
// native button, at a point of the canvas beside the shape, and the button is dragged.
TEST_F(PanesRealInput, ADragFromTheEdgeOfAnUnselectedButtonShowsTheButton)
{
    struct Case
    {
        const char* edge;
        wxPoint beside; // from the rectangle's top left corner
    };
    const wxSize size = m_button->GetBoundingBox().GetSize();
    const Case cases[] = {
        {"bottom", wxPoint(size.x / 2, size.y)},
        {"right", wxPoint(size.x, size.y / 2)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.edge);
        Click(OwnPoint(m_title));
        ASSERT_TRUE(m_title->IsSelected());
        ASSERT_FALSE(m_button->IsSelected());

        const wxRect box = m_button->GetBoundingBox();
        GlideTo(box.GetPosition() + box.GetSize() / 2);
        GlideTo(box.GetPosition() + test.beside);
        DragFromHere(wxPoint(30, 20));
        ASSERT_EQ(m_button->GetBoundingBox().GetPosition(), box.GetPosition() + wxPoint(30, 20))
            << "the drag did not move the button";
        EXPECT_FALSE(m_title->IsSelected());
        ExpectPanesShow(m_button);
        MoveTo(Away());
    }
}

TEST_F(PanesRealInput, AddScreenShowsTheNewScreenInTheTreeAndTheGrid)
{
    Click(OwnPoint(m_title));
    ExpectPanesShow(m_title);
    Project* project = m_frame->GetProject();
    const size_t screens = project->GetChildrenList().GetCount();

    Key('T', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return project->GetChildrenList().GetCount() == screens + 1; }))
        << "Ctrl+T added no screen";
    PumpFor(200);
    Screen* added = ScreenAt(project, screens);
    ASSERT_TRUE(added);
    WorkPanel* page = SelectedPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->GetScreen(), added) << "the new screen's page is not the one shown";
    const wxTreeItemId item = ScreenItemOf(m_frame, added);
    EXPECT_EQ(m_tree->GetSelection(), item);
    EXPECT_EQ(Shown().GetKind(), PropgridSelection::SCREEN);
    EXPECT_EQ(Shown().GetScreen(), added);
    EXPECT_EQ(Shown().GetItem(), item);
    EXPECT_EQ(Shown().GetPanel(), page);
}

TEST_F(PanesRealInput, AShapeChosenInTheTreeIsTheOneSelectedOnItsCanvas)
{
    // Another shape is selected on the canvas first: the tree's choice replaces it.
    Click(OwnPoint(m_title));
    ASSERT_TRUE(m_title->IsSelected());
    for (wxSFShapeBase* shape :
         {static_cast<wxSFShapeBase*>(m_button), static_cast<wxSFShapeBase*>(m_logo)}) {
        SCOPED_TRACE(std::string(NameOf(shape).utf8_str()));
        ClickItem(m_tree->FindShapeItem(shape, m_screenItem));
        ExpectPanesShow(shape);
        EXPECT_TRUE(HandlesShown(shape)) << "the shape has no handles";
        for (wxSFShapeBase* other : TopShapes(m_screen))
            EXPECT_TRUE(other == shape || !other->IsSelected())
                << NameOf(other) << " stays selected";
    }
    // The keys then move the shape the tree chose.
    m_canvas->SetFocus();
    const wxRealPoint before = m_logo->GetAbsolutePosition();
    Key(WXK_LEFT);
    EXPECT_EQ(m_logo->GetAbsolutePosition(), before + wxRealPoint(-1, 0));
    EXPECT_TRUE(SaveScreenshot(TestOutputPath("canvas/tree-chose-shape.png"), *m_frame));
}

TEST_F(PanesRealInput, ADeleteFromTheTreeLeavesNoStaleSelectionFrame)
{
    // A frame around the picture and the title, drawn with the pointer on empty canvas.
    const wxRect both = m_logo->GetBoundingBox().Union(m_title->GetBoundingBox());
    GlideTo(both.GetTopLeft() - wxPoint(6, 6));
    DragFromHere(wxPoint(both.width + 12, both.height + 12));
    ASSERT_TRUE(m_logo->IsSelected());
    ASSERT_TRUE(m_title->IsSelected());
    ASSERT_TRUE(m_canvas->GetMultiselectionBox().IsVisible());

    PopupDriver popups(m_tree);
    popups.SetRealKeys(true);
    popups.SetChoose(true);
    ClickItem(m_tree->FindShapeItem(m_title, m_screenItem), wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(PumpUntil(
        [&] { return popups.Opened() == 1 && popups.Closed() + popups.Forced() == 1; }, 5000));
    PumpFor(200);
    ASSERT_EQ(TopShapes(m_screen).size(), 2u) << "the title was not deleted";

    wxSFMultiSelRect& frame = m_canvas->GetMultiselectionBox();
    if (frame.IsVisible()) {
        // A frame that stays holds what is still selected, and nothing that has gone.
        wxRect selected;
        for (wxSFShapeBase* shape : TopShapes(m_screen))
            if (shape->IsSelected())
                selected = selected.IsEmpty() ? shape->GetBoundingBox()
                                              : selected.Union(shape->GetBoundingBox());
        ASSERT_FALSE(selected.IsEmpty()) << "a frame is shown around nothing";
        EXPECT_EQ(frame.GetBoundingBox(), selected.Inflate(5));
    }
    EXPECT_TRUE(SaveScreenshot(TestOutputPath("canvas/tree-delete-frame.png"), *m_frame));
}

// The tree moves its selection off the items that the canvas deletes first; the canvas still
// deletes the shapes that were selected, and only those.
TEST_F(PanesRealInput, DeleteTakesTheSelectedShapesAlsoWhenTheTreeSelectsOneOfThem)
{
    Click(OwnPoint(m_logo));
    GlideTo(OwnPoint(m_title));
    m_input.KeyDown(WXK_SHIFT);
    m_input.MouseClick();
    m_input.KeyUp(WXK_SHIFT);
    PumpFor(300);
    ASSERT_TRUE(m_logo->IsSelected());
    ASSERT_TRUE(m_title->IsSelected());
    ASSERT_EQ(DataOf(m_tree, m_tree->GetSelection())->GetShape(), m_title);

    Key(WXK_DELETE);
    EXPECT_EQ(TopShapes(m_screen), std::vector<wxSFShapeBase*>{m_button});
    EXPECT_EQ(ChildLabels(m_tree, m_screenItem), std::vector<wxString>{"Button shape"});
}
} // namespace
