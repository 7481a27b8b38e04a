/*
 * Shows a picture file as a rectangle shape. Files are decoded through wxSFPictureReader into a
 * small most-recently-used cache keyed by path, size and modification time. An unreadable file
 * gives a drawn "NO IMAGE" placeholder instead. The shape keeps the picture as loaded and builds
 * the drawn bitmap lazily at m_bitmapSize, which RescaleImage derives from the rectangle and,
 * without graphics contexts, the canvas scale. Scalable shapes read from a diagram defer the file
 * until first needed and keep their stored size. While a handle is dragged, resampling waits until
 * the drag ends.
 */
#include "shapelib/wxSFBitmapShape.h"

#include "shapelib/wxSFPictureReader.h"
#include "shapelib/wxSFShapeCanvas.h"

#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/file.h>

#include <cmath>
#include <list>
#include <string>

XS_IMPLEMENT_CLONABLE_CLASS(wxSFBitmapShape, wxSFRectShape);

namespace
{
// Recently decoded pictures by file, so that the same picture in many shapes, or a picture
// reloaded right after a diagram was read, is decoded once. A changed file (time or size)
// is decoded again.
struct CachedPicture
{
    // Compared as a plain string, so two spellings of one file are cached as two entries.
    wxString path;
    // Must be valid and equal on a hit, together with the size.
    wxDateTime modified;
    wxULongLong size;
    wxImage image;
};

// At most this many decoded pictures are kept. The least recently used one is dropped first.
const size_t CachedPictures = 32;

std::list<CachedPicture>& PictureCache()
{
    // Built on first use and shared by every bitmap shape.
    static std::list<CachedPicture> cache;
    return cache;
}

bool LoadPicture(const wxString& path, wxBitmapType type, wxImage& image)
{
    // An empty path fails without touching the file system.
    if (path.empty())
        return false;
    // Silences any wx log messages for the rest of this function, so a bad file fails quietly.
    wxLogNull noLog;
    const wxFileName name(path);
    if (!name.FileExists())
        return false;
    const wxULongLong size = name.GetSize();
    const wxDateTime modified = name.GetModificationTime();
    // Files over the reader's limit, or whose size cannot be found, are refused before any byte is
    // read.
    if (size == wxInvalidSize || size > wxSFPictureReader::MaxFileBytes)
        return false;

    std::list<CachedPicture>& cache = PictureCache();
    // A hit is moved to the front, so the entries at the back are the least recently used. With 32
    // entries, a 33rd new picture evicts the last one.
    for (auto it = cache.begin(); it != cache.end(); ++it) {
        if (it->path == path && it->size == size && it->modified.IsValid() &&
            it->modified == modified) {
            image = it->image;
            cache.splice(cache.begin(), cache, it);
            return true;
        }
    }

    wxFile file;
    if (!file.Open(path))
        return false;
    // The buffer is sized from the file size taken above. A read that returns fewer bytes fails
    // the load.
    std::string bytes(static_cast<size_t>(size.GetValue()), '\0');
    if (!bytes.empty() && file.Read(&bytes[0], bytes.size()) != static_cast<ssize_t>(bytes.size()))
        return false;
    // The content decides the format, whatever type was asked for.
    wxUnusedVar(type);
    if (!wxSFPictureReader::Read(bytes.data(), bytes.size(), image))
        return false;

    // Only successful decodes are cached, so a failing file is tried again on each load.
    cache.push_front(CachedPicture{path, modified, size, image});
    if (cache.size() > CachedPictures)
        cache.pop_back();
    return true;
}

// Placeholder picture: 100 x 50 white, with a red frame and red diagonals, and "NO IMAGE" in red
// on a white patch at the centre.
wxImage MakeFailedPicture()
{
    const int w = 100, h = 50;
    wxBitmap bitmap(w, h, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetPen(wxPen(*wxRED, 1));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(0, 0, w, h);
        dc.DrawLine(0, 0, w, h);
        dc.DrawLine(0, h - 1, w, -1);
        wxFont font(wxFontInfo(8).Family(wxFONTFAMILY_SWISS));
        dc.SetFont(font);
        const wxString caption = wxT("NO IMAGE");
        wxCoord tw = 0, th = 0;
        dc.GetTextExtent(caption, &tw, &th);
        // Centres the caption. For example, a 50 x 12 text lands at (25, 19).
        const int tx = (w - tw) / 2, ty = (h - th) / 2;
        dc.SetPen(*wxWHITE_PEN);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(tx - 2, ty, tw + 4, th);
        dc.SetTextForeground(*wxRED);
        dc.DrawText(caption, tx, ty);
        // The bitmap is deselected before the DC closes, so the drawing is complete before
        // conversion.
        dc.SelectObject(wxNullBitmap);
    }
    return bitmap.ConvertToImage();
}
}

bool wxSFBitmapShape::ReadPictureFile(const wxString& path, wxImage& image)
{
    // The type argument is ignored by LoadPicture. The content decides the format.
    if (LoadPicture(path, wxBITMAP_TYPE_ANY, image))
        return true;
    // On failure the out image is reset, so the caller never sees a partial result.
    image = wxImage();
    return false;
}

wxImage wxSFBitmapShape::GetFailedPicture()
{
    // Built on the first call and reused afterwards. wxImage shares its data, so the copies
    // returned share this one picture.
    static wxImage picture;
    if (!picture.IsOk())
        picture = MakeFailedPicture();
    return picture;
}

wxSFBitmapShape::wxSFBitmapShape() : m_canScale(sfdvBITMAPSHAPE_SCALEIMAGE)
{
    // A default shape shows the placeholder, counts as not loaded and takes the placeholder's 100
    // x 50 size.
    UsePicture(GetFailedPicture(), false);
    MarkSerializableDataMembers();
}

wxSFBitmapShape::wxSFBitmapShape(const wxRealPoint& pos, const wxString& bitmapPath,
                                 wxSFDiagramManager* manager)
    : wxSFRectShape(pos, wxRealPoint(1, 1), manager), m_canScale(sfdvBITMAPSHAPE_SCALEIMAGE)
{
    MarkSerializableDataMembers();
    CreateFromFile(bitmapPath);
}

// Pending state is copied too, so a copy of a shape not yet loaded reads its own picture on first
// use.
wxSFBitmapShape::wxSFBitmapShape(const wxSFBitmapShape& obj)
    : wxSFRectShape(obj), m_bitmapPath(obj.m_bitmapPath), m_canScale(obj.m_canScale),
      m_pictureLoaded(obj.m_pictureLoaded), m_picturePending(obj.m_picturePending),
      m_originalImage(obj.m_originalImage), m_bitmap(obj.m_bitmap), m_bitmapSize(obj.m_bitmapSize)
{
    MarkSerializableDataMembers();
}

wxSFBitmapShape::~wxSFBitmapShape() = default;

void wxSFBitmapShape::MarkSerializableDataMembers()
{
    static xsPropertyTable::Step step;
    AddPropertiesOnce(step, [this] {
        // Only the path and the scale flag are stored. The picture itself is read again from the
        // path.
        XS_SERIALIZE(m_bitmapPath, wxT("path"));
        XS_SERIALIZE_EX(m_canScale, wxT("scale_image"), sfdvBITMAPSHAPE_SCALEIMAGE);
    });
}

bool wxSFBitmapShape::Deserialize(wxXmlNode* node)
{
    const bool ok = wxSFRectShape::Deserialize(node);
    // Cleared first, so a shape read without a path never has a deferred load.
    m_picturePending = false;
    if (!m_bitmapPath.empty()) {
        if (m_canScale) {
            // The stored size stands whatever the picture turns out to be.
            m_picturePending = true;
            return ok;
        }
        // A non-scalable shape that reads its file takes the picture's own size. For example, a
        // stored 200 x 100 box showing a 64 x 48 picture becomes 64 x 48.
        const wxRealPoint stored = m_rectSize;
        // A picture that could not be read keeps the stored size.
        if (!CreateFromFile(m_bitmapPath))
            m_rectSize = stored;
        // Sets the bitmap size from the rectangle now in force.
        RescaleImage(m_rectSize);
    }
    return ok;
}

// Performs a deferred load once. The stored size is put back after CreateFromFile, because
// UsePicture replaces it with the picture's size.
void wxSFBitmapShape::LoadPendingPicture()
{
    if (!m_picturePending)
        return;
    // Cleared before anything else: RescaleImage below calls back into this method and must find
    // nothing pending.
    m_picturePending = false;
    const wxRealPoint stored = m_rectSize;
    CreateFromFile(m_bitmapPath);
    m_rectSize = stored;
    RescaleImage(m_rectSize);
}

bool wxSFBitmapShape::IsPictureLoaded() const
{
    // Even this const query performs a deferred load, so the answer reflects the file and not the
    // not-yet-read state.
    const_cast<wxSFBitmapShape*>(this)->LoadPendingPicture();
    return m_pictureLoaded;
}

void wxSFBitmapShape::UsePicture(const wxImage& image, bool loaded)
{
    m_picturePending = false;
    m_originalImage = image;
    m_pictureLoaded = loaded;
    // The bitmap is made when the picture is first drawn: shapes read from files are often
    // never drawn, or drawn at another size.
    m_bitmap = wxBitmap();
    // Until RescaleImage changes them, both the bitmap size and the rectangle follow the picture.
    m_bitmapSize = wxSize(image.GetWidth(), image.GetHeight());
    m_rectSize = wxRealPoint(image.GetWidth(), image.GetHeight());
}

const wxBitmap& wxSFBitmapShape::GetDrawnBitmap()
{
    LoadPendingPicture();
    // Returns the cached bitmap, or an empty bitmap when there is no picture.
    if (m_bitmap.IsOk() || !m_originalImage.IsOk())
        return m_bitmap;
    const int w = m_bitmapSize.x, h = m_bitmapSize.y;
    // The picture is used as is when the sizes match. Otherwise it is resampled once and kept
    // until m_bitmapSize changes.
    if (w == m_originalImage.GetWidth() && h == m_originalImage.GetHeight())
        m_bitmap = wxBitmap(m_originalImage);
    else
        m_bitmap = wxBitmap(m_originalImage.Scale(w, h, wxIMAGE_QUALITY_NORMAL));
    return m_bitmap;
}

bool wxSFBitmapShape::CreateFromFile(const wxString& file, wxBitmapType type)
{
    // The path is kept even when the read fails, so it is saved and a later reload can try again.
    m_bitmapPath = file;
    wxImage image;
    const bool loaded = LoadPicture(file, type, image);
    UsePicture(loaded ? image : GetFailedPicture(), loaded);
    return loaded;
}

bool wxSFBitmapShape::CreateFromXPM(const char* const* bits)
{
    m_bitmapPath.clear();
    wxImage image;
    if (bits) {
        wxLogNull noLog;
        image = wxImage(bits);
    }
    // A picture larger than MaxPictureSide on either side is refused like one that could not be
    // read.
    const bool loaded =
        image.IsOk() && image.GetWidth() <= MaxPictureSide && image.GetHeight() <= MaxPictureSide;
    UsePicture(loaded ? image : GetFailedPicture(), loaded);
    return loaded;
}

void wxSFBitmapShape::RescaleImage(const wxRealPoint& size)
{
    LoadPendingPicture();
    if (!m_originalImage.IsOk())
        return;
    // With graphics contexts on, the scale is left to the drawing. Otherwise the bitmap is made at
    // device size. For example, a 100 x 50 box at canvas scale 1.5 gives a 150 x 75 bitmap.
    double scale = 1.0;
    if (wxSFShapeCanvas* canvas = GetParentCanvas()) {
        if (!wxSFShapeCanvas::IsGCEnabled() && canvas->GetScale() > 0)
            scale = canvas->GetScale();
    }
    int w = ToCoord(size.x * scale);
    int h = ToCoord(size.y * scale);
    // A box that rounds below one pixel keeps the current bitmap.
    if (w < 1 || h < 1)
        return;
    if (w > MaxPictureSide || h > MaxPictureSide || static_cast<long>(w) * h > MaxPicturePixels) {
        // Too large to hold resampled; drawn stretched from the picture as loaded instead.
        w = m_originalImage.GetWidth();
        h = m_originalImage.GetHeight();
    }
    // Only a changed size drops the cached bitmap, so repeated calls at the same size cost
    // nothing.
    if (wxSize(w, h) != m_bitmapSize) {
        m_bitmapSize = wxSize(w, h);
        m_bitmap = wxBitmap();
    }
}

void wxSFBitmapShape::Scale(double x, double y, bool children)
{
    // !(x > 0) also catches NaN. Zero, negative and infinite factors are ignored entirely,
    // children included.
    if (!(x > 0) || !(y > 0) || !std::isfinite(x) || !std::isfinite(y))
        return;
    if (m_canScale) {
        SetRectSize(m_rectSize.x * x, m_rectSize.y * y);
        // During a handle drag only the rectangle changes. The bitmap is resampled once, in
        // OnEndHandle.
        if (!m_rescaleInProgress)
            RescaleImage(m_rectSize);
    }
    wxSFShapeBase::Scale(x, y, children);
}

void wxSFBitmapShape::OnBeginHandle(wxSFShapeHandle& handle)
{
    // Set only for scalable shapes, so a fixed picture never shows the dotted drag box.
    if (m_canScale)
        m_rescaleInProgress = true;
    wxSFRectShape::OnBeginHandle(handle);
}

// A fixed-size picture bypasses the rectangle's resizing and gets only the base handle behaviour.
void wxSFBitmapShape::OnHandle(wxSFShapeHandle& handle)
{
    // A picture that may not be scaled keeps its size.
    if (m_canScale)
        wxSFRectShape::OnHandle(handle);
    else
        wxSFShapeBase::OnHandle(handle);
}

void wxSFBitmapShape::OnEndHandle(wxSFShapeHandle& handle)
{
    if (m_canScale) {
        // Cleared before rescaling, so RescaleImage resizes the bitmap to the box reached at the
        // end of the drag.
        m_rescaleInProgress = false;
        RescaleImage(m_rectSize);
    }
    wxSFRectShape::OnEndHandle(handle);
}

void wxSFBitmapShape::DrawPicture(wxDC& dc)
{
    const wxBitmap& bitmap = GetDrawnBitmap();
    if (!bitmap.IsOk())
        return;
    // An empty box draws nothing.
    const wxRect bb = GetBoundingBox();
    if (bb.width <= 0 || bb.height <= 0)
        return;

    double userX = 1, userY = 1;
    dc.GetUserScale(&userX, &userY);
    // Device pixels per bitmap pixel. For example, a box 200 wide at user scale 1 with a 100-wide
    // bitmap gives fx = 2.
    const double fx = bb.width * userX / bitmap.GetWidth();
    const double fy = bb.height * userY / bitmap.GetHeight();
    // When the bitmap already covers the box in device pixels, it is drawn without changing the
    // DC.
    if (std::fabs(fx - userX) < 1e-9 && std::fabs(fy - userY) < 1e-9) {
        dc.DrawBitmap(bitmap, bb.x, bb.y, true);
        return;
    }

    // Stretching a picture over more device pixels than any picture may have would only
    // stall the toolkit; such a box gets a frame instead.
    if (bb.width * userX > MaxPictureSide || bb.height * userY > MaxPictureSide) {
        // Red frame in place of the picture; pen and brush are reset afterwards.
        dc.SetPen(wxPen(*wxRED, 1));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(bb);
        dc.SetBrush(wxNullBrush);
        dc.SetPen(wxNullPen);
        return;
    }

    // Draw the bitmap so that it covers the box whatever the DC's scale: the user scale is
    // set to device pixels per bitmap pixel and the position converted to match.
    const wxPoint origin = dc.GetLogicalOrigin();
    // For example, with origin 0, bb.x 40, userX 1 and fx 2, x becomes 20, which the DC maps back
    // to device pixel 40.
    dc.SetUserScale(fx, fy);
    const double x = origin.x + (bb.x - origin.x) * userX / fx;
    const double y = origin.y + (bb.y - origin.y) * userY / fy;
    dc.DrawBitmap(bitmap, ToCoord(std::floor(x + 0.5)), ToCoord(std::floor(y + 0.5)), true);
    // Restores the caller's scale so later drawing on this DC is unaffected.
    dc.SetUserScale(userX, userY);
}

void wxSFBitmapShape::DrawNormal(wxDC& dc)
{
    DrawPicture(dc);
    // The dotted grey box shows the shape's bounds while a scalable picture is being resized.
    if (m_rescaleInProgress)
        DrawBox(dc, wxPen(wxColour(100, 100, 100), 1, wxPENSTYLE_DOT), *wxTRANSPARENT_BRUSH);
}

void wxSFBitmapShape::DrawHover(wxDC& dc)
{
    DrawPicture(dc);
    // Hover adds a one-pixel frame in the hover colour over the picture.
    DrawBox(dc, wxPen(m_hoverColour, 1), *wxTRANSPARENT_BRUSH);
}

void wxSFBitmapShape::DrawHighlighted(wxDC& dc)
{
    DrawPicture(dc);
    // Same colour as hover, but two pixels wide.
    DrawBox(dc, wxPen(m_hoverColour, 2), *wxTRANSPARENT_BRUSH);
}

void wxSFBitmapShape::DrawShadow(wxDC& dc)
{
    // The shadow is the plain rectangle's shadow, not the picture's outline.
    wxSFRectShape::DrawShadow(dc);
}
