#ifndef MIRVALO_EDITOR_WORKPANEL_H
#define MIRVALO_EDITOR_WORKPANEL_H

#include <wx/panel.h>
#include <wx/treebase.h>

class MainFrame;
class Project;
class Screen;

// The notebook page of one open screen. Its tree item's page link lives as long as it does.
class WorkPanel : public wxPanel
{
public:
    // `item` is the screen's tree item, or invalid for a page outside the notebook.
    WorkPanel(wxTreeItemId item, Screen* screen, Project* project, wxWindow* parent,
              wxWindowID id, const wxPoint& pos, const wxSize& size);
    ~WorkPanel() override;

private:
    MainFrame* m_mainFrame;
    wxTreeItemId m_treeItem;
    Screen* m_screen;
    Project* m_project;
};

#endif
