/*
 * Stores an old and a new picture path as a shape-derived event and registers both as string
 * properties under "old-bitmap-path" and "new-bitmap-path", so they travel with the shape's saved
 * data. Every constructor, the copy constructor included, calls MarkSerializableDataMembers.
 * MakeNewPathRelative rewrites only the new path against a base directory.
 */
#include "model/BitmapChangeEvent.h"

#include <wx/filename.h>

XS_IMPLEMENT_CLONABLE_CLASS(BitmapChangeEvent, wxSFShapeBase);

BitmapChangeEvent::BitmapChangeEvent()
{
    MarkSerializableDataMembers();
}

BitmapChangeEvent::BitmapChangeEvent(const wxString& oldBitmapPath) : m_oldBitmapPath(oldBitmapPath)
{
    MarkSerializableDataMembers();
}

BitmapChangeEvent::BitmapChangeEvent(const BitmapChangeEvent& source)
    : wxSFShapeBase(source), m_newBitmapPath(source.m_newBitmapPath),
      m_oldBitmapPath(source.m_oldBitmapPath)
{
    MarkSerializableDataMembers();
}

BitmapChangeEvent::~BitmapChangeEvent() = default;

void BitmapChangeEvent::MarkSerializableDataMembers()
{
    static xsPropertyTable::Step step;
    AddPropertiesOnce(step, [this] {
        AddProperty(
            new xsProperty(&m_oldBitmapPath, wxT("string"), wxT("old-bitmap-path"), wxEmptyString));
        AddProperty(
            new xsProperty(&m_newBitmapPath, wxT("string"), wxT("new-bitmap-path"), wxEmptyString));
    });
}

void BitmapChangeEvent::MakeNewPathRelative(const wxString& base)
{
    // An empty path stays empty, as in BitmapShape::CreateFromFile, instead of going through
    // wxFileName.
    if (m_newBitmapPath.empty()) {
        return;
    }
    wxFileName path(m_newBitmapPath);
    path.MakeRelativeTo(base, wxPATH_NATIVE);
    m_newBitmapPath = path.GetFullPath(wxPATH_NATIVE);
}
