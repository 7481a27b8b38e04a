#ifndef MIRVALO_MODEL_COMMONSHAPEDATA_H
#define MIRVALO_MODEL_COMMONSHAPEDATA_H

#include "shapelib/wxSFShapeBase.h"

// First child of every drawn shape: the shape's display name. Its own first child, if any,
// is the shape's event. Living in the diagram, it travels with the shape through files, the
// clipboard and the undo history.
class CommonShapeData : public wxSFShapeBase
{
public:
    XS_DECLARE_CLONABLE_CLASS(CommonShapeData)

    CommonShapeData();
    explicit CommonShapeData(const wxString& name);
    CommonShapeData(const CommonShapeData& source);
    ~CommonShapeData() override;

    // The data of a drawn shape: its first child, when that is one; null for a null shape.
    static CommonShapeData* Of(const wxSFShapeBase* shape);
    // The event a drawn shape carries: the first child of its data, when it has both.
    static xsSerializable* EventOf(const wxSFShapeBase* shape);

    // ShapeEventType of the first child: only an exact ScreenChangeEvent or BitmapChangeEvent
    // counts.
    int GetEventType() const;

    const wxString& GetName() const { return m_name; }
    void SetName(const wxString& name) { m_name = name; }

private:
    wxString m_name;

    void MarkSerializableDataMembers();
};

#endif
