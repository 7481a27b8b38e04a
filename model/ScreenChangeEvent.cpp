/*
 * Gives ScreenChangeEvent its clone support and stores its target screen identification as the int
 * property "new-screen-id", so copied and loaded events keep the screen they point at.
 */
#include "model/ScreenChangeEvent.h"

XS_IMPLEMENT_CLONABLE_CLASS(ScreenChangeEvent, wxSFShapeBase);

ScreenChangeEvent::ScreenChangeEvent()
{
    MarkSerializableDataMembers();
}

// The copy takes the target from the source and then registers the property table for itself, as
// the default constructor does.
ScreenChangeEvent::ScreenChangeEvent(const ScreenChangeEvent& source)
    : wxSFShapeBase(source), m_newScreenId(source.m_newScreenId)
{
    MarkSerializableDataMembers();
}

ScreenChangeEvent::~ScreenChangeEvent() = default;

void ScreenChangeEvent::MarkSerializableDataMembers()
{
    static xsPropertyTable::Step step;
    AddPropertiesOnce(step, [this] {
        AddProperty(
            new xsProperty(&m_newScreenId, wxT("int"), wxT("new-screen-id"), wxEmptyString));
    });
}
