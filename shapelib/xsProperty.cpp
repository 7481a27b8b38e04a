/*
 * Binds a pointer to a member variable to a data-type name, a field name and a default value text,
 * so the serializer can turn the variable into text and back. Conversion goes through an
 * xsPropertyIO handler: one given at construction, or one looked up by data-type name in the
 * serializer's registry on first use and cached. The typed constructors pick the type name and
 * turn their default into text with that type's IO class. Names are interned through Shared, and
 * the As accessors and ToVariant give typed access to the bound variable.
 */
#include "shapelib/xsProperty.h"

#include "shapelib/wxXmlSerializer.h"
#include "shapelib/xsPropertyIO.h"
#include "shapelib/xsSerializable.h"

#include <wx/listimpl.cpp>

#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>

// Emits the implementation of the PropertyList container declared in the header; it needs
// wx/listimpl.cpp included above.
WX_DEFINE_LIST(PropertyList);

wxIMPLEMENT_DYNAMIC_CLASS(xsProperty, wxObject);

// An unbound placeholder: no source variable, "Undefined" names and m_fSerialize false.
xsProperty::xsProperty()
    : m_pSourceVariable(nullptr), m_sFieldName(Shared(wxT("Undefined"))),
      m_sDataType(Shared(wxT("Undefined"))), m_sDefaultValueStr(Shared(wxEmptyString)),
      m_fSerialize(false), m_pIOHandler(nullptr), m_fExplicitHandler(false)
{
}

// No handler is stored, so GetIOHandler later finds one by type. m_fExplicitHandler stays false,
// which keeps ToVariant working.
xsProperty::xsProperty(void* src, const wxString& type, const wxString& field, const wxString& def)
    : m_pSourceVariable(src), m_sFieldName(Shared(field)), m_sDataType(Shared(type)),
      m_sDefaultValueStr(Shared(def)), m_fSerialize(true), m_pIOHandler(nullptr),
      m_fExplicitHandler(false)
{
}

// A non-null handler overrides the lookup by type name and sets m_fExplicitHandler, which makes
// ToVariant return an empty variant.
xsProperty::xsProperty(void* src, const wxString& type, const wxString& field, const wxString& def,
                       xsPropertyIO* handler)
    : m_pSourceVariable(src), m_sFieldName(Shared(field)), m_sDataType(Shared(type)),
      m_sDefaultValueStr(Shared(def)), m_fSerialize(true), m_pIOHandler(handler),
      m_fExplicitHandler(handler != nullptr)
{
}

// The strings are stored as given and not passed through Shared, unlike the other constructors.
xsProperty::xsProperty(void* src, const wxString& sharedType, const wxString& sharedField,
                       const wxString& sharedDef, xsPropertyIO* handler, bool serialize)
    : m_pSourceVariable(src), m_sFieldName(sharedField), m_sDataType(sharedType),
      m_sDefaultValueStr(sharedDef), m_fSerialize(serialize), m_pIOHandler(handler),
      m_fExplicitHandler(handler != nullptr)
{
}

// The default text comes from the same IO class's ToString that the handler writes with, so a
// stored value can be compared with it as text. Without def the default text is empty.
#define XS_TYPED_PROPERTY(ctype, type, io)                                                         \
    xsProperty::xsProperty(ctype* src, const wxString& field)                                      \
        : xsProperty(src, wxT(type), field, wxEmptyString)                                         \
    {                                                                                              \
    }                                                                                              \
    xsProperty::xsProperty(ctype* src, const wxString& field, const ctype& def)                    \
        : xsProperty(src, wxT(type), field, io::ToString(def))                                     \
    {                                                                                              \
    }

// Same as XS_TYPED_PROPERTY, but the default is taken by value, for scalar types.
#define XS_TYPED_PROPERTY_BYVALUE(ctype, type, io)                                                 \
    xsProperty::xsProperty(ctype* src, const wxString& field)                                      \
        : xsProperty(src, wxT(type), field, wxEmptyString)                                         \
    {                                                                                              \
    }                                                                                              \
    xsProperty::xsProperty(ctype* src, const wxString& field, ctype def)                           \
        : xsProperty(src, wxT(type), field, io::ToString(def))                                     \
    {                                                                                              \
    }

XS_TYPED_PROPERTY_BYVALUE(bool, "bool", xsBoolPropIO)
XS_TYPED_PROPERTY_BYVALUE(long, "long", xsLongPropIO)
XS_TYPED_PROPERTY_BYVALUE(int, "int", xsIntPropIO)
XS_TYPED_PROPERTY_BYVALUE(double, "double", xsDoublePropIO)
XS_TYPED_PROPERTY_BYVALUE(float, "float", xsFloatPropIO)
XS_TYPED_PROPERTY_BYVALUE(wxChar, "char", xsCharPropIO)
XS_TYPED_PROPERTY(wxString, "string", xsStringPropIO)
XS_TYPED_PROPERTY(wxPoint, "point", xsPointPropIO)
XS_TYPED_PROPERTY(wxRealPoint, "realpoint", xsRealPointPropIO)
XS_TYPED_PROPERTY(wxSize, "size", xsSizePropIO)
XS_TYPED_PROPERTY(wxBrush, "brush", xsBrushPropIO)
XS_TYPED_PROPERTY(wxPen, "pen", xsPenPropIO)
XS_TYPED_PROPERTY(wxFont, "font", xsFontPropIO)
XS_TYPED_PROPERTY(wxColour, "colour", xsColourPropIO)

xsProperty::xsProperty(wxArrayString* src, const wxString& field)
    : xsProperty(src, wxT("arraystring"), field, wxEmptyString)
{
}

// These type names only select handlers; the source pointer is kept untyped, like every other
// property.
xsProperty::xsProperty(SerializableList* src, const wxString& field)
    : xsProperty(src, wxT("listserializable"), field, wxEmptyString)
{
}

xsProperty::xsProperty(xsSerializable* src, const wxString& field)
    : xsProperty(src, wxT("serializablestatic"), field, wxEmptyString)
{
}

// Binds the pointer variable itself (a pointer to a pointer), so reading can replace the object it
// points to.
xsProperty::xsProperty(xsSerializable** src, const wxString& field)
    : xsProperty(src, wxT("serializabledynamic"), field, wxEmptyString)
{
}

xsProperty::xsProperty(const xsProperty& other)
    : wxObject(), m_pSourceVariable(other.m_pSourceVariable), m_sFieldName(other.m_sFieldName),
      m_sDataType(other.m_sDataType), m_sDefaultValueStr(other.m_sDefaultValueStr),
      m_fSerialize(other.m_fSerialize), m_pIOHandler(other.m_pIOHandler),
      m_fExplicitHandler(other.m_fExplicitHandler)
{
}

xsProperty::~xsProperty() = default;

const wxString& xsProperty::Shared(const wxString& text)
{
    // Hashes the wide-character content, so equal texts hash alike whatever their storage.
    struct Hash
    {
        size_t operator()(const wxString& s) const
        {
            return std::hash<std::wstring_view>()(std::wstring_view(s.wc_str(), s.length()));
        }
    };
    // Never freed: properties of static objects may outlive any table destroyed at exit.
    // The set's nodes do not move, so a reference to an element stays valid.
    static auto* table = new std::unordered_set<wxString, Hash>();
    // insert leaves the set unchanged when an equal text is already there and returns the stored
    // element, so every caller passing the same text gets a reference to one string.
    return *table->insert(text).first;
}

xsPropertyIO* xsProperty::GetIOHandler() const
{
    // A null result is not cached, so a handler registered later is still found on the next call.
    if (!m_pIOHandler)
        m_pIOHandler = wxXmlSerializer::GetPropertyIOHandler(m_sDataType);
    return m_pIOHandler;
}

wxString xsProperty::ToString() const
{
    xsPropertyIO* io = GetIOHandler();
    // An empty string when no handler exists for the data type. The const_cast is there because
    // GetValueStr takes a non-const property.
    return io ? io->GetValueStr(const_cast<xsProperty*>(this)) : wxString();
}

void xsProperty::FromString(const wxString& val)
{
    // Without a handler the value is left unchanged.
    if (xsPropertyIO* io = GetIOHandler())
        io->SetValueStr(this, val);
}

wxVariant xsProperty::ToVariant() const
{
    // An explicit handler may use its own text form, so no typed variant is built from the type
    // name.
    if (!m_pSourceVariable || m_fExplicitHandler)
        return wxVariant();
    const wxString& t = m_sDataType;
    // int is widened to long and float to double, as wxVariant holds those wider types. Types with
    // no case here, such as point or colour, give an empty variant.
    if (t == wxT("int"))
        return wxVariant(static_cast<long>(*static_cast<int*>(m_pSourceVariable)), m_sFieldName);
    if (t == wxT("long"))
        return wxVariant(*static_cast<long*>(m_pSourceVariable), m_sFieldName);
    if (t == wxT("bool"))
        return wxVariant(*static_cast<bool*>(m_pSourceVariable), m_sFieldName);
    if (t == wxT("double"))
        return wxVariant(*static_cast<double*>(m_pSourceVariable), m_sFieldName);
    if (t == wxT("float"))
        return wxVariant(static_cast<double>(*static_cast<float*>(m_pSourceVariable)),
                         m_sFieldName);
    if (t == wxT("char"))
        return wxVariant(wxUniChar(*static_cast<wxChar*>(m_pSourceVariable)), m_sFieldName);
    if (t == wxT("string"))
        return wxVariant(*static_cast<wxString*>(m_pSourceVariable), m_sFieldName);
    if (t == wxT("arraystring"))
        return wxVariant(*static_cast<wxArrayString*>(m_pSourceVariable), m_sFieldName);
    return wxVariant();
}

// The type check is only a wxASSERT_MSG, so it takes effect only in builds where wx assertions are
// enabled. The cast then trusts m_sDataType.
#define XS_AS(ret, name, type)                                                                     \
    ret& xsProperty::name()                                                                        \
    {                                                                                              \
        wxASSERT_MSG(m_sDataType == wxT(type), wxT("Property type mismatch"));                     \
        return *static_cast<ret*>(m_pSourceVariable);                                              \
    }

XS_AS(bool, AsBool, "bool")
XS_AS(int, AsInt, "int")
XS_AS(long, AsLong, "long")
XS_AS(float, AsFloat, "float")
XS_AS(double, AsDouble, "double")
XS_AS(wxChar, AsChar, "char")
XS_AS(wxString, AsString, "string")
XS_AS(wxSize, AsSize, "size")
XS_AS(wxPoint, AsPoint, "point")
XS_AS(wxRealPoint, AsRealPoint, "realpoint")
XS_AS(wxBrush, AsBrush, "brush")
XS_AS(wxPen, AsPen, "pen")
XS_AS(wxFont, AsFont, "font")
XS_AS(wxColour, AsColour, "colour")
XS_AS(wxArrayString, AsStringArray, "arraystring")
XS_AS(SerializableList, AsSerializableList, "listserializable")
XS_AS(xsSerializable, AsSerializableStatic, "serializablestatic")

xsSerializable*& xsProperty::AsSerializableDynamic()
{
    // Both dynamic type names bind the same kind of variable, a pointer to a pointer, so either is
    // accepted.
    wxASSERT_MSG(m_sDataType == wxT("serializabledynamic") ||
                     m_sDataType == wxT("serializabledynamicnocreate"),
                 wxT("Property type mismatch"));
    return *static_cast<xsSerializable**>(m_pSourceVariable);
}
