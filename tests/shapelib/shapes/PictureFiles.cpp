#include "PictureFiles.h"

#include <wx/image.h>
#include <wx/mstream.h>

namespace
{
void PutBE32(std::string& out, unsigned long v)
{
    out += static_cast<char>((v >> 24) & 0xFF);
    out += static_cast<char>((v >> 16) & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
    out += static_cast<char>(v & 0xFF);
}

void PutLE32(std::string& out, unsigned long v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
    out += static_cast<char>((v >> 16) & 0xFF);
    out += static_cast<char>((v >> 24) & 0xFF);
}
}

std::string PictureFiles::Png(int width, int height, unsigned char r, unsigned char g,
                              unsigned char b)
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxInitAllImageHandlers();
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), r, g, b);
    wxMemoryOutputStream out;
    image.SaveFile(out, wxBITMAP_TYPE_PNG);
    std::string bytes(out.GetLength(), '\0');
    out.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

std::string PictureFiles::PngHeaderOnly(unsigned width, unsigned height)
{
    std::string out("\x89PNG\r\n\x1a\n", 8);
    PutBE32(out, 13);
    out += "IHDR";
    PutBE32(out, width);
    PutBE32(out, height);
    out += std::string("\x08\x02\x00\x00\x00", 5);
    PutBE32(out, 0); // wrong CRC; nothing may get as far as checking it
    out += std::string(64, '\0');
    return out;
}

std::string PictureFiles::BmpHeaderOnly(int width, int height)
{
    std::string out("BM");
    PutLE32(out, 54);
    PutLE32(out, 0);
    PutLE32(out, 54);
    PutLE32(out, 40);
    PutLE32(out, static_cast<unsigned long>(width));
    PutLE32(out, static_cast<unsigned long>(height));
    out += std::string("\x01\x00\x18\x00", 4);
    out += std::string(24, '\0');
    return out;
}
