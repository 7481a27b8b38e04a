// bench_shapes: run under a display (xvfb-run -a bench/shapes/bench_shapes).
//
//   load   50 screens x 200 shapes read by wxSFDiagramManager, against wxXmlDocument::Load
//          of the same files;
//   save   the same diagrams written by wxSFDiagramManager, against wxXmlDocument::Save of
//          the same documents to the files (wx writes those unbuffered), and against
//          wxXmlDocument::Save into memory followed by one write per file;
//   draw   1,000 shapes drawn into a wxMemoryDC, against the same rectangles, texts and
//          bitmaps drawn with the DC directly.

#include "BenchRow.h"
#include "support/BenchSupport.h"

#include "shapelib/wxSFBitmapShape.h"
#include "shapelib/wxSFDiagramManager.h"
#include "shapelib/wxSFRectShape.h"
#include "shapelib/wxSFTextShape.h"

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/file.h>
#include <wx/init.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace
{
// 50 screens of 200 shapes give 10,000 shapes to load and save.
const int Screens = 50;
const int ShapesPerScreen = 200;
const int DrawnShapes = 1000;
// Bitmap shapes use this many different picture files.
const int Pictures = 20;

// Best wall time of `repeat` runs, in seconds; Report turns it into milliseconds.
double Seconds(const std::function<void()>& work, int repeat = 1)
{
    double best = 1e30;
    for (int i = 0; i < repeat; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

// row names the measurement and its floor in the table of scripts/bench.
void Report(const char* what, double measured, double floor, const char* row)
{
    // A zero floor prints ratio 0 instead of dividing by zero.
    std::printf("%-6s %9.2f ms  floor %9.2f ms  ratio %6.2f\n", what, measured * 1e3, floor * 1e3,
                floor > 0 ? measured / floor : 0.0);
    BenchRow(row, measured * 1e3, floor * 1e3);
}

// Shapes cycle through rectangle, text and bitmap by i % 3; positions wrap into 0..459 by 0..249,
// and the seed shifts them per screen, e.g. i = 10 and seed 3 give (373, 33).
void FillScreen(wxSFDiagramManager& manager, const std::vector<wxString>& pictures, int seed)
{
    for (int i = 0; i < ShapesPerScreen; ++i) {
        const wxPoint pos((i * 37 + seed) % 460, (i * 53 + seed) % 250);
        switch (i % 3) {
        case 0: {
            auto* rect = new wxSFRectShape();
            rect->SetFill(wxBrush(wxColour(i % 255, 100, 200)));
            rect->SetRectSize(20 + i % 40, 10 + i % 30);
            manager.AddShape(rect, nullptr, pos, sfINITIALIZE, sfDONT_SAVE_STATE);
            break;
        }
        case 1: {
            auto* text = new wxSFTextShape();
            text->SetText(wxString::Format(wxT("Label %d & <more>"), i));
            manager.AddShape(text, nullptr, pos, sfINITIALIZE, sfDONT_SAVE_STATE);
            break;
        }
        default: {
            auto* bitmap = new wxSFBitmapShape();
            // Each bitmap shape reads one of the 20 pictures, chosen by (i + seed) % 20, so the
            // screens refer to different files.
            bitmap->CreateFromFile(pictures[(i + seed) % pictures.size()]);
            manager.AddShape(bitmap, nullptr, pos, sfINITIALIZE, sfDONT_SAVE_STATE);
            break;
        }
        }
    }
}

int Run(bool loadOnly)
{
    wxInitAllImageHandlers();
    const wxString dir = wxFileName::CreateTempFileName(wxT("bench_shapes"));
    wxRemoveFile(dir);
    wxMkdir(dir);
    std::vector<wxString> pictures;
    for (int p = 0; p < Pictures; ++p) {
        pictures.push_back(wxString::Format(wxT("%s/picture-%d.png"), dir, p));
        // Picture p is (32 + p) by (16 + p) pixels of one colour, so the 20 files differ in size.
        wxImage image(32 + p, 16 + p);
        image.SetRGB(wxRect(0, 0, 32 + p, 16 + p), 10 * p, 160, 40);
        image.SaveFile(pictures.back(), wxBITMAP_TYPE_PNG);
    }
    // The draw floor uses this first picture for every bitmap shape, whichever file the shape was
    // loaded from.
    const wxString& picture = pictures.front();

    std::vector<wxString> files;
    for (int s = 0; s < Screens; ++s) {
        wxSFDiagramManager manager;
        FillScreen(manager, pictures, s);
        files.push_back(wxString::Format(wxT("%s/screen-%d.screen"), dir, s));
        manager.SerializeToXml(files.back());
    }

    std::vector<std::unique_ptr<wxSFDiagramManager>> managers;
    const double load = Seconds(
        [&] {
            // Clearing at the start of each round keeps only the last round's 50 managers; the
            // save and draw steps below use them.
            managers.clear();
            for (const wxString& file : files) {
                managers.push_back(std::make_unique<wxSFDiagramManager>());
                managers.back()->DeserializeFromXml(file);
            }
        },
        3);
    std::vector<std::unique_ptr<wxXmlDocument>> docs;
    const double loadFloor = Seconds(
        [&] {
            // The parsed documents are also kept, for the save floors.
            docs.clear();
            for (const wxString& file : files) {
                docs.push_back(std::make_unique<wxXmlDocument>());
                docs.back()->Load(file);
            }
        },
        3);
    Report("load", load, loadFloor, "diagram load, against wxXmlDocument::Load");
    // With only the load timed, the managers are freed before their temporary directory is
    // removed.
    if (loadOnly) {
        managers.clear();
        wxDir::Remove(dir, wxPATH_RMDIR_RECURSIVE);
        return 0;
    }

    const double save = Seconds(
        [&] {
            for (size_t i = 0; i < managers.size(); ++i)
                managers[i]->SerializeToXml(files[i]);
        },
        3);
    const double saveFloor = Seconds(
        [&] {
            for (size_t i = 0; i < docs.size(); ++i)
                docs[i]->Save(files[i] + wxT(".doc"), 2);
        },
        3);
    Report("save", save, saveFloor, "diagram save, against wxXmlDocument::Save");
    const double saveMemoryFloor = Seconds(
        [&] {
            for (size_t i = 0; i < docs.size(); ++i) {
                // Second floor: each document is saved into memory, copied into a string of
                // exactly GetLength() bytes, and written with one call.
                wxMemoryOutputStream memory;
                docs[i]->Save(memory, 2);
                wxFile out(files[i] + wxT(".mem"), wxFile::write);
                std::string bytes(memory.GetLength(), '\0');
                memory.CopyTo(&bytes[0], bytes.size());
                out.Write(bytes.data(), bytes.size());
            }
        },
        3);
    // The same save time, measured against the in-memory floor.
    Report("save", save, saveMemoryFloor,
           "diagram save, against wxXmlDocument::Save to memory and one write");

    // Drawing: the first 1,000 shapes of the loaded screens.
    ShapeList shapes;
    // The loop stops as soon as the list holds at least DrawnShapes shapes.
    for (auto& manager : managers) {
        manager->GetShapes(nullptr, shapes);
        if (shapes.GetCount() >= static_cast<size_t>(DrawnShapes))
            break;
    }
    // 480 by 272 pixels at 24 bits; the DC draws into this bitmap until it is deselected below.
    wxBitmap target(480, 272, 24);
    wxMemoryDC dc(target);
    const wxBitmap pictureBitmap{wxImage(picture)};
    const double draw = Seconds(
        [&] {
            int n = 0;
            for (wxSFShapeBase* shape : shapes) {
                // The post-increment lets exactly DrawnShapes shapes through before the break.
                if (n++ == DrawnShapes)
                    break;
                shape->Draw(dc, sfWITHOUTCHILDREN);
            }
        },
        5);
    const double drawFloor = Seconds(
        [&] {
            int n = 0;
            for (wxSFShapeBase* shape : shapes) {
                if (n++ == DrawnShapes)
                    break;
                // The floor draws each shape only as its bounding box, with the same calls a
                // hand-written drawing would make.
                const wxRect box = shape->GetBoundingBox();
                // Text and bitmap are tested before rectangle; a shape that matches none of the
                // three is not drawn.
                if (auto* text = dynamic_cast<wxSFTextShape*>(shape)) {
                    // A transparent pen and brush still cost the rectangle call but paint nothing
                    // under the text.
                    dc.SetPen(*wxTRANSPARENT_PEN);
                    dc.SetBrush(*wxTRANSPARENT_BRUSH);
                    dc.DrawRectangle(box);
                    dc.SetFont(text->GetFont());
                    dc.SetTextForeground(text->GetTextColour());
                    dc.DrawText(text->GetText(), box.x, box.y);
                } else if (dynamic_cast<wxSFBitmapShape*>(shape)) {
                    dc.DrawBitmap(pictureBitmap, box.x, box.y, true);
                } else if (auto* rect = dynamic_cast<wxSFRectShape*>(shape)) {
                    dc.SetPen(rect->GetBorder());
                    dc.SetBrush(rect->GetFill());
                    dc.DrawRectangle(box);
                }
            }
        },
        5);
    // Releases the target bitmap from the DC before the report and cleanup.
    dc.SelectObject(wxNullBitmap);
    Report("draw", draw, drawFloor, "diagram draw, against the DC directly");

    // The managers are freed before their files and pictures are deleted.
    managers.clear();
    wxDir::Remove(dir, wxPATH_RMDIR_RECURSIVE);
    return 0;
}
}

// Only the first argument is looked at, and only the exact word "load" selects the load-only run.
int main(int argc, char** argv)
{
    // "load" as the argument runs only the load measurement (for profiling).
    return BenchMain(argc, argv, "bench_shapes",
                     [&] { return Run(argc > 1 && wxString(argv[1]) == wxT("load")); });
}
