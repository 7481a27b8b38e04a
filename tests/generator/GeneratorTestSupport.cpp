/*
 * Helpers for the generator tests. They make a scratch folder inside a fresh temporary directory
 * and read or write whole files, reporting failures to gtest and carrying on rather than stopping.
 * They also list a folder as one sorted line and build bitmap, text and button shapes on a screen,
 * each with a CommonShapeData child. Screen-change and bitmap-change events are hung on that data
 * child, so they need a shape made by these builders.
 */
#include "tests/generator/GeneratorTestSupport.h"

#include <wx/dir.h>
#include <wx/file.h>
#include <wx/filename.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

// m_temp is declared before m_path, so it already exists when the path is taken from it. Flags 0
// makes only the last part of the path; if that fails, a test failure is added and construction
// goes on.
ScratchDir::ScratchDir(const wxString& leaf) : m_path(m_temp.Path(leaf))
{
    if (!wxFileName::Mkdir(m_path, 0777, 0))
        ADD_FAILURE() << "cannot make " << m_path;
}

wxString ScratchDir::Path(const wxString& relative) const
{
    return m_path + "/" + relative;
}

wxString ReadFile(const wxString& path)
{
    wxFile file;
    wxString text;
    if (!file.Open(path) || !file.ReadAll(&text, wxConvUTF8))
        ADD_FAILURE() << "cannot read " << path;
    return text;
}

void WriteFile(const wxString& path, const wxString& text)
{
    // Missing parents are made first, so a path such as "img/logo.png" can be written into an
    // empty folder. The result is not checked here, because a failure shows up through Create.
    wxFileName::Mkdir(wxFileName(path).GetPath(), 0777, wxPATH_MKDIR_FULL);
    wxFile file;
    if (!file.Create(path, true) || !file.Write(text, wxConvUTF8))
        ADD_FAILURE() << "cannot write " << path;
}

bool FileExists(const wxString& path)
{
    return wxFileName::FileExists(path);
}

wxString ListFiles(const wxString& directory)
{
    std::vector<wxString> names;
    wxDir dir(directory);
    wxString name;
    // A directory that cannot be opened gives an empty string. The names are sorted so that a
    // listing does not depend on the order in which the file system returns them.
    for (bool more = dir.IsOpened() && dir.GetFirst(&name); more; more = dir.GetNext(&name))
        names.push_back(name);
    std::sort(names.begin(), names.end());
    wxString list;
    for (const wxString& each : names)
        list << (list.empty() ? "" : " ") << each;
    return list;
}

namespace
{
template <class T>
T* Place(Screen* screen, T* shape, double x, double y, const wxString& name, wxSFShapeBase* parent)
{
    // The shape is added at the origin without saving an undo state. It is then moved relative to
    // its parent when one is given, or to the canvas otherwise.
    screen->GetDiagramManager()->AddShape(shape, parent, wxPoint(0, 0), sfINITIALIZE,
                                          sfDONT_SAVE_STATE);
    shape->SetRelativePosition(x, y);
    shape->AddChild(new CommonShapeData(name));
    return shape;
}
}

BitmapShape* AddBitmap(Screen* screen, double x, double y, const wxString& picture,
                       wxSFShapeBase* parent)
{
    BitmapShape* shape = new BitmapShape();
    shape->CreateFromFile(picture);
    shape->SetRectSize(64, 32);
    return Place(screen, shape, x, y, "Bitmap shape", parent);
}

TextShape* AddText(Screen* screen, double x, double y, const wxString& text, wxSFShapeBase* parent)
{
    TextShape* shape = new TextShape();
    shape->SetText(text);
    return Place(screen, shape, x, y, "Text shape", parent);
}

ButtonShape* AddButton(Screen* screen, double x, double y, const wxString& text)
{
    ButtonShape* shape = new ButtonShape();
    shape->SetText(text);
    shape->SetRectSize(100, 50);
    return Place(screen, shape, x, y, "Button shape", nullptr);
}

ScreenChangeEvent* AddScreenChange(wxSFShapeBase* shape, int target)
{
    ScreenChangeEvent* event = new ScreenChangeEvent();
    event->SetNewScreenId(target);
    // Uses the shape's first child, which is the CommonShapeData that Place added.
    shape->GetFirstChild()->AddChild(event);
    return event;
}

BitmapChangeEvent* AddBitmapChange(BitmapShape* shape, const wxString& newPicture)
{
    // The event gets the picture the shape shows at this moment as its old picture. A later
    // CreateFromFile on the shape leaves that old path in the event.
    BitmapChangeEvent* event = new BitmapChangeEvent(shape->GetBitmapPath());
    event->SetNewBitmapPath(newPicture);
    shape->GetFirstChild()->AddChild(event);
    return event;
}

wxString TestTemplateExecutable()
{
    return wxString(MIRVALO_TEST_DATA_DIR) + "/generator/templates/generator";
}
