#ifndef MIRVALO_TESTS_EDITOR_TREE_TREETESTSUPPORT_H
#define MIRVALO_TESTS_EDITOR_TREE_TREETESTSUPPORT_H

#include "editor/grid/Propgrid.h"
#include "editor/tree/TreeCtrl.h"
#include "editor/tree/TreeItem.h"
#include "editor/canvas/WorkPanel.h"
#include "model/CommonShapeData.h"
#include "shapelib/wxSFDiagramManager.h"
#include "tests/editor/AppFrame.h"
#include "tests/support/ShapeDataOf.h"
#include "tests/editor/EventsAtDestroy.h"

#include <wx/menu.h>
#include <wx/propgrid/property.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <dlfcn.h>

#include <functional>
#include <vector>

// A copy of the demo project ("Übersicht", "Menu page", "Screen 3"; index screen 1), whose
// project file `edit` may change first, opened in the frame with "Open".
class OpenedProject
{
public:
    OpenedProject(MainFrame* frame, const std::function<void(wxString&)>& edit)
    {
        CopyDemoProject(m_dir);
        const std::string bytes = m_dir.ReadFile(ProjectFile());
        wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
        edit(text);
        EXPECT_TRUE(m_dir.WriteFile("Demo.Mirvalo", std::string(text.utf8_str())));

        ModalDialogScript dialogs;
        dialogs.ExpectFile(ProjectFile());
        Choose(frame, "File", "Open");
        EXPECT_TRUE(dialogs.VerifyAllUsed());
        EXPECT_TRUE(frame->GetProject()) << "the edited copy of the demo project did not open";
        PumpEvents();
    }

    wxString ProjectFile() const { return m_dir.Path("Demo.Mirvalo"); }

private:
    TempDir m_dir;
};

// Project-file edits for OpenedProject.
inline std::function<void(wxString&)> WithIndexScreen(int id)
{
    return [id](wxString& text) {
        const wxString property = "<property name=\"index-screen-id\" type=\"int\">";
        EXPECT_EQ(text.Replace(property + "1<", property + wxString::Format("%d<", id)), 1u);
    };
}

inline std::function<void(wxString&)> WithoutScreens()
{
    return [](wxString& text) {
        const wxString open = "<object type=\"Screen\">";
        const wxString close = "</object>";
        for (size_t start = text.find(open); start != wxString::npos; start = text.find(open)) {
            const size_t end = text.find(close, start);
            ASSERT_NE(end, wxString::npos);
            text.erase(start, end + close.length() - start);
        }
    };
}

inline std::vector<wxTreeItemId> ChildItems(wxTreeCtrl* tree, const wxTreeItemId& parent)
{
    std::vector<wxTreeItemId> items;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(parent, cookie); child.IsOk();
         child = tree->GetNextChild(parent, cookie))
        items.push_back(child);
    return items;
}

inline std::vector<wxString> ChildLabels(wxTreeCtrl* tree, const wxTreeItemId& parent)
{
    std::vector<wxString> labels;
    for (const wxTreeItemId& item : ChildItems(tree, parent))
        labels.push_back(tree->GetItemText(item));
    return labels;
}

inline TreeItem* DataOf(wxTreeCtrl* tree, const wxTreeItemId& item)
{
    return item.IsOk() ? static_cast<TreeItem*>(tree->GetItemData(item)) : nullptr;
}

// Screen item n (0-based) below the root.
inline wxTreeItemId ScreenItem(wxTreeCtrl* tree, size_t n)
{
    const auto items = ChildItems(tree, tree->GetRootItem());
    return n < items.size() ? items[n] : wxTreeItemId();
}

inline std::vector<wxSFShapeBase*> TopShapes(Screen* screen)
{
    std::vector<wxSFShapeBase*> shapes;
    for (xsSerializable* child : screen->GetDiagramManager()->GetRootItem()->GetChildrenList())
        if (auto* shape = dynamic_cast<wxSFShapeBase*>(child))
            shapes.push_back(shape);
    return shapes;
}

inline wxString NameOf(wxSFShapeBase* shape)
{
    CommonShapeData* data = ShapeDataOf(shape);
    return data ? data->GetName() : wxString("<no data>");
}

// Sends a tree event for the item as the control does for the user's action.
inline bool SendTreeEvent(wxTreeCtrl* tree, wxEventType type, const wxTreeItemId& item)
{
    wxTreeEvent event(type, tree, item);
    return tree->ProcessWindowEvent(event);
}

// Commits a value into the grid's row as the user does; false when the grid took none.
inline bool CommitGridValue(Propgrid* grid, const wxString& name, const wxVariant& value)
{
    wxPGProperty* property = grid->GetPropertyByName(name);
    EXPECT_TRUE(property) << "no property " << name;
    const bool changed = property && grid->ChangePropertyValue(property, value);
    PumpEvents();
    return changed;
}

// The frame's selected page shows the item's screen, and the tree's selection and the grid
// show the item with that page.
inline ::testing::AssertionResult ShownOnSelectedPage(MainFrame* frame, const wxTreeItemId& item)
{
    TreeCtrl* tree = frame->GetTreeCtrl();
    const auto label = [tree](const wxTreeItemId& item) {
        return item.IsOk() ? tree->GetItemText(item) : wxString("no item");
    };
    const PropgridSelection& shown = frame->GetPropgrid()->GetPropgridSelection();
    WorkPanel* page = frame->GetSelectedPage();
    const TreeItem* data = DataOf(tree, item);
    if (!page || !data)
        return ::testing::AssertionFailure() << "no page selected, or no item";
    if (page->GetScreen() != data->GetScreen())
        return ::testing::AssertionFailure()
               << "the selected page shows " << page->GetScreen()->GetName() << ", the item is of "
               << data->GetScreen()->GetName();
    if (tree->GetSelection() != item)
        return ::testing::AssertionFailure() << "the tree selects " << label(tree->GetSelection());
    if (shown.GetItem() != item || shown.GetScreen() != data->GetScreen() ||
        shown.GetShape() != data->GetShape() || shown.GetPanel() != page)
        return ::testing::AssertionFailure()
               << "the grid shows " << label(shown.GetItem()) << " of "
               << (shown.GetScreen() ? shown.GetScreen()->GetName() : wxString("nothing"));
    return ::testing::AssertionSuccess();
}

// The application's frame with the windows that show its pages.
class FrameWithPages : public AppFrameTest
{
protected:
    TreeCtrl* Tree() { return m_frame->GetTreeCtrl(); }
    Propgrid* Grid() { return m_frame->GetPropgrid(); }
    PropgridSelection& Shown() { return Grid()->GetPropgridSelection(); }
    wxAuiNotebook* Notebook() { return NotebookOf(m_frame); }
    WorkPanel* PageAt(size_t index) { return dynamic_cast<WorkPanel*>(Notebook()->GetPage(index)); }

    MainFrame* m_frame = AppFrame();
};

// Answers the tree's popup menus: each one that opens is recorded and, from a timer that runs
// inside the popup's own loop, optionally chosen ("Delete") and then closed. With real keys
// the choice is made as the user makes it (Down, Return); the popup is closed by force only
// when the keys did not close it.
class PopupDriver : public wxEvtHandler
{
public:
    explicit PopupDriver(wxWindow* window) : m_window(window), m_timer(this)
    {
        m_window->Bind(wxEVT_MENU_OPEN, &PopupDriver::OnMenuOpen, this);
        m_window->Bind(wxEVT_MENU_CLOSE, &PopupDriver::OnMenuClose, this);
        Bind(wxEVT_TIMER, &PopupDriver::OnTimer, this);
    }
    ~PopupDriver() override
    {
        m_timer.Stop();
        Unbind(wxEVT_TIMER, &PopupDriver::OnTimer, this);
        m_window->Unbind(wxEVT_MENU_CLOSE, &PopupDriver::OnMenuClose, this);
        m_window->Unbind(wxEVT_MENU_OPEN, &PopupDriver::OnMenuOpen, this);
    }

    // Whether the popups that open from now on get their "Delete" chosen before they close.
    void SetChoose(bool choose) { m_choose = choose; }
    void SetRealKeys(bool keys) { m_realKeys = keys; }

    int Opened() const { return m_opened; }
    // Popups seen closing on their own (keys, or the toolkit).
    int Closed() const { return m_closed; }
    // Popups that had to be closed by force.
    int Forced() const { return m_forced; }
    // The labels of the last popup's items.
    const std::vector<wxString>& LastLabels() const { return m_labels; }
    // The id of the last popup's "Delete" item; wxID_NONE when it had none.
    int LastDeleteId() const { return m_deleteId; }

private:
    void OnMenuOpen(wxMenuEvent& event)
    {
        event.Skip();
        wxMenu* menu = event.GetMenu();
        if (!menu || !event.IsPopup() || menu == m_menu)
            return;
        m_menu = menu;
        m_keysSent = false;
        ++m_opened;
        m_labels.clear();
        m_deleteId = wxID_NONE;
        for (wxMenuItem* item : menu->GetMenuItems()) {
            m_labels.push_back(item->GetItemLabelText());
            if (item->GetItemLabelText() == "Delete")
                m_deleteId = item->GetId();
        }
        m_timer.StartOnce(m_realKeys ? 100 : 1);
    }

    void OnMenuClose(wxMenuEvent& event)
    {
        event.Skip();
        if (event.GetMenu() == m_menu) {
            ++m_closed;
            m_timer.Stop();
            m_menu = nullptr;
        }
    }

    void OnTimer(wxTimerEvent&)
    {
        wxMenu* menu = m_menu;
        if (!menu)
            return;
        if (m_realKeys && !m_keysSent) {
            m_keysSent = true;
            wxUIActionSimulator input;
            if (m_choose) {
                input.Char(WXK_DOWN);
                input.Char(WXK_RETURN);
            } else {
                input.Char(WXK_ESCAPE);
            }
            m_timer.StartOnce(3000);
            return;
        }
        if (m_choose && !m_realKeys) {
            const int id = menu->FindItem("Delete");
            if (id != wxNOT_FOUND)
                menu->SendEvent(id);
        }
        if (m_realKeys)
            ++m_forced;
        using Popdown = void (*)(void*);
        static const auto popdown =
            reinterpret_cast<Popdown>(dlsym(RTLD_DEFAULT, "gtk_menu_popdown"));
        if (popdown)
            popdown(menu->m_menu);
        m_menu = nullptr;
    }

    wxWindow* m_window;
    wxTimer m_timer;
    wxMenu* m_menu = nullptr;
    bool m_choose = false;
    bool m_realKeys = false;
    bool m_keysSent = false;
    int m_opened = 0;
    int m_forced = 0;
    int m_closed = 0;
    std::vector<wxString> m_labels;
    int m_deleteId = wxID_NONE;
};

#endif
