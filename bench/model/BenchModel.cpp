// Saves and loads a project of 50 screens with 200 shapes each (bitmaps, texts and buttons,
// all named, a third of them with events) and compares the times with their floors:
// - load: parsing the same 51 files with a bare wxXmlDocument; the pictures' reload, which
//   decodes image files, is timed apart and taken out;
// - save: writing the same bytes with one buffered write per file. wxXmlDocument::Save to a
//   file name is printed too, for scale.
// - the save's flush to disk: the same bytes written to temporaries and renamed into place,
//   once flushed as the save does (each file before its rename, the folder after) and once
//   not; for the large project and for a small one (3 screens of 10 shapes), where the
//   flush's fixed cost per file weighs most. The folder's file system decides what a flush
//   costs: give a folder on the disk that projects live on (not a tmpfs).
//
// Usage: bench_model [repetitions [folder]]   (needs a display, e.g. under xvfb-run)

#include "BenchRow.h"
#include "support/BenchSupport.h"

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
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

#include <fcntl.h>
#include <malloc.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
constexpr int ScreenCount = 50;
constexpr int ShapesPerScreen = 200;
constexpr int PictureCount = 20;

template <class T>
T* Place(Screen* screen, T* shape, int index)
{
    screen->GetDiagramManager()->AddShape(shape, nullptr, wxPoint(0, 0), sfINITIALIZE,
                                          sfDONT_SAVE_STATE);
    shape->SetRelativePosition((index % 20) * 24.5, (index / 20) * 27.25);
    shape->AddChild(new CommonShapeData(wxString::Format("Shape %d", index)));
    return shape;
}

void BuildProject(Project& project, int screenCount = ScreenCount,
                  int shapesPerScreen = ShapesPerScreen)
{
    std::vector<Screen*> screens;
    for (int s = 0; s < screenCount; ++s) {
        screens.push_back(project.AddScreen(wxString::Format("Screen number %d", s + 1)));
    }
    const wxFont font(wxFontInfo(12).FaceName("Sans").Bold());
    for (int s = 0; s < screenCount; ++s) {
        Screen* screen = screens[s];
        const int target = screens[(s + 1) % screenCount]->GetScreenId();
        for (int i = 0; i < shapesPerScreen; ++i) {
            xsSerializable* event = nullptr;
            switch (i % 3) {
            case 0: {
                BitmapShape* shape = Place(screen, new BitmapShape(), i);
                shape->CreateFromFile(wxString::Format("img/picture%d.png", i % PictureCount));
                shape->SetRectSize(24, 24);
                if (i % 2 == 0) {
                    BitmapChangeEvent* change = new BitmapChangeEvent(shape->GetBitmapPath());
                    change->SetNewBitmapPath(
                        wxString::Format("img/picture%d.png", (i + 1) % PictureCount));
                    event = change;
                }
                break;
            }
            case 1: {
                TextShape* shape = Place(screen, new TextShape(), i);
                shape->SetFont(font);
                shape->SetText(wxString::Format("Label %d & <more>", i));
                break;
            }
            default: {
                ButtonShape* shape = Place(screen, new ButtonShape(), i);
                shape->SetText(wxString::Format("Button %d", i));
                shape->SetFont(font);
                shape->SetColour(wxColour(0, 0, 128));
                shape->SetRectSize(80, 24);
                ScreenChangeEvent* change = new ScreenChangeEvent();
                change->SetNewScreenId(target);
                event = change;
                break;
            }
            }
            if (event) {
                screen->GetDiagramManager()
                    ->GetRootItem()
                    ->GetLastChild()
                    ->GetFirstChild()
                    ->AddChild(event);
            }
        }
    }
}

struct SavedFile
{
    wxString path;
    std::string bytes;
};

std::vector<SavedFile> ReadFiles(const wxString& directory)
{
    std::vector<SavedFile> files;
    wxDir dir(directory);
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES); more;
         more = dir.GetNext(&name)) {
        SavedFile saved{wxFileName(directory, name).GetFullPath(), std::string()};
        wxFile file(saved.path);
        saved.bytes.resize(static_cast<size_t>(file.Length()));
        file.Read(&saved.bytes[0], saved.bytes.size());
        files.push_back(std::move(saved));
    }
    return files;
}

// Writes each file's bytes to a temporary in folder and renames it over folder/<its name>;
// with flush, as a save does: each temporary flushed before its rename, the folder after.
bool ReplaceFiles(const std::vector<SavedFile>& files, const wxString& folder, bool flush)
{
    const std::string base(folder.fn_str());
    for (const SavedFile& file : files) {
        const std::string name(wxFileName(file.path).GetFullName().fn_str());
        const std::string temporary = base + "/." + name + ".tmp";
        const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (fd < 0 ||
            write(fd, file.bytes.data(), file.bytes.size()) !=
                static_cast<ssize_t>(file.bytes.size()) ||
            (flush && fsync(fd) != 0) || close(fd) != 0 ||
            rename(temporary.c_str(), (base + "/" + name).c_str()) != 0) {
            return false;
        }
    }
    if (flush) {
        const int fd = open(base.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0 || fsync(fd) != 0 || close(fd) != 0) {
            return false;
        }
    }
    return true;
}

struct FlushTimes
{
    double save = 0;
    double flushed = 0;
    double unflushed = 0;
};

// The save of the project in handler against the same bytes replaced with and without the
// flush, in a folder of their own under root.
bool MeasureFlush(FileHandler& handler, const wxString& projectDir, const wxString& floorDir,
                  int repetitions, FlushTimes& times)
{
    std::vector<double> save, flushed, unflushed;
    std::vector<SavedFile> files;
    for (int r = 0; r < repetitions; ++r) {
        auto start = Clock::now();
        if (!handler.SaveProject()) {
            fprintf(stderr, "save failed: %s\n",
                    static_cast<const char*>(handler.GetError().utf8_str()));
            return false;
        }
        save.push_back(Seconds(start));
        if (files.empty()) {
            files = ReadFiles(projectDir);
        }
        start = Clock::now();
        if (!ReplaceFiles(files, floorDir, true)) {
            return false;
        }
        flushed.push_back(Seconds(start));
        start = Clock::now();
        if (!ReplaceFiles(files, floorDir, false)) {
            return false;
        }
        unflushed.push_back(Seconds(start));
    }
    times.save = Median(save);
    times.flushed = Median(flushed);
    times.unflushed = Median(unflushed);
    return true;
}

void PrintFlush(const char* what, const FlushTimes& t)
{
    printf("flush, %s: save %.4f s; the same bytes renamed into place flushed %.4f s, "
           "unflushed %.4f s\n",
           what, t.save, t.flushed, t.unflushed);
    printf("       flushed / unflushed: %.2f   save / unflushed: %.2f   save / flushed: %.2f\n",
           t.flushed / t.unflushed, t.save / t.unflushed, t.save / t.flushed);
}

int Run(int repetitions, const wxString& under)
{
    const wxString root = under.empty() ? wxFileName::CreateTempFileName("mirvalo-bench")
                                        : wxFileName::CreateTempFileName(under + "/mirvalo-bench");
    wxRemoveFile(root);
    const wxString projectDir = root + "/project";
    const wxString floorDir = root + "/floor";
    wxFileName::Mkdir(projectDir + "/img", 0777, wxPATH_MKDIR_FULL);
    wxFileName::Mkdir(floorDir, 0777, 0);
    for (int p = 0; p < PictureCount; ++p) {
        wxImage picture(64, 64);
        picture.SetRGB(wxRect(0, 0, 64, 64), p * 10, 100, 200);
        picture.SaveFile(wxString::Format("%s/img/picture%d.png", projectDir, p),
                         wxBITMAP_TYPE_PNG);
    }

    FileHandler handler;
    Project* project = new Project("Bench", projectDir, 480, 800);
    handler.SetProject(project);
    BuildProject(*project);

    std::vector<double> save, bufferedWrite, documentSave, load, reload, parse;
    std::vector<SavedFile> files;
    const wxString projectFile = projectDir + "/Bench.Mirvalo";
    for (int r = 0; r < repetitions; ++r) {
        auto start = Clock::now();
        if (!handler.SaveProject()) {
            fprintf(stderr, "save failed\n");
            return 1;
        }
        save.push_back(Seconds(start));
        if (files.empty()) {
            files = ReadFiles(projectDir);
        }

        start = Clock::now();
        for (const SavedFile& file : files) {
            wxFFile out(floorDir + "/" + wxFileName(file.path).GetFullName(), "wb");
            out.Write(file.bytes.data(), file.bytes.size());
        }
        bufferedWrite.push_back(Seconds(start));

        start = Clock::now();
        std::vector<wxXmlDocument> documents(files.size());
        for (size_t i = 0; i < files.size(); ++i) {
            if (!documents[i].Load(files[i].path)) {
                fprintf(stderr, "cannot parse %s\n",
                        static_cast<const char*>(files[i].path.utf8_str()));
                return 1;
            }
        }
        parse.push_back(Seconds(start));

        start = Clock::now();
        for (size_t i = 0; i < files.size(); ++i) {
            documents[i].Save(floorDir + "/" + wxFileName(files[i].path).GetFullName(), 2);
        }
        documentSave.push_back(Seconds(start));

        FileHandler reader;
        start = Clock::now();
        Project* loaded = reader.LoadProject(projectFile);
        const double loadTime = Seconds(start);
        if (!loaded) {
            fprintf(stderr, "load failed\n");
            return 1;
        }
        // The same reload LoadProject ends with, timed on its own.
        start = Clock::now();
        loaded->ReloadScreens();
        const double reloadTime = Seconds(start);
        load.push_back(loadTime - reloadTime);
        reload.push_back(reloadTime);
    }

    size_t bytes = 0;
    for (const SavedFile& file : files) {
        bytes += file.bytes.size();
    }
    const double s = Median(save), w = Median(bufferedWrite), d = Median(documentSave);
    const double l = Median(load), p = Median(parse), rl = Median(reload);
    printf("project: %d screens x %d shapes; %zu files, %.1f MB (median of %d runs)\n", ScreenCount,
           ShapesPerScreen, files.size(), bytes / 1e6, repetitions);
    printf("save:  %.3f s   buffered write of the same bytes: %.3f s   ratio %.2f\n", s, w, s / w);
    printf("       wxXmlDocument::Save to file names: %.3f s (save / that: %.2f)\n", d, s / d);
    printf("load:  %.3f s without the pictures' reload   bare wxXmlDocument load: %.3f s   ratio "
           "%.2f\n",
           l, p, l / p);
    printf("       pictures' reload apart: %.3f s\n", rl);
    BenchRow("LoadProject, against wxXmlDocument::Load", l * 1e3, p * 1e3);

    // The heap the loaded project holds, once the load's own temporaries are gone.
    size_t held = 0;
    {
        FileHandler reader;
        const size_t before = mallinfo2().uordblks;
        if (!reader.LoadProject(projectFile)) {
            fprintf(stderr, "load failed\n");
            return 1;
        }
        held = mallinfo2().uordblks - before;
    }
    printf("heap:  %.1f MB held by the loaded project   XML: %.1f MB   ratio %.2f\n", held / 1e6,
           bytes / 1e6, double(held) / bytes);
    BenchRow("heap of the loaded project, against its XML", held / 1e6, bytes / 1e6, "MB");

    struct statfs fs;
    printf("flushes in %s (file system type 0x%lx)\n", static_cast<const char*>(root.utf8_str()),
           statfs(root.fn_str(), &fs) == 0 ? static_cast<unsigned long>(fs.f_type) : 0ul);
    FlushTimes large;
    if (!MeasureFlush(handler, projectDir, floorDir, repetitions, large)) {
        return 1;
    }
    PrintFlush("large project", large);
    BenchRow("SaveProject, against writing and flushing the same bytes", large.save * 1e3,
             large.flushed * 1e3);
    const wxString smallDir = root + "/small";
    const wxString smallFloor = root + "/small-floor";
    wxFileName::Mkdir(smallDir, 0777, 0);
    wxFileName::Mkdir(smallFloor, 0777, 0);
    FileHandler smallHandler;
    Project* small = new Project("Small", smallDir, 480, 800);
    smallHandler.SetProject(small);
    BuildProject(*small, 3, 10);
    FlushTimes few;
    // Short saves vary more: more runs.
    if (!MeasureFlush(smallHandler, smallDir, smallFloor, repetitions * 10, few)) {
        return 1;
    }
    PrintFlush("small project", few);

    wxFileName::Rmdir(root, wxPATH_RMDIR_RECURSIVE);
    return 0;
}

}

int main(int argc, char** argv)
{
    return BenchMain(argc, argv, "bench_model", [&] {
        return Run(BenchRounds(argc, argv, 5), argc > 2 ? wxString(argv[2]) : wxString());
    });
}
