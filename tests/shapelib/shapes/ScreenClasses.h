#pragma once

// Stand-ins for the classes a Mirvalo screen file holds, registering the same properties as
// the application's own classes do, so that shapelib's part of such files can be checked
// without the model library.

#include "shapelib/wxSFBitmapShape.h"
#include "shapelib/wxSFRectShape.h"
#include "shapelib/wxSFShapeBase.h"
#include "shapelib/wxSFTextShape.h"

class BitmapShape : public wxSFBitmapShape
{
public:
    BitmapShape() { AddStyle(sfsEMIT_EVENTS); }
    BitmapShape(const BitmapShape& other) : wxSFBitmapShape(other) {}
    XS_DECLARE_CLONABLE_CLASS(BitmapShape)
};

class TextShape : public wxSFTextShape
{
public:
    TextShape() { AddStyle(sfsEMIT_EVENTS); }
    TextShape(const TextShape& other) : wxSFTextShape(other) {}
    XS_DECLARE_CLONABLE_CLASS(TextShape)
};

class ButtonShape : public wxSFRectShape
{
public:
    ButtonShape();
    ButtonShape(const ButtonShape& other);
    XS_DECLARE_CLONABLE_CLASS(ButtonShape)

private:
    void Mark();
    int m_processEvents = 10;
    int m_offset = 0;
    wxBrush m_modificationFill;
    wxPen m_modificationBorder;
    wxString m_text;
    wxFont m_font;
    wxColour m_colour;
};

class CommonShapeData : public wxSFShapeBase
{
public:
    CommonShapeData();
    CommonShapeData(const CommonShapeData& other);
    XS_DECLARE_CLONABLE_CLASS(CommonShapeData)

    wxString m_name;
};

class ScreenChangeEvent : public wxSFShapeBase
{
public:
    ScreenChangeEvent();
    ScreenChangeEvent(const ScreenChangeEvent& other);
    XS_DECLARE_CLONABLE_CLASS(ScreenChangeEvent)

    int m_newScreenId = -1;
};

class BitmapChangeEvent : public wxSFShapeBase
{
public:
    BitmapChangeEvent();
    BitmapChangeEvent(const BitmapChangeEvent& other);
    XS_DECLARE_CLONABLE_CLASS(BitmapChangeEvent)

    wxString m_newPath;
    wxString m_oldPath;
};
