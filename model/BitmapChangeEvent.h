#ifndef MIRVALO_MODEL_BITMAPCHANGEEVENT_H
#define MIRVALO_MODEL_BITMAPCHANGEEVENT_H

#include "shapelib/wxSFShapeBase.h"

// Event of a bitmap shape: activating it swaps the shape's picture. Both paths are relative
// to BitmapShape::BaseDirectory.
class BitmapChangeEvent : public wxSFShapeBase
{
public:
    XS_DECLARE_CLONABLE_CLASS(BitmapChangeEvent)

    BitmapChangeEvent();
    // `oldBitmapPath` is the shape's stored (relative) picture path.
    explicit BitmapChangeEvent(const wxString& oldBitmapPath);
    BitmapChangeEvent(const BitmapChangeEvent& source);
    ~BitmapChangeEvent() override;

    // Stores the new path relative to `base`; a path on another volume stays absolute.
    void MakeNewPathRelative(const wxString& base);

    const wxString& GetOldBitmapPath() const { return m_oldBitmapPath; }
    const wxString& GetNewBitmapPath() const { return m_newBitmapPath; }
    void SetNewBitmapPath(const wxString& path) { m_newBitmapPath = path; }

private:
    wxString m_newBitmapPath;
    wxString m_oldBitmapPath;

    void MarkSerializableDataMembers();
};

#endif
