#ifndef MIRVALO_MODEL_SCREENCHANGEEVENT_H
#define MIRVALO_MODEL_SCREENCHANGEEVENT_H

#include "shapelib/wxSFShapeBase.h"

// Event of a shape: activating it shows the screen with the target identification.
class ScreenChangeEvent : public wxSFShapeBase
{
public:
    XS_DECLARE_CLONABLE_CLASS(ScreenChangeEvent)

    // Target of an event whose screen is not chosen yet. Screen identifications start at 1,
    // so no screen has it.
    static constexpr int NoScreen = 0;

    ScreenChangeEvent();
    ScreenChangeEvent(const ScreenChangeEvent& source);
    ~ScreenChangeEvent() override;

    int GetNewScreenId() const { return m_newScreenId; }
    void SetNewScreenId(int id) { m_newScreenId = id; }

private:
    int m_newScreenId = NoScreen;

    void MarkSerializableDataMembers();
};

#endif
