// The canvas's selection and hit testing: which shapes are selected, aligned, under the
// cursor or inside a box, and the temporary shapes it keeps track of.
#include "shapelib/wxSFShapeCanvas.h"

#include "shapelib/wxSFDiagramManager.h"
#include "shapelib/wxSFMultiSelRect.h"
#include "shapelib/wxSFShapeBase.h"
#include "shapelib/wxSFShapeCanvasPrivate.h"
#include "shapelib/wxSFShapeHandle.h"

#include <algorithm>
#include <vector>

using sfCanvasPrivate::IsIn;

// ----- selection -----

void wxSFShapeCanvas::SelectAll()
{
    if (!m_manager)
        return;
    ShapeList shapes;
    m_manager->GetShapes(CLASSINFO(wxSFShapeBase), shapes);
    if (shapes.IsEmpty())
        return;
    // Every shape is selected first. ValidateSelection then deselects any shape whose ancestor is
    // also selected, leaving only the topmost ones.
    for (wxSFShapeBase* shape : shapes)
        shape->Select(true);

    ShapeList selection;
    GetSelectedShapes(selection);
    ValidateSelection(selection);
    // Per-shape handles are hidden because the multi-edit frame's handles stand in for the whole
    // selection.
    HideAllHandles();
    UpdateMultieditSize();
    m_multiEdit->Show(true);
    m_multiEdit->ShowHandles(true);
    // Repaints the whole window rather than an invalidated area.
    Refresh(false);
}

void wxSFShapeCanvas::DeselectAll()
{
    if (m_manager) {
        ShapeList shapes;
        m_manager->GetShapes(CLASSINFO(wxSFShapeBase), shapes);
        for (wxSFShapeBase* shape : shapes) {
            if (shape->IsSelected()) {
                // Each shape is invalidated before it is deselected, but nothing is refreshed
                // here. The caller must call RefreshInvalidatedRect to see the change.
                InvalidateShape(shape);
                shape->Select(false);
            }
        }
    }
    // Runs even without a manager, so a visible multi-edit frame is still hidden.
    HideMultiselectionBox();
}

void wxSFShapeCanvas::HideAllHandles()
{
    if (!m_manager)
        return;
    ShapeList shapes;
    m_manager->GetShapes(CLASSINFO(wxSFShapeBase), shapes);
    for (wxSFShapeBase* shape : shapes)
        shape->ShowHandles(false);
}

void wxSFShapeCanvas::GetSelectedShapes(ShapeList& selection)
{
    selection.Clear();
    std::vector<wxSFShapeBase*> shapes;
    GetAllShapes(shapes);
    for (wxSFShapeBase* shape : shapes)
        if (shape->IsSelected())
            selection.Append(shape);
}

void wxSFShapeCanvas::ValidateSelection(ShapeList& selection)
{
    ShapeList invalid;
    // Each shape's ancestor chain is walked. If any ancestor is also in the selection, the shape
    // is marked invalid. For example, with A, its child B and grandchild C all selected, B and C
    // are dropped and A is kept.
    for (wxSFShapeBase* shape : selection) {
        for (wxSFShapeBase* p = shape->GetParentShape(); p; p = p->GetParentShape()) {
            if (IsIn(selection, p)) {
                invalid.Append(shape);
                break;
            }
        }
    }
    // Removal waits until the scan is done, so every ancestor test sees the full original
    // selection and the list is not changed while being iterated.
    for (wxSFShapeBase* shape : invalid) {
        shape->Select(false);
        selection.DeleteObject(shape);
    }

    // Raise the selected shapes above their siblings.
    for (wxSFShapeBase* shape : selection) {
        xsSerializable* parent = shape->GetParent();
        if (!parent)
            continue;
        SerializableList& siblings = parent->GetChildrenList();
        // A shape that is already last among its siblings is skipped, which avoids a needless
        // invalidation.
        if (siblings.GetLast() && siblings.GetLast()->GetData() == shape)
            continue;
        // Moving the shape to the end of its sibling list makes DrawContent's depth-first order
        // draw it after its siblings, so it appears on top. Reverse scans also hit it first.
        siblings.DeleteObject(shape);
        siblings.Append(shape);
        InvalidateShape(shape);
    }
}

void wxSFShapeCanvas::HideMultiselectionBox()
{
    if (m_multiEdit && m_multiEdit->IsVisible()) {
        // The frame's box is invalidated before hiding it, so the area it covered gets repainted
        // once refreshed.
        InvalidateRect(m_multiEdit->GetBoundingBox());
        m_multiEdit->Show(false);
    }
}

void wxSFShapeCanvas::FitMultiselectionBox()
{
    if (!m_multiEdit || !m_multiEdit->IsVisible())
        return;
    ShapeList selection;
    GetSelectedShapes(selection);
    // The old box is invalidated before resizing, so both the old and new frame areas are
    // repainted. With no selection left, the frame is hidden instead.
    InvalidateRect(m_multiEdit->GetBoundingBox());
    if (selection.IsEmpty()) {
        m_multiEdit->Show(false);
        return;
    }
    UpdateMultieditSize();
    InvalidateRect(m_multiEdit->GetBoundingBox());
}

void wxSFShapeCanvas::AlignSelected(HALIGN halign, VALIGN valign)
{
    ShapeList selection;
    GetSelectedShapes(selection);
    if (selection.GetCount() < 2)
        return;

    bool first = true;
    wxRealPoint min, max;
    wxRect updRct;
    for (wxSFShapeBase* shape : selection) {
        const wxRealPoint pos = shape->GetAbsolutePosition();
        const wxRect box = shape->GetBoundingBox();
        if (first) {
            min = pos;
            // The bounds span all selected shapes, from their absolute positions to position plus
            // box size. For example, (10,10) 20x20 and (50,30) 10x40 give min (10,10) and max
            // (60,70).
            max = wxRealPoint(pos.x + box.width, pos.y + box.height);
            updRct = box;
            first = false;
            continue;
        }
        min.x = std::min(min.x, pos.x);
        min.y = std::min(min.y, pos.y);
        max.x = std::max(max.x, pos.x + box.width);
        max.y = std::max(max.y, pos.y + box.height);
        updRct.Union(box);
    }

    for (wxSFShapeBase* shape : selection) {
        wxRealPoint pos = shape->GetAbsolutePosition();
        const wxRect box = shape->GetBoundingBox();
        switch (halign) {
        case halignLEFT: pos.x = min.x; break;
        case halignRIGHT: pos.x = max.x - box.width; break;
        // Centring uses integer halving of the width. With the example bounds, a 20-wide shape
        // goes to 35 - 10 = 25, and a 21-wide shape also subtracts 10.
        case halignCENTER: pos.x = (max.x + min.x) / 2 - box.width / 2; break;
        default: break;
        }
        switch (valign) {
        case valignTOP: pos.y = min.y; break;
        case valignBOTTOM: pos.y = max.y - box.height; break;
        case valignMIDDLE: pos.y = (max.y + min.y) / 2 - box.height / 2; break;
        default: break;
        }
        // Both directions in one move, so that giving two alignments applies both.
        shape->MoveTo(pos.x, pos.y);
        shape->Update();
        // The old boxes were gathered above and the new boxes are added here, so both the old and
        // new places are repainted.
        updRct.Union(shape->GetBoundingBox());
    }

    // The frame is resized only while it is shown, and both its area and the shapes' area are
    // redrawn at once below.
    if (m_multiEdit->IsVisible())
        UpdateMultieditSize();
    SaveCanvasState();
    InvalidateRect(updRct.Inflate(sfDEFAULT_ME_OFFSET));
    InvalidateRect(m_multiEdit->GetBoundingBox());
    RefreshInvalidatedRect();
}

bool wxSFShapeCanvas::CanAlignSelected()
{
    // Aligning is offered only while the multi-edit frame is shown and the canvas is in modeREADY.
    return m_multiEdit->IsVisible() && m_workingMode == modeREADY;
}

// ----- shapes under the cursor -----

wxSFShapeBase* wxSFShapeCanvas::GetShapeUnderCursor(SEARCHMODE mode)
{
    switch (mode) {
    // Returns the values cached by the last UpdateShapeUnderCursorCache; no hit test is done here.
    case searchSELECTED: return m_selectedUnderCursor;
    case searchUNSELECTED: return m_unselectedUnderCursor;
    default: return m_underCursor;
    }
}

void wxSFShapeCanvas::UpdateShapeUnderCursorCache(const wxPoint& lpos)
{
    // All three caches are reset first, so a position over no shape leaves them all null.
    m_underCursor = m_selectedUnderCursor = m_unselectedUnderCursor = nullptr;
    std::vector<wxSFShapeBase*> shapes;
    GetAllShapes(shapes);
    // The scan runs in reverse so the shape drawn last, which is topmost, is found first. Hidden
    // or inactive shapes never count.
    for (auto it = shapes.rbegin(); it != shapes.rend(); ++it) {
        wxSFShapeBase* shape = *it;
        if (!shape->IsVisible() || !shape->IsActive() || !shape->Contains(lpos))
            continue;
        if (!m_underCursor)
            m_underCursor = shape;
        if (shape->IsSelected()) {
            if (!m_selectedUnderCursor)
                m_selectedUnderCursor = shape;
        } else if (!m_unselectedUnderCursor) {
            m_unselectedUnderCursor = shape;
        }
        // The scan stops once both kinds are found; m_underCursor is already set by then, because
        // the first hit sets it.
        if (m_selectedUnderCursor && m_unselectedUnderCursor)
            break;
    }
}

wxSFShapeBase* wxSFShapeCanvas::GetShapeAtPosition(const wxPoint& lpos, int zorder, SEARCHMODE mode)
{
    if (!m_manager)
        return nullptr;
    return m_manager->GetShapeAtPosition(lpos, zorder,
                                         static_cast<wxSFDiagramManager::SEARCHMODE>(mode));
}

void wxSFShapeCanvas::GetShapesAtPosition(const wxPoint& lpos, ShapeList& shapes)
{
    shapes.Clear();
    // Without a manager the list is left empty.
    if (m_manager)
        m_manager->GetShapesAtPosition(lpos, shapes);
}

void wxSFShapeCanvas::GetShapesInside(const wxRect& rct, ShapeList& shapes)
{
    shapes.Clear();
    if (m_manager)
        m_manager->GetShapesInside(rct, shapes);
}

wxSFShapeHandle* wxSFShapeCanvas::GetTopmostHandleAtPosition(const wxPoint& lpos)
{
    // The multi-edit frame's handles are tested before any shape's, so they win over handles of
    // shapes beneath them.
    if (m_multiEdit->IsVisible()) {
        for (wxSFShapeHandle* handle : m_multiEdit->GetHandles())
            if (handle->IsVisible() && handle->Contains(lpos))
                return handle;
    }
    std::vector<wxSFShapeBase*> shapes;
    GetAllShapes(shapes);
    for (auto it = shapes.rbegin(); it != shapes.rend(); ++it) {
        if (wxSFShapeHandle* handle = GetShapeHandleAtPosition(*it, lpos))
            return handle;
    }
    return nullptr;
}

wxSFShapeHandle* wxSFShapeCanvas::GetShapeHandleAtPosition(wxSFShapeBase* shape,
                                                           const wxPoint& lpos)
{
    // A shape without sfsSIZE_CHANGE offers no handle hits, even if its handles are visible.
    if (!shape || !shape->IsVisible() || !shape->ContainsStyle(wxSFShapeBase::sfsSIZE_CHANGE))
        return nullptr;
    for (wxSFShapeHandle* handle : shape->GetHandles())
        if (handle->IsVisible() && handle->Contains(lpos))
            return handle;
    return nullptr;
}

void wxSFShapeCanvas::RemoveFromTemporaries(wxSFShapeBase* shape)
{
    if (!shape)
        return;
    if (m_underCursor == shape)
        m_underCursor = nullptr;
    if (m_selectedUnderCursor == shape)
        m_selectedUnderCursor = nullptr;
    if (m_unselectedUnderCursor == shape)
        m_unselectedUnderCursor = nullptr;
    // A selected handle belonging to the shape is dropped, and a handle drag in progress falls
    // back to modeREADY.
    if (m_selectedHandle && m_selectedHandle->GetParentShape() == shape) {
        m_selectedHandle = nullptr;
        if (m_workingMode == modeHANDLEMOVE)
            m_workingMode = modeREADY;
    }
    // The erase-remove idiom removes every occurrence of shape from the dragged list.
    m_dragged.erase(std::remove(m_dragged.begin(), m_dragged.end(), shape), m_dragged.end());
}

void wxSFShapeCanvas::ClearTemporaries()
{
    m_underCursor = m_selectedUnderCursor = m_unselectedUnderCursor = nullptr;
    // A handle of the multi-edit frame is kept; every other cached pointer and the dragged list
    // are reset.
    if (m_selectedHandle && m_selectedHandle->GetParentShape() != m_multiEdit.get())
        m_selectedHandle = nullptr;
    m_dragged.clear();
}
