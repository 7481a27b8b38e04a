#pragma once

#include <wx/string.h>

#include <string>
#include <utility>
#include <vector>

// Takes the write bits away from a folder and everything in it for as long as the object
// lives, as on a read-only medium: creating, replacing, changing or deleting files fails.
// Given a file instead, only that file becomes read-only; its folder stays writable.
// Tests run as root in CI, and root ignores permission bits: then the calling thread also
// gives up that override (CAP_DAC_OVERRIDE) until the object goes. IsOk() tells whether
// writing into the folder (or the file) really fails now.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const wxString& path);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool IsOk() const { return m_ok; }

private:
    // Every entry changed, with its former mode; restored in reverse order.
    std::vector<std::pair<std::string, unsigned>> m_modes;
    bool m_droppedOverride = false;
    bool m_ok = false;
};
