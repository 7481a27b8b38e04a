#include "editor/frame/MessageBox.h"

#include <wx/msgdlg.h>

void ShowMessage(wxWindow* parent, const wxString& message, const wxString& caption)
{
    wxMessageDialog dialog(parent, message, caption, wxOK | wxCENTRE);
    dialog.ShowModal();
}
