/*
 * Keeps the undo/redo states of one canvas as serialised diagram text, held in a bounded vector
 * with a current index. SaveCanvasState writes the manager to a buffer, cuts off any newer states
 * and appends the new one. RestoreOlderState and RestoreNewerState move the index only when
 * Restore manages to rebuild the manager from the stored text. The m_unrecorded flag marks a
 * diagram that changed past the current state but could not be stored, so the next undo reloads
 * the current state instead of the previous one.
 */
#include "shapelib/wxSFCanvasHistory.h"

#include "shapelib/wxSFDiagramManager.h"
#include "shapelib/wxSFShapeCanvas.h"

#include <wx/mstream.h>

wxSFCanvasHistory::wxSFCanvasHistory(MODE mode) : m_mode(mode)
{
}

wxSFCanvasHistory::wxSFCanvasHistory(wxSFShapeCanvas* canvas, MODE mode)
    : m_canvas(canvas), m_mode(mode)
{
}

void wxSFCanvasHistory::SetMode(MODE mode)
{
    Clear();
    m_mode = mode;
}

void wxSFCanvasHistory::SetHistoryDepth(size_t depth)
{
    // A depth of zero becomes 1. Trimming drops the oldest states and moves the index back by the
    // same count. For example, 10 states at index 7 with depth 4 drop 6 and land on index 1, and
    // an index below the drop count falls to 0.
    m_depth = depth ? depth : 1;
    if (m_states.size() > m_depth) {
        const size_t drop = m_states.size() - m_depth;
        m_states.erase(m_states.begin(), m_states.begin() + drop);
        m_current = m_current >= drop ? m_current - drop : 0;
    }
}

void wxSFCanvasHistory::SaveCanvasState()
{
    wxSFDiagramManager* manager = m_canvas ? m_canvas->GetDiagramManager() : nullptr;
    if (!manager)
        return;

    // Writing the diagram clears its modified flag; a saved state must not.
    const bool modified = manager->IsModified();
    std::string state;
    const bool written = manager->SerializeToBuffer(state);
    manager->SetModified(modified);
    if (!written) {
        // Too large or too deep to read back: what comes after the current state is gone,
        // and an undo returns to it.
        if (!m_states.empty()) {
            m_states.erase(m_states.begin() + m_current + 1, m_states.end());
            m_unrecorded = true;
        }
        return;
    }
    m_unrecorded = false;
    state.shrink_to_fit();

    if (!m_states.empty())
        m_states.erase(m_states.begin() + m_current + 1, m_states.end());
    m_states.push_back(std::move(state));
    // Past the depth, the oldest state goes, which keeps the new state last and the index at size
    // - 1.
    if (m_states.size() > m_depth)
        m_states.erase(m_states.begin());
    m_current = m_states.size() - 1;
}

void wxSFCanvasHistory::RestoreOlderState()
{
    if (!CanUndo())
        return;
    if (m_unrecorded) {
        if (Restore(m_current))
            m_unrecorded = false;
        return;
    }
    if (Restore(m_current - 1))
        --m_current;
}

void wxSFCanvasHistory::RestoreNewerState()
{
    if (!CanRedo())
        return;
    if (Restore(m_current + 1))
        ++m_current;
}

bool wxSFCanvasHistory::Restore(size_t index)
{
    wxSFDiagramManager* manager = m_canvas ? m_canvas->GetDiagramManager() : nullptr;
    if (!manager || index >= m_states.size())
        return false;

    m_canvas->ClearTemporaries();
    m_canvas->HideMultiselectionBox();

    const auto load = [manager](const std::string& state) {
        manager->Clear();
        wxMemoryInputStream in(state.data(), state.size());
        return manager->DeserializeFromXml(in);
    };
    bool restored = load(m_states[index]);
    // The callers move the index only when this returns true, so a failed restore leaves the
    // history position where it was.
    if (!restored)
        load(m_states[m_current]); // keep the present diagram rather than an empty one

    manager->SetModified(true);
    m_canvas->UpdateVirtualSize();
    m_canvas->Refresh(false);
    return restored;
}

void wxSFCanvasHistory::Clear()
{
    m_states.clear();
    m_current = 0;
    m_unrecorded = false;
}

bool wxSFCanvasHistory::CanUndo() const
{
    return !m_states.empty() && (m_current > 0 || m_unrecorded);
}

bool wxSFCanvasHistory::CanRedo() const
{
    return !m_states.empty() && !m_unrecorded && m_current + 1 < m_states.size();
}

size_t wxSFCanvasHistory::GetMemoryUsage() const
{
    size_t bytes = 0;
    for (const std::string& state : m_states)
        bytes += state.capacity();
    return bytes;
}
