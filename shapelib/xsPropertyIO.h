#ifndef MIRVALO_SHAPELIB_XSPROPERTYIO_H
#define MIRVALO_SHAPELIB_XSPROPERTYIO_H

#include "shapelib/xsProperty.h"

#include <wx/xml/xml.h>

#include <cstdint>
#include <string>

// Reads and writes one kind of property value. Simple kinds are stored as the text of one
// <property name="KEY" type="TYPE"> element; containers and objects as child elements.
class xsPropertyIO : public wxObject
{
public:
    ~xsPropertyIO() override = default;

    // Takes the value from the property's element. A text that does not parse leaves the
    // member as it was; false only when the content cannot be taken at all (an object of a
    // class this program does not know), which makes the whole read fail.
    virtual bool Read(xsProperty* property, wxXmlNode* source) = 0;
    // Appends the property's element to target, unless the value's text equals the
    // property's default text (containers: unless empty).
    virtual void Write(xsProperty* property, wxXmlNode* target) = 0;
    virtual wxString GetValueStr(xsProperty* property) = 0;
    virtual void SetValueStr(xsProperty* property, const wxString& valstr) = 0;
    // Gives the member the value that Write() leaves out: the default text, parsed (a default
    // text that is no value of the type, such as the empty text of a number, leaves the
    // member as it is, since such a value is never left out). A reader calls it for every
    // property before it reads the element, so a property a file leaves out gets the value
    // the writer compared against.
    virtual void SetDefaultValue(xsProperty* property);
    // What Write() would add, as XML text on a new line at indent. The base renders the
    // nodes Write() builds; handlers with a text form write the text directly.
    virtual void WriteText(xsProperty* property, std::string& out, int indent);

    // Appends <name>value</name> to parent and returns it.
    static wxXmlNode* AddPropertyNode(wxXmlNode* parent, const wxString& name,
                                      const wxString& value, wxXmlNodeType type = wxXML_TEXT_NODE);

    // The text of a simple element; empty when it has none.
    static const wxString& GetNodeText(const wxXmlNode* node);

protected:
    // Adds the name and type attributes of the property to its element.
    static void AppendPropertyType(xsProperty* source, wxXmlNode* target);
    // Appends <property name type>text</property> unless text equals the default text.
    static void WriteSimple(xsProperty* property, wxXmlNode* target, const wxString& text);
    static void WriteSimpleText(xsProperty* property, std::string& out, int indent,
                                const wxString& text);
    // The same for a text of printable ASCII without XML-special characters (numbers).
    static void WriteAsciiText(xsProperty* property, std::string& out, int indent, const char* text,
                               size_t length);
};

// The members of a handler for values with a text form. ToString gives the stored text;
// Parse converts a stored text and says whether it was valid; FromString is Parse with a
// fallback value.
#define XS_DECLARE_IO_MEMBERS(datatype, cls)                                                       \
public:                                                                                            \
    bool Read(xsProperty* property, wxXmlNode* source) override;                                   \
    void Write(xsProperty* property, wxXmlNode* target) override;                                  \
    wxString GetValueStr(xsProperty* property) override;                                           \
    void SetValueStr(xsProperty* property, const wxString& valstr) override;                       \
    void WriteText(xsProperty* property, std::string& out, int indent) override;                   \
    static wxString ToString(const datatype& value);                                               \
    static datatype FromString(const wxString& value);                                             \
    static bool Parse(const wxString& text, datatype& value);                                      \
    static cls& Get();

#define XS_DECLARE_IO_HANDLER(datatype, cls)                                                       \
    class cls : public xsPropertyIO                                                                \
    {                                                                                              \
        XS_DECLARE_IO_MEMBERS(datatype, cls)                                                       \
    };

// The generic members of such a handler, built on ToString and Parse.
#define XS_DEFINE_IO_HANDLER(datatype, cls)                                                        \
    XS_DEFINE_IO_HANDLER_COMMON(, datatype, cls)                                                   \
    void cls::WriteText(xsProperty* property, std::string& out, int indent)                        \
    {                                                                                              \
        WriteSimpleText(property, out, indent,                                                     \
                        ToString(*static_cast<datatype*>(property->m_pSourceVariable)));           \
    }

// The members that do not depend on how the text is written; head is what each definition
// starts with (a template head for the members of a class template).
#define XS_DEFINE_IO_HANDLER_COMMON(head, datatype, cls)                                           \
    head bool cls::Read(xsProperty* property, wxXmlNode* source)                                   \
    {                                                                                              \
        Parse(GetNodeText(source), *static_cast<datatype*>(property->m_pSourceVariable));          \
        return true;                                                                               \
    }                                                                                              \
    head void cls::Write(xsProperty* property, wxXmlNode* target)                                  \
    {                                                                                              \
        WriteSimple(property, target,                                                              \
                    ToString(*static_cast<datatype*>(property->m_pSourceVariable)));               \
    }                                                                                              \
    head wxString cls::GetValueStr(xsProperty* property)                                           \
    {                                                                                              \
        return ToString(*static_cast<datatype*>(property->m_pSourceVariable));                     \
    }                                                                                              \
    head void cls::SetValueStr(xsProperty* property, const wxString& valstr)                       \
    {                                                                                              \
        Parse(valstr, *static_cast<datatype*>(property->m_pSourceVariable));                       \
    }                                                                                              \
    head cls& cls::Get()                                                                           \
    {                                                                                              \
        static cls instance;                                                                       \
        return instance;                                                                           \
    }

XS_DECLARE_IO_HANDLER(wxString, xsStringPropIO)
XS_DECLARE_IO_HANDLER(wxChar, xsCharPropIO)
XS_DECLARE_IO_HANDLER(bool, xsBoolPropIO)
XS_DECLARE_IO_HANDLER(wxPoint, xsPointPropIO)
XS_DECLARE_IO_HANDLER(wxSize, xsSizePropIO)
XS_DECLARE_IO_HANDLER(wxRealPoint, xsRealPointPropIO)
XS_DECLARE_IO_HANDLER(wxColour, xsColourPropIO)
XS_DECLARE_IO_HANDLER(wxPen, xsPenPropIO)
XS_DECLARE_IO_HANDLER(wxBrush, xsBrushPropIO)
XS_DECLARE_IO_HANDLER(wxFont, xsFontPropIO)

// The number kinds: decimal integers; float and double with six decimals and '.', whatever
// the locale, and NAN and INF for the values without a number form. Only the
// instantiations below exist.
template <typename T>
class xsNumberPropIO : public xsPropertyIO
{
    XS_DECLARE_IO_MEMBERS(T, xsNumberPropIO)
};

extern template class xsNumberPropIO<int>;
extern template class xsNumberPropIO<long>;
extern template class xsNumberPropIO<float>;
extern template class xsNumberPropIO<double>;

using xsIntPropIO = xsNumberPropIO<int>;
using xsLongPropIO = xsNumberPropIO<long>;
using xsFloatPropIO = xsNumberPropIO<float>;
using xsDoublePropIO = xsNumberPropIO<double>;

// <item>TEXT</item> per element; ToString joins the elements with '|'.
class xsArrayStringPropIO : public xsPropertyIO
{
public:
    bool Read(xsProperty* property, wxXmlNode* source) override;
    void Write(xsProperty* property, wxXmlNode* target) override;
    wxString GetValueStr(xsProperty* property) override;
    void SetValueStr(xsProperty* property, const wxString& valstr) override;
    static wxString ToString(const wxArrayString& value);
    static wxArrayString FromString(const wxString& value);
    static xsArrayStringPropIO& Get();
};

// One nested <object> per list item (the items' own children are not written). Reading
// empties the list (deleting its items) and creates one object per element.
class xsListSerializablePropIO : public xsPropertyIO
{
public:
    bool Read(xsProperty* property, wxXmlNode* source) override;
    void Write(xsProperty* property, wxXmlNode* target) override;
    wxString GetValueStr(xsProperty* property) override;
    void SetValueStr(xsProperty* property, const wxString& valstr) override;
    // An empty list is left out: the list is emptied.
    void SetDefaultValue(xsProperty* property) override;
    static wxString ToString(const SerializableList& value);
    static xsListSerializablePropIO& Get();
};

// A pointer to an owned object: one nested <object>, written only when the pointer is set.
// Reading creates a new object of the stored class, replacing (and deleting) the old one.
class xsDynObjPropIO : public xsPropertyIO
{
public:
    bool Read(xsProperty* property, wxXmlNode* source) override;
    void Write(xsProperty* property, wxXmlNode* target) override;
    wxString GetValueStr(xsProperty* property) override;
    void SetValueStr(xsProperty* property, const wxString& valstr) override;
    // A null pointer is left out: the object is deleted.
    void SetDefaultValue(xsProperty* property) override;
    static wxString ToString(xsSerializable* value);
    static xsDynObjPropIO& Get();
};

// A pointer to an existing object: reading fills that object, it creates none.
class xsDynNCObjPropIO : public xsPropertyIO
{
public:
    bool Read(xsProperty* property, wxXmlNode* source) override;
    void Write(xsProperty* property, wxXmlNode* target) override;
    wxString GetValueStr(xsProperty* property) override;
    void SetValueStr(xsProperty* property, const wxString& valstr) override;
    static wxString ToString(xsSerializable* value);
    static xsDynNCObjPropIO& Get();
};

// An embedded object: always written, read into the member itself.
class xsStaticObjPropIO : public xsPropertyIO
{
public:
    bool Read(xsProperty* property, wxXmlNode* source) override;
    void Write(xsProperty* property, wxXmlNode* target) override;
    wxString GetValueStr(xsProperty* property) override;
    void SetValueStr(xsProperty* property, const wxString& valstr) override;
    static wxString ToString(const xsSerializable& value);
    static xsStaticObjPropIO& Get();
};

// An enumeration stored as "long": written as its plain number, read from the low 32 bits
// of the stored number.
template <typename E>
class xsEnumPropIO : public xsPropertyIO
{
public:
    bool Read(xsProperty* property, wxXmlNode* source) override
    {
        SetValueStr(property, GetNodeText(source));
        return true;
    }
    void Write(xsProperty* property, wxXmlNode* target) override
    {
        WriteSimple(property, target, GetValueStr(property));
    }
    void WriteText(xsProperty* property, std::string& out, int indent) override
    {
        WriteSimpleText(property, out, indent, GetValueStr(property));
    }
    wxString GetValueStr(xsProperty* property) override
    {
        return xsLongPropIO::ToString(
            static_cast<long>(*static_cast<E*>(property->m_pSourceVariable)));
    }
    void SetValueStr(xsProperty* property, const wxString& valstr) override
    {
        wxLongLong_t value = 0;
        if (valstr.ToLongLong(&value)) {
            const auto low = static_cast<std::int32_t>(
                static_cast<std::uint32_t>(static_cast<unsigned long long>(value) & 0xffffffffULL));
            *static_cast<E*>(property->m_pSourceVariable) = static_cast<E>(low);
        }
    }
    static xsEnumPropIO& Get()
    {
        static xsEnumPropIO instance;
        return instance;
    }
};

template <typename E, typename std::enable_if<std::is_enum<E>::value, int>::type>
xsProperty::xsProperty(E* src, const wxString& field, E def)
    : xsProperty(src, wxT("long"), field, xsLongPropIO::ToString(static_cast<long>(def)),
                 &xsEnumPropIO<E>::Get())
{
}

#endif
