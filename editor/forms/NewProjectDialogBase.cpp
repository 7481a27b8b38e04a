// Generated form class of the new-project dialog: builds, binds and unbinds; NewProjectDialog holds the behaviour.
#include "editor/forms/NewProjectDialogBase.h"

NewProjectDialogBase::NewProjectDialogBase(wxWindow* parent, wxWindowID id, const wxString& title,
                                           const wxPoint& pos, const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style, wxASCII_STR(wxDialogNameStr))
{
    // Default sizes set no minimum or maximum on the dialog, so the sizer's Fit below alone
    // decides the size.
    this->SetSizeHints(wxDefaultSize, wxDefaultSize);

    // Zero rows and two columns means rows are added as needed. Each Add fills the next cell, left
    // column then right, so the order of the Add calls below pairs every label with its control.
    wxFlexGridSizer* gridSizer = new wxFlexGridSizer(0, 2, 0, 0);
    gridSizer->SetFlexibleDirection(wxBOTH);
    gridSizer->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    m_nameLabel =
        new wxStaticText(this, wxID_ANY, _("Project name:"), wxDefaultPosition, wxDefaultSize, 0);
    // A width of -1 turns wrapping off, so each label stays on a single line.
    m_nameLabel->Wrap(-1);
    gridSizer->Add(m_nameLabel, 0, wxALL, 5);

    m_nameText = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0);
    gridSizer->Add(m_nameText, 0, wxALL | wxEXPAND, 5);

    m_widthLabel = new wxStaticText(this, wxID_ANY, _("Width of screen:"), wxDefaultPosition,
                                    wxDefaultSize, 0);
    m_widthLabel->Wrap(-1);
    gridSizer->Add(m_widthLabel, 0, wxALL, 5);

    // The spin keeps the value between 10 and 16000 and starts it at 300. The height spin below
    // uses the same range.
    m_widthSpin = new wxSpinCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                 wxSP_ARROW_KEYS, 10, 16000, 300);
    gridSizer->Add(m_widthSpin, 0, wxALL | wxEXPAND, 5);

    m_heightLabel = new wxStaticText(this, wxID_ANY, _("Height of screen"), wxDefaultPosition,
                                     wxDefaultSize, 0);
    m_heightLabel->Wrap(-1);
    gridSizer->Add(m_heightLabel, 0, wxALL, 5);

    m_heightSpin = new wxSpinCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                  wxSP_ARROW_KEYS, 10, 16000, 300);
    gridSizer->Add(m_heightSpin, 0, wxALL | wxEXPAND, 5);

    m_directoryLabel =
        new wxStaticText(this, wxID_ANY, _("Directory:"), wxDefaultPosition, wxDefaultSize, 0);
    m_directoryLabel->Wrap(-1);
    gridSizer->Add(m_directoryLabel, 0, wxALL, 5);

    // With wxDIRP_DIR_MUST_EXIST the picker accepts only an existing folder. wxDIRP_USE_TEXTCTRL
    // adds a text field where the path can also be typed.
    m_directoryPicker =
        new wxDirPickerCtrl(this, wxID_ANY, wxEmptyString, _("Select a folder"), wxDefaultPosition,
                            wxDefaultSize, wxDIRP_USE_TEXTCTRL | wxDIRP_DIR_MUST_EXIST);
    gridSizer->Add(m_directoryPicker, 0, wxALL | wxEXPAND, 5);

    // This empty spacer takes the left cell, so the check box lands in the right column under the
    // controls. The second spacer does the same for the button.
    gridSizer->Add(0, 0, 1, wxEXPAND, 5);

    m_subFolderCheck = new wxCheckBox(this, wxID_ANY, _("Create under separate folder"),
                                      wxDefaultPosition, wxDefaultSize, 0);
    gridSizer->Add(m_subFolderCheck, 0, wxALL, 5);

    gridSizer->Add(0, 0, 1, wxEXPAND, 5);

    // Giving the button wxID_OK and making it the default lets Enter press it.
    m_createButton =
        new wxButton(this, wxID_OK, _("Create project"), wxDefaultPosition, wxDefaultSize, 0);
    m_createButton->SetDefault();
    gridSizer->Add(m_createButton, 0, wxALL, 5);

    // Fit shrinks the dialog to the sizer's content, and Centre comes after it so the dialog is
    // centred at its final size.
    this->SetSizer(gridSizer);
    this->Layout();
    gridSizer->Fit(this);
    this->Centre(wxBOTH);

    // The base methods are virtual, so calls made through these member pointers reach
    // NewProjectDialog's overrides.
    this->Bind(wxEVT_CLOSE_WINDOW, &NewProjectDialogBase::OnCloseDialog, this);
    m_createButton->Bind(wxEVT_BUTTON, &NewProjectDialogBase::OnCreateProject, this);
}

NewProjectDialogBase::~NewProjectDialogBase()
{
    // Unbind removes a binding only when the event type, method and handler match the Bind calls
    // in the constructor exactly.
    this->Unbind(wxEVT_CLOSE_WINDOW, &NewProjectDialogBase::OnCloseDialog, this);
    m_createButton->Unbind(wxEVT_BUTTON, &NewProjectDialogBase::OnCreateProject, this);
}
