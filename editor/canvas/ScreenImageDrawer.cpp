#include "editor/canvas/ScreenImageDrawer.h"

#include "model/ButtonShape.h"
#include "shapelib/wxSFBitmapShape.h"
#include "shapelib/wxSFDiagramManager.h"
#include "shapelib/wxSFShapeCanvas.h"

#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include <vector>

namespace
{
// PNG written fast: zlib level 3 and the "sub" row filter (libpng's PNG_FILTER_SUB) instead of
// trying every filter on every row, which took most of an image's time. Still lossless; the
// files are somewhat larger.
const int PngCompressionLevel = 3;
const int PngRowFilter = 0x10;

// A shape's editing state, taken away while the image is drawn and given back afterwards.
struct Look
{
    wxSFShapeBase* shape;
    bool selected;
    bool visible;
    long style;
};

// The pictures resampled for the canvas's scale, or for 100 % without a canvas.
void FitPictures(const ShapeList& shapes)
{
    for (wxSFShapeBase* shape : shapes) {
        if (auto* bitmap = dynamic_cast<wxSFBitmapShape*>(shape)) {
            if (bitmap->CanScale())
                bitmap->RescaleImage(bitmap->GetRectSize());
        }
    }
}
}

ScreenImageDrawer::ScreenImageDrawer(wxSFDiagramManager* manager, const wxColour& background,
                                     const wxSize& size, double scale, wxWindow* look)
    : m_manager(manager), m_background(background), m_size(size), m_scale(scale > 0 ? scale : 1.0),
      m_look(look)
{
}

bool ScreenImageDrawer::Encode(wxBitmapType type, wxMemoryBuffer& data) const
{
    if (m_size.x <= 0 || m_size.y <= 0)
        return false;
    wxBitmap bitmap;
    if (!bitmap.Create(m_size.x, m_size.y, -1) || !Draw(bitmap))
        return false;
    wxImage image = bitmap.ConvertToImage();
    if (type == wxBITMAP_TYPE_PNG) {
        image.SetOption(wxIMAGE_OPTION_PNG_COMPRESSION_LEVEL, PngCompressionLevel);
        image.SetOption(wxIMAGE_OPTION_PNG_FILTER, PngRowFilter);
    }
    wxMemoryOutputStream stream;
    if (!image.SaveFile(stream, type))
        return false;
    data.Clear();
    const size_t length = stream.GetLength();
    stream.CopyTo(data.GetAppendBuf(length), length);
    data.UngetAppendBuf(length);
    return true;
}

bool ScreenImageDrawer::Draw(wxBitmap& bitmap) const
{
    wxMemoryDC dc(bitmap);
    if (!dc.IsOk())
        return false;
    dc.SetBackground(wxBrush(m_background));
    dc.Clear();
    if (m_manager)
        DrawShapes(dc);
    return true;
}

void ScreenImageDrawer::DrawShapes(wxDC& dc) const
{
    ShapeList shapes;
    m_manager->GetShapes(wxCLASSINFO(wxSFShapeBase), shapes, xsSerializable::searchBFS);

    // A page zoomed to another scale holds pictures resampled for it: while the image is
    // drawn the diagram has no canvas, so that they are resampled for the image.
    wxSFShapeCanvas* canvas = m_manager->GetShapeCanvas();
    const bool detach = canvas && canvas->GetScale() != m_scale;
    const bool modified = m_manager->IsModified();
    if (detach) {
        m_manager->SetShapeCanvas(nullptr);
        FitPictures(shapes);
    }

    std::vector<Look> looks;
    looks.reserve(shapes.GetCount());
    std::vector<ButtonShape*> buttons;
    for (wxSFShapeBase* shape : shapes) {
        looks.push_back({shape, shape->IsSelected(), shape->IsVisible(), shape->GetStyle()});
        if (shape->IsSelected())
            shape->Select(false);
        shape->RemoveStyle(wxSFShapeBase::sfsHOVERING);
        shape->SetHighlightParent(false);
        if (auto* button = dynamic_cast<ButtonShape*>(shape)) {
            if (shape->IsVisible())
                buttons.push_back(button);
            shape->Show(false);
        }
    }

    {
        double userX = 1, userY = 1;
        dc.GetUserScale(&userX, &userY);
        dc.SetUserScale(m_scale, m_scale);
        for (auto node = m_manager->GetRootItem()->GetFirstChildNode(); node;
             node = node->GetNext()) {
            if (auto* shape = dynamic_cast<wxSFShapeBase*>(node->GetData()))
                shape->Draw(dc, sfWITHCHILDREN);
        }
        dc.SetUserScale(userX, userY);
    }
    for (ButtonShape* button : buttons)
        DrawButton(dc, button);

    for (const Look& look : looks) {
        look.shape->SetStyle(look.style);
        look.shape->Show(look.visible);
        if (look.selected)
            look.shape->Select(true);
    }

    if (detach) {
        m_manager->SetShapeCanvas(canvas);
        FitPictures(shapes);
    }
    m_manager->SetModified(modified);
}

void ScreenImageDrawer::DrawButton(wxDC& dc, ButtonShape* shape) const
{
    // Where the native button lies: the rectangle less the control offset, in image pixels.
    wxRect inner = shape->GetBoundingBox();
    inner.Deflate(shape->GetControlOffset());
    const wxRect rect(static_cast<int>(inner.x * m_scale), static_cast<int>(inner.y * m_scale),
                      static_cast<int>(inner.width * m_scale),
                      static_cast<int>(inner.height * m_scale));
    if (rect.width <= 0 || rect.height <= 0)
        return;

    wxRendererNative::Get().DrawPushButton(m_look, dc, rect, 0);
    const wxFont& font = shape->GetFont().IsOk()
                             ? shape->GetFont()
                             : wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    const wxColour& colour = shape->GetColour().IsOk()
                                 ? shape->GetColour()
                                 : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT);
    wxDCFontChanger fontChanger(dc, font);
    wxDCTextColourChanger colourChanger(dc, colour);
    wxDCClipper clip(dc, rect);
    dc.DrawLabel(shape->GetText(), rect, wxALIGN_CENTRE);
}
