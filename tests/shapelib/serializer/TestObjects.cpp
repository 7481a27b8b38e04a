/*
 * Defines the objects that the serializer tests store and read back. xsTestNode has one string
 * property, xsTestAllTypes has one member of each stored kind, and xsTestCustom adds its own XML
 * element. Each constructor, including each copy constructor, calls MarkSerializableDataMembers,
 * so every instance binds properties to the addresses of its own members. xsTestAllTypes owns the
 * objects in its list and its dynamic pointer: copying clones them, and destruction deletes them.
 */
#include "tests/shapelib/serializer/TestObjects.h"

XS_IMPLEMENT_CLONABLE_CLASS(xsTestNode, xsSerializable);

xsTestNode::xsTestNode()
{
    MarkSerializableDataMembers();
}

xsTestNode::xsTestNode(const wxString& name) : m_sName(name)
{
    MarkSerializableDataMembers();
}

// The base copy is made first and the properties are registered afterwards, so the copy's
// properties point at its own m_sName.
xsTestNode::xsTestNode(const xsTestNode& other) : xsSerializable(other), m_sName(other.m_sName)
{
    MarkSerializableDataMembers();
}

void xsTestNode::MarkSerializableDataMembers()
{
    AddProperty(new xsProperty(&m_sName, wxT("string"), wxT("name"), wxT("")));
}

XS_IMPLEMENT_CLONABLE_CLASS(xsTestAllTypes, xsSerializable);

// These initial values match the defaults passed to the _EX macros below. A property that is
// missing from a file therefore leaves a member with the same value a freshly built object has.
xsTestAllTypes::xsTestAllTypes()
    : m_sTextWithDefault(wxT("Text")), m_cChar(wxT('c')), m_nInt(-3), m_nLong(383), m_fFloat(5.0f),
      m_dDouble(100.0), m_fBool(true), m_point(10, 20), m_size(10, 10), m_realPoint(100.0, 50.0),
      m_colour(120, 120, 255), m_pen(*wxBLACK_PEN), m_brush(*wxWHITE_BRUSH), m_nAlign(alignNONE),
      m_pDynamic(nullptr)
{
    MarkSerializableDataMembers();
}

xsTestAllTypes::xsTestAllTypes(const xsTestAllTypes& other)
    : xsSerializable(other), m_sText(other.m_sText), m_sTextWithDefault(other.m_sTextWithDefault),
      m_cChar(other.m_cChar), m_nInt(other.m_nInt), m_nLong(other.m_nLong),
      m_fFloat(other.m_fFloat), m_dDouble(other.m_dDouble), m_fBool(other.m_fBool),
      m_point(other.m_point), m_size(other.m_size), m_realPoint(other.m_realPoint),
      m_colour(other.m_colour), m_pen(other.m_pen), m_brush(other.m_brush), m_font(other.m_font),
      m_arrStrings(other.m_arrStrings), m_nAlign(other.m_nAlign),
      m_pDynamic(other.m_pDynamic ? static_cast<xsSerializable*>(other.m_pDynamic->Clone())
                                  : nullptr),
      m_static(other.m_static)
{
    // The list items are cloned one by one for the same reason: each object deletes its own list
    // entries.
    for (xsSerializable* item : other.m_lstObjects)
        m_lstObjects.Append(static_cast<xsSerializable*>(item->Clone()));
    MarkSerializableDataMembers();
}

xsTestAllTypes::~xsTestAllTypes()
{
    for (xsSerializable* item : m_lstObjects)
        delete item;
    delete m_pDynamic;
}

void xsTestAllTypes::MarkSerializableDataMembers()
{
    // m_sText, m_realPoint, m_font and m_arrStrings are registered without an explicit default,
    // unlike the members that use the _EX forms.
    XS_SERIALIZE_STRING(m_sText, wxT("text"));
    XS_SERIALIZE_STRING_EX(m_sTextWithDefault, wxT("text_def"), wxT("Text"));
    XS_SERIALIZE_CHAR_EX(m_cChar, wxT("char"), wxT('c'));
    XS_SERIALIZE_INT_EX(m_nInt, wxT("int"), -3);
    XS_SERIALIZE_LONG_EX(m_nLong, wxT("long"), 383);
    XS_SERIALIZE_FLOAT_EX(m_fFloat, wxT("float"), 5.0f);
    XS_SERIALIZE_DOUBLE_EX(m_dDouble, wxT("double"), 100.0);
    XS_SERIALIZE_BOOL_EX(m_fBool, wxT("bool"), true);
    XS_SERIALIZE_POINT_EX(m_point, wxT("point"), wxPoint(10, 20));
    XS_SERIALIZE_SIZE_EX(m_size, wxT("size"), wxSize(10, 10));
    XS_SERIALIZE(m_realPoint, wxT("realpoint"));
    XS_SERIALIZE_COLOUR_EX(m_colour, wxT("colour"), wxColour(120, 120, 255));
    XS_SERIALIZE_PEN_EX(m_pen, wxT("pen"), *wxBLACK_PEN);
    XS_SERIALIZE_BRUSH_EX(m_brush, wxT("brush"), *wxWHITE_BRUSH);
    XS_SERIALIZE_FONT(m_font, wxT("font"));
    XS_SERIALIZE_ARRAYSTRING(m_arrStrings, wxT("strings"));
    XS_SERIALIZE_ENUM_EX(m_nAlign, wxT("halign"), alignNONE);
    // The list, the dynamic pointer and the static member are stored as nested objects, so an
    // unknown class inside any of them reaches the reader.
    XS_SERIALIZE_LISTSERIALIZABLE(m_lstObjects, wxT("objects"));
    XS_SERIALIZE_DYNAMIC_OBJECT(m_pDynamic, wxT("dynamic"));
    XS_SERIALIZE_STATIC_OBJECT(m_static, wxT("static"));
}

XS_IMPLEMENT_CLONABLE_CLASS(xsTestCustom, xsTestNode);

wxXmlNode* xsTestCustom::Serialize(wxXmlNode* node)
{
    // The base writes the name property first. The extra element is appended after it, so it
    // follows the properties inside the object element.
    node = xsTestNode::Serialize(node);
    auto* extra = new wxXmlNode(wxXML_ELEMENT_NODE, wxT("extra"));
    // The attribute value contains a double quote, so that the writer's escaping of attributes is
    // exercised by a node that an override adds.
    extra->AddAttribute(wxT("kind"), wxT("a\"b"));
    extra->AddChild(new wxXmlNode(wxXML_TEXT_NODE, wxEmptyString, m_sExtra));
    node->AddChild(extra);
    return node;
}

bool xsTestCustom::Deserialize(wxXmlNode* node)
{
    // When the base read fails, the extra element is not looked at. If several "extra" children
    // are present, the last one wins; if there is none, m_sExtra keeps its value.
    if (!xsTestNode::Deserialize(node))
        return false;
    for (wxXmlNode* child = node->GetChildren(); child; child = child->GetNext())
        if (child->GetName() == wxT("extra"))
            m_sExtra = child->GetNodeContent();
    return true;
}

// The class is known to wx's class registry but does not derive from xsSerializable, so a file
// naming it must be refused even though wx can create it.
wxIMPLEMENT_DYNAMIC_CLASS(xsTestNotSerializable, wxObject);
