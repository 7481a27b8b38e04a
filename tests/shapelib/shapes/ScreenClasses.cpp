/*
 * Registers each serializable class of a screen file with the class factory, naming its base, and
 * binds its fields to named properties so that reading a file fills them and writing stores them.
 * Every constructor, default and copy alike, registers the properties again against its own
 * members, so that each property points at this object's fields and not at those of the source.
 * The copy constructors copy the field values first and register afterwards. ButtonShape keeps its
 * property list in Mark, called by both of its constructors; the other classes repeat their
 * AddProperty calls in each constructor.
 */
#include "ScreenClasses.h"

XS_IMPLEMENT_CLONABLE_CLASS(BitmapShape, wxSFBitmapShape);
XS_IMPLEMENT_CLONABLE_CLASS(TextShape, wxSFTextShape);
XS_IMPLEMENT_CLONABLE_CLASS(ButtonShape, wxSFRectShape);
XS_IMPLEMENT_CLONABLE_CLASS(CommonShapeData, wxSFShapeBase);
XS_IMPLEMENT_CLONABLE_CLASS(ScreenChangeEvent, wxSFShapeBase);
XS_IMPLEMENT_CLONABLE_CLASS(BitmapChangeEvent, wxSFShapeBase);

// The modification fill and border start as a blue diagonal hatch and a one-pixel blue pen; Mark
// later records exactly these values as their default strings.
ButtonShape::ButtonShape()
    : m_modificationFill(*wxBLUE, wxBRUSHSTYLE_BDIAGONAL_HATCH), m_modificationBorder(*wxBLUE, 1)
{
    SetFill(*wxTRANSPARENT_BRUSH);
    SetBorder(*wxTRANSPARENT_PEN);
    // Mark has to run after the members are initialised, because it reads the current brush and
    // pen to build their default strings.
    Mark();
}

// Every field is copied before Mark runs, so the defaults Mark records for the brush and pen are
// the source's values, which are not necessarily blue.
ButtonShape::ButtonShape(const ButtonShape& other)
    : wxSFRectShape(other), m_processEvents(other.m_processEvents), m_offset(other.m_offset),
      m_modificationFill(other.m_modificationFill),
      m_modificationBorder(other.m_modificationBorder), m_text(other.m_text), m_font(other.m_font),
      m_colour(other.m_colour)
{
    Mark();
}

void ButtonShape::Mark()
{
    // The default strings 10 and 0 match the values m_processEvents and m_offset start with in the
    // class.
    AddProperty(new xsProperty(&m_processEvents, wxT("int"), wxT("process_events"),
                               xsIntPropIO::ToString(10)));
    AddProperty(new xsProperty(&m_offset, wxT("int"), wxT("offset"), xsIntPropIO::ToString(0)));
    AddProperty(new xsProperty(&m_modificationFill, wxT("brush"), wxT("modification_fill"),
                               xsBrushPropIO::ToString(m_modificationFill)));
    AddProperty(new xsProperty(&m_modificationBorder, wxT("pen"), wxT("modification_border"),
                               xsPenPropIO::ToString(m_modificationBorder)));
    // Colour, text and font are registered with an empty default string, unlike the brush and pen.
    AddProperty(new xsProperty(&m_colour, wxT("colour"), wxT("button-color"), wxEmptyString));
    AddProperty(new xsProperty(&m_text, wxT("string"), wxT("button-text"), wxEmptyString));
    AddProperty(new xsProperty(&m_font, wxT("font"), wxT("button-font"), wxEmptyString));
}

CommonShapeData::CommonShapeData()
{
    AddProperty(new xsProperty(&m_name, wxT("string"), wxT("shape-name"), wxEmptyString));
}

CommonShapeData::CommonShapeData(const CommonShapeData& other)
    : wxSFShapeBase(other), m_name(other.m_name)
{
    AddProperty(new xsProperty(&m_name, wxT("string"), wxT("shape-name"), wxEmptyString));
}

// The default string is empty even though m_newScreenId starts at -1.
ScreenChangeEvent::ScreenChangeEvent()
{
    AddProperty(new xsProperty(&m_newScreenId, wxT("int"), wxT("new-screen-id"), wxEmptyString));
}

ScreenChangeEvent::ScreenChangeEvent(const ScreenChangeEvent& other)
    : wxSFShapeBase(other), m_newScreenId(other.m_newScreenId)
{
    AddProperty(new xsProperty(&m_newScreenId, wxT("int"), wxT("new-screen-id"), wxEmptyString));
}

BitmapChangeEvent::BitmapChangeEvent()
{
    AddProperty(new xsProperty(&m_oldPath, wxT("string"), wxT("old-bitmap-path"), wxEmptyString));
    AddProperty(new xsProperty(&m_newPath, wxT("string"), wxT("new-bitmap-path"), wxEmptyString));
}

// The initialiser lists m_newPath first, which is also the order the header declares them in; the
// properties are still registered old path first, as in the default constructor.
BitmapChangeEvent::BitmapChangeEvent(const BitmapChangeEvent& other)
    : wxSFShapeBase(other), m_newPath(other.m_newPath), m_oldPath(other.m_oldPath)
{
    AddProperty(new xsProperty(&m_oldPath, wxT("string"), wxT("old-bitmap-path"), wxEmptyString));
    AddProperty(new xsProperty(&m_newPath, wxT("string"), wxT("new-bitmap-path"), wxEmptyString));
}
