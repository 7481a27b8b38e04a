#ifndef MIRVALO_EDITOR_TREEITEM_H
#define MIRVALO_EDITOR_TREEITEM_H

#include <wx/treebase.h>

class Screen;
class WorkPanel;
class wxSFShapeBase;

// The data of every item of the screens tree but its hidden root: a screen item links its
// screen and the screen's open page, a shape item its drawn shape and the screen it lies on.
class TreeItem : public wxTreeItemData
{
public:
    enum Kind
    {
        SCREEN = 1,
        SHAPE = 2
    };

    // A screen item; `panel` is the screen's open page or null.
    TreeItem(Screen* screen, WorkPanel* panel);
    // A shape item; it remembers the shape's id, which the shape's rebuilt copy carries
    // after the canvas restored a state.
    TreeItem(wxSFShapeBase* shape, Screen* screen);
    ~TreeItem() override;

    int GetKind() const { return m_kind; }
    Screen* GetScreen() const { return m_screen; }
    wxSFShapeBase* GetShape() const { return m_shape; }
    long GetShapeId() const { return m_shapeId; }
    // The item then names `shape` in place of the one it named.
    void SetShape(wxSFShapeBase* shape);
    WorkPanel* GetPanel() const { return m_panel; }
    void SetPanel(WorkPanel* panel) { m_panel = panel; }

private:
    int m_kind;
    Screen* m_screen;
    wxSFShapeBase* m_shape;
    long m_shapeId;
    WorkPanel* m_panel;
};

#endif
