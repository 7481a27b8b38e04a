#include "editor/grid/Propgrid.h"
#include "model/BitmapShape.h"
#include "model/ButtonShape.h"
#include "shapelib/wxSFDiagramManager.h"
#include "tests/editor/commands/CommandFixture.h"
#include "tests/support/CommitCutOff.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ReadOnlyAfterCommit.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/SameImage.h"

#include <gtest/gtest.h>

#include <wx/file.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/slider.h>
#include <wx/stdpaths.h>

#include <unistd.h>

#include <algorithm>
#include <memory>

namespace
{
// Kept as a wxString so that it joins paths with operator+.
const wxString Sep = wxFileName::GetPathSeparator();

// Set in the copy of this binary that runs without a template set beside it.
const char* const NoTemplatesVariable = "MIRVALO_TEST_WITHOUT_TEMPLATES";

// The start page that Simulate must launch.
wxString IndexPath(Project* project)
{
    return project->GetDirectory() + Sep + "html" + Sep + "index.html";
}

// The launcher is given the start page, as a path or as its file URL.
::testing::AssertionResult LaunchedStartPage(const std::vector<wxString>& launches,
                                             Project* project)
{
    const wxString path = IndexPath(project);
    if (launches.size() != 1)
        return ::testing::AssertionFailure() << launches.size() << " launches";
    if (launches[0] != path && launches[0] != "file://" + path)
        return ::testing::AssertionFailure() << "launched with " << launches[0] << ", not " << path;
    return ::testing::AssertionSuccess();
}

// Returns the sorted file names, not paths, of the .html files directly in `folder`. A folder that
// does not exist gives an empty list rather than a wxDir error.
std::vector<wxString> HtmlFiles(const wxString& folder)
{
    wxArrayString found;
    if (wxDirExists(folder))
        wxDir::GetAllFiles(folder, &found, "*.html", wxDIR_FILES);
    std::vector<wxString> names;
    for (const wxString& path : found)
        names.push_back(wxFileName(path).GetFullName());
    std::sort(names.begin(), names.end());
    return names;
}
} // namespace

class OutputCommandTest : public CommandTest
{
protected:
    // Each screen's image is its GetFileName with ".png", inside the project's screenshots folder.
    wxString ImagePath(Screen* screen) const
    {
        return m_frame->GetProject()->GetDirectory() + Sep + "screenshots" + Sep +
               screen->GetFileName() + ".png";
    }
};

TEST_F(OutputCommandTest, GenerateHtmlWritesEveryPageAndSaysSo)
{
    OpenedDemo demo(m_frame);
    ModalDialogScript dialogs;
    // The box must belong to the frame, and it must be the only dialog the command shows.
    dialogs
        .Expect<wxMessageDialog>(wxID_OK,
                                 [&](wxMessageDialog& box) { EXPECT_EQ(box.GetParent(), m_frame); })
        .WithMessage("Screens exported in HTML format")
        .WithCaption("HTML generation");
    EXPECT_TRUE(Choose(m_frame, "Generate", "Generate HTML"));
    EXPECT_TRUE(dialogs.VerifyAllUsed());
    ASSERT_EQ(dialogs.GetRecords().size(), 1u);
    // Only the OK, Yes/No and centre bits are compared. The box must be an OK box, centred, with
    // no question.
    EXPECT_EQ(dialogs.GetRecords()[0].style & (wxOK | wxYES_NO | wxCENTRE), wxOK | wxCENTRE);
    // The expected pages are two numbered pages and index.html.
    EXPECT_EQ(HtmlFiles(demo.Folder() + Sep + "html"),
              (std::vector<wxString>{"2.html", "3.html", "index.html"}));
    EXPECT_TRUE(wxFileExists(demo.Folder() + Sep + "html" + Sep + "jquery.min.js"));
    // Generating files must not mark the project as changed.
    EXPECT_FALSE(m_frame->GetProject()->IsModified()) << "an export is not a change";
}

TEST_F(OutputCommandTest, SimulateGeneratesThePagesSilentlyAndOpensTheStartPage)
{
    OpenedDemo demo(m_frame);
    // Records the launches that Simulate makes, in place of opening a browser.
    BrowserStandIn browser;
    {
        // The script is scoped, so its check that nothing was shown happens before the launches
        // are examined: a successful Simulate is silent.
        ModalDialogScript dialogs;
        EXPECT_TRUE(Choose(m_frame, "Simulation", "Simulate"));
        EXPECT_TRUE(dialogs.GetRecords().empty());
    }
    EXPECT_TRUE(LaunchedStartPage(browser.Launches(), m_frame->GetProject()));
    EXPECT_EQ(HtmlFiles(demo.Folder() + Sep + "html").size(), 3u);
}

// Counts what the toolkit would show in a log dialog while it lives.
class LogCounter : public wxLog
{
public:
    // Installs itself as the active log target and keeps the previous one; the destructor puts it
    // back. Instances must therefore end in reverse order of creation, which stack scope gives.
    LogCounter() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~LogCounter() override { wxLog::SetActiveTarget(m_previous); }
    int GetCount() const { return m_count; }

protected:
    void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo&) override
    {
        // wxLOG_Warning and the more severe levels have lower numbers, so errors and warnings are
        // counted while info and debug records are ignored. Each counted record also fails the
        // test on the spot with its text.
        if (level <= wxLOG_Warning) {
            ++m_count;
            ADD_FAILURE() << "toolkit message: " << message;
        }
    }

private:
    wxLog* m_previous;
    int m_count = 0;
};

// Each failure of the pages is told by both commands in one message of ours that says what
// failed and why, with no toolkit message beside it; Simulate then opens no browser, and the
// earlier pages stay as they were. A screen change to a screen that is gone names the shape,
// its screen and the target.
TEST_F(OutputCommandTest, AFailedGenerationIsToldByBothCommandsAndOpensNothing)
{
    enum Fault
    {
        ReadOnlyFolder_,
        MissingPicture,
        NoIndexScreen,
        DeletedTarget
    };
    const struct
    {
        Fault fault;
        const char* name;
    } cases[] = {
        {ReadOnlyFolder_, "read-only html folder"},
        {MissingPicture, "missing picture"},
        {NoIndexScreen, "no index screen"},
        {DeletedTarget, "screen change to a deleted screen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh demo for each case, so one case's fault does not carry into the next.
        OpenedDemo demo(m_frame);
        Project* project = m_frame->GetProject();
        const wxString html = demo.Folder() + Sep + "html";
        {
            ModalDialogScript dialogs;
            dialogs.ExpectMessage("Screens exported in HTML format", "HTML generation", wxID_OK);
            ASSERT_TRUE(Choose(m_frame, "Generate", "Generate HTML"));
        }
        const auto before = Snapshot(html);

        std::unique_ptr<ReadOnlyFolder> readOnly;
        wxString reason;
        switch (c.fault) {
        case ReadOnlyFolder_:
            readOnly = std::make_unique<ReadOnlyFolder>(html);
            ASSERT_TRUE(readOnly->IsOk());
            // For this case the reason is the html folder with a trailing separator, and the
            // message must also end with ": Permission denied". The `says` checker recognises this
            // case by the trailing separator.
            reason = html + Sep;
            break;
        case MissingPicture:
            ASSERT_TRUE(wxRemoveFile(demo.Folder() + Sep + "img" + Sep + "logo.png"));
            reason = demo.Folder() + Sep + "img" + Sep + "logo.png: No such file or directory";
            break;
        case NoIndexScreen:
            // The expected reason says that the project has no index screen with this id.
            project->SetIndexScreenId(1000);
            reason = "the project has no index screen";
            break;
        case DeletedTarget: {
            // A page would link to a page that no export writes. The event keeps its target,
            // as the screen's file stores it.
            Screen* deleted = ScreenAt(project, 2);
            const int target = deleted->GetScreenId();
            project->RemoveChild(deleted);
            // The tree item is removed as well, so that the frame's tree matches the project.
            m_frame->GetTreeCtrl()->Delete(ScreenItems().at(2));
            // The expected reason names the shape, its screen and the id of the removed screen.
            reason = wxString::FromUTF8("the shape \"Button shape\" of screen \"\xC3\x9C"
                                        "bersicht\" changes to screen ") +
                     wxString::Format("%d, which is not in the project", target);
            break;
        }
        }
        // Builds the checker for each command. The message must start with that command's prefix,
        // ": ", and the reason; more text may follow.
        auto says = [&reason](const wxString& start) {
            return [start, &reason](wxMessageDialog& box) {
                const wxString message = box.GetMessage();
                EXPECT_TRUE(message.StartsWith(start + ": " + reason)) << message;
                if (reason.EndsWith(Sep)) {
                    EXPECT_TRUE(message.EndsWith(": Permission denied")) << message;
                }
            };
        };
        BrowserStandIn browser;
        LogCounter log;
        {
            ModalDialogScript dialogs;
            // Generate HTML and then Simulate both run against the same fault. Each must show one
            // box, with its own prefix and caption.
            dialogs.Expect<wxMessageDialog>(wxID_OK, says("Error during generation of HTML files"))
                .WithCaption("Generator error");
            EXPECT_TRUE(Choose(m_frame, "Generate", "Generate HTML"));
            dialogs.Expect<wxMessageDialog>(wxID_OK, says("Error during simulation start"))
                .WithCaption("Simulator error");
            EXPECT_TRUE(Choose(m_frame, "Simulation", "Simulate"));
            EXPECT_TRUE(dialogs.VerifyAllUsed());
        }
        EXPECT_TRUE(browser.Launches(500).empty()) << "a browser was opened";
        EXPECT_EQ(log.GetCount(), 0);
        // The folder must be writable again before the snapshot reads it.
        readOnly.reset();
        // Even after two failed commands, the html folder is byte for byte what the first export
        // wrote.
        EXPECT_TRUE(Snapshot(html) == before) << "the earlier pages changed";
    }
}

// The template set is looked for beside the running program, so this runs in a copy of the
// test binary in a folder of its own.
TEST_F(OutputCommandTest, WithoutTheTemplateSetBothCommandsSaySo)
{
    const wxString executable = wxStandardPaths::Get().GetExecutablePath();
    const wxString templates = wxFileName(executable).GetPath() + Sep + "generator_html";
    // Outer run: the variable is unset. It makes a hard link to the test binary, or a copy if
    // linking fails, in a temporary folder with no generator_html beside it. It then runs only
    // this test in that binary with the variable set.
    if (!wxGetEnv(NoTemplatesVariable, nullptr)) {
        ASSERT_TRUE(wxDirExists(templates)) << "the build puts the template set beside the tests";
        TempDir dir;
        const wxString copy = dir.Path(wxFileName(executable).GetFullName());
        if (link(executable.fn_str(), copy.fn_str()) != 0) {
            ASSERT_TRUE(wxCopyFile(executable, copy));
        }
        ASSERT_FALSE(wxDirExists(dir.Path("generator_html")));

        wxExecuteEnv env;
        wxGetEnvMap(&env.env);
        env.env[NoTemplatesVariable] = "1";
        const wxString test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        wxArrayString output, errors;
        // The single quotes keep a path that contains spaces as one argument. The filter names
        // exactly this test, so the child must report one passed test.
        const long code = wxExecute("'" + copy + "' --gtest_filter=OutputCommandTest." + test,
                                    output, errors, wxEXEC_SYNC | wxEXEC_NOEVENTS, &env);
        wxString log;
        for (const wxString& line : output)
            log << line << "\n";
        for (const wxString& line : errors)
            log << line << "\n";
        // The child's stdout and stderr are joined into the failure text, so a failing inner run
        // shows its own output.
        EXPECT_EQ(code, 0) << log;
        EXPECT_NE(log.Find("[  PASSED  ] 1 test"), wxNOT_FOUND) << log;
        // The outer run checks nothing else; the assertions below run only in the child.
        return;
    }

    // Inner run: this binary's folder must have no template set, or the test would check nothing.
    ASSERT_FALSE(wxDirExists(templates));
    OpenedDemo demo(m_frame);
    BrowserStandIn browser;
    ModalDialogScript dialogs;
    // Both commands must give the same message, naming template.html in the folder beside the
    // executable.
    const wxString missing = "Template files were not loaded: " + templates + Sep + "template.html";
    dialogs.ExpectMessage(missing, "Generator error", wxID_OK);
    EXPECT_TRUE(Choose(m_frame, "Generate", "Generate HTML"));
    EXPECT_TRUE(dialogs.VerifyAllUsed());
    // With no templates, not one page is written.
    EXPECT_TRUE(HtmlFiles(demo.Folder() + Sep + "html").empty());

    dialogs.ExpectMessage(missing, "Generator error", wxID_OK);
    EXPECT_TRUE(Choose(m_frame, "Simulation", "Simulate"));
    EXPECT_TRUE(dialogs.VerifyAllUsed());
    EXPECT_TRUE(browser.Launches(500).empty()) << "a browser was opened";
}

TEST_F(OutputCommandTest, GenerateImagesWithoutScreensSaysThereIsNothingToExport)
{
    TempDir dir;
    // A project file with no screen objects and an index-screen id of 0.
    ASSERT_TRUE(dir.WriteFile(
        "Empty.Mirvalo", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<Mirvalo owner=\"\" version=\"0.1\">\n"
                         "  <object type=\"Project\">\n"
                         "    <property name=\"id\" type=\"long\">1</property>\n"
                         "    <property name=\"project-name\" type=\"string\">Empty</property>\n"
                         "    <property name=\"screen-height\" type=\"int\">240</property>\n"
                         "    <property name=\"screen-width\" type=\"int\">320</property>\n"
                         "    <property name=\"index-screen-id\" type=\"int\">0</property>\n"
                         "  </object>\n"
                         "</Mirvalo>\n"));
    ModalDialogScript dialogs;
    // Answers the file dialog of the Open command with this path.
    dialogs.ExpectFile(dir.Path("Empty.Mirvalo"));
    EXPECT_TRUE(Choose(m_frame, "File", "Open"));
    ASSERT_TRUE(m_frame->GetProject());
    ASSERT_FALSE(ScreenAt(m_frame->GetProject(), 0));

    dialogs.ExpectMessage("Nothing was exported: the project has no screens.", "Image generation",
                          wxID_OK);
    EXPECT_TRUE(Choose(m_frame, "Generate", "Generate Images"));
    EXPECT_TRUE(dialogs.VerifyAllUsed());
    // With nothing to export, not even the screenshots folder is made.
    EXPECT_FALSE(wxDirExists(dir.Path("screenshots")));
}

// An export replaces the images of the earlier one: those of a screen deleted or renamed since
// go. What no export wrote stays, and so does an image that the project shows as a picture.
TEST_F(OutputCommandTest, GenerateImagesRemovesOnlyTheImagesOfAnEarlierExport)
{
    OpenedDemo demo(m_frame);
    Project* project = m_frame->GetProject();
    const wxString folder = demo.Folder() + Sep + "screenshots";
    ASSERT_TRUE(wxFileName::Mkdir(folder));
    // Each file's content is its own name, so a later read proves that the export left it
    // untouched.
    auto write = [&folder](const wxString& name) {
        wxFile file(folder + Sep + name, wxFile::write);
        return file.IsOpened() && file.Write(name);
    };
    // Named as the image of a screen that the project does not have.
    ASSERT_TRUE(write("Old_screen-99.png"));
    // Not named as any export's output, so it must survive every export.
    ASSERT_TRUE(write("notes.txt"));
    {
        ModalDialogScript dialogs;
        dialogs.ExpectMessage("Screens exported in PNG format", "Image generation", wxID_OK);
        ASSERT_TRUE(Choose(m_frame, "Generate", "Generate Images"));
    }
    Screen* renamed = ScreenAt(project, 1);
    Screen* deleted = ScreenAt(project, 2);
    Screen* shown = ScreenAt(project, 0);
    const wxString renamedImage = ImagePath(renamed);
    const wxString deletedImage = ImagePath(deleted);
    ASSERT_TRUE(wxFileExists(renamedImage));
    ASSERT_TRUE(wxFileExists(deletedImage));
    // The first screen shows the image of the second as the picture of a bitmap shape.
    ShapeList bitmaps;
    shown->GetDiagramManager()->GetShapes(wxCLASSINFO(BitmapShape), bitmaps);
    ASSERT_FALSE(bitmaps.IsEmpty());
    BitmapShape* bitmap = static_cast<BitmapShape*>(bitmaps.GetFirst()->GetData());
    const wxString picture = bitmap->GetBitmapPath();
    // The shape now shows the renamed screen's current image through a path relative to the
    // project folder. That image must then survive the rename.
    bitmap->CreateFromFile("screenshots" + Sep + wxFileName(renamedImage).GetFullName());

    // Renaming changes the screen's file name, so the next export writes a new image and the old
    // one becomes a leftover.
    renamed->SetName("Renamed");
    const wxTreeItemId item = ScreenItems().at(2);
    project->RemoveChild(deleted);
    m_frame->GetTreeCtrl()->Delete(item);
    // The third screen is gone from both the project and the tree, so the next export has only two
    // screens.
    ASSERT_EQ(ScreenAt(project, 2), nullptr);
    {
        ModalDialogScript dialogs;
        dialogs.ExpectMessage("Screens exported in PNG format", "Image generation", wxID_OK);
        EXPECT_TRUE(Choose(m_frame, "Generate", "Generate Images"));
        EXPECT_TRUE(dialogs.VerifyAllUsed());
    }
    EXPECT_TRUE(wxFileExists(ImagePath(shown)));
    EXPECT_TRUE(wxFileExists(ImagePath(renamed)));
    EXPECT_FALSE(wxFileExists(deletedImage)) << "the image of a deleted screen";
    EXPECT_TRUE(wxFileExists(renamedImage)) << "a picture the project shows";
    TempDir reader;
    // Named like a screen image but never written by an export, so it keeps its content.
    EXPECT_EQ(reader.ReadFile(folder + Sep + "Old_screen-99.png"), "Old_screen-99.png");
    EXPECT_EQ(reader.ReadFile(folder + Sep + "notes.txt"), "notes.txt");

    // Once no shape shows it, the image of the old name goes with the next export.
    bitmap->CreateFromFile(picture);
    {
        ModalDialogScript dialogs;
        dialogs.ExpectMessage("Screens exported in PNG format", "Image generation", wxID_OK);
        EXPECT_TRUE(Choose(m_frame, "Generate", "Generate Images"));
    }
    // The image under the old name is gone, while the file no export wrote still stays.
    EXPECT_FALSE(wxFileExists(renamedImage));
    EXPECT_EQ(reader.ReadFile(folder + Sep + "Old_screen-99.png"), "Old_screen-99.png");
}

TEST_F(OutputCommandTest, GenerateImagesWithoutTheProjectFolderWritesNothing)
{
    OpenedDemo demo(m_frame);
    // Moving the project folder away makes the export's screenshots folder impossible to create.
    const wxString moved = demo.Folder() + "-moved";
    ASSERT_TRUE(wxRenameFile(demo.Folder(), moved));
    const auto before = Snapshot(moved);

    ModalDialogScript dialogs;
    dialogs.ExpectMessage("Could not create directory: " + demo.Folder() + Sep +
                              "screenshots: No such file or directory",
                          "Generator error", wxID_OK);
    EXPECT_TRUE(Choose(m_frame, "Generate", "Generate Images"));
    EXPECT_TRUE(dialogs.VerifyAllUsed());
    // The export may create only the screenshots folder itself, never the missing project folder
    // above it.
    EXPECT_FALSE(wxDirExists(demo.Folder())) << "only the last folder is ever made";
    EXPECT_EQ(Snapshot(moved), before);
    // The page the export opened to draw a screen is removed, even though the export failed.
    EXPECT_TRUE(ChildrenOf<WorkPanel>(m_frame).empty()) << "the export's page is gone";
    // Moves the folder back to the path the rest of the fixture uses.
    ASSERT_TRUE(wxRenameFile(moved, demo.Folder()));
}

// An image that cannot be written fails the whole export with one message naming the file and
// the reason: the images of the earlier export stay as they were, none half-written, and no
// temporary is left beside them.
TEST_F(OutputCommandTest, AFailedImageExportSaysWhyAndLeavesTheEarlierImagesWhole)
{
    enum Fault
    {
        // A directory is put where the second screen's image goes, so only that one write fails.
        FolderInPlace,
        ReadOnlyFolder_
    };
    const struct
    {
        Fault fault;
        const char* name;
        const char* reason;
    } cases[] = {
        {FolderInPlace, "a folder where the second image goes", ": Is a directory"},
        {ReadOnlyFolder_, "read-only screenshots folder", ": Permission denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenedDemo demo(m_frame);
        Project* project = m_frame->GetProject();
        const wxString folder = demo.Folder() + Sep + "screenshots";
        {
            ModalDialogScript dialogs;
            dialogs.ExpectMessage("Screens exported in PNG format", "Image generation", wxID_OK);
            ASSERT_TRUE(Choose(m_frame, "Generate", "Generate Images"));
        }
        // What the second export would change.
        ScreenAt(project, 0)->SetBackgroundColour(*wxRED);
        std::unique_ptr<ReadOnlyFolder> readOnly;
        wxString failing;
        switch (c.fault) {
        case FolderInPlace:
            failing = ImagePath(ScreenAt(project, 1));
            ASSERT_TRUE(wxRemoveFile(failing));
            // Flags of 0 create just this directory, without its parents.
            ASSERT_TRUE(wxFileName::Mkdir(failing, wxS_DIR_DEFAULT, 0));
            break;
        case ReadOnlyFolder_:
            readOnly = std::make_unique<ReadOnlyFolder>(folder);
            ASSERT_TRUE(readOnly->IsOk());
            break;
        }
        const auto before = Snapshot(folder);

        LogCounter log;
        ModalDialogScript dialogs;
        dialogs
            .Expect<wxMessageDialog>(
                wxID_OK,
                [&](wxMessageDialog& box) {
                    const wxString message = box.GetMessage();
                    // In the read-only case `failing` is empty, so the message must name the
                    // folder with a trailing separator instead of a file.
                    EXPECT_TRUE(message.StartsWith("Could not export images: " +
                                                   (failing.empty() ? folder + Sep : failing)))
                        << message;
                    EXPECT_TRUE(message.EndsWith(c.reason)) << message;
                })
            .WithCaption("Generator error");
        EXPECT_TRUE(Choose(m_frame, "Generate", "Generate Images"));
        EXPECT_TRUE(dialogs.VerifyAllUsed());
        // Restores write access before the snapshot reads the folder.
        readOnly.reset();
        EXPECT_TRUE(Snapshot(folder) == before) << "the earlier images changed";
        EXPECT_TRUE(ChildrenOf<WorkPanel>(m_frame).empty()) << "the export's page is gone";
    }
}

// Every screen as a PNG of the screen's size, an old image replaced; the page of the index
// screen, open all along, still draws its diagram, hosts its native buttons and is the page
// the grid edits.
TEST_F(OutputCommandTest, GenerateImagesLeavesTheOpenPageWorking)
{
    OpenedDemo demo(m_frame);
    Project* project = m_frame->GetProject();
    Screen* shown = ScreenAt(project, 0);
    WorkPanel* page = SelectedPage();
    ASSERT_TRUE(page);
    ASSERT_EQ(page->GetScreen(), shown);
    ScreenCanvas* canvas = page->GetCanvas();
    wxSFDiagramManager* manager = shown->GetDiagramManager();
    ASSERT_EQ(manager->GetShapeCanvas(), canvas);
    const wxTreeItemId item = ScreenItems().at(0);
    // Makes the property grid edit the index screen's open page, so the test can later check that
    // the export did not unbind it.
    m_frame->GetPropgrid()->ShowScreen(shown, item, page);

    TempDir scratch;
    // An old image that is not a PNG is copied over the second screen's image. It loads only if
    // the export replaced it.
    ASSERT_TRUE(scratch.WriteFile("old.png", "not an image"));
    ASSERT_TRUE(wxFileName::Mkdir(demo.Folder() + Sep + "screenshots"));
    ASSERT_TRUE(wxCopyFile(scratch.Path("old.png"), ImagePath(ScreenAt(project, 1))));

    {
        ModalDialogScript dialogs;
        dialogs.ExpectMessage("Screens exported in PNG format", "Image generation", wxID_OK);
        EXPECT_TRUE(Choose(m_frame, "Generate", "Generate Images"));
        EXPECT_TRUE(dialogs.VerifyAllUsed());
    }
    // The demo has three screens, each exported at 480x272.
    for (size_t n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        const wxImage image(ImagePath(ScreenAt(project, n)), wxBITMAP_TYPE_PNG);
        ASSERT_TRUE(image.IsOk());
        EXPECT_EQ(image.GetSize(), wxSize(480, 272));
    }
    // The images and the export's record of them.
    EXPECT_EQ(Snapshot(demo.Folder() + Sep + "screenshots").size(), 4u);
    EXPECT_TRUE(ChildrenOf<WorkPanel>(m_frame).empty()) << "the export's pages are gone";
    // Only the notebook page that was open before the export remains.
    EXPECT_EQ(NotebookOf(m_frame)->GetPageCount(), 1u);
    EXPECT_FALSE(project->IsModified()) << "an export is not a change";

    // The open page has its diagram back and draws what the export drew.
    EXPECT_EQ(manager->GetShapeCanvas(), canvas);
    EXPECT_EQ(canvas->GetDiagramManager(), manager);
    // The page is saved as an image and compared pixel by pixel with what the export drew for the
    // same screen.
    ASSERT_TRUE(canvas->SaveImage(scratch.Path("page.png"), wxBITMAP_TYPE_PNG));
    EXPECT_TRUE(SamePixels(wxImage(scratch.Path("page.png"), wxBITMAP_TYPE_PNG),
                           wxImage(ImagePath(shown), wxBITMAP_TYPE_PNG)));

    ShapeList buttons;
    // Searched breadth-first through the diagram's shape tree.
    manager->GetShapes(wxCLASSINFO(ButtonShape), buttons, xsSerializable::searchBFS);
    ASSERT_FALSE(buttons.IsEmpty());
    size_t buttonWindows = 0;
    // Each button shape must have exactly one native button on the canvas, and no button window
    // may be left over.
    for (wxWindow* child : canvas->GetChildren())
        if (dynamic_cast<wxButton*>(child))
            ++buttonWindows;
    EXPECT_EQ(buttonWindows, buttons.GetCount());
    for (wxSFShapeBase* shape : buttons) {
        wxWindow* control = static_cast<ButtonShape*>(shape)->GetControl();
        ASSERT_TRUE(control);
        EXPECT_EQ(control->GetParent(), canvas);
    }

    PropgridSelection& selection = m_frame->GetPropgrid()->GetPropgridSelection();
    EXPECT_EQ(selection.GetPanel(), page);
    wxVariant red;
    red << *wxRED;
    wxPGProperty* colour = m_frame->GetPropgrid()->GetPropertyByName("Background color");
    ASSERT_TRUE(colour);
    // A change made through the grid must reach both the screen and the canvas, which shows that
    // the grid is still bound to the open page.
    EXPECT_TRUE(m_frame->GetPropgrid()->ChangePropertyValue(colour, red));
    PumpEvents();
    EXPECT_EQ(shown->GetBackgroundColour(), *wxRED);
    EXPECT_EQ(canvas->GetBackgroundColour(), *wxRED);
}

// The export draws every screen at 100 %, whatever zoom the open page shows; that page keeps
// its zoom, and at 200 % no native button.
TEST_F(OutputCommandTest, GenerateImagesIgnoresTheOpenPagesZoom)
{
    OpenedDemo demo(m_frame);
    Project* project = m_frame->GetProject();
    WorkPanel* page = SelectedPage();
    ASSERT_TRUE(page);
    wxSlider* slider = nullptr;
    // The slider sits two levels below the page.
    for (wxWindow* child : page->GetChildren())
        for (wxWindow* grandchild : child->GetChildren())
            if (auto* found = dynamic_cast<wxSlider*>(grandchild))
                slider = found;
    ASSERT_TRUE(slider);
    slider->SetValue(200);
    // Setting the slider's value sends no scroll event, so the event the page reacts to is sent by
    // hand.
    wxScrollEvent scroll(wxEVT_SCROLL_CHANGED, slider->GetId(), 200, wxHORIZONTAL);
    scroll.SetEventObject(slider);
    slider->ProcessWindowEvent(scroll);
    ScreenCanvas* canvas = page->GetCanvas();
    ASSERT_EQ(canvas->GetScale(), 2.0);
    // Kept so the test can check that the export restored the zoomed size of the canvas.
    const wxSize zoomed = canvas->GetSize();

    ModalDialogScript dialogs;
    dialogs.ExpectMessage("Screens exported in PNG format", "Image generation", wxID_OK);
    EXPECT_TRUE(Choose(m_frame, "Generate", "Generate Images"));
    EXPECT_TRUE(dialogs.VerifyAllUsed());
    const wxImage image(ImagePath(ScreenAt(project, 0)), wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(image.IsOk());
    // The export is drawn at the screen's own size, not at the size of the zoomed canvas.
    EXPECT_EQ(image.GetSize(), wxSize(480, 272));

    EXPECT_EQ(canvas->GetScale(), 2.0);
    EXPECT_EQ(canvas->GetSize(), zoomed);
    EXPECT_EQ(ScreenAt(project, 0)->GetDiagramManager()->GetShapeCanvas(), canvas);
    for (wxWindow* child : canvas->GetChildren())
        EXPECT_FALSE(dynamic_cast<wxButton*>(child)) << "a native button at 200 %";
}

// An image that would show a picture with the failed-picture look fails the export, naming
// the picture and why: nothing is written, the earlier images stay as they were, and a first
// export leaves no folder behind.
TEST_F(OutputCommandTest, GenerateImagesFailsOnAPictureItCannotShow)
{
    enum Fault
    {
        Missing,
        NotAPicture
    };
    const struct
    {
        Fault fault;
        const char* name;
        const char* picture;
        const char* reason;
    } cases[] = {
        {Missing, "missing picture", "logo_pressed.png", ": No such file or directory"},
        {NotAPicture, "not a picture", "notes.txt", ": not a picture that can be read"},
    };
    for (const auto& c : cases) {
        // Each fault runs both as a first export and after a successful one, because the two must
        // end with different folder states.
        for (const bool earlierExport : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (earlierExport ? ", after an export" : ""));
            OpenedDemo demo(m_frame);
            Project* project = m_frame->GetProject();
            const wxString folder = demo.Folder() + Sep + "screenshots";
            if (earlierExport) {
                ModalDialogScript dialogs;
                dialogs.ExpectMessage("Screens exported in PNG format", "Image generation",
                                      wxID_OK);
                ASSERT_TRUE(Choose(m_frame, "Generate", "Generate Images"));
                // What the second export would change.
                ScreenAt(project, 0)->SetBackgroundColour(*wxRED);
            }
            // Taken before the fault is staged; on a first export the folder does not exist yet.
            const auto before = Snapshot(folder);
            const wxString picture = demo.Folder() + Sep + "img" + Sep + c.picture;
            switch (c.fault) {
            case Missing:
                // The second screen shows it; the page of the first only swaps to it.
                ASSERT_TRUE(wxRemoveFile(picture));
                break;
            case NotAPicture: {
                // A text file written into img and then shown by a new bitmap shape on the third
                // screen.
                wxFile notes(picture, wxFile::write);
                ASSERT_TRUE(notes.IsOpened() && notes.Write(wxString("no picture")));
                ScreenAt(project, 2)
                    ->GetDiagramManager()
                    ->AddShape(new BitmapShape(wxRealPoint(5, 5), "img" + Sep + c.picture, nullptr),
                               nullptr, wxPoint(5, 5), sfINITIALIZE, sfDONT_SAVE_STATE);
                // The next case opens another copy without the save question.
                ScreenAt(project, 2)->GetDiagramManager()->SetModified(false);
                break;
            }
            }

            LogCounter log;
            ModalDialogScript dialogs;
            dialogs.ExpectMessage("Could not export images: " + picture + c.reason,
                                  "Generator error", wxID_OK);
            EXPECT_TRUE(Choose(m_frame, "Generate", "Generate Images"));
            EXPECT_TRUE(dialogs.VerifyAllUsed());
            EXPECT_EQ(log.GetCount(), 0);
            EXPECT_TRUE(Snapshot(folder) == before) << "the earlier images changed";
            // The folder exists afterwards only if the earlier export made it, so a failed first
            // export leaves none.
            EXPECT_EQ(wxDirExists(folder), earlierExport);
        }
    }
}

// An export that fails in the middle of its writes, as on a full disk, or of its renames leaves
// no folder that it made itself, the images' nor the pages'.
TEST_F(OutputCommandTest, AFailedFirstExportLeavesNoFolderOfItsOwn)
{
    const struct
    {
        const char* command;
        const char* folder;
        const char* failure;
        bool cutOff;
        const char* reason;
    } cases[] = {
        {"Generate Images", "screenshots", "Could not export images: ", false, ": File too large"},
        {"Generate HTML", "html", "Error during generation of HTML files: ", false,
         ": File too large"},
        {"Generate Images", "screenshots", "Could not export images: ", true,
         ": No such file or directory"},
        {"Generate HTML", "html", "Error during generation of HTML files: ", true,
         ": No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + (c.cutOff ? ", renames cut off" : ", full disk"));
        // Each case starts from a fresh demo with no export folder, so any folder left afterwards
        // was made by the command.
        OpenedDemo demo(m_frame);
        const wxString folder = demo.Folder() + Sep + c.folder;
        // Pages and images are larger than this; the demo's pictures are not.
        ModalDialogScript dialogs;
        dialogs
            .Expect<wxMessageDialog>(wxID_OK,
                                     [&](wxMessageDialog& box) {
                                         const wxString message = box.GetMessage();
                                         EXPECT_TRUE(message.StartsWith(c.failure + folder + Sep))
                                             << message;
                                         EXPECT_TRUE(message.EndsWith(c.reason)) << message;
                                     })
            .WithCaption("Generator error");
        if (c.cutOff) {
            // Used in the two cases where the renames are cut off, for the duration of one
            // command.
            const CommitCutOff cut(folder, 1);
            EXPECT_TRUE(Choose(m_frame, "Generate", c.command));
        } else {
            // Used in the two full-disk cases. IsOk is asserted, so a limit that could not be set
            // fails the case instead of passing it.
            const FileSizeLimit fullDisk(1200);
            ASSERT_TRUE(fullDisk.IsOk());
            EXPECT_TRUE(Choose(m_frame, "Generate", c.command));
        }
        EXPECT_TRUE(dialogs.VerifyAllUsed());
        // The failed export made this folder, and it must have removed it again.
        EXPECT_FALSE(wxDirExists(folder));
    }
}

// When every page or image is in place and only a file of the earlier export cannot be
// removed, the command says that the export was written and which file stayed and why; the
// next export removes it. Simulate shows the pages all the same.
TEST_F(OutputCommandTest, AFileOfAnEarlierExportThatStaysIsToldAndRemovedLater)
{
    const struct
    {
        const char* command;
        const char* folder;
        const char* done;
        const char* stays;
    } cases[] = {
        {"Generate HTML", "html", "Screens exported in HTML format",
         ", but a file of an earlier export could not be removed: "},
        {"Generate Images", "screenshots", "Screens exported in PNG format",
         ", but an image of an earlier export could not be removed: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        OpenedDemo demo(m_frame);
        Project* project = m_frame->GetProject();
        const wxString folder = demo.Folder() + Sep + c.folder;
        // A screen that no event names, deleted after the first export.
        ASSERT_TRUE(Choose(m_frame, "Project", "Add Screen"));
        // The fourth screen, the one just added; no event links to it.
        Screen* added = ScreenAt(project, 3);
        ASSERT_TRUE(added);
        // The leftover file: the added screen's style sheet for HTML, or its image for PNG.
        const wxString stale = c.folder == wxString("html")
                                   ? folder + Sep + wxString::Format("%d.css", added->GetScreenId())
                                   : ImagePath(added);
        const wxString caption =
            c.folder == wxString("html") ? "HTML generation" : "Image generation";
        {
            ModalDialogScript dialogs;
            dialogs.ExpectMessage(c.done, caption, wxID_OK);
            ASSERT_TRUE(Choose(m_frame, "Generate", c.command));
        }
        ASSERT_TRUE(wxFileExists(stale));
        // Its page, open since it was added, goes first.
        m_frame->GetTreeCtrl()->Delete(ScreenItems().at(3));
        project->RemoveChild(added);
        // Makes the next export rewrite the first screen, so the test can tell that the export
        // went through.
        ScreenAt(project, 0)->SetBackgroundColour(*wxRED);
        const auto earlier = Snapshot(folder);
        {
            // Leaves the export folder read-only once the export has committed its files. The
            // writes succeed, but removing the leftover fails with "Permission denied".
            ReadOnlyAfterCommit readOnly(folder);
            ModalDialogScript dialogs;
            dialogs.ExpectMessage(wxString(c.done) + c.stays + stale + ": Permission denied",
                                  "Generator error", wxID_OK);
            EXPECT_TRUE(Choose(m_frame, "Generate", c.command));
            EXPECT_TRUE(dialogs.VerifyAllUsed());
            // Confirms that the helper did make the folder read-only, so the message was not a
            // coincidence.
            EXPECT_TRUE(readOnly.IsOk());
        }
        const auto written = Snapshot(folder);
        // The first screen's style sheet or image shows its new colour.
        Screen* first = ScreenAt(project, 0);
        const wxString changed = c.folder == wxString("html")
                                     ? wxString::Format("%d.css", first->GetScreenId())
                                     : first->GetFileName() + ".png";
        // Snapshots are keyed by UTF-8 file name; a changed value shows that the first screen was
        // written again.
        EXPECT_NE(written.at(changed.utf8_string()), earlier.at(changed.utf8_string()))
            << "the first screen was not written again";
        EXPECT_TRUE(wxFileExists(stale));

        // Simulate rewrites the pages under the same read-only condition. It must report the
        // leftover with its own prefix and still launch the start page.
        if (c.folder == wxString("html")) {
            // The pages are whole: the simulation starts on them.
            BrowserStandIn browser;
            ReadOnlyAfterCommit readOnly(folder);
            ModalDialogScript dialogs;
            dialogs.ExpectMessage("The pages of the simulation were written" + wxString(c.stays) +
                                      stale + ": Permission denied",
                                  "Simulator error", wxID_OK);
            EXPECT_TRUE(Choose(m_frame, "Simulation", "Simulate"));
            EXPECT_TRUE(dialogs.VerifyAllUsed());
            EXPECT_TRUE(LaunchedStartPage(browser.Launches(), project));
        }
        {
            ModalDialogScript dialogs;
            dialogs.ExpectMessage(c.done, caption, wxID_OK);
            EXPECT_TRUE(Choose(m_frame, "Generate", c.command));
            EXPECT_TRUE(dialogs.VerifyAllUsed());
        }
        // With the folder writable again, a plain export removes the leftover and reports success.
        EXPECT_FALSE(wxFileExists(stale)) << "the next export removes it";
        // The next case opens another copy without the save question.
        project->SetModified(false);
    }
}
