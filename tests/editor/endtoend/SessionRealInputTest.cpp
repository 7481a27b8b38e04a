// A new user's whole session, driven through the editor's own windows with real mouse input:
// an empty folder becomes a project of two screens whose start page holds a picture that swaps
// on click, a text that leads to the second page and a button; the project is saved, reopened
// in a new window, turned into pages that a real browser opens, and into PNG images.
#include "editor/frame/MainFrame.h"
#include "editor/dialogs/NewProjectDialog.h"
#include "editor/grid/Propgrid.h"
#include "editor/canvas/ScreenCanvas.h"
#include "editor/canvas/WorkPanel.h"
#include "model/BitmapChangeEvent.h"
#include "model/BitmapShape.h"
#include "model/ButtonShape.h"
#include "model/CommonShapeData.h"
#include "model/Project.h"
#include "model/Screen.h"
#include "model/ScreenChangeEvent.h"
#include "model/ShapeEventType.h"
#include "model/TextShape.h"
#include "shapelib/wxSFDiagramManager.h"
#include "tests/editor/AppFrame.h"
#include "tests/editor/NewProjectFields.h"
#include "tests/support/EventPump.h"
#include "tests/support/ModalDialogScript.h"
#include "tests/support/Screenshot.h"
#include "tests/support/ShapeDataOf.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WindowMapping.h"

#include <gtest/gtest.h>

#include <wx/aui/auibar.h>
#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filename.h>
#include <wx/filepicker.h>
#include <wx/image.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{
// The size typed into the new-project dialog; every exported PNG must have exactly this size, and
// the probe point (470,260) near its lower right corner lies inside it.
const wxSize ScreenSize(480, 272);
// The two pictures differ in both size and colour, so the bitmap's bounding box, the browser's
// size check and a pixel probe can each tell which one is shown.
const wxSize OldPicture(64, 48);
const wxSize NewPicture(40, 56);
const wxColour OldColour(200, 30, 30);
const wxColour NewColour(30, 30, 200);

// Fills the whole image with one colour, so any pixel inside the picture reads back as that
// colour; returns false when the PNG cannot be written.
bool WritePicture(const wxString& path, const wxSize& size, const wxColour& colour)
{
    wxImage image(size);
    image.SetRGB(wxRect(size), colour.Red(), colour.Green(), colour.Blue());
    return image.SaveFile(path, wxBITMAP_TYPE_PNG);
}

// GetShapes returns nested shapes too, so shapes with a parent are dropped and counts such as the
// three drawn shapes cover only top-level ones; a null screen or diagram gives an empty list.
std::vector<wxSFShapeBase*> ShapesOf(Screen* screen)
{
    std::vector<wxSFShapeBase*> shapes;
    if (!screen || !screen->GetDiagramManager())
        return shapes;
    ShapeList list;
    screen->GetDiagramManager()->GetShapes(wxCLASSINFO(wxSFShapeBase), list);
    for (wxSFShapeBase* shape : list)
        if (!shape->GetParentShape())
            shapes.push_back(shape);
    return shapes;
}

// Compares class info for equality, so only an exact match counts and a subclass of Shape is
// skipped; the first match in diagram order wins, or null if none.
template <class Shape>
Shape* FirstOf(Screen* screen)
{
    for (wxSFShapeBase* shape : ShapesOf(screen))
        if (shape->GetClassInfo() == wxCLASSINFO(Shape))
            return static_cast<Shape*>(shape);
    return nullptr;
}

// The event is the first child of the shape's common data; the result is null when the shape has
// no data, the data has no child, or the child is a different event class.
template <class Event>
Event* EventOf(wxSFShapeBase* shape)
{
    CommonShapeData* data = ShapeDataOf(shape);
    return data ? dynamic_cast<Event*>(data->GetFirstChild()) : nullptr;
}

// What the user made, as far as a reopened project must give it back.
std::string Describe(Project* project)
{
    // Both the live project and the reopened one are described, and the two texts must be equal,
    // so only what survives saving goes in: names, sizes, colours, boxes, texts, pictures and
    // event targets.
    std::ostringstream out;
    out << project->GetName().utf8_string() << " " << project->GetScreenWidth() << "x"
        << project->GetScreenHeight() << " index " << project->GetIndexScreenId() << "\n";
    // Screens are counted by asking for index n until ScreenAt returns null.
    for (size_t n = 0; Screen* screen = ScreenAt(project, n); ++n) {
        out << "screen " << screen->GetScreenId() << " " << screen->GetName().utf8_string() << " "
            << screen->GetBackgroundColour().GetAsString(wxC2S_HTML_SYNTAX).utf8_string() << "\n";
        for (wxSFShapeBase* shape : ShapesOf(screen)) {
            const wxRect box = shape->GetBoundingBox();
            // Not the shape's id: the diagram gives every shape a new one when it is read.
            out << "  " << wxString(shape->GetClassInfo()->GetClassName()).utf8_string() << " "
                << box.x << "," << box.y << " " << box.width << "x" << box.height;
            // Only shapes that carry common data get a name and an event type in the description.
            if (CommonShapeData* data = ShapeDataOf(shape))
                out << " '" << data->GetName().utf8_string() << "' event " << data->GetEventType();
            if (auto* text = dynamic_cast<TextShape*>(shape))
                out << " text '" << text->GetText().utf8_string() << "'";
            if (auto* button = dynamic_cast<ButtonShape*>(shape))
                out << " text '" << button->GetText().utf8_string() << "'";
            if (auto* bitmap = dynamic_cast<BitmapShape*>(shape))
                out << " picture " << bitmap->GetBitmapPath().utf8_string();
            if (auto* change = EventOf<ScreenChangeEvent>(shape))
                out << " to screen " << change->GetNewScreenId();
            if (auto* change = EventOf<BitmapChangeEvent>(shape))
                out << " swaps " << change->GetOldBitmapPath().utf8_string() << " / "
                    << change->GetNewBitmapPath().utf8_string();
            out << "\n";
        }
    }
    return out.str();
}

// Real input: the pointer moves to the point and clicks.
void ClickAt(wxWindow* window, const wxPoint& client)
{
    // The simulator produces system-level input, so the click lands on whatever is on screen under
    // the pointer; the window must therefore be shown and uncovered.
    wxUIActionSimulator input;
    input.MouseMove(window->ClientToScreen(client));
    // The 50 ms pumps deliver the move before the press and let the click be handled before the
    // caller checks its effect.
    PumpFor(50);
    input.MouseClick();
    PumpFor(50);
}

void ClickTool(MainFrame* frame, int toolId)
{
    // A failed ASSERT here only returns from this helper; the test goes on and fails at its next
    // check.
    wxAuiToolBar* bar = ToolBarWith(frame, toolId);
    ASSERT_TRUE(bar) << "no toolbar has the tool " << toolId;
    const wxRect rect = bar->GetToolRect(toolId);
    ASSERT_FALSE(rect.IsEmpty()) << "the tool " << toolId << " is not shown";
    // Clicks the tool's centre: a tool rect at (100,0) of 24x24 is clicked at (112,12).
    ClickAt(bar, rect.GetPosition() + rect.GetSize() / 2);
}

ScreenCanvas* SelectedCanvas(MainFrame* frame)
{
    // Returns null when no notebook exists, no tab is selected or the selected page is not a
    // WorkPanel.
    wxAuiNotebook* notebook = NotebookOf(frame);
    if (!notebook || notebook->GetSelection() == wxNOT_FOUND)
        return nullptr;
    auto* panel = dynamic_cast<WorkPanel*>(notebook->GetPage(notebook->GetSelection()));
    return panel ? panel->GetCanvas() : nullptr;
}

// Picks a drawing tool and clicks it onto the selected page's canvas at `at`.
void Draw(MainFrame* frame, int toolId, const wxPoint& at)
{
    ClickTool(frame, toolId);
    ASSERT_TRUE(PumpUntil([&] {
        // The frame's tool mode is the tool's id minus TOOL_ID_OFFSET, so this waits until the
        // toolbar click has actually picked the tool.
        return frame->GetToolMode() == toolId - MainFrame::TOOL_ID_OFFSET;
    })) << "the tool "
        << toolId << " was not picked";
    ScreenCanvas* canvas = SelectedCanvas(frame);
    ASSERT_TRUE(canvas);
    ClickAt(canvas, at);
    // Drawing puts the frame back in design mode, which is the sign that the click on the canvas
    // drew a shape.
    ASSERT_TRUE(PumpUntil([&] { return frame->GetToolMode() == MainFrame::TOOL_DESIGN; }))
        << "the click did not draw with the tool " << toolId;
}

// Clicks the shape on its canvas and waits for the grid to show it.
void SelectByClick(MainFrame* frame, wxSFShapeBase* shape)
{
    ScreenCanvas* canvas = SelectedCanvas(frame);
    ASSERT_TRUE(canvas);
    const wxRect box = shape->GetBoundingBox();
    // Clicks the centre of the bounding box: the picture at (30,30) of 64x48 is clicked at
    // (62,54).
    ClickAt(canvas, box.GetPosition() + wxSize(box.width / 2, box.height / 2));
    ASSERT_TRUE(PumpUntil([&] {
        return frame->GetPropgrid()->GetPropgridSelection().GetShape() == shape;
    })) << "the grid does not show the clicked shape";
}

// Changes a grid property as the user's edit does.
void Edit(MainFrame* frame, const wxString& property, const wxVariant& value)
{
    Propgrid* grid = frame->GetPropgrid();
    ASSERT_TRUE(grid->GetPropertyByName(property)) << property;
    // ChangePropertyValue raises the grid's change event as a user edit would; the pump then lets
    // any follow-up work finish before the model is checked.
    EXPECT_TRUE(grid->ChangePropertyValue(property, value)) << property;
    PumpEvents();
}

wxPoint Middle(wxWindow* window)
{
    const wxSize size = window->GetClientSize();
    // A 100x30 client area gives (50,15).
    return wxPoint(size.x / 2, size.y / 2);
}

// Clicks into a text field near its left end, selects what it holds and types over it.
void TypeInto(wxWindow* field, const wxString& text)
{
    // The click is made 8 px in from the left and halfway down, which stays inside the field's
    // text even for narrow spin controls.
    ClickAt(field, wxPoint(8, field->GetClientSize().y / 2));
    // Without a window manager a newly shown window is not given the keyboard by a click.
    field->SetFocus();
    PumpFor(50);
    wxUIActionSimulator input;
    // Ctrl+A selects what the field already holds, such as a spin control's default number, so the
    // typed text replaces it instead of joining it.
    input.Char('A', wxMOD_CONTROL);
    input.Text(text.utf8_str());
    PumpFor(50);
}

// What the window shows once it has painted itself.
void Shoot(wxWindow* window, const wxString& path)
{
    // Refresh then Update forces the paint at once; the 300 ms pump lets child windows finish
    // painting before the capture.
    window->Refresh();
    window->Update();
    PumpFor(300);
    EXPECT_TRUE(SaveScreenshot(path, *window)) << path.utf8_string();
}

wxString Quoted(const wxString& text)
{
    // Quoting keeps paths that hold spaces as single arguments of the command line.
    return "\"" + text + "\"";
}

wxString JsonText(const wxString& text)
{
    // Only the quote and the backslash are escaped: C:\a becomes "C:\\a".
    wxString json = "\"";
    for (wxUniChar c : text) {
        if (c == '"' || c == '\\')
            json << '\\';
        json << c;
    }
    return json + "\"";
}

wxString JsonSize(const wxSize& size)
{
    // A 64x48 size becomes "[64, 48]".
    return wxString::Format("[%d, %d]", size.x, size.y);
}
} // namespace

TEST(EndToEndRealInput, NewUserMakesAProjectAndSeesItsPagesInTheBrowser)
{
    // The work folder starts empty; the dialog must create the project folder inside projects
    // itself.
    TempDir work;
    ASSERT_TRUE(wxFileName::Mkdir(work.Path("projects")));
    ASSERT_TRUE(wxFileName::Mkdir(work.Path("art")));
    const wxString oldPicture = work.Path("art/flower.png");
    const wxString newPicture = work.Path("art/fruit.png");
    ASSERT_TRUE(WritePicture(oldPicture, OldPicture, OldColour));
    ASSERT_TRUE(WritePicture(newPicture, NewPicture, NewColour));
    // Only the folder of the output path is kept; the editor's screenshots and those the browser
    // script makes are written there.
    const wxString shots = wxFileName(TestOutputPath("endtoend/editor-reopened.png")).GetPath();

    MainFrame* frame = AppFrame();
    ASSERT_TRUE(ShowOnScreen(frame));

    // A new project in its own folder under the empty one.
    {
        // The script answers the modal dialogs it is told to expect; VerifyAllUsed fails if an
        // expected dialog never appeared.
        ModalDialogScript dialogs;
        dialogs.Expect<NewProjectDialog>(wxID_OK, [&](NewProjectDialog& dialog) {
            // Shown while the script answers for it, so that the user's clicks and keys reach it.
            dialog.Show();
            ASSERT_TRUE(RealInputStage(&dialog).Ready());
            NewProjectFields fields(dialog);
            ASSERT_TRUE(fields.IsComplete());
            TypeInto(fields.name, "Garden");
            ASSERT_TRUE(PumpUntil([&] { return fields.name->GetValue() == "Garden"; }));
            TypeInto(fields.directory->GetTextCtrl(), work.Path("projects"));
            ASSERT_TRUE(
                PumpUntil([&] { return fields.directory->GetPath() == work.Path("projects"); }));
            TypeInto(fields.width, wxString::Format("%d", ScreenSize.x));
            TypeInto(fields.height, wxString::Format("%d", ScreenSize.y));
            ClickAt(fields.name, wxPoint(5, 5)); // leaving a spin control commits its text
            ASSERT_TRUE(PumpUntil([&] {
                return fields.width->GetValue() == ScreenSize.x &&
                       fields.height->GetValue() == ScreenSize.y;
            })) << "the typed screen size did not reach the spin controls";
            // Ticking the sub-folder box places the project in projects/Garden, which the
            // directory checks below expect.
            ClickAt(fields.subFolder, Middle(fields.subFolder));
            ASSERT_TRUE(PumpUntil([&] { return fields.subFolder->GetValue(); }));
            ClickAt(fields.create, Middle(fields.create));
            ASSERT_TRUE(PumpUntil([&] { return !dialog.IsShown(); }))
                << "pressing \"Create project\" did not end the dialog";
            EXPECT_TRUE(WaitUntilUnmapped(&dialog));
            EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
        });
        // The menu choice runs the dialog modally; the script's handler above does the typing and
        // clicking while it runs.
        EXPECT_TRUE(Choose(frame, "Project", "New Project"));
        ASSERT_TRUE(dialogs.VerifyAllUsed());
    }
    Project* project = frame->GetProject();
    ASSERT_TRUE(project) << "the new project is not open";
    const wxString folder = work.Path("projects/Garden");
    // The project's directory is stored with a trailing path separator.
    EXPECT_EQ(project->GetDirectory(), folder + wxFileName::GetPathSeparator());
    EXPECT_TRUE(wxFileName::DirExists(folder));
    PumpEvents();
    // The asterisk in the title marks a project with unsaved changes.
    EXPECT_EQ(frame->GetTitle(), "Mirvalo - *Garden");

    // A second screen from the main toolbar.
    ClickTool(frame, MainFrame::ID_ADD_SCREEN_TOOL);
    // The new screen comes at index 1, and the start screen stays at index 0, as the index-screen
    // check confirms.
    ASSERT_TRUE(PumpUntil([&] { return ScreenAt(project, 1) != nullptr; }))
        << "the add-screen tool did not add a screen";
    Screen* first = ScreenAt(project, 0);
    Screen* second = ScreenAt(project, 1);
    ASSERT_EQ(project->GetIndexScreenId(), first->GetScreenId());
    wxAuiNotebook* notebook = NotebookOf(frame);
    ASSERT_TRUE(notebook);
    // Each screen has its own tab, so two screens give two pages.
    ASSERT_EQ(notebook->GetPageCount(), 2u);

    // Back to the start screen's tab, and the three shapes drawn on it.
    ClickAt(notebook, wxPoint(20, notebook->GetTabCtrlHeight() / 2));
    ASSERT_TRUE(PumpUntil([&] {
        ScreenCanvas* canvas = SelectedCanvas(frame);
        return canvas &&
               static_cast<WorkPanel*>(notebook->GetPage(notebook->GetSelection()))->GetScreen() ==
                   first;
    })) << "the first tab did not come to the front";
    {
        ModalDialogScript dialogs;
        // The bitmap tool asks for a file and the text tool for a text; each answer is queued just
        // before the draw that asks for it, while the button needs no dialog.
        dialogs.ExpectFile(oldPicture);
        Draw(frame, MainFrame::ID_BITMAP_TOOL, wxPoint(30, 30));
        dialogs.ExpectTextEntry("To the fruit");
        Draw(frame, MainFrame::ID_TEXT_TOOL, wxPoint(200, 40));
        Draw(frame, MainFrame::ID_BUTTON_TOOL, wxPoint(200, 150));
        ASSERT_TRUE(dialogs.VerifyAllUsed());
    }
    ASSERT_EQ(ShapesOf(first).size(), 3u);
    auto* bitmap = FirstOf<BitmapShape>(first);
    auto* text = FirstOf<TextShape>(first);
    auto* button = FirstOf<ButtonShape>(first);
    ASSERT_TRUE(bitmap && text && button);
    // The bitmap takes the picture's own size at the clicked point: 64x48 at (30,30).
    EXPECT_EQ(bitmap->GetBoundingBox(), wxRect(wxPoint(30, 30), OldPicture));
    EXPECT_EQ(text->GetText(), "To the fruit");

    // The text, white on the black screen, leads to the second screen; the picture swaps: all
    // set in the grid.
    SelectByClick(frame, text);
    Edit(frame, "Font color", WXVARIANT(*wxWHITE));
    EXPECT_EQ(text->GetTextColour(), *wxWHITE);
    // The event type is chosen first; the target screen is then set through the "Events.Screens"
    // child row, by screen id.
    Edit(frame, "Events", wxVariant(static_cast<long>(ShapeEventType::ScreenChange)));
    Edit(frame, "Events.Screens", wxVariant(static_cast<long>(second->GetScreenId())));
    ASSERT_TRUE(EventOf<ScreenChangeEvent>(text));
    EXPECT_EQ(EventOf<ScreenChangeEvent>(text)->GetNewScreenId(), second->GetScreenId());

    SelectByClick(frame, bitmap);
    Edit(frame, "Events", wxVariant(static_cast<long>(ShapeEventType::BitmapChange)));
    Edit(frame, "Events.New bitmap", wxVariant(newPicture));
    ASSERT_TRUE(EventOf<BitmapChangeEvent>(bitmap));
    // Only the file name is compared, not the full stored path.
    EXPECT_EQ(wxFileName(EventOf<BitmapChangeEvent>(bitmap)->GetNewBitmapPath()).GetFullName(),
              "fruit.png");
    Shoot(frame, shots + "/editor-drawn.png");

    // Saved from the toolbar: the title loses its mark.
    ClickTool(frame, MainFrame::ID_SAVE_TOOL);
    // Saving clears the project's modified flag, which is how the test knows the save tool worked.
    ASSERT_TRUE(PumpUntil([&] { return !project->IsModified(); })) << "the save tool did not save";
    PumpEvents();
    EXPECT_EQ(frame->GetTitle(), "Mirvalo - Garden");
    // The project file is named after the project, inside its own folder.
    const wxString projectFile = folder + wxFileName::GetPathSeparator() + "Garden.Mirvalo";
    EXPECT_TRUE(wxFileName::FileExists(projectFile));
    // The description and the folder snapshot are the baselines the reopened project must match.
    const std::string made = Describe(project);
    const auto saved = Snapshot(folder);

    // The program closed and started anew, the project opened from the toolbar.
    EXPECT_TRUE(Choose(frame, "File", "Exit"));
    // Exit closes the frame; a new one is made only after no top-level window is left.
    ASSERT_TRUE(PumpUntil([] { return wxTopLevelWindows.IsEmpty(); })) << "the frame stays";
    frame = AppFrame();
    ASSERT_TRUE(ShowOnScreen(frame));
    {
        ModalDialogScript dialogs;
        dialogs.ExpectFile(projectFile);
        ClickTool(frame, MainFrame::ID_OPEN_TOOL);
        ASSERT_TRUE(PumpUntil([&] { return frame->GetProject() != nullptr; }))
            << "the open tool did not open the project";
        ASSERT_TRUE(dialogs.VerifyAllUsed());
    }
    project = frame->GetProject();
    PumpEvents();
    // An equal description shows that every screen, shape and event survived saving and loading.
    EXPECT_EQ(Describe(project), made);
    EXPECT_EQ(frame->GetTitle(), "Mirvalo - Garden");
    // Opening must only read: the folder's files are compared with the snapshot taken after
    // saving.
    EXPECT_TRUE(Snapshot(folder) == saved) << "opening changed the project's files";
    Shoot(frame, shots + "/editor-reopened.png");

    // The pages, opened in a real browser.
    {
        ModalDialogScript dialogs;
        dialogs.ExpectMessage("Screens exported in HTML format", "HTML generation", wxID_OK);
        EXPECT_TRUE(Choose(frame, "Generate", "Generate HTML"));
        ASSERT_TRUE(dialogs.VerifyAllUsed());
    }
    const wxString html = folder + "/html";
    ASSERT_TRUE(wxFileName::FileExists(html + "/index.html"));
    // The reopened project has its own Screen objects, so the pointers into the closed project are
    // fetched again.
    first = ScreenAt(project, 0);
    second = ScreenAt(project, 1);
    // Each non-index page is named after its screen's id.
    const wxString secondPage = wxString::Format("%d.html", second->GetScreenId());
    ASSERT_TRUE(wxFileName::FileExists(html + "/" + secondPage));

    // The manifest tells the browser script what to check: the index page's URL, the screen size,
    // the link and the picture by "shape" plus the reopened shapes' ids, the link's text and white
    // colour, both picture sizes, and where to save screenshots.
    const wxString manifest = work.Path("site.json");
    wxString json;
    json << "{\"indexUrl\": "
         << JsonText(wxFileName::FileNameToURL(wxFileName(html + "/index.html")))
         << ", \"width\": " << ScreenSize.x << ", \"height\": " << ScreenSize.y
         << ", \"secondPage\": " << JsonText(secondPage) << ", \"link\": \"shape"
         << FirstOf<TextShape>(first)->GetId() << "\""
         << ", \"linkText\": " << JsonText(FirstOf<TextShape>(first)->GetText())
         << ", \"linkColour\": \"rgb(255, 255, 255)\""
         << ", \"picture\": \"shape" << FirstOf<BitmapShape>(first)->GetId() << "\""
         << ", \"pictures\": {\"old\": " << JsonSize(OldPicture)
         << ", \"new\": " << JsonSize(NewPicture) << "}"
         << ", \"screenshots\": " << JsonText(shots) << "}\n";
    ASSERT_TRUE(work.WriteFile("site.json", json.utf8_string()));

    wxArrayString output, errors;
    const wxString command =
        Quoted(MIRVALO_NODE) + " " + Quoted(MIRVALO_ENDTOEND_SCRIPT) + " " + Quoted(manifest);
    // The call waits for the script and, with wxEXEC_NOEVENTS, does not run this program's event
    // loop meanwhile; a status of 0 means the script found no faults, and its output and errors go
    // into the failure message.
    const long status = wxExecute(command, output, errors, wxEXEC_SYNC | wxEXEC_NOEVENTS);
    wxString log;
    for (const wxString& line : output)
        log << line << "\n";
    for (const wxString& line : errors)
        log << line << "\n";
    EXPECT_EQ(status, 0) << "the browser found faults in the pages:\n" << log.utf8_string();

    // The PNG images, one per screen at the screen's size, the picture drawn where it stands.
    {
        ModalDialogScript dialogs;
        dialogs.ExpectMessage("Screens exported in PNG format", "Image generation", wxID_OK);
        EXPECT_TRUE(Choose(frame, "Generate", "Generate Images"));
        ASSERT_TRUE(dialogs.VerifyAllUsed());
    }
    // Each screen's image is read from the screenshots folder under the screen's file name.
    for (Screen* screen : {first, second}) {
        SCOPED_TRACE(screen->GetName().utf8_string());
        const wxString path = folder + "/screenshots/" + screen->GetFileName() + ".png";
        wxImage image;
        ASSERT_TRUE(image.LoadFile(path, wxBITMAP_TYPE_PNG)) << path;
        EXPECT_EQ(image.GetSize(), ScreenSize);
        const wxColour background = screen->GetBackgroundColour();
        // The probe is the picture's centre, (30+32,30+24) = (62,54); the start screen shows the
        // old picture there, while the second screen, which has no shapes, shows its background.
        const wxPoint middle(30 + OldPicture.x / 2, 30 + OldPicture.y / 2);
        const wxColour expected = screen == first ? OldColour : background;
        EXPECT_EQ(wxColour(image.GetRed(middle.x, middle.y), image.GetGreen(middle.x, middle.y),
                           image.GetBlue(middle.x, middle.y)),
                  expected);
        // (470,260) lies inside the 480x272 image but away from every shape, so it shows the
        // background on both screens.
        EXPECT_EQ(
            wxColour(image.GetRed(470, 260), image.GetGreen(470, 260), image.GetBlue(470, 260)),
            background);
    }
}
