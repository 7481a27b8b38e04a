// The picture load: the reader on the bytes, then a bitmap shape on them as a file,
// drawn, rescaled and reloaded. A picture that was read must read back the same from the
// PNG written of it.

#include "FuzzSupport.h"

#include "shapelib/wxSFBitmapShape.h"
#include "shapelib/wxSFPictureReader.h"

#include <wx/dcmemory.h>
#include <wx/mstream.h>

#include <algorithm>

namespace
{
bool Opaque(const wxImage& image)
{
    const unsigned char* alpha = image.GetAlpha();
    const size_t count = size_t(image.GetWidth()) * size_t(image.GetHeight());
    return std::all_of(alpha, alpha + count, [](unsigned char a) { return a == 255; });
}

// The pixels alone: options a decoder sets (resolution, palette) are not the picture, and
// an alpha channel that is opaque throughout is not kept by the PNG decoder.
std::string AsPng(const wxImage& decoded)
{
    wxImage image = decoded.Copy();
    if (image.HasMask())
        image.InitAlpha();
    wxImage pixels(image.GetWidth(), image.GetHeight(), image.GetData(), true);
    if (image.HasAlpha() && !Opaque(image))
        pixels.SetAlpha(image.GetAlpha(), true);
    wxMemoryOutputStream out;
    if (!pixels.SaveFile(out, wxBITMAP_TYPE_PNG))
        FuzzSupport::Fail("a picture that was read cannot be written");
    std::string bytes(out.GetLength(), '\0');
    out.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

void Draw(wxSFBitmapShape& shape)
{
    wxBitmap bitmap(64, 64, 24);
    wxMemoryDC dc(bitmap);
    shape.Draw(dc);
    dc.SelectObject(wxNullBitmap);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    wxImage image;
    const bool read = wxSFPictureReader::Read(data, size, image);
    if (read) {
        if (!image.IsOk() || image.GetWidth() > wxSFPictureReader::MaxSide ||
            image.GetHeight() > wxSFPictureReader::MaxSide)
            FuzzSupport::Fail("the reader gave a picture out of its bounds");
        const std::string png = AsPng(image);
        wxImage again;
        if (!wxSFPictureReader::Read(png.data(), png.size(), again))
            FuzzSupport::Fail("a written picture cannot be read again");
        FuzzSupport::ExpectSameWrite(png, AsPng(again),
                                     "the picture changed on its way through a file");
    } else if (image.IsOk()) {
        FuzzSupport::Fail("a refused picture left an image behind");
    }

    // A name of its own for every input: the shapes keep recent pictures by file name, size
    // and time, and two inputs of one size come within a second.
    static unsigned long inputs = 0;
    const wxString path = FuzzSupport::FreshFolder() + wxString::Format(wxT("/%lu"), ++inputs);
    if (!FuzzSupport::WriteFile(path, std::string(reinterpret_cast<const char*>(data), size)))
        FuzzSupport::Fail("cannot write the picture file");
    wxSFBitmapShape shape;
    if (shape.CreateFromFile(path) != read)
        FuzzSupport::Fail("the shape and the reader disagree on the picture");
    Draw(shape);
    shape.RescaleImage(wxRealPoint(37, 21));
    Draw(shape);
    shape.Scale(2.5, 0.5);
    Draw(shape);
    shape.CreateFromFile(path);
    Draw(shape);
    return 0;
}
