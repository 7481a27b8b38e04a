/*
 * Checks the generated new-project dialog base: its control labels, ranges and defaults, its
 * flex-grid layout, and how its close and create handlers are reached. CountingDialog overrides
 * both virtual handlers to count calls and exposes the protected controls through
 * using-declarations. BareDialog overrides nothing, so the base class's own handling runs. Open
 * wraps a freshly built dialog in a unique_ptr that deletes it at scope end, and Click delivers a
 * button event straight to the button's handler. The last test checks that the handlers stay
 * reachable right up to the destroy events of the dialog and its button.
 */
#include "editor/forms/NewProjectDialogBase.h"
#include "tests/editor/EventsAtDestroy.h"
#include "tests/support/EventPump.h"
#include "tests/support/WindowMapping.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// Built as the new-project command builds the dialog; counts the handler calls.
class CountingDialog : public NewProjectDialogBase
{
public:
    // A null parent makes the dialog top-level, so each test owns it outright.
    CountingDialog()
        : NewProjectDialogBase(nullptr, wxID_ANY, "New Project", wxDefaultPosition, wxDefaultSize,
                               wxDEFAULT_DIALOG_STYLE)
    {
    }

    // Raised only by the two overrides below. The tests read these counts right after sending an
    // event, which works because both Click and ProcessWindowEvent run the handler before they
    // return.
    int m_closeCalls = 0;
    int m_createCalls = 0;

    using NewProjectDialogBase::m_createButton;
    using NewProjectDialogBase::m_directoryLabel;
    using NewProjectDialogBase::m_directoryPicker;
    using NewProjectDialogBase::m_heightLabel;
    using NewProjectDialogBase::m_heightSpin;
    using NewProjectDialogBase::m_nameLabel;
    using NewProjectDialogBase::m_nameText;
    using NewProjectDialogBase::m_subFolderCheck;
    using NewProjectDialogBase::m_widthLabel;
    using NewProjectDialogBase::m_widthSpin;

protected:
    // Neither override calls Skip, so the event stops here and the base dialog never sees it; the
    // close-box test depends on this.
    void OnCloseDialog(wxCloseEvent&) override { ++m_closeCalls; }
    void OnCreateProject(wxCommandEvent&) override { ++m_createCalls; }
};

// With no overrides, the base class's handling of close and create runs unchanged.
class BareDialog : public NewProjectDialogBase
{
public:
    BareDialog()
        : NewProjectDialogBase(nullptr, wxID_ANY, "New Project", wxDefaultPosition, wxDefaultSize,
                               wxDEFAULT_DIALOG_STYLE)
    {
    }
    using NewProjectDialogBase::m_createButton;
};

// Processes the event synchronously instead of queuing it, so the handler has run by the time this
// returns.
void Click(wxButton* button)
{
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

template <class Dialog>
std::unique_ptr<Dialog, void (*)(Dialog*)> Open()
{
    // The captureless lambda converts to the function-pointer deleter type, so the dialog is
    // deleted even when an ASSERT returns early.
    return {new Dialog, [](Dialog* dialog) { delete dialog; }};
}
} // namespace

TEST(NewProjectDialogBase, ControlsStartWithTheirLabelsRangesAndDefaults)
{
    auto dialog = Open<CountingDialog>();
    EXPECT_EQ(dialog->GetTitle(), "New Project");

    EXPECT_EQ(dialog->m_nameLabel->GetLabel(), "Project name:");
    EXPECT_EQ(dialog->m_widthLabel->GetLabel(), "Width of screen:");
    EXPECT_EQ(dialog->m_heightLabel->GetLabel(), "Height of screen");
    EXPECT_EQ(dialog->m_directoryLabel->GetLabel(), "Directory:");

    EXPECT_TRUE(dialog->m_nameText->GetValue().empty());
    EXPECT_FALSE(dialog->m_nameText->IsMultiLine());

    for (wxSpinCtrl* spin : {dialog->m_widthSpin, dialog->m_heightSpin}) {
        EXPECT_EQ(spin->GetMin(), 10);
        EXPECT_EQ(spin->GetMax(), 16000);
        EXPECT_EQ(spin->GetValue(), 300);
        EXPECT_TRUE(spin->HasFlag(wxSP_ARROW_KEYS));
        EXPECT_FALSE(spin->HasFlag(wxSP_WRAP));
        // Values outside the range are held at its ends.
        const std::vector<std::pair<int, int>> cases = {{5, 10}, {20000, 16000}, {1920, 1920}};
        // Streaming the value on failure names the case. For example, 5 is below the minimum and
        // should read back as 10, 20000 should read back as 16000, and 1920 is in range and stays
        // 1920.
        for (const auto& [value, held] : cases) {
            spin->SetValue(value);
            EXPECT_EQ(spin->GetValue(), held) << value;
        }
    }

    EXPECT_TRUE(dialog->m_directoryPicker->GetPath().empty());
    EXPECT_TRUE(dialog->m_directoryPicker->HasTextCtrl());
    EXPECT_TRUE(dialog->m_directoryPicker->HasFlag(wxDIRP_DIR_MUST_EXIST));

    EXPECT_EQ(dialog->m_subFolderCheck->GetLabel(), "Create under separate folder");
    EXPECT_FALSE(dialog->m_subFolderCheck->IsChecked());
    EXPECT_FALSE(dialog->m_subFolderCheck->Is3State());

    EXPECT_EQ(dialog->m_createButton->GetId(), wxID_OK);
    EXPECT_EQ(dialog->m_createButton->GetLabel(), "Create project");
    EXPECT_EQ(dialog->GetDefaultItem(), dialog->m_createButton);
}

TEST(NewProjectDialogBase, GridReadsRowByRowLabelThenField)
{
    auto dialog = Open<CountingDialog>();
    // dynamic_cast gives null if the top sizer is not a flex grid, and the ASSERT then stops the
    // test before it dereferences it.
    auto* grid = dynamic_cast<wxFlexGridSizer*>(dialog->GetSizer());
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->GetCols(), 2);
    // A row count of 0 lets rows grow with the items. The 12 cells in 2 columns therefore make the
    // 6 rows checked below.
    EXPECT_EQ(grid->GetRows(), 0);
    EXPECT_EQ(grid->GetVGap(), 0);
    EXPECT_EQ(grid->GetHGap(), 0);
    EXPECT_EQ(grid->GetFlexibleDirection(), wxBOTH);
    EXPECT_EQ(grid->GetNonFlexibleGrowMode(), wxFLEX_GROWMODE_SPECIFIED);
    EXPECT_FALSE(grid->IsColGrowable(0) || grid->IsColGrowable(1));
    for (int row = 0; row < 6; ++row)
        EXPECT_FALSE(grid->IsRowGrowable(row)) << row;

    struct Cell
    {
        wxWindow* window; // nullptr: a spacer
        int proportion;
        int flags;
    };
    const std::vector<Cell> cells = {
        {dialog->m_nameLabel, 0, wxALL},
        {dialog->m_nameText, 0, wxALL | wxEXPAND},
        {dialog->m_widthLabel, 0, wxALL},
        {dialog->m_widthSpin, 0, wxALL | wxEXPAND},
        {dialog->m_heightLabel, 0, wxALL},
        {dialog->m_heightSpin, 0, wxALL | wxEXPAND},
        {dialog->m_directoryLabel, 0, wxALL},
        {dialog->m_directoryPicker, 0, wxALL | wxEXPAND},
        {nullptr, 1, wxEXPAND},
        {dialog->m_subFolderCheck, 0, wxALL},
        {nullptr, 1, wxEXPAND},
        {dialog->m_createButton, 0, wxALL},
    };
    // Asserted first, so the loop never asks GetItem for an index past the end of a shorter sizer.
    ASSERT_EQ(grid->GetItemCount(), cells.size());
    for (size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(i);
        wxSizerItem* item = grid->GetItem(i);
        if (cells[i].window) {
            EXPECT_EQ(item->GetWindow(), cells[i].window);
        } else {
            // These two spacers take the left column beside the checkbox and the button, leaving
            // those controls in the field column.
            EXPECT_TRUE(item->IsSpacer());
            EXPECT_EQ(item->GetMinSize(), wxSize(0, 0));
        }
        EXPECT_EQ(item->GetProportion(), cells[i].proportion);
        EXPECT_EQ(item->GetFlag(), cells[i].flags);
        EXPECT_EQ(item->GetBorder(), 5);
    }

    // The dialog is fitted to the grid.
    EXPECT_EQ(dialog->GetClientSize(), grid->GetMinSize());
    // wxDefaultSize means no minimum was set; the size comes only from fitting.
    EXPECT_EQ(dialog->GetMinSize(), wxDefaultSize);
}

TEST(NewProjectDialogBase, CloseBoxAndButtonReachTheOverriddenHandlers)
{
    auto dialog = Open<CountingDialog>();
    dialog->Show();
    ASSERT_TRUE(WaitUntilMapped(dialog.get()));
    // The close comes before the click, so the click also shows that the dialog still accepts
    // input after a handled close.
    dialog->Close();
    Click(dialog->m_createButton);
    EXPECT_EQ(dialog->m_closeCalls, 1);
    EXPECT_EQ(dialog->m_createCalls, 1);
    // Neither handler passed its event on, so the dialog's own handling did not hide it.
    EXPECT_TRUE(dialog->IsShown());
    dialog->Show(false);
}

TEST(NewProjectDialogBase, WithoutSubclassTheDialogsOwnHandlingEndsIt)
{
    for (bool byButton : {true, false}) {
        SCOPED_TRACE(byButton ? "button" : "close box");
        auto dialog = Open<BareDialog>();
        dialog->Show();
        ASSERT_TRUE(WaitUntilMapped(dialog.get()));
        if (byButton)
            Click(dialog->m_createButton);
        else
            dialog->Close();
        // Default handling should hide the dialog without destroying it. The unique_ptr deletes it
        // at the end of each iteration.
        EXPECT_TRUE(WaitUntilUnmapped(dialog.get()));
        EXPECT_FALSE(dialog->IsShown());
        EXPECT_FALSE(dialog->IsBeingDeleted());
    }
}

TEST(NewProjectDialogBase, HandlersRunUntilTheDialogGoes)
{
    // A raw pointer, because the test deletes the dialog itself to reach its destroy events.
    CountingDialog* dialog = new CountingDialog;
    wxButton* button = dialog->m_createButton;
    wxCloseEvent close(wxEVT_CLOSE_WINDOW, dialog->GetId());
    close.SetEventObject(dialog);
    const wxCommandEvent click = CommandOf(button, wxEVT_BUTTON, button->GetId());

    // Returns true because the override handled the event and did not skip it.
    EXPECT_TRUE(dialog->ProcessWindowEvent(close));
    EXPECT_EQ(dialog->m_closeCalls, 1);
    // A copy is processed so that click stays unchanged for use at destroy time.
    wxCommandEvent first(click);
    EXPECT_TRUE(button->ProcessWindowEvent(first));
    EXPECT_EQ(dialog->m_createCalls, 1);

    // The button goes after the dialog's destroy event, the dialog's close after its own.
    EventsAtDestroy onDialog(dialog);
    onDialog.Add(button, click);
    EventsAtDestroy onButton(button);
    onButton.Add(dialog, close);
    // Deleting the dialog also destroys its child button, so this one delete reaches both destroy
    // points.
    delete dialog;
    EXPECT_TRUE(onDialog.Seen());
    EXPECT_TRUE(onButton.Seen());
}
