/*
 * Keeps a drawn shape's display name as a serializable child and reaches the shape's event through
 * that child's own first child. Of and EventOf walk from shape to first child to first child. Each
 * step gives null when a link is missing or has another class. GetEventType maps the event's class
 * to a ShapeEventType.
 */
#include "model/CommonShapeData.h"

#include "model/BitmapChangeEvent.h"
#include "model/ScreenChangeEvent.h"
#include "model/ShapeEventType.h"

XS_IMPLEMENT_CLONABLE_CLASS(CommonShapeData, wxSFShapeBase);

CommonShapeData::CommonShapeData()
{
    MarkSerializableDataMembers();
}

CommonShapeData::CommonShapeData(const wxString& name) : m_name(name)
{
    MarkSerializableDataMembers();
}

CommonShapeData::CommonShapeData(const CommonShapeData& source)
    : wxSFShapeBase(source), m_name(source.m_name)
{
    MarkSerializableDataMembers();
}

CommonShapeData::~CommonShapeData() = default;

void CommonShapeData::MarkSerializableDataMembers()
{
    static xsPropertyTable::Step step;
    AddPropertiesOnce(step, [this] {
        AddProperty(new xsProperty(&m_name, wxT("string"), wxT("shape-name"), wxEmptyString));
    });
}

CommonShapeData* CommonShapeData::Of(const wxSFShapeBase* shape)
{
    return shape ? dynamic_cast<CommonShapeData*>(shape->GetFirstChild()) : nullptr;
}

xsSerializable* CommonShapeData::EventOf(const wxSFShapeBase* shape)
{
    const CommonShapeData* data = Of(shape);
    return data ? data->GetFirstChild() : nullptr;
}

int CommonShapeData::GetEventType() const
{
    const xsSerializable* event = GetFirstChild();
    if (!event) {
        return ShapeEventType::None;
    }
    const wxClassInfo* info = event->GetClassInfo();
    // Class infos are compared for identity, so a class derived from ScreenChangeEvent falls
    // through to None.
    if (info == wxCLASSINFO(ScreenChangeEvent)) {
        return ShapeEventType::ScreenChange;
    }
    if (info == wxCLASSINFO(BitmapChangeEvent)) {
        return ShapeEventType::BitmapChange;
    }
    return ShapeEventType::None;
}
