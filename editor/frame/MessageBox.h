#ifndef MIRVALO_EDITOR_MESSAGEBOX_H
#define MIRVALO_EDITOR_MESSAGEBOX_H

#include <wx/string.h>

class wxWindow;

// Tells the user something in a modal box with one OK button, centred on `parent`.
void ShowMessage(wxWindow* parent, const wxString& message, const wxString& caption);

// Asks in a modal box with Yes, No and Cancel buttons, centred on `parent`: wxID_YES, wxID_NO,
// or wxID_CANCEL for Cancel, Esc and the box's close button alike.
int AskYesNoCancel(wxWindow* parent, const wxString& question, const wxString& caption);

#endif
