#ifndef MIRVALO_SHAPELIB_XSPROPERTY_H
#define MIRVALO_SHAPELIB_XSPROPERTY_H

#include <wx/brush.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/list.h>
#include <wx/pen.h>
#include <wx/string.h>
#include <wx/variant.h>

#include <type_traits>

class xsSerializable;
class xsPropertyIO;
class SerializableList;

// One serialized member of an xsSerializable: where the value lives, under which key and
// data-type name it is stored, and the text of its default value (a value whose text equals
// the default is not written).
class xsProperty : public wxObject
{
public:
    xsProperty();
    // Generic form: the data-type name selects the handler ("int", "string", "colour", ...).
    // Give all four arguments: with three, a typed form below may take the call.
    xsProperty(void* src, const wxString& type, const wxString& field,
               const wxString& def = wxEmptyString);
    // As above, with an explicit handler that overrides the one registered for the type name.
    xsProperty(void* src, const wxString& type, const wxString& field, const wxString& def,
               xsPropertyIO* handler);

    // Typed forms: the data-type name follows from the member's type and the default value
    // is converted with that type's text form.
    xsProperty(bool* src, const wxString& field);
    xsProperty(bool* src, const wxString& field, bool def);
    xsProperty(long* src, const wxString& field);
    xsProperty(long* src, const wxString& field, long def);
    xsProperty(int* src, const wxString& field);
    xsProperty(int* src, const wxString& field, int def);
    xsProperty(double* src, const wxString& field);
    xsProperty(double* src, const wxString& field, double def);
    xsProperty(float* src, const wxString& field);
    xsProperty(float* src, const wxString& field, float def);
    xsProperty(wxString* src, const wxString& field);
    xsProperty(wxString* src, const wxString& field, const wxString& def);
    xsProperty(wxChar* src, const wxString& field);
    xsProperty(wxChar* src, const wxString& field, wxChar def);
    xsProperty(wxPoint* src, const wxString& field);
    xsProperty(wxPoint* src, const wxString& field, const wxPoint& def);
    xsProperty(wxRealPoint* src, const wxString& field);
    xsProperty(wxRealPoint* src, const wxString& field, const wxRealPoint& def);
    xsProperty(wxSize* src, const wxString& field);
    xsProperty(wxSize* src, const wxString& field, const wxSize& def);
    xsProperty(wxBrush* src, const wxString& field);
    xsProperty(wxBrush* src, const wxString& field, const wxBrush& def);
    xsProperty(wxPen* src, const wxString& field);
    xsProperty(wxPen* src, const wxString& field, const wxPen& def);
    xsProperty(wxFont* src, const wxString& field);
    xsProperty(wxFont* src, const wxString& field, const wxFont& def);
    xsProperty(wxColour* src, const wxString& field);
    xsProperty(wxColour* src, const wxString& field, const wxColour& def);
    xsProperty(wxArrayString* src, const wxString& field);
    xsProperty(SerializableList* src, const wxString& field);
    // An embedded object ("serializablestatic") and an owned pointer ("serializabledynamic").
    xsProperty(xsSerializable* src, const wxString& field);
    xsProperty(xsSerializable** src, const wxString& field);

    // An enumeration member is stored under the data-type name "long" as its plain number;
    // on reading only the low 32 bits of the stored number count, so files that carry other
    // data in the high half still give the right value.
    template <typename E, typename std::enable_if<std::is_enum<E>::value, int>::type = 0>
    xsProperty(E* src, const wxString& field, E def);

    xsProperty(const xsProperty& other);
    xsProperty& operator=(const xsProperty&) = delete;
    ~xsProperty() override;

    // The handler that reads and writes this property: the explicit one, else the one
    // registered for the data-type name (null when there is none).
    xsPropertyIO* GetIOHandler() const;

    wxString ToString() const;
    void FromString(const wxString& val);
    // Only for int, long, bool, double, float, char, string and arraystring; null otherwise.
    wxVariant ToVariant() const;

    bool& AsBool();
    int& AsInt();
    long& AsLong();
    float& AsFloat();
    double& AsDouble();
    wxChar& AsChar();
    wxString& AsString();
    wxSize& AsSize();
    wxPoint& AsPoint();
    wxRealPoint& AsRealPoint();
    wxBrush& AsBrush();
    wxPen& AsPen();
    wxFont& AsFont();
    wxColour& AsColour();
    wxArrayString& AsStringArray();
    SerializableList& AsSerializableList();
    xsSerializable& AsSerializableStatic();
    xsSerializable*& AsSerializableDynamic();

    void* m_pSourceVariable;
    // Every object registers its properties anew, with few distinct names, types and
    // defaults: the texts live once, in a table shared by all properties (see Shared()), and
    // are never changed.
    const wxString& m_sFieldName;
    const wxString& m_sDataType;
    const wxString& m_sDefaultValueStr;
    bool m_fSerialize;

private:
    friend class xsSerializable;

    // A property of an object, made from the description its objects share: the texts
    // are the shared ones already.
    xsProperty(void* src, const wxString& sharedType, const wxString& sharedField,
               const wxString& sharedDef, xsPropertyIO* handler, bool serialize);

    // The one lasting copy of text. Used, like the rest of the serializer, from one thread.
    static const wxString& Shared(const wxString& text);

    mutable xsPropertyIO* m_pIOHandler;
    bool m_fExplicitHandler;

    wxDECLARE_DYNAMIC_CLASS(xsProperty);
};

WX_DECLARE_LIST(xsProperty, PropertyList);

#include "shapelib/xsPropertyIO.h"

#endif
