#include "shapelib/wxSFBitmapShape.h"

#include "shapelib/wxSFShapeCanvas.h"

#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/file.h>
#include <wx/mstream.h>

#include <cmath>
#include <cstring>
#include <list>
#include <string>

XS_IMPLEMENT_CLONABLE_CLASS(wxSFBitmapShape, wxSFRectShape);

namespace
{
unsigned ReadBE16(const unsigned char* p)
{
    return (unsigned(p[0]) << 8) | p[1];
}

unsigned long ReadBE32(const unsigned char* p)
{
    return (static_cast<unsigned long>(p[0]) << 24) | (static_cast<unsigned long>(p[1]) << 16) |
           (static_cast<unsigned long>(p[2]) << 8) | p[3];
}

unsigned ReadLE16(const unsigned char* p)
{
    return p[0] | (unsigned(p[1]) << 8);
}

unsigned long ReadLE32(const unsigned char* p)
{
    return p[0] | (static_cast<unsigned long>(p[1]) << 8) |
           (static_cast<unsigned long>(p[2]) << 16) | (static_cast<unsigned long>(p[3]) << 24);
}

bool ReadExactly(wxInputStream& in, unsigned char* buffer, size_t count)
{
    in.Read(buffer, count);
    return in.LastRead() == count;
}

// Picture sizes as their headers state them, read before anything is decoded so that a
// header claiming an enormous picture cannot make the decoder allocate gigabytes. False
// when the format is not one we know how to check or the header is broken.

bool ProbeJpeg(wxInputStream& in, long& width, long& height)
{
    unsigned char b[8];
    if (!in.SeekI(2, wxFromStart) && in.TellI() != 2)
        return false;
    for (int segments = 0; segments < 10000; ++segments) {
        if (!ReadExactly(in, b, 2) || b[0] != 0xFF)
            return false;
        unsigned marker = b[1];
        while (marker == 0xFF) {
            if (!ReadExactly(in, b, 1))
                return false;
            marker = b[0];
        }
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01)
            continue;
        if (!ReadExactly(in, b, 2))
            return false;
        const unsigned length = ReadBE16(b);
        if (length < 2)
            return false;
        const bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 &&
                         marker != 0xC8 && marker != 0xCC;
        if (sof) {
            if (length < 7 || !ReadExactly(in, b, 5))
                return false;
            height = ReadBE16(b + 1);
            width = ReadBE16(b + 3);
            return true;
        }
        if (in.SeekI(length - 2, wxFromCurrent) == wxInvalidOffset)
            return false;
    }
    return false;
}

bool ProbeGif(wxInputStream& in, const unsigned char* head, long& width, long& height)
{
    width = ReadLE16(head + 6);
    height = ReadLE16(head + 8);
    // Every frame is decoded, so every frame's size counts.
    size_t offset = 13;
    if (head[10] & 0x80)
        offset += 3u * (1u << ((head[10] & 0x07) + 1));
    if (in.SeekI(offset, wxFromStart) == wxInvalidOffset)
        return false;
    unsigned char b[16];
    for (int blocks = 0; blocks < 100000; ++blocks) {
        if (!ReadExactly(in, b, 1))
            return true;
        if (b[0] == 0x3B)
            return true;
        if (b[0] == 0x21) {
            if (!ReadExactly(in, b, 1))
                return false;
        } else if (b[0] == 0x2C) {
            if (!ReadExactly(in, b, 9))
                return false;
            width = std::max<long>(width, ReadLE16(b + 0) + long(ReadLE16(b + 4)));
            height = std::max<long>(height, ReadLE16(b + 2) + long(ReadLE16(b + 6)));
            if (b[8] & 0x80) {
                const size_t table = 3u * (1u << ((b[8] & 0x07) + 1));
                if (in.SeekI(table, wxFromCurrent) == wxInvalidOffset)
                    return false;
            }
            if (!ReadExactly(in, b, 1))
                return false;
        } else {
            return false;
        }
        // Sub-blocks up to the terminator.
        for (;;) {
            if (!ReadExactly(in, b, 1))
                return false;
            if (b[0] == 0)
                break;
            if (in.SeekI(b[0], wxFromCurrent) == wxInvalidOffset)
                return false;
        }
    }
    return false;
}

bool ProbeTiff(wxInputStream& in, const unsigned char* head, long& width, long& height)
{
    const bool little = head[0] == 'I';
    auto u16 = [little](const unsigned char* p) { return little ? ReadLE16(p) : ReadBE16(p); };
    auto u32 = [little](const unsigned char* p) { return little ? ReadLE32(p) : ReadBE32(p); };
    if (in.SeekI(static_cast<wxFileOffset>(u32(head + 4)), wxFromStart) == wxInvalidOffset)
        return false;
    unsigned char b[12];
    if (!ReadExactly(in, b, 2))
        return false;
    const unsigned entries = u16(b);
    width = height = -1;
    for (unsigned i = 0; i < entries && i < 4096; ++i) {
        if (!ReadExactly(in, b, 12))
            return false;
        const unsigned tag = u16(b);
        const unsigned type = u16(b + 2);
        const unsigned long value = type == 3 ? u16(b + 8) : u32(b + 8);
        if (tag == 256)
            width = static_cast<long>(value);
        else if (tag == 257)
            height = static_cast<long>(value);
    }
    return width >= 0 && height >= 0;
}

bool ProbePnm(const unsigned char* head, size_t size, long& width, long& height)
{
    // "P1".."P6", then width and height as decimal text, with comments allowed.
    long numbers[2] = {-1, -1};
    size_t i = 2;
    for (int n = 0; n < 2; ++n) {
        for (;;) {
            while (i < size && std::isspace(head[i]))
                ++i;
            if (i < size && head[i] == '#') {
                while (i < size && head[i] != '\n')
                    ++i;
                continue;
            }
            break;
        }
        long value = 0;
        size_t digits = 0;
        while (i < size && std::isdigit(head[i]) && digits < 9) {
            value = value * 10 + (head[i] - '0');
            ++i;
            ++digits;
        }
        if (digits == 0 || (i < size && std::isdigit(head[i])))
            return false;
        numbers[n] = value;
    }
    width = numbers[0];
    height = numbers[1];
    return true;
}

bool ProbePictureSize(wxInputStream& in, long& width, long& height, wxBitmapType& format)
{
    unsigned char head[64];
    std::memset(head, 0, sizeof(head));
    in.Read(head, sizeof(head));
    const size_t got = in.LastRead();
    if (got < 10)
        return false;

    static const unsigned char png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (got >= 24 && std::memcmp(head, png, 8) == 0 && std::memcmp(head + 12, "IHDR", 4) == 0) {
        width = static_cast<long>(ReadBE32(head + 16));
        height = static_cast<long>(ReadBE32(head + 20));
        format = wxBITMAP_TYPE_PNG;
        return true;
    }
    if (head[0] == 0xFF && head[1] == 0xD8) {
        format = wxBITMAP_TYPE_JPEG;
        return ProbeJpeg(in, width, height);
    }
    if (got >= 13 && (std::memcmp(head, "GIF87a", 6) == 0 || std::memcmp(head, "GIF89a", 6) == 0)) {
        format = wxBITMAP_TYPE_GIF;
        return ProbeGif(in, head, width, height);
    }
    if (got >= 26 && head[0] == 'B' && head[1] == 'M') {
        if (ReadLE32(head + 14) == 12) {
            width = ReadLE16(head + 18);
            height = ReadLE16(head + 20);
        } else {
            width = static_cast<long>(static_cast<int32_t>(ReadLE32(head + 18)));
            height = static_cast<long>(static_cast<int32_t>(ReadLE32(head + 22)));
            if (height < 0)
                height = -height;
        }
        format = wxBITMAP_TYPE_BMP;
        return true;
    }
    if (got >= 12 && head[0] == 0x0A && head[2] == 1) {
        width = long(ReadLE16(head + 8)) - long(ReadLE16(head + 4)) + 1;
        height = long(ReadLE16(head + 10)) - long(ReadLE16(head + 6)) + 1;
        format = wxBITMAP_TYPE_PCX;
        return true;
    }
    if ((head[0] == 'I' && head[1] == 'I' && head[2] == 42 && head[3] == 0) ||
        (head[0] == 'M' && head[1] == 'M' && head[2] == 0 && head[3] == 42)) {
        format = wxBITMAP_TYPE_TIFF;
        return ProbeTiff(in, head, width, height);
    }
    if (head[0] == 'P' && head[1] >= '1' && head[1] <= '6') {
        format = wxBITMAP_TYPE_PNM;
        return ProbePnm(head, got, width, height);
    }
    return false;
}

void EnsureImageHandlers()
{
    // Pictures are loaded by content; the formats must be known even when the application
    // has not registered them itself.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxInitAllImageHandlers();
}

// Recently decoded pictures by file, so that the same picture in many shapes, or a picture
// reloaded right after a diagram was read, is decoded once. A changed file (time or size)
// is decoded again.
struct CachedPicture
{
    wxString path;
    wxDateTime modified;
    wxULongLong size;
    wxImage image;
};

const size_t CachedPictures = 32;
const wxULongLong MaxPictureFileBytes = 256 * 1024 * 1024;

std::list<CachedPicture>& PictureCache()
{
    static std::list<CachedPicture> cache;
    return cache;
}

bool DecodePicture(const std::string& bytes, wxBitmapType type, wxImage& image)
{
    wxMemoryInputStream in(bytes.data(), bytes.size());
    long width = 0, height = 0;
    wxBitmapType format = wxBITMAP_TYPE_ANY;
    if (!ProbePictureSize(in, width, height, format))
        return false;
    if (width <= 0 || height <= 0 || width > wxSFBitmapShape::MaxPictureSide ||
        height > wxSFBitmapShape::MaxPictureSide ||
        width * height > wxSFBitmapShape::MaxPicturePixels)
        return false;

    EnsureImageHandlers();
    // The content decides; the requested type does not matter once the header is known.
    wxUnusedVar(type);
    const wxBitmapType use = wxImage::FindHandler(format) ? format : wxBITMAP_TYPE_ANY;
    wxMemoryInputStream data(bytes.data(), bytes.size());
    if (!image.LoadFile(data, use) || !image.IsOk())
        return false;
    // A decoder must not hand back more than the header promised.
    return image.GetWidth() <= wxSFBitmapShape::MaxPictureSide &&
           image.GetHeight() <= wxSFBitmapShape::MaxPictureSide;
}

bool LoadPicture(const wxString& path, wxBitmapType type, wxImage& image)
{
    if (path.empty())
        return false;
    wxLogNull noLog;
    const wxFileName name(path);
    if (!name.FileExists())
        return false;
    const wxULongLong size = name.GetSize();
    const wxDateTime modified = name.GetModificationTime();
    if (size == wxInvalidSize || size > MaxPictureFileBytes)
        return false;

    std::list<CachedPicture>& cache = PictureCache();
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
    std::string bytes(static_cast<size_t>(size.GetValue()), '\0');
    if (!bytes.empty() && file.Read(&bytes[0], bytes.size()) != static_cast<ssize_t>(bytes.size()))
        return false;
    if (!DecodePicture(bytes, type, image))
        return false;

    cache.push_front(CachedPicture{path, modified, size, image});
    if (cache.size() > CachedPictures)
        cache.pop_back();
    return true;
}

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
        const int tx = (w - tw) / 2, ty = (h - th) / 2;
        dc.SetPen(*wxWHITE_PEN);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(tx - 2, ty, tw + 4, th);
        dc.SetTextForeground(*wxRED);
        dc.DrawText(caption, tx, ty);
        dc.SelectObject(wxNullBitmap);
    }
    return bitmap.ConvertToImage();
}
}

wxImage wxSFBitmapShape::GetFailedPicture()
{
    static wxImage picture;
    if (!picture.IsOk())
        picture = MakeFailedPicture();
    return picture;
}

wxSFBitmapShape::wxSFBitmapShape() : m_canScale(sfdvBITMAPSHAPE_SCALEIMAGE)
{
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

wxSFBitmapShape::wxSFBitmapShape(const wxSFBitmapShape& obj)
    : wxSFRectShape(obj),
      m_bitmapPath(obj.m_bitmapPath),
      m_canScale(obj.m_canScale),
      m_pictureLoaded(obj.m_pictureLoaded),
      m_picturePending(obj.m_picturePending),
      m_originalImage(obj.m_originalImage),
      m_bitmap(obj.m_bitmap),
      m_bitmapSize(obj.m_bitmapSize)
{
    MarkSerializableDataMembers();
}

wxSFBitmapShape::~wxSFBitmapShape() = default;

void wxSFBitmapShape::MarkSerializableDataMembers()
{
    XS_SERIALIZE(m_bitmapPath, wxT("path"));
    XS_SERIALIZE_EX(m_canScale, wxT("scale_image"), sfdvBITMAPSHAPE_SCALEIMAGE);
}

bool wxSFBitmapShape::Deserialize(wxXmlNode* node)
{
    const bool ok = wxSFRectShape::Deserialize(node);
    m_picturePending = false;
    if (!m_bitmapPath.empty()) {
        if (m_canScale) {
            // The stored size stands whatever the picture turns out to be.
            m_picturePending = true;
            return ok;
        }
        const wxRealPoint stored = m_rectSize;
        // A picture that could not be read keeps the stored size.
        if (!CreateFromFile(m_bitmapPath))
            m_rectSize = stored;
        RescaleImage(m_rectSize);
    }
    return ok;
}

void wxSFBitmapShape::LoadPendingPicture()
{
    if (!m_picturePending)
        return;
    m_picturePending = false;
    const wxRealPoint stored = m_rectSize;
    CreateFromFile(m_bitmapPath);
    m_rectSize = stored;
    RescaleImage(m_rectSize);
}

bool wxSFBitmapShape::IsPictureLoaded() const
{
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
    m_bitmapSize = wxSize(image.GetWidth(), image.GetHeight());
    m_rectSize = wxRealPoint(image.GetWidth(), image.GetHeight());
}

const wxBitmap& wxSFBitmapShape::GetDrawnBitmap()
{
    LoadPendingPicture();
    if (m_bitmap.IsOk() || !m_originalImage.IsOk())
        return m_bitmap;
    const int w = m_bitmapSize.x, h = m_bitmapSize.y;
    if (w == m_originalImage.GetWidth() && h == m_originalImage.GetHeight())
        m_bitmap = wxBitmap(m_originalImage);
    else
        m_bitmap = wxBitmap(m_originalImage.Scale(w, h, wxIMAGE_QUALITY_NORMAL));
    return m_bitmap;
}

bool wxSFBitmapShape::CreateFromFile(const wxString& file, wxBitmapType type)
{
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
    const bool loaded = image.IsOk() && image.GetWidth() <= MaxPictureSide &&
                        image.GetHeight() <= MaxPictureSide;
    UsePicture(loaded ? image : GetFailedPicture(), loaded);
    return loaded;
}

void wxSFBitmapShape::RescaleImage(const wxRealPoint& size)
{
    LoadPendingPicture();
    if (!m_originalImage.IsOk())
        return;
    double scale = 1.0;
    if (wxSFShapeCanvas* canvas = GetParentCanvas()) {
        if (!wxSFShapeCanvas::IsGCEnabled() && canvas->GetScale() > 0)
            scale = canvas->GetScale();
    }
    int w = ToCoord(size.x * scale);
    int h = ToCoord(size.y * scale);
    if (w < 1 || h < 1)
        return;
    if (w > MaxPictureSide || h > MaxPictureSide ||
        static_cast<long>(w) * h > MaxPicturePixels) {
        // Too large to hold resampled; drawn stretched from the picture as loaded instead.
        w = m_originalImage.GetWidth();
        h = m_originalImage.GetHeight();
    }
    if (wxSize(w, h) != m_bitmapSize) {
        m_bitmapSize = wxSize(w, h);
        m_bitmap = wxBitmap();
    }
}

void wxSFBitmapShape::Scale(double x, double y, bool children)
{
    if (!(x > 0) || !(y > 0) || !std::isfinite(x) || !std::isfinite(y))
        return;
    if (m_canScale) {
        SetRectSize(m_rectSize.x * x, m_rectSize.y * y);
        if (!m_rescaleInProgress)
            RescaleImage(m_rectSize);
    }
    wxSFShapeBase::Scale(x, y, children);
}

void wxSFBitmapShape::OnBeginHandle(wxSFShapeHandle& handle)
{
    if (m_canScale)
        m_rescaleInProgress = true;
    wxSFRectShape::OnBeginHandle(handle);
}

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
    const wxRect bb = GetBoundingBox();
    if (bb.width <= 0 || bb.height <= 0)
        return;

    double userX = 1, userY = 1;
    dc.GetUserScale(&userX, &userY);
    const double fx = bb.width * userX / bitmap.GetWidth();
    const double fy = bb.height * userY / bitmap.GetHeight();
    if (std::fabs(fx - userX) < 1e-9 && std::fabs(fy - userY) < 1e-9) {
        dc.DrawBitmap(bitmap, bb.x, bb.y, true);
        return;
    }

    // Stretching a picture over more device pixels than any picture may have would only
    // stall the toolkit; such a box gets a frame instead.
    if (bb.width * userX > MaxPictureSide || bb.height * userY > MaxPictureSide) {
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
    dc.SetUserScale(fx, fy);
    const double x = origin.x + (bb.x - origin.x) * userX / fx;
    const double y = origin.y + (bb.y - origin.y) * userY / fy;
    dc.DrawBitmap(bitmap, ToCoord(std::floor(x + 0.5)), ToCoord(std::floor(y + 0.5)), true);
    dc.SetUserScale(userX, userY);
}

void wxSFBitmapShape::DrawNormal(wxDC& dc)
{
    DrawPicture(dc);
    if (m_rescaleInProgress)
        DrawBox(dc, wxPen(wxColour(100, 100, 100), 1, wxPENSTYLE_DOT), *wxTRANSPARENT_BRUSH);
}

void wxSFBitmapShape::DrawHover(wxDC& dc)
{
    DrawPicture(dc);
    DrawBox(dc, wxPen(m_hoverColour, 1), *wxTRANSPARENT_BRUSH);
}

void wxSFBitmapShape::DrawHighlighted(wxDC& dc)
{
    DrawPicture(dc);
    DrawBox(dc, wxPen(m_hoverColour, 2), *wxTRANSPARENT_BRUSH);
}

void wxSFBitmapShape::DrawShadow(wxDC& dc)
{
    wxSFRectShape::DrawShadow(dc);
}
