/*
 * Builds the simulation dialog: a web view that loads `url` at the project's screen size, or, when
 * no web-view backend exists, a centred message naming the url. The dialog's minimum and maximum
 * are then both set to the size the sizer fitted, so it cannot be resized. Closing only hides it,
 * and Reload does something only when a web view was created.
 */
#include "editor/dialogs/SimulatorDialog.h"

#include "model/Project.h"

#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/webview.h>

SimulatorDialog::SimulatorDialog(Project* project, const wxString& url, wxWindow* parent,
                                 wxWindowID id, const wxString& title, const wxPoint& pos,
                                 const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style, wxASCII_STR(wxDialogNameStr)),
      m_webView(nullptr)
{
    SetSizeHints(wxDefaultSize, wxDefaultSize);

    // Without a project, the web view takes its default size and the message area gets no minimum
    // size.
    const wxSize screenSize =
        project ? wxSize(project->GetScreenWidth(), project->GetScreenHeight()) : wxDefaultSize;

    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);

    // Without a usable backend there is no web view to show: the user then gets a message, in a
    // dialog of the screen's size, instead of an empty window.
    if (wxWebView::IsBackendAvailable(wxASCII_STR(wxWebViewBackendDefault))) {
        m_webView =
            wxWebView::New(this, wxID_ANY, url, wxDefaultPosition, screenSize,
                           wxASCII_STR(wxWebViewBackendDefault), 0, wxASCII_STR(wxWebViewNameStr));
    }
    if (m_webView) {
        sizer->Add(m_webView, 0, wxALL, 0);
    } else {
        wxStaticText* message = new wxStaticText(
            this, wxID_ANY,
            wxString::Format(_("No web view is available on this system to show the simulation.\n"
                               "Open %s in a web browser instead."),
                             url),
            wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL);
        // The message wraps 20 pixels narrower than the screen, matching the 10-pixel border on
        // each side; on a screen 20 pixels wide or less it stays unwrapped.
        if (screenSize.GetWidth() > 20)
            message->Wrap(screenSize.GetWidth() - 20);
        sizer->SetMinSize(screenSize);
        sizer->AddStretchSpacer();
        sizer->Add(message, 0, wxALL | wxALIGN_CENTRE_HORIZONTAL, 10);
        sizer->AddStretchSpacer();
    }

    SetSizer(sizer);
    Layout();
    const wxSize fitted = sizer->Fit(this);
    Centre(wxBOTH);

    // Equal minimum and maximum sizes fix the dialog, so a web view keeps exactly the screen's
    // size.
    SetMinSize(fitted);
    SetMaxSize(fitted);

    Bind(wxEVT_CLOSE_WINDOW, &SimulatorDialog::OnCloseDialog, this);
}

SimulatorDialog::~SimulatorDialog()
{
    Unbind(wxEVT_CLOSE_WINDOW, &SimulatorDialog::OnCloseDialog, this);
}

void SimulatorDialog::Reload()
{
    if (m_webView)
        m_webView->Reload(wxWEBVIEW_RELOAD_NO_CACHE);
}

void SimulatorDialog::OnCloseDialog(wxCloseEvent& event)
{
    // The event is neither skipped nor vetoed, so the default close handling never runs and the
    // dialog is only hidden.
    wxUnusedVar(event);
    Show(false);
}
