#pragma once

#include <string>

// Bytes of small picture files for the loading tests.
namespace PictureFiles
{
// A valid PNG of the given size, filled with one colour.
std::string Png(int width, int height, unsigned char r, unsigned char g, unsigned char b);
// A PNG whose header states the size but whose data is missing.
std::string PngHeaderOnly(unsigned width, unsigned height);
// A BMP header that states the size, without pixel data.
std::string BmpHeaderOnly(int width, int height);

// A 16 x 8 run-length coded 8-bit BMP of the given codes.
std::string RunLengthBmp(const std::string& codes);

// The palette of the GIFs below (red, green, blue, white) and the index a pixel has.
unsigned GifIndexAt(int x, int y);
extern const unsigned char GifPalette[4][3];
// A GIF of frames of the given size, LZW-compressed as an encoder would, each with the
// pattern of GifIndexAt.
std::string Gif(int width, int height, int frames = 1, bool interlaced = false,
                int transparentIndex = -1);
// A one-frame GIF with the given compressed data (minimum code size 2) and the given
// blocks before the frame.
std::string GifRaw(int width, int height, const std::string& compressed,
                   const std::string& blocksBefore = std::string());
// A GIF whose only frame stands inside a graphic control extension, after the four bytes
// a reader of fixed length takes.
std::string GifFrameInsideControlExtension(int width, int height);
// The PNG with one more chunk after its header (its CRC right), declaring the given length
// and holding the given bytes.
std::string PngWithChunk(const std::string& png, const char* type, unsigned long length,
                         const std::string& bytes);
// A 1 x 1 RGB PNG whose data inflates to the given number of MiB of zeros: its one black
// pixel and, past it, data no image needs.
std::string PngOfCompressedZeros(unsigned mebibytes);
// A run-length coded 8-bit PCX header with the given fields, followed by the given bytes.
std::string Pcx(int width, int height, int planes, int bytesPerLine, const std::string& data);
// An uncompressed 8-bit grey TIFF; with a second width tag stated first.
std::string Tiff(int width, int height, long firstWidth = -1);
// A PackBits-coded 8-bit grey TIFF whose tiles of the given side (or, for side 0, strips
// of one row) all point at one block of the given number of bytes: the runs of one tile or
// strip, then filler that no decoder reaches.
std::string TiffSharingOneBlock(int width, int height, int side, unsigned long blockBytes);
// A progressive JPEG of the given side (a multiple of 8), number of DC scans and of
// components (1, grey, or 3, each of full size), each a zero bit a block; with a restart
// marker after every unit of one block of each component when asked.
std::string ProgressiveJpeg(int scans, int side = 8, bool restartEveryBlock = false,
                            int components = 1);
}
