/*
 * Drives the frame's "New Project" menu command through scripted modal dialogs, and checks how
 * NewProjectDialog validates its fields, where it puts the project directory, what screen size and
 * first screen the project gets, and how closing the dialog cancels it. RunNewProject queues the
 * expected NewProjectDialog in a ModalDialogScript and runs a callback while the dialog is up. It
 * then compares the frame's project with the one the dialog built. Form fills the name, directory
 * and sub-folder box as a user would. Each test works inside TempDir folders and uses Entries to
 * check what appeared on disk.
 */
#include "editor/dialogs/NewProjectDialog.h"
#include "model/Project.h"
#include "model/Screen.h"
#include "tests/editor/AppFrame.h"
#include "tests/editor/NewProjectFields.h"
#include "tests/support/EventPump.h"
#include "tests/support/ModalDialogScript.h"
#include "tests/support/TempDir.h"
#include "tests/support/WindowMapping.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/filepicker.h>
#include <wx/msgdlg.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// The dialog's fields, filled as a user fills them.
struct Form : NewProjectFields
{
    // Completeness is checked once here, so every test that builds a Form reports a dialog that
    // lacks a field.
    explicit Form(wxDialog& dialog) : NewProjectFields(dialog)
    {
        EXPECT_TRUE(IsComplete()) << "the new-project dialog lacks one of its fields";
    }

    // Sets the fields in a fixed order: the name, then the directory through TypeDirectory, then
    // the sub-folder box.
    void Fill(const wxString& projectName, const wxString& path, bool ticked)
    {
        name->SetValue(projectName);
        TypeDirectory(path);
        subFolder->SetValue(ticked);
    }
};

// A message box of the dialog's checks: the new-project dialog is its parent.
void ExpectCheckMessage(ModalDialogScript& dialogs, const wxString& message,
                        const wxString& caption, wxDialog** parent)
{
    // The parent is passed as a pointer to a pointer because these expectations are queued before
    // the dialog is shown. The lambda reads it only when a box appears, by which time the fill
    // callback has set it. The exact style, OK and centred, rules out a box that asks a question.
    dialogs
        .Expect<wxMessageDialog>(wxID_OK,
                                 [parent](wxMessageDialog& box) {
                                     EXPECT_EQ(box.GetParent(), *parent);
                                     EXPECT_EQ(box.GetMessageDialogStyle(), wxOK | wxCENTRE);
                                 })
        .WithMessage(message)
        .WithCaption(caption);
}

// The frame's "New Project" command, with no project open before it; `fill` acts while the
// dialog is shown, and `inside` queues the answers to what the dialog itself shows. Gives the
// project the frame took over from the dialog, or null, and the code the dialog chose.
Project* RunNewProject(int code, std::function<void(NewProjectDialog&)> fill,
                       ModalDialogScript& dialogs, int* chosen = nullptr,
                       const std::function<void()>& inside = nullptr)
{
    // Closing any open project first means the final comparison reflects only what this dialog
    // handed over.
    MainFrame* frame = AppFrame();
    frame->CloseProject();
    Project* built = nullptr;
    int decided = 0;
    // The project and the return code are captured inside the callback, while the dialog reference
    // is still valid; callers read them afterwards through `chosen` and the returned pointer.
    dialogs.Expect<NewProjectDialog>(code, [&](NewProjectDialog& dialog) {
        EXPECT_EQ(dialog.GetParent(), frame);
        EXPECT_EQ(dialog.GetTitle(), "New Project");
        fill(dialog);
        built = dialog.GetProject();
        decided = dialog.GetReturnCode();
    });
    // Runs after the dialog's own expectation is queued and before the command starts, so the
    // answers for boxes the dialog raises are already waiting when it shows them.
    if (inside)
        inside();
    EXPECT_TRUE(Choose(frame, "Project", "New Project"));
    // Fails the test if any queued dialog, including a message box queued by `inside`, was never
    // shown.
    EXPECT_TRUE(dialogs.VerifyAllUsed());
    if (chosen)
        *chosen = decided;
    // When the dialog built nothing, `built` stays null and the frame must have no project either.
    EXPECT_EQ(frame->GetProject(), built) << "the frame did not take over the dialog's project";
    return frame->GetProject();
}

wxString Sep()
{
    // Returned as a wxString so callers can join it to paths with operator+.
    return wxFileName::GetPathSeparator();
}

// Lists the names, not the paths, of every entry directly inside `folder`, hidden ones included.
// The order is wxDir's, so callers either sort the result or compare it with at most one name.
std::vector<wxString> Entries(const wxString& folder)
{
    std::vector<wxString> names;
    wxDir dir(folder);
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_DIRS | wxDIR_FILES | wxDIR_HIDDEN);
         more; more = dir.GetNext(&name))
        names.push_back(name);
    return names;
}
class NewProjectDialogTest : public AppFrameTest
{
};
} // namespace

// All cases run in one shown dialog. Each press must raise exactly one box and leave the dialog
// open with its fields untouched. The case list also fixes which check wins. For example, "empty
// name, missing directory" must report the empty message, not the path one.
TEST_F(NewProjectDialogTest, EachCheckReportsItsMessageInOrderAndKeepsTheDialogOpen)
{
    TempDir parent;
    // An existing "demo" folder makes the ticked case with name "demo" fail to create its
    // sub-folder.
    ASSERT_TRUE(wxFileName::Mkdir(parent.Path("demo")));
    const wxString missing = parent.Path("missing");
    // Folders that hold another project's files.
    ASSERT_TRUE(parent.WriteFile("taken/Old.Mirvalo", "x"));
    // notes.txt sits beside the screen file, but the expected message for that folder names only
    // Menu-2.screen.
    ASSERT_TRUE(parent.WriteFile("screens/notes.txt", "x"));
    ASSERT_TRUE(parent.WriteFile("screens/Menu-2.screen", "x"));

    struct Case
    {
        const char* what;
        wxString name;
        wxString path;
        bool ticked;
        wxString message;
        wxString caption;
    };
    const std::vector<Case> cases = {
        {"all empty", "", "", false, "Project name or project path is empty", "Empty"},
        {"empty name, valid directory", "", parent.GetPath(), true,
         "Project name or project path is empty", "Empty"},
        {"empty directory", "demo", "", false, "Project name or project path is empty", "Empty"},
        {"empty name, missing directory", "", missing, true,
         "Project name or project path is empty", "Empty"},
        {"missing directory, box ticked", "demo", missing, true, "Chosen path doesn't exists",
         "Path"},
        {"folder of that name exists", "demo", parent.GetPath(), true,
         "Error when creating directory", "Directory creation error"},
        {"name that only climbs out", "..", parent.GetPath(), true, "Error when creating directory",
         "Directory creation error"},
        {"folder with a project file", "demo", parent.Path("taken"), false,
         "The folder already holds a project: " + parent.Path("taken/Old.Mirvalo"), "Path"},
        {"folder with screen files", "demo", parent.Path("screens"), false,
         "The folder already holds a project: " + parent.Path("screens/Menu-2.screen"), "Path"},
    };

    ModalDialogScript dialogs;
    // Stays null until the fill callback sets it; the queued message-box checks dereference it
    // only once a box is shown.
    wxDialog* shown = nullptr;

    Project* project = RunNewProject(
        wxID_OK,
        [&](NewProjectDialog& dialog) {
            // Shown, so that its message boxes can take it as their parent.
            shown = &dialog;
            dialog.Show();
            // The dialog must be mapped before any press, so that the message boxes have a shown
            // parent.
            EXPECT_TRUE(WaitUntilMapped(&dialog));
            Form form(dialog);
            for (const Case& c : cases) {
                SCOPED_TRACE(c.what);
                form.Fill(c.name, c.path, c.ticked);
                // Counting records before and after each press proves that one press gives exactly
                // one message.
                const std::size_t before = dialogs.GetRecords().size();
                form.Press();
                ASSERT_EQ(dialogs.GetRecords().size(), before + 1) << "one message per press";
                EXPECT_EQ(dialogs.GetRecords().back().message, c.message);
                EXPECT_FALSE(dialog.GetProject());
                // A return code of 0 means no failed check ended the dialog.
                EXPECT_EQ(dialog.GetReturnCode(), 0) << "a failed check ended the dialog";
                // The fields stay as the user left them.
                EXPECT_EQ(form.name->GetValue(), c.name);
                EXPECT_EQ(form.subFolder->GetValue(), c.ticked);
            }
            // Corrected, the same dialog builds the project, in a new folder beside the other
            // project.
            form.Fill("demo", parent.Path("taken"), true);
            EXPECT_TRUE(dialog.IsShown());
            form.Press();
            EXPECT_TRUE(dialog.GetProject());
            EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
            // A successful press ends the dialog, which must also leave the screen.
            EXPECT_TRUE(WaitUntilUnmapped(&dialog));
            EXPECT_FALSE(dialog.IsShown());
        },
        dialogs, nullptr,
        [&] {
            // Queued in the same order as the presses, one expectation per case, each with that
            // case's message and caption.
            for (const Case& c : cases)
                ExpectCheckMessage(dialogs, c.message, c.caption, &shown);
        });
    ASSERT_TRUE(project);
    // No check creates the missing directory, not even the cases that have the box ticked.
    EXPECT_FALSE(wxFileName::DirExists(missing));
    // The project directory is kept with a trailing separator.
    EXPECT_EQ(project->GetDirectory(), parent.Path("taken/demo") + Sep());
    std::vector<wxString> folders = Entries(parent.GetPath());
    std::sort(folders.begin(), folders.end());
    // Failed presses made nothing at the top level. "demo" was made before the cases, and the
    // built project's folder lies inside "taken".
    EXPECT_EQ(folders, (std::vector<wxString>{"demo", "screens", "taken"}));
}

// Each case gets a fresh TempDir, so Entries sees only what that one dialog made.
TEST_F(NewProjectDialogTest, ProjectDirectoryIsTheChosenOneOrItsNewSubFolder)
{
    struct Case
    {
        const char* what;
        wxString name;
        bool ticked;
        wxString folder; // the sub-folder made, empty: none
    };
    // In the sub-folder cases, each separator or reserved character becomes an underscore and dots
    // stay. For example, "../up/down" gives ".._up_down" and "a:b*c?" gives "a_b_c_". With the box
    // unticked, the chosen directory itself is used, whatever the name holds.
    const std::vector<Case> cases = {
        {"no sub-folder", "demo", false, ""},
        {"sub-folder", "demo", true, "demo"},
        {"blanks are a name", "   ", true, "   "},
        // The folder is named as the project file is: it cannot lie outside the directory.
        {"separators in the name", "../up/down", true, ".._up_down"},
        {"reserved characters", "a:b*c?", true, "a_b_c_"},
        {"separators without a sub-folder", "../up", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir outer;
        ASSERT_TRUE(wxFileName::Mkdir(outer.Path("chosen")));
        const wxString chosen = outer.Path("chosen");

        ModalDialogScript dialogs;
        int result = 0;
        Project* project = RunNewProject(
            wxID_OK,
            [&](NewProjectDialog& dialog) {
                Form form(dialog);
                form.Fill(c.name, chosen, c.ticked);
                form.Press();
                EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
                EXPECT_FALSE(dialog.IsShown());
            },
            dialogs, &result);
        EXPECT_EQ(result, wxID_OK);
        ASSERT_TRUE(project);

        // The project keeps the raw name even when its folder name was altered.
        EXPECT_EQ(project->GetName(), c.name) << "the name is kept as typed";
        if (c.folder.empty()) {
            EXPECT_EQ(project->GetDirectory(), chosen + Sep());
            EXPECT_TRUE(Entries(chosen).empty());
        } else {
            EXPECT_EQ(project->GetDirectory(), chosen + Sep() + c.folder + Sep());
            EXPECT_EQ(Entries(chosen), std::vector<wxString>{c.folder});
            EXPECT_TRUE(wxFileName::DirExists(chosen + Sep() + c.folder));
        }
        // Checks that nothing escaped the chosen directory, which matters most for the names
        // holding separators.
        EXPECT_EQ(Entries(outer.GetPath()), std::vector<wxString>{"chosen"})
            << "something was made outside the chosen directory";
    }
}

TEST_F(NewProjectDialogTest, ScreenSizeAndTheOneIndexScreen)
{
    TempDir parent;
    struct Case
    {
        int width, height;
        int screenWidth, screenHeight;
    };
    // The first two sizes are kept as entered. The third case expects a width of 5 to become 10
    // and a height of 99999 to become 16000.
    const std::vector<Case> cases = {{1920, 1080, 1920, 1080},
                                     {300, 300, 300, 300},
                                     {5, 99999, 10, 16000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        ModalDialogScript dialogs;
        Project* project = RunNewProject(
            wxID_OK,
            [&](NewProjectDialog& dialog) {
                Form form(dialog);
                form.Fill("demo", parent.GetPath(), false);
                form.width->SetValue(c.width);
                form.height->SetValue(c.height);
                form.Press();
            },
            dialogs);
        ASSERT_TRUE(project);
        EXPECT_EQ(project->GetScreenWidth(), c.screenWidth);
        EXPECT_EQ(project->GetScreenHeight(), c.screenHeight);

        // A new project holds exactly one child, a screen, which must also be the index screen.
        ASSERT_EQ(project->GetChildrenList().GetCount(), 1u);
        Screen* screen = ScreenAt(project, 0);
        ASSERT_TRUE(screen);
        EXPECT_EQ(project->GetIndexScreenId(), screen->GetScreenId());
        EXPECT_FALSE(screen->GetName().empty());
        // Unsaved until the user saves it.
        EXPECT_TRUE(project->IsModified());
        // Lets pending events update the frame title, which must show the project name marked with
        // an asterisk as unsaved.
        PumpEvents();
        EXPECT_EQ(AppFrame()->GetTitle(), "Mirvalo - *demo");
    }
}

// Closing the modal dialog with its close box must cancel without building a project or touching
// the disk.
TEST_F(NewProjectDialogTest, CloseBoxCancelsWithoutAProject)
{
    TempDir parent;
    ModalDialogScript dialogs;
    int result = 0;
    Project* project = RunNewProject(
        wxID_CANCEL,
        [&](NewProjectDialog& dialog) {
            Form form(dialog);
            form.Fill("demo", parent.GetPath(), true);
            EXPECT_TRUE(dialog.Close());
            EXPECT_EQ(dialog.GetReturnCode(), wxID_CANCEL);
            // The close box ends the modal loop but must not destroy the dialog, which the
            // script's caller still holds.
            EXPECT_FALSE(dialog.IsBeingDeleted());
            EXPECT_FALSE(dialog.GetProject());
        },
        dialogs, &result);
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_FALSE(project);
    EXPECT_FALSE(AppFrame()->GetProject());
    // Even with the sub-folder box ticked, cancelling created no folder.
    EXPECT_TRUE(Entries(parent.GetPath()).empty());

    // Shown without a modal loop, the close box hides the dialog and leaves it to its owner.
    NewProjectDialog dialog(AppFrame(), "New Project", wxID_ANY, wxDefaultPosition, wxDefaultSize,
                            wxDEFAULT_DIALOG_STYLE);
    // This dialog lives on the stack, so Close must only hide it; IsBeingDeleted must stay false.
    dialog.Show();
    ASSERT_TRUE(WaitUntilMapped(&dialog));
    EXPECT_TRUE(dialog.Close());
    EXPECT_TRUE(WaitUntilUnmapped(&dialog));
    EXPECT_FALSE(dialog.IsShown());
    EXPECT_FALSE(dialog.IsBeingDeleted());
    EXPECT_EQ(dialog.GetReturnCode(), wxID_CANCEL);
}
