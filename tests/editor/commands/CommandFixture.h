#ifndef MIRVALO_TESTS_EDITOR_COMMANDS_COMMANDFIXTURE_H
#define MIRVALO_TESTS_EDITOR_COMMANDS_COMMANDFIXTURE_H

#include "editor/grid/Propgrid.h"
#include "editor/canvas/ScreenCanvas.h"
#include "editor/tree/TreeCtrl.h"
#include "editor/tree/TreeItem.h"
#include "editor/canvas/WorkPanel.h"
#include "tests/editor/AppFrame.h"
#include "tests/editor/NewProjectFields.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filepicker.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <memory>
#include <string>
#include <vector>

// The frame as the program starts it, with helpers to give commands and read their effects.
class CommandTest : public AppFrameTest
{
protected:
    void SetUp() override { m_frame = AppFrame(); }

    // A tool of the main toolbar clicked: its command reaches the frame.
    bool UseTool(int id) const
    {
        wxCommandEvent command(wxEVT_MENU, id);
        command.SetEventObject(ToolBarWith(m_frame, id));
        return m_frame->ProcessWindowEvent(command);
    }

    // What the idle time between two user actions brings: the title and every update rule.
    void Settle() const
    {
        PumpEvents();
        m_frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    }

    bool ItemEnabled(const char* menu, const char* item) const
    {
        return m_frame->GetMenuBar()->FindItem(MenuId(m_frame, menu, item))->IsEnabled();
    }

    void SetItemEnabled(const char* menu, const char* item, bool enabled) const
    {
        m_frame->GetMenuBar()->FindItem(MenuId(m_frame, menu, item))->Enable(enabled);
    }

    bool ToolEnabled(int id) const { return ToolBarWith(m_frame, id)->GetToolEnabled(id); }

    WorkPanel* SelectedPage() const
    {
        wxAuiNotebook* notebook = NotebookOf(m_frame);
        const int index = notebook->GetSelection();
        return index == wxNOT_FOUND ? nullptr : dynamic_cast<WorkPanel*>(notebook->GetPage(index));
    }

    // The screen items below the tree's hidden root, in order.
    std::vector<wxTreeItemId> ScreenItems() const
    {
        TreeCtrl* tree = m_frame->GetTreeCtrl();
        std::vector<wxTreeItemId> items;
        if (!tree->GetRootItem().IsOk())
            return items;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId item = tree->GetFirstChild(tree->GetRootItem(), cookie); item.IsOk();
             item = tree->GetNextChild(tree->GetRootItem(), cookie))
            items.push_back(item);
        return items;
    }

    TreeItem* DataOf(wxTreeItemId item) const
    {
        return static_cast<TreeItem*>(m_frame->GetTreeCtrl()->GetItemData(item));
    }

    // Renames the third screen of an opened demo: the save then changes its file and the
    // project file.
    void MakeUnsavedChange() const
    {
        ScreenAt(m_frame->GetProject(), 2)->SetName("Third");
        m_frame->GetProject()->SetModified(true);
    }

    MainFrame* m_frame = nullptr;
};

// A copy of the demo project's files in a folder of its own, not opened.
class DemoCopy
{
public:
    DemoCopy() { CopyDemoProject(m_dir); }

    wxString Folder() const { return m_dir.GetPath(); }
    wxString ProjectFile() const { return m_dir.Path("Demo.Mirvalo"); }

private:
    TempDir m_dir;
};

// The new-project dialog's fields, with a whole entry made at once.
struct NewProjectForm : NewProjectFields
{
    explicit NewProjectForm(wxDialog& dialog) : NewProjectFields(dialog)
    {
        EXPECT_TRUE(IsComplete());
    }

    // Fills the fields and presses "Create project".
    void Create(const wxString& projectName, const wxString& folder, int screenWidth,
                int screenHeight)
    {
        name->SetValue(projectName);
        width->SetValue(screenWidth);
        height->SetValue(screenHeight);
        TypeDirectory(folder);
        subFolder->SetValue(false);
        Press();
    }
};

// Stands in for the desktop's way of opening a page: a recording `xdg-open` first on PATH,
// which wxLaunchDefaultBrowser runs here, and the same recorder as $BROWSER for any helper
// that honours it. No real browser starts while it lives.
class BrowserStandIn
{
public:
    BrowserStandIn()
    {
        const std::string recorder =
            "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + m_dir.Path("launched").utf8_string() + "'\n";
        EXPECT_TRUE(m_dir.WriteFile("bin/xdg-open", recorder));
        EXPECT_EQ(wxExecute("chmod 755 '" + m_dir.Path("bin/xdg-open") + "'", wxEXEC_SYNC), 0);
        m_hadPath = wxGetEnv("PATH", &m_path);
        m_hadBrowser = wxGetEnv("BROWSER", &m_browser);
        wxSetEnv("PATH", m_dir.Path("bin") + ":" + m_path);
        wxSetEnv("BROWSER", m_dir.Path("bin/xdg-open"));
    }

    ~BrowserStandIn()
    {
        if (m_hadPath)
            wxSetEnv("PATH", m_path);
        else
            wxUnsetEnv("PATH");
        if (m_hadBrowser)
            wxSetEnv("BROWSER", m_browser);
        else
            wxUnsetEnv("BROWSER");
    }

    // One line per launch, each what the launcher was given; waits for the first launch.
    std::vector<wxString> Launches(int timeoutMs = 10000) const
    {
        PumpUntil([&] { return wxFileExists(m_dir.Path("launched")); }, timeoutMs);
        std::vector<wxString> lines;
        const wxString text = wxString::FromUTF8(m_dir.ReadFile(m_dir.Path("launched")));
        for (const wxString& line : wxSplit(text, '\n', 0))
            if (!line.empty())
                lines.push_back(line);
        return lines;
    }

private:
    TempDir m_dir;
    bool m_hadPath = false;
    bool m_hadBrowser = false;
    wxString m_path;
    wxString m_browser;
};

#endif
