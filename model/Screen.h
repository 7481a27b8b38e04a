#ifndef MIRVALO_MODEL_SCREEN_H
#define MIRVALO_MODEL_SCREEN_H

#include "shapelib/xsSerializable.h"

#include <wx/colour.h>

#include <memory>

class wxSFDiagramManager;

// One screen of a project: identification, name, background colour and the diagram manager
// that holds its shapes. The manager is written to a screen file of its own, never into the
// project file.
class Screen : public xsSerializable
{
public:
    wxDECLARE_DYNAMIC_CLASS(Screen);

    // The last identification handed out, for the whole process.
    static int IdCounter;

    Screen();
    // Takes ownership of `manager`.
    Screen(const wxString& name, wxSFDiagramManager* manager, const wxColour& background);
    ~Screen() override;

    // Takes the next identification from the counter and returns it. When the counter has
    // reached the largest int, none is left: 0, and the identification stays as it is.
    int AssignNewId();

    // Base name of the screen's files: name, "-" and identification, spaces turned into "_";
    // characters no file name may hold become "_" as well.
    wxString GetFileName() const;

    // Reloads every picture at its stored size, then gives every control shape the look of
    // its canvas's zoom: its native control at 100 %, the modification fill at any other.
    void ReloadShapes();
    // The first half of that: every picture read again and shown at its stored size.
    void ReloadPictures();

    // Makes `manager` hold the classes of a screen's shapes and nothing else: bitmap, text and
    // button shapes, their data and their events, each at the top and nested. Naming the
    // classes here links them into every program that sets a manager up so.
    static void AcceptScreenShapes(wxSFDiagramManager& manager);

    int GetScreenId() const { return m_screenId; }
    const wxString& GetName() const { return m_name; }
    void SetName(const wxString& name) { m_name = name; }
    const wxColour& GetBackgroundColour() const { return m_backgroundColour; }
    void SetBackgroundColour(const wxColour& colour) { m_backgroundColour = colour; }
    wxSFDiagramManager* GetDiagramManager() const { return m_diagramManager.get(); }
    // Takes ownership of `manager`; the manager held before is deleted.
    void SetDiagramManager(wxSFDiagramManager* manager);

private:
    int m_screenId = 0;
    wxString m_name;
    wxColour m_backgroundColour;
    std::unique_ptr<wxSFDiagramManager> m_diagramManager;

    // Unlinks the held manager from its canvas and deletes it.
    void DeleteDiagramManager();

    void MarkSerializableDataMembers();
};

#endif
