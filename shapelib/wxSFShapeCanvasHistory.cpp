// The canvas's undo and redo: the states saved into its history and restored from it.
#include "shapelib/wxSFShapeCanvas.h"

#include "shapelib/wxSFCanvasHistory.h"

// ----- history -----

void wxSFShapeCanvas::SaveCanvasState()
{
    // Without the undo/redo style nothing is recorded, and Undo, Redo, CanUndo and CanRedo do
    // nothing or report false.
    if (ContainsStyle(sfsUNDOREDO))
        m_history->SaveCanvasState();
}

void wxSFShapeCanvas::Undo()
{
    if (!ContainsStyle(sfsUNDOREDO))
        return;
    // Temporaries are cleared before the older state is restored. The multi-selection box is
    // hidden afterwards, since it was sized for the previous selection.
    ClearTemporaries();
    m_history->RestoreOlderState();
    HideMultiselectionBox();
}

void wxSFShapeCanvas::Redo()
{
    if (!ContainsStyle(sfsUNDOREDO))
        return;
    ClearTemporaries();
    m_history->RestoreNewerState();
    HideMultiselectionBox();
}

bool wxSFShapeCanvas::CanUndo() const
{
    return ContainsStyle(sfsUNDOREDO) && m_history->CanUndo();
}

bool wxSFShapeCanvas::CanRedo() const
{
    return ContainsStyle(sfsUNDOREDO) && m_history->CanRedo();
}

void wxSFShapeCanvas::ClearCanvasHistory()
{
    // This runs whether or not the undo/redo style is set.
    m_history->Clear();
}
