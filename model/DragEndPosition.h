#ifndef MIRVALO_MODEL_DRAGENDPOSITION_H
#define MIRVALO_MODEL_DRAGENDPOSITION_H

#include <wx/gdicmn.h>

class wxSFShapeBase;
class wxSFShapeCanvas;

// Where a shape whose drag has ended on `canvas` goes to stay on the screen. The limits are
// the canvas window's size divided by its scale, in whole diagram units. A shape partly left
// of or above the screen moves to 0; one past the right or bottom limit moves in until that
// edge lies on the limit, and this wins, so a shape larger than the screen ends at a negative
// coordinate. False, with `position` unchanged, on a canvas without area or scale (a zoom of
// 0 %), which gives no limits.
bool DragEndPosition(const wxSFShapeCanvas& canvas, wxSFShapeBase& shape, wxRealPoint& position);

#endif
