#ifndef SHAPELIB_WXSFBITMAPSHAPE_H
#define SHAPELIB_WXSFBITMAPSHAPE_H

#include <wx/bitmap.h>
#include <wx/image.h>

#include "shapelib/wxSFPictureReader.h"
#include "shapelib/wxSFRectShape.h"

#define sfdvBITMAPSHAPE_SCALEIMAGE true

// A picture loaded from a file. A picture that cannot be used (missing, not an image,
// damaged, absurdly large) is shown with shapelib's failed-picture look.
class wxSFBitmapShape : public wxSFRectShape
{
public:
    wxSFBitmapShape();
    wxSFBitmapShape(const wxRealPoint& pos, const wxString& bitmapPath,
                    wxSFDiagramManager* manager);
    wxSFBitmapShape(const wxSFBitmapShape& obj);
    ~wxSFBitmapShape() override;

    // Loads the picture by its content (what wxSFPictureReader reads; the type is not
    // used). The path is stored even on failure. The shape takes the picture's size. The
    // style is left as it is.
    bool CreateFromFile(const wxString& file, wxBitmapType type = wxBITMAP_TYPE_ANY);
    bool CreateFromXPM(const char* const* bits);
    // Resamples the picture to the given logical size (times the canvas scale).
    void RescaleImage(const wxRealPoint& size);

    wxString GetBitmapPath() const { return m_bitmapPath; }
    // A picture read from a file with its diagram is decoded on first use (drawing, scaling
    // or this question), so a reader that sets the pictures itself pays for them once.
    bool IsPictureLoaded() const;
    void EnableScale(bool enable) { m_canScale = enable; }
    bool CanScale() const { return m_canScale; }

    // The picture shown for a picture that failed to load (100 x 50).
    static wxImage GetFailedPicture();
    // Reads a picture file as a shape loads it (through the pictures read recently). False,
    // with the image invalid, for a file that cannot be used.
    static bool ReadPictureFile(const wxString& path, wxImage& image);
    // Largest picture (each side, and pixels in total) that is decoded at all.
    static constexpr int MaxPictureSide = wxSFPictureReader::MaxSide;
    static constexpr long MaxPicturePixels = wxSFPictureReader::MaxPixels;

    void Scale(double x, double y, bool children = sfWITHCHILDREN) override;
    void OnBeginHandle(wxSFShapeHandle& handle) override;
    void OnHandle(wxSFShapeHandle& handle) override;
    void OnEndHandle(wxSFShapeHandle& handle) override;

protected:
    wxString m_bitmapPath;
    bool m_canScale;
    bool m_pictureLoaded = false;
    bool m_rescaleInProgress = false;
    bool m_picturePending = false;
    // The picture as loaded, kept for resampling, and the one drawn (made on first use, at
    // m_bitmapSize device pixels).
    wxImage m_originalImage;
    wxBitmap m_bitmap;
    wxSize m_bitmapSize;

    void DrawNormal(wxDC& dc) override;
    void DrawHover(wxDC& dc) override;
    void DrawHighlighted(wxDC& dc) override;
    void DrawShadow(wxDC& dc) override;

    void DrawPicture(wxDC& dc);
    const wxBitmap& GetDrawnBitmap();
    void UsePicture(const wxImage& image, bool loaded);
    // Decodes a picture whose loading was put off when the shape was read.
    void LoadPendingPicture();

    bool Deserialize(wxXmlNode* node) override;

private:
    void MarkSerializableDataMembers();

    XS_DECLARE_CLONABLE_CLASS(wxSFBitmapShape)
};

#endif
