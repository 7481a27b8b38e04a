#ifndef MIRVALO_MODEL_SHAPEEVENTTYPE_H
#define MIRVALO_MODEL_SHAPEEVENTTYPE_H

// The kind of event a shape carries, as an int code: the value of the property grid's event
// choice and of the allowed-event tables of the shape classes.
namespace ShapeEventType
{
constexpr int None = 0;
constexpr int ScreenChange = 1;
constexpr int BitmapChange = 2;
}

#endif
