// The editor's own cost on top of the diagram library, on one screen of 1,000 shapes (a third
// each bitmaps, texts and buttons with their native buttons). The editor side is the real
// program: the main frame with the project opened through "Open" and the screen's page in the
// notebook. The floor is shapelib's bare wxSFShapeCanvas over the same diagram, read from
// the same files, its native buttons created the same way, in a frame of its own.
//   drag step  one mouse move of a dragged text shape, with the repaint it causes
//   undo       one undo of a one-shape move (the editor's: with the tree's resync and the
//              reload of pictures and native buttons)
//   open page  a page (editor) / a bare canvas (floor) made over the diagram and painted
//
// Usage: bench_editor [rounds]   (needs a display, e.g. under xvfb-run)

#include "BenchRow.h"
#include "support/BenchSupport.h"

#include "editor/frame/MainApp.h"
#include "editor/frame/MainFrame.h"
#include "editor/canvas/ScreenCanvas.h"
#include "editor/tree/TreeCtrl.h"
#include "editor/canvas/WorkPanel.h"
#include "model/BitmapShape.h"
#include "model/ButtonShape.h"
#include "model/CommonShapeData.h"
#include "model/FileHandler.h"
#include "model/Project.h"
#include "model/Screen.h"
#include "model/TextShape.h"
#include "shapelib/wxSFDiagramManager.h"
#include "shapelib/wxSFShapeCanvas.h"

#include <wx/aui/auibook.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/modalhook.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace
{
const int kShapes = 1000;
const int kColumns = 25;
// Wide enough for GTK to lay out a native button in it.
const wxSize kCell(40, 20);
const wxSize kScreen(kColumns* kCell.x, (kShapes / kColumns) * kCell.y);
const int kPictures = 10;

void Pump()
{
    wxTheApp->ProcessPendingEvents();
    wxYield();
    wxTheApp->ProcessIdle();
}

struct Operation
{
    std::function<void()> timed;
    // Runs untimed after every timed call (e.g. the redo after an undo).
    std::function<void()> between;
};

struct Comparison
{
    double editorMs = 0;
    double floorMs = 0;
    // Median of the rounds' ratios: both sides of a round run back to back, so a change in
    // the machine's load touches both.
    double ratio = 0;
};

double MeanMs(int reps, const Operation& op)
{
    double total = 0;
    for (int i = 0; i < reps; ++i) {
        const auto start = Clock::now();
        op.timed();
        total += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (op.between)
            op.between();
    }
    return total / reps;
}

Comparison Compare(int rounds, int reps, const Operation& editor, const Operation& floor)
{
    MeanMs(1, editor); // warm-up
    MeanMs(1, floor);
    std::vector<double> editorMs, floorMs, ratios;
    for (int round = 0; round < rounds; ++round) {
        editorMs.push_back(MeanMs(reps, editor));
        floorMs.push_back(MeanMs(reps, floor));
        ratios.push_back(editorMs.back() / floorMs.back());
    }
    return {Median(editorMs), Median(floorMs), Median(ratios)};
}

wxPoint CellOf(int index)
{
    return wxPoint((index % kColumns) * kCell.x, (index / kColumns) * kCell.y);
}

template <class T>
T* Place(Screen* screen, T* shape, int index)
{
    screen->GetDiagramManager()->AddShape(shape, nullptr, wxPoint(0, 0), sfINITIALIZE,
                                          sfDONT_SAVE_STATE);
    const wxPoint cell = CellOf(index);
    shape->SetRelativePosition(cell.x + 1, cell.y + 1);
    shape->AddChild(new CommonShapeData(wxString::Format("Shape %d", index)));
    return shape;
}

// The screen's shapes in a grid of cells: bitmap, text, button, bitmap...
bool WriteProject(const wxString& directory, wxString& projectFile)
{
    wxFileName::Mkdir(directory + "/img", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    for (int p = 0; p < kPictures; ++p) {
        wxImage picture(kCell.x - 2, kCell.y - 2);
        picture.SetRGB(wxRect(0, 0, kCell.x - 2, kCell.y - 2), p * 20, 100, 200);
        if (!picture.SaveFile(wxString::Format("%s/img/picture%d.png", directory, p),
                              wxBITMAP_TYPE_PNG))
            return false;
    }

    FileHandler handler;
    auto* project = new Project("Bench", directory, kScreen.y, kScreen.x);
    handler.SetProject(project);
    Screen* screen = project->AddScreen("Thousand");
    project->SetIndexScreenId(screen->GetScreenId());
    for (int i = 0; i < kShapes; ++i) {
        switch (i % 3) {
        case 0: {
            BitmapShape* shape = Place(screen, new BitmapShape(), i);
            shape->CreateFromFile(wxString::Format("img/picture%d.png", i % kPictures));
            break;
        }
        case 1: {
            TextShape* shape = Place(screen, new TextShape(), i);
            shape->SetText(wxString::Format("T%d", i));
            break;
        }
        default: {
            ButtonShape* shape = Place(screen, new ButtonShape(), i);
            shape->SetText("B");
            shape->SetRectSize(kCell.x - 2, kCell.y - 2);
            break;
        }
        }
    }
    projectFile = directory + "/Bench.Mirvalo";
    return handler.SaveProject();
}

// Answers the frame's "Open" dialog with the benchmark's project.
class OpenAnswer : public wxModalDialogHook
{
public:
    explicit OpenAnswer(const wxString& path) : m_path(path) { Register(); }
    ~OpenAnswer() override { Unregister(); }
    bool Answered() const { return m_answered; }

protected:
    int Enter(wxDialog* dialog) override
    {
        auto* file = dynamic_cast<wxFileDialog*>(dialog);
        if (!file)
            return wxID_CANCEL;
        file->SetPath(m_path);
        // GTK's chooser takes the path asynchronously.
        m_answered = PumpUntil([&] { return file->GetPath() == m_path; }, 20000);
        return m_answered ? wxID_OK : wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}

private:
    wxString m_path;
    bool m_answered = false;
};

void Mouse(wxWindow* window, wxEventType type, const wxPoint& pos, bool leftDown)
{
    wxMouseEvent event(type);
    event.SetEventObject(window);
    event.SetPosition(pos);
    event.SetLeftDown(leftDown);
    window->GetEventHandler()->ProcessEvent(event);
}

// A drag of the text shape in cell `index`, one pixel per step, back and forth.
struct Drag
{
    wxSFShapeCanvas* canvas;
    wxPoint pos;
    int step = 0;

    Drag(wxSFShapeCanvas* canvas, int index) : canvas(canvas), pos(CellOf(index) + wxPoint(5, 5))
    {
        Mouse(canvas, wxEVT_MOTION, pos, false);
        Mouse(canvas, wxEVT_LEFT_DOWN, pos, false);
    }
    void Step()
    {
        pos.x += (step++ / 4) % 2 ? -1 : 1;
        Mouse(canvas, wxEVT_MOTION, pos, true);
        canvas->Update();
    }
    // False when the drag left no state to undo, i.e. moved nothing.
    bool End()
    {
        Mouse(canvas, wxEVT_LEFT_UP, pos, false);
        return canvas->CanUndo();
    }
};

// row names the measurement and its floor in the table of scripts/bench.
void Print(const char* what, const Comparison& c, const char* floor, const char* row)
{
    std::printf("  %-10s %9.3f ms  %s %9.3f ms  ratio %.2f\n", what, c.editorMs, floor, c.floorMs,
                c.ratio);
    BenchRow(row, c.editorMs, c.floorMs, c.ratio);
}

int Run(int rounds)
{
    const wxString root = wxFileName::CreateTempFileName("mirvalo-bench-editor");
    wxRemoveFile(root);
    wxString projectFile;
    if (!WriteProject(root, projectFile)) {
        std::fprintf(stderr, "bench_editor: the project could not be written\n");
        return 1;
    }

    auto* frame = dynamic_cast<MainFrame*>(wxTheApp->GetTopWindow());
    if (!frame) {
        std::fprintf(stderr, "bench_editor: no main frame\n");
        return 1;
    }
    frame->SetSize(wxSize(kScreen.x + 420, kScreen.y + 220));
    Pump();
    {
        OpenAnswer answer(projectFile);
        wxCommandEvent open(wxEVT_MENU, MainFrame::ID_OPEN_TOOL);
        open.SetEventObject(frame);
        frame->ProcessWindowEvent(open);
        if (!answer.Answered() || !frame->GetProject()) {
            std::fprintf(stderr, "bench_editor: the project did not open\n");
            return 1;
        }
    }
    Pump();
    wxAuiNotebook* notebook = nullptr;
    for (wxWindow* child : frame->GetChildren())
        if (auto* book = dynamic_cast<wxAuiNotebook*>(child))
            notebook = book;
    auto* page = notebook ? dynamic_cast<WorkPanel*>(notebook->GetCurrentPage()) : nullptr;
    if (!page) {
        std::fprintf(stderr, "bench_editor: no page open\n");
        return 1;
    }
    Screen* screen = page->GetScreen();
    TreeCtrl* tree = frame->GetTreeCtrl();
    wxTreeItemIdValue cookie;
    const wxTreeItemId screenItem = tree->GetFirstChild(tree->GetRootItem(), cookie);

    // The floor: the same files read again, the diagram on a bare canvas of the screen's size.
    FileHandler floorHandler;
    Project* floorProject = floorHandler.LoadProject(projectFile);
    if (!floorProject) {
        std::fprintf(stderr, "bench_editor: the project could not be read for the floor\n");
        return 1;
    }
    Screen* floorScreen = dynamic_cast<Screen*>(floorProject->GetFirstChild());
    wxSFDiagramManager* floorManager = floorScreen->GetDiagramManager();
    auto* floorFrame =
        new wxFrame(nullptr, wxID_ANY, "floor", wxPoint(0, 0), kScreen + wxSize(40, 60));
    auto* bare = new wxSFShapeCanvas(floorManager, floorFrame, wxID_ANY, wxPoint(0, 0), kScreen,
                                     wxBORDER_STATIC);
    floorScreen->ReloadShapes();
    floorFrame->Show();
    Pump();

    const int text = 1 + 3 * (kShapes / 6); // a text shape in the middle
    ScreenCanvas* canvas = page->GetCanvas();
    Drag editorDrag(canvas, text);
    Drag floorDrag(bare, text);
    const Comparison drag = Compare(rounds, 100, {[&] { editorDrag.Step(); }, nullptr},
                                    {[&] { floorDrag.Step(); }, nullptr});
    if (!editorDrag.End() || !floorDrag.End()) {
        std::fprintf(stderr, "bench_editor: a drag moved nothing\n");
        return 1;
    }
    Pump();

    // The drags' ends saved a state: each undo is followed by its redo.
    const Operation editorUndo{[&] { canvas->UndoChange(); },
                               [&] {
                                   canvas->RedoChange();
                                   Pump();
                               }};
    const Comparison undo = Compare(rounds, 5, editorUndo,
                                    {[&] { bare->Undo(); },
                                     [&] {
                                         bare->Redo();
                                         Pump();
                                     }});
    // How much of the editor's undo is the screen's reload of pictures and native buttons.
    const Comparison undoReload = Compare(rounds, 5, editorUndo,
                                          {[&] {
                                               bare->Undo();
                                               floorScreen->ReloadShapes();
                                           },
                                           [&] {
                                               bare->Redo();
                                               floorScreen->ReloadShapes();
                                               Pump();
                                           }});

    frame->CloseScreenPage(page);
    bare->Destroy();
    Pump();
    WorkPanel* opened = nullptr;
    wxSFShapeCanvas* made = nullptr;
    const Comparison open =
        Compare(rounds, 3,
                {[&] {
                     opened = dynamic_cast<WorkPanel*>(frame->OpenScreenPage(screen, screenItem));
                     Pump();
                     opened->GetCanvas()->Update();
                 },
                 [&] {
                     frame->CloseScreenPage(opened);
                     Pump();
                 }},
                {[&] {
                     // The canvas with what the screen's page gives every canvas: pictures and native
                     // buttons.
                     made = new wxSFShapeCanvas(floorManager, floorFrame, wxID_ANY, wxPoint(0, 0),
                                                kScreen, wxBORDER_STATIC);
                     floorScreen->ReloadShapes();
                     Pump();
                     made->Update();
                 },
                 [&] {
                     made->Destroy();
                     Pump();
                 }});

    std::printf("editor page against the bare library canvas: %d shapes (bitmaps, texts, native "
                "buttons), screen %dx%d, median of %d rounds\n",
                kShapes, kScreen.x, kScreen.y, rounds);
    Print("drag step", drag, "bare canvas", "editor drag step, against the bare canvas");
    Print("undo", undo, "bare canvas", "editor undo, against the bare canvas");
    Print("", undoReload, "bare canvas + the screen's reload",
          "editor undo, against the bare canvas and the screen's reload");
    Print("open page", open, "bare canvas", "editor open page, against the bare canvas");

    floorFrame->Destroy();
    Pump();
    frame->CloseProject();
    wxFileName::Rmdir(root, wxPATH_RMDIR_RECURSIVE);
    return 0;
}
}

int main(int argc, char** argv)
{
    return BenchMain(
        argc, argv, "bench_editor", [&] { return Run(BenchRounds(argc, argv, 5)); }, new MainApp);
}
