#ifndef MIRVALO_EDITOR_MESSAGEBOX_H
#define MIRVALO_EDITOR_MESSAGEBOX_H

#include <wx/string.h>

class wxWindow;

// Tells the user something in a modal box with one OK button, centred on `parent`.
void ShowMessage(wxWindow* parent, const wxString& message, const wxString& caption);

#endif
