#include "editor/frame/MainFrame.h"
#include "editor/canvas/ScreenCanvas.h"
#include "editor/tree/TreeCtrl.h"
#include "editor/tree/TreeItem.h"
#include "editor/canvas/WorkPanel.h"
#include "model/ButtonShape.h"
#include "model/CommonShapeData.h"
#include "model/TextShape.h"
#include "shapelib/wxSFDiagramManager.h"
#include "tests/editor/AppFrame.h"
#include "tests/support/Screenshot.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/image.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <map>
#include <vector>

namespace
{
class PanelRealInput : public AppFrameTest
{
protected:
    WorkPanel* Page() const
    {
        wxAuiNotebook* notebook = NotebookOf(m_frame);
        if (!notebook || notebook->GetSelection() == wxNOT_FOUND)
            return nullptr;
        return dynamic_cast<WorkPanel*>(notebook->GetPage(notebook->GetSelection()));
    }

    void MoveTo(wxWindow* window, const wxPoint& client)
    {
        m_input.MouseMove(window->ClientToScreen(client));
        PumpFor(60);
    }

    void ClickTool(int toolId)
    {
        wxAuiToolBar* bar = ToolBarWith(m_frame, toolId);
        ASSERT_TRUE(bar) << toolId;
        const wxRect rect = bar->GetToolRect(toolId);
        ASSERT_FALSE(rect.IsEmpty()) << "the tool " << toolId << " is not shown";
        MoveTo(bar, rect.GetPosition() + rect.GetSize() / 2);
        m_input.MouseClick();
        PumpFor(60);
    }

    static std::vector<wxSFShapeBase*> TopShapes(Screen* screen)
    {
        std::vector<wxSFShapeBase*> shapes;
        for (xsSerializable* object : screen->GetDiagramManager()->GetRootItem()->GetChildrenList())
            if (auto* shape = dynamic_cast<wxSFShapeBase*>(object))
                shapes.push_back(shape);
        return shapes;
    }

    // The labels of the screen item's children by the shape each names. The shapes are only
    // compared: an item may name a shape that has gone.
    std::map<wxSFShapeBase*, wxString> Items(wxTreeItemId screenItem)
    {
        std::map<wxSFShapeBase*, wxString> items;
        TreeCtrl* tree = m_frame->GetTreeCtrl();
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree->GetFirstChild(screenItem, cookie); child.IsOk();
             child = tree->GetNextChild(screenItem, cookie)) {
            auto* data = dynamic_cast<TreeItem*>(tree->GetItemData(child));
            items[data ? data->GetShape() : nullptr] += tree->GetItemText(child);
        }
        return items;
    }

    // Every top-level shape has one item and every item names one of them.
    bool TreeMatches(Screen* screen, wxTreeItemId screenItem)
    {
        const std::map<wxSFShapeBase*, wxString> items = Items(screenItem);
        const std::vector<wxSFShapeBase*> shapes = TopShapes(screen);
        if (items.size() != shapes.size() ||
            m_frame->GetTreeCtrl()->GetChildrenCount(screenItem, false) != shapes.size())
            return false;
        for (wxSFShapeBase* shape : shapes)
            if (!items.count(shape))
                return false;
        return true;
    }

    wxTreeItemId ItemOf(Screen* screen) { return ScreenItemOf(m_frame, screen); }

    MainFrame* m_frame = AppFrame();
    wxUIActionSimulator m_input;
};

// A user draws a text with the tool, drags it, undoes the drag and the drawing with the
// toolbar and Ctrl+Z, zooms, and double-clicks the zoom back to 100 %.
TEST_F(PanelRealInput, DrawDragUndoAndZoomWithTheMouse)
{
    OpenedDemo demo(m_frame);
    ASSERT_TRUE(ShowOnScreen(m_frame));
    WorkPanel* page = Page();
    ASSERT_TRUE(page);
    ScreenCanvas* canvas = page->GetCanvas();
    Screen* screen = page->GetScreen();
    const wxTreeItemId screenItem = ItemOf(screen);
    ASSERT_TRUE(screenItem.IsOk());
    ASSERT_TRUE(TreeMatches(screen, screenItem));
    // Only their classes: an undo rebuilds the shapes.
    std::vector<wxClassInfo*> before;
    for (wxSFShapeBase* shape : TopShapes(screen))
        before.push_back(shape->GetClassInfo());

    // Draw: the tool, a click on free space, the text asked for.
    ClickTool(MainFrame::ID_TEXT_TOOL);
    ASSERT_TRUE(PumpUntil([&] { return m_frame->GetToolMode() == MainFrame::TOOL_TEXT; }));
    const wxPoint drawAt(300, 200);
    {
        ModalDialogScript dialogs;
        dialogs.ExpectTextEntry("Hello");
        MoveTo(canvas, drawAt);
        m_input.MouseClick();
        ASSERT_TRUE(PumpUntil([&] { return m_frame->GetToolMode() == MainFrame::TOOL_DESIGN; }))
            << "the click did not draw";
        EXPECT_TRUE(dialogs.VerifyAllUsed());
    }
    ASSERT_EQ(TopShapes(screen).size(), before.size() + 1);
    auto* text = dynamic_cast<TextShape*>(TopShapes(screen).back());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetText(), "Hello");
    EXPECT_TRUE(TreeMatches(screen, screenItem));
    EXPECT_EQ(Items(screenItem)[text], "Text shape");
    const wxRect drawnBox = text->GetBoundingBox();
    EXPECT_EQ(drawnBox.GetPosition(), drawAt);

    // Drag by (60, 30) in small steps, as a hand does.
    const wxPoint grab = drawnBox.GetPosition() + drawnBox.GetSize() / 2;
    MoveTo(canvas, grab);
    m_input.MouseDown();
    PumpFor(60);
    for (int step = 1; step <= 6; ++step)
        MoveTo(canvas, grab + wxPoint(10 * step, 5 * step));
    m_input.MouseUp();
    ASSERT_TRUE(PumpUntil([&] {
        return text->GetBoundingBox().GetPosition() != drawnBox.GetPosition();
    })) << "the drag did not move the text";
    PumpFor(300);
    EXPECT_EQ(text->GetBoundingBox().GetPosition(), drawnBox.GetPosition() + wxPoint(60, 30));
    EXPECT_TRUE(SaveScreenshot(TestOutputPath("canvas/panel-drawn-and-dragged.png"), *m_frame));

    // The toolbar's undo takes the drag back: the diagram is rebuilt, so the text is found
    // again.
    ClickTool(MainFrame::ID_UNDO_TOOL);
    ASSERT_TRUE(PumpUntil([&] {
        const std::vector<wxSFShapeBase*> now = TopShapes(screen);
        return now.size() == before.size() + 1 &&
               now.back()->GetBoundingBox().GetPosition() == drawnBox.GetPosition();
    })) << "the toolbar's undo did not take the drag back";
    text = dynamic_cast<TextShape*>(TopShapes(screen).back());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetText(), "Hello");
    EXPECT_EQ(Items(screenItem)[text], "Text shape");
    EXPECT_TRUE(TreeMatches(screen, screenItem));

    // Once more with Ctrl+Z, and the drawing goes. The canvas was clicked last and holds the
    // focus, also beside the screen's native button, so the menu's accelerator gets the keys.
    m_input.Char('z', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return TopShapes(screen).size() == before.size(); }))
        << "Ctrl+Z did not remove the text";
    EXPECT_TRUE(TreeMatches(screen, screenItem));
    const std::vector<wxSFShapeBase*> after = TopShapes(screen);
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i]->GetClassInfo(), before[i]) << i;
    for (const auto& item : Items(screenItem))
        EXPECT_NE(item.second, "Text shape") << "the undone text keeps its item";

    // Zoom, then a real double click on the value label, then on the slider, brings 100 %.
    std::vector<wxSlider*> sliders;
    std::vector<wxStaticText*> labels;
    for (wxWindow* bar : page->GetChildren())
        for (wxWindow* child : bar->GetChildren()) {
            if (auto* slider = dynamic_cast<wxSlider*>(child))
                sliders.push_back(slider);
            if (auto* label = dynamic_cast<wxStaticText*>(child))
                if (label->GetLabel() != "Zoom")
                    labels.push_back(label);
        }
    ASSERT_EQ(sliders.size(), 1u);
    ASSERT_EQ(labels.size(), 1u);
    for (wxWindow* target : std::vector<wxWindow*>{labels.front(), sliders.front()}) {
        page->Zoom(250);
        sliders.front()->SetValue(250);
        PumpEvents();
        ASSERT_EQ(canvas->GetSize(), wxSize(1200, 680));
        MoveTo(target, wxPoint(target->GetSize().x / 2, target->GetSize().y / 2));
        m_input.MouseDblClick();
        EXPECT_TRUE(PumpUntil([&] { return canvas->GetSize() == wxSize(480, 272); }, 3000))
            << "a double click on " << (target == sliders.front() ? "the slider" : "the value")
            << " did not reset the zoom";
        EXPECT_EQ(sliders.front()->GetValue(), 100);
        EXPECT_EQ(labels.front()->GetLabel(), "100 %");
    }
}

// A button placed with the tool on a page at 200 % is hatched like the page's other button,
// not a native button twice its size over its own handles; both are native buttons once the
// page is back at 100 %.
TEST_F(PanelRealInput, ButtonPlacedOnAZoomedPageIsHatchedLikeTheOthers)
{
    OpenedDemo demo(m_frame);
    ASSERT_TRUE(ShowOnScreen(m_frame));
    WorkPanel* page = Page();
    ASSERT_TRUE(page);
    ScreenCanvas* canvas = page->GetCanvas();
    Screen* screen = page->GetScreen();
    const auto nativeButtons = [canvas] {
        size_t count = 0;
        for (wxWindow* child : canvas->GetChildren())
            if (dynamic_cast<wxButton*>(child) && child->IsShown())
                ++count;
        return count;
    };
    page->Zoom(200);
    PumpEvents();
    ASSERT_EQ(nativeButtons(), 0u);

    ClickTool(MainFrame::ID_BUTTON_TOOL);
    ASSERT_TRUE(PumpUntil([&] { return m_frame->GetToolMode() == MainFrame::TOOL_BUTTON; }));
    // The diagram point (10, 170), where the page is empty, in the part of the page the
    // frame shows.
    MoveTo(canvas, wxPoint(20, 340));
    m_input.MouseClick();
    ASSERT_TRUE(PumpUntil([&] { return m_frame->GetToolMode() == MainFrame::TOOL_DESIGN; }))
        << "the click did not place a button";
    auto* placed = dynamic_cast<ButtonShape*>(TopShapes(screen).back());
    ASSERT_TRUE(placed);
    EXPECT_FALSE(placed->GetControl());
    EXPECT_EQ(nativeButtons(), 0u);

    // The pointer away, so that the hatch is drawn as the page shows it when not hovered.
    MoveTo(m_frame->GetTreeCtrl(), wxPoint(5, 5));
    canvas->Refresh();
    PumpFor(300);
    const wxString shot = TestOutputPath("canvas/panel-button-placed-at-200.png");
    ASSERT_TRUE(SaveScreenshot(shot, *canvas));
    wxImage image;
    ASSERT_TRUE(image.LoadFile(shot, wxBITMAP_TYPE_PNG));
    // The hatch's blue lines, drawn smoothed over the page's (30,144,255): far darker green
    // than the page, where a native button would be light grey.
    const wxRect box = placed->GetBoundingBox();
    const wxRect area(box.x * 2 + 4, box.y * 2 + 4, box.width * 2 - 8, box.height * 2 - 8);
    int hatch = 0;
    for (int y = area.y; y < area.GetBottom() && y < image.GetHeight(); ++y)
        for (int x = area.x; x < area.GetRight() && x < image.GetWidth(); ++x)
            if (image.GetRed(x, y) < 25 && image.GetGreen(x, y) < 110 && image.GetBlue(x, y) > 200)
                ++hatch;
    EXPECT_GT(hatch, area.width * area.height / 20) << "no hatch drawn where the button lies";

    page->Zoom(100);
    PumpEvents();
    EXPECT_EQ(nativeButtons(), 2u);
    ASSERT_TRUE(placed->GetControl());
    EXPECT_EQ(placed->GetControl()->GetSize(), wxSize(100, 50));
}
}
