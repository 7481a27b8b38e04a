/*
 * Holds the data behind a tree item: either a screen with its page, or a shape with its screen.
 */
#include "editor/TreeItem.h"

TreeItem::TreeItem(Screen* screen, WorkPanel* panel)
    : m_kind(SCREEN), m_screen(screen), m_shape(nullptr), m_panel(panel)
{
}

TreeItem::TreeItem(wxSFShapeBase* shape, Screen* screen)
    : m_kind(SHAPE), m_screen(screen), m_shape(shape), m_panel(nullptr)
{
}

TreeItem::~TreeItem() = default;
