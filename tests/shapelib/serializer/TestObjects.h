#pragma once

#include "shapelib/wxXmlSerializer.h"

// Objects for the serializer tests: one member of every stored kind, and a plain named node.

class xsTestNode : public xsSerializable
{
public:
    xsTestNode();
    explicit xsTestNode(const wxString& name);
    xsTestNode(const xsTestNode& other);

    wxString m_sName;

    XS_DECLARE_CLONABLE_CLASS(xsTestNode)

private:
    void MarkSerializableDataMembers();
};

enum xsTestAlign
{
    alignNONE = 0,
    alignLEFT = 1,
    alignCENTER = 2
};

class xsTestAllTypes : public xsSerializable
{
public:
    xsTestAllTypes();
    xsTestAllTypes(const xsTestAllTypes& other);
    ~xsTestAllTypes() override;

    wxString m_sText;
    wxString m_sTextWithDefault;
    wxChar m_cChar;
    int m_nInt;
    long m_nLong;
    float m_fFloat;
    double m_dDouble;
    bool m_fBool;
    wxPoint m_point;
    wxSize m_size;
    wxRealPoint m_realPoint;
    wxColour m_colour;
    wxPen m_pen;
    wxBrush m_brush;
    wxFont m_font;
    wxArrayString m_arrStrings;
    xsTestAlign m_nAlign;
    SerializableList m_lstObjects;
    xsSerializable* m_pDynamic;
    xsTestNode m_static;

    XS_DECLARE_CLONABLE_CLASS(xsTestAllTypes)

private:
    void MarkSerializableDataMembers();
};

// Writes an extra element after its properties and reads it back.
class xsTestCustom : public xsTestNode
{
public:
    wxString m_sExtra;

protected:
    wxXmlNode* Serialize(wxXmlNode* node) override;
    bool Deserialize(wxXmlNode* node) override;

    XS_DECLARE_CLONABLE_CLASS(xsTestCustom)
};

// A class that is known to wx but is no serializable object.
class xsTestNotSerializable : public wxObject
{
    wxDECLARE_DYNAMIC_CLASS(xsTestNotSerializable);
};
