#ifndef MIRVALO_EDITOR_SCREENIMAGEDRAWER_H
#define MIRVALO_EDITOR_SCREENIMAGEDRAWER_H

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/gdicmn.h>

class ButtonShape;
class wxDC;
class wxMemoryBuffer;
class wxSFDiagramManager;
class wxWindow;

// Draws a screen's diagram into an image as its page shows it, without a page, a canvas
// window or native buttons: the background colour, the shapes in their drawing order, and
// each button in the native look with its label above all of them, as native buttons lie
// above every drawn shape. No selection, handles, hover or highlight marks are drawn, and
// the shapes' own state is the same afterwards.
class ScreenImageDrawer
{
public:
    // `size` is the image's size in pixels, `scale` the zoom at which the shapes are drawn;
    // `look` is the window whose native look the buttons take.
    ScreenImageDrawer(wxSFDiagramManager* manager, const wxColour& background, const wxSize& size,
                      double scale, wxWindow* look);

    // Draws into `bitmap`, which must have the image's size.
    bool Draw(wxBitmap& bitmap) const;
    // Draws the image and encodes it in `type` into `data`; false, and `data` as it was, when
    // the image could not be made or encoded.
    bool Encode(wxBitmapType type, wxMemoryBuffer& data) const;

private:
    void DrawShapes(wxDC& dc) const;
    void DrawButton(wxDC& dc, ButtonShape* shape) const;

    wxSFDiagramManager* m_manager;
    wxColour m_background;
    wxSize m_size;
    double m_scale;
    wxWindow* m_look;
};

#endif
