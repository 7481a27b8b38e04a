#pragma once

#include <wx/string.h>

// A fixture under tests/data (e.g. TestDataPath("model/two-screens.Mirvalo")).
wxString TestDataPath(const wxString& relative);

// A folder for what tests leave behind for people to look at (screenshots), under the build
// tree; created on first use.
wxString TestOutputPath(const wxString& relative);
