/*
 * Test support for the editor's screen canvas. CanvasTest opens the demo project in the real frame
 * and checks in SetUp that screen 0's tree item and its selected notebook page exist. It then
 * offers accessors to that page's canvas, diagram manager, tree and property grid, along with
 * synthetic mouse and key input and assertion helpers that compare the tree, the diagram and the
 * native button windows. ContextMenuDriver hooks the canvas's menu-open event so that a right
 * click's popup menu is recorded, closed and answered inside the same call, letting the test go on
 * after the right click returns.
 */
#ifndef MIRVALO_TESTS_EDITOR_CANVAS_CANVASFIXTURE_H
#define MIRVALO_TESTS_EDITOR_CANVAS_CANVASFIXTURE_H

#include "editor/grid/Propgrid.h"
#include "editor/canvas/ScreenCanvas.h"
#include "editor/tree/TreeCtrl.h"
#include "editor/tree/TreeItem.h"
#include "editor/canvas/WorkPanel.h"
#include "model/BitmapShape.h"
#include "model/ButtonShape.h"
#include "model/CommonShapeData.h"
#include "model/TextShape.h"
#include "shapelib/wxSFCanvasHistory.h"
#include "shapelib/wxSFDiagramManager.h"
#include "tests/editor/AppFrame.h"
#include "tests/support/ShapeDataOf.h"
#include "tests/support/SyntheticInput.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/slider.h>

#include <dlfcn.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <vector>

// The demo project opened in the real frame, with its index screen's page ("Übersicht",
// 480 x 272) open: a picture "Logo" at (10, 10) holding a nested text, a text and a button.
class CanvasTest : public AppFrameTest
{
protected:
    // Each step needs the one before it: the demo opens into the frame, then screen 0, its tree
    // item and the selected page are looked up. A fatal assertion here makes gtest skip the test
    // body, so tests can use the accessors without null checks.
    void SetUp() override
    {
        m_frame = AppFrame();
        m_demo = std::make_unique<OpenedDemo>(m_frame);
        m_screen = ScreenAt(m_frame->GetProject(), 0);
        ASSERT_TRUE(m_screen);
        m_screenItem = ScreenItem(m_screen);
        ASSERT_TRUE(m_screenItem.IsOk());
        m_page = SelectedPage();
        ASSERT_TRUE(m_page);
        ASSERT_EQ(m_page->GetScreen(), m_screen);
        ASSERT_TRUE(m_page->GetCanvas());
    }

    void TearDown() override
    {
        // The design tool is restored before the base teardown, so a test that switched to another
        // tool leaves it unchanged; the demo is released only after the base class's teardown.
        m_frame->SetToolMode(MainFrame::TOOL_DESIGN);
        AppFrameTest::TearDown();
        m_demo.reset();
    }

    // These accessors go through m_page and m_screen as set in SetUp, so a test that reopens the
    // project must reassign both first.
    ScreenCanvas* Canvas() const { return m_page->GetCanvas(); }
    wxSFDiagramManager* Manager() const { return m_screen->GetDiagramManager(); }
    TreeCtrl* Tree() const { return m_frame->GetTreeCtrl(); }
    PropgridSelection& GridSelection() const
    {
        return m_frame->GetPropgrid()->GetPropgridSelection();
    }

    WorkPanel* SelectedPage() const
    {
        // This is null when the frame has no notebook, when no tab is selected, or when the
        // selected tab is not a WorkPanel.
        wxAuiNotebook* notebook = NotebookOf(m_frame);
        if (!notebook || notebook->GetSelection() == wxNOT_FOUND)
            return nullptr;
        return dynamic_cast<WorkPanel*>(notebook->GetPage(notebook->GetSelection()));
    }

    wxTreeItemId ScreenItem(Screen* screen) const { return ScreenItemOf(m_frame, screen); }

    // The screen item's children: label and shape.
    std::vector<std::pair<wxString, wxSFShapeBase*>> ShapeItems() const
    {
        std::vector<std::pair<wxString, wxSFShapeBase*>> items;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId item = Tree()->GetFirstChild(m_screenItem, cookie); item.IsOk();
             item = Tree()->GetNextChild(m_screenItem, cookie)) {
            // An item without data gives a null shape; any data present is taken to be a TreeItem.
            auto* data = static_cast<TreeItem*>(Tree()->GetItemData(item));
            items.emplace_back(Tree()->GetItemText(item), data ? data->GetShape() : nullptr);
        }
        return items;
    }

    std::vector<wxString> ItemLabels() const
    {
        std::vector<wxString> labels;
        for (const auto& item : ShapeItems())
            labels.push_back(item.first);
        return labels;
    }

    // The diagram's top-level shapes in order.
    std::vector<wxSFShapeBase*> TopShapes() const
    {
        std::vector<wxSFShapeBase*> shapes;
        for (xsSerializable* item : Manager()->GetRootItem()->GetChildrenList())
            if (auto* shape = dynamic_cast<wxSFShapeBase*>(item))
                shapes.push_back(shape);
        return shapes;
    }

    size_t LabelCount(const wxString& label) const { return LabelCount(label, ItemLabels()); }
    // The static overload can count in a label list taken earlier, for example to compare counts
    // before and after an action.
    static size_t LabelCount(const wxString& label, const std::vector<wxString>& labels)
    {
        return static_cast<size_t>(std::count(labels.begin(), labels.end(), label));
    }

    // Every top-level shape has exactly one item, and no item names a shape that has left
    // the diagram.
    ::testing::AssertionResult TreeMatchesDiagram() const
    {
        // The items are read once and every top-level shape is counted against them, so a
        // duplicated item gives a count of 2 and fails; the second loop catches items whose shape
        // has left the diagram.
        const auto items = ShapeItems();
        for (wxSFShapeBase* shape : TopShapes()) {
            const auto count = std::count_if(items.begin(), items.end(), [shape](const auto& item) {
                return item.second == shape;
            });
            if (count != 1)
                return ::testing::AssertionFailure()
                       << count << " items for the shape \"" << NameOf(shape) << "\"";
        }
        for (const auto& item : items) {
            if (!Manager()->Contains(item.second))
                return ::testing::AssertionFailure()
                       << "item \"" << item.first << "\" names no shape of the diagram";
        }
        return ::testing::AssertionSuccess();
    }

    static wxString NameOf(wxSFShapeBase* shape)
    {
        CommonShapeData* data = ShapeDataOf(shape);
        return data ? data->GetName() : wxString("<none>");
    }

    wxSFShapeBase* ShapeNamed(const wxString& name) const
    {
        // Only top-level shapes are searched, in child-list order, and the first match is
        // returned, so the text nested in "Logo" cannot be found this way.
        for (wxSFShapeBase* shape : TopShapes())
            if (NameOf(shape) == name)
                return shape;
        return nullptr;
    }

    std::vector<ButtonShape*> Buttons() const
    {
        std::vector<ButtonShape*> buttons;
        ShapeList shapes;
        // The breadth-first search also reaches nested buttons, unlike TopShapes; the static_cast
        // relies on GetShapes filtering by the ButtonShape class info.
        Manager()->GetShapes(wxCLASSINFO(ButtonShape), shapes, xsSerializable::searchBFS);
        for (wxSFShapeBase* shape : shapes)
            buttons.push_back(static_cast<ButtonShape*>(shape));
        return buttons;
    }

    // Every button shape hosts a native button on the page's canvas; none with `expected`
    // false.
    ::testing::AssertionResult NativeButtons(bool expected) const
    {
        for (ButtonShape* shape : Buttons()) {
            wxWindow* control = shape->GetControl();
            if (expected && (!control || control->GetParent() != Canvas()))
                return ::testing::AssertionFailure()
                       << "a button shape has no button on the canvas";
            if (!expected && control)
                return ::testing::AssertionFailure() << "a button shape still has a button";
        }
        // No button window left behind on the canvas either.
        size_t windows = 0;
        // Every wxButton child of the canvas is counted, whichever shape owns it, so two button
        // shapes with `expected` true need exactly two such windows.
        for (wxWindow* child : Canvas()->GetChildren())
            if (dynamic_cast<wxButton*>(child))
                ++windows;
        const size_t wanted = expected ? Buttons().size() : 0;
        if (windows != wanted)
            return ::testing::AssertionFailure()
                   << windows << " button windows on the canvas for " << wanted;
        return ::testing::AssertionSuccess();
    }

    void Zoom(int percent)
    {
        wxSlider* slider = nullptr;
        // The slider is looked for among the page's grandchildren, and the last one found wins. A
        // failed ASSERT returns only from Zoom, not from the calling test.
        for (wxWindow* child : m_page->GetChildren())
            for (wxWindow* grandchild : child->GetChildren())
                if (auto* found = dynamic_cast<wxSlider*>(grandchild))
                    slider = found;
        ASSERT_TRUE(slider);
        slider->SetValue(percent);
        // SetValue sends no event, so the scroll event the page listens to is built and sent by
        // hand. The scale check expects, for example, 150 to give 1.5, and zero or less to give
        // 1.0.
        wxScrollEvent scroll(wxEVT_SCROLL_CHANGED, slider->GetId(), percent, wxHORIZONTAL);
        scroll.SetEventObject(slider);
        slider->ProcessWindowEvent(scroll);
        ASSERT_EQ(Canvas()->GetScale(), percent > 0 ? percent / 100.0 : 1.0);
    }

    static wxMouseEvent Mouse(wxEventType type, const wxPoint& pos, bool ctrl = false,
                              bool leftDown = false)
    {
        return MouseAt(type, pos, ctrl ? inputCtrl : inputNone, leftDown);
    }

    void Send(wxEvent& event) const { SendInput(Canvas(), event); }

    // A press and a release at a window position of the canvas.
    void Click(const wxPoint& pos, bool ctrl = false) const
    {
        SendClick(Canvas(), pos, ctrl ? inputCtrl : inputNone);
    }

    // A press at `from`, moves to `to` with the button held, a release there.
    void Drag(const wxPoint& from, const wxPoint& to) const { SendDrag(Canvas(), from, to); }

    void PressKey(int key) const { SendKey(Canvas(), key); }

    // The window position of a diagram point on the page's canvas.
    wxPoint At(double x, double y) const
    {
        // The coordinates are truncated before conversion, so At(10.7, 3.2) converts (10, 3)
        // through the canvas's scale and scroll.
        return Canvas()->LP2DP(wxPoint(static_cast<int>(x), static_cast<int>(y)));
    }

    // A diagram point where the shape itself, not a child of it, is topmost, away from the
    // corners where a selected shape has its handles.
    wxPoint GripOf(wxSFShapeBase* shape) const
    {
        const wxRect box = shape->GetBoundingBox();
        // The scan begins at mid-height, 5 pixels in from the left, and moves row by row up to 3
        // pixels above the bottom, returning the first point where the shape is topmost. If no
        // such point is found, the failure is recorded and the centre is returned so the test can
        // go on.
        for (int y = box.y + box.height / 2; y < box.GetBottom() - 3; ++y)
            for (int x = box.x + 5; x < box.GetRight() - 5; ++x)
                if (Manager()->GetShapeAtPosition(wxPoint(x, y)) == shape)
                    return wxPoint(x, y);
        ADD_FAILURE() << "no point of its own on " << NameOf(shape);
        return CentreOf(shape);
    }

    static wxPoint CentreOf(wxSFShapeBase* shape)
    {
        const wxRect box = shape->GetBoundingBox();
        // Halves are integer divisions, so the box (10, 10, 101, 50) gives (60, 35).
        return wxPoint(box.x + box.width / 2, box.y + box.height / 2);
    }

    MainFrame* m_frame = nullptr;
    std::unique_ptr<OpenedDemo> m_demo;
    Screen* m_screen = nullptr;
    wxTreeItemId m_screenItem;
    WorkPanel* m_page = nullptr;
};

// Answers the canvas's context menu while it is open: records which items are enabled,
// chooses one (by label) and closes the menu, so that the right click returns.
class ContextMenuDriver : public wxEvtHandler
{
public:
    explicit ContextMenuDriver(wxWindow* canvas) : m_canvas(canvas)
    {
        // Binding on the canvas catches the menus the canvas pops up; the destructor unbinds with
        // the same arguments, so the canvas must still exist when the driver is destroyed.
        m_canvas->Bind(wxEVT_MENU_OPEN, &ContextMenuDriver::OnMenuOpen, this);
    }
    ~ContextMenuDriver() override
    {
        m_canvas->Unbind(wxEVT_MENU_OPEN, &ContextMenuDriver::OnMenuOpen, this);
    }

    // Runs `open`, which pops the menu up, and answers the menu with the item `choose`.
    void Run(const std::function<void()>& open, const wxString& choose)
    {
        // The state is reset so that Opened and Items describe only the popups caused by this call
        // to `open`.
        m_choose = choose;
        m_enabled.clear();
        m_opened = 0;
        open();
    }

    // Right-clicks at the window position; `choose` empty: the menu is closed without a choice.
    void RightClick(const wxPoint& pos, const wxString& choose = wxString())
    {
        Run([this, pos] { SendRightClick(pos); }, choose);
    }

private:
    void SendRightClick(const wxPoint& pos)
    {
        // Both events go straight to the canvas's handlers, not through the system's input queue,
        // and carry no modifier or button-state flags.
        wxMouseEvent down(wxEVT_RIGHT_DOWN);
        down.SetPosition(pos);
        down.SetEventObject(m_canvas);
        m_canvas->ProcessWindowEvent(down);
        wxMouseEvent up(wxEVT_RIGHT_UP);
        up.SetPosition(pos);
        up.SetEventObject(m_canvas);
        m_canvas->ProcessWindowEvent(up);
    }

public:
    int Opened() const { return m_opened; }
    bool Enabled(const wxString& label) const
    {
        auto it = m_enabled.find(label);
        return it != m_enabled.end() && it->second;
    }
    bool Has(const wxString& label) const { return m_enabled.count(label) != 0; }
    const std::map<wxString, bool>& Items() const { return m_enabled; }

private:
    void OnMenuOpen(wxMenuEvent& event)
    {
        // Skip lets the canvas's own handlers of the menu-open event still run.
        event.Skip();
        wxMenu* menu = event.GetMenu();
        if (!menu)
            return;
        // An event without a menu is not counted.
        ++m_opened;
        for (wxMenuItem* item : menu->GetMenuItems())
            if (!item->IsSeparator())
                m_enabled[item->GetItemLabelText()] = item->IsEnabled();
        int chosen = wxID_NONE;
        if (!m_choose.empty())
            for (wxMenuItem* item : menu->GetMenuItems())
                if (!item->IsSeparator() && item->GetItemLabelText() == m_choose)
                    chosen = item->GetId();
        // Closed first, then the choice, as GTK delivers it.
        Close(menu);
        if (chosen != wxID_NONE) {
            // The command is processed by the canvas as if the menu had sent it, so the canvas's
            // menu handlers act on the chosen item.
            wxCommandEvent command(wxEVT_MENU, chosen);
            command.SetEventObject(menu);
            m_canvas->ProcessWindowEvent(command);
        }
    }

    static void Close(wxMenu* menu)
    {
        using Popdown = void (*)(void*);
        // The GTK function is looked up once, at runtime; if the symbol is absent, or the menu has
        // no native widget, the menu is left open.
        static auto popdown = reinterpret_cast<Popdown>(dlsym(RTLD_DEFAULT, "gtk_menu_popdown"));
        if (popdown && menu->m_menu)
            popdown(menu->m_menu);
    }

    wxWindow* m_canvas;
    wxString m_choose;
    // This maps each non-separator item's label text to whether it was enabled when the menu last
    // opened.
    std::map<wxString, bool> m_enabled;
    int m_opened = 0;
};

#endif
