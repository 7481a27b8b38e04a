/*
 * Converts property values to and from the text and XML forms the serializer stores, with one
 * handler per data type. Numbers, points, colours, pens and brushes are formatted with
 * std::to_chars into a stack buffer and parsed with std::from_chars after trimming. Compound texts
 * are split on ',' or ' ' and each part is checked. Colours, pens, brushes and fonts pass through
 * a small static table per handler that hands back the value already parsed for an equal text.
 * Object-valued kinds write nested <object> elements through SerializeObject and read them back
 * through wxXmlSerializer::CreateObject and DeserializeObject, and each handler is reached through
 * a function-local singleton from Get().
 */
#include "shapelib/xsPropertyIO.h"

#include "shapelib/wxXmlSerializer.h"
#include "shapelib/xsSerializable.h"
#include "shapelib/xsXmlNames.h"
#include "shapelib/xsXmlText.h"

#include <wx/fontutil.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
// The range must hold only ASCII bytes; every caller passes text made by the Put and Format
// helpers below.
wxString FromAsciiBuf(const char* begin, const char* end)
{
    return wxString::FromAscii(begin, static_cast<size_t>(end - begin));
}

// Number texts are composed in a small buffer and turned into a string once.
char* PutLong(char* p, char* end, long value)
{
    return std::to_chars(p, end, value).ptr;
}

// NaN and the infinities are written as "NAN", "INF" and "-INF", which ParseNumber(double) reads
// back. Other values are written in fixed form with six decimals, so 1.5 becomes "1.500000". When
// the text does not fit before end, nothing is written and p comes back unchanged.
char* PutDouble(char* p, char* end, double value)
{
    if (std::isnan(value)) {
        std::memcpy(p, "NAN", 3);
        return p + 3;
    }
    if (std::isinf(value)) {
        if (value < 0)
            *p++ = '-';
        std::memcpy(p, "INF", 3);
        return p + 3;
    }
    const auto res = std::to_chars(p, end, value, std::chars_format::fixed, 6);
    return res.ec == std::errc() ? res.ptr : p;
}

// Writes "R,G,B,A" in decimal, so opaque red is "255,0,0,255". A colour that is not set gives
// "0,0,0,0", which the colour parser reads as transparent black.
char* PutColour(char* p, char* end, const wxColour& c)
{
    const bool ok = c.IsOk();
    p = PutLong(p, end, ok ? c.Red() : 0);
    *p++ = ',';
    p = PutLong(p, end, ok ? c.Green() : 0);
    *p++ = ',';
    p = PutLong(p, end, ok ? c.Blue() : 0);
    *p++ = ',';
    return PutLong(p, end, ok ? c.Alpha() : 0);
}

// Number forms of the simple kinds, written into a buffer of AsciiBufferSize bytes; the end
// of the text is returned.
const size_t AsciiBufferSize = 1024;

// Each overload returns the position just past its text and adds no terminating zero, so callers
// pass the range [buf, returned pointer).
char* FormatAscii(long value, char* buf)
{
    return PutLong(buf, buf + AsciiBufferSize, value);
}
char* FormatAscii(int value, char* buf)
{
    return PutLong(buf, buf + AsciiBufferSize, value);
}
char* FormatAscii(double value, char* buf)
{
    return PutDouble(buf, buf + AsciiBufferSize, value);
}
char* FormatAscii(float value, char* buf)
{
    return PutDouble(buf, buf + AsciiBufferSize, static_cast<double>(value));
}
// A bool is a single '1' or '0', which matches xsBoolPropIO::ToString.
char* FormatAscii(bool value, char* buf)
{
    *buf = value ? '1' : '0';
    return buf + 1;
}
// Each coordinate gets 32 bytes of room, more than any long needs, so (10,-3) becomes "10,-3".
char* FormatAscii(const wxPoint& value, char* buf)
{
    char* p = PutLong(buf, buf + 32, value.x);
    *p++ = ',';
    return PutLong(p, p + 32, value.y);
}
char* FormatAscii(const wxSize& value, char* buf)
{
    return FormatAscii(wxPoint(value.x, value.y), buf);
}
char* FormatAscii(const wxRealPoint& value, char* buf)
{
    // The x value may use only the first half of the buffer, less one byte kept for the comma, and
    // y gets the rest. (1.5,2) becomes "1.500000,2.000000".
    char* p = PutDouble(buf, buf + AsciiBufferSize / 2 - 1, value.x);
    *p++ = ',';
    return PutDouble(p, buf + AsciiBufferSize, value.y);
}
char* FormatAscii(const wxColour& value, char* buf)
{
    return PutColour(buf, buf + AsciiBufferSize, value);
}
char* FormatAscii(const wxPen& value, char* buf)
{
    // Writes "R,G,B,A WIDTH STYLE". A pen that is not set is written as colour 0,0,0,0, width 1
    // and the transparent style.
    char* const end = buf + AsciiBufferSize;
    const bool ok = value.IsOk();
    char* p = PutColour(buf, end, ok ? value.GetColour() : wxColour());
    *p++ = ' ';
    p = PutLong(p, end, ok ? value.GetWidth() : 1);
    *p++ = ' ';
    return PutLong(p, end, ok ? value.GetStyle() : wxPENSTYLE_TRANSPARENT);
}
char* FormatAscii(const wxBrush& value, char* buf)
{
    // Writes "R,G,B,A STYLE". A brush that is not set is written as colour 0,0,0,0 with the
    // transparent style.
    char* const end = buf + AsciiBufferSize;
    const bool ok = value.IsOk();
    char* p = PutColour(buf, end, ok ? value.GetColour() : wxColour());
    *p++ = ' ';
    return PutLong(p, end, ok ? value.GetStyle() : wxBRUSHSTYLE_TRANSPARENT);
}

template <typename T>
wxString AsciiToString(const T& value)
{
    // A stack buffer of AsciiBufferSize bytes holds every form that the FormatAscii overloads
    // write.
    char buf[AsciiBufferSize];
    return FromAsciiBuf(buf, FormatAscii(value, buf));
}

// Copies an ASCII number text into buf without surrounding white space and a leading '+';
// false when it holds other characters or does not fit.
bool ToAsciiNumber(const wxString& text, char* buf, size_t bufSize, size_t& len)
{
    // The first two loops trim spaces, tabs, CR and LF from both ends. A single leading '+' is
    // dropped because std::from_chars does not accept it, so " +42\n" becomes "42" with len 2.
    const wxChar* p = text.wx_str();
    const wxChar* end = p + text.length();
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r'))
        ++p;
    while (end > p && (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\n' || end[-1] == '\r'))
        --end;
    if (p < end && *p == '+')
        ++p;
    len = static_cast<size_t>(end - p);
    // Empty text fails, and so does text with bufSize or more characters. This keeps the copy
    // inside buf.
    if (len == 0 || len >= bufSize)
        return false;
    for (size_t i = 0; i < len; ++i) {
        // Anything outside printable ASCII fails, including inner spaces and non-ASCII characters,
        // so "1 2" is not a number.
        if (p[i] < 0x21 || p[i] > 0x7e)
            return false;
        buf[i] = static_cast<char>(p[i]);
    }
    return true;
}

bool ParseNumber(const wxString& text, long& value)
{
    char buf[64];
    size_t len = 0;
    if (!ToAsciiNumber(text, buf, sizeof(buf), len))
        return false;
    long v = 0;
    // The whole trimmed text must be used up, so "12abc" and "1e3" fail. A value outside the range
    // of long gives an error code and also fails.
    const auto res = std::from_chars(buf, buf + len, v);
    if (res.ec != std::errc() || res.ptr != buf + len)
        return false;
    value = v;
    return true;
}

bool ParseNumber(const wxString& text, int& value)
{
    // The number is read as a long and then checked against the int range. Where long is 64 bits
    // wide, "3000000000" fails here instead of wrapping.
    long v = 0;
    if (!ParseNumber(text, v) || v < INT_MIN || v > INT_MAX)
        return false;
    value = static_cast<int>(v);
    return true;
}

bool ParseNumber(const wxString& text, double& value)
{
    // Room for long fixed-form texts: the largest doubles written with six decimals run past 300
    // characters.
    char buf[512];
    size_t len = 0;
    if (!ToAsciiNumber(text, buf, sizeof(buf), len))
        return false;
    double v = 0;
    // from_chars knows "inf", "infinity" and "nan" in any case, as written for such values.
    const auto res = std::from_chars(buf, buf + len, v);
    if (res.ec != std::errc() || res.ptr != buf + len)
        return false;
    value = v;
    return true;
}

// A float is stored in the double form.
bool ParseNumber(const wxString& text, float& value)
{
    // Reading goes through double and then narrows, so "0.100000" comes back as the nearest float.
    double d = 0;
    if (!ParseNumber(text, d))
        return false;
    value = static_cast<float>(d);
    return true;
}

// The parts of text between sep; exactly count of them or false.
template <size_t N>
bool Split(const wxString& text, wxChar sep, wxString (&parts)[N], size_t& count)
{
    // The input may have at most N parts. One more separator makes the split fail, while fewer
    // parts succeed with a smaller count, which the callers check. Empty text gives one empty
    // part, and "1,,2" gives an empty middle part, which the number parsers then reject.
    count = 0;
    size_t start = 0;
    const size_t len = text.length();
    const wxChar* s = text.wx_str();
    for (size_t i = 0; i <= len; ++i) {
        if (i == len || s[i] == sep) {
            if (count == N)
                return false;
            parts[count++] = wxString(s + start, i - start);
            start = i + 1;
        }
    }
    return true;
}

// A component outside 0..255 fails, so "256" or "-1" makes the whole colour text invalid.
bool ParseColourComponent(const wxString& text, unsigned char& value)
{
    long v = 0;
    if (!ParseNumber(text, v) || v < 0 || v > 255)
        return false;
    value = static_cast<unsigned char>(v);
    return true;
}

bool IsKnownPenStyle(long style)
{
    // Only values in these two ranges of the toolkit's pen-style enumeration are accepted. Any
    // other number makes the whole pen text fail.
    return (style >= wxPENSTYLE_SOLID && style <= wxPENSTYLE_STIPPLE_MASK) ||
           (style >= wxPENSTYLE_STIPPLE && style <= wxPENSTYLE_LAST_HATCH);
}

bool IsKnownBrushStyle(long style)
{
    // The brush styles that are listed singly, plus the stipple and hatch range. Any other number
    // makes the whole brush text fail.
    return style == wxBRUSHSTYLE_SOLID || style == wxBRUSHSTYLE_TRANSPARENT ||
           style == wxBRUSHSTYLE_STIPPLE_MASK_OPAQUE || style == wxBRUSHSTYLE_STIPPLE_MASK ||
           (style >= wxBRUSHSTYLE_STIPPLE && style <= wxBRUSHSTYLE_LAST_HATCH);
}

// The stipple styles draw with a bitmap, which a stored pen or brush never has (drawing one
// without it is a toolkit error): they are taken as solid.
bool IsStippleStyle(long style)
{
    return style == wxBRUSHSTYLE_STIPPLE_MASK_OPAQUE || style == wxBRUSHSTYLE_STIPPLE_MASK ||
           style == wxBRUSHSTYLE_STIPPLE;
}

// The toolkit reads a description whose face this machine lacks with a face of its own in
// place of the stored one, which a save would then write. This gives font the stored face
// back when the description, apart from the face, is the one font gives: the face is kept
// through load and save, and drawing uses the fallback the toolkit picks for it.
void KeepStoredFace(const wxString& text, wxFont& font)
{
    const wxNativeFontInfo* parsed = font.GetNativeFontInfo();
    // If the font already gives back the stored text exactly, the toolkit kept the face and
    // nothing needs doing.
    if (!parsed || font.GetNativeFontInfoUserDesc() == text)
        return;
    // What the description holds around the face; a face of one capital letter is written
    // as it is, and the words before the face are in lower case.
    wxNativeFontInfo info(*parsed);
    // The description is rendered again with the one-letter face "X", so the text on each side of
    // the face can be found. For example, if marked reads "X bold 12", then before is empty and
    // after is " bold 12".
    info.SetFaceName(wxT("X"));
    const wxString marked = info.ToUserString();
    const size_t at = marked.find(wxT('X'));
    if (at == wxString::npos)
        return;
    const wxString before = marked.substr(0, at);
    const wxString after = marked.substr(at + 1);
    // The stored text must be longer than the parts around the face, so that the face is not
    // empty, and it must start and end with those parts. Otherwise the font is left as the toolkit
    // made it.
    if (text.length() <= before.length() + after.length() || !text.StartsWith(before) ||
        !text.EndsWith(after))
        return;
    // For example, with before empty and after " bold 12", the stored text "Foo Serif bold 12"
    // gives the face "Foo Serif".
    wxString face = text.substr(before.length(), text.length() - before.length() - after.length());
    // A face whose last word reads as a style or a size is written with a comma after it.
    if (face.EndsWith(wxT(",")))
        face.RemoveLast();
    info.SetFaceName(face);
    wxFont stored;
    stored.SetNativeFontInfo(info);
    // The rebuilt font is used only when it renders to exactly the stored text. If it does not,
    // the toolkit's reading stands.
    if (stored.IsOk() && stored.GetNativeFontInfoUserDesc() == text)
        font = stored;
}

wxXmlNode* NewPropertyElement(xsProperty* property)
{
    // Builds the <property> element with its name and type attributes, and no content; the caller
    // adds the value or the nested objects.
    auto* node = new wxXmlNode(wxXML_ELEMENT_NODE, xsXmlNames::Property());
    node->SetAttributes(
        new wxXmlAttribute(xsXmlNames::Name(), property->m_sFieldName,
                           new wxXmlAttribute(xsXmlNames::Type(), property->m_sDataType)));
    return node;
}

// The first <object> element among the children of node.
wxXmlNode* FirstObjectChild(wxXmlNode* node)
{
    // A null node or a node with no <object> child gives null, which the object readers treat as
    // "nothing stored".
    for (wxXmlNode* child = node ? node->GetChildren() : nullptr; child; child = child->GetNext())
        if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == xsXmlNames::Object())
            return child;
    return nullptr;
}

xsSerializable* CreateFromNode(wxXmlNode* objectNode)
{
    // The type attribute names the class to create. When the attribute is missing, the result is
    // null and nothing is created.
    const wxString* type = xsXmlNames::FindAttribute(objectNode, xsXmlNames::Type());
    return type ? wxXmlSerializer::CreateObject(*type) : nullptr;
}

wxString AddressText(const char* what, const void* p)
{
    char buf[96];
    // The text shows the kind and address of the value for display only. The SetValueStr of every
    // object kind ignores it, so it is never read back.
    std::snprintf(buf, sizeof(buf), "%s at address %p", what, p);
    return wxString::FromAscii(buf);
}
// The last values parsed from text, handed out again for the same text. A diagram uses few
// distinct colours, pens, brushes and fonts, and the values handed out share their data
// (which a change to any of them copies first), so a loaded diagram holds each one once.
template <typename T>
class RecentValues
{
public:
    const T* Find(const wxString& text) const
    {
        // A linear search over at most eight slots. Slots never filled are marked unused and
        // skipped.
        for (const Entry& entry : m_entries)
            if (entry.used && entry.text == text)
                return &entry.value;
        return nullptr;
    }
    void Add(const wxString& text, const T& value)
    {
        // Overwrites the oldest slot in turn, so the ninth distinct text replaces the first one.
        m_entries[m_next] = Entry{text, value, true};
        m_next = (m_next + 1) % Size;
    }

private:
    static constexpr size_t Size = 8;
    struct Entry
    {
        wxString text;
        T value;
        bool used = false;
    };
    Entry m_entries[Size];
    size_t m_next = 0;
};

// Parses text into value through parse, sharing the value of an equal text parsed before.
template <typename T, typename Parser>
bool ParseShared(const wxString& text, T& value, Parser parse)
{
    // Each distinct Parser type gets its own table. Each Parse below passes its own lambda, so
    // each handler keeps a separate table that lasts for the whole program. Texts that fail to
    // parse are never stored and are parsed again each time.
    static RecentValues<T> recent;
    if (const T* known = recent.Find(text)) {
        value = *known;
        return true;
    }
    T parsed;
    if (!parse(text, parsed))
        return false;
    recent.Add(text, parsed);
    value = parsed;
    return true;
}
} // namespace

wxXmlNode* xsPropertyIO::AddPropertyNode(wxXmlNode* parent, const wxString& name,
                                         const wxString& value, wxXmlNodeType type)
{
    // The new element holds one child of the given node type, such as text or CDATA. It is
    // attached to parent when one is given and returned in either case; when there is no parent,
    // the caller owns it.
    auto* node = new wxXmlNode(wxXML_ELEMENT_NODE, name);
    node->AddChild(new wxXmlNode(type, wxEmptyString, value));
    if (parent)
        parent->AddChild(node);
    return node;
}

const wxString& xsPropertyIO::GetNodeText(const wxXmlNode* node)
{
    // Returns the content of the first text or CDATA child. That reference stays valid only while
    // the node lives. A null node or a node without such a child gives a static empty string.
    for (const wxXmlNode* child = node ? node->GetChildren() : nullptr; child;
         child = child->GetNext()) {
        if (child->GetType() == wxXML_TEXT_NODE || child->GetType() == wxXML_CDATA_SECTION_NODE)
            return child->GetContent();
    }
    static const wxString empty;
    return empty;
}

void xsPropertyIO::AppendPropertyType(xsProperty* source, wxXmlNode* target)
{
    // Sets the name and type attributes on an element the caller already made.
    target->AddAttribute(xsXmlNames::Name(), source->m_sFieldName);
    target->AddAttribute(xsXmlNames::Type(), source->m_sDataType);
}

void xsPropertyIO::WriteSimple(xsProperty* property, wxXmlNode* target, const wxString& text)
{
    // A value whose text equals the default is not written at all. An int property with default
    // "0" and value 0 leaves no element.
    if (text == property->m_sDefaultValueStr)
        return;
    wxXmlNode* node = NewPropertyElement(property);
    node->AddChild(new wxXmlNode(wxXML_TEXT_NODE, wxEmptyString, text));
    target->AddChild(node);
}

void xsPropertyIO::WriteSimpleText(xsProperty* property, std::string& out, int indent,
                                   const wxString& text)
{
    // Works like WriteSimple, but appends XML text to out directly. The literal lengths passed to
    // append are the byte counts of those literals. Attribute values and the content are escaped
    // by xsXmlText.
    if (text == property->m_sDefaultValueStr)
        return;
    xsXmlText::AppendIndent(out, indent);
    out.append("<property name=\"", 16);
    xsXmlText::AppendEscaped(out, property->m_sFieldName, true);
    out.append("\" type=\"", 8);
    xsXmlText::AppendEscaped(out, property->m_sDataType, true);
    out.append("\">", 2);
    xsXmlText::AppendEscaped(out, text, false);
    out.append("</property>", 11);
}

void xsPropertyIO::WriteAsciiText(xsProperty* property, std::string& out, int indent,
                                  const char* text, size_t length)
{
    // Compares the ASCII text with the default one character at a time, widening each byte. No
    // wxString is built for the value when it turns out to equal the default.
    const wxString& def = property->m_sDefaultValueStr;
    if (def.length() == length) {
        const wxChar* d = def.wx_str();
        size_t i = 0;
        while (i < length && d[i] == static_cast<wxChar>(text[i]))
            ++i;
        if (i == length)
            return;
    }
    xsXmlText::AppendIndent(out, indent);
    out.append("<property name=\"", 16);
    xsXmlText::AppendEscaped(out, property->m_sFieldName, true);
    out.append("\" type=\"", 8);
    xsXmlText::AppendEscaped(out, property->m_sDataType, true);
    out.append("\">", 2);
    // The number forms hold only digits, signs, dots, commas, spaces and the letters of NAN and
    // INF, so they are appended without escaping.
    out.append(text, length);
    out.append("</property>", 11);
}

void xsPropertyIO::SetDefaultValue(xsProperty* property)
{
    // Applies the default through the handler's virtual SetValueStr, so each kind reads its own
    // default text.
    SetValueStr(property, property->m_sDefaultValueStr);
}

void xsPropertyIO::WriteText(xsProperty* property, std::string& out, int indent)
{
    // Runs the node-based Write into a stack holder and then renders whatever elements it
    // produced. The holder frees those nodes when it goes out of scope.
    wxXmlNode holder(wxXML_ELEMENT_NODE, wxT("holder"));
    Write(property, &holder);
    for (const wxXmlNode* node = holder.GetChildren(); node; node = node->GetNext()) {
        xsXmlText::AppendIndent(out, indent);
        xsXmlText::AppendNode(out, node, indent);
    }
}

// Handlers whose text is a number form write it without a string in between.
#define XS_DEFINE_ASCII_IO_MEMBERS(head, datatype, cls)                                            \
    XS_DEFINE_IO_HANDLER_COMMON(head, datatype, cls)                                               \
    head void cls::WriteText(xsProperty* property, std::string& out, int indent)                   \
    {                                                                                              \
        char buf[AsciiBufferSize];                                                                 \
        const char* end = FormatAscii(*static_cast<datatype*>(property->m_pSourceVariable), buf);  \
        WriteAsciiText(property, out, indent, buf, static_cast<size_t>(end - buf));                \
    }
// Same as the form above with an empty template head, for the handlers that are plain classes.
#define XS_DEFINE_ASCII_IO_HANDLER(datatype, cls) XS_DEFINE_ASCII_IO_MEMBERS(, datatype, cls)

// string

XS_DEFINE_IO_HANDLER(wxString, xsStringPropIO)

wxString xsStringPropIO::ToString(const wxString& value)
{
    return value;
}
wxString xsStringPropIO::FromString(const wxString& value)
{
    return value;
}
bool xsStringPropIO::Parse(const wxString& text, wxString& value)
{
    // Every text is a valid string, so this never fails.
    value = text;
    return true;
}

// char

XS_DEFINE_IO_HANDLER(wxChar, xsCharPropIO)

wxString xsCharPropIO::ToString(const wxChar& value)
{
    return wxString(value);
}
wxChar xsCharPropIO::FromString(const wxString& value)
{
    // Empty text leaves the value 0.
    wxChar c = 0;
    Parse(value, c);
    return c;
}
bool xsCharPropIO::Parse(const wxString& text, wxChar& value)
{
    if (text.empty())
        return false;
    // Only the first character is kept, so "ab" reads as 'a'.
    value = text[0];
    return true;
}

// numbers

XS_DEFINE_ASCII_IO_MEMBERS(template <typename T>, T, xsNumberPropIO<T>)

template <typename T>
wxString xsNumberPropIO<T>::ToString(const T& value)
{
    return AsciiToString(value);
}
template <typename T>
T xsNumberPropIO<T>::FromString(const wxString& value)
{
    // A text that does not parse gives 0.
    T v = 0;
    Parse(value, v);
    return v;
}
template <typename T>
bool xsNumberPropIO<T>::Parse(const wxString& text, T& value)
{
    return ParseNumber(text, value);
}

// The member functions of the template are defined only in this file, so the four kinds used
// elsewhere are instantiated here.
template class xsNumberPropIO<int>;
template class xsNumberPropIO<long>;
template class xsNumberPropIO<float>;
template class xsNumberPropIO<double>;

// bool: "1" or "0"; any other number reads as false.

XS_DEFINE_ASCII_IO_HANDLER(bool, xsBoolPropIO)

wxString xsBoolPropIO::ToString(const bool& value)
{
    return value ? wxT("1") : wxT("0");
}
bool xsBoolPropIO::FromString(const wxString& value)
{
    bool v = false;
    Parse(value, v);
    return v;
}
bool xsBoolPropIO::Parse(const wxString& text, bool& value)
{
    long v = 0;
    if (!ParseNumber(text, v))
        return false;
    // The text must be a number. Only 1 gives true, so "2" reads as false and succeeds, while
    // "yes" fails.
    value = v == 1;
    return true;
}

// point and size: "x,y"

XS_DEFINE_ASCII_IO_HANDLER(wxPoint, xsPointPropIO)

wxString xsPointPropIO::ToString(const wxPoint& value)
{
    return AsciiToString(value);
}
wxPoint xsPointPropIO::FromString(const wxString& value)
{
    wxPoint v(0, 0);
    Parse(value, v);
    return v;
}
bool xsPointPropIO::Parse(const wxString& text, wxPoint& value)
{
    wxString parts[2];
    size_t n = 0;
    int x = 0, y = 0;
    // Exactly two int parts are needed: "3,4" reads as (3,4), while "3" and "3,4,5" fail and leave
    // value unchanged.
    if (!Split(text, ',', parts, n) || n != 2 || !ParseNumber(parts[0], x) ||
        !ParseNumber(parts[1], y))
        return false;
    value = wxPoint(x, y);
    return true;
}

XS_DEFINE_ASCII_IO_HANDLER(wxSize, xsSizePropIO)

wxString xsSizePropIO::ToString(const wxSize& value)
{
    return AsciiToString(value);
}
wxSize xsSizePropIO::FromString(const wxString& value)
{
    wxSize v(0, 0);
    Parse(value, v);
    return v;
}
bool xsSizePropIO::Parse(const wxString& text, wxSize& value)
{
    wxPoint p;
    // A size uses the point form, so "640,480" is width 640 and height 480.
    if (!xsPointPropIO::Parse(text, p))
        return false;
    value = wxSize(p.x, p.y);
    return true;
}

// realpoint: "x,y" in the double form

XS_DEFINE_ASCII_IO_HANDLER(wxRealPoint, xsRealPointPropIO)

wxString xsRealPointPropIO::ToString(const wxRealPoint& value)
{
    return AsciiToString(value);
}
wxRealPoint xsRealPointPropIO::FromString(const wxString& value)
{
    wxRealPoint v(0, 0);
    Parse(value, v);
    return v;
}
bool xsRealPointPropIO::Parse(const wxString& text, wxRealPoint& value)
{
    wxString parts[2];
    size_t n = 0;
    double x = 0, y = 0;
    // Like the point form, but each part is read as a double, so "1.5,-2" reads as (1.5,-2).
    if (!Split(text, ',', parts, n) || n != 2 || !ParseNumber(parts[0], x) ||
        !ParseNumber(parts[1], y))
        return false;
    value = wxRealPoint(x, y);
    return true;
}

// colour: "R,G,B,A"; three components read with alpha 255. A colour that is not set is
// written as 0,0,0,0.

XS_DEFINE_ASCII_IO_HANDLER(wxColour, xsColourPropIO)

wxString xsColourPropIO::ToString(const wxColour& value)
{
    return AsciiToString(value);
}
wxColour xsColourPropIO::FromString(const wxString& value)
{
    // A text that does not parse gives transparent black, the same value that a colour which is
    // not set writes.
    wxColour v(0, 0, 0, 0);
    Parse(value, v);
    return v;
}
bool xsColourPropIO::Parse(const wxString& text, wxColour& value)
{
    return ParseShared(text, value, [](const wxString& text, wxColour& value) {
        wxString parts[4];
        size_t n = 0;
        // Three or four components are accepted. Two or fewer fail, and a fifth makes Split fail.
        if (!Split(text, ',', parts, n) || n < 3)
            return false;
        // Alpha starts out opaque, so "255,0,0" reads as opaque red. A fourth component overwrites
        // it.
        unsigned char c[4] = {0, 0, 0, wxALPHA_OPAQUE};
        for (size_t i = 0; i < n; ++i)
            if (!ParseColourComponent(parts[i], c[i]))
                return false;
        value = wxColour(c[0], c[1], c[2], c[3]);
        return true;
    });
}

// pen: "COLOUR WIDTH STYLE"

XS_DEFINE_ASCII_IO_HANDLER(wxPen, xsPenPropIO)

wxString xsPenPropIO::ToString(const wxPen& value)
{
    return AsciiToString(value);
}
wxPen xsPenPropIO::FromString(const wxString& value)
{
    wxPen v;
    Parse(value, v);
    return v;
}
bool xsPenPropIO::Parse(const wxString& text, wxPen& value)
{
    return ParseShared(text, value, [](const wxString& text, wxPen& value) {
        wxString parts[3];
        size_t n = 0;
        wxColour colour;
        long width = 0, style = 0;
        // The parts are split on single spaces, so a doubled space makes an empty part and fails.
        // The colour part goes through the shared colour table too. The width must fit in an int
        // and must not be negative.
        if (!Split(text, ' ', parts, n) || n != 3 || !xsColourPropIO::Parse(parts[0], colour) ||
            !ParseNumber(parts[1], width) || width < 0 || width > INT_MAX ||
            !ParseNumber(parts[2], style) || !IsKnownPenStyle(style))
            return false;
        wxPen pen;
        pen.SetColour(colour);
        pen.SetWidth(static_cast<int>(width));
        // Stipple styles are replaced by solid, for the reason given above IsStippleStyle.
        pen.SetStyle(IsStippleStyle(style) ? wxPENSTYLE_SOLID : static_cast<wxPenStyle>(style));
        value = pen;
        return true;
    });
}

// brush: "COLOUR STYLE"

XS_DEFINE_ASCII_IO_HANDLER(wxBrush, xsBrushPropIO)

wxString xsBrushPropIO::ToString(const wxBrush& value)
{
    return AsciiToString(value);
}
wxBrush xsBrushPropIO::FromString(const wxString& value)
{
    wxBrush v;
    Parse(value, v);
    return v;
}
bool xsBrushPropIO::Parse(const wxString& text, wxBrush& value)
{
    return ParseShared(text, value, [](const wxString& text, wxBrush& value) {
        wxString parts[2];
        size_t n = 0;
        wxColour colour;
        long style = 0;
        // Needs exactly a colour and a style, split on a single space. An unknown style fails the
        // whole text.
        if (!Split(text, ' ', parts, n) || n != 2 || !xsColourPropIO::Parse(parts[0], colour) ||
            !ParseNumber(parts[1], style) || !IsKnownBrushStyle(style))
            return false;
        wxBrush brush;
        brush.SetColour(colour);
        brush.SetStyle(IsStippleStyle(style) ? wxBRUSHSTYLE_SOLID
                                             : static_cast<wxBrushStyle>(style));
        value = brush;
        return true;
    });
}

// font: the platform's font description text (on GTK a Pango description such as
// "Sans Bold 12"); a font that is not set has the empty text.

XS_DEFINE_IO_HANDLER(wxFont, xsFontPropIO)

wxString xsFontPropIO::ToString(const wxFont& value)
{
    // A font that is not set writes the empty text, which Parse rejects.
    return value.IsOk() ? value.GetNativeFontInfoUserDesc() : wxString();
}
wxFont xsFontPropIO::FromString(const wxString& value)
{
    wxFont v;
    // A text that does not parse, including the empty text, gives the toolkit's stock Swiss font.
    if (!Parse(value, v))
        v = *wxSWISS_FONT;
    return v;
}
bool xsFontPropIO::Parse(const wxString& text, wxFont& value)
{
    // Empty text is rejected before the shared table is consulted, so it is never stored there.
    if (text.empty())
        return false;
    // Parsing a description is slow as well.
    return ParseShared(text, value, [](const wxString& text, wxFont& font) {
        // The toolkit must both accept the description and make a usable font from it. Otherwise
        // the text fails and is not stored.
        if (!font.SetNativeFontInfoUserDesc(text) || !font.IsOk())
            return false;
        KeepStoredFace(text, font);
        return true;
    });
}

// arraystring

bool xsArrayStringPropIO::Read(xsProperty* property, wxXmlNode* source)
{
    // The array is cleared first. Each <item> child then adds its text in order, an item without
    // text adds an empty string, and other children are skipped.
    auto& array = *static_cast<wxArrayString*>(property->m_pSourceVariable);
    array.Clear();
    for (wxXmlNode* child = source->GetChildren(); child; child = child->GetNext())
        if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == xsXmlNames::Item())
            array.Add(GetNodeText(child));
    return true;
}

void xsArrayStringPropIO::Write(xsProperty* property, wxXmlNode* target)
{
    const auto& array = *static_cast<wxArrayString*>(property->m_pSourceVariable);
    // An empty array writes no element at all.
    if (array.IsEmpty())
        return;
    wxXmlNode* node = NewPropertyElement(property);
    wxXmlNode* last = nullptr;
    for (const wxString& s : array) {
        wxXmlNode* item = AddPropertyNode(nullptr, xsXmlNames::Item(), s);
        // Each item is inserted after the previous one, which keeps the order without walking the
        // child list. The first item goes in first, after a null node.
        node->InsertChildAfter(item, last);
        last = item;
    }
    target->AddChild(node);
}

wxString xsArrayStringPropIO::GetValueStr(xsProperty* property)
{
    return ToString(*static_cast<wxArrayString*>(property->m_pSourceVariable));
}

void xsArrayStringPropIO::SetValueStr(xsProperty* property, const wxString& valstr)
{
    *static_cast<wxArrayString*>(property->m_pSourceVariable) = FromString(valstr);
}

wxString xsArrayStringPropIO::ToString(const wxArrayString& value)
{
    wxString out;
    // Joins the items with '|', so {"a","b"} becomes "a|b". FromString splits on the same
    // character with no escape character.
    for (size_t i = 0; i < value.GetCount(); ++i) {
        if (i)
            out += wxT('|');
        out += value[i];
    }
    return out;
}

wxArrayString xsArrayStringPropIO::FromString(const wxString& value)
{
    wxArrayString out;
    // Empty text gives an empty array.
    if (!value.empty())
        out = wxSplit(value, wxT('|'), wxT('\0'));
    return out;
}

xsArrayStringPropIO& xsArrayStringPropIO::Get()
{
    // Built on first use and shared by every property of this kind.
    static xsArrayStringPropIO instance;
    return instance;
}

// listserializable

bool xsListSerializablePropIO::Read(xsProperty* property, wxXmlNode* source)
{
    // The list owns its items. They are deleted before reading so that the ones that were loaded
    // replace them.
    auto& list = *static_cast<SerializableList*>(property->m_pSourceVariable);
    for (xsSerializable* item : list)
        delete item;
    list.Clear();
    for (wxXmlNode* child = source->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE || child->GetName() != xsXmlNames::Object())
            continue;
        xsSerializable* item = CreateFromNode(child);
        // An object whose class cannot be created stops reading with false. Items read before it
        // stay in the list.
        if (!item)
            return false;
        // The item is appended before it is read, so the list owns it and frees it later even if
        // reading it fails.
        list.Append(item);
        if (!item->DeserializeObject(child))
            return false;
    }
    return true;
}

void xsListSerializablePropIO::SetDefaultValue(xsProperty* property)
{
    // Deletes and removes every item, so the default is an empty list.
    auto& list = *static_cast<SerializableList*>(property->m_pSourceVariable);
    for (xsSerializable* item : list)
        delete item;
    list.Clear();
}

void xsListSerializablePropIO::Write(xsProperty* property, wxXmlNode* target)
{
    const auto& list = *static_cast<SerializableList*>(property->m_pSourceVariable);
    if (list.IsEmpty())
        return;
    wxXmlNode* node = NewPropertyElement(property);
    wxXmlNode* last = nullptr;
    for (xsSerializable* item : list) {
        // Each SerializeObject(nullptr) returns a detached <object> element, which is then placed
        // in order under the property element.
        wxXmlNode* objectNode = item->SerializeObject(nullptr);
        node->InsertChildAfter(objectNode, last);
        last = objectNode;
    }
    target->AddChild(node);
}

wxString xsListSerializablePropIO::GetValueStr(xsProperty* property)
{
    return ToString(*static_cast<SerializableList*>(property->m_pSourceVariable));
}

// A list has no text form, so the text is ignored.
void xsListSerializablePropIO::SetValueStr(xsProperty*, const wxString&)
{
}

wxString xsListSerializablePropIO::ToString(const SerializableList& value)
{
    return AddressText("Serializable list", &value);
}

xsListSerializablePropIO& xsListSerializablePropIO::Get()
{
    static xsListSerializablePropIO instance;
    return instance;
}

// serializabledynamic

bool xsDynObjPropIO::Read(xsProperty* property, wxXmlNode* source)
{
    wxXmlNode* objectNode = FirstObjectChild(source);
    // When no <object> element is stored, the current pointer is left as it is and reading
    // succeeds.
    if (!objectNode)
        return true;
    xsSerializable* object = CreateFromNode(objectNode);
    if (!object)
        return false;
    auto*& target = *static_cast<xsSerializable**>(property->m_pSourceVariable);
    // The old object is deleted only after the new one exists, so a class that cannot be created
    // leaves the old object in place. If DeserializeObject then fails, the new object still stays
    // in the member.
    delete target;
    target = object;
    return object->DeserializeObject(objectNode);
}

void xsDynObjPropIO::SetDefaultValue(xsProperty* property)
{
    auto*& target = *static_cast<xsSerializable**>(property->m_pSourceVariable);
    // The default is no object. The member owns what it points to, so that object is deleted
    // first.
    delete target;
    target = nullptr;
}

void xsDynObjPropIO::Write(xsProperty* property, wxXmlNode* target)
{
    xsSerializable* object = *static_cast<xsSerializable**>(property->m_pSourceVariable);
    // A null pointer writes nothing.
    if (!object)
        return;
    wxXmlNode* node = NewPropertyElement(property);
    node->AddChild(object->SerializeObject(nullptr));
    target->AddChild(node);
}

wxString xsDynObjPropIO::GetValueStr(xsProperty* property)
{
    return ToString(*static_cast<xsSerializable**>(property->m_pSourceVariable));
}

void xsDynObjPropIO::SetValueStr(xsProperty*, const wxString&)
{
}

wxString xsDynObjPropIO::ToString(xsSerializable* value)
{
    return AddressText("Dynamic object", value);
}

xsDynObjPropIO& xsDynObjPropIO::Get()
{
    static xsDynObjPropIO instance;
    return instance;
}

// serializabledynamicnocreate

bool xsDynNCObjPropIO::Read(xsProperty* property, wxXmlNode* source)
{
    // Never creates or deletes anything. The stored object is read into the one the member already
    // points to. A null member or a missing <object> element leaves everything unchanged and
    // succeeds.
    xsSerializable* object = *static_cast<xsSerializable**>(property->m_pSourceVariable);
    wxXmlNode* objectNode = FirstObjectChild(source);
    if (!object || !objectNode)
        return true;
    return object->DeserializeObject(objectNode);
}

void xsDynNCObjPropIO::Write(xsProperty* property, wxXmlNode* target)
{
    // The element written is the same as for the owning kind, so both kinds read the same XML.
    xsDynObjPropIO::Get().Write(property, target);
}

wxString xsDynNCObjPropIO::GetValueStr(xsProperty* property)
{
    return ToString(*static_cast<xsSerializable**>(property->m_pSourceVariable));
}

void xsDynNCObjPropIO::SetValueStr(xsProperty*, const wxString&)
{
}

wxString xsDynNCObjPropIO::ToString(xsSerializable* value)
{
    return AddressText("Dynamic object", value);
}

xsDynNCObjPropIO& xsDynNCObjPropIO::Get()
{
    static xsDynNCObjPropIO instance;
    return instance;
}

// serializablestatic

bool xsStaticObjPropIO::Read(xsProperty* property, wxXmlNode* source)
{
    // The object is embedded in its owner, so it is read in place. With no <object> element, it
    // keeps its current state.
    wxXmlNode* objectNode = FirstObjectChild(source);
    if (!objectNode)
        return true;
    return static_cast<xsSerializable*>(property->m_pSourceVariable)->DeserializeObject(objectNode);
}

void xsStaticObjPropIO::Write(xsProperty* property, wxXmlNode* target)
{
    // Unlike the other kinds, the embedded object is always written, with no check against a
    // default.
    auto* object = static_cast<xsSerializable*>(property->m_pSourceVariable);
    wxXmlNode* node = NewPropertyElement(property);
    node->AddChild(object->SerializeObject(nullptr));
    target->AddChild(node);
}

wxString xsStaticObjPropIO::GetValueStr(xsProperty* property)
{
    return ToString(*static_cast<xsSerializable*>(property->m_pSourceVariable));
}

void xsStaticObjPropIO::SetValueStr(xsProperty*, const wxString&)
{
}

wxString xsStaticObjPropIO::ToString(const xsSerializable& value)
{
    return AddressText("Static object", &value);
}

xsStaticObjPropIO& xsStaticObjPropIO::Get()
{
    static xsStaticObjPropIO instance;
    return instance;
}
