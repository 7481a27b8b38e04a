#ifndef MIRVALO_EDITOR_TREECTRL_H
#define MIRVALO_EDITOR_TREECTRL_H

#include <wx/treectrl.h>

class MainFrame;
class Project;
class Propgrid;

// The "Screens" pane: the open project's screens below a hidden root, each with the
// top-level shapes of its diagram below it.
class TreeCtrl : public wxTreeCtrl
{
public:
    // Created by the main frame's constructor after its property grid exists.
    TreeCtrl(wxWindow* parent, const wxSize& size);
    ~TreeCtrl() override;

    // Fills the empty tree from the project and opens the index screen's page.
    void Populate(Project* project);

private:
    MainFrame* m_mainFrame;
    Propgrid* m_propgrid;
};

#endif
