// Generates the HTML of a project of 50 screens with 200 shapes each (bitmaps, texts and
// buttons, a quarter of them with events) and compares the time with the floor: writing the
// same output files and copying the same pictures and script library directly, without any
// template work, the way the generator writes them (each to a temporary that is flushed to
// disk, then all renamed into place and their folder flushed).
//
// Usage: bench_generator [repetitions]

#include "BenchRow.h"
#include "support/BenchSupport.h"

#include "generator/HtmlGenerator.h"
#include "model/BitmapChangeEvent.h"
#include "model/BitmapShape.h"
#include "model/ButtonShape.h"
#include "model/CommonShapeData.h"
#include "model/FileTransaction.h"
#include "model/Project.h"
#include "model/Screen.h"
#include "model/ScreenChangeEvent.h"
#include "model/TextShape.h"
#include "shapelib/wxSFDiagramManager.h"

#include <wx/app.h>
#include <wx/dir.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
constexpr int ScreenCount = 50;
constexpr int ShapesPerScreen = 200;
constexpr int PictureCount = 20;

// The processor time of this process, user and system, in seconds. Unlike the wall clock it
// leaves out the waits for the disk to flush, which load of the machine makes vary widely.
double CpuSeconds()
{
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Adds the shape to the screen's diagram manager without saving an undo state, then lays it out on
// a 20-column grid: index 45 lands in column 5, row 2, at (122.5, 54.5). The CommonShapeData child
// it adds is where BuildProject later attaches events, via GetFirstChild.
template <class T>
T* Place(Screen* screen, T* shape, int index)
{
    screen->GetDiagramManager()->AddShape(shape, nullptr, wxPoint(0, 0), sfINITIALIZE,
                                          sfDONT_SAVE_STATE);
    shape->SetRelativePosition((index % 20) * 24.5, (index / 20) * 27.25);
    shape->AddChild(new CommonShapeData("Shape"));
    return shape;
}

// All screens are created before any shape so that every screen id exists when a shape needs to
// point at the next screen.
void BuildProject(Project& project)
{
    std::vector<Screen*> screens;
    for (int s = 0; s < ScreenCount; ++s)
        screens.push_back(project.AddScreen(wxString()));
    const wxFont font(wxFontInfo(12).FaceName("Sans").Bold());
    for (int s = 0; s < ScreenCount; ++s) {
        Screen* screen = screens[s];
        for (int i = 0; i < ShapesPerScreen; ++i) {
            // This is the next screen, wrapping around, so screen 49 targets screen 0.
            const int target = screens[(s + 1) % ScreenCount]->GetScreenId();
            // The value of i modulo 3 picks bitmap, text or button in turn. Only bitmaps where i
            // is a multiple of 12 and texts where i mod 12 is 1 get events, which is 17 of each
            // per screen.
            switch (i % 3) {
            case 0: {
                BitmapShape* shape = Place(screen, new BitmapShape(), i);
                // The twenty pictures are reused in a cycle. For example, i = 45 gives
                // img/picture5.png, and since 45 % 4 is 1 it gets no event.
                shape->CreateFromFile(wxString::Format("img/picture%d.png", i % PictureCount));
                shape->SetRectSize(24, 24);
                if (i % 4 == 0) {
                    auto* event = new BitmapChangeEvent(shape->GetBitmapPath());
                    event->SetNewBitmapPath(
                        wxString::Format("img/picture%d.png", (i + 1) % PictureCount));
                    // The event hangs below the shape's first child, not on the shape itself.
                    shape->GetFirstChild()->AddChild(event);
                }
                break;
            }
            case 1: {
                TextShape* shape = Place(screen, new TextShape(), i);
                shape->SetFont(font);
                shape->SetText(wxString::Format("Label %d & <more>", i));
                if (i % 4 == 1) {
                    auto* event = new ScreenChangeEvent();
                    event->SetNewScreenId(target);
                    shape->GetFirstChild()->AddChild(event);
                }
                break;
            }
            // Buttons get text, font, colour and size but never an event.
            default: {
                ButtonShape* shape = Place(screen, new ButtonShape(), i);
                shape->SetText(wxString::Format("Button %d", i));
                shape->SetFont(font);
                shape->SetColour(wxColour(0, 0, 128));
                shape->SetRectSize(80, 24);
                break;
            }
            }
        }
    }
}

// Holds one generated text file's name and contents in memory, so the floor can rewrite the exact
// same bytes.
struct OutputFile
{
    wxString name;
    std::vector<char> bytes;
};

// Every file the generator wrote, read back.
std::vector<OutputFile> ReadOutput(const wxString& html, std::vector<wxString>& pictures)
{
    std::vector<OutputFile> files;
    wxDir dir(html);
    wxString name;
    // Only plain files are listed, so subfolders of the output are neither read nor copied.
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES); more;
         more = dir.GetNext(&name)) {
        const wxFileName path(html, name);
        // Pictures and the script library are not loaded into memory. Their names go to pictures
        // so that the floor copies them from the generator's output, as the generator does.
        if (path.GetExt() == "png" || name == "jquery.min.js") {
            pictures.push_back(name);
            continue;
        }
        wxFile file(path.GetFullPath());
        // The buffer is sized to the file's length and filled with a single read.
        OutputFile output{name, std::vector<char>(static_cast<size_t>(file.Length()))};
        file.Read(output.bytes.data(), output.bytes.size());
        files.push_back(std::move(output));
    }
    return files;
}

int Run(int repetitions)
{
    // The unique temporary file is only wanted for its name. It is removed at once so that the
    // name can serve as the benchmark's root folder.
    const wxString root = wxFileName::CreateTempFileName("mirvalo-bench");
    wxRemoveFile(root);
    const wxString projectDir = root + "/project";
    const wxString floorDir = root + "/floor";
    wxFileName::Mkdir(projectDir + "/img", 0777, wxPATH_MKDIR_FULL);
    wxFileName::Mkdir(floorDir, 0777, 0);
    for (int p = 0; p < PictureCount; ++p) {
        wxImage picture(64, 64);
        // Each picture is one solid colour, differing in red only. For example, p = 19 gives (190,
        // 100, 200).
        picture.SetRGB(wxRect(0, 0, 64, 64), p * 10, 100, 200);
        picture.SaveFile(wxString::Format("%s/img/picture%d.png", projectDir, p),
                         wxBITMAP_TYPE_PNG);
    }

    Project project("Bench", projectDir, 480, 800);
    BuildProject(project);

    std::vector<double> generated, floor, generatedCpu, floorCpu;
    std::vector<OutputFile> files;
    std::vector<wxString> copies;
    for (int r = 0; r < repetitions; ++r) {
        const auto start = Clock::now();
        const double startCpu = CpuSeconds();
        // The generator is built inside the timed span, so its setup counts toward the generation
        // time.
        HtmlGenerator generator(&project);
        if (!generator.IsOk() || !generator.Generate()) {
            fprintf(stderr, "generation failed\n");
            return 1;
        }
        generated.push_back(Seconds(start));
        generatedCpu.push_back(CpuSeconds() - startCpu);

        // The output is read back only after the first generation. Every later repetition writes
        // those same bytes, keeping the floor's work identical across runs.
        if (files.empty())
            files = ReadOutput(projectDir + "/html", copies);

        const auto direct = Clock::now();
        const double directCpu = CpuSeconds();
        FileTransaction out;
        bool written = true;
        for (const OutputFile& file : files)
            written = written &&
                      out.Add(floorDir + "/" + file.name, file.bytes.data(), file.bytes.size());
        for (const wxString& copy : copies)
            written = written && out.AddCopy(floorDir + "/" + copy, projectDir + "/html/" + copy);
        // The floor's files land in floorDir, apart from the generator's output, and Commit is
        // included in the timed span.
        if (!written || !out.Commit()) {
            fprintf(stderr, "direct write failed: %s\n",
                    static_cast<const char*>(out.GetError().utf8_str()));
            return 1;
        }
        floor.push_back(Seconds(direct));
        floorCpu.push_back(CpuSeconds() - directCpu);
    }

    size_t bytes = 0;
    for (const OutputFile& file : files)
        bytes += file.bytes.size();
    // Once the times are sorted, front() is the best run and [size / 2] is the median. With the
    // default 9 runs that is index 4; an even count takes the upper of the two middle values.
    std::sort(generated.begin(), generated.end());
    std::sort(floor.begin(), floor.end());
    std::sort(generatedCpu.begin(), generatedCpu.end());
    std::sort(floorCpu.begin(), floorCpu.end());
    // The best run is the one least disturbed by the rest of the machine; the median shows
    // how much that matters.
    const double g = generated.front(), f = floor.front();
    const double gm = generated[generated.size() / 2], fm = floor[floor.size() / 2];
    printf("project: %d screens x %d shapes; output: %zu text files, %.1f MB, %zu copied files\n",
           ScreenCount, ShapesPerScreen, files.size(), bytes / 1e6, copies.size());
    printf("generate: best %.3f s, median %.3f s of %d runs\n", g, gm, repetitions);
    printf("write the same bytes and copy the same files: best %.3f s, median %.3f s\n", f, fm);
    printf("ratio generate / direct write: %.1f (best), %.1f (median)\n", g / f, gm / fm);
    const double gc = generatedCpu[generatedCpu.size() / 2], fc = floorCpu[floorCpu.size() / 2];
    printf("processor time (median): generate %.3f s, write and copy %.3f s, ratio %.1f\n", gc, fc,
           fc > 0 ? gc / fc : 0.0);
    // Both rows report the median times in milliseconds, the generator first and its floor second.
    BenchRow("HtmlGenerator, against writing and copying the same files", gm * 1e3, fm * 1e3);
    BenchRow("HtmlGenerator processor time, against that of the same writes", gc * 1e3, fc * 1e3);

    // This removes the project, its generated output and the floor copies in one recursive pass.
    wxFileName::Rmdir(root, wxPATH_RMDIR_RECURSIVE);
    return 0;
}

}

int main(int argc, char** argv)
{
    // 9 is the rounds value handed to BenchRounds, and its result becomes the repetition count.
    return BenchMain(argc, argv, "bench_generator",
                     [&] { return Run(BenchRounds(argc, argv, 9)); });
}
