#ifndef SHAPELIB_WXSFCANVASHISTORY_H
#define SHAPELIB_WXSFCANVASHISTORY_H

#include <wx/string.h>

#include <cstddef>
#include <string>
#include <vector>

class wxSFShapeCanvas;

#define sfDEFAULT_MAX_CANVAS_STATES 25

// Undo/redo states of one canvas. Each state is the diagram's whole XML text; restoring one
// rebuilds every shape object. There is always one current state once something was saved,
// so undoing at the oldest state is a no-op rather than a loss of the present diagram.
class wxSFCanvasHistory
{
public:
    enum MODE
    {
        histUSE_SERIALIZATION = 0,
        histUSE_CLONING
    };

    explicit wxSFCanvasHistory(MODE mode = histUSE_SERIALIZATION);
    explicit wxSFCanvasHistory(wxSFShapeCanvas* canvas, MODE mode = histUSE_SERIALIZATION);

    // Both modes keep serialised states: a clone of the manager would share its canvas link.
    void SetMode(MODE mode);
    MODE GetMode() const { return m_mode; }
    void SetHistoryDepth(size_t depth);
    size_t GetHistoryDepth() const { return m_depth; }
    void SetParentCanvas(wxSFShapeCanvas* canvas) { m_canvas = canvas; }

    void SaveCanvasState();
    void RestoreOlderState();
    void RestoreNewerState();
    void Clear();

    bool CanUndo() const;
    bool CanRedo() const;

    size_t GetStateCount() const { return m_states.size(); }
    // Bytes held by the stored states.
    size_t GetMemoryUsage() const;

private:
    bool Restore(size_t index);

    wxSFShapeCanvas* m_canvas = nullptr;
    MODE m_mode = histUSE_SERIALIZATION;
    size_t m_depth = sfDEFAULT_MAX_CANVAS_STATES;
    // UTF-8 XML of each state, oldest first.
    std::vector<std::string> m_states;
    // Index of the current state; meaningful only while m_states is not empty.
    size_t m_current = 0;
    // The diagram changed after the current state into one that cannot be stored (a read
    // would refuse its text): an undo goes back to the current state, and nothing is redone.
    bool m_unrecorded = false;
};

#endif
