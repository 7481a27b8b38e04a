#ifndef MIRVALO_GENERATOR_ESCAPING_H
#define MIRVALO_GENERATOR_ESCAPING_H

#include <wx/string.h>

// Writing values of a project into generated files, so that each shows exactly its
// characters where it goes. None of the results holds "{", so a value never becomes a
// placeholder of a later fill.

// For HTML text content and quoted attribute values (the page title included): the
// characters of markup as character references, and every line break, "\r" or "\n", as one
// "\n" of its own, as the canvas breaks a text at each of them.
wxString EscapeMarkup(const wxString& value);

// For a CSS string or identifier: every ASCII character other than letters, digits, "-", "_"
// and the blank as a hexadecimal escape.
wxString EscapeStyleSheet(const wxString& value);

// For the inside of a quoted JavaScript string literal, also within a script element.
wxString EscapeScript(const wxString& value);

// The UTF-8 bytes of `value` with every byte other than ASCII letters, digits, "-", ".", "_",
// "~" and the characters of `keep` percent-encoded. A file name encoded with no `keep` is a
// relative URL that names that file, and it needs no further escaping in any of the places
// above.
wxString PercentEncode(const wxString& value, const char* keep = "");

#endif
