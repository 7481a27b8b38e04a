/*
 * Shows the editor's modal message boxes: one that only tells the user something, and one that
 * asks Yes, No or Cancel.
 */
#include "editor/frame/MessageBox.h"

#include <wx/msgdlg.h>

void ShowMessage(wxWindow* parent, const wxString& message, const wxString& caption)
{
    wxMessageDialog dialog(parent, message, caption, wxOK | wxCENTRE);
    dialog.ShowModal();
}

int AskYesNoCancel(wxWindow* parent, const wxString& question, const wxString& caption)
{
    wxMessageDialog dialog(parent, question, caption, wxYES_NO | wxCANCEL | wxCENTRE);
    const int answer = dialog.ShowModal();
    // Any other result of the box counts as Cancel, so callers only ever get one of three answers.
    return answer == wxID_YES || answer == wxID_NO ? answer : wxID_CANCEL;
}
