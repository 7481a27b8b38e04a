#ifndef MIRVALO_MODEL_FILEUTILS_H
#define MIRVALO_MODEL_FILEUTILS_H

#include <wx/string.h>

// Reads a whole text file. A byte-order mark selects UTF-8, UTF-16 or UTF-32; without one the
// bytes are taken as UTF-8. On failure the text is left as it was.
bool ReadTextFile(wxString* text, const wxString& path);

// Writes the text as UTF-8 without byte-order mark. The file is replaced only once the whole
// text is written, so a failed write leaves an earlier file as it was.
bool WriteTextFile(const wxString& text, const wxString& path);

// Creates the one directory `name` inside the existing directory `parent`.
bool MakeDirectory(const wxString& parent, const wxString& name);

// Full native path of `name`.`ext` in `directory`.
wxString JoinPath(const wxString& directory, const wxString& name, const wxString& ext);

// `name` with every character that a file name on any supported system cannot hold (path
// separators, reserved and control characters) replaced by "_", so that a file named after
// a project or a screen stays in its directory. Other names come back unchanged.
wxString ToFileName(const wxString& name);

#endif
