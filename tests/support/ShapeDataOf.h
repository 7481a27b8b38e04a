#pragma once

// For test binaries that link the model library.
#include "model/CommonShapeData.h"
#include "shapelib/wxSFShapeBase.h"
#include "shapelib/xsSerializable.h"

// The data a drawn shape keeps as its first child (its name, and its event as the data's own
// first child); null for an object that has none.
inline CommonShapeData* ShapeDataOf(xsSerializable* shape)
{
    return CommonShapeData::Of(dynamic_cast<wxSFShapeBase*>(shape));
}
