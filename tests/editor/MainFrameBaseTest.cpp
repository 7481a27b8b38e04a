/*
 * Tests the generated main-frame form on its own. CountingFrame exposes the form's protected
 * members and overrides each handler with one that counts calls by name in m_calls. BareFrame
 * leaves the handlers as the form defines them. Menus() lists each menu item's label, accelerator,
 * art, start state and handler names. The tests walk that table against the real menu bar, send
 * each bound event straight through ProcessEvent, and check that no handler runs while the frame
 * is being destroyed. The RealInput tests show the frame, drive it with simulated keys and clicks,
 * and pump events until the expected count appears or a timeout passes.
 */
#include "editor/forms/MainFrameBase.h"
#include "tests/editor/EventsAtDestroy.h"
#include "tests/support/EventPump.h"
#include "tests/support/RealInputStage.h"
#include "tests/support/SameImage.h"

#include <gtest/gtest.h>

#include <wx/accel.h>
#include <wx/app.h>
#include <wx/display.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/uiaction.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Opens the form the way the main frame does and counts every handler call.
class CountingFrame : public MainFrameBase
{
public:
    // A parentless 800 x 600 frame with the default frame style plus tab traversal; the title,
    // size and centring checks below come from these arguments.
    CountingFrame()
        : MainFrameBase(nullptr, wxID_ANY, _("Mirvalo"), wxDefaultPosition, wxSize(800, 600),
                        wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL)
    {
    }

    // Maps a handler name to its number of calls; the tests clear it before each event, so a count
    // of 1 means exactly one call for that event.
    std::map<std::string, int> m_calls;

    using MainFrameBase::m_addScreenItem;
    using MainFrameBase::m_auiManager;
    using MainFrameBase::m_copyItem;
    using MainFrameBase::m_cutItem;
    using MainFrameBase::m_editMenu;
    using MainFrameBase::m_fileMenu;
    using MainFrameBase::m_generateHtmlItem;
    using MainFrameBase::m_generateImagesItem;
    using MainFrameBase::m_generateMenu;
    using MainFrameBase::m_helpMenu;
    using MainFrameBase::m_menuBar;
    using MainFrameBase::m_notebook;
    using MainFrameBase::m_pasteItem;
    using MainFrameBase::m_projectMenu;
    using MainFrameBase::m_saveItem;
    using MainFrameBase::m_simulateItem;
    using MainFrameBase::m_simulationMenu;

protected:
// Each use defines an override that turns its own name into the key with #name, so the keys match
// the command and update strings in Menus(); the macro is undefined after the list so it stays
// local to this class.
#define COUNTED(name, Event)                                                                       \
    void name(Event&) override                                                                     \
    {                                                                                              \
        ++m_calls[#name];                                                                          \
    }
    // A bound handler missing from this list would run the base version and leave no count, so
    // EveryBindingReachesItsOverriddenHandlerOnce would fail for it.
    COUNTED(OnCloseFrame, wxCloseEvent)
    COUNTED(OnIdle, wxIdleEvent)
    COUNTED(OnOpen, wxCommandEvent)
    COUNTED(OnSave, wxCommandEvent)
    COUNTED(OnExit, wxCommandEvent)
    COUNTED(OnUndo, wxCommandEvent)
    COUNTED(OnUpdateUndo, wxUpdateUIEvent)
    COUNTED(OnRedo, wxCommandEvent)
    COUNTED(OnUpdateRedo, wxUpdateUIEvent)
    COUNTED(OnCut, wxCommandEvent)
    COUNTED(OnUpdateCut, wxUpdateUIEvent)
    COUNTED(OnCopy, wxCommandEvent)
    COUNTED(OnUpdateCopy, wxUpdateUIEvent)
    COUNTED(OnPaste, wxCommandEvent)
    COUNTED(OnUpdatePaste, wxUpdateUIEvent)
    COUNTED(OnSelectAll, wxCommandEvent)
    COUNTED(OnUpdateSelectAll, wxUpdateUIEvent)
    COUNTED(OnAlignLeft, wxCommandEvent)
    COUNTED(OnUpdateAlign, wxUpdateUIEvent)
    COUNTED(OnAlignRight, wxCommandEvent)
    COUNTED(OnAlignTop, wxCommandEvent)
    COUNTED(OnAlignBottom, wxCommandEvent)
    COUNTED(OnNewProject, wxCommandEvent)
    COUNTED(OnAddScreen, wxCommandEvent)
    COUNTED(OnGenerateHtml, wxCommandEvent)
    COUNTED(OnGenerateImages, wxCommandEvent)
    COUNTED(OnSimulate, wxCommandEvent)
    COUNTED(OnAbout, wxCommandEvent)
    COUNTED(OnNotebookPageClose, wxAuiNotebookEvent)
#undef COUNTED
};

// The form alone, as built without a subclass.
class BareFrame : public MainFrameBase
{
public:
    // Same arguments as CountingFrame but no overrides, so events reach only what MainFrameBase
    // itself does with them.
    BareFrame()
        : MainFrameBase(nullptr, wxID_ANY, _("Mirvalo"), wxDefaultPosition, wxSize(800, 600),
                        wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL)
    {
    }
    using MainFrameBase::m_notebook;
};

// One row of the expected menu; rows are in menu order because the tests pair row i with
// FindItemByPosition(i).
struct ItemCase
{
    const char* text;  // nullptr: a separator
    const char* accel; // "" when the item has none
    const char* art;   // "" when the item gets no bitmap
    // The state right after construction, before any update event has run.
    bool enabled;
    const char* command; // handler of wxEVT_MENU
    const char* update;  // handler of wxEVT_UPDATE_UI, "" when none
};

// A top-level menu; its index in Menus() must equal its position in the menu bar.
struct MenuCase
{
    const char* title;
    std::vector<ItemCase> items;
};

// Built once on first call and kept for the process; the order of menus and items, separators
// included, is the order the bar must have.
const std::vector<MenuCase>& Menus()
{
    // For example, Select All has an accelerator but no art, so it must have no bitmap; the Align
    // items have neither, so their full label is the bare text.
    static const std::vector<MenuCase> menus = {
        {"File",
         {{"Open", "Ctrl+O", wxART_FILE_OPEN, true, "OnOpen", ""},
          {"Save", "Ctrl+S", wxART_FILE_SAVE, false, "OnSave", ""},
          {nullptr, "", "", false, "", ""},
          {"Exit", "Alt+X", wxART_QUIT, true, "OnExit", ""}}},
        {"Edit",
         {{"Undo", "Ctrl+Z", wxART_UNDO, false, "OnUndo", "OnUpdateUndo"},
          {"Redo", "Ctrl+Y", wxART_REDO, false, "OnRedo", "OnUpdateRedo"},
          {nullptr, "", "", false, "", ""},
          {"Cut", "Ctrl+X", wxART_CUT, false, "OnCut", "OnUpdateCut"},
          {"Copy", "Ctrl+C", wxART_COPY, false, "OnCopy", "OnUpdateCopy"},
          {"Paste", "Ctrl+V", wxART_PASTE, false, "OnPaste", "OnUpdatePaste"},
          {nullptr, "", "", false, "", ""},
          {"Select All", "Ctrl+A", "", false, "OnSelectAll", "OnUpdateSelectAll"},
          {nullptr, "", "", false, "", ""},
          {"Align Left", "", "", false, "OnAlignLeft", "OnUpdateAlign"},
          {"Align Right", "", "", false, "OnAlignRight", "OnUpdateAlign"},
          {"Align Top", "", "", false, "OnAlignTop", "OnUpdateAlign"},
          {"Align Bottom", "", "", false, "OnAlignBottom", "OnUpdateAlign"}}},
        {"Project",
         {{"New Project", "Ctrl+N", wxART_NEW, true, "OnNewProject", ""},
          {"Add Screen", "Ctrl+T", wxART_ADD_BOOKMARK, false, "OnAddScreen", ""}}},
        {"Generate",
         {{"Generate HTML", "Ctrl+G", wxART_NORMAL_FILE, false, "OnGenerateHtml", ""},
          {"Generate Images", "", "", false, "OnGenerateImages", ""}}},
        {"Simulation", {{"Simulate", "Alt+S", wxART_EXECUTABLE_FILE, false, "OnSimulate", ""}}},
        {"Help", {{"About", "", wxART_TIP, true, "OnAbout", ""}}},
    };
    return menus;
}

// Finds the id by menu title and item label, then the item by id; it returns nullptr when either
// lookup fails.
wxMenuItem* FindItem(wxMenuBar* bar, const wxString& menu, const wxString& text)
{
    const int id = bar->FindMenuItem(menu, text);
    return id == wxNOT_FOUND ? nullptr : bar->FindItem(id);
}

// The command handlers among the calls; idle and update events come with every pump.
std::map<std::string, int> Commands(const std::map<std::string, int>& calls)
{
    std::map<std::string, int> commands;
    // rfind with position 0 can only match at the start, so it works as a prefix test: OnUpdateCut
    // is dropped and OnCut is kept.
    for (const auto& [handler, count] : calls)
        if (handler != "OnIdle" && handler.rfind("OnUpdate", 0) != 0)
            commands[handler] = count;
    return commands;
}

// Returns the frame in a unique_ptr whose deleter is a plain delete, so each test's frame is
// destroyed at scope end without going through Close.
template <class Frame>
std::unique_ptr<Frame, void (*)(Frame*)> Open()
{
    return {new Frame, [](Frame* frame) { delete frame; }};
}
} // namespace

// Checks every menu and item in Menus() against the built bar, position by position.
TEST(MainFrameBase, EveryMenuItemHasItsLabelAcceleratorBitmapAndStartState)
{
    auto frame = Open<CountingFrame>();
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_EQ(bar, frame->m_menuBar);
    // The counts are asserted first so the indexed lookups below cannot run past the end of a
    // menu.
    ASSERT_EQ(bar->GetMenuCount(), Menus().size());

    for (size_t m = 0; m < Menus().size(); ++m) {
        const MenuCase& menuCase = Menus()[m];
        SCOPED_TRACE(menuCase.title);
        EXPECT_EQ(bar->GetMenuLabel(m), menuCase.title);
        wxMenu* menu = bar->GetMenu(m);
        ASSERT_EQ(menu->GetMenuItemCount(), menuCase.items.size());

        for (size_t i = 0; i < menuCase.items.size(); ++i) {
            const ItemCase& c = menuCase.items[i];
            wxMenuItem* item = menu->FindItemByPosition(i);
            // A separator row only checks the item's kind; it has no label, accelerator or handler
            // to compare.
            if (!c.text) {
                EXPECT_TRUE(item->IsSeparator()) << "position " << i;
                continue;
            }
            SCOPED_TRACE(c.text);
            // For Open the full label must be "Open\tCtrl+O" and GetItemLabelText must give back
            // "Open"; for Align Left, with no accelerator, both must be "Align Left".
            const wxString accel = c.accel;
            EXPECT_EQ(item->GetItemLabel(),
                      accel.empty() ? wxString(c.text) : c.text + wxString('\t') + accel);
            EXPECT_EQ(item->GetItemLabelText(), c.text);
            // GetAccel returns a new entry that the caller owns, or null when the label has none;
            // the unique_ptr frees it, and a null entry compares as the empty string.
            std::unique_ptr<wxAcceleratorEntry> entry(item->GetAccel());
            EXPECT_EQ(entry ? entry->ToRawString() : wxString(), accel);
            EXPECT_EQ(item->IsEnabled(), c.enabled);
            EXPECT_EQ(item->GetKind(), wxITEM_NORMAL);
            EXPECT_TRUE(item->GetHelp().empty());
            EXPECT_FALSE(item->GetSubMenu());
            // The frame binds the toolbar's tool ids 0 to 8 for wxEVT_MENU too.
            EXPECT_TRUE(item->GetId() < 0 || item->GetId() > 8) << item->GetId();

            // A row with no art expects no bitmap at all; otherwise the item must carry the same
            // pixels the art provider gives at menu size.
            const wxString art = c.art;
            const wxBitmap expected =
                art.empty() ? wxNullBitmap : wxArtProvider::GetBitmap(art, wxART_MENU);
            EXPECT_TRUE(!art.empty() == item->GetBitmap().IsOk());
            EXPECT_TRUE(SameBitmap(item->GetBitmap(), expected));
        }
    }
}

// Each member the form keeps must point at the object the bar holds, so code that enables items
// through these members changes the ones the user sees.
TEST(MainFrameBase, MembersPointAtTheirMenusAndItems)
{
    auto frame = Open<CountingFrame>();
    wxMenuBar* bar = frame->m_menuBar;
    const std::vector<wxMenu*> menus = {frame->m_fileMenu,       frame->m_editMenu,
                                        frame->m_projectMenu,    frame->m_generateMenu,
                                        frame->m_simulationMenu, frame->m_helpMenu};
    // The member list is in the bar's order, File through Help.
    for (size_t m = 0; m < menus.size(); ++m)
        EXPECT_EQ(menus[m], bar->GetMenu(m)) << m;

    const std::vector<std::pair<wxMenuItem*, wxMenuItem*>> items = {
        {frame->m_saveItem, FindItem(bar, "File", "Save")},
        {frame->m_cutItem, FindItem(bar, "Edit", "Cut")},
        {frame->m_copyItem, FindItem(bar, "Edit", "Copy")},
        {frame->m_pasteItem, FindItem(bar, "Edit", "Paste")},
        {frame->m_addScreenItem, FindItem(bar, "Project", "Add Screen")},
        {frame->m_generateHtmlItem, FindItem(bar, "Generate", "Generate HTML")},
        {frame->m_generateImagesItem, FindItem(bar, "Generate", "Generate Images")},
        {frame->m_simulateItem, FindItem(bar, "Simulation", "Simulate")},
    };
    // The first check tells an item missing from the bar apart from one that exists but is not the
    // member's.
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_TRUE(items[i].second) << i;
        EXPECT_EQ(items[i].first, items[i].second) << i;
    }
}

// Checks the frame as constructed and not yet shown: its title and size, its centring on its
// display, and the notebook as the only pane, fixed in the centre.
TEST(MainFrameBase, FrameIsCentredWithAnEmptyNotebookAsTheCentrePane)
{
    auto frame = Open<CountingFrame>();
    EXPECT_EQ(frame->GetTitle(), "Mirvalo");
    EXPECT_EQ(frame->GetSize(), wxSize(800, 600));
    EXPECT_FALSE(frame->IsShown());
    EXPECT_EQ(frame->GetMinSize(), wxDefaultSize);
    EXPECT_EQ(frame->GetMaxSize(), wxDefaultSize);

    // The frame's top left plus half of 800 x 600 must lie within one pixel of the middle of its
    // display's client area, which allows for halves that round down.
    const wxRect screen = wxDisplay(frame.get()).GetClientArea();
    const wxPoint centre = frame->GetRect().GetPosition() + wxSize(400, 300);
    const wxPoint screenCentre = screen.GetPosition() + screen.GetSize() / 2;
    EXPECT_NEAR(centre.x, screenCentre.x, 1);
    EXPECT_NEAR(centre.y, screenCentre.y, 1);

    wxAuiNotebook* notebook = frame->m_notebook;
    ASSERT_TRUE(notebook);
    EXPECT_EQ(notebook->GetParent(), frame.get());
    EXPECT_EQ(notebook->GetPageCount(), 0u);
    // Only the default notebook bits and the border bits are compared, so other style bits set by
    // the toolkit do not matter; the border must be none.
    const long style = wxAUI_NB_DEFAULT_STYLE | wxBORDER_NONE;
    EXPECT_EQ(notebook->GetWindowStyleFlag() & (style | wxBORDER_MASK), style);

    wxAuiManager& manager = frame->m_auiManager;
    EXPECT_EQ(manager.GetManagedWindow(), frame.get());
    EXPECT_EQ(manager.GetFlags(), unsigned(wxAUI_MGR_DEFAULT));
    // Exactly one pane, so the notebook is the only one that GetPane can find below.
    ASSERT_EQ(manager.GetAllPanes().GetCount(), 1u);
    const wxAuiPaneInfo& pane = manager.GetPane(notebook);
    ASSERT_TRUE(pane.IsOk());
    EXPECT_EQ(pane.dock_direction, wxAUI_DOCK_CENTRE);
    EXPECT_FALSE(pane.HasCaption());
    EXPECT_FALSE(pane.HasCloseButton() || pane.HasMaximizeButton() || pane.HasMinimizeButton() ||
                 pane.HasPinButton());
    // The pane can be neither moved, floated nor docked elsewhere, but it keeps its border and can
    // be resized.
    EXPECT_FALSE(pane.IsMovable() || pane.IsFloatable() || pane.IsDockable());
    EXPECT_TRUE(pane.HasBorder());
    EXPECT_TRUE(pane.IsResizable());
}

TEST(MainFrameBase, EveryBindingReachesItsOverriddenHandlerOnce)
{
    auto frame = Open<CountingFrame>();
    wxMenuBar* bar = frame->m_menuBar;
    std::map<std::string, int> expected;

    // Clears the counts and processes the event synchronously. With an empty handler name nothing
    // may count; otherwise the event must be handled and the counts must equal exactly {handler:
    // 1}, so a second binding or a call into a neighbouring handler fails.
    auto send = [&](wxEvent& event, wxEvtHandler* target, const std::string& handler) {
        frame->m_calls.clear();
        const bool handled = target->ProcessEvent(event);
        if (handler.empty()) {
            EXPECT_TRUE(frame->m_calls.empty());
        } else {
            EXPECT_TRUE(handled);
            EXPECT_EQ(frame->m_calls, (std::map<std::string, int>{{handler, 1}}));
        }
    };

    wxCloseEvent close(wxEVT_CLOSE_WINDOW, frame->GetId());
    close.SetEventObject(frame.get());
    send(close, frame->GetEventHandler(), "OnCloseFrame");

    wxIdleEvent idle;
    idle.SetEventObject(frame.get());
    send(idle, frame->GetEventHandler(), "OnIdle");

    // Separators are skipped. Each item gets a menu command and then an update with its id: Cut
    // must give OnCut and then OnUpdateCut, while Open's update has no handler name and must count
    // nothing.
    for (size_t m = 0; m < Menus().size(); ++m) {
        for (size_t i = 0; i < Menus()[m].items.size(); ++i) {
            const ItemCase& c = Menus()[m].items[i];
            if (!c.text)
                continue;
            SCOPED_TRACE(c.text);
            const int id = bar->GetMenu(m)->FindItemByPosition(i)->GetId();
            wxCommandEvent command(wxEVT_MENU, id);
            command.SetEventObject(frame.get());
            send(command, frame->GetEventHandler(), c.command);
            wxUpdateUIEvent update(id);
            update.SetEventObject(frame.get());
            send(update, frame->GetEventHandler(), c.update);
        }
    }

    // The page-close event is processed by the notebook's own handler chain, not the frame's.
    wxAuiNotebookEvent pageClose(wxEVT_AUINOTEBOOK_PAGE_CLOSE, frame->m_notebook->GetId());
    pageClose.SetEventObject(frame->m_notebook);
    send(pageClose, frame->m_notebook->GetEventHandler(), "OnNotebookPageClose");

    // An id that no item has reaches no handler.
    wxCommandEvent stray(wxEVT_MENU, 5);
    stray.SetEventObject(frame.get());
    send(stray, frame->GetEventHandler(), "");
}

TEST(MainFrameBase, NoHandlerRunsOnceTheFrameIsGoing)
{
    // Each of these reaches its handler while the frame lives (see
    // EveryBindingReachesItsOverriddenHandlerOnce): the close, the idle time, and a command
    // and an update of every menu item; and the notebook's page close.
    CountingFrame* frame = new CountingFrame;
    // The frame's events when its notebook goes, the notebook's when the frame's own
    // destroy event comes.
    EventsAtDestroy onFrame(frame->m_notebook);
    // The close event carries the frame's id and object, as one from the window system would.
    wxCloseEvent close(wxEVT_CLOSE_WINDOW, frame->GetId());
    close.SetEventObject(frame);
    onFrame.Add(frame, close);
    onFrame.Add(frame, wxIdleEvent());
    wxMenuBar* bar = frame->GetMenuBar();
    for (size_t m = 0; m < bar->GetMenuCount(); ++m) {
        for (wxMenuItem* item : bar->GetMenu(m)->GetMenuItems()) {
            if (item->IsSeparator())
                continue;
            onFrame.Add(frame, CommandOf(frame, wxEVT_MENU, item->GetId()));
            wxUpdateUIEvent update(item->GetId());
            update.SetEventObject(frame);
            onFrame.Add(frame, update);
        }
    }
    EventsAtDestroy onNotebook(frame);
    wxAuiNotebookEvent pageClose(wxEVT_AUINOTEBOOK_PAGE_CLOSE, frame->m_notebook->GetId());
    pageClose.SetEventObject(frame->m_notebook);
    onNotebook.Add(frame->m_notebook, pageClose);
    // Deleting directly, not through Close, destroys the frame and its notebook within this call.
    delete frame;

    EXPECT_TRUE(onFrame.Seen());
    EXPECT_TRUE(onNotebook.Seen());
}

// Without overrides no item's command is handled, yet closing still destroys the frame.
TEST(MainFrameBase, WithoutSubclassCommandsDoNothingAndClosingDestroysTheFrame)
{
    BareFrame* frame = new BareFrame;
    wxMenuBar* bar = frame->GetMenuBar();
    for (size_t m = 0; m < bar->GetMenuCount(); ++m) {
        wxMenu* menu = bar->GetMenu(m);
        for (size_t i = 0; i < menu->GetMenuItemCount(); ++i) {
            wxMenuItem* item = menu->FindItemByPosition(i);
            if (item->IsSeparator())
                continue;
            wxCommandEvent command(wxEVT_MENU, item->GetId());
            command.SetEventObject(frame);
            // False means that no handler claimed the event.
            EXPECT_FALSE(frame->ProcessWindowEvent(command)) << item->GetItemLabelText();
        }
    }

    // Skip lets the rest of the destroy processing go on; the flag only records that the event
    // came.
    bool destroyed = false;
    frame->Bind(wxEVT_DESTROY, [&destroyed](wxWindowDestroyEvent& event) {
        event.Skip();
        destroyed = true;
    });
    // Close returns true when the close is not vetoed. The frame is not deleted at once, so
    // pending events and one idle pass run before the flag is checked.
    EXPECT_TRUE(frame->Close());
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
    EXPECT_TRUE(destroyed);
}

// Menu accelerators are handled by the toolkit, from the item labels: only real key presses
// show that the enabled items' keys arrive and the disabled items' keys do not.
TEST(MainFrameBaseRealInput, AcceleratorsReachOnlyTheEnabledItems)
{
    auto frame = Open<CountingFrame>();
    // Shown and focused so that the simulated keys reach this frame's menu bar.
    frame->Show();
    frame->SetFocus();
    // Without a window manager the keyboard follows the pointer.
    ASSERT_TRUE(RealInputStage(frame.get())
                    .Pointer(frame->GetScreenRect().GetPosition() + wxSize(400, 300))
                    .Ready());
    wxUIActionSimulator input;

    // handler names the one command expected, or is empty when the key's item is disabled at
    // start.
    struct KeyCase
    {
        int key;
        int modifiers;
        const char* handler; // "" when nothing may run
    };
    // Open, Exit and New Project are enabled at construction and must each run once. Save
    // (Ctrl+S), Add Screen (Ctrl+T), Generate HTML (Ctrl+G), Simulate (Alt+S) and Undo (Ctrl+Z)
    // are disabled and must run nothing.
    const std::vector<KeyCase> cases = {
        {'O', wxMOD_CONTROL, "OnOpen"},
        {'X', wxMOD_ALT, "OnExit"},
        {'N', wxMOD_CONTROL, "OnNewProject"},
        {'S', wxMOD_CONTROL, ""},
        {'T', wxMOD_CONTROL, ""},
        {'G', wxMOD_CONTROL, ""},
        {'S', wxMOD_ALT, ""},
        {'Z', wxMOD_CONTROL, ""},
    };
    for (const KeyCase& c : cases) {
        // The trace names the key the way the accelerator prints it, for example Ctrl+O.
        SCOPED_TRACE(
            wxAcceleratorEntry(c.modifiers == wxMOD_ALT ? wxACCEL_ALT : wxACCEL_CTRL, c.key)
                .ToRawString()
                .ToStdString());
        frame->m_calls.clear();
        input.Char(c.key, c.modifiers);
        const std::string handler = c.handler;
        if (handler.empty()) {
            // A disabled key gives no event to wait for, so events are pumped for a fixed 150 ms;
            // Commands drops the idle and update counts that the pump itself causes.
            PumpFor(150);
            EXPECT_TRUE(Commands(frame->m_calls).empty());
        } else {
            // Waits up to 2000 ms for the first command, then requires it to be the only command
            // and counted once.
            EXPECT_TRUE(PumpUntil([&] { return !Commands(frame->m_calls).empty(); }, 2000));
            EXPECT_EQ(Commands(frame->m_calls), (std::map<std::string, int>{{handler, 1}}));
        }
    }
}

// Adds two pages with the first selected; a middle click on the first tab must go through the
// override and destroy that page.
TEST(MainFrameBaseRealInput, MiddleClickOnATabClosesAndDestroysItsPage)
{
    auto frame = Open<CountingFrame>();
    wxAuiNotebook* notebook = frame->m_notebook;
    wxWindow* first = new wxPanel(notebook);
    wxWindow* second = new wxPanel(notebook);
    notebook->AddPage(first, "First", true);
    notebook->AddPage(second, "Second", false);
    bool firstDestroyed = false;
    // Skip keeps the page's own destroy processing going; the flag only records the event.
    first->Bind(wxEVT_DESTROY, [&firstDestroyed](wxWindowDestroyEvent& event) {
        event.Skip();
        firstDestroyed = true;
    });
    frame->Show();
    ASSERT_TRUE(RealInputStage(frame.get()).Ready());

    // The first tab starts at the notebook's top left corner.
    const wxPoint tab =
        notebook->GetScreenPosition() + wxSize(20, notebook->GetTabCtrlHeight() / 2);
    wxUIActionSimulator input;
    // The pointer is moved first and events pumped so the tab control sees the hover before the
    // click.
    input.MouseMove(tab);
    PumpFor(100);
    input.MouseClick(wxMOUSE_BTN_MIDDLE);

    // The count shows the close went through OnNotebookPageClose, and the destroyed page shows the
    // notebook then removed the page, since the override only counts.
    EXPECT_TRUE(PumpUntil([&] { return firstDestroyed; }, 2000));
    EXPECT_EQ(frame->m_calls["OnNotebookPageClose"], 1);
    // Only the second page remains, now at index 0.
    ASSERT_EQ(notebook->GetPageCount(), 1u);
    EXPECT_EQ(notebook->GetPage(0), second);
}
