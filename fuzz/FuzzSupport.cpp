/*
 * Starts wxWidgets once for the fuzz targets and gives them a scratch folder, whole-file reads and
 * writes, and checks that abort on failure. LLVMFuzzerInitialize must run first: it makes
 * wxWidgets assertions abort, buffers and disables logs, and stores the scratch folder's path in
 * g_folder. FreshFolder empties and recreates that folder for each input, and an exit handler
 * removes it.
 */
#include "FuzzSupport.h"

#include <wx/app.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <cstdio>
#include <cstdlib>

namespace
{
wxString g_folder;

void OnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
              const wxString& msg)
{
    std::fprintf(
        stderr, "fuzz: wxWidgets assertion \"%s\" in %s (%s:%d): %s\n",
        static_cast<const char*>(cond.utf8_str()), static_cast<const char*>(func.utf8_str()),
        static_cast<const char*>(file.utf8_str()), line, static_cast<const char*>(msg.utf8_str()));
    // Aborting turns a failed check inside wxWidgets into a crash that the fuzzer records.
    std::abort();
}

void RemoveFolder()
{
    // The empty check keeps the exit handler from acting before a folder path was chosen.
    if (!g_folder.empty() && wxDirExists(g_folder))
        wxFileName::Rmdir(g_folder, wxPATH_RMDIR_RECURSIVE);
}
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(*argc, *argv)) {
        std::fprintf(stderr, "fuzz: wxWidgets could not start (run under xvfb-run -a)\n");
        std::exit(2);
    }
    wxSetAssertHandler(OnAssert);
    // Readers report what they refuse in logs; a GUI log target would queue message boxes.
    delete wxLog::SetActiveTarget(new wxLogBuffer);
    wxLog::EnableLogging(false);
    wxInitAllImageHandlers();
    // In memory where there is such a file system: every input that loads is saved twice, and
    // on a busy disk the saves' flushes would take far longer than the input itself.
    const wxString memory = wxT("/dev/shm");
    const bool inMemory = wxDirExists(memory) && wxFileName::IsDirWritable(memory);
    g_folder = wxFileName::CreateTempFileName(inMemory ? memory + wxT("/mirvalo-fuzz")
                                                       : wxString(wxT("mirvalo-fuzz")));
    // Only a unique name is wanted: the file CreateTempFileName makes is removed, and FreshFolder
    // creates a folder at that path.
    wxRemoveFile(g_folder);
    std::atexit(RemoveFolder);
    return 0;
}

namespace FuzzSupport
{
void Fail(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "fuzz: %s\n%s\n", what, detail.c_str());
    std::abort();
}

void ExpectSameWrite(const std::string& first, const std::string& second, const char* what)
{
    if (first != second)
        Fail(what, "first write:\n" + first + "\nsecond write:\n" + second);
}

wxString FreshFolder()
{
    // Clearing first keeps one input's files from reaching the next.
    RemoveFolder();
    if (!wxFileName::Mkdir(g_folder, 0700, wxPATH_MKDIR_FULL))
        Fail("cannot create the temporary folder");
    return g_folder;
}

bool WriteFile(const wxString& path, const std::string& bytes)
{
    wxFFile file(path, wxT("wb"));
    // Close is checked too, since a failed flush shows up only there.
    return file.IsOpened() && file.Write(bytes.data(), bytes.size()) == bytes.size() &&
           file.Close();
}

bool ReadFile(const wxString& path, std::string& bytes)
{
    wxFFile file(path, wxT("rb"));
    if (!file.IsOpened())
        return false;
    const wxFileOffset length = file.Length();
    if (length < 0)
        return false;
    bytes.assign(static_cast<size_t>(length), '\0');
    // An empty file needs no read, and `&bytes[0]` is taken only on a non-empty string.
    return bytes.empty() || file.Read(&bytes[0], bytes.size()) == bytes.size();
}
}
