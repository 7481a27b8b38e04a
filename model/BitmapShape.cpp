#include "model/BitmapShape.h"

#include "model/ShapeEventType.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

XS_IMPLEMENT_CLONABLE_CLASS(BitmapShape, wxSFBitmapShape);

wxString BitmapShape::BaseDirectory = wxGetCwd();

const int BitmapShape::EventTypes[] = {ShapeEventType::None, ShapeEventType::ScreenChange,
                                       ShapeEventType::BitmapChange};
const int BitmapShape::EventTypeCount = 3;

BitmapShape::BitmapShape()
{
    AddEmitEventsStyle();
}

BitmapShape::BitmapShape(const wxRealPoint& pos, const wxString& bitmapPath,
                         wxSFDiagramManager* manager)
    : wxSFBitmapShape(pos, bitmapPath, manager)
{
    AddEmitEventsStyle();
}

BitmapShape::BitmapShape(const BitmapShape& source) : wxSFBitmapShape(source)
{
    AddEmitEventsStyle();
}

BitmapShape::~BitmapShape() = default;

void BitmapShape::AddEmitEventsStyle()
{
    AddStyle(sfsEMIT_EVENTS);
}

bool BitmapShape::CreateFromFile(const wxString& path, wxBitmapType type)
{
    // A missing picture shows the placeholder; the user sees that, not a log window.
    wxLogNull noLog;
    bool loaded;
    if (path.empty()) {
        // Made relative, an empty path would turn into "./" and name the base directory.
        loaded = wxSFBitmapShape::CreateFromFile(path, type);
        m_bitmapPath.clear();
    } else {
        wxFileName fileName(path);
        fileName.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE,
                           BaseDirectory, wxPATH_NATIVE);
        loaded = wxSFBitmapShape::CreateFromFile(fileName.GetFullPath(wxPATH_NATIVE), type);
        fileName.MakeRelativeTo(BaseDirectory, wxPATH_NATIVE);
        m_bitmapPath = fileName.GetFullPath(wxPATH_NATIVE);
    }
    if (GetParentCanvas()) {
        const wxRect box = GetBoundingBox();
        RescaleImage(wxRealPoint(box.GetWidth(), box.GetHeight()));
    }
    return loaded;
}

void BitmapShape::ReloadBitmap(const wxString& path)
{
    const wxRealPoint size = GetRectSize();
    CreateFromFile(path, wxBITMAP_TYPE_ANY);
    const wxRealPoint picture = GetRectSize();
    if (picture.x > 0 && picture.y > 0) {
        // Children keep their places: the rectangle ends at its old size again, so scaling
        // them would move them a little further on every reload.
        Scale(size.x / picture.x, size.y / picture.y, sfWITHOUTCHILDREN);
    }
    SetRectSize(size);
}
