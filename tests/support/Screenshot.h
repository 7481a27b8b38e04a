#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxWindow;

// Saves the part of the X screen inside `area` (in screen coordinates; the whole screen when
// empty) as a PNG file. It reads the screen itself, so it also takes windows of other
// processes. False when the area is off screen or the file cannot be written.
bool SaveScreenshot(const wxString& path, const wxRect& area = wxRect());

// Saves what `window` shows on screen, frame decorations aside.
bool SaveScreenshot(const wxString& path, const wxWindow& window);
