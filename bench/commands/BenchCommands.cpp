// Times the main frame's commands on a project of 50 screens with 200 shapes each (bitmaps,
// texts and buttons, a third with events) against the model's and the generator's own work,
// measured in the same run, so that each ratio is the editor's cost on top:
// - "Open" (load, tree, the index screen's page, the events that follow) against a bare
//   FileHandler::LoadProject of the same file; the time the file dialog takes to report its
//   path is measured apart and left out;
// - "Generate HTML" against an HtmlGenerator made and run on the same open project;
// - "Generate Images" (each screen's image with its native-looking buttons, written whole or
//   not at all) against drawing each screen's shapes straight into a bitmap of the screen's
//   size and saving it as PNG.
// The commands' closing message boxes are answered at once.
//
// Usage: bench_commands [rounds]   (needs a display, e.g. under xvfb-run)

#include "BenchRow.h"
#include "support/BenchSupport.h"

#include "editor/frame/MainApp.h"
#include "editor/frame/MainFrame.h"
#include "editor/canvas/ScreenCanvas.h"
#include "generator/HtmlGenerator.h"
#include "model/BitmapChangeEvent.h"
#include "model/BitmapShape.h"
#include "model/ButtonShape.h"
#include "model/CommonShapeData.h"
#include "model/FileHandler.h"
#include "model/Project.h"
#include "model/Screen.h"
#include "model/ScreenChangeEvent.h"
#include "model/TextShape.h"
#include "shapelib/wxSFDiagramManager.h"

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace
{
constexpr int ScreenCount = 50;
constexpr int ShapesPerScreen = 200;
constexpr int PictureCount = 20;
const wxSize ScreenSize(800, 480);

// Answers the frame's dialogs: the open dialog with the project file, message boxes with OK.
class Answers : public wxModalDialogHook
{
public:
    // The hook is registered for the object's whole lifetime, so every dialog the frame shows
    // meanwhile comes to Enter instead of waiting for a user.
    explicit Answers(const wxString& path) : m_path(path) { Register(); }
    ~Answers() override { Unregister(); }

    // Time spent waiting for the file dialog to take the path, since the last call.
    double TakeDialogTime()
    {
        // Returns the wait gathered so far and resets it to zero. Run calls this once before each
        // Open to drop earlier waits, and once after to get that round's wait alone.
        const double time = m_dialogTime;
        m_dialogTime = 0;
        return time;
    }
    int Failures() const { return m_failures; }

protected:
    // Returning anything other than wxID_NONE makes wxWidgets skip showing the dialog and hand
    // this value back from ShowModal as the dialog's result.
    int Enter(wxDialog* dialog) override
    {
        if (auto* file = dynamic_cast<wxFileDialog*>(dialog)) {
            const auto start = Clock::now();
            file->SetPath(m_path);
            // GTK's chooser takes the path asynchronously.
            const bool ok = PumpUntil([&] { return file->GetPath() == m_path; }, 20000);
            m_dialogTime += Seconds(start);
            return ok ? wxID_OK : wxID_CANCEL;
        }
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            const wxString caption = box->GetCaption();
            // These two captions belong to the generate commands' closing messages. Any other box
            // is printed and counted as a failure, but it is still answered OK so that the command
            // can finish.
            if (caption != "HTML generation" && caption != "Image generation") {
                std::fprintf(stderr, "bench_commands: %s\n",
                             static_cast<const char*>(box->GetMessage().utf8_str()));
                ++m_failures;
            }
            return wxID_OK;
        }
        // A dialog of any other kind is cancelled and also counted as a failure.
        ++m_failures;
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}

private:
    wxString m_path;
    double m_dialogTime = 0;
    int m_failures = 0;
};

// Adds the shape without saving an undo state and sets it on a grid 20 columns wide. For example,
// index 45 lands in column 5, row 2, at (197.5, 94.5). It then hangs a CommonShapeData named
// "Shape n" under the shape; MakeProject attaches the shape's event to that child.
template <class T>
T* Place(Screen* screen, T* shape, int index)
{
    screen->GetDiagramManager()->AddShape(shape, nullptr, wxPoint(0, 0), sfINITIALIZE,
                                          sfDONT_SAVE_STATE);
    shape->SetRelativePosition((index % 20) * 39.5, (index / 20) * 47.25);
    shape->AddChild(new CommonShapeData(wxString::Format("Shape %d", index)));
    return shape;
}

bool MakeProject(const wxString& directory)
{
    // With wxPATH_MKDIR_FULL, this call makes the project folder and its img folder in one step.
    wxFileName::Mkdir(directory + "/img", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    for (int p = 0; p < PictureCount; ++p) {
        wxImage picture(32, 32);
        // Picture p is filled with red p*10 (0 to 190), so the 20 files hold different colours.
        picture.SetRGB(wxRect(0, 0, 32, 32), p * 10, 100, 200);
        if (!picture.SaveFile(wxString::Format("%s/img/picture%d.png", directory, p),
                              wxBITMAP_TYPE_PNG))
            return false;
    }

    FileHandler handler;
    // The screen size is passed height first, then width.
    auto* project = new Project("Bench", directory + "/", ScreenSize.y, ScreenSize.x);
    handler.SetProject(project);
    std::vector<Screen*> screens;
    for (int s = 0; s < ScreenCount; ++s)
        screens.push_back(project->AddScreen(wxEmptyString));
    const wxFont font(wxFontInfo(11).FaceName("Sans"));
    for (int s = 0; s < ScreenCount; ++s) {
        Screen* screen = screens[s];
        // The next screen wraps around, so screen 49's buttons lead to screen 0.
        const int target = screens[(s + 1) % ScreenCount]->GetScreenId();
        for (int i = 0; i < ShapesPerScreen; ++i) {
            xsSerializable* event = nullptr;
            wxSFShapeBase* placed = nullptr;
            // The kind follows i % 3. Of the 200 shapes per screen, 67 are bitmaps, 67 are texts
            // and 66 are buttons. Every button gets a screen change. A bitmap gets a bitmap change
            // only when i is even, which means i % 6 == 0, giving 34 per screen.
            switch (i % 3) {
            case 0: {
                auto* shape = Place(screen, new BitmapShape(), i);
                shape->CreateFromFile(wxString::Format("img/picture%d.png", i % PictureCount));
                if (i % 2 == 0) {
                    auto* change = new BitmapChangeEvent(shape->GetBitmapPath());
                    change->SetNewBitmapPath(
                        wxString::Format("img/picture%d.png", (i + 1) % PictureCount));
                    event = change;
                }
                placed = shape;
                break;
            }
            case 1: {
                auto* shape = Place(screen, new TextShape(), i);
                shape->SetFont(font);
                shape->SetText(wxString::Format("Label %d", i));
                placed = shape;
                break;
            }
            default: {
                auto* shape = Place(screen, new ButtonShape(), i);
                shape->SetText(wxString::Format("Button %d", i));
                shape->SetFont(font);
                shape->SetRectSize(36, 24);
                auto* change = new ScreenChangeEvent();
                change->SetNewScreenId(target);
                event = change;
                placed = shape;
                break;
            }
            }
            // The event goes under the shape's first child, which is the CommonShapeData that
            // Place added.
            if (event)
                placed->GetFirstChild()->AddChild(event);
        }
    }
    return handler.SaveProject();
}

// Looks the item up by its menu and item labels and sends it to the frame as a menu event. Pending
// events are pumped afterwards so that the work the command queues runs inside the caller's
// timing. The result tells whether any handler took the event.
bool Command(MainFrame* frame, const wxString& menu, const wxString& item)
{
    wxCommandEvent command(wxEVT_MENU, frame->GetMenuBar()->FindMenuItem(menu, item));
    command.SetEventObject(frame);
    const bool handled = frame->ProcessWindowEvent(command);
    PumpEvents();
    return handled;
}

// Each screen's shapes drawn straight into a bitmap of the screen's size, saved as PNG.
bool DrawImages(Project* project, const wxString& folder)
{
    // Only the project's direct children that are Screens are drawn; any other child is skipped.
    for (auto node = project->GetFirstChildNode(); node; node = node->GetNext()) {
        auto* screen = dynamic_cast<Screen*>(node->GetData());
        if (!screen)
            continue;
        wxBitmap bitmap(project->GetScreenWidth(), project->GetScreenHeight());
        {
            // The DC is scoped so it releases the bitmap before SaveFile; wxWidgets does not allow
            // saving a bitmap while it is still selected into a memory DC.
            wxMemoryDC dc(bitmap);
            dc.SetBackground(wxBrush(screen->GetBackgroundColour()));
            dc.Clear();
            // Only the diagram's top-level shapes are walked here, because sfWITHCHILDREN makes
            // each one draw its own children.
            for (auto shape = screen->GetDiagramManager()->GetRootItem()->GetFirstChildNode();
                 shape; shape = shape->GetNext())
                if (auto* drawn = dynamic_cast<wxSFShapeBase*>(shape->GetData()))
                    drawn->Draw(dc, sfWITHCHILDREN);
        }
        // Files are named by the screen's file name, so the check at the end can pair them with
        // the command's screenshots.
        if (!bitmap.SaveFile(folder + "/" + screen->GetFileName() + ".png", wxBITMAP_TYPE_PNG))
            return false;
    }
    return true;
}

int Run(int rounds)
{
    // CreateTempFileName makes a file; removing it frees the unique name for use as a folder.
    const wxString root = wxFileName::CreateTempFileName("mirvalo-bench-commands");
    wxRemoveFile(root);
    const wxString directory = root + "/project";
    const wxString projectFile = directory + "/Bench.Mirvalo";
    const wxString floorImages = root + "/images";
    wxFileName::Mkdir(floorImages, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    if (!MakeProject(directory)) {
        std::fprintf(stderr, "bench_commands: the project could not be written\n");
        return 1;
    }

    // The benchmark runs only when the top window is the editor's MainFrame.
    auto* frame = dynamic_cast<MainFrame*>(wxTheApp->GetTopWindow());
    if (!frame)
        return 1;
    frame->SetSize(1280, 900);
    PumpEvents();
    Answers answers(projectFile);

    std::vector<double> open, dialog, load, html, generate, images, draw;
    for (int r = 0; r < rounds; ++r) {
        // The project is closed at the start of each round, so every Open reads the file anew.
        frame->CloseProject();
        PumpEvents();
        answers.TakeDialogTime();
        auto start = Clock::now();
        if (!Command(frame, "File", "Open") || !frame->GetProject()) {
            std::fprintf(stderr, "bench_commands: the open command did not open the project\n");
            return 1;
        }
        // The dialog wait is taken out of the Open time. For example, 1.30 s in total with 0.20 s
        // spent in the dialog records 1.10 s.
        const double openTime = Seconds(start);
        dialog.push_back(answers.TakeDialogTime());
        open.push_back(openTime - dialog.back());

        // A second, separate load gives the floor time, and its project is what DrawImages draws.
        FileHandler reader;
        start = Clock::now();
        Project* loaded = reader.LoadProject(projectFile);
        load.push_back(Seconds(start));
        if (!loaded)
            return 1;

        start = Clock::now();
        // The result is not checked here; a failure would show as an unexpected message box, which
        // Answers counts.
        Command(frame, "Generate", "Generate HTML");
        html.push_back(Seconds(start));

        start = Clock::now();
        {
            // The generator is scoped so that its destruction falls inside the timed span, as the
            // command's would.
            HtmlGenerator generator(frame->GetProject());
            if (!generator.IsOk() || !generator.Generate()) {
                std::fprintf(stderr, "bench_commands: the generator failed\n");
                return 1;
            }
        }
        generate.push_back(Seconds(start));

        start = Clock::now();
        Command(frame, "Generate", "Generate Images");
        images.push_back(Seconds(start));

        start = Clock::now();
        if (!DrawImages(loaded, floorImages))
            return 1;
        draw.push_back(Seconds(start));
    }
    frame->CloseProject();
    PumpEvents();
    // Any unexpected dialog in any round makes the run fail after all the timings are taken.
    if (answers.Failures()) {
        std::fprintf(stderr, "bench_commands: %d command(s) reported a failure\n",
                     answers.Failures());
        return 1;
    }

    std::printf("project: %d screens x %d shapes, screen %dx%d (median of %d rounds)\n",
                ScreenCount, ShapesPerScreen, ScreenSize.x, ScreenSize.y, rounds);
    // BenchRow takes milliseconds, so the seconds are scaled by 1e3; its short form computes the
    // ratio as time / floor.
    const double o = Median(open), l = Median(load);
    std::printf("open:            %.3f s   FileHandler load: %.3f s   ratio %.2f"
                "   (file dialog apart: %.3f s)\n",
                o, l, o / l, Median(dialog));
    const double h = Median(html), g = Median(generate);
    std::printf("generate HTML:   %.3f s   HtmlGenerator:    %.3f s   ratio %.2f\n", h, g, h / g);
    const double i = Median(images), d = Median(draw);
    std::printf("generate images: %.3f s   bare image draw:  %.3f s   ratio %.2f\n", i, d, i / d);
    BenchRow("Open command, against FileHandler load", o * 1e3, l * 1e3);
    BenchRow("Generate HTML command, against HtmlGenerator", h * 1e3, g * 1e3);
    BenchRow("Generate Images command, against a bare draw", i * 1e3, d * 1e3);

    // The floor must draw what the command draws.
    Project* check = nullptr;
    FileHandler reader;
    check = reader.LoadProject(projectFile);
    // The first child of the reloaded project is taken as the first screen, matching the first
    // image that both sides wrote.
    Screen* first = check ? dynamic_cast<Screen*>(check->GetFirstChildNode()->GetData()) : nullptr;
    if (first) {
        wxImage command(directory + "/screenshots/" + first->GetFileName() + ".png");
        wxImage bare(floorImages + "/" + first->GetFileName() + ".png");
        long differing = 0;
        if (command.IsOk() && bare.IsOk() && command.GetSize() == bare.GetSize()) {
            // wxImage stores 3 RGB bytes per pixel, so an 800x480 image holds 1,152,000 bytes for
            // 384,000 pixels. A pixel counts as differing when any one of its channels differs.
            const long bytes = 3L * command.GetWidth() * command.GetHeight();
            for (long b = 0; b < bytes; b += 3)
                differing += command.GetData()[b] != bare.GetData()[b] ||
                             command.GetData()[b + 1] != bare.GetData()[b + 1] ||
                             command.GetData()[b + 2] != bare.GetData()[b + 2];
            std::printf("first screen's image: %.2f %% of the pixels differ between the command "
                        "and the bare draw\n",
                        100.0 * differing / (bytes / 3));
        } else {
            // This line is also printed when either image failed to load.
            std::printf("first screen's image: the command's and the bare draw's differ in size\n");
        }
    }

    // One recursive removal clears the project, the command's outputs and the floor's images.
    wxFileName::Rmdir(root, wxPATH_RMDIR_RECURSIVE);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    // The round count comes from the command line, with 5 when none is given.
    return BenchMain(
        argc, argv, "bench_commands", [&] { return Run(BenchRounds(argc, argv, 5)); }, new MainApp);
}
