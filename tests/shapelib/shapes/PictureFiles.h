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
}
