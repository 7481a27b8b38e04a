#include "tests/support/Screenshot.h"

#include <wx/image.h>
#include <wx/window.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

namespace
{
// The lowest set bit of a channel mask and the channel's width, to turn a pixel into 8 bits.
struct Channel
{
    explicit Channel(unsigned long mask) : mask(mask)
    {
        while (mask && !(mask & 1)) {
            mask >>= 1;
            ++shift;
        }
        while (mask & 1) {
            mask >>= 1;
            ++bits;
        }
    }

    unsigned char Of(unsigned long pixel) const
    {
        if (!bits)
            return 0;
        const unsigned long value = (pixel & mask) >> shift;
        return static_cast<unsigned char>(bits >= 8 ? value >> (bits - 8)
                                                    : value * 255 / ((1ul << bits) - 1));
    }

    unsigned long mask;
    int shift = 0;
    int bits = 0;
};
}

// The screen is read through a connection of our own with XGetImage on the root window: the
// toolkit's screen device context stops the process's own windows from repainting on screen
// after its first use under GTK 3, so every later picture showed the first moment.
bool SaveScreenshot(const wxString& path, const wxRect& area)
{
    std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    if (!display)
        return false;
    const int screen = DefaultScreen(display.get());
    const wxRect whole(0, 0, DisplayWidth(display.get(), screen),
                       DisplayHeight(display.get(), screen));
    const wxRect part = (area.IsEmpty() ? whole : area).Intersect(whole);
    if (part.IsEmpty())
        return false;

    XSync(display.get(), False);
    // XDestroyImage is a macro.
    auto destroy = [](XImage* image) { XDestroyImage(image); };
    std::unique_ptr<XImage, decltype(destroy)> shot(
        XGetImage(display.get(), RootWindow(display.get(), screen), part.x, part.y,
                  static_cast<unsigned>(part.width), static_cast<unsigned>(part.height), AllPlanes,
                  ZPixmap),
        destroy);
    if (!shot)
        return false;

    const Channel red(shot->red_mask), green(shot->green_mask), blue(shot->blue_mask);
    wxImage image(part.width, part.height, false);
    unsigned char* out = image.GetData();
    for (int y = 0; y < part.height; ++y) {
        for (int x = 0; x < part.width; ++x) {
            const unsigned long pixel = XGetPixel(shot.get(), x, y);
            *out++ = red.Of(pixel);
            *out++ = green.Of(pixel);
            *out++ = blue.Of(pixel);
        }
    }
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    return image.SaveFile(path, wxBITMAP_TYPE_PNG);
}

bool SaveScreenshot(const wxString& path, const wxWindow& window)
{
    return SaveScreenshot(path, window.GetScreenRect());
}
