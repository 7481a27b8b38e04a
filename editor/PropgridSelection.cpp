/*
 * Records what the property grid shows: nothing, a screen, or a shape with its screen, together
 * with the tree item and the work panel it came from. SetScreen and SetShape overwrite every
 * field, and Clear puts all of them back to NOTHING and null. ForgetPanel drops only the panel
 * pointer, and only when it names the given panel, so a panel that goes away is not used through
 * this record.
 */
#include "editor/PropgridSelection.h"

#include "editor/MainApp.h"
#include "editor/MainFrame.h"

#include <wx/propgrid/advprops.h>
#include <wx/propgrid/props.h>

// Pairs of "description|patterns" for a file dialog; the last pair takes any file.
const char* const PropgridSelection::ImageWildcard =
    "Image files|*.bmp;*.gif;*.png;*.jpg;*.jpeg;*.pcx;*.tif;*.tiff|BMP files (*.bmp)|*.bmp|"
    "GIF files (*.gif)|*.gif|PNG files (*.png)|*.png|JPEG files (*.jpg, *.jpeg)|*.jpg;*.jpeg|"
    "PCX files (*.pcx)|*.pcx|TIFF files (*.tiff;*.tif)|*.tiff;*.tif|Any file (*.*)|*";

PropgridSelection::PropgridSelection()
    : m_mainFrame(static_cast<MainFrame*>(wxGetApp().GetTopWindow()))
    , m_kind(NOTHING)
    , m_panel(nullptr)
    , m_screen(nullptr)
    , m_shape(nullptr)
{
}

PropgridSelection::~PropgridSelection() = default;

void PropgridSelection::Clear()
{
    m_kind = NOTHING;
    m_panel = nullptr;
    m_screen = nullptr;
    m_shape = nullptr;
    m_item = wxTreeItemId();
}

void PropgridSelection::SetScreen(Screen* screen, wxTreeItemId item, WorkPanel* panel)
{
    m_kind = SCREEN;
    // The shape is cleared so that a screen selection keeps no shape from an earlier selection.
    m_shape = nullptr;
    m_screen = screen;
    m_item = item;
    m_panel = panel;
}

void PropgridSelection::SetShape(wxSFShapeBase* shape, wxTreeItemId item, Screen* screen,
                                 WorkPanel* panel)
{
    // Every shape set here is recorded as OTHER_SHAPE, whatever its class.
    m_kind = OTHER_SHAPE;
    m_shape = shape;
    m_item = item;
    m_screen = screen;
    m_panel = panel;
}

void PropgridSelection::ForgetPanel(WorkPanel* panel)
{
    // A different panel leaves the record unchanged.
    if (m_panel == panel)
        m_panel = nullptr;
}

wxEnumProperty* PropgridSelection::CreateScreensProperty() { return nullptr; }
wxImageFileProperty* PropgridSelection::CreateNewBitmapProperty() { return nullptr; }
void PropgridSelection::OnScreenPropertyChanged(wxPropertyGridEvent&) {}
void PropgridSelection::OnShapePropertyChanged(wxPropertyGridEvent&) {}
void PropgridSelection::OnSizeChanged(wxPGProperty*) {}
void PropgridSelection::OnEventTypeChanged(wxPGProperty*) {}
void PropgridSelection::OnTargetScreenChanged(wxPGProperty*) {}
void PropgridSelection::OnTextPropertyChanged(wxPGProperty*) {}
void PropgridSelection::OnNewBitmapChanged(wxPGProperty*) {}
