// A program of the outer project: it includes Mirvalo's headers from the checkout's root and
// generates the pages of a one-screen project from the template set copied beside it.
#include "generator/HtmlGenerator.h"
#include "model/Project.h"
#include "model/Screen.h"

#include <wx/filename.h>
#include <wx/init.h>

#include <cstdio>

int main(int argc, char** argv)
{
    wxInitializer init(argc, argv);
    if (!init.IsOk()) {
        std::fprintf(stderr, "host: wxWidgets could not start\n");
        return 1;
    }
    const wxString folder = wxFileName::CreateTempFileName("mirvalo-host");
    wxRemoveFile(folder);
    if (!wxFileName::Mkdir(folder)) {
        std::fprintf(stderr, "host: cannot make a folder for the project\n");
        return 1;
    }
    int result = 1;
    {
        Project project("Host", folder, 272, 480);
        Screen* start = project.AddScreen(wxT("Start"));
        project.SetIndexScreenId(start->GetScreenId());
        HtmlGenerator generator(&project);
        if (!generator.IsOk())
            std::fprintf(stderr, "host: the template set was not found beside the program\n");
        else if (!generator.Generate())
            std::fprintf(stderr, "host: the pages were not generated\n");
        else if (!wxFileName::FileExists(folder + "/html/index.html"))
            std::fprintf(stderr, "host: no index.html was written\n");
        else
            result = 0;
    }
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    if (result == 0)
        std::printf("host: Mirvalo built and ran as a sub-project\n");
    return result;
}
