/*
 * Makes every TextShape built from nothing, from a position and text, or from a plain library text
 * shape emit shape events, and lists the two event kinds a text may carry.
 */
#include "model/TextShape.h"

#include "model/ShapeEventType.h"

XS_IMPLEMENT_CLONABLE_CLASS(TextShape, wxSFTextShape);

const int TextShape::EventTypes[] = {ShapeEventType::None, ShapeEventType::ScreenChange};
// Must equal the number of entries in EventTypes above; readers of the table trust this count.
const int TextShape::EventTypeCount = 2;

TextShape::TextShape()
{
    AddEmitEventsStyle();
}

TextShape::TextShape(const wxRealPoint& pos, const wxString& text, wxSFDiagramManager* manager)
    : wxSFTextShape(pos, text, manager)
{
    AddEmitEventsStyle();
}

TextShape::TextShape(const wxSFTextShape& source) : wxSFTextShape(source)
{
    AddEmitEventsStyle();
}

// Unlike the other constructors, this one adds no style and keeps whatever the base copy takes
// from the source.
TextShape::TextShape(const TextShape& source) : wxSFTextShape(source)
{
}

TextShape::~TextShape() = default;

void TextShape::AddEmitEventsStyle()
{
    AddStyle(sfsEMIT_EVENTS);
}
