#ifndef MIRVALO_TESTS_EDITOR_EVENTSATDESTROY_H
#define MIRVALO_TESTS_EDITOR_EVENTSATDESTROY_H

#include <wx/event.h>
#include <wx/window.h>

#include <memory>
#include <utility>
#include <vector>

// Sends events at the moment a window sends its destroy event, when the destructors of the
// classes we derive from wxWidgets' have run. A handler of those classes still bound would
// then run on an object that is half gone: the sanitizer build reports the call (on an object
// of the wrong type), a plain build mostly crashes. What wxWidgets' own classes still do with
// the events is theirs. The events go to other windows than the one watched, whose handlers
// are busy with its destroy event then:
// - to a child of the watched window, which is destroyed after it;
// - to the parent of the watched window, when it is a child that goes with its parent
//   (ProbeChild gives a window such a child).
class EventsAtDestroy
{
public:
    explicit EventsAtDestroy(wxWindow* watched) : m_watched(watched)
    {
        m_watched->Bind(wxEVT_DESTROY, &EventsAtDestroy::OnDestroy, this);
    }

    // A hidden child of `parent`, destroyed with it after its destroy event.
    static wxWindow* ProbeChild(wxWindow* parent)
    {
        auto* child = new wxWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(1, 1));
        child->Hide();
        return child;
    }

    // An event to send then to `target`, not the watched window.
    void Add(wxEvtHandler* target, const wxEvent& event)
    {
        m_events.emplace_back(target, std::unique_ptr<wxEvent>(event.Clone()));
    }

    // Whether the watched window was destroyed and the events were sent.
    bool Seen() const { return m_seen; }

private:
    void OnDestroy(wxWindowDestroyEvent& event)
    {
        event.Skip();
        if (event.GetEventObject() != m_watched || m_seen)
            return;
        m_seen = true;
        for (auto& [target, sent] : m_events)
            if (target != m_watched)
                target->ProcessEvent(*sent);
    }

    wxWindow* m_watched;
    std::vector<std::pair<wxEvtHandler*, std::unique_ptr<wxEvent>>> m_events;
    bool m_seen = false;
};

// A command event of the window, as its controls and menus send it.
inline wxCommandEvent CommandOf(wxWindow* window, wxEventType type, int id)
{
    wxCommandEvent event(type, id);
    event.SetEventObject(window);
    return event;
}

#endif
