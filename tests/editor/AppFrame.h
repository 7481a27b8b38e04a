#ifndef MIRVALO_TESTS_EDITOR_APPFRAME_H
#define MIRVALO_TESTS_EDITOR_APPFRAME_H

#include "editor/frame/MainApp.h"
#include "editor/frame/MainFrame.h"
#include "editor/tree/TreeCtrl.h"
#include "editor/tree/TreeItem.h"
#include "model/Project.h"
#include "model/Screen.h"
#include "tests/support/EventPump.h"
#include "tests/support/ModalDialogScript.h"
#include "tests/support/RealInputStage.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/aui/auibar.h>
#include <wx/aui/auibook.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/toplevel.h>

#include <map>
#include <string>
#include <vector>

// The application's main frame. MainApp::OnInit made the first one; a test that closed it gets
// a new one, made as the program makes it (first top-level window, then the top window).
inline MainFrame* AppFrame()
{
    PumpEvents();
    if (auto* frame = dynamic_cast<MainFrame*>(wxGetApp().GetTopWindow()))
        return frame;
    EXPECT_TRUE(wxTopLevelWindows.IsEmpty())
        << "another top-level window would be taken for the frame";
    auto* frame = new MainFrame(nullptr);
    wxGetApp().SetTopWindow(frame);
    frame->Show();
    PumpEvents();
    return frame;
}

// The frame drawn, active and on top, where real input reaches it (see RealInputStage).
inline ::testing::AssertionResult ShowOnScreen(MainFrame* frame)
{
    return RealInputStage(frame).Ready();
}

// Closes the application's frame without a question, so that the next test starts with a new
// one, as the program starts.
inline void DiscardAppFrame()
{
    PumpEvents();
    if (auto* frame = dynamic_cast<MainFrame*>(wxGetApp().GetTopWindow())) {
        frame->CloseProject();
        frame->Destroy();
        PumpEvents();
    }
}

class AppFrameTest : public ::testing::Test
{
protected:
    void TearDown() override { DiscardAppFrame(); }
};

template <class Window>
std::vector<Window*> ChildrenOf(wxWindow* parent)
{
    std::vector<Window*> found;
    for (wxWindow* child : parent->GetChildren())
        if (auto* window = dynamic_cast<Window*>(child))
            found.push_back(window);
    return found;
}

inline wxAuiNotebook* NotebookOf(MainFrame* frame)
{
    const auto notebooks = ChildrenOf<wxAuiNotebook>(frame);
    return notebooks.size() == 1 ? notebooks.front() : nullptr;
}

// The tool bar holding the tool with this id.
inline wxAuiToolBar* ToolBarWith(MainFrame* frame, int toolId)
{
    for (wxAuiToolBar* bar : ChildrenOf<wxAuiToolBar>(frame))
        if (bar->FindTool(toolId))
            return bar;
    return nullptr;
}

inline int MenuId(MainFrame* frame, const wxString& menu, const wxString& item)
{
    return frame->GetMenuBar()->FindMenuItem(menu, item);
}

// Sends a menu command as choosing the item does; false when no handler took it.
inline bool Choose(MainFrame* frame, const wxString& menu, const wxString& item)
{
    wxCommandEvent command(wxEVT_MENU, MenuId(frame, menu, item));
    command.SetEventObject(frame);
    return frame->ProcessWindowEvent(command);
}

// Every file below a folder with its bytes, by path relative to it.
inline std::map<std::string, std::string> Snapshot(const wxString& folder)
{
    std::map<std::string, std::string> files;
    wxArrayString paths;
    if (wxDir::Exists(folder))
        wxDir::GetAllFiles(folder, &paths, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    TempDir reader;
    for (const wxString& path : paths) {
        wxFileName name(path);
        name.MakeRelativeTo(folder);
        files[name.GetFullPath().utf8_string()] = reader.ReadFile(path);
    }
    return files;
}

// Copies the three-screen project "Demo" (its project file "Demo.Mirvalo", its screen files
// and pictures) into `dir`.
inline void CopyDemoProject(const TempDir& dir)
{
    EXPECT_TRUE(CopyTree(TestDataPath("demo"), dir.GetPath()));
}

// A copy of the three-screen project "Demo" in a folder of its own, opened in the frame with
// "Open". Its index screen is the first ("Übersicht"), whose page the open shows.
class OpenedDemo
{
public:
    explicit OpenedDemo(MainFrame* frame)
    {
        CopyDemoProject(m_dir);

        ModalDialogScript dialogs;
        dialogs.ExpectFile(ProjectFile());
        Choose(frame, "File", "Open");
        EXPECT_TRUE(dialogs.VerifyAllUsed());
        EXPECT_TRUE(frame->GetProject()) << "the copy of the demo project did not open";
        PumpEvents();
    }

    wxString Folder() const { return m_dir.GetPath(); }
    wxString ProjectFile() const { return m_dir.Path("Demo.Mirvalo"); }
    // What a save says that failed for `reason` at `file` (by default the index screen's
    // file, the first a save writes).
    wxString SaveFailure(const wxString& reason,
                         const wxString& file = wxString::FromUTF8("\xC3\x9C"
                                                                   "bersicht-1.screen")) const
    {
        return "The project could not be saved.\n" + m_dir.Path(file) + ": " + reason;
    }

private:
    TempDir m_dir;
};

// Screen n (0-based) of the project, in project order.
inline Screen* ScreenAt(Project* project, size_t n)
{
    SerializableList::compatibility_iterator node = project->GetFirstChildNode();
    for (; node && n; --n)
        node = node->GetNext();
    return node ? wxDynamicCast(node->GetData(), Screen) : nullptr;
}

// The tree item of a screen of the open project, or an invalid id.
inline wxTreeItemId ScreenItemOf(MainFrame* frame, Screen* screen)
{
    TreeCtrl* tree = frame->GetTreeCtrl();
    const wxTreeItemId root = tree->GetRootItem();
    if (!root.IsOk())
        return wxTreeItemId();
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = tree->GetFirstChild(root, cookie); item.IsOk();
         item = tree->GetNextChild(root, cookie)) {
        auto* data = dynamic_cast<TreeItem*>(tree->GetItemData(item));
        if (data && data->GetKind() == TreeItem::SCREEN && data->GetScreen() == screen)
            return item;
    }
    return wxTreeItemId();
}

#endif
