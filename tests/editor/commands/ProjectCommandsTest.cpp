/*
 * Tests the main frame's project commands (Open, Save, New Project and Add Screen), driven from
 * the menu bar and the toolbar. Each test lists the modal dialogs it expects, in order and with
 * their answers, in a ModalDialogScript. It then runs the command and checks with VerifyAllUsed
 * that every scripted dialog was shown. Snapshot compares a folder's files before and after a
 * command, and ReadOnlyFolder makes saves fail. Table-driven tests build a fresh AppFrame for each
 * case and discard it at the end, so no project, page or tree item carries over to the next case.
 */
#include "editor/dialogs/NewProjectDialog.h"
#include "model/Project.h"
#include "model/Screen.h"
#include "tests/editor/commands/CommandFixture.h"
#include "tests/support/ReadOnlyFolder.h"

#include <gtest/gtest.h>

#include <wx/filedlg.h>

#include <memory>
#include <set>

namespace
{
// Menu and item pairs that need an open project: they are expected enabled while a project is open
// and disabled once a failed load leaves none.
const char* const ProjectItems[][2] = {{"File", "Save"},
                                       {"Project", "Add Screen"},
                                       {"Generate", "Generate HTML"},
                                       {"Generate", "Generate Images"},
                                       {"Simulation", "Simulate"}};

// Start of every open-failure message; the tests append the failing file's path, ": " and the
// reason.
const wxString OpenFailed = "The project could not be opened.\n";
} // namespace

// Adds nothing to CommandTest; it only groups these tests under their own name.
class ProjectCommandTest : public CommandTest
{
};

// Cancelling the file chooser ends Open before the unsaved-changes question, so the modified
// project, its one page, its three screen items and its files on disk are all kept.
TEST_F(ProjectCommandTest, CancelledOpenLeavesTheOpenProjectAsItWas)
{
    OpenedDemo demo(m_frame);
    MakeUnsavedChange();
    Project* project = m_frame->GetProject();
    DemoCopy other;
    const auto before = Snapshot(demo.Folder());

    ModalDialogScript dialogs;
    dialogs.ExpectFile(other.ProjectFile(), wxID_CANCEL);
    EXPECT_TRUE(Choose(m_frame, "File", "Open"));
    EXPECT_TRUE(dialogs.VerifyAllUsed());
    // The single record is the cancelled file chooser; with no file chosen, the save question is
    // never reached.
    ASSERT_EQ(dialogs.GetRecords().size(), 1u) << "no question without a file to open";

    EXPECT_EQ(m_frame->GetProject(), project);
    EXPECT_TRUE(project->IsModified());
    EXPECT_EQ(NotebookOf(m_frame)->GetPageCount(), 1u);
    EXPECT_EQ(ScreenItems().size(), 3u);
    EXPECT_EQ(Snapshot(demo.Folder()), before);
    Settle();
    // The "*" before the project name is the unsaved mark, still there because nothing was saved.
    EXPECT_EQ(m_frame->GetTitle(), "Mirvalo - *Demo");
}

// Opening over unsaved changes asks first, as closing the window does; Cancel, or a save that
// the user asked for and that failed, keeps the open project and stops the open.
TEST_F(ProjectCommandTest, OpenOverUnsavedChangesAsksFirst)
{
    // Broken opens a file holding text that is not a project; Good opens a second copy of the
    // demo.
    enum class Target
    {
        Broken,
        Good
    };
    struct Case
    {
        const char* name;
        // The button given to the save question.
        int answer;
        // When set, the demo folder is read-only, so answering Yes ends in a failed save.
        bool readOnly;
        Target target;
    };
    // Traced for "Yes, save fails": the file is chosen, Yes is answered, the save is refused and
    // its error is shown, and the open stops with the old project still modified.
    const std::vector<Case> cases = {
        {"No, load fails", wxID_NO, false, Target::Broken},
        {"Yes, saved, load fails", wxID_YES, false, Target::Broken},
        {"Yes, save fails", wxID_YES, true, Target::Good},
        {"Cancel", wxID_CANCEL, false, Target::Good},
        {"No, good load", wxID_NO, false, Target::Good},
        {"Yes, saved, good load", wxID_YES, false, Target::Good},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new frame per case, because a successful case replaces or closes the project that the
        // next case needs open.
        m_frame = AppFrame();
        auto demo = std::make_unique<OpenedDemo>(m_frame);
        MakeUnsavedChange();
        Project* project = m_frame->GetProject();
        DemoCopy other;
        TempDir broken;
        // Any content that does not parse as a project makes the load fail with "Not a Mirvalo
        // project file".
        ASSERT_TRUE(broken.WriteFile("Broken.Mirvalo", "not a project"));
        const wxString target =
            c.target == Target::Good ? other.ProjectFile() : broken.Path("Broken.Mirvalo");
        // Taken before the folder is made read-only, so the comparison below covers everything the
        // command could have written.
        const auto before = Snapshot(demo->Folder());
        auto readOnly = c.readOnly ? std::make_unique<ReadOnlyFolder>(demo->Folder()) : nullptr;
        if (readOnly) {
            // Without this check, a folder that stayed writable would let the save succeed and the
            // case would test the wrong path.
            ASSERT_TRUE(readOnly->IsOk());
        }

        {
            ModalDialogScript dialogs;
            // The file is chosen before the save question is asked, so the chooser comes first in
            // the script.
            dialogs.ExpectFile(target);
            dialogs.ExpectMessage("Do you want to save project?", "Project is not saved", c.answer);
            // A failed save stops the open, so no load error follows it; only a load that goes
            // ahead on a broken file shows the error with caption "Path".
            if (c.readOnly)
                dialogs.ExpectMessage(demo->SaveFailure("Permission denied"),
                                      "Project is not saved", wxID_OK);
            else if (c.target == Target::Broken)
                dialogs.ExpectMessage(OpenFailed + target + ": Not a Mirvalo project file", "Path",
                                      wxID_OK);
            EXPECT_TRUE(Choose(m_frame, "File", "Open"));
            EXPECT_TRUE(dialogs.VerifyAllUsed());
        }
        // Writable again before Settle and the snapshot, so the folder can be read as it is and
        // later removed.
        readOnly.reset();
        Settle();

        const auto after = Snapshot(demo->Folder());
        // Only a Yes with a writable folder writes: the unsaved change appears as Third-3.screen
        // and is named in Demo.Mirvalo.
        if (c.answer == wxID_YES && !c.readOnly) {
            EXPECT_EQ(after.count("Third-3.screen"), 1u);
            EXPECT_NE(after.at("Demo.Mirvalo").find("Third"), std::string::npos);
        } else {
            EXPECT_EQ(after, before) << "nothing is written";
        }

        // A refused save and Cancel both stop the open before anything is replaced.
        if (c.readOnly || c.answer == wxID_CANCEL) {
            // The open went no further: the project and its changes are still there.
            EXPECT_EQ(m_frame->GetProject(), project);
            EXPECT_TRUE(project->IsModified());
            EXPECT_EQ(project->GetDirectory(), demo->Folder());
            EXPECT_EQ(NotebookOf(m_frame)->GetPageCount(), 1u);
            EXPECT_EQ(m_frame->GetTitle(), "Mirvalo - *Demo");
            for (const auto& item : ProjectItems)
                EXPECT_TRUE(ItemEnabled(item[0], item[1])) << item[1];
        } else if (c.target == Target::Broken) {
            // With No or a successful Yes, the old project is gone by the time the broken file
            // fails to load, so the frame ends with no project, no pages and an empty tree.
            EXPECT_FALSE(m_frame->GetProject());
            EXPECT_EQ(m_frame->GetTitle(), "Mirvalo");
            EXPECT_EQ(NotebookOf(m_frame)->GetPageCount(), 0u);
            EXPECT_EQ(m_frame->GetTreeCtrl()->GetCount(), 0u);
            for (const auto& item : ProjectItems)
                EXPECT_FALSE(ItemEnabled(item[0], item[1])) << item[1];
            // The toolbar's save and add-screen tools follow the menu items and are disabled too.
            EXPECT_FALSE(ToolEnabled(MainFrame::ID_SAVE_TOOL));
            EXPECT_FALSE(ToolEnabled(MainFrame::ID_ADD_SCREEN_TOOL));
        } else {
            // The other copy, as read: its title has no unsaved mark.
            ASSERT_TRUE(m_frame->GetProject());
            // The project now comes from the other copy's folder, not from the demo's.
            EXPECT_EQ(m_frame->GetProject()->GetDirectory(), other.Folder());
            EXPECT_FALSE(m_frame->GetProject()->IsModified());
            EXPECT_EQ(m_frame->GetTitle(), "Mirvalo - Demo");
            // The third screen's name is read from the copied files, not from the old project in
            // memory.
            EXPECT_EQ(ScreenAt(m_frame->GetProject(), 2)->GetName(), "Screen 3");
            EXPECT_EQ(NotebookOf(m_frame)->GetPageCount(), 1u);
        }
        DiscardAppFrame();
    }
}

// An unchanged project needs no question, so the script holds only the file chooser; the open is
// started from the toolbar tool.
TEST_F(ProjectCommandTest, OpenOverASavedProjectAsksNothing)
{
    OpenedDemo demo(m_frame);
    DemoCopy other;
    ModalDialogScript dialogs;
    dialogs.ExpectFile(other.ProjectFile());
    EXPECT_TRUE(UseTool(MainFrame::ID_OPEN_TOOL));
    EXPECT_TRUE(dialogs.VerifyAllUsed());
    ASSERT_TRUE(m_frame->GetProject());
    EXPECT_EQ(m_frame->GetProject()->GetDirectory(), other.Folder());
    Settle();
    EXPECT_EQ(m_frame->GetTitle(), "Mirvalo - Demo");
}

// A failed open names the file that could not be read and the reason, under the old caption.
TEST_F(ProjectCommandTest, AFailedOpenSaysWhichFileFailedAndWhy)
{
    struct Case
    {
        const char* what;
        // Removed before opening, so loading the project meets a missing file.
        const char* remove; // a file of the demo copy removed, or null
        // Written before opening with content, replacing the copy's file or adding one.
        const char* file;   // a file of the demo copy written, or null
        std::string content;
        const char* open;   // the file opened
        // The message names this file, which can differ from the opened one: opening Demo.Mirvalo
        // with a screen file missing names the screen file.
        const char* failed; // the file named
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"a screen file missing", "Menu_page-2.screen", nullptr, "", "Demo.Mirvalo",
         "Menu_page-2.screen", "No such file or directory"},
        {"a picture renamed", nullptr, "Picture.Mirvalo",
         std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "Picture.Mirvalo", "Picture.Mirvalo",
         "Not a Mirvalo project file"},
        {"a screen file cut off", nullptr, "Screen_3-3.screen",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<chart owner=\"wxShapeFramework\" "
         "version=\"1.0\">\n  <obj",
         "Demo.Mirvalo", "Screen_3-3.screen", "Malformed XML at line 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        // A fresh demo copy in a new temporary folder for each case, so one case's damage does not
        // reach the next.
        CopyDemoProject(dir);
        if (c.remove) {
            ASSERT_TRUE(wxRemoveFile(dir.Path(c.remove)));
        }
        if (c.file) {
            ASSERT_TRUE(dir.WriteFile(c.file, c.content));
        }
        ModalDialogScript dialogs;
        dialogs.ExpectFile(dir.Path(c.open));
        // The message is the OpenFailed prefix, the full path of the failing file, ": " and the
        // reason, under the caption "Path".
        dialogs.ExpectMessage(OpenFailed + dir.Path(c.failed) + ": " + c.reason, "Path", wxID_OK);
        EXPECT_TRUE(Choose(m_frame, "File", "Open"));
        EXPECT_TRUE(dialogs.VerifyAllUsed());
        // A failed load leaves the frame with no project.
        EXPECT_FALSE(m_frame->GetProject());
    }
}

// "Save" and the toolbar's save tool: silent when the files are written, told which file
// failed and why when not, and then nothing on disk has changed.
TEST_F(ProjectCommandTest, SaveIsSilentAndAFailedSaveIsToldWithTheFilesLeftAsTheyWere)
{
    // How the save is made to fail: not at all, a read-only folder, one read-only screen file, or
    // the project folder moved away.
    enum class Failure
    {
        None,
        ReadOnly,
        ReadOnlyFile,
        FolderRemoved
    };
    struct Case
    {
        const char* name;
        bool tool;
        Failure failure;
    };
    const std::vector<Case> cases = {
        {"menu", false, Failure::None},
        {"tool", true, Failure::None},
        {"menu, read-only folder", false, Failure::ReadOnly},
        {"tool, read-only folder", true, Failure::ReadOnly},
        {"menu, read-only screen file", false, Failure::ReadOnlyFile},
        {"menu, folder removed", false, Failure::FolderRemoved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_frame = AppFrame();
        OpenedDemo demo(m_frame);
        MakeUnsavedChange();
        wxString folder = demo.Folder();
        std::unique_ptr<ReadOnlyFolder> readOnly;
        if (c.failure == Failure::ReadOnly || c.failure == Failure::ReadOnlyFile) {
            readOnly = std::make_unique<ReadOnlyFolder>(
                c.failure == Failure::ReadOnly ? folder : folder + "/Menu_page-2.screen");
            ASSERT_TRUE(readOnly->IsOk());
        } else if (c.failure == Failure::FolderRemoved) {
            // Renaming the folder away leaves the project pointing at a folder that no longer
            // exists; the snapshot then follows the moved folder.
            const wxString moved = folder + "-moved";
            ASSERT_TRUE(wxRenameFile(folder, moved));
            folder = moved;
        }
        const auto before = Snapshot(folder);

        {
            ModalDialogScript dialogs;
            // Failure::None scripts no dialog, so any message shown during a successful save would
            // fail VerifyAllUsed.
            if (c.failure == Failure::ReadOnly)
                dialogs.ExpectMessage(demo.SaveFailure("Permission denied"), "Project is not saved",
                                      wxID_OK);
            else if (c.failure == Failure::ReadOnlyFile)
                dialogs.ExpectMessage(demo.SaveFailure("Permission denied", "Menu_page-2.screen"),
                                      "Project is not saved", wxID_OK);
            else if (c.failure == Failure::FolderRemoved)
                dialogs.ExpectMessage(demo.SaveFailure("No such file or directory"),
                                      "Project is not saved", wxID_OK);
            EXPECT_TRUE(c.tool ? UseTool(MainFrame::ID_SAVE_TOOL)
                               : Choose(m_frame, "File", "Save"));
            EXPECT_TRUE(dialogs.VerifyAllUsed());
            for (const ModalDialogRecord& record : dialogs.GetRecords()) {
                // Masking with OK, Yes/No and centre, then requiring exactly OK and centre, means
                // every message had an OK button only and no Yes/No.
                EXPECT_EQ(record.style & (wxOK | wxYES_NO | wxCENTRE), wxOK | wxCENTRE);
            }
        }
        readOnly.reset();
        Settle();

        const auto after = Snapshot(folder);
        if (c.failure == Failure::None) {
            EXPECT_EQ(after.count("Third-3.screen"), 1u);
            EXPECT_NE(after.at("Demo.Mirvalo").find("Third"), std::string::npos);
            EXPECT_FALSE(m_frame->GetProject()->IsModified());
            EXPECT_EQ(m_frame->GetTitle(), "Mirvalo - Demo");
        } else {
            // A failed save leaves every file as it was, including files it could have written
            // before reaching the failing one.
            EXPECT_EQ(after, before);
            if (c.failure == Failure::FolderRemoved) {
                EXPECT_FALSE(wxDirExists(demo.Folder())) << "a removed folder is not made again";
            }
            // The project stays modified, so the unsaved mark stays in the title.
            EXPECT_TRUE(m_frame->GetProject()->IsModified());
            EXPECT_EQ(m_frame->GetTitle(), "Mirvalo - *Demo");
        }
        if (c.failure == Failure::FolderRemoved) {
            // Moved back so the demo's folder exists again for its cleanup.
            ASSERT_TRUE(wxRenameFile(folder, demo.Folder()));
        }
        DiscardAppFrame();
    }
}

// The frame's side of "New Project": the dialog's project replaces the open one, after the
// same question as at closing when there are unsaved changes.
TEST_F(ProjectCommandTest, NewProjectReplacesTheOpenOneAfterAskingAboutUnsavedChanges)
{
    struct Case
    {
        const char* name;
        bool openFirst;
        // Zero when no question is expected; otherwise the button given to the save question.
        int answer; // 0: no question
        bool readOnly;
    };
    const std::vector<Case> cases = {
        {"no project open", false, 0, false},
        {"unsaved changes, No", true, wxID_NO, false},
        {"unsaved changes, Yes, saved", true, wxID_YES, false},
        {"unsaved changes, Yes, save fails", true, wxID_YES, true},
        {"unsaved changes, Cancel", true, wxID_CANCEL, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_frame = AppFrame();
        std::unique_ptr<OpenedDemo> demo;
        if (c.openFirst) {
            demo = std::make_unique<OpenedDemo>(m_frame);
            MakeUnsavedChange();
        }
        Project* old = m_frame->GetProject();
        // An empty map when no project was opened, since there is no folder to snapshot.
        const auto before = demo ? Snapshot(demo->Folder()) : std::map<std::string, std::string>();
        // Only a case with a project open sets readOnly, so demo is not null here.
        auto readOnly = c.readOnly ? std::make_unique<ReadOnlyFolder>(demo->Folder()) : nullptr;
        if (readOnly) {
            ASSERT_TRUE(readOnly->IsOk());
        }
        TempDir target;

        {
            ModalDialogScript dialogs;
            // The dialog comes before the save question: the user fills it in with name "Panel",
            // the target folder, width 320 and height 240.
            dialogs.Expect<NewProjectDialog>(wxID_OK, [&](NewProjectDialog& dialog) {
                EXPECT_EQ(dialog.GetParent(), m_frame);
                EXPECT_EQ(dialog.GetTitle(), "New Project");
                NewProjectForm(dialog).Create("Panel", target.GetPath(), 320, 240);
            });
            // Asked only when a modified project is open, and only after the dialog was accepted.
            if (c.answer)
                dialogs.ExpectMessage("Do you want to save project?", "Project is not saved",
                                      c.answer);
            if (c.readOnly)
                dialogs.ExpectMessage(demo->SaveFailure("Permission denied"),
                                      "Project is not saved", wxID_OK);
            EXPECT_TRUE(Choose(m_frame, "Project", "New Project"));
            EXPECT_TRUE(dialogs.VerifyAllUsed());
        }
        readOnly.reset();
        Settle();

        // Yes with a writable folder saves the old project's change before the new one replaces
        // it.
        if (demo && c.answer == wxID_YES && !c.readOnly) {
            EXPECT_EQ(Snapshot(demo->Folder()).count("Third-3.screen"), 1u);
        } else if (demo) {
            EXPECT_EQ(Snapshot(demo->Folder()), before);
        }

        // A refused save or Cancel keeps the old project with its three screens; the checks of the
        // new project do not apply, hence the continue.
        if (c.readOnly || c.answer == wxID_CANCEL) {
            EXPECT_EQ(m_frame->GetProject(), old);
            EXPECT_TRUE(old->IsModified());
            EXPECT_EQ(m_frame->GetTitle(), "Mirvalo - *Demo");
            EXPECT_EQ(ScreenItems().size(), 3u);
            DiscardAppFrame();
            continue;
        }
        Project* project = m_frame->GetProject();
        ASSERT_TRUE(project);
        EXPECT_NE(project, old);
        EXPECT_EQ(project->GetName(), "Panel");
        // Compared as directory names, so a trailing separator on either path does not cause a
        // mismatch.
        EXPECT_TRUE(wxFileName::DirName(project->GetDirectory())
                        .SameAs(wxFileName::DirName(target.GetPath())))
            << project->GetDirectory();
        EXPECT_EQ(project->GetScreenWidth(), 320);
        EXPECT_EQ(project->GetScreenHeight(), 240);
        // Nothing is written before the first save, so the title shows the unsaved mark.
        EXPECT_EQ(m_frame->GetTitle(), "Mirvalo - *Panel");
        // The new project's folder stays empty until it is saved.
        EXPECT_TRUE(Snapshot(target.GetPath()).empty());
        for (const auto& item : ProjectItems)
            EXPECT_TRUE(ItemEnabled(item[0], item[1])) << item[1];
        EXPECT_TRUE(ToolEnabled(MainFrame::ID_SAVE_TOOL));
        // The first screen is in the tree, with its page open and selected.
        const auto items = ScreenItems();
        // A new project starts with exactly one screen.
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(DataOf(items[0])->GetScreen(), ScreenAt(project, 0));
        ASSERT_TRUE(SelectedPage());
        EXPECT_EQ(SelectedPage(), DataOf(items[0])->GetPanel());

        // The new project saves where the dialog said.
        {
            // An empty script: the first save of a new project is expected to show no dialog.
            ModalDialogScript dialogs;
            EXPECT_TRUE(Choose(m_frame, "File", "Save"));
        }
        EXPECT_TRUE(wxFileExists(target.Path("Panel.Mirvalo")));
        DiscardAppFrame();
    }
}

// Cancelling the New Project dialog leaves the open project, still modified, and its three screens
// in place.
TEST_F(ProjectCommandTest, CancelledNewProjectChangesNothing)
{
    OpenedDemo demo(m_frame);
    MakeUnsavedChange();
    Project* project = m_frame->GetProject();
    ModalDialogScript dialogs;
    dialogs.Expect<NewProjectDialog>(wxID_CANCEL);
    EXPECT_TRUE(Choose(m_frame, "Project", "New Project"));
    EXPECT_TRUE(dialogs.VerifyAllUsed());
    EXPECT_EQ(m_frame->GetProject(), project);
    EXPECT_EQ(ScreenItems().size(), 3u);
}

// Each new screen gets the next default name, a tree item at the end and its own page, which
// becomes the selected one; the tree selects the new item and the grid shows the screen.
TEST_F(ProjectCommandTest, AddScreenThreeTimes)
{
    // The demo starts with three screens and one page, so pass n adds screen index 3+n, making 4+n
    // tree items and 2+n pages; on pass 0 that is index 3, 4 items and 2 pages.
    OpenedDemo demo(m_frame);
    Project* project = m_frame->GetProject();
    TreeCtrl* tree = m_frame->GetTreeCtrl();
    Settle();
    ASSERT_EQ(m_frame->GetTitle(), "Mirvalo - Demo");

    // Collects the new names to show that no two of the three match.
    std::set<wxString> names;
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        ModalDialogScript dialogs;
        // The menu item twice, the toolbar's tool once.
        EXPECT_TRUE(n == 1 ? UseTool(MainFrame::ID_ADD_SCREEN_TOOL)
                           : Choose(m_frame, "Project", "Add Screen"));
        const auto items = ScreenItems();
        ASSERT_EQ(items.size(), size_t(4 + n));
        Screen* screen = ScreenAt(project, 3 + n);
        ASSERT_TRUE(screen);
        EXPECT_FALSE(screen->GetName().empty());
        names.insert(screen->GetName());
        // The new item is last in the tree and has no children.
        const wxTreeItemId item = items.back();
        EXPECT_EQ(tree->GetItemText(item), screen->GetName());
        EXPECT_EQ(DataOf(item)->GetKind(), TreeItem::SCREEN);
        EXPECT_EQ(DataOf(item)->GetScreen(), screen);
        EXPECT_FALSE(tree->ItemHasChildren(item));

        wxAuiNotebook* notebook = NotebookOf(m_frame);
        ASSERT_EQ(notebook->GetPageCount(), size_t(2 + n));
        ASSERT_TRUE(SelectedPage());
        EXPECT_EQ(SelectedPage(), DataOf(item)->GetPanel());
        EXPECT_EQ(SelectedPage()->GetScreen(), screen);
        EXPECT_EQ(notebook->GetPageText(notebook->GetSelection()), screen->GetName());

        // The tree and the grid show the new screen, with its page.
        EXPECT_EQ(tree->GetSelection(), item);
        // The property grid shows the new screen with its page, the same page the notebook
        // selected.
        const PropgridSelection& shown = m_frame->GetPropgrid()->GetPropgridSelection();
        EXPECT_EQ(shown.GetKind(), PropgridSelection::SCREEN);
        EXPECT_EQ(shown.GetScreen(), screen);
        EXPECT_EQ(shown.GetPanel(), SelectedPage());
    }
    EXPECT_EQ(names.size(), 3u) << "every new screen has a name of its own";
    Settle();
    // Adding screens marks the project modified, so the title gets the unsaved mark.
    EXPECT_EQ(m_frame->GetTitle(), "Mirvalo - *Demo");
}

// A project whose screen has the largest identification leaves none for a new screen: the
// user is told, and nothing changes.
TEST_F(ProjectCommandTest, AddScreenWithNoIdentificationLeftSaysSo)
{
    OpenedDemo demo(m_frame);
    Project* project = m_frame->GetProject();
    Screen* last = ScreenAt(project, 2);
    ASSERT_TRUE(last);
    // 2147483647 is the largest 32-bit signed integer, so no identification above it is left for a
    // new screen.
    last->GetProperty("identification")->FromString("2147483647");
    // Cleared after the property change, so the final check shows that the refused add did not
    // mark the project modified.
    project->SetModified(false);
    // Recorded here to show that the refused add opened no page.
    const size_t pages = NotebookOf(m_frame)->GetPageCount();

    ModalDialogScript dialogs;
    dialogs.ExpectMessage("No screen was added: screen identifications have reached the "
                          "highest number there is (2147483647), so no new one is left.",
                          "Add screen", wxID_OK);
    EXPECT_TRUE(Choose(m_frame, "Project", "Add Screen"));
    EXPECT_TRUE(dialogs.VerifyAllUsed());
    // Still the three screens the demo started with; nothing was added to the project, the tree or
    // the notebook.
    EXPECT_EQ(project->GetChildrenList().GetCount(), 3u);
    EXPECT_EQ(ScreenItems().size(), 3u);
    EXPECT_EQ(NotebookOf(m_frame)->GetPageCount(), pages);
    EXPECT_FALSE(project->IsModified());
}
