#include "shapelib/wxSFCanvasHistory.h"

wxSFCanvasHistory::wxSFCanvasHistory(MODE mode) : m_mode(mode) {}
wxSFCanvasHistory::wxSFCanvasHistory(wxSFShapeCanvas* canvas, MODE mode)
    : m_canvas(canvas), m_mode(mode)
{
}
void wxSFCanvasHistory::SetMode(MODE mode) { m_mode = mode; Clear(); }
void wxSFCanvasHistory::SetHistoryDepth(size_t depth) { m_depth = depth; }
void wxSFCanvasHistory::SaveCanvasState() {}
void wxSFCanvasHistory::RestoreOlderState() {}
void wxSFCanvasHistory::RestoreNewerState() {}
void wxSFCanvasHistory::Clear() { m_states.clear(); m_current = 0; }
bool wxSFCanvasHistory::CanUndo() const { return false; }
bool wxSFCanvasHistory::CanRedo() const { return false; }
size_t wxSFCanvasHistory::GetMemoryUsage() const { return 0; }
bool wxSFCanvasHistory::Restore(size_t) { return false; }
