#ifndef MIRVALO_EDITOR_WORKPANEL_H
#define MIRVALO_EDITOR_WORKPANEL_H

#include <wx/panel.h>
#include <wx/treebase.h>

class MainFrame;
class Project;
class Screen;
class ScreenCanvas;
class wxScrolledWindow;
class wxScrollEvent;
class wxSlider;
class wxStaticText;

// The notebook page of one open screen: its canvas in a scrolled area at the screen's size
// times the zoom, and a zoom bar. Its tree item's page link lives as long as it does.
class WorkPanel : public wxPanel
{
public:
    // `item` is the screen's tree item, or invalid for a page outside the notebook.
    WorkPanel(wxTreeItemId item, Screen* screen, Project* project, wxWindow* parent, wxWindowID id,
              const wxPoint& pos, const wxSize& size);
    ~WorkPanel() override;

    ScreenCanvas* GetCanvas() const { return m_canvas; }
    Screen* GetScreen() const { return m_screen; }
    // The screen's tree item; invalid for a page outside the notebook.
    wxTreeItemId GetTreeItem() const { return m_treeItem; }

    void SetCanvasColour(const wxColour& colour);
    void SetCanvasSize(const wxSize& size);
    // The canvas window's size for a screen of `size` pixels at 100 %.
    static wxSize ShownCanvasSize(const wxSize& size);
    void Zoom(int percent);

private:
    void OnZoomScroll(wxScrollEvent& event);
    void OnResetZoom(wxMouseEvent& event);

    wxScrolledWindow* m_scrolledWindow;
    ScreenCanvas* m_canvas;
    wxSlider* m_zoomSlider;
    wxStaticText* m_zoomValueLabel;
    MainFrame* m_mainFrame;
    wxTreeItemId m_treeItem;
    Screen* m_screen;
    Project* m_project;
};

#endif
