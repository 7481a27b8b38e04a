#ifndef SHAPELIB_WXSFPICTUREREADER_H
#define SHAPELIB_WXSFPICTUREREADER_H

#include <wx/image.h>

#include <cstddef>

// Turns the bytes of a picture file into an image without trusting them: a picture file
// named by a diagram can come from anyone. Each format's structure is walked before its
// decoder sees a byte, so that the decoder is only given files whose size, memory and work
// are bounded; anything else is refused.
//
// Read formats: PNG, JPEG (baseline and progressive), GIF (its first frame), BMP, PCX and
// TIFF (uncompressed, LZW, Deflate or PackBits), the formats the editor's picture dialog
// offers. At most MaxPixels pixels (2048 x 2048) and MaxSide on a side: decoding such a
// picture takes under 64 MB beside the file's bytes (the image with its alpha and the
// decoder's own buffers) and a few hundred milliseconds (bench/pictures measures both). A
// file whose structure asks for more work than such a picture (the same data decoded over
// and over) is refused however small it is.
class wxSFPictureReader
{
public:
    static constexpr int MaxSide = 8192;
    static constexpr long MaxPixels = 4L * 1024 * 1024;
    // Larger files are not read at all.
    static constexpr size_t MaxFileBytes = 32 * 1024 * 1024;
    // A progressive JPEG is decoded once per scan; ordinary encoders write about ten.
    static constexpr int MaxJpegScans = 64;
    // The work a JPEG may ask of the decoder: its blocks decoded over all scans, each
    // restart counted as two blocks more. As much as 32 scans over the largest grey
    // picture; libjpeg's own progressive script takes 44 % of it for the largest colour
    // picture, 75 % in CMYK.
    static constexpr long MaxJpegBlockDecodes = MaxPixels / 64 * 32;
    // The bytes a TIFF's strips or tiles may have the decoder read, a block that several
    // of them name counted for each: the file's own blocks never add up to more.
    static constexpr unsigned long MaxTiffBytesRead = MaxFileBytes;

    // Decodes a whole picture file held in memory. False, with the image left invalid,
    // when the format is not one of the above or the file fails the checks or the decoder.
    static bool Read(const void* data, size_t size, wxImage& image);
};

#endif
