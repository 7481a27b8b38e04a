/*
 * Compares images and bitmaps by their exact bytes: the RGB data, and for bitmaps also whether
 * each has a mask or alpha, and the alpha bytes.
 */
#include "tests/support/SameImage.h"

#include <cstring>

bool SamePixels(const wxImage& a, const wxImage& b)
{
    return a.IsOk() && b.IsOk() && a.GetSize() == b.GetSize() &&
           std::memcmp(a.GetData(), b.GetData(), size_t(a.GetWidth()) * a.GetHeight() * 3) == 0;
}

bool SameBitmap(const wxBitmap& a, const wxBitmap& b)
{
    // Two invalid bitmaps count as equal; a valid one never equals an invalid one.
    if (!a.IsOk() || !b.IsOk())
        return a.IsOk() == b.IsOk();
    const wxImage ia = a.ConvertToImage();
    const wxImage ib = b.ConvertToImage();
    if (!SamePixels(ia, ib) || ia.HasMask() != ib.HasMask() || ia.HasAlpha() != ib.HasAlpha())
        return false;
    const size_t pixels = size_t(ia.GetWidth()) * ia.GetHeight();
    return !ia.HasAlpha() || std::memcmp(ia.GetAlpha(), ib.GetAlpha(), pixels) == 0;
}
