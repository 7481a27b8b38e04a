/*
 * Tests the zoom and lifetime of a screen's work page by driving its own windows the way a user
 * would. `SizedDemo` copies the demo project into a temporary directory with the first screen's
 * size rewritten, then opens the copy through the File menu. `PageParts` finds the slider, the two
 * labels and the scrolled window under the page. `Scroll` and `DoubleClick` send the events those
 * windows would send. `ExpectZoom` then checks everything that must agree afterwards: the slider
 * value, the value label, and the canvas's size, size limits and scale. Further tests cover scroll
 * bars, native button controls, tree and grid links to the page, and events that arrive while a
 * page is being destroyed.
 */
#include "editor/frame/MainFrame.h"
#include "editor/grid/Propgrid.h"
#include "editor/canvas/ScreenCanvas.h"
#include "editor/tree/TreeCtrl.h"
#include "editor/tree/TreeItem.h"
#include "editor/canvas/WorkPanel.h"
#include "model/ButtonShape.h"
#include "model/Project.h"
#include "model/Screen.h"
#include "shapelib/wxSFDiagramManager.h"
#include "tests/editor/AppFrame.h"
#include "tests/editor/EventsAtDestroy.h"

#include <gtest/gtest.h>

#include <wx/scrolwin.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include <vector>

namespace
{
// The demo project with the screens resized, opened with "Open"; its index screen's page is
// open. The demo's index screen holds a button.
class SizedDemo
{
public:
    // Copies every file of the demo, rewriting only the project file. The copy is opened with the
    // file dialog scripted to answer with its path. The temporary directory lives as long as this
    // object, so the open project's files stay in place for the test.
    SizedDemo(MainFrame* frame, int width, int height)
    {
        const wxString source = TestDataPath("demo");
        wxArrayString paths;
        wxDir::GetAllFiles(source, &paths);
        for (const wxString& path : paths) {
            wxFileName relative(path);
            relative.MakeRelativeTo(source);
            std::string bytes = m_dir.ReadFile(path);
            // Only the project file holds the screen size; the other files are copied byte for
            // byte.
            if (relative.GetFullName() == "Demo.Mirvalo") {
                // The pattern keeps the closing `<`, so only a whole value of 480 matches. With
                // width 320 the text becomes `>320<`, and only the first occurrence changes.
                Replace(bytes, "\"screen-width\" type=\"int\">480<",
                        "\"screen-width\" type=\"int\">" + std::to_string(width) + "<");
                Replace(bytes, "\"screen-height\" type=\"int\">272<",
                        "\"screen-height\" type=\"int\">" + std::to_string(height) + "<");
            }
            // Written at the same relative path, so the copy keeps the demo's layout under the
            // temporary directory.
            EXPECT_TRUE(m_dir.WriteFile(relative.GetFullPath(), bytes)) << path;
        }

        // The script must exist before the menu command, because "Open" shows a modal file dialog
        // that the script answers. `VerifyAllUsed` checks that the dialog really was shown and
        // answered.
        ModalDialogScript dialogs;
        dialogs.ExpectFile(m_dir.Path("Demo.Mirvalo"));
        Choose(frame, "File", "Open");
        EXPECT_TRUE(dialogs.VerifyAllUsed());
        EXPECT_TRUE(frame->GetProject()) << "the resized demo did not open";
        // Handles the events queued by opening, so the page and its windows are settled before the
        // test reads them.
        PumpEvents();
    }

private:
    // Replaces only the first match. A missing pattern fails the test and returns early, leaving
    // the text unchanged.
    static void Replace(std::string& text, const std::string& from, const std::string& to)
    {
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }

    TempDir m_dir;
};

// Searches depth first through all descendants, not just direct children; `parent` itself is never
// tested.
template <class Window>
void FindAll(wxWindow* parent, std::vector<Window*>& found)
{
    for (wxWindow* child : parent->GetChildren()) {
        if (auto* window = dynamic_cast<Window*>(child))
            found.push_back(window);
        FindAll(child, found);
    }
}

// The windows of a page that a user works with, found as a user sees them.
struct PageParts
{
    // Expects one slider and two static texts under the page. The text labelled "Zoom" is the
    // caption and the other becomes the value label; with more texts, the last one that is not
    // "Zoom" wins.
    explicit PageParts(WorkPanel* page) : page(page)
    {
        std::vector<wxSlider*> sliders;
        FindAll(page, sliders);
        EXPECT_EQ(sliders.size(), 1u);
        slider = sliders.empty() ? nullptr : sliders.front();

        std::vector<wxStaticText*> texts;
        FindAll(page, texts);
        EXPECT_EQ(texts.size(), 2u);
        for (wxStaticText* text : texts)
            (text->GetLabel() == "Zoom" ? zoomLabel : valueLabel) = text;

        // The canvas is itself a scrolled window, so it is skipped; the one left is the window
        // that holds the canvas, as the first test checks.
        std::vector<wxScrolledWindow*> scrolled;
        FindAll(page, scrolled);
        for (wxScrolledWindow* window : scrolled)
            if (window != page->GetCanvas())
                scrolledWindow = window;
    }

    WorkPanel* page;
    wxSlider* slider = nullptr;
    wxStaticText* zoomLabel = nullptr;
    wxStaticText* valueLabel = nullptr;
    wxScrolledWindow* scrolledWindow = nullptr;
};

// Null when there is no notebook, no page is selected, or the selected page is not a `WorkPanel`.
WorkPanel* SelectedPage(MainFrame* frame)
{
    wxAuiNotebook* notebook = NotebookOf(frame);
    const int selection = notebook ? notebook->GetSelection() : wxNOT_FOUND;
    return selection == wxNOT_FOUND ? nullptr
                                    : dynamic_cast<WorkPanel*>(notebook->GetPage(selection));
}

// What a user does to the slider: it moves, then sends the event of the move.
void Scroll(wxSlider* slider, wxEventType type, int position)
{
    // The value is set before the event, so a handler that reads the slider sees the new position,
    // as after a real move.
    slider->SetValue(position);
    wxScrollEvent event(type, slider->GetId(), position, wxHORIZONTAL);
    event.SetEventObject(slider);
    slider->ProcessWindowEvent(event);
}

void DoubleClick(wxWindow* window)
{
    // Processed synchronously on the window, so its effect can be checked as soon as this returns.
    wxMouseEvent event(wxEVT_LEFT_DCLICK);
    event.SetEventObject(window);
    event.SetId(window->GetId());
    window->ProcessWindowEvent(event);
}

std::vector<ButtonShape*> Buttons(WorkPanel* page)
{
    ShapeList shapes;
    // Collects the diagram's button shapes in the manager's order, which the tests only count or
    // check one by one.
    page->GetCanvas()->GetDiagramManager()->GetShapes(CLASSINFO(ButtonShape), shapes);
    std::vector<ButtonShape*> buttons;
    for (wxSFShapeBase* shape : shapes)
        buttons.push_back(dynamic_cast<ButtonShape*>(shape));
    return buttons;
}

WorkPanel* LinkedPage(MainFrame* frame, wxTreeItemId item)
{
    // Null when the item carries no `TreeItem` data, or when its data links to no page.
    auto* data = dynamic_cast<TreeItem*>(frame->GetTreeCtrl()->GetItemData(item));
    return data ? data->GetPanel() : nullptr;
}

// Everything a user sees of the zoom: slider, label, the canvas's size and scale.
void ExpectZoom(const PageParts& parts, int percent, const wxSize& canvasSize)
{
    // Minimum and maximum size must equal the size, so a sizer cannot stretch or shrink the canvas
    // away from the zoomed screen size.
    ScreenCanvas* canvas = parts.page->GetCanvas();
    EXPECT_EQ(parts.slider->GetValue(), percent);
    EXPECT_EQ(parts.valueLabel->GetLabel(), wxString::Format("%d %%", percent));
    EXPECT_EQ(canvas->GetSize(), canvasSize);
    EXPECT_EQ(canvas->GetMinSize(), canvasSize);
    EXPECT_EQ(canvas->GetMaxSize(), canvasSize);
    // The canvas takes a zero scale as 1.0.
    EXPECT_DOUBLE_EQ(canvas->GetScale(), percent > 0 ? percent / 100.0 : 1.0);
}

class WorkPanelTest : public AppFrameTest
{
};

TEST_F(WorkPanelTest, OpensAtTheScreenSizeAtHundredPercentInTheScreenColour)
{
    MainFrame* frame = AppFrame();
    // At 100 % the canvas must be exactly 320 x 240, the size written into the copied project.
    SizedDemo demo(frame, 320, 240);
    WorkPanel* page = SelectedPage(frame);
    ASSERT_TRUE(page);
    PageParts parts(page);
    ASSERT_TRUE(parts.slider && parts.valueLabel && parts.zoomLabel && parts.scrolledWindow);

    EXPECT_EQ(page->GetScreen(), ScreenAt(frame->GetProject(), 0));
    EXPECT_EQ(parts.slider->GetMin(), 0);
    EXPECT_EQ(parts.slider->GetMax(), 500);
    ExpectZoom(parts, 100, wxSize(320, 240));
    EXPECT_TRUE(page->GetCanvas()->IsShown());
    EXPECT_EQ(page->GetCanvas()->GetParent(), parts.scrolledWindow);
    EXPECT_EQ(page->GetCanvas()->GetDiagramManager(), page->GetScreen()->GetDiagramManager());

    // The demo screen's background colour, which the canvas takes both as its drawing colour and
    // as its window background.
    const wxColour screenColour(30, 144, 255);
    EXPECT_EQ(page->GetCanvas()->GetCanvasColour(), screenColour);
    EXPECT_EQ(page->GetCanvas()->GetBackgroundColour(), screenColour);

    // One call on the page must update both colours together.
    page->SetCanvasColour(*wxRED);
    EXPECT_EQ(page->GetCanvas()->GetCanvasColour(), *wxRED);
    EXPECT_EQ(page->GetCanvas()->GetBackgroundColour(), *wxRED);
}

struct ZoomCase
{
    int width;
    int height;
    wxEventType (*type)();
    int percent;
    wxSize canvas;
};

// Every event of the slider zooms; the sizes are truncated toward zero.
TEST_F(WorkPanelTest, EachSliderEventZoomsTheCanvas)
{
    // Sizes are screen size times percent / 100, truncated. For example, 333 at 150 % is 499.5,
    // giving 499, and 320 x 240 at 333 % is 1065.6 x 799.2, giving 1065 x 799. At 1 %, 3.2 x 2.4
    // gives 3 x 2.
    const std::vector<ZoomCase> cases = {
        {320, 240, [] { return wxEventType(wxEVT_SCROLL_THUMBTRACK); }, 150, {480, 360}},
        {333, 333, [] { return wxEventType(wxEVT_SCROLL_THUMBRELEASE); }, 150, {499, 499}},
        {320, 240, [] { return wxEventType(wxEVT_SCROLL_TOP); }, 0, {0, 0}},
        {320, 240, [] { return wxEventType(wxEVT_SCROLL_BOTTOM); }, 500, {1600, 1200}},
        {333, 333, [] { return wxEventType(wxEVT_SCROLL_LINEUP); }, 99, {329, 329}},
        {333, 333, [] { return wxEventType(wxEVT_SCROLL_LINEDOWN); }, 101, {336, 336}},
        {320, 240, [] { return wxEventType(wxEVT_SCROLL_PAGEUP); }, 10, {32, 24}},
        {320, 240, [] { return wxEventType(wxEVT_SCROLL_PAGEDOWN); }, 333, {1065, 799}},
        {320, 240, [] { return wxEventType(wxEVT_SCROLL_CHANGED); }, 1, {3, 2}},
    };
    for (const ZoomCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.percent);
        // Each case opens its own frame and discards it at the end, so the next case starts from a
        // fresh frame and its own resized demo.
        MainFrame* frame = AppFrame();
        SizedDemo demo(frame, c.width, c.height);
        WorkPanel* page = SelectedPage(frame);
        ASSERT_TRUE(page);
        PageParts parts(page);
        ASSERT_TRUE(parts.slider && parts.valueLabel);

        // Which event type arrives must not matter; every one of them zooms to the slider's value.
        Scroll(parts.slider, c.type(), c.percent);
        ExpectZoom(parts, c.percent, c.canvas);
        // Again at the same value, as a thumb release after the last drag step.
        Scroll(parts.slider, c.type(), c.percent);
        ExpectZoom(parts, c.percent, c.canvas);
        DiscardAppFrame();
    }
}

TEST_F(WorkPanelTest, ScrollBarsShowOnlyWhenTheCanvasOutgrowsThePage)
{
    MainFrame* frame = AppFrame();
    SizedDemo demo(frame, 320, 240);
    PageParts parts(SelectedPage(frame));
    ASSERT_TRUE(parts.scrolledWindow);
    PumpEvents();
    EXPECT_FALSE(parts.scrolledWindow->HasScrollbar(wxHORIZONTAL));
    EXPECT_FALSE(parts.scrolledWindow->HasScrollbar(wxVERTICAL));

    // 500 % of 320 x 240 is 1600 x 1200, larger than the page, so both scroll bars must appear.
    Scroll(parts.slider, wxEVT_SCROLL_THUMBRELEASE, 500);
    PumpEvents();
    EXPECT_GE(parts.scrolledWindow->GetVirtualSize().x, 1600);
    EXPECT_GE(parts.scrolledWindow->GetVirtualSize().y, 1200);
    EXPECT_TRUE(parts.scrolledWindow->HasScrollbar(wxHORIZONTAL));
    EXPECT_TRUE(parts.scrolledWindow->HasScrollbar(wxVERTICAL));
    // The whole canvas can be scrolled into view.
    parts.scrolledWindow->Scroll(10000, 10000);
    int x = 0, y = 0;
    parts.scrolledWindow->CalcUnscrolledPosition(0, 0, &x, &y);
    const wxSize client = parts.scrolledWindow->GetClientSize();
    EXPECT_GE(x + client.x, 1600);
    EXPECT_GE(y + client.y, 1200);

    Scroll(parts.slider, wxEVT_SCROLL_THUMBRELEASE, 100);
    PumpEvents();
    EXPECT_FALSE(parts.scrolledWindow->HasScrollbar(wxHORIZONTAL));
    EXPECT_FALSE(parts.scrolledWindow->HasScrollbar(wxVERTICAL));
}

// A screen size from a file can be as large as an int; the page still shows a canvas, as large
// as a window can be, at every zoom.
TEST_F(WorkPanelTest, AHugeScreenGivesTheLargestCanvasAWindowCanBe)
{
    MainFrame* frame = AppFrame();
    // The width is the largest `int`. Both sides are capped at 32767, and at 10 % the height
    // becomes 40000 x 0.1 = 4000 while the width is still capped.
    SizedDemo demo(frame, 2147483647, 40000);
    PageParts parts(SelectedPage(frame));
    ASSERT_TRUE(parts.slider && parts.scrolledWindow);
    PumpEvents();
    WorkPanel* page = SelectedPage(frame);
    EXPECT_EQ(page->GetCanvas()->GetSize(), wxSize(32767, 32767));
    EXPECT_TRUE(page->GetCanvas()->IsShown());

    Scroll(parts.slider, wxEVT_SCROLL_THUMBRELEASE, 10);
    PumpEvents();
    EXPECT_EQ(page->GetCanvas()->GetSize(), wxSize(32767, 4000));
    Scroll(parts.slider, wxEVT_SCROLL_THUMBRELEASE, 500);
    PumpEvents();
    EXPECT_EQ(page->GetCanvas()->GetSize(), wxSize(32767, 32767));
    EXPECT_TRUE(parts.scrolledWindow->HasScrollbar(wxHORIZONTAL));
}

// The button's native control exists at 100 % only; elsewhere the shape shows its hatch.
TEST_F(WorkPanelTest, ButtonsHaveTheirNativeButtonAtHundredPercentOnly)
{
    MainFrame* frame = AppFrame();
    SizedDemo demo(frame, 320, 240);
    WorkPanel* page = SelectedPage(frame);
    PageParts parts(page);
    const std::vector<ButtonShape*> buttons = Buttons(page);
    ASSERT_EQ(buttons.size(), 1u);
    ButtonShape* button = buttons.front();
    const wxString text = button->GetText();

    // Returns to 100 % after a larger zoom, after 0 %, and after 500 %, so the native control must
    // be recreated each time, not just kept.
    for (int percent : {100, 150, 0, 100, 50, 500, 100}) {
        SCOPED_TRACE(percent);
        Scroll(parts.slider, wxEVT_SCROLL_THUMBTRACK, percent);
        PumpEvents();
        if (percent == 100) {
            ASSERT_TRUE(button->GetControl());
            EXPECT_TRUE(button->GetControl()->IsShown());
            EXPECT_EQ(button->GetControl()->GetParent(), page->GetCanvas());
            EXPECT_EQ(button->GetControl()->GetLabel(), text);
            // The shape's fill follows the zoom: its own fill while the native button shows, and
            // the modification fill (the hatch) otherwise.
            EXPECT_EQ(button->GetFill(), button->GetOwnFill());
        } else {
            EXPECT_FALSE(button->GetControl());
            EXPECT_EQ(button->GetFill(), button->GetModificationFill());
        }
        // Zooming is a view change only.
        EXPECT_EQ(button->GetText(), text);
    }
}

// At 0 % the canvas has no area, is hidden, and nothing of the screen reaches the user; a later
// zoom brings everything back.
TEST_F(WorkPanelTest, ZeroPercentHidesTheCanvasUntilTheNextZoom)
{
    MainFrame* frame = AppFrame();
    SizedDemo demo(frame, 320, 240);
    WorkPanel* page = SelectedPage(frame);
    PageParts parts(page);
    ScreenCanvas* canvas = page->GetCanvas();

    Scroll(parts.slider, wxEVT_SCROLL_THUMBTRACK, 0);
    PumpEvents();
    ExpectZoom(parts, 0, wxSize(0, 0));
    EXPECT_FALSE(canvas->IsShown());
    for (ButtonShape* button : Buttons(page))
        EXPECT_FALSE(button->GetControl());
    // Zooming, even to 0 %, is a view change and must not mark the project as modified.
    EXPECT_FALSE(frame->GetProject()->IsModified());

    Scroll(parts.slider, wxEVT_SCROLL_THUMBTRACK, 200);
    PumpEvents();
    ExpectZoom(parts, 200, wxSize(640, 480));
    EXPECT_TRUE(canvas->IsShown());
}

TEST_F(WorkPanelTest, DoubleClickOnSliderOrValueResetsToHundredPercent)
{
    MainFrame* frame = AppFrame();
    SizedDemo demo(frame, 320, 240);
    PageParts parts(SelectedPage(frame));
    ASSERT_TRUE(parts.slider && parts.valueLabel && parts.zoomLabel);

    // Starting from 0 % also checks that the reset shows the hidden canvas again and recreates the
    // button controls.
    for (int from : {250, 0}) {
        for (wxWindow* target : std::vector<wxWindow*>{parts.slider, parts.valueLabel}) {
            SCOPED_TRACE(testing::Message()
                         << from << " % then a double click on "
                         << (target == parts.slider ? "the slider" : "the value"));
            Scroll(parts.slider, wxEVT_SCROLL_CHANGED, from);
            DoubleClick(target);
            ExpectZoom(parts, 100, wxSize(320, 240));
            EXPECT_TRUE(parts.page->GetCanvas()->IsShown());
            for (ButtonShape* button : Buttons(parts.page))
                EXPECT_TRUE(button->GetControl());
        }
    }

    // A double click on the "Zoom" caption must leave the zoom alone: 250 % of 320 x 240 stays 800
    // x 600.
    Scroll(parts.slider, wxEVT_SCROLL_CHANGED, 250);
    DoubleClick(parts.zoomLabel);
    ExpectZoom(parts, 250, wxSize(800, 600));
}

TEST_F(WorkPanelTest, ClosedPageComesBackAsANewPageAtHundredPercent)
{
    MainFrame* frame = AppFrame();
    SizedDemo demo(frame, 320, 240);
    WorkPanel* page = SelectedPage(frame);
    Screen* screen = page->GetScreen();
    const wxTreeItemId item = ScreenItemOf(frame, screen);
    ASSERT_TRUE(item.IsOk());
    EXPECT_EQ(LinkedPage(frame, item), page);
    // Zoomed to 300 % before closing, so the reopened page's 100 % shows that the zoom is not
    // carried over.
    Scroll(PageParts(page).slider, wxEVT_SCROLL_THUMBRELEASE, 300);

    frame->CloseScreenPage(page);
    PumpEvents();
    EXPECT_EQ(NotebookOf(frame)->GetPageCount(), 0u);
    // Closing the page must clear the tree item's link to it.
    EXPECT_FALSE(LinkedPage(frame, item));

    // What activating the screen's item does.
    auto* reopened = dynamic_cast<WorkPanel*>(frame->OpenScreenPage(screen, item));
    ASSERT_TRUE(reopened);
    EXPECT_EQ(LinkedPage(frame, item), reopened);
    EXPECT_EQ(SelectedPage(frame), reopened);
    PageParts parts(reopened);
    ExpectZoom(parts, 100, wxSize(320, 240));
    for (ButtonShape* button : Buttons(reopened))
        EXPECT_TRUE(button->GetControl());
}

// The image export's page has no tree item and is not in the notebook; when it goes, the open
// page of the same screen keeps its tree item's link and the grid's link.
TEST_F(WorkPanelTest, TemporaryPageLeavesTheTreeAndTheOpenPageAlone)
{
    MainFrame* frame = AppFrame();
    SizedDemo demo(frame, 320, 240);
    WorkPanel* page = SelectedPage(frame);
    Screen* screen = page->GetScreen();
    const wxTreeItemId item = ScreenItemOf(frame, screen);
    frame->GetPropgrid()->ShowScreen(screen, item, page);
    const size_t treeItems = frame->GetTreeCtrl()->GetCount();

    // A null tree item id, and the page is not added to the notebook. It still sizes its canvas to
    // the screen and takes the screen's colour.
    auto* temporary = new WorkPanel(wxTreeItemId(), screen, frame->GetProject(), frame, wxID_ANY,
                                    wxDefaultPosition, wxDefaultSize);
    EXPECT_EQ(temporary->GetCanvas()->GetSize(), wxSize(320, 240));
    EXPECT_EQ(temporary->GetCanvas()->GetCanvasColour(), screen->GetBackgroundColour());
    EXPECT_EQ(NotebookOf(frame)->GetPageCount(), 1u);
    // Deleted directly, as the image export does, rather than closed through the frame.
    delete temporary;
    PumpEvents();

    // No tree item was added or removed, and the open page keeps its links from the tree and the
    // grid.
    EXPECT_EQ(frame->GetTreeCtrl()->GetCount(), treeItems);
    EXPECT_EQ(LinkedPage(frame, item), page);
    EXPECT_EQ(frame->GetPropgrid()->GetPropgridSelection().GetPanel(), page);
    EXPECT_EQ(NotebookOf(frame)->GetPageCount(), 1u);

    // A page that goes makes the grid forget it.
    frame->CloseScreenPage(page);
    PumpEvents();
    // Closing the page the grid shows must clear the grid's page link.
    EXPECT_FALSE(frame->GetPropgrid()->GetPropgridSelection().GetPanel());
}

TEST_F(WorkPanelTest, NoZoomReachesAClosedPage)
{
    MainFrame* frame = AppFrame();
    SizedDemo demo(frame, 320, 240);
    WorkPanel* page = SelectedPage(frame);
    PageParts parts(page);
    const wxEventType scrolls[] = {
        wxEVT_SCROLL_TOP,        wxEVT_SCROLL_BOTTOM,       wxEVT_SCROLL_LINEUP,
        wxEVT_SCROLL_LINEDOWN,   wxEVT_SCROLL_PAGEUP,       wxEVT_SCROLL_PAGEDOWN,
        wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED};

    // While the page lives, a double click on the value resets the zoom as on the slider.
    parts.slider->SetValue(50);
    // The same steps as `Scroll`, spelled out here; 50 % must give a scale of 0.5.
    wxScrollEvent scroll(wxEVT_SCROLL_CHANGED, parts.slider->GetId(), 50, wxHORIZONTAL);
    scroll.SetEventObject(parts.slider);
    parts.slider->ProcessWindowEvent(scroll);
    // Exact comparison: 50 / 100.0 is exactly 0.5 in binary floating point.
    ASSERT_EQ(page->GetCanvas()->GetScale(), 0.5);
    wxMouseEvent dclick(wxEVT_LEFT_DCLICK);
    dclick.SetEventObject(parts.valueLabel);
    parts.valueLabel->ProcessWindowEvent(dclick);
    EXPECT_EQ(page->GetCanvas()->GetScale(), 1.0);

    // The slider and the value go with the page, after it is half gone: nothing of theirs
    // reaches it then.
    EventsAtDestroy gone(page);
    // Every scroll type, plus double clicks on the slider and the value label, is handed to `gone`
    // for delivery while the page is being destroyed.
    for (wxEventType type : scrolls) {
        wxScrollEvent event(type, parts.slider->GetId(), 50, wxHORIZONTAL);
        event.SetEventObject(parts.slider);
        gone.Add(parts.slider, event);
    }
    wxMouseEvent sliderClick(wxEVT_LEFT_DCLICK);
    sliderClick.SetEventObject(parts.slider);
    gone.Add(parts.slider, sliderClick);
    gone.Add(parts.valueLabel, dclick);
    frame->CloseScreenPage(page);
    PumpEvents();
    // Checks that the events were actually sent during destruction, so a passing test means they
    // arrived and had no effect on the half-destroyed page.
    ASSERT_TRUE(gone.Seen());
}
}
