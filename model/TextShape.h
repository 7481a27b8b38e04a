#ifndef MIRVALO_MODEL_TEXTSHAPE_H
#define MIRVALO_MODEL_TEXTSHAPE_H

#include "shapelib/wxSFTextShape.h"

// A text on a screen; text, font and colour are shapelib's. Every instance emits shape
// events.
class TextShape : public wxSFTextShape
{
public:
    XS_DECLARE_CLONABLE_CLASS(TextShape)

    // The events a text shape may carry (ShapeEventType), in the order offered to the user.
    static const int EventTypes[];
    static const int EventTypeCount;

    TextShape();
    TextShape(const wxRealPoint& pos, const wxString& text, wxSFDiagramManager* manager);
    explicit TextShape(const wxSFTextShape& source);
    TextShape(const TextShape& source);
    ~TextShape() override;

    void AddEmitEventsStyle();
};

#endif
