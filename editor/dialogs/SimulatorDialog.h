#ifndef MIRVALO_EDITOR_SIMULATORDIALOG_H
#define MIRVALO_EDITOR_SIMULATORDIALOG_H

#include <wx/dialog.h>

class Project;
class wxWebView;

// A fixed-size dialog whose web view is exactly as large as the project's screen.
// The close box only hides it; its owner shows it again, reloads it and destroys it.
class SimulatorDialog : public wxDialog
{
public:
    SimulatorDialog(Project* project, const wxString& url, wxWindow* parent, wxWindowID id,
                    const wxString& title, const wxPoint& pos, const wxSize& size, long style);
    ~SimulatorDialog() override;

    // Reloads the page, bypassing the cache.
    void Reload();

private:
    void OnCloseDialog(wxCloseEvent& event);

    // Null when no web-view backend could be created: the dialog then shows a message instead.
    wxWebView* m_webView;
};

#endif
