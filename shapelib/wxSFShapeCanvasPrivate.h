#ifndef SHAPELIB_WXSFSHAPECANVASPRIVATE_H
#define SHAPELIB_WXSFSHAPECANVASPRIVATE_H

// Helpers shared by the files that implement wxSFShapeCanvas; not for its users.

#include "shapelib/wxSFShapeBase.h"

namespace sfCanvasPrivate
{
inline bool IsIn(const ShapeList& list, const wxSFShapeBase* shape)
{
    for (const wxSFShapeBase* s : list)
        if (s == shape)
            return true;
    return false;
}
}

#endif
