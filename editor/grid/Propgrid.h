#ifndef MIRVALO_EDITOR_PROPGRID_H
#define MIRVALO_EDITOR_PROPGRID_H

#include "editor/grid/PropgridSelection.h"

#include <wx/dynarray.h>
#include <wx/propgrid/propgrid.h>
#include <wx/treebase.h>

class MainFrame;
class Screen;
class WorkPanel;
class wxSFShapeBase;

// The "Properties" pane: the properties of the selected screen or shape. What is shown is
// recorded, and every committed edit applied, by the selection object.
class Propgrid : public wxPropertyGrid
{
public:
    // Created by the main frame's constructor, before its screens tree.
    Propgrid(wxWindow* parent, const wxSize& size);
    ~Propgrid() override;

    // Removes every property and forgets what was shown.
    void Clear() override;

    // `panel` is the open page of the screen (of the shape's screen), or null.
    void ShowScreen(Screen* screen, wxTreeItemId item, WorkPanel* panel);
    void ShowShape(wxSFShapeBase* shape, wxTreeItemId item, Screen* screen, WorkPanel* panel);

    // After the shown shape was moved or resized elsewhere (on its canvas, or by its text):
    // "Position X", "Position Y", "Width" and "Height" take the values it has now.
    void ShowShapeGeometry();

    PropgridSelection& GetPropgridSelection() { return m_selection; }

    // The child of "Events" for the shape's event kind: "Screens" or "New bitmap".
    void AppendScreensProperty(wxPGProperty* events);
    void AppendNewBitmapProperty(wxPGProperty* events);
    void AppendEventTargetProperty(int kind, wxPGProperty* events);

    void AppendSizeProperties(wxSFShapeBase* shape);
    void AppendTextProperties(wxSFShapeBase* shape);
    void AppendEventsProperty(wxSFShapeBase* shape);
    // The event kinds the shape's class may carry, in table order; empty for other classes.
    wxArrayInt GetAllowedEvents(wxSFShapeBase* shape);

protected:
    // A value the grid cannot take is told in the editor's own message box; the row keeps
    // its value.
    void DoShowPropertyError(wxPGProperty* property, const wxString& message) override;
    void DoHidePropertyError(wxPGProperty* property) override;

private:
    void OnPropertyChanged(wxPropertyGridEvent& event);
    // The splitter as far right as the labels need, and a smaller font for a label that
    // still does not fit.
    void FitLabels();
    void FitLabel(wxPGProperty* property);
    // The integer property `name`, when shown, takes the coordinate truncated.
    void ShowCoordinate(const wxChar* name, double value);

    PropgridSelection m_selection;
    MainFrame* m_mainFrame;
};

#endif
