/*
 * Tests the application's main frame as the running app shows it, using the AppFrameTest fixture
 * whose AppFrame() gives the frame. Tests open a demo project through OpenedDemo and walk the
 * screens the tree holds. They open and close notebook pages for those screens and check that menu
 * and tool states, the title and the notebook follow the project through idle and update events.
 * Dialogs are scripted through ModalDialogScript, which is given each expected message and its
 * answer, so the open, save and close paths run unattended. ClosePaths compares folder snapshots
 * to see whether a close wrote anything, and the RealInput tests use simulated keys and clicks
 * watched by CommandProbe and DestroyWatch.
 */
#include "editor/frame/MainFrame.h"
#include "editor/dialogs/NewProjectDialog.h"
#include "editor/grid/Propgrid.h"
#include "editor/frame/ToolPictures.h"
#include "editor/tree/TreeCtrl.h"
#include "editor/tree/TreeItem.h"
#include "editor/canvas/WorkPanel.h"
#include "model/Project.h"
#include "model/Screen.h"
#include "shapelib/wxSFDiagramManager.h"
#include "tests/editor/AppFrame.h"
#include "tests/editor/EventsAtDestroy.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/SameImage.h"
#include "tests/support/WindowMapping.h"

#include <gtest/gtest.h>

#include <wx/artprov.h>
#include <wx/filedlg.h>
#include <wx/aui/framemanager.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/propgrid/props.h>
#include <wx/uiaction.h>

#include <memory>
#include <set>

namespace
{
// Records the menu commands that reach the frame and lets them go on to the frame's own
// handlers (bound later, so asked first).
class CommandProbe : public wxEvtHandler
{
public:
    // Binds on construction; the frame must outlive the probe, or Forget must be called before the
    // frame is destroyed.
    explicit CommandProbe(wxWindow* frame) : m_frame(frame)
    {
        m_frame->Bind(wxEVT_MENU, &CommandProbe::OnMenu, this);
    }
    // Unbinds only while the binding is known to exist; after Forget the frame's destruction has
    // already taken it.
    ~CommandProbe() override
    {
        if (m_bound)
            m_frame->Unbind(wxEVT_MENU, &CommandProbe::OnMenu, this);
    }
    // For a frame that is going: its bindings go with it.
    void Forget() { m_bound = false; }

    // Ids in arrival order; a key that reaches the frame once leaves exactly one id.
    std::vector<int> m_ids;

private:
    // Skip lets the frame's own handler run after this one; without it the command would stop here
    // and no dialog would show.
    void OnMenu(wxCommandEvent& event)
    {
        m_ids.push_back(event.GetId());
        event.Skip();
    }
    wxWindow* m_frame;
    bool m_bound = true;
};

// Sees whether a window has been destroyed.
class DestroyWatch : public wxEvtHandler
{
public:
    // Binds to the window at once, so only destruction after construction is seen; the watch must
    // outlive the window or its destruction.
    explicit DestroyWatch(wxWindow* window) : m_window(window)
    {
        window->Bind(wxEVT_DESTROY, &DestroyWatch::OnDestroy, this);
    }
    bool Destroyed() const { return m_destroyed; }

private:
    void OnDestroy(wxWindowDestroyEvent& event)
    {
        event.Skip();
        // Compares the event object so that only this window's own destruction counts.
        if (event.GetEventObject() == m_window)
            m_destroyed = true;
    }
    wxWindow* m_window;
    bool m_destroyed = false;
};

// wxPendingDelete holds the windows that are queued for deletion at idle time; a frame on that
// list still exists but is going.
bool PendingDelete(wxWindow* window)
{
    return wxPendingDelete.Member(window);
}

// The tree item's client data cast to TreeItem; every item passed here must carry TreeItem data.
TreeItem* DataOf(MainFrame* frame, wxTreeItemId item)
{
    return static_cast<TreeItem*>(frame->GetTreeCtrl()->GetItemData(item));
}

// The screen items of the tree, in order.
std::vector<wxTreeItemId> ScreenItems(MainFrame* frame)
{
    TreeCtrl* tree = frame->GetTreeCtrl();
    std::vector<wxTreeItemId> items;
    wxTreeItemIdValue cookie;
    // Walks only the root's direct children; the root itself is hidden by the tree's style.
    for (wxTreeItemId item = tree->GetFirstChild(tree->GetRootItem(), cookie); item.IsOk();
         item = tree->GetNextChild(tree->GetRootItem(), cookie))
        items.push_back(item);
    return items;
}

// Opens the page for the n-th screen row, or selects it if it exists, through the frame's own
// call; at() throws when n is past the last row instead of reading out of range.
wxWindow* OpenPageOf(MainFrame* frame, size_t n)
{
    const wxTreeItemId item = ScreenItems(frame).at(n);
    return frame->OpenScreenPage(DataOf(frame, item)->GetScreen(), item);
}

// A child of the project that reports its deletion, so a test sees the project go.
class DeletionProbe : public xsSerializable
{
public:
    explicit DeletionProbe(bool* deleted) : m_deleted(deleted) {}
    // Sets the caller's flag from its destructor, so the flag turns true only when something
    // deletes this child.
    ~DeletionProbe() override { *m_deleted = true; }

private:
    bool* m_deleted;
};

struct MenuState
{
    const char* menu;
    const char* item;
    bool enabled;
};

// States after construction and one round of updates with no project open: only Open, Exit, New
// Project and About are enabled.
const std::vector<MenuState>& StartMenuStates()
{
    static const std::vector<MenuState> states = {
        {"File", "Open", true},
        {"File", "Save", false},
        {"File", "Exit", true},
        {"Edit", "Undo", false},
        {"Edit", "Redo", false},
        {"Edit", "Cut", false},
        {"Edit", "Copy", false},
        {"Edit", "Paste", false},
        {"Edit", "Select All", false},
        {"Edit", "Align Left", false},
        {"Edit", "Align Right", false},
        {"Edit", "Align Top", false},
        {"Edit", "Align Bottom", false},
        {"Project", "New Project", true},
        {"Project", "Add Screen", false},
        {"Generate", "Generate HTML", false},
        {"Generate", "Generate Images", false},
        {"Simulation", "Simulate", false},
        {"Help", "About", true},
    };
    return states;
}

// The items that need an open project: disabled without one and enabled once a project is loaded.
const char* const ProjectItems[][2] = {{"File", "Save"},
                                       {"Project", "Add Screen"},
                                       {"Generate", "Generate HTML"},
                                       {"Generate", "Generate Images"},
                                       {"Simulation", "Simulate"}};

// Reads the item from the bar by id, so the check sees the state on screen rather than a member's.
bool ItemEnabled(MainFrame* frame, const char* menu, const char* item)
{
    return frame->GetMenuBar()->FindItem(MenuId(frame, menu, item))->IsEnabled();
}

struct ToolCase
{
    int id;
    // True for the bar that holds Open, false for the bar with the tool-mode radios.
    bool onMainBar;
    wxItemKind kind;
    const char* label;
    const char* shortHelp;
    const char* art;        // nullptr: one of the tool pictures
    const char* const* xpm; // nullptr: an art bitmap
    bool enabled;           // after the first update without a project
};

// The radio tools' ids minus ID_DESIGN_TOOL give the tool mode. Design, listed as 5, is mode 0,
// and Button, at 8, is mode 3.
const std::vector<ToolCase>& Tools()
{
    static const std::vector<ToolCase> tools = {
        {0, true, wxITEM_NORMAL, "Open", "Open", wxART_FILE_OPEN, nullptr, true},
        {1, true, wxITEM_NORMAL, "Save", "Save", wxART_FILE_SAVE, nullptr, false},
        {2, true, wxITEM_NORMAL, "Undo", "Undo", wxART_UNDO, nullptr, false},
        {3, true, wxITEM_NORMAL, "Redo", "Redo", wxART_REDO, nullptr, false},
        {4, true, wxITEM_NORMAL, "Add screen", "Add screen", wxART_ADD_BOOKMARK, nullptr, false},
        {5, false, wxITEM_RADIO, "Design", "Design tool", nullptr, DesignToolXpm, true},
        {6, false, wxITEM_RADIO, "Bitmap", "Bitmap tool", nullptr, BitmapToolXpm, true},
        {7, false, wxITEM_RADIO, "Text", "Text tool", nullptr, TextToolXpm, true},
        {8, false, wxITEM_RADIO, "Button", "Button tool", nullptr, ButtonToolXpm, true},
    };
    return tools;
}

// Exactly one radio tool may be toggled, the one whose offset from ID_DESIGN_TOOL equals mode;
// TOOL_TEXT, for example, must toggle only ID_TEXT_TOOL.
void ExpectRadioOn(MainFrame* frame, int mode)
{
    wxAuiToolBar* bar = ToolBarWith(frame, MainFrame::ID_DESIGN_TOOL);
    ASSERT_TRUE(bar);
    for (int id = MainFrame::ID_DESIGN_TOOL; id <= MainFrame::ID_BUTTON_TOOL; ++id)
        EXPECT_EQ(bar->GetToolToggled(id), id - MainFrame::ID_DESIGN_TOOL == mode)
            << "tool " << id << " with mode " << mode;
}

// Sends the command the way the toolbar would, with the bar as the event object, through the bar's
// own processing, so it travels up to the frame as a real click does.
void Click(MainFrame* frame, int toolId)
{
    wxAuiToolBar* bar = ToolBarWith(frame, toolId);
    wxCommandEvent click(wxEVT_MENU, toolId);
    click.SetEventObject(bar);
    bar->ProcessWindowEvent(click);
}

// Both fixtures use AppFrameTest unchanged; the second name groups the tests that need real input.
class MainFrameTest : public AppFrameTest
{
};

class MainFrameRealInput : public AppFrameTest
{
};
} // namespace

// Checks the frame the fixture gives: it is the top window, shown and laid out, with no project,
// design mode, an empty notebook and the panes the manager holds.
TEST_F(MainFrameTest, IsTheShownTopWindowWithItsPanesAndAnEmptyNotebook)
{
    MainFrame* frame = AppFrame();
    EXPECT_EQ(wxGetApp().GetTopWindow(), frame);
    EXPECT_EQ(wxTopLevelWindows.GetFirst()->GetData(), frame);
    EXPECT_TRUE(frame->IsShown());
    // The window is laid out at its 800 x 600; a window manager puts its frame around that.
    ASSERT_TRUE(WaitUntilMapped(frame));
    ASSERT_TRUE(frame->GetMenuBar());
    // Client height plus menu-bar height must give 800 x 600; for example, a 20-pixel menu bar
    // leaves a client area of 800 x 580.
    EXPECT_EQ(frame->GetClientSize() + wxSize(0, frame->GetMenuBar()->GetSize().y),
              wxSize(800, 600));
    EXPECT_EQ(frame->GetTitle(), "Mirvalo");
    EXPECT_FALSE(frame->GetProject());
    EXPECT_EQ(frame->GetToolMode(), MainFrame::TOOL_DESIGN);
    ASSERT_TRUE(NotebookOf(frame));
    EXPECT_EQ(NotebookOf(frame)->GetPageCount(), 0u);
    // Pictures of a project may come in any format wxWidgets reads.
    for (wxBitmapType type :
         {wxBITMAP_TYPE_PNG, wxBITMAP_TYPE_JPEG, wxBITMAP_TYPE_GIF, wxBITMAP_TYPE_XPM})
        EXPECT_TRUE(wxImage::FindHandler(type)) << type;

    // GetManager finds the manager that handles this frame; null would mean the panes were never
    // managed.
    wxAuiManager* manager = wxAuiManager::GetManager(frame);
    ASSERT_TRUE(manager);
    struct PaneCase
    {
        wxWindow* window;
        const char* caption;
    };
    // The two side panes follow the same docking rules; only their captions differ.
    for (const PaneCase& c : {PaneCase{frame->GetPropgrid(), "Properties"},
                              PaneCase{frame->GetTreeCtrl(), "Screens"}}) {
        SCOPED_TRACE(c.caption);
        ASSERT_TRUE(c.window);
        EXPECT_EQ(c.window->GetParent(), frame);
        const wxAuiPaneInfo& pane = manager->GetPane(c.window);
        ASSERT_TRUE(pane.IsOk());
        // The minimum width of 100 is checked both on the window and in its pane info.
        EXPECT_EQ(c.window->GetMinSize().x, 100);
        EXPECT_EQ(pane.min_size.x, 100);
        EXPECT_EQ(pane.dock_direction, wxAUI_DOCK_RIGHT);
        EXPECT_TRUE(pane.IsDocked());
        EXPECT_EQ(pane.caption, c.caption);
        EXPECT_TRUE(pane.HasCaption());
        EXPECT_FALSE(pane.HasCloseButton());
        EXPECT_TRUE(pane.IsResizable());
    }
    EXPECT_EQ(frame->GetTreeCtrl()->GetWindowStyleFlag() &
                  (wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT),
              wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT);

    // One tool stands for each toolbar: Open's bar docks at the top, the radio bar at the left,
    // and both sit on layer 10.
    for (int id : {MainFrame::ID_OPEN_TOOL, MainFrame::ID_DESIGN_TOOL}) {
        SCOPED_TRACE(id);
        wxAuiToolBar* bar = ToolBarWith(frame, id);
        ASSERT_TRUE(bar);
        const wxAuiPaneInfo& pane = manager->GetPane(bar);
        ASSERT_TRUE(pane.IsOk());
        EXPECT_TRUE(pane.IsToolbar());
        EXPECT_EQ(pane.dock_direction,
                  id == MainFrame::ID_OPEN_TOOL ? wxAUI_DOCK_TOP : wxAUI_DOCK_LEFT);
        EXPECT_EQ(pane.dock_layer, 10);
        EXPECT_FALSE(pane.HasCaption());
    }
}

// PumpEvents runs first so the update events have already set the states; the table holds that
// result, not the construction defaults.
TEST_F(MainFrameTest, StartStateOfEveryMenuItemAndTool)
{
    MainFrame* frame = AppFrame();
    PumpEvents();
    for (const MenuState& c : StartMenuStates())
        EXPECT_EQ(ItemEnabled(frame, c.menu, c.item), c.enabled) << c.menu << " / " << c.item;

    for (const ToolCase& c : Tools()) {
        SCOPED_TRACE(c.label);
        wxAuiToolBar* bar = ToolBarWith(frame, c.id);
        ASSERT_TRUE(bar);
        // The tool's bar is compared by identity with the bar that holds Open.
        EXPECT_EQ(bar == ToolBarWith(frame, MainFrame::ID_OPEN_TOOL), c.onMainBar);
        wxAuiToolBarItem* tool = bar->FindTool(c.id);
        EXPECT_EQ(tool->GetKind(), c.kind);
        EXPECT_EQ(tool->GetLabel(), c.label);
        EXPECT_EQ(tool->GetShortHelp(), c.shortHelp);
        EXPECT_TRUE(tool->GetLongHelp().empty());
        // Radio tools are compared with their XPM pictures, the others with the art provider's
        // toolbar bitmaps at default size.
        const wxBitmap expected =
            c.xpm ? wxBitmap(c.xpm) : wxArtProvider::GetBitmap(c.art, wxART_TOOLBAR, wxDefaultSize);
        EXPECT_TRUE(SameBitmap(tool->GetBitmapBundle().GetBitmap(wxDefaultSize), expected));
        EXPECT_EQ(bar->GetToolEnabled(c.id), c.enabled);
        // Only Design starts toggled.
        EXPECT_EQ(bar->GetToolToggled(c.id), c.id == MainFrame::ID_DESIGN_TOOL);
    }
    // Separators after "Save" and "Redo" on the main bar only.
    std::vector<int> kinds;
    wxAuiToolBar* mainBar = ToolBarWith(frame, MainFrame::ID_OPEN_TOOL);
    for (size_t i = 0; i < mainBar->GetToolCount(); ++i)
        kinds.push_back(mainBar->FindToolByIndex(i)->GetKind());
    EXPECT_EQ(kinds,
              (std::vector<int>{wxITEM_NORMAL, wxITEM_NORMAL, wxITEM_SEPARATOR, wxITEM_NORMAL,
                                wxITEM_NORMAL, wxITEM_SEPARATOR, wxITEM_NORMAL}));
    // The second bar holds the four radio tools and nothing else.
    EXPECT_EQ(ToolBarWith(frame, MainFrame::ID_DESIGN_TOOL)->GetToolCount(), 4u);
}

// Parses each XPM header and palette by hand, then loads the picture to check its size and
// transparent corners.
TEST_F(MainFrameTest, ToolPicturesAre16By16InTheirOwnColoursOnATransparentGround)
{
    struct PictureCase
    {
        const char* name;
        const char* const* xpm;
        std::set<std::string> colours;
    };
    const std::vector<PictureCase> cases = {
        {"Design", DesignToolXpm, {"None", "#000000", "#FFFFFF", "#808080"}},
        {"Bitmap", BitmapToolXpm, {"None", "#000000", "#00FFFF", "#FFFF00", "#00FF00", "#008000"}},
        {"Text", TextToolXpm, {"None", "#000000"}},
        {"Button", ButtonToolXpm, {"None", "#000000", "#FFFFFF"}},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.name);
        int width = 0, height = 0, count = 0, perPixel = 0;
        // The header gives width, height, colour count and characters per pixel; for Design, with
        // four colours, it must read as 16, 16, 4 and 1.
        ASSERT_EQ(std::sscanf(c.xpm[0], "%d %d %d %d", &width, &height, &count, &perPixel), 4);
        EXPECT_EQ(width, 16);
        EXPECT_EQ(height, 16);
        EXPECT_EQ(perPixel, 1);
        ASSERT_EQ(size_t(count), c.colours.size());

        std::map<char, std::string> palette;
        // Each palette line is one key character, then " c ", then the colour, so a line "a c
        // #000000" maps 'a' to "#000000"; five characters is the least a line can have.
        for (int i = 1; i <= count; ++i) {
            const std::string line = c.xpm[i];
            ASSERT_GE(line.size(), 5u);
            ASSERT_EQ(line.substr(1, 3), " c ");
            palette[line[0]] = line.substr(4);
        }
        std::set<std::string> listed, used;
        for (const auto& [key, colour] : palette)
            listed.insert(colour);
        EXPECT_EQ(listed, c.colours);
        // The 16 pixel rows follow the palette lines, starting at index 1 + count.
        for (int row = 0; row < 16; ++row) {
            const std::string pixels = c.xpm[1 + count + row];
            ASSERT_EQ(pixels.size(), 16u) << "row " << row;
            for (char key : pixels) {
                ASSERT_TRUE(palette.count(key)) << "row " << row;
                used.insert(palette[key]);
            }
        }
        EXPECT_EQ(used, c.colours) << "every colour is drawn";

        const wxImage image = wxBitmap(c.xpm).ConvertToImage();
        ASSERT_TRUE(image.IsOk());
        EXPECT_EQ(image.GetSize(), wxSize(16, 16));
        // The picture needs a mask or an alpha channel for its ground to be transparent at all.
        ASSERT_TRUE(image.HasMask() || image.HasAlpha());
        for (const wxPoint corner : {wxPoint(0, 0), wxPoint(15, 15), wxPoint(0, 15)})
            EXPECT_TRUE(image.IsTransparent(corner.x, corner.y)) << corner.x << "," << corner.y;
    }
}

// Shows the handlers working first, then that after Close none of the frame's or toolbars' events
// reach a handler.
TEST_F(MainFrameTest, ItsHandlersRunUntilTheFrameGoes)
{
    MainFrame* frame = AppFrame();
    wxAuiToolBar* mainBar = ToolBarWith(frame, MainFrame::ID_OPEN_TOOL);
    wxAuiToolBar* toolsBar = ToolBarWith(frame, MainFrame::ID_DESIGN_TOOL);
    ASSERT_TRUE(mainBar && toolsBar);
    // A tool command and a toolbar update reach the frame's handlers.
    wxCommandEvent textTool = CommandOf(frame, wxEVT_MENU, MainFrame::ID_TEXT_TOOL);
    EXPECT_TRUE(frame->ProcessWindowEvent(textTool));
    EXPECT_EQ(frame->GetToolMode(), MainFrame::TOOL_TEXT);
    wxUpdateUIEvent toolsUpdate(MainFrame::ID_TEXT_TOOL);
    toolsUpdate.SetEventObject(toolsBar);
    // The update for the text tool must come back set and checked, since the mode is now
    // TOOL_TEXT.
    EXPECT_TRUE(toolsBar->ProcessWindowEvent(toolsUpdate));
    EXPECT_TRUE(toolsUpdate.GetSetChecked() && toolsUpdate.GetChecked());
    wxCommandEvent designTool = CommandOf(frame, wxEVT_MENU, MainFrame::ID_DESIGN_TOOL);
    EXPECT_TRUE(frame->ProcessWindowEvent(designTool));
    EXPECT_EQ(frame->GetToolMode(), MainFrame::TOOL_DESIGN);

    // Once the frame is half gone, no command, update, close or idle time reaches it: of the
    // menu items, the toolbar tools or the toolbars themselves.
    std::vector<int> ids;
    wxMenuBar* bar = frame->GetMenuBar();
    for (size_t m = 0; m < bar->GetMenuCount(); ++m)
        for (wxMenuItem* item : bar->GetMenu(m)->GetMenuItems())
            if (!item->IsSeparator())
                ids.push_back(item->GetId());
    // The form keeps its menu ids outside 0 to 8, so adding the tool ids does not repeat a menu
    // id.
    for (int id = MainFrame::ID_OPEN_TOOL; id <= MainFrame::ID_BUTTON_TOOL; ++id)
        ids.push_back(id);
    // The frame's events when its notebook goes, the toolbars' when the frame's own destroy
    // event comes.
    EventsAtDestroy onFrame(NotebookOf(frame));
    for (int id : ids) {
        onFrame.Add(frame, CommandOf(frame, wxEVT_MENU, id));
        wxUpdateUIEvent update(id);
        update.SetEventObject(frame);
        onFrame.Add(frame, update);
    }
    wxCloseEvent close(wxEVT_CLOSE_WINDOW, frame->GetId());
    close.SetEventObject(frame);
    onFrame.Add(frame, close);
    onFrame.Add(frame, wxIdleEvent());
    EventsAtDestroy onBars(frame);
    for (wxAuiToolBar* toolBar : {mainBar, toolsBar}) {
        for (int id = MainFrame::ID_OPEN_TOOL; id <= MainFrame::ID_BUTTON_TOOL; ++id) {
            wxUpdateUIEvent update(id);
            update.SetEventObject(toolBar);
            onBars.Add(toolBar, update);
        }
    }
    // With no project the close is not vetoed; the pump lets the queued deletion happen so that
    // both watchers reach the destroy events they wait for.
    EXPECT_TRUE(frame->Close());
    PumpEvents();
    EXPECT_TRUE(onFrame.Seen());
    EXPECT_TRUE(onBars.Seen());
}

// Loads the demo and checks what an open project enables and shows, then lets a failed open leave
// everything cleared.
TEST_F(MainFrameTest, ProjectItemsFollowOpenAndAFailedOpen)
{
    MainFrame* frame = AppFrame();
    {
        OpenedDemo demo(frame);
        PumpEvents();
        for (const auto& item : ProjectItems)
            EXPECT_TRUE(ItemEnabled(frame, item[0], item[1])) << item[1];
        wxAuiToolBar* bar = ToolBarWith(frame, MainFrame::ID_SAVE_TOOL);
        EXPECT_TRUE(bar->GetToolEnabled(MainFrame::ID_SAVE_TOOL));
        EXPECT_TRUE(bar->GetToolEnabled(MainFrame::ID_ADD_SCREEN_TOOL));
        // Undo and Redo stay disabled because nothing has changed yet.
        EXPECT_FALSE(bar->GetToolEnabled(MainFrame::ID_UNDO_TOOL));
        EXPECT_FALSE(bar->GetToolEnabled(MainFrame::ID_REDO_TOOL));

        // The tree holds the three screens; only the index screen has a page.
        const auto items = ScreenItems(frame);
        ASSERT_EQ(items.size(), 3u);
        EXPECT_EQ(frame->GetTreeCtrl()->GetItemText(items[0]), wxString::FromUTF8("Übersicht"));
        EXPECT_EQ(frame->GetTreeCtrl()->GetItemText(items[1]), "Menu page");
        EXPECT_EQ(frame->GetTreeCtrl()->GetItemText(items[2]), "Screen 3");
        ASSERT_EQ(NotebookOf(frame)->GetPageCount(), 1u);
        // The index screen's page is the panel held by its tree item's data, and its row is the
        // selection.
        EXPECT_EQ(NotebookOf(frame)->GetPage(0), DataOf(frame, items[0])->GetPanel());
        EXPECT_EQ(NotebookOf(frame)->GetPageText(0), wxString::FromUTF8("Übersicht"));
        EXPECT_EQ(frame->GetTreeCtrl()->GetSelection(), items[0]);
        EXPECT_FALSE(frame->GetProject()->IsModified());
    }

    // The project's folder is gone with the demo: loading fails.
    ModalDialogScript dialogs;
    TempDir dir;
    // The file's content is not a project, so loading it must report the error scripted below.
    ASSERT_TRUE(dir.WriteFile("Broken.Mirvalo", "not a project"));
    dialogs.ExpectFile(dir.Path("Broken.Mirvalo"));
    // The message is a fixed first line, then the path and the reason on the next line; OK
    // dismisses it.
    dialogs.ExpectMessage("The project could not be opened.\n" + dir.Path("Broken.Mirvalo") +
                              ": Not a Mirvalo project file",
                          "Path", wxID_OK);
    Choose(frame, "File", "Open");
    EXPECT_TRUE(dialogs.VerifyAllUsed());
    // After the failed open the frame has no project, pages or tree rows, and one update pass
    // disables the project items again.
    EXPECT_FALSE(frame->GetProject());
    EXPECT_EQ(NotebookOf(frame)->GetPageCount(), 0u);
    EXPECT_EQ(frame->GetTreeCtrl()->GetCount(), 0u);
    PumpEvents();
    for (const auto& item : ProjectItems)
        EXPECT_FALSE(ItemEnabled(frame, item[0], item[1])) << item[1];
    EXPECT_FALSE(
        ToolBarWith(frame, MainFrame::ID_SAVE_TOOL)->GetToolEnabled(MainFrame::ID_SAVE_TOOL));
    EXPECT_EQ(frame->GetTitle(), "Mirvalo");
}

// Only the idle handler writes the title, from the project's name and its unsaved state.
TEST_F(MainFrameTest, TitleOnIdleShowsTheProjectAndItsUnsavedMark)
{
    MainFrame* frame = AppFrame();
    // A stale title before any idle shows that the idle handler rewrites it even with no project
    // open.
    frame->SetTitle("stale");
    PumpEvents();
    EXPECT_EQ(frame->GetTitle(), "Mirvalo");

    OpenedDemo demo(frame);
    Project* project = frame->GetProject();
    ASSERT_TRUE(project);
    struct Step
    {
        const char* what;
        std::function<void()> change;
        const char* title;
    };
    // The unsaved mark is a star before the name. It must appear for the project's own flag and
    // also for a screen's diagram manager alone: screen 2's diagram gives "*Demo" with the project
    // flag cleared.
    const std::vector<Step> steps = {
        {"as opened", [] {}, "Mirvalo - Demo"},
        {"project flag", [&] { project->SetModified(true); }, "Mirvalo - *Demo"},
        {"flag cleared", [&] { project->SetModified(false); }, "Mirvalo - Demo"},
        {"a diagram changed", [&] { ScreenAt(project, 2)->GetDiagramManager()->SetModified(true); },
         "Mirvalo - *Demo"},
        {"closed", [&] { frame->CloseProject(); }, "Mirvalo"},
    };
    // Each step resets the title and sends one idle event straight to the frame, so the title seen
    // is what that single call wrote.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        // Nothing but the idle event sets the title.
        frame->SetTitle("stale");
        wxIdleEvent idle;
        idle.SetEventObject(frame);
        frame->ProcessWindowEvent(idle);
        EXPECT_EQ(frame->GetTitle(), step.title);
    }
}

// OpenScreenPage adds a page for a screen the first time and afterwards only selects the page it
// made.
TEST_F(MainFrameTest, OpenScreenPageKeepsOnePagePerScreenAndSelectsIt)
{
    MainFrame* frame = AppFrame();
    OpenedDemo demo(frame);
    wxAuiNotebook* notebook = NotebookOf(frame);
    wxWindow* index = notebook->GetPage(0);

    // The second screen's page is added after the index page and selected.
    wxWindow* second = OpenPageOf(frame, 1);
    ASSERT_TRUE(second);
    EXPECT_EQ(notebook->GetPageCount(), 2u);
    EXPECT_EQ(notebook->GetSelection(), 1);
    EXPECT_EQ(notebook->GetPageText(1), "Menu page");
    EXPECT_EQ(second->GetParent(), notebook);
    EXPECT_EQ(DataOf(frame, ScreenItems(frame)[1])->GetPanel(), second);

    // Asking again returns the same window for each screen and adds no page.
    EXPECT_EQ(OpenPageOf(frame, 0), index);
    EXPECT_EQ(notebook->GetSelection(), 0);
    EXPECT_EQ(OpenPageOf(frame, 1), second);
    EXPECT_EQ(notebook->GetSelection(), 1);
    EXPECT_EQ(notebook->GetPageCount(), 2u);

    // Renaming finds the page by its window, not by its index.
    frame->RenameScreenPage(second, "Renamed");
    EXPECT_EQ(notebook->GetPageText(1), "Renamed");
}

TEST_F(MainFrameTest, CloseScreenPageTakesOnlyPagesOfTheNotebook)
{
    MainFrame* frame = AppFrame();
    OpenedDemo demo(frame);
    wxAuiNotebook* notebook = NotebookOf(frame);
    wxWindow* second = OpenPageOf(frame, 1);
    ASSERT_EQ(notebook->GetPageCount(), 2u);

    // Windows that are no page: none, the frame's own panes, a page of another notebook.
    auto* otherNotebook = new wxAuiNotebook(frame);
    auto* foreign = new wxPanel(otherNotebook);
    otherNotebook->AddPage(foreign, "foreign");
    // CloseScreenPage and RenameScreenPage are both tried on each window; afterwards the second
    // page, its title and the tree item's panel must be unchanged.
    for (wxWindow* window :
         {static_cast<wxWindow*>(nullptr), static_cast<wxWindow*>(frame->GetTreeCtrl()),
          static_cast<wxWindow*>(foreign)}) {
        frame->CloseScreenPage(window);
        frame->RenameScreenPage(window, "nothing");
        EXPECT_EQ(notebook->GetPageCount(), 2u);
        EXPECT_EQ(notebook->GetPageText(1), "Menu page");
        EXPECT_EQ(DataOf(frame, ScreenItems(frame)[1])->GetPanel(), second);
    }
    EXPECT_EQ(otherNotebook->GetPageCount(), 1u);
    otherNotebook->Destroy();

    // The watch is bound before the close, so the destroy it sees comes from CloseScreenPage
    // within the call.
    DestroyWatch watch(second);
    frame->CloseScreenPage(second);
    EXPECT_TRUE(watch.Destroyed());
    EXPECT_EQ(notebook->GetPageCount(), 1u);
    // The tree item drops its panel, so the next open makes a new page.
    EXPECT_FALSE(DataOf(frame, ScreenItems(frame)[1])->GetPanel());
    // A page closed so is made anew.
    wxWindow* again = OpenPageOf(frame, 1);
    EXPECT_EQ(notebook->GetPageCount(), 2u);
    EXPECT_EQ(DataOf(frame, ScreenItems(frame)[1])->GetPanel(), again);
}

// Opens pages for all three screens, adds a property row and a child that marks the project
// deleted, then closes the project.
TEST_F(MainFrameTest, CloseProjectWithSeveralPagesLeavesNothingButTheMenuStates)
{
    MainFrame* frame = AppFrame();
    OpenedDemo demo(frame);
    std::vector<std::unique_ptr<DestroyWatch>> pages;
    for (size_t n = 0; n < 3; ++n)
        pages.push_back(std::make_unique<DestroyWatch>(OpenPageOf(frame, n)));
    ASSERT_EQ(NotebookOf(frame)->GetPageCount(), 3u);
    frame->GetPropgrid()->Append(new wxStringProperty("Probe", "Probe", "shown"));
    bool projectDeleted = false;
    // The flag turns true only if closing the project deletes its children along with it.
    frame->GetProject()->AddChild(new DeletionProbe(&projectDeleted));

    frame->CloseProject();
    EXPECT_FALSE(frame->GetProject());
    EXPECT_TRUE(projectDeleted);
    EXPECT_EQ(NotebookOf(frame)->GetPageCount(), 0u);
    for (const auto& page : pages)
        EXPECT_TRUE(page->Destroyed());
    EXPECT_EQ(frame->GetTreeCtrl()->GetCount(), 0u);
    EXPECT_FALSE(frame->GetTreeCtrl()->GetRootItem().IsOk());
    EXPECT_EQ(frame->GetPropgrid()->GetRoot()->GetChildCount(), 0u);
    // No update has run since the close, so the project items keep the enabled state they had
    // while the project was open.
    for (const auto& item : ProjectItems)
        EXPECT_TRUE(ItemEnabled(frame, item[0], item[1])) << item[1];
}

// The radio follows the mode only through update events, so each check comes after PumpEvents;
// clicks change the mode at once.
TEST_F(MainFrameTest, ToolModeRadioFollowsSetToolModeAndTheToolClicks)
{
    MainFrame* frame = AppFrame();
    PumpEvents();
    ExpectRadioOn(frame, MainFrame::TOOL_DESIGN);
    for (int mode : {MainFrame::TOOL_TEXT, MainFrame::TOOL_BITMAP, MainFrame::TOOL_BUTTON,
                     MainFrame::TOOL_DESIGN}) {
        frame->SetToolMode(mode);
        PumpEvents();
        ExpectRadioOn(frame, mode);
    }

    // Clicking the radio tool at offset i from ID_DESIGN_TOOL sets mode i.
    for (int id = MainFrame::ID_DESIGN_TOOL; id <= MainFrame::ID_BUTTON_TOOL; ++id) {
        Click(frame, id);
        EXPECT_EQ(frame->GetToolMode(), id - MainFrame::ID_DESIGN_TOOL);
    }
    // The canvas sets Design after drawing: the radio follows at the next update.
    frame->SetToolMode(MainFrame::TOOL_DESIGN);
    PumpEvents();
    ExpectRadioOn(frame, MainFrame::TOOL_DESIGN);
}

namespace
{
enum class Trigger
{
    CloseBox,    // a close event the frame may veto
    ForcedClose, // a close event it may not veto
    Exit         // the menu item "Exit"
};

// Whether a project is open when the close begins, and whether it has unsaved changes.
enum class Start
{
    NoProject,
    Unmodified,
    Modified
};

// How a Yes to the save question is made to fail; None lets the save succeed.
enum class Failure
{
    None,
    ReadOnlyFolder,
    FolderRemoved
};

struct CloseCase
{
    const char* name;
    Start start;
    Trigger trigger;
    int answer;      // to the save question; 0: no question expected
    Failure failure; // how the save is made to fail
    // Whether the frame must be destroyed by the end of the case.
    bool closes;
};

// One entry point for the three triggers, so a case can fire the same way twice.
void Fire(MainFrame* frame, Trigger trigger)
{
    switch (trigger) {
    case Trigger::CloseBox: frame->Close(false); break;
    case Trigger::ForcedClose: frame->Close(true); break;
    case Trigger::Exit: Choose(frame, "File", "Exit"); break;
    }
}
} // namespace

// Each case gets its frame from AppFrame() and must start with no project; a frame kept open by a
// veto is closed at the end of its case.
TEST_F(MainFrameTest, ClosePaths)
{
    // A failed save or a Cancel vetoes any close the frame may veto, and then nothing is written.
    // A forced close destroys the frame after any answer: Cancel with a forced close still closes.
    const std::vector<CloseCase> cases = {
        {"no project, close box", Start::NoProject, Trigger::CloseBox, 0, Failure::None, true},
        {"no project, exit", Start::NoProject, Trigger::Exit, 0, Failure::None, true},
        {"unmodified, close box", Start::Unmodified, Trigger::CloseBox, 0, Failure::None, true},
        {"unmodified, exit", Start::Unmodified, Trigger::Exit, 0, Failure::None, true},
        {"modified, No, close box", Start::Modified, Trigger::CloseBox, wxID_NO, Failure::None,
         true},
        {"modified, No, exit", Start::Modified, Trigger::Exit, wxID_NO, Failure::None, true},
        {"modified, Yes, saved, close box", Start::Modified, Trigger::CloseBox, wxID_YES,
         Failure::None, true},
        {"modified, Yes, saved, exit", Start::Modified, Trigger::Exit, wxID_YES, Failure::None,
         true},
        {"modified, Yes, read-only, close box", Start::Modified, Trigger::CloseBox, wxID_YES,
         Failure::ReadOnlyFolder, false},
        {"modified, Yes, read-only, exit", Start::Modified, Trigger::Exit, wxID_YES,
         Failure::ReadOnlyFolder, false},
        {"modified, Yes, folder removed, exit", Start::Modified, Trigger::Exit, wxID_YES,
         Failure::FolderRemoved, false},
        {"modified, Yes, read-only, forced close", Start::Modified, Trigger::ForcedClose, wxID_YES,
         Failure::ReadOnlyFolder, true},
        {"modified, Cancel, close box", Start::Modified, Trigger::CloseBox, wxID_CANCEL,
         Failure::None, false},
        {"modified, Cancel, exit", Start::Modified, Trigger::Exit, wxID_CANCEL, Failure::None,
         false},
        {"modified, Cancel, forced close", Start::Modified, Trigger::ForcedClose, wxID_CANCEL,
         Failure::None, true},
    };

    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        MainFrame* frame = AppFrame();
        ASSERT_FALSE(frame->GetProject());
        std::unique_ptr<OpenedDemo> demo;
        // The demo must open unmodified, so any change written comes from this case.
        if (c.start != Start::NoProject) {
            demo = std::make_unique<OpenedDemo>(frame);
            ASSERT_TRUE(frame->GetProject());
            ASSERT_FALSE(frame->GetProject()->IsModified());
        }
        if (c.start == Start::Modified) {
            // A renamed screen: its file and the project file change with a save.
            ScreenAt(frame->GetProject(), 2)->SetName("Third");
            frame->GetProject()->SetModified(true);
        }

        wxString folder = demo ? demo->Folder() : wxString();
        std::unique_ptr<ReadOnlyFolder> readOnly;
        if (c.failure == Failure::ReadOnlyFolder) {
            readOnly = std::make_unique<ReadOnlyFolder>(folder);
            ASSERT_TRUE(readOnly->IsOk());
        } else if (c.failure == Failure::FolderRemoved) {
            // The folder is moved away so the save finds no folder; the snapshot follows the moved
            // folder, which is moved back further down.
            const wxString moved = folder + "-moved";
            ASSERT_TRUE(wxRenameFile(folder, moved));
            folder = moved;
        }
        // The folder's files before the close, for comparison afterwards; an empty map when no
        // project is open.
        const auto before = demo ? Snapshot(folder) : std::map<std::string, std::string>();

        // The watch is bound before the trigger, so a deletion during the case is seen.
        DestroyWatch watch(frame);
        {
            ModalDialogScript dialogs;
            // An answer of 0 means no save question may be shown, so none is scripted.
            if (c.answer)
                dialogs.ExpectMessage("Do you want to save project?", "Project is not saved",
                                      c.answer);
            // A failed save adds an error message, worded by the demo from the system error text
            // for that failure.
            if (c.failure != Failure::None)
                dialogs.ExpectMessage(demo->SaveFailure(c.failure == Failure::ReadOnlyFolder
                                                            ? "Permission denied"
                                                            : "No such file or directory"),
                                      "Project is not saved", wxID_OK);
            Fire(frame, c.trigger);
            // Once more while the frame waits to be deleted: nothing more happens.
            if (c.closes)
                Fire(frame, c.trigger);
            EXPECT_TRUE(dialogs.VerifyAllUsed());
            // The save question must offer Yes, No and Cancel and be centred; the error must offer
            // only OK and be centred.
            for (const ModalDialogRecord& record : dialogs.GetRecords())
                EXPECT_EQ(record.style & (wxYES_NO | wxCANCEL | wxOK | wxCENTRE),
                          record.message.StartsWith("Do you") ? wxYES_NO | wxCANCEL | wxCENTRE
                                                              : wxOK | wxCENTRE);
        }
        // Pumping carries out any queued deletion of the frame.
        PumpEvents();

        const auto after = demo ? Snapshot(folder) : std::map<std::string, std::string>();
        // A successful save writes the renamed screen: the file Third-3.screen appears and the
        // project file contains "Third".
        if (c.answer == wxID_YES && c.failure == Failure::None) {
            EXPECT_NE(after, before);
            EXPECT_EQ(after.count("Third-3.screen"), 1u);
            EXPECT_NE(after.at("Demo.Mirvalo").find("Third"), std::string::npos);
        } else {
            EXPECT_EQ(after, before) << "nothing is written";
        }

        // Moves the folder back to where the demo placed it.
        if (c.failure == Failure::FolderRemoved) {
            ASSERT_TRUE(wxRenameFile(folder, demo->Folder()));
        }
        if (c.closes) {
            EXPECT_TRUE(watch.Destroyed());
            continue;
        }
        // The window stays with the project and its unsaved changes.
        EXPECT_FALSE(watch.Destroyed());
        // The frame is neither destroyed nor queued for deletion, so the close was truly vetoed.
        EXPECT_FALSE(PendingDelete(frame));
        EXPECT_TRUE(WaitUntilMapped(frame)) << "the window did not stay on the screen";
        EXPECT_TRUE(frame->IsShown());
        EXPECT_EQ(wxGetApp().GetTopWindow(), frame);
        ASSERT_TRUE(frame->GetProject());
        EXPECT_TRUE(frame->GetProject()->IsModified());
        EXPECT_EQ(frame->GetTitle(), "Mirvalo - *Demo");
        EXPECT_EQ(NotebookOf(frame)->GetPageCount(), 1u);

        // Leave without saving for the next case.
        readOnly.reset();
        // Answering No closes without saving, so nothing is written even in a read-only case.
        ModalDialogScript dialogs;
        dialogs.ExpectMessage("Do you want to save project?", "Project is not saved", wxID_NO);
        frame->Close();
        EXPECT_TRUE(dialogs.VerifyAllUsed());
        PumpEvents();
        EXPECT_TRUE(watch.Destroyed());
    }
}

// Menu accelerators are the toolkit's: only real key presses show which reach the frame.
TEST_F(MainFrameRealInput, AcceleratorsOfEnabledItemsReachTheirHandlers)
{
    MainFrame* frame = AppFrame();
    frame->SetFocus();
    // Without a window manager the keyboard follows the pointer.
    ASSERT_TRUE(RealInputStage(frame)
                    .Pointer(frame->GetScreenRect().GetPosition() + wxSize(400, 300))
                    .Ready());
    wxUIActionSimulator input;

    CommandProbe probe(frame);
    struct KeyCase
    {
        int key;
        int modifiers;
        const char* menu; // nullptr: nothing may arrive
        const char* item;
    };
    // Ctrl+S, T, G, Alt+S and the edit keys belong to items that are disabled with no project; of
    // these keys only New Project and Open are enabled.
    const std::vector<KeyCase> cases = {
        {'S', wxMOD_CONTROL, nullptr, nullptr},         {'T', wxMOD_CONTROL, nullptr, nullptr},
        {'G', wxMOD_CONTROL, nullptr, nullptr},         {'S', wxMOD_ALT, nullptr, nullptr},
        {'Z', wxMOD_CONTROL, nullptr, nullptr},         {'Y', wxMOD_CONTROL, nullptr, nullptr},
        {'X', wxMOD_CONTROL, nullptr, nullptr},         {'C', wxMOD_CONTROL, nullptr, nullptr},
        {'V', wxMOD_CONTROL, nullptr, nullptr},         {'A', wxMOD_CONTROL, nullptr, nullptr},
        {'N', wxMOD_CONTROL, "Project", "New Project"}, {'O', wxMOD_CONTROL, "File", "Open"},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(std::string(c.modifiers == wxMOD_ALT ? "Alt+" : "Ctrl+") + char(c.key));
        probe.m_ids.clear();
        ModalDialogScript dialogs;
        // "Open" and "New Project" show their dialogs: the sign that the frame's handler ran.
        if (c.item && std::string(c.item) == "Open")
            dialogs.Expect<wxFileDialog>(wxID_CANCEL);
        if (c.item && std::string(c.item) == "New Project")
            dialogs.Expect<NewProjectDialog>(wxID_CANCEL);
        input.Char(c.key, c.modifiers);
        if (!c.menu) {
            // A disabled key gives no event to wait for: 150 ms of pumping must bring no command.
            PumpFor(150);
            EXPECT_TRUE(probe.m_ids.empty());
            continue;
        }
        // The probe must see exactly one command with the item's id, and the handler's scripted
        // dialog must then be shown and cancelled.
        EXPECT_TRUE(PumpUntil([&] { return !probe.m_ids.empty(); }, 2000));
        EXPECT_EQ(probe.m_ids, std::vector<int>{MenuId(frame, c.menu, c.item)});
        EXPECT_TRUE(PumpUntil([&] { return dialogs.GetUnusedCount() == 0; }, 2000));
    }

    DestroyWatch watch(frame);
    // Exit destroys the frame and its bindings with it, so the probe must not unbind when it is
    // destroyed.
    probe.Forget();
    // Alt+X is Exit's accelerator; with no project open the frame closes without a question.
    input.Char('X', wxMOD_ALT);
    EXPECT_TRUE(PumpUntil([&] { return watch.Destroyed(); }, 2000));
}

// A page closed by a middle click on its tab must drop the tree item's panel, so opening that
// screen again makes a new page.
TEST_F(MainFrameRealInput, APageClosedByItsTabIsMadeAnew)
{
    MainFrame* frame = AppFrame();
    OpenedDemo demo(frame);
    wxAuiNotebook* notebook = NotebookOf(frame);
    wxWindow* first = notebook->GetPage(0);
    OpenPageOf(frame, 1);
    ASSERT_EQ(notebook->GetPageCount(), 2u);
    ASSERT_TRUE(ShowOnScreen(frame));

    DestroyWatch watch(first);
    // The first tab starts at the notebook's top left corner; a middle click closes it.
    wxUIActionSimulator input;
    input.MouseMove(notebook->GetScreenPosition() + wxSize(20, notebook->GetTabCtrlHeight() / 2));
    PumpFor(100);
    input.MouseClick(wxMOUSE_BTN_MIDDLE);
    // Asserted, since the checks that follow assume the first page is gone.
    ASSERT_TRUE(PumpUntil([&] { return watch.Destroyed(); }, 2000));
    EXPECT_EQ(notebook->GetPageCount(), 1u);
    const wxTreeItemId item = ScreenItems(frame)[0];
    EXPECT_FALSE(DataOf(frame, item)->GetPanel());

    // The new page is added after the remaining one and becomes the selected page.
    wxWindow* again = OpenPageOf(frame, 0);
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(notebook->GetPageCount(), 2u);
    EXPECT_EQ(notebook->GetPage(notebook->GetSelection()), again);
    EXPECT_EQ(DataOf(frame, item)->GetPanel(), again);
}
