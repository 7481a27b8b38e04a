#include "editor/canvas/WorkPanel.h"

#include "editor/frame/MainApp.h"
#include "editor/frame/MainFrame.h"
#include "editor/grid/Propgrid.h"
#include "editor/canvas/ScreenCanvas.h"
#include "editor/tree/TreeCtrl.h"
#include "editor/tree/TreeItem.h"
#include "generator/TemplateFiller.h"
#include "model/ControlShape.h"
#include "model/Project.h"
#include "model/Screen.h"
#include "shapelib/wxSFDiagramManager.h"

#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include <algorithm>
#include <array>

namespace
{
// The slider's events, each of which zooms. Read at run time: the types are wxWidgets'
// globals.
const std::array<wxEventTypeTag<wxScrollEvent>, 9>& ZoomScrollEvents()
{
    static const std::array<wxEventTypeTag<wxScrollEvent>, 9> types = {
        wxEVT_SCROLL_TOP,        wxEVT_SCROLL_BOTTOM,       wxEVT_SCROLL_LINEUP,
        wxEVT_SCROLL_LINEDOWN,   wxEVT_SCROLL_PAGEUP,       wxEVT_SCROLL_PAGEDOWN,
        wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED};
    return types;
}

const int MinZoom = 0;
const int MaxZoom = 500;
const int DefaultZoom = 100;
// The largest window side an X server makes (its sizes are 16-bit and signed).
const int MaxCanvasSide = 32767;

wxString ZoomText(int percent)
{
    return wxString::Format(wxT("%i"), percent) + wxT(" %");
}
}

WorkPanel::WorkPanel(wxTreeItemId item, Screen* screen, Project* project, wxWindow* parent,
                     wxWindowID id, const wxPoint& pos, const wxSize& size)
    : m_scrolledWindow(nullptr), m_canvas(nullptr), m_zoomSlider(nullptr),
      m_zoomValueLabel(nullptr), m_mainFrame(nullptr), m_treeItem(item), m_screen(screen),
      m_project(project)
{
    wxPanel::Create(parent, id, pos, size, wxTAB_TRAVERSAL | wxBORDER_NONE);
    m_mainFrame = dynamic_cast<MainFrame*>(wxGetApp().GetTopWindow());

    auto* pageSizer = new wxBoxSizer(wxVERTICAL);
    m_scrolledWindow = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                            wxHSCROLL | wxVSCROLL);
    m_scrolledWindow->SetScrollRate(5, 5);

    auto* canvasSizer = new wxBoxSizer(wxVERTICAL);
    m_canvas =
        new ScreenCanvas(this, m_treeItem, m_screen, m_project, m_screen->GetDiagramManager(),
                         m_scrolledWindow, wxID_ANY, wxDefaultPosition, wxDefaultSize);
    SetCanvasSize(wxSize(m_project->GetScreenWidth(), m_project->GetScreenHeight()));
    SetCanvasColour(m_screen->GetBackgroundColour());
    // The canvas's minimum and maximum size hold it at the zoomed screen size; the scrolled
    // window scrolls when the page is smaller.
    canvasSizer->Add(m_canvas, 1, wxALL | wxEXPAND, 0);
    m_scrolledWindow->SetSizer(canvasSizer);
    m_scrolledWindow->Layout();
    canvasSizer->Fit(m_scrolledWindow);
    pageSizer->Add(m_scrolledWindow, 1, wxEXPAND | wxALL, 5);

    auto* zoomBar = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxTAB_TRAVERSAL | wxBORDER_NONE);
    auto* zoomSizer = new wxBoxSizer(wxHORIZONTAL);
    auto* zoomLabel = new wxStaticText(zoomBar, wxID_ANY, wxT("Zoom"));
    zoomLabel->Wrap(-1);
    zoomSizer->Add(zoomLabel, 0, wxRIGHT, 5);
    m_zoomSlider = new wxSlider(zoomBar, wxID_ANY, DefaultZoom, MinZoom, MaxZoom, wxDefaultPosition,
                                wxSize(200, -1), wxSL_HORIZONTAL);
    m_zoomSlider->SetMinSize(wxSize(100, -1));
    zoomSizer->Add(m_zoomSlider, 0, wxRIGHT, 5);
    m_zoomValueLabel = new wxStaticText(zoomBar, wxID_ANY, ZoomText(DefaultZoom));
    m_zoomValueLabel->Wrap(-1);
    zoomSizer->Add(m_zoomValueLabel, 0, wxRIGHT, 5);
    zoomBar->SetSizer(zoomSizer);
    zoomBar->Layout();
    zoomSizer->Fit(zoomBar);
    pageSizer->Add(zoomBar, 0, wxALL, 0);

    SetSizer(pageSizer);
    Layout();
    pageSizer->Fit(this);

    for (const auto& type : ZoomScrollEvents()) {
        m_zoomSlider->Bind(type, &WorkPanel::OnZoomScroll, this);
    }
    m_zoomSlider->Bind(wxEVT_LEFT_DCLICK, &WorkPanel::OnResetZoom, this);
    m_zoomValueLabel->Bind(wxEVT_LEFT_DCLICK, &WorkPanel::OnResetZoom, this);
}

WorkPanel::~WorkPanel()
{
    // Only while the frame is still whole: a page left over when the frame goes has nothing
    // to unlink from.
    MainFrame* frame = dynamic_cast<MainFrame*>(wxGetApp().GetTopWindow());
    if (frame && frame == m_mainFrame) {
        // The next activation of the screen then makes a new page.
        TreeCtrl* tree = frame->GetTreeCtrl();
        if (m_treeItem.IsOk() && tree) {
            auto* data = dynamic_cast<TreeItem*>(tree->GetItemData(m_treeItem));
            if (data && data->GetPanel() == this) {
                data->SetPanel(nullptr);
            }
        }
        if (Propgrid* grid = frame->GetPropgrid()) {
            grid->GetPropgridSelection().ForgetPanel(this);
        }
    }

    m_zoomValueLabel->Unbind(wxEVT_LEFT_DCLICK, &WorkPanel::OnResetZoom, this);
    m_zoomSlider->Unbind(wxEVT_LEFT_DCLICK, &WorkPanel::OnResetZoom, this);
    for (const auto& type : ZoomScrollEvents()) {
        m_zoomSlider->Unbind(type, &WorkPanel::OnZoomScroll, this);
    }
}

void WorkPanel::SetCanvasColour(const wxColour& colour)
{
    m_canvas->SetCanvasColour(colour);
    m_canvas->SetBackgroundColour(colour);
}

wxSize WorkPanel::ShownCanvasSize(const wxSize& size)
{
    // A screen size from a file may be far larger than a window can be: the canvas window is
    // held to the largest side the display makes and shows the screen's top left part.
    return wxSize(std::clamp(size.x, 0, MaxCanvasSide), std::clamp(size.y, 0, MaxCanvasSide));
}

void WorkPanel::SetCanvasSize(const wxSize& size)
{
    const wxSize shown = ShownCanvasSize(size);
    m_canvas->SetSize(shown);
    m_canvas->SetMinSize(shown);
    m_canvas->SetMaxSize(shown);
}

void WorkPanel::Zoom(int percent)
{
    percent = std::clamp(percent, MinZoom, MaxZoom);
    const double scale = percent / 100.0;
    // A screen size from a file may be as large as an int: the zoomed size is held in range.
    const wxSize size(TemplateFiller::TruncateCoordinate(m_project->GetScreenWidth() * scale),
                      TemplateFiller::TruncateCoordinate(m_project->GetScreenHeight() * scale));

    ShapeList controls;
    if (wxSFDiagramManager* manager = m_canvas->GetDiagramManager()) {
        manager->GetShapes(CLASSINFO(ControlShape), controls, xsSerializable::searchBFS);
    }
    for (wxSFShapeBase* shape : controls) {
        if (auto* control = dynamic_cast<ControlShape*>(shape)) {
            control->OnScaleChanging();
        }
    }

    SetCanvasSize(size);
    // The canvas keeps a positive scale (it takes 0 as 1.0), so at 0 % the canvas is hidden
    // rather than shown at 1.0 in no area, and its control shapes stay without controls.
    m_canvas->SetScale(scale);
    m_canvas->Show(percent > 0);

    if (percent > 0) {
        for (wxSFShapeBase* shape : controls) {
            if (auto* control = dynamic_cast<ControlShape*>(shape)) {
                control->OnScaleChanged(scale);
            }
        }
    }

    // The scrolled window's scroll area follows the canvas, then the page lays it out.
    m_scrolledWindow->FitInside();
    Layout();
}

void WorkPanel::OnZoomScroll(wxScrollEvent& event)
{
    const int percent = event.GetPosition();
    m_zoomValueLabel->SetLabel(ZoomText(percent));
    Zoom(percent);
}

void WorkPanel::OnResetZoom(wxMouseEvent&)
{
    m_zoomSlider->SetValue(DefaultZoom);
    m_zoomValueLabel->SetLabel(ZoomText(DefaultZoom));
    Zoom(DefaultZoom);
}
