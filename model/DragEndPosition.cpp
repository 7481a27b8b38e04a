/*
 * Pulls a shape's absolute position back into the part of the diagram that the canvas window
 * shows, measured in diagram units.
 */
#include "model/DragEndPosition.h"

#include "shapelib/wxSFShapeBase.h"
#include "shapelib/wxSFShapeCanvas.h"

bool DragEndPosition(const wxSFShapeCanvas& canvas, wxSFShapeBase& shape, wxRealPoint& position)
{
    const double scale = canvas.GetScale();
    const wxSize size = canvas.GetSize();
    if (!(scale > 0) || size.x <= 0 || size.y <= 0) {
        return false;
    }
    // For example, a canvas 801 pixels wide at scale 2 gives maxX 400 after truncation; a shape at
    // x 350 that is 100 wide moves to 300.
    const int maxX = static_cast<int>(size.x / scale);
    const int maxY = static_cast<int>(size.y / scale);
    const wxRect box = shape.GetBoundingBox();
    const wxRealPoint at = shape.GetAbsolutePosition();
    position.x = at.x < 0 ? 0 : at.x;
    position.y = at.y < 0 ? 0 : at.y;
    // Tested with the position as it was: the right and bottom edges win.
    if (at.x + box.width > maxX) {
        position.x = maxX - box.width;
    }
    if (at.y + box.height > maxY) {
        position.y = maxY - box.height;
    }
    return true;
}
