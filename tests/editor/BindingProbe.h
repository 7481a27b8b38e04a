#ifndef MIRVALO_TESTS_EDITOR_BINDINGPROBE_H
#define MIRVALO_TESTS_EDITOR_BINDINGPROBE_H

#include <wx/event.h>
#include <wx/window.h>

#include <utility>
#include <vector>

// Reads a handler's table of Bind() entries, so that a test can see which bindings a window
// still holds while it is being destroyed.
class BindingProbe : public wxEvtHandler
{
public:
    // Entries of the given event types on source whose handler object is sink.
    static int Count(wxEvtHandler* source, wxEvtHandler* sink,
                     const std::vector<wxEventType>& types)
    {
        const auto table = source->*(&BindingProbe::m_dynamicEvents);
        if (!table)
            return 0;
        int count = 0;
        for (const wxDynamicEventTableEntry* entry : *table) {
            if (!entry || !entry->m_fn || entry->m_fn->GetEvtHandler() != sink)
                continue;
            for (wxEventType type : types)
                if (entry->m_eventType == type)
                    ++count;
        }
        return count;
    }
};

// Counts the bindings that window still holds at the moment it sends its destroy event, that
// is after the destructors of every class above wxWindow have run.
class BindingsAtDestroy
{
public:
    BindingsAtDestroy(wxWindow* source, wxEvtHandler* sink, std::vector<wxEventType> types)
        : m_source(source), m_sink(sink), m_types(std::move(types))
    {
        m_source->Bind(wxEVT_DESTROY, &BindingsAtDestroy::OnDestroy, this);
    }

    bool Seen() const { return m_seen; }
    int Count() const { return m_count; }

private:
    void OnDestroy(wxWindowDestroyEvent& event)
    {
        event.Skip();
        if (event.GetEventObject() != m_source)
            return;
        m_seen = true;
        m_count = BindingProbe::Count(m_source, m_sink, m_types);
    }

    wxWindow* m_source;
    wxEvtHandler* m_sink;
    std::vector<wxEventType> m_types;
    bool m_seen = false;
    int m_count = -1;
};

#endif
