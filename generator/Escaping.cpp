/*
 * Four escapers that put a project value into generated HTML, CSS, JavaScript or a URL. Each walks
 * the value one character at a time, or one UTF-8 byte at a time for PercentEncode, and builds a
 * new string. EscapeMarkup and EscapeStyleSheet first test whether anything needs escaping and, if
 * nothing does, return the value as it is. AppendHex writes the numeric escapes that the style
 * sheet and script escapers share.
 */
#include "generator/Escaping.h"

#include <algorithm>
#include <cstring>

namespace
{
bool IsAsciiAlnum(wxUniChar::value_type c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// `prefix`, then `code` in hexadecimal with at least `digits` digits.
void AppendHex(wxString& text, const wchar_t* prefix, unsigned code, int digits, bool upper = true)
{
    // Digits are taken lowest first into the buffer and copied out in reverse; eight places hold
    // any 32-bit code.
    const wchar_t* hex = upper ? L"0123456789ABCDEF" : L"0123456789abcdef";
    wchar_t buffer[8];
    int length = 0;
    do {
        buffer[length++] = hex[code & 0xF];
        code >>= 4;
    } while (code != 0 || length < digits);
    text += prefix;
    while (length > 0)
        text += buffer[--length];
}
}

wxString EscapeMarkup(const wxString& value)
{
    // The fast path returns the input itself when it holds none of the characters the switch
    // changes.
    if (value.find_first_of(L"&<>\"'{\r\n") == wxString::npos)
        return value;
    wxString escaped;
    // One extra character in eight is reserved as a guess at the growth from references.
    escaped.reserve(value.length() + value.length() / 8);
    for (wxUniChar c : value) {
        switch (c.GetValue()) {
        case '&': escaped += L"&amp;"; break;
        case '<': escaped += L"&lt;"; break;
        case '>': escaped += L"&gt;"; break;
        case '"': escaped += L"&quot;"; break;
        case '\'': escaped += L"&#39;"; break;
        case '{': escaped += L"&#123;"; break;
        // A page reads "\r\n" as one line break; the canvas breaks at each character.
        case '\r':
        case '\n': escaped += '\n'; break;
        default: escaped += c; break;
        }
    }
    return escaped;
}

namespace
{
bool IsPlainInStyleSheet(wxUniChar::value_type code)
{
    // Every character at or above 0x80 passes as it is, so only ASCII punctuation and control
    // characters are escaped.
    return code >= 0x80 || IsAsciiAlnum(code) || code == '-' || code == '_' || code == ' ';
}
}

wxString EscapeStyleSheet(const wxString& value)
{
    if (std::all_of(value.begin(), value.end(),
                    [](wxUniChar c) { return IsPlainInStyleSheet(c.GetValue()); }))
        return value;
    wxString escaped;
    escaped.reserve(value.length());
    for (wxUniChar c : value) {
        const wxUniChar::value_type code = c.GetValue();
        if (IsPlainInStyleSheet(code)) {
            escaped += c;
        } else {
            // The blank ends the escape, so a following hex digit is not taken into it.
            AppendHex(escaped, L"\\", static_cast<unsigned>(code), 1, false);
            escaped += L' ';
        }
    }
    return escaped;
}

wxString EscapeScript(const wxString& value)
{
    // Unlike the two escapers above, this one has no fast path and always builds a copy.
    wxString escaped;
    escaped.reserve(value.length());
    for (wxUniChar c : value) {
        const wxUniChar::value_type code = c.GetValue();
        switch (code) {
        case '\\': escaped += L"\\\\"; break;
        case '"': escaped += L"\\\""; break;
        case '\'': escaped += L"\\'"; break;
        case '\n': escaped += L"\\n"; break;
        case '\r': escaped += L"\\r"; break;
        // Within a script element "</script" or "<!--" would end or change it.
        case '<':
        case '>':
        case '&':
        // For example "<" becomes "\x3C".
        case '{': AppendHex(escaped, L"\\x", static_cast<unsigned>(code), 2); break;
        // Line terminators in a string literal of older engines.
        case 0x2028:
        case 0x2029: AppendHex(escaped, L"\\u", static_cast<unsigned>(code), 4); break;
        default:
            // Other control characters and DEL get two hex digits, so a tab becomes "\x09".
            if (code < 0x20 || code == 0x7f)
                AppendHex(escaped, L"\\x", static_cast<unsigned>(code), 2);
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
    // Non-ASCII characters become several escapes, one per UTF-8 byte: "é" gives "%C3%A9".
    const wxScopedCharBuffer bytes = value.utf8_str();
    wxString encoded;
    encoded.reserve(bytes.length());
    for (size_t i = 0; i < bytes.length(); ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (IsAsciiAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~' ||
            (c != 0 && std::strchr(keep, c))) {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            // High nibble first, then low: a blank becomes "%20".
            encoded += hex[c >> 4];
            encoded += hex[c & 0xF];
        }
    }
    return encoded;
}
