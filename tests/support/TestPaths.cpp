/*
 * Builds paths under the data folder and the output folder, which are fixed when the code is
 * compiled; the build stops when either macro is missing.
 */
#include "tests/support/TestPaths.h"

#include <wx/filename.h>

#ifndef MIRVALO_TEST_DATA_DIR
#error "MIRVALO_TEST_DATA_DIR must name tests/data"
#endif
#ifndef MIRVALO_TEST_OUTPUT_DIR
#error "MIRVALO_TEST_OUTPUT_DIR must name the tests' output folder"
#endif

wxString TestDataPath(const wxString& relative)
{
    return wxString::FromUTF8(MIRVALO_TEST_DATA_DIR) + wxFILE_SEP_PATH + relative;
}

wxString TestOutputPath(const wxString& relative)
{
    const wxString base = wxString::FromUTF8(MIRVALO_TEST_OUTPUT_DIR);
    const wxString full = relative.empty() ? base : base + wxFILE_SEP_PATH + relative;
    // For a file, only its parent is created: "shots/a.png" makes "shots", not a folder named
    // a.png.
    wxFileName::Mkdir(relative.empty() ? full : wxFileName(full).GetPath(), wxS_DIR_DEFAULT,
                      wxPATH_MKDIR_FULL);
    return full;
}
