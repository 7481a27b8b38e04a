#include "generator/Escaping.h"

#include <cstring>

namespace
{
bool IsAsciiAlnum(wxUniChar::value_type c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}
}

wxString EscapeMarkup(const wxString& value)
{
    wxString escaped;
    escaped.reserve(value.length() + value.length() / 8);
    for (wxUniChar c : value) {
        switch (c.GetValue()) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        case '\'': escaped += "&#39;"; break;
        case '{': escaped += "&#123;"; break;
        // A page reads "\r\n" as one line break; the canvas breaks at each character.
        case '\r':
        case '\n': escaped += '\n'; break;
        default: escaped += c; break;
        }
    }
    return escaped;
}

wxString EscapeStyleSheet(const wxString& value)
{
    wxString escaped;
    escaped.reserve(value.length());
    for (wxUniChar c : value) {
        const wxUniChar::value_type code = c.GetValue();
        if (code >= 0x80 || IsAsciiAlnum(code) || code == '-' || code == '_' || code == ' ')
            escaped += c;
        else
            // The blank ends the escape, so a following hex digit is not taken into it.
            escaped += wxString::Format("\\%x ", static_cast<unsigned>(code));
    }
    return escaped;
}

wxString EscapeScript(const wxString& value)
{
    wxString escaped;
    escaped.reserve(value.length());
    for (wxUniChar c : value) {
        const wxUniChar::value_type code = c.GetValue();
        switch (code) {
        case '\\': escaped += "\\\\"; break;
        case '"': escaped += "\\\""; break;
        case '\'': escaped += "\\'"; break;
        case '\n': escaped += "\\n"; break;
        case '\r': escaped += "\\r"; break;
        // Within a script element "</script" or "<!--" would end or change it.
        case '<':
        case '>':
        case '&':
        case '{':
            escaped += wxString::Format("\\x%02X", static_cast<unsigned>(code));
            break;
        // Line terminators in a string literal of older engines.
        case 0x2028:
        case 0x2029: escaped += wxString::Format("\\u%04X", static_cast<unsigned>(code)); break;
        default:
            if (code < 0x20 || code == 0x7f)
                escaped += wxString::Format("\\x%02X", static_cast<unsigned>(code));
            else
                escaped += c;
            break;
        }
    }
    return escaped;
}

wxString PercentEncode(const wxString& value, const char* keep)
{
    static const char hex[] = "0123456789ABCDEF";
    const wxScopedCharBuffer bytes = value.utf8_str();
    wxString encoded;
    encoded.reserve(bytes.length());
    for (size_t i = 0; i < bytes.length(); ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (IsAsciiAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~' ||
            (c != 0 && std::strchr(keep, c))) {
            encoded += static_cast<char>(c);
        }
        else {
            encoded += '%';
            encoded += hex[c >> 4];
            encoded += hex[c & 0xF];
        }
    }
    return encoded;
}
