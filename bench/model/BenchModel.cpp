// Saves and loads a project of 50 screens with 200 shapes each (bitmaps, texts and buttons,
// all named, a third of them with events) and compares the times with their floors:
// - load: parsing the same 51 files with a bare wxXmlDocument; the pictures' reload, which
//   decodes image files, is timed apart and taken out;
// - save: writing the same bytes with one buffered write per file. wxXmlDocument::Save to a
//   file name is printed too, for scale.
//
// Usage: bench_model [repetitions]   (needs a display, e.g. under xvfb-run)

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
int ExitCode = 1;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <class T>
T* Place(Screen* screen, T* shape, int index)
{
    screen->GetDiagramManager()->AddShape(shape, nullptr, wxPoint(0, 0), sfINITIALIZE,
                                          sfDONT_SAVE_STATE);
    shape->SetRelativePosition((index % 20) * 24.5, (index / 20) * 27.25);
    shape->AddChild(new CommonShapeData(wxString::Format("Shape %d", index)));
    return shape;
}

void BuildProject(Project& project)
{
    std::vector<Screen*> screens;
    for (int s = 0; s < ScreenCount; ++s) {
        screens.push_back(project.AddScreen(wxString::Format("Screen number %d", s + 1)));
    }
    const wxFont font(wxFontInfo(12).FaceName("Sans").Bold());
    for (int s = 0; s < ScreenCount; ++s) {
        Screen* screen = screens[s];
        const int target = screens[(s + 1) % ScreenCount]->GetScreenId();
        for (int i = 0; i < ShapesPerScreen; ++i) {
            xsSerializable* event = nullptr;
            switch (i % 3) {
            case 0: {
                BitmapShape* shape = Place(screen, new BitmapShape(), i);
                shape->CreateFromFile(wxString::Format("img/picture%d.png", i % PictureCount));
                shape->SetRectSize(24, 24);
                if (i % 2 == 0) {
                    BitmapChangeEvent* change = new BitmapChangeEvent(shape->GetBitmapPath());
                    change->SetNewBitmapPath(wxString::Format("img/picture%d.png", (i + 1) % PictureCount));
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
                screen->GetDiagramManager()->GetRootItem()->GetLastChild()->GetFirstChild()->AddChild(event);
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
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES); more; more = dir.GetNext(&name)) {
        SavedFile saved{wxFileName(directory, name).GetFullPath(), std::string()};
        wxFile file(saved.path);
        saved.bytes.resize(static_cast<size_t>(file.Length()));
        file.Read(&saved.bytes[0], saved.bytes.size());
        files.push_back(std::move(saved));
    }
    return files;
}

int Run(int repetitions)
{
    const wxString root = wxFileName::CreateTempFileName("mirvalo-bench");
    wxRemoveFile(root);
    const wxString projectDir = root + "/project";
    const wxString floorDir = root + "/floor";
    wxFileName::Mkdir(projectDir + "/img", 0777, wxPATH_MKDIR_FULL);
    wxFileName::Mkdir(floorDir, 0777, 0);
    for (int p = 0; p < PictureCount; ++p) {
        wxImage picture(64, 64);
        picture.SetRGB(wxRect(0, 0, 64, 64), p * 10, 100, 200);
        picture.SaveFile(wxString::Format("%s/img/picture%d.png", projectDir, p), wxBITMAP_TYPE_PNG);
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
                fprintf(stderr, "cannot parse %s\n", static_cast<const char*>(files[i].path.utf8_str()));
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
    printf("load:  %.3f s without the pictures' reload   bare wxXmlDocument load: %.3f s   ratio %.2f\n",
           l, p, l / p);
    printf("       pictures' reload apart: %.3f s\n", rl);

    wxFileName::Rmdir(root, wxPATH_RMDIR_RECURSIVE);
    return 0;
}

class BenchApp : public wxApp
{
public:
    bool OnInit() override
    {
        wxLog::SetActiveTarget(new wxLogStderr);
        wxInitAllImageHandlers();
        const int repetitions = argc > 1 ? std::max(1, atoi(wxString(argv[1]).utf8_str())) : 5;
        ExitCode = Run(repetitions);
        return false;
    }
};
}

int main(int argc, char** argv)
{
    wxApp::SetInstance(new BenchApp);
    wxEntry(argc, argv);
    return ExitCode;
}
