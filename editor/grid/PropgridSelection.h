#ifndef MIRVALO_EDITOR_PROPGRIDSELECTION_H
#define MIRVALO_EDITOR_PROPGRIDSELECTION_H

#include <wx/treebase.h>

class MainFrame;
class Screen;
class WorkPanel;
class wxEnumProperty;
class PictureFileProperty;
class wxPGProperty;
class wxPropertyGridEvent;
class wxSFShapeBase;

// What the property grid shows, and the edits that reach the model, the tree, the page's tab
// and the canvas from there.
class PropgridSelection
{
public:
    enum SelectionKind
    {
        NOTHING = 0,
        SCREEN = 1,
        OTHER_SHAPE = 2,
        BITMAP_SHAPE = 3,
        TEXT_SHAPE = 4,
        BUTTON_SHAPE = 5
    };

    // The file dialogs' filter for pictures: the bitmap tool's and "New bitmap".
    static const char* const ImageWildcard;

    PropgridSelection();
    ~PropgridSelection();

    void Clear();
    void SetScreen(Screen* screen, wxTreeItemId item, WorkPanel* panel);
    void SetShape(wxSFShapeBase* shape, wxTreeItemId item, Screen* screen, WorkPanel* panel);
    // A page that is being destroyed: the link to it goes, if it is the one shown.
    void ForgetPanel(WorkPanel* panel);

    int GetKind() const { return m_kind; }
    WorkPanel* GetPanel() const { return m_panel; }
    Screen* GetScreen() const { return m_screen; }
    wxSFShapeBase* GetShape() const { return m_shape; }
    wxTreeItemId GetItem() const { return m_item; }

    wxEnumProperty* CreateScreensProperty();
    PictureFileProperty* CreateNewBitmapProperty();

    void OnScreenPropertyChanged(wxPropertyGridEvent& event);
    void OnShapePropertyChanged(wxPropertyGridEvent& event);

    void OnSizeChanged(wxPGProperty* property);
    void OnEventTypeChanged(wxPGProperty* property);
    void OnTargetScreenChanged(wxPGProperty* property);
    void OnTextPropertyChanged(wxPGProperty* property);
    void OnNewBitmapChanged(wxPGProperty* property);

private:
    MainFrame* m_mainFrame;
    int m_kind;
    WorkPanel* m_panel;
    Screen* m_screen;
    wxSFShapeBase* m_shape;
    wxTreeItemId m_item;
};

#endif
