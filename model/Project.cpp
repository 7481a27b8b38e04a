/*
 * Holds one design's settings and screens, where the screens are xsSerializable children of the
 * project. AddScreen coordinates with the static Screen::IdCounter: it raises the counter above
 * every existing screen's identification before a Screen is constructed, because the Screen
 * constructor takes its identification from that counter. Setting the directory also points the
 * global BitmapShape::BaseDirectory at it, so the project constructed or given a directory most
 * recently decides where pictures are looked up. IsModified combines the project's own flag with
 * the diagram managers of its screens.
 */
#include "model/Project.h"

#include "model/BitmapShape.h"
#include "model/Screen.h"
#include "shapelib/wxSFDiagramManager.h"

#include <algorithm>
#include <climits>

wxIMPLEMENT_DYNAMIC_CLASS(Project, xsSerializable);

Project::Project()
{
    MarkSerializableDataMembers();
}

Project::Project(const wxString& name, const wxString& directory, int screenHeight, int screenWidth)
    : m_screenHeight(screenHeight), m_screenWidth(screenWidth), m_name(name), m_directory(directory)
{
    MarkSerializableDataMembers();
    // BitmapShape::BaseDirectory is one static value shared by all projects.
    BitmapShape::BaseDirectory = directory;
}

Project::~Project()
{
    RemoveChildren();
}

void Project::MarkSerializableDataMembers()
{
    // Every constructed project starts out modified until a caller clears the flag with
    // SetModified(false).
    m_modified = true;
    static xsPropertyTable::Step step;
    // Properties are registered through AddPropertiesOnce with a single static step shared by
    // every Project.
    AddPropertiesOnce(step, [this] {
        AddProperty(new xsProperty(&m_name, wxT("string"), wxT("project-name"), wxEmptyString));
        AddProperty(
            new xsProperty(&m_screenHeight, wxT("int"), wxT("screen-height"), wxEmptyString));
        AddProperty(new xsProperty(&m_screenWidth, wxT("int"), wxT("screen-width"), wxEmptyString));
        AddProperty(
            new xsProperty(&m_indexScreenId, wxT("int"), wxT("index-screen-id"), wxEmptyString));
    });
}

Project* Project::SetDirectory(const wxString& directory)
{
    m_directory = directory;
    BitmapShape::BaseDirectory = directory;
    return this;
}

Screen* Project::AddScreen(const wxString& name)
{
    // This counts all children, not only screens, and the count feeds both the default name and
    // the index-screen rule.
    const size_t count = GetChildrenList().GetCount();
    // The new identification lies above the counter and above every screen of the project,
    // so it is no other screen's. When the largest int is taken, a project without screens
    // starts the counter again; any other has none left.
    int highest = Screen::IdCounter;
    SerializableList screens;
    GetChildren(wxCLASSINFO(Screen), screens);
    for (SerializableList::compatibility_iterator node = screens.GetFirst(); node;
         node = node->GetNext()) {
        // Example: with the counter at 3 and screens numbered 2 and 7, highest becomes 7, the
        // counter is set to 7, and the new screen's constructor takes 8.
        highest = std::max(highest, static_cast<Screen*>(node->GetData())->GetScreenId());
    }
    if (highest == INT_MAX) {
        if (!screens.IsEmpty()) {
            return nullptr;
        }
        highest = 0;
    }
    // The lower bound of 0 keeps a negative counter from being carried over into the new
    // identification.
    Screen::IdCounter = std::max(highest, 0);

    const wxString screenName =
        name.empty() ? wxString::Format(wxT("Screen %d"), static_cast<int>(count + 1)) : name;
    Screen* screen = new Screen(screenName, new wxSFDiagramManager(), wxColour(0, 0, 0, 255));
    if (name.empty() && count == 0) {
        // Only an unnamed screen added to an empty project becomes the index screen; a named first
        // screen leaves the index at 0.
        m_indexScreenId = screen->GetScreenId();
    }
    AddChild(screen);
    m_modified = true;
    return screen;
}

bool Project::IsModified() const
{
    const SerializableList& children = GetChildrenList();
    for (SerializableList::compatibility_iterator node = children.GetFirst(); node;
         node = node->GetNext()) {
        // dynamic_cast skips children that are not screens, as well as screens that have no
        // diagram manager.
        const Screen* screen = dynamic_cast<Screen*>(node->GetData());
        if (screen && screen->GetDiagramManager() && screen->GetDiagramManager()->IsModified()) {
            return true;
        }
    }
    return m_modified;
}

void Project::ReloadScreens()
{
    SerializableList screens;
    GetChildren(wxCLASSINFO(Screen), screens);
    for (SerializableList::compatibility_iterator node = screens.GetFirst(); node;
         node = node->GetNext()) {
        static_cast<Screen*>(node->GetData())->ReloadShapes();
    }
}
