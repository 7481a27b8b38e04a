/*
 * Drives the application frame with real keyboard and mouse input to check that its menu
 * accelerators reach it from the places that can hold the focus. SetUp opens the demo project in
 * the frame and puts the frame on screen. ExpectAccelerators then presses each key of the table
 * while a fresh SwallowingProbe records which menu command arrives. The focus is tried on the
 * property grid, on a grid text field being edited, and on the canvas beside a native button. A
 * last test presses Esc in a filled-in New Project dialog.
 */
#include "editor/dialogs/NewProjectDialog.h"
#include "editor/grid/Propgrid.h"
#include "editor/canvas/ScreenCanvas.h"
#include "editor/canvas/WorkPanel.h"
#include "model/ButtonShape.h"
#include "shapelib/wxSFDiagramManager.h"
#include "tests/editor/AppFrame.h"
#include "tests/editor/NewProjectFields.h"
#include "tests/support/WindowMapping.h"

#include <gtest/gtest.h>

#include <wx/textentry.h>
#include <wx/uiaction.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Takes every menu command before the frame does (nothing is opened, saved or closed) and
// enables every item, so that each accelerator has a command to reach.
class SwallowingProbe : public wxEvtHandler
{
public:
    explicit SwallowingProbe(wxWindow* frame) : m_frame(frame)
    {
        m_frame->Bind(wxEVT_MENU, &SwallowingProbe::OnMenu, this);
        m_frame->Bind(wxEVT_UPDATE_UI, &SwallowingProbe::OnUpdate, this);
    }
    ~SwallowingProbe() override
    {
        // Unbinding at the end of each press keeps the next probe's count to its own key.
        m_frame->Unbind(wxEVT_UPDATE_UI, &SwallowingProbe::OnUpdate, this);
        m_frame->Unbind(wxEVT_MENU, &SwallowingProbe::OnMenu, this);
    }

    std::vector<int> m_ids;

private:
    // The event is not skipped, so the frame never runs the command.
    void OnMenu(wxCommandEvent& event) { m_ids.push_back(event.GetId()); }
    // Every item is reported enabled, so no accelerator is lost to an item's current state.
    void OnUpdate(wxUpdateUIEvent& event) { event.Enable(true); }

    wxWindow* m_frame;
};

struct Accelerator
{
    int key;
    int modifiers;
    const char* menu;
    const char* item;
    // Kept by a text field that is being edited.
    bool textEditing;
};

const std::vector<Accelerator>& Accelerators()
{
    static const std::vector<Accelerator> all = {
        {'Z', wxMOD_CONTROL, "Edit", "Undo", true},
        {'Y', wxMOD_CONTROL, "Edit", "Redo", true},
        {'C', wxMOD_CONTROL, "Edit", "Copy", true},
        {'V', wxMOD_CONTROL, "Edit", "Paste", true},
        {'S', wxMOD_CONTROL, "File", "Save", false},
        {'G', wxMOD_CONTROL, "Generate", "Generate HTML", false},
        {'N', wxMOD_CONTROL, "Project", "New Project", false},
        {'O', wxMOD_CONTROL, "File", "Open", false},
        {'T', wxMOD_CONTROL, "Project", "Add Screen", false},
        {'X', wxMOD_ALT, "File", "Exit", false},
    };
    return all;
}

std::string Name(const Accelerator& accelerator)
{
    // Used for the trace, e.g. {'S', wxMOD_CONTROL} gives "Ctrl+S"; any modifier other than Alt is
    // shown as Ctrl.
    return std::string(accelerator.modifiers == wxMOD_ALT ? "Alt+" : "Ctrl+") +
           char(accelerator.key);
}

bool IsWithin(wxWindow* window, wxWindow* ancestor)
{
    // True when window is ancestor itself or lies below it; a null window gives false.
    for (; window; window = window->GetParent())
        if (window == ancestor)
            return true;
    return false;
}

class FocusRealInput : public AppFrameTest
{
protected:
    void SetUp() override
    {
        m_demo = std::make_unique<OpenedDemo>(m_frame);
        ASSERT_TRUE(ShowOnScreen(m_frame));
    }

    void Click(wxWindow* window, const wxPoint& client)
    {
        // Pauses after the move so the pointer has arrived before the click, and after the click
        // so it is handled.
        m_input.MouseMove(window->ClientToScreen(client));
        PumpFor(80);
        m_input.MouseClick();
        PumpFor(200);
    }

    ScreenCanvas* Canvas()
    {
        wxAuiNotebook* notebook = NotebookOf(m_frame);
        // Null when the frame has no single notebook or the selected page is not a WorkPanel.
        auto* page = notebook
                         ? dynamic_cast<WorkPanel*>(notebook->GetPage(notebook->GetSelection()))
                         : nullptr;
        return page ? page->GetCanvas() : nullptr;
    }

    // Presses each accelerator once; those that must arrive arrive once, the others never.
    void ExpectAccelerators(bool textEditing)
    {
        for (const Accelerator& accelerator : Accelerators()) {
            SCOPED_TRACE(Name(accelerator));
            // A key is held back only when it is an editing key and a text field is being edited.
            const bool arrives = !(textEditing && accelerator.textEditing);
            SwallowingProbe probe(m_frame);
            m_input.Char(accelerator.key, accelerator.modifiers);
            if (arrives) {
                // Waits up to 2000 ms for the first command, then 100 ms more so a second one
                // would show. Exactly the item's menu id must have arrived.
                EXPECT_TRUE(PumpUntil([&] { return !probe.m_ids.empty(); }, 2000));
                PumpFor(100);
                EXPECT_EQ(probe.m_ids,
                          std::vector<int>{MenuId(m_frame, accelerator.menu, accelerator.item)});
            } else {
                // A key that must not arrive gets 200 ms in which no command may come.
                PumpFor(200);
                EXPECT_TRUE(probe.m_ids.empty());
            }
        }
    }

    // Set when the fixture is made, before SetUp, which needs it for the demo.
    MainFrame* m_frame = AppFrame();
    std::unique_ptr<OpenedDemo> m_demo;
    wxUIActionSimulator m_input;
};

TEST_F(FocusRealInput, EveryAcceleratorReachesTheFrameFromTheGrid)
{
    // As under a window manager at start, and after an edit: the grid itself has the focus.
    Propgrid* grid = m_frame->GetPropgrid();
    ASSERT_TRUE(RealInputStage(m_frame).Focus(grid).Ready());
    ExpectAccelerators(false);
    // The keys must not have moved the focus away from the grid.
    EXPECT_EQ(wxWindow::FindFocus(), grid);
}

TEST_F(FocusRealInput, ATextFieldOfTheGridKeepsItsEditingKeys)
{
    Propgrid* grid = m_frame->GetPropgrid();
    wxPGProperty* name = grid->GetPropertyByName("Name");
    ASSERT_TRUE(name);
    const wxRect row = grid->GetPropertyRect(name, name);
    // A click on the value opens its text field.
    Click(grid, wxPoint(grid->GetSplitterPosition() + 20, row.y + row.height / 2));
    ASSERT_TRUE(PumpUntil(
        [] { return dynamic_cast<wxTextEntry*>(wxWindow::FindFocus()) != nullptr; }, 2000));
    ASSERT_TRUE(IsWithin(wxWindow::FindFocus(), grid));
    ExpectAccelerators(true);
}

TEST_F(FocusRealInput, EveryAcceleratorReachesTheFrameFromACanvasWithANativeButton)
{
    ScreenCanvas* canvas = Canvas();
    ASSERT_TRUE(canvas);
    ASSERT_EQ(canvas->GetScale(), 1.0);
    ShapeList buttons;
    canvas->GetDiagramManager()->GetShapes(wxCLASSINFO(ButtonShape), buttons);
    ASSERT_FALSE(buttons.IsEmpty());
    wxWindow* native = static_cast<ButtonShape*>(buttons.GetFirst()->GetData())->GetControl();
    ASSERT_TRUE(native);
    ASSERT_TRUE(native->IsShown());

    // Free space of the canvas, away from every shape.
    Click(canvas, wxPoint(canvas->GetSize().x - 20, canvas->GetSize().y - 20));
    EXPECT_EQ(wxWindow::FindFocus(), canvas);
    ExpectAccelerators(false);
    EXPECT_EQ(wxWindow::FindFocus(), canvas) << "a key moved the focus to the native button";
}

TEST_F(FocusRealInput, EscInTheNewProjectDialogCancelsAndMakesNothing)
{
    TempDir folder;
    NewProjectDialog dialog(m_frame, "New Project", wxID_ANY, wxDefaultPosition, wxDefaultSize,
                            wxDEFAULT_DIALOG_STYLE);
    // Filled in: taken as "Create project", Esc would make the project and its folder.
    NewProjectFields fields(dialog);
    ASSERT_TRUE(fields.IsComplete());
    // The name, the folder and the sub-folder option are filled in, so a confirm would create
    // something.
    fields.name->SetValue("Escaped");
    fields.TypeDirectory(folder.GetPath());
    fields.subFolder->SetValue(true);
    dialog.Show();
    ASSERT_TRUE(RealInputStage(&dialog).Ready());
    m_input.Char(WXK_ESCAPE);
    EXPECT_TRUE(PumpUntil([&] { return !dialog.IsShown(); }, 2000))
        << "Esc did not close the dialog";
    EXPECT_TRUE(WaitUntilUnmapped(&dialog));
    EXPECT_EQ(dialog.GetReturnCode(), wxID_CANCEL);
    EXPECT_FALSE(dialog.GetProject());
    // Nothing at all may have been written into the chosen folder.
    EXPECT_TRUE(Snapshot(folder.GetPath()).empty());
}
} // namespace
