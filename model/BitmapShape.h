#ifndef MIRVALO_MODEL_BITMAPSHAPE_H
#define MIRVALO_MODEL_BITMAPSHAPE_H

#include "shapelib/wxSFBitmapShape.h"

// A picture on a screen. Its path is kept relative to BaseDirectory so that a project can be
// moved as a whole; every instance emits shape events.
class BitmapShape : public wxSFBitmapShape
{
public:
    XS_DECLARE_CLONABLE_CLASS(BitmapShape)

    // The directory picture paths are relative to: the working directory at start-up, then
    // the directory of the project last created or opened.
    static wxString BaseDirectory;

    // The events a bitmap shape may carry (ShapeEventType), in the order offered to the user.
    static const int EventTypes[];
    static const int EventTypeCount;

    BitmapShape();
    BitmapShape(const wxRealPoint& pos, const wxString& bitmapPath, wxSFDiagramManager* manager);
    BitmapShape(const BitmapShape& source);
    ~BitmapShape() override;

    // Loads the picture at `path` (relative paths are taken against BaseDirectory) and stores
    // the path relative to BaseDirectory, also when the picture cannot be loaded. An empty path
    // stays empty.
    bool CreateFromFile(const wxString& path, wxBitmapType type = wxBITMAP_TYPE_ANY);

    // Loads the picture again and shows it at the shape's current size.
    void ReloadBitmap(const wxString& path);

    void AddEmitEventsStyle();
};

#endif
