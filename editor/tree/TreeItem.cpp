/*
 * Holds the data of screen and shape items; a shape item records its shape's pointer and id
 * together.
 */
#include "editor/tree/TreeItem.h"

#include "shapelib/wxSFShapeBase.h"

TreeItem::TreeItem(Screen* screen, WorkPanel* panel)
    : m_kind(SCREEN), m_screen(screen), m_shape(nullptr), m_shapeId(-1), m_panel(panel)
{
}

TreeItem::TreeItem(wxSFShapeBase* shape, Screen* screen)
    : m_kind(SHAPE), m_screen(screen), m_shape(nullptr), m_shapeId(-1), m_panel(nullptr)
{
    // Goes through SetShape so that the id is taken along with the pointer.
    SetShape(shape);
}

void TreeItem::SetShape(wxSFShapeBase* shape)
{
    m_shape = shape;
    m_shapeId = shape ? shape->GetId() : -1;
}

TreeItem::~TreeItem() = default;
