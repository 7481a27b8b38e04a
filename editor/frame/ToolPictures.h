#ifndef MIRVALO_EDITOR_TOOLPICTURES_H
#define MIRVALO_EDITOR_TOOLPICTURES_H

// The pictures of the drawing tools, 16 x 16 XPM images with a transparent surround.
extern const char* const DesignToolXpm[];
extern const char* const BitmapToolXpm[];
extern const char* const TextToolXpm[];
extern const char* const ButtonToolXpm[];

#endif
