// Prints, for a diagram of 1,000 rectangles on a shown canvas:
//   paint      full repaint of the canvas / full repaint of a plain window drawing the same
//              rectangles with the same pens and brushes
//   drag step  one mouse-move of a dragged shape including its repaint / a plain window
//              repainting the same damaged area with a direct loop over the rectangles
//   save state SaveCanvasState / serialising the diagram to memory
//   history    bytes held by a full history / 25 x the size of one serialised diagram

#include "BenchRow.h"
#include "support/BenchSupport.h"

#include "shapelib/wxSFCanvasHistory.h"
#include "shapelib/wxSFDiagramManager.h"
#include "shapelib/wxSFRectShape.h"
#include "shapelib/wxSFShapeCanvas.h"

#include <wx/app.h>
#include <wx/dcbuffer.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace
{
const int kShapes = 1000;
const int kCols = 40;
const wxSize kWindow(1210, 760);

wxRect ShapeRect(int i)
{
    return wxRect(5 + (i % kCols) * 30, 5 + (i / kCols) * 30, 26, 26);
}

// The direct floor: a window that paints the rectangles itself.
class PlainWindow : public wxWindow
{
public:
    explicit PlainWindow(wxWindow* parent) : wxWindow(parent, wxID_ANY, wxPoint(0, 0), kWindow)
    {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        for (int i = 0; i < kShapes; ++i)
            rects.push_back(ShapeRect(i));
        Bind(wxEVT_PAINT, &PlainWindow::OnPaint, this);
    }
    ~PlainWindow() override { Unbind(wxEVT_PAINT, &PlainWindow::OnPaint, this); }

    std::vector<wxRect> rects;

private:
    void OnPaint(wxPaintEvent&)
    {
        wxAutoBufferedPaintDC dc(this);
        dc.SetBackground(wxBrush(wxColour(240, 240, 240)));
        dc.Clear();
        const wxRect upd = GetUpdateRegion().GetBox();
        const wxPen pen(*wxBLACK);
        const wxBrush brush(*wxWHITE);
        for (const wxRect& r : rects) {
            if (!r.Intersects(upd))
                continue;
            dc.SetPen(pen);
            dc.SetBrush(brush);
            dc.DrawRectangle(r);
        }
    }
};

// Median of seven rounds of reps calls, in ms per call; the display server makes single
// rounds noisy.
double TimeMs(int reps, const std::function<void()>& fn)
{
    fn(); // warm-up
    std::vector<double> rounds;
    for (int round = 0; round < 7; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < reps; ++i)
            fn();
        const auto end = std::chrono::steady_clock::now();
        rounds.push_back(std::chrono::duration<double, std::milli>(end - start).count() / reps);
    }
    std::sort(rounds.begin(), rounds.end());
    return rounds[rounds.size() / 2];
}

void Pump()
{
    wxTheApp->ProcessPendingEvents();
    wxYield();
}

void MouseEvent(wxWindow* win, wxEventType type, const wxPoint& pos, bool leftDown)
{
    wxMouseEvent e(type);
    e.SetEventObject(win);
    e.SetPosition(pos);
    e.SetLeftDown(leftDown);
    win->GetEventHandler()->ProcessEvent(e);
}
}

int main(int argc, char** argv)
{
    if (!StartBenchApp(argc, argv, "bench_canvas"))
        return 2;

    {
        auto* frame =
            new wxFrame(nullptr, wxID_ANY, wxT("bench"), wxPoint(0, 0), kWindow + wxSize(20, 40));
        wxSFDiagramManager manager;
        auto* canvas = new wxSFShapeCanvas(&manager, frame, wxID_ANY, wxPoint(0, 0), kWindow);
        for (int i = 0; i < kShapes; ++i) {
            const wxRect r = ShapeRect(i);
            auto* shape =
                new wxSFRectShape(wxRealPoint(0, 0), wxRealPoint(r.width, r.height), &manager);
            manager.AddShape(shape, nullptr, r.GetPosition(), sfINITIALIZE, sfDONT_SAVE_STATE);
            shape->MoveTo(r.x, r.y);
        }
        auto* plain = new PlainWindow(frame);
        plain->Hide();
        frame->Show();
        Pump();

        const int paintReps = 10;
        const double canvasPaint = TimeMs(paintReps, [&] {
            canvas->Refresh(false);
            canvas->Update();
        });
        canvas->Hide();
        plain->Show();
        Pump();
        const double plainPaint = TimeMs(paintReps, [&] {
            plain->Refresh(false);
            plain->Update();
        });
        plain->Hide();
        canvas->Show();
        Pump();

        // Drag of one shape in the middle, one pixel per step, back and forth.
        const wxRect target = ShapeRect(kShapes / 2);
        wxPoint pos = target.GetPosition() + wxPoint(10, 10);
        MouseEvent(canvas, wxEVT_MOTION, pos, false);
        MouseEvent(canvas, wxEVT_LEFT_DOWN, pos, false);
        int step = 0;
        const int dragReps = 200;
        const double canvasDrag = TimeMs(dragReps, [&] {
            pos.x += (step++ / 4) % 2 ? -1 : 1;
            MouseEvent(canvas, wxEVT_MOTION, pos, true);
            canvas->Update();
        });
        MouseEvent(canvas, wxEVT_LEFT_UP, pos, false);

        canvas->Hide();
        plain->Show();
        Pump();
        wxRect& moved = plain->rects[kShapes / 2];
        step = 0;
        const double plainDrag = TimeMs(dragReps, [&] {
            const wxRect old = moved;
            moved.x += (step++ / 4) % 2 ? -1 : 1;
            plain->RefreshRect(wxRect(old).Union(moved).Inflate(1), false);
            plain->Update();
        });
        plain->Hide();
        canvas->Show();
        Pump();

        // Undo states against the bare serialisation of the same diagram.
        // Each state needs a buffer of its own, so the floor writes into a fresh one too.
        std::string xml;
        const int saveReps = 5;
        const double serialise = TimeMs(saveReps, [&] {
            std::string fresh;
            manager.SerializeToBuffer(fresh);
            xml.swap(fresh);
        });
        canvas->ClearCanvasHistory();
        const double saveState = TimeMs(saveReps, [&] { canvas->SaveCanvasState(); });

        wxSFCanvasHistory& history = canvas->GetHistoryManager();
        canvas->ClearCanvasHistory();
        for (size_t i = 0; i < history.GetHistoryDepth(); ++i)
            canvas->SaveCanvasState();
        const double historyBytes = double(history.GetMemoryUsage());
        const double idealBytes = double(xml.size()) * history.GetHistoryDepth();

        std::printf("canvas benchmark, %d shapes, window %dx%d\n", kShapes, kWindow.x, kWindow.y);
        std::printf("  full paint        %8.3f ms  direct %8.3f ms  ratio %.2f\n", canvasPaint,
                    plainPaint, canvasPaint / plainPaint);
        std::printf("  drag step         %8.3f ms  direct %8.3f ms  ratio %.2f\n", canvasDrag,
                    plainDrag, canvasDrag / plainDrag);
        std::printf("  SaveCanvasState   %8.3f ms  to memory %6.3f ms  ratio %.2f\n", saveState,
                    serialise, saveState / serialise);
        std::printf("  history (%zu states) %.1f KiB, %.1f KiB per state, ratio to %zu x one "
                    "diagram %.2f\n",
                    history.GetStateCount(), historyBytes / 1024,
                    historyBytes / 1024 / history.GetStateCount(), history.GetHistoryDepth(),
                    historyBytes / idealBytes);
        BenchRow("canvas full paint, against drawing directly", canvasPaint, plainPaint);
        BenchRow("canvas drag step, against drawing directly", canvasDrag, plainDrag);
        BenchRow("SaveCanvasState, against serializing to memory", saveState, serialise);
        BenchRow("canvas history, against its states' XML", historyBytes / 1e6, idealBytes / 1e6,
                 "MB");

        frame->Destroy();
        Pump();
    }

    StopBenchApp();
    return 0;
}
