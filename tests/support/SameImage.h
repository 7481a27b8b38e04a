#pragma once

#include <wx/bitmap.h>
#include <wx/image.h>

// Two images of the same size and colours; alpha and mask are not compared (a picture read
// back from a file may carry an alpha channel that the drawn one has not).
bool SamePixels(const wxImage& a, const wxImage& b);

// Two bitmaps that draw the same: both missing, or of the same size, colours, mask and alpha.
bool SameBitmap(const wxBitmap& a, const wxBitmap& b);
