#include "tests/editor/canvas/CanvasFixture.h"

#include "editor/grid/PropgridSelection.h"
#include "editor/canvas/ScreenImageDrawer.h"
#include "model/Project.h"

#include "tests/support/RealInputStage.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestPaths.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/uiaction.h>

#include <cstdlib>

class CanvasImageTest : public CanvasTest
{
protected:
    // The export's way of drawing a screen: a page outside the notebook, destroyed at once.
    bool ExportScreen(Screen* screen, const wxString& path)
    {
        auto* page = new WorkPanel(wxTreeItemId(), screen, m_frame->GetProject(), m_frame, wxID_ANY,
                                   wxDefaultPosition, wxDefaultSize);
        const bool saved =
            page->GetCanvas() && page->GetCanvas()->SaveImage(path, wxBITMAP_TYPE_PNG);
        page->Destroy();
        PumpEvents();
        return saved;
    }

    static wxImage Decoded(const wxMemoryBuffer& data)
    {
        wxMemoryInputStream stream(data.GetData(), data.GetDataLen());
        return wxImage(stream, wxBITMAP_TYPE_PNG);
    }

    // Pixels of two images of the same size that differ in any channel; -1 for other sizes.
    static long DifferingPixels(const wxImage& a, const wxImage& b)
    {
        if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize())
            return -1;
        const long pixels = static_cast<long>(a.GetWidth()) * a.GetHeight();
        long count = 0;
        for (long p = 0; p < 3 * pixels; p += 3)
            count += !std::equal(a.GetData() + p, a.GetData() + p + 3, b.GetData() + p);
        return count;
    }

    // The open page still works: its canvas is the manager's, the grid still links it, a
    // click selects, a drag is clamped, and a native button passes its clicks to the canvas.
    void ExpectOpenPageWorks()
    {
        EXPECT_EQ(Manager()->GetShapeCanvas(), Canvas());
        EXPECT_TRUE(NativeButtons(true));

        wxSFShapeBase* title = ShapeNamed("Title & <name> \"x\"");
        ASSERT_TRUE(title);
        Click(GripOf(title));
        EXPECT_TRUE(title->IsSelected());
        EXPECT_EQ(GridSelection().GetShape(), title);
        EXPECT_EQ(GridSelection().GetPanel(), m_page);

        const wxPoint grip = GripOf(title);
        Drag(grip, wxPoint(grip.x - 300, grip.y));
        EXPECT_EQ(title->GetAbsolutePosition().x, 0);

        ButtonShape* button = Buttons().front();
        Canvas()->DeselectAll();
        wxWindow* native = button->GetControl();
        ASSERT_TRUE(native);
        wxMouseEvent down(wxEVT_LEFT_DOWN);
        down.SetPosition(wxPoint(5, 5));
        down.SetLeftDown(true);
        down.SetEventObject(native);
        native->ProcessWindowEvent(down);
        wxMouseEvent up(wxEVT_LEFT_UP);
        up.SetPosition(wxPoint(5, 5));
        up.SetEventObject(native);
        native->ProcessWindowEvent(up);
        EXPECT_TRUE(PumpUntil([button] { return button->IsSelected(); }, 2000))
            << "the native button's click did not reach the open canvas";
    }
};

TEST_F(CanvasImageTest, ImageHasTheCanvasSizeTheBackgroundColourAndTheShapesInPlace)
{
    TempDir out;
    // A 320 x 240 project: the demo's project file with other screen sizes, opened anew.
    {
        TempDir reader;
        std::string project = reader.ReadFile(m_demo->ProjectFile());
        auto replace = [&project](const std::string& from, const std::string& to) {
            const auto at = project.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            project.replace(at, from.size(), to);
        };
        replace(">272<", ">240<");
        replace(">480<", ">320<");
        wxFile file(m_demo->ProjectFile(), wxFile::write);
        ASSERT_TRUE(file.Write(project.data(), project.size()));
    }
    m_frame->CloseProject();
    {
        ModalDialogScript dialogs;
        dialogs.ExpectFile(m_demo->ProjectFile());
        Choose(m_frame, "File", "Open");
        ASSERT_TRUE(dialogs.VerifyAllUsed());
    }
    PumpEvents();
    ASSERT_EQ(m_frame->GetProject()->GetScreenWidth(), 320);
    m_screen = ScreenAt(m_frame->GetProject(), 0);
    m_page = SelectedPage();
    ASSERT_TRUE(m_page && m_page->GetScreen() == m_screen);
    ASSERT_EQ(Canvas()->GetSize(), wxSize(320, 240));

    const wxString path = out.Path("screen.png");
    ASSERT_TRUE(Canvas()->SaveImage(path, wxBITMAP_TYPE_PNG));
    wxImage image(path, wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(image.GetSize(), wxSize(320, 240));

    // Background wherever no shape lies.
    const wxColour background = m_screen->GetBackgroundColour();
    std::vector<wxRect> boxes;
    for (wxSFShapeBase* shape : TopShapes()) {
        wxRect box = shape->GetBoundingBox();
        shape->GetCompleteBoundingBox(box);
        boxes.push_back(box.Inflate(3));
    }
    int checked = 0;
    for (int y = 0; y < 240; y += 7) {
        for (int x = 0; x < 320; x += 7) {
            if (std::any_of(boxes.begin(), boxes.end(),
                            [x, y](const wxRect& b) { return b.Contains(x, y); }))
                continue;
            ++checked;
            ASSERT_EQ(wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)),
                      background)
                << "at " << x << ", " << y;
        }
    }
    EXPECT_GT(checked, 1000);

    // The picture where its shape stands: the logo's own pixels, below the nested text (whose
    // glyphs reach a little below its box).
    wxSFShapeBase* logo = ShapeNamed("Logo");
    ASSERT_TRUE(logo);
    wxImage picture(m_demo->Folder() + "/img/logo.png", wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(picture.IsOk());
    const wxRealPoint at = logo->GetAbsolutePosition();
    int differing = 0;
    // Inside its edges, which the shape may outline.
    for (int y = 26; y < picture.GetHeight() - 2; ++y) {
        for (int x = 2; x < picture.GetWidth() - 2; ++x) {
            if (picture.HasAlpha() && picture.GetAlpha(x, y) < 255)
                continue;
            const int ix = static_cast<int>(at.x) + x;
            const int iy = static_cast<int>(at.y) + y;
            if (image.GetRed(ix, iy) != picture.GetRed(x, y) ||
                image.GetGreen(ix, iy) != picture.GetGreen(x, y) ||
                image.GetBlue(ix, iy) != picture.GetBlue(x, y))
                ++differing;
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST_F(CanvasImageTest, SaveImageFailsForAnUnwritablePath)
{
    TempDir out;
    wxLogNull quiet;
    EXPECT_FALSE(Canvas()->SaveImage(out.Path("missing/folder/screen.png"), wxBITMAP_TYPE_PNG));
}

TEST_F(CanvasImageTest, ExportWithTheScreensPageOpenLeavesThatPageWorking)
{
    // A step in the open page's history that must survive the export.
    m_frame->SetToolMode(MainFrame::TOOL_TEXT);
    {
        ModalDialogScript dialogs;
        dialogs.ExpectTextEntry("kept");
        Click(At(300, 200));
        ASSERT_TRUE(dialogs.VerifyAllUsed());
    }
    const size_t states = Canvas()->GetHistoryManager().GetStateCount();
    m_frame->GetPropgrid()->ShowScreen(m_screen, m_screenItem, m_page);

    TempDir out;
    ASSERT_TRUE(ExportScreen(m_screen, out.Path("screen.png")));
    EXPECT_TRUE(wxFileExists(out.Path("screen.png")));
    EXPECT_EQ(Canvas()->GetHistoryManager().GetStateCount(), states);
    EXPECT_TRUE(Canvas()->CanUndo());
    ExpectOpenPageWorks();

    // The real command, with every screen, some of them without a page.
    ModalDialogScript dialogs;
    dialogs.ExpectMessage("Screens exported in PNG format", "Image generation", wxID_OK);
    ASSERT_TRUE(Choose(m_frame, "Generate", "Generate Images"));
    EXPECT_TRUE(dialogs.VerifyAllUsed());
    ExpectOpenPageWorks();
    EXPECT_EQ(ScreenAt(m_frame->GetProject(), 1)->GetDiagramManager()->GetShapeCanvas(), nullptr);
}

TEST_F(CanvasImageTest, ExportWhileTheOpenPageIsZoomedLeavesItZoomed)
{
    Zoom(150);
    TempDir out;
    ASSERT_TRUE(ExportScreen(m_screen, out.Path("screen.png")));
    wxImage image(out.Path("screen.png"), wxBITMAP_TYPE_PNG);
    EXPECT_EQ(image.GetSize(), wxSize(480, 272));

    EXPECT_EQ(Manager()->GetShapeCanvas(), Canvas());
    EXPECT_EQ(Canvas()->GetScale(), 1.5);
    EXPECT_TRUE(NativeButtons(false));
    for (ButtonShape* button : Buttons())
        EXPECT_EQ(button->GetFill().GetStyle(), button->GetModificationFill().GetStyle());
    Zoom(100);
    EXPECT_TRUE(NativeButtons(true));
}

// The image is the screen as the page shows it at 100 %: the button in the native look with
// its label, and none of the selection's handles or the page's hover marks. Compared with what
// the display shows of the page while nothing is selected or hovered; the texts are hidden,
// since the window and an image smooth glyphs differently, with or without the export.
TEST_F(CanvasImageTest, ImageShowsTheScreenAsThePageDoesRealInput)
{
    ShapeList texts;
    Manager()->GetShapes(wxCLASSINFO(TextShape), texts, xsSerializable::searchBFS);
    for (wxSFShapeBase* text : texts)
        text->Show(false);
    // Wide enough for the page to show the whole screen beside the side panes.
    m_frame->SetSize(1000, 700);
    Canvas()->DeselectAll();
    ASSERT_TRUE(
        RealInputStage(m_frame).Pointer(m_frame->GetScreenPosition() - wxPoint(5, 5)).Ready());
    wxUIActionSimulator mouse;
    Canvas()->Refresh();
    Canvas()->Update();
    PumpFor(300);
    TempDir out;
    ASSERT_TRUE(SaveScreenshot(out.Path("page.png"), *Canvas()));
    const wxImage shown(out.Path("page.png"), wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(shown.IsOk());

    // Selected and hovered while the image is drawn.
    ButtonShape* button = Buttons().front();
    wxSFShapeBase* logo = ShapeNamed("Logo");
    ASSERT_TRUE(logo);
    logo->Select(true);
    button->Select(true);
    mouse.MouseMove(Canvas()->ClientToScreen(GripOf(logo)));
    PumpFor(300);
    ASSERT_TRUE(Canvas()->SaveImage(out.Path("image.png"), wxBITMAP_TYPE_PNG));
    const wxImage image(out.Path("image.png"), wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(image.IsOk());
    shown.SaveFile(TestOutputPath("canvas-image-page.png"), wxBITMAP_TYPE_PNG);
    image.SaveFile(TestOutputPath("canvas-image.png"), wxBITMAP_TYPE_PNG);
    EXPECT_TRUE(logo->IsSelected() && button->IsSelected()) << "the page's selection stays";
    for (wxSFShapeBase* text : texts)
        text->Show(true);

    // A screenshot that holds the canvas's border has it on every side.
    ASSERT_GE(shown.GetWidth(), image.GetWidth());
    ASSERT_GE(shown.GetHeight(), image.GetHeight());
    const int dx = (shown.GetWidth() - image.GetWidth()) / 2;
    const int dy = (shown.GetHeight() - image.GetHeight()) / 2;
    // Pixels that differ by more than smoothing may make them differ.
    auto differing = [&](const wxRect& area) {
        int count = 0;
        for (int y = area.GetTop(); y <= area.GetBottom(); ++y) {
            for (int x = area.GetLeft(); x <= area.GetRight(); ++x) {
                const int d = std::abs(image.GetRed(x, y) - shown.GetRed(x + dx, y + dy)) +
                              std::abs(image.GetGreen(x, y) - shown.GetGreen(x + dx, y + dy)) +
                              std::abs(image.GetBlue(x, y) - shown.GetBlue(x + dx, y + dy));
                if (d > 48)
                    ++count;
            }
        }
        return count;
    };
    const wxRect buttonBox = button->GetBoundingBox();
    const int inButton = differing(buttonBox);
    EXPECT_LE(inButton, buttonBox.width * buttonBox.height / 50)
        << "of " << buttonBox.width * buttonBox.height << " pixels of the button";
    EXPECT_EQ(differing(wxRect(0, 0, image.GetWidth(), image.GetHeight())), inButton)
        << "pixels off outside the button";
}

// The screen's image drawn without a page is the one a page of its own draws at 100 %, to
// the pixel: with the screen's page open and selected, with that page zoomed, and for the
// screens that have no page. The drawing leaves the diagram, its selection, the open page's
// zoomed pictures and the unsaved state as they were.
TEST_F(CanvasImageTest, ImageDrawnWithoutAPageIsThePagesImage)
{
    wxSFShapeBase* logo = ShapeNamed("Logo");
    ASSERT_TRUE(logo);
    logo->Select(true);
    Buttons().front()->Select(true);
    Manager()->SetModified(false);

    Project* project = m_frame->GetProject();
    const wxSize size(project->GetScreenWidth(), project->GetScreenHeight());
    struct Case
    {
        const char* what;
        size_t screen;
        int zoom;
    };
    const Case cases[] = {{"the open page's screen", 0, 100},
                          {"the open page's screen, zoomed", 0, 150},
                          {"the open page's screen, zoomed out", 0, 50},
                          {"a screen without page", 1, 100},
                          {"another screen without page", 2, 100}};
    TempDir out;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Zoom(c.zoom);
        Screen* screen = ScreenAt(project, c.screen);
        ASSERT_TRUE(screen);
        wxSFDiagramManager* manager = screen->GetDiagramManager();
        wxSFShapeCanvas* canvas = manager->GetShapeCanvas();
        wxMemoryBuffer shown;
        if (canvas) {
            ASSERT_TRUE(Canvas()->EncodeImage(wxBITMAP_TYPE_PNG, shown));
        }

        const ScreenImageDrawer drawer(manager, screen->GetBackgroundColour(), size, 1.0, m_frame);
        wxMemoryBuffer data;
        ASSERT_TRUE(drawer.Encode(wxBITMAP_TYPE_PNG, data));
        // The file holds the drawn pixels, whatever its compression.
        wxBitmap drawn(size.x, size.y);
        ASSERT_TRUE(drawer.Draw(drawn));
        EXPECT_EQ(DifferingPixels(Decoded(data), drawn.ConvertToImage()), 0);
        EXPECT_EQ(manager->GetShapeCanvas(), canvas);
        EXPECT_TRUE(logo->IsSelected());
        EXPECT_FALSE(Manager()->IsModified());
        if (canvas) {
            // The zoomed page draws what it drew before.
            wxMemoryBuffer again;
            ASSERT_TRUE(Canvas()->EncodeImage(wxBITMAP_TYPE_PNG, again));
            EXPECT_EQ(DifferingPixels(Decoded(again), Decoded(shown)), 0);
        }

        const wxString path = out.Path(wxString::Format("page-%zu-%d.png", c.screen, c.zoom));
        ASSERT_TRUE(ExportScreen(screen, path));
        const wxImage page(path, wxBITMAP_TYPE_PNG);
        const wxImage image = Decoded(data);
        ASSERT_TRUE(page.IsOk() && image.IsOk());
        EXPECT_EQ(image.GetSize(), size);
        EXPECT_EQ(DifferingPixels(image, page), 0);
    }
    Zoom(100);
    EXPECT_TRUE(NativeButtons(true));
}
