/*
 * A screen of a project, with its name, background colour and a diagram manager that it owns and
 * deletes. Each constructed Screen takes its identification from the shared static IdCounter,
 * which Project::AddScreen raises beforehand so that identifications do not repeat within a
 * project. The identification, name and background are the serialized properties. GetFileName
 * builds a file name from the name and the identification, and ReloadShapes re-reads the pictures
 * and then rescales the controls of the diagram.
 */
#include "model/Screen.h"

#include "model/BitmapChangeEvent.h"
#include "model/BitmapShape.h"
#include "model/ButtonShape.h"
#include "model/CommonShapeData.h"
#include "model/ControlShape.h"
#include "model/FileUtils.h"
#include "model/ScreenChangeEvent.h"
#include "model/TextShape.h"
#include "shapelib/wxSFDiagramManager.h"

#include <climits>

wxIMPLEMENT_DYNAMIC_CLASS(Screen, xsSerializable);

// Shared by every Screen; AssignNewId keeps it between 0 and INT_MAX.
int Screen::IdCounter = 0;

Screen::Screen()
{
    MarkSerializableDataMembers();
    // A default-constructed screen also advances the counter.
    AssignNewId();
}

Screen::Screen(const wxString& name, wxSFDiagramManager* manager, const wxColour& background)
    : m_name(name), m_backgroundColour(background), m_diagramManager(manager)
{
    MarkSerializableDataMembers();
    AssignNewId();
}

Screen::~Screen()
{
    DeleteDiagramManager();
}

void Screen::SetDiagramManager(wxSFDiagramManager* manager)
{
    // Passing the manager already held would otherwise delete it and then store a pointer to freed
    // memory.
    if (manager == m_diagramManager.get()) {
        return;
    }
    DeleteDiagramManager();
    m_diagramManager.reset(manager);
}

void Screen::AcceptScreenShapes(wxSFDiagramManager& manager)
{
    const wxClassInfo* const classes[] = {
        wxCLASSINFO(BitmapShape),       wxCLASSINFO(TextShape),
        wxCLASSINFO(ButtonShape),       wxCLASSINFO(CommonShapeData),
        wxCLASSINFO(ScreenChangeEvent), wxCLASSINFO(BitmapChangeEvent)};
    // The accepted lists are cleared first, so after this call the manager accepts exactly these
    // six classes, each both as a shape and as a top shape.
    manager.ClearAcceptedShapes();
    manager.ClearAcceptedTopShapes();
    for (const wxClassInfo* info : classes) {
        manager.AcceptShape(info->GetClassName());
        manager.AcceptTopShape(info->GetClassName());
    }
}

void Screen::DeleteDiagramManager()
{
    if (m_diagramManager) {
        // The manager is detached from its canvas before it is destroyed.
        m_diagramManager->SetShapeCanvas(nullptr);
        m_diagramManager.reset();
    }
}

void Screen::MarkSerializableDataMembers()
{
    static xsPropertyTable::Step step;
    AddPropertiesOnce(step, [this] {
        AddProperty(new xsProperty(&m_screenId, wxT("int"), wxT("identification"), wxEmptyString));
        AddProperty(new xsProperty(&m_name, wxT("string"), wxT("name"), wxEmptyString));
        AddProperty(new xsProperty(&m_backgroundColour, wxT("colour"), wxT("background-color"),
                                   wxEmptyString));
    });
}

int Screen::AssignNewId()
{
    // The counter never runs past the largest int, nor hands out a negative number.
    if (IdCounter < 0) {
        IdCounter = 0;
    }
    if (IdCounter == INT_MAX) {
        // Once the counter has reached INT_MAX, it stays there and this screen's identification is
        // left unchanged.
        return 0;
    }
    // Example: a counter at 5 becomes 6, and 6 is both stored and returned.
    m_screenId = ++IdCounter;
    return m_screenId;
}

wxString Screen::GetFileName() const
{
    wxString name = ToFileName(m_name) + wxT("-") + wxString::Format(wxT("%d"), m_screenId);
    // Spaces are replaced after ToFileName, so a screen "My Screen" with identification 4 gives
    // "My_Screen-4"; the suffix keeps two screens with the same name apart.
    name.Replace(wxT(" "), wxT("_"), true);
    return name;
}

void Screen::ReloadShapes()
{
    if (!m_diagramManager) {
        return;
    }
    // Pictures are reloaded first, then every ControlShape, found breadth-first through the
    // manager's items, follows the canvas scale and is redrawn.
    ReloadPictures();

    SerializableList controls;
    m_diagramManager->GetItems(wxCLASSINFO(ControlShape), controls, xsSerializable::searchBFS);
    for (SerializableList::compatibility_iterator node = controls.GetFirst(); node;
         node = node->GetNext()) {
        ControlShape* shape = static_cast<ControlShape*>(node->GetData());
        shape->FollowCanvasScale();
        shape->Refresh(false);
    }
}

void Screen::ReloadPictures()
{
    if (!m_diagramManager) {
        return;
    }
    SerializableList bitmaps;
    m_diagramManager->GetItems(wxCLASSINFO(BitmapShape), bitmaps, xsSerializable::searchBFS);
    for (SerializableList::compatibility_iterator node = bitmaps.GetFirst(); node;
         node = node->GetNext()) {
        BitmapShape* shape = static_cast<BitmapShape*>(node->GetData());
        // The path is read into a local before ReloadBitmap, and each bitmap is then redrawn.
        const wxString path = shape->GetBitmapPath();
        shape->ReloadBitmap(path);
        shape->Refresh(false);
    }
}
