#ifndef MIRVALO_EDITOR_PROPGRID_H
#define MIRVALO_EDITOR_PROPGRID_H

#include <wx/propgrid/propgrid.h>

class MainFrame;

// The "Properties" pane: the properties of the selected screen or shape.
class Propgrid : public wxPropertyGrid
{
public:
    // Created by the main frame's constructor, before its screens tree.
    Propgrid(wxWindow* parent, const wxSize& size);
    ~Propgrid() override;

    // Removes every property and forgets what was shown.
    void Clear() override;

private:
    MainFrame* m_mainFrame;
};

#endif
