#ifndef MIRVALO_MODEL_PROJECT_H
#define MIRVALO_MODEL_PROJECT_H

#include "shapelib/xsSerializable.h"

class Screen;

// Root of one design: name, the pixel size every screen shares, the index (start) screen and
// the directory it lives in. Its children are the screens in the order they were added.
class Project : public xsSerializable
{
public:
    wxDECLARE_DYNAMIC_CLASS(Project);

    Project();
    Project(const wxString& name, const wxString& directory, int screenHeight, int screenWidth);
    ~Project() override;

    // Also makes `directory` the base of picture paths.
    Project* SetDirectory(const wxString& directory);

    // An empty name gives "Screen <n>"; the first screen added so becomes the index screen.
    // The screen's identification is above those of the project's screens; null, and nothing
    // added, when no identification is left (a screen has the largest int).
    Screen* AddScreen(const wxString& name);

    // The project's own flag, or any screen's diagram modified.
    bool IsModified() const;

    void ReloadScreens();

    const wxString& GetName() const { return m_name; }
    int GetScreenHeight() const { return m_screenHeight; }
    int GetScreenWidth() const { return m_screenWidth; }
    const wxString& GetDirectory() const { return m_directory; }
    // 0 (no screen) until a first screen is added with an empty name or a file sets it.
    int GetIndexScreenId() const { return m_indexScreenId; }
    void SetIndexScreenId(int id) { m_indexScreenId = id; }
    void SetModified(bool modified) { m_modified = modified; }

private:
    bool m_modified = true;
    int m_screenHeight = 0;
    int m_screenWidth = 0;
    wxString m_name;
    wxString m_directory;
    int m_indexScreenId = 0;

    void MarkSerializableDataMembers();
};

#endif
