// The canvas's mouse and key state machine: pressing, dragging, releasing, hovering,
// the wheel and the keys.
#include "shapelib/wxSFShapeCanvas.h"

#include "shapelib/wxSFDiagramManager.h"
#include "shapelib/wxSFMultiSelRect.h"
#include "shapelib/wxSFShapeBase.h"
#include "shapelib/wxSFShapeHandle.h"

#include <wx/scrolwin.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
wxRect Normalised(const wxPoint& a, const wxPoint& b)
{
    return wxRect(wxPoint(std::min(a.x, b.x), std::min(a.y, b.y)),
                  wxPoint(std::max(a.x, b.x), std::max(a.y, b.y)));
}

// Scrolls the nearest scrolled window from `window` up (inside its top-level window) by a
// wheel step, as GTK's own scrolled windows do: vertically, sideways for a horizontal wheel
// or with Shift held, by the visible extent to the power of 2/3 per step. False when no
// window there scrolls along that axis.
bool ScrollEnclosingWindow(const wxMouseEvent& event, wxWindow* window)
{
    if (event.GetWheelDelta() == 0 || event.GetWheelRotation() == 0)
        return false;
    const bool sideways = event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL || event.ShiftDown();
    for (; window; window = window->GetParent()) {
        auto* scrolled = dynamic_cast<wxScrollHelperBase*>(window);
        int unitX = 0;
        int unitY = 0;
        if (scrolled)
            scrolled->GetScrollPixelsPerUnit(&unitX, &unitY);
        const int unit = sideways ? unitX : unitY;
        if (unit > 0) {
            wxWindow* target = scrolled->GetTargetWindow();
            const wxSize visible = target->GetClientSize();
            const double steps = double(event.GetWheelRotation()) / event.GetWheelDelta();
            const double pixels =
                std::pow(std::max(1, sideways ? visible.x : visible.y), 2.0 / 3.0);
            // A horizontal wheel turned right scrolls right; a vertical one turned up, up.
            const double signedSteps =
                event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL ? steps : -steps;
            long units = std::lround(signedSteps * pixels / unit);
            if (units == 0)
                units = signedSteps > 0 ? 1 : -1;
            int x = 0;
            int y = 0;
            scrolled->GetViewStart(&x, &y);
            const wxSize virtualSize = target->GetVirtualSize();
            const int last = sideways ? (virtualSize.x - visible.x + unit - 1) / unit
                                      : (virtualSize.y - visible.y + unit - 1) / unit;
            int& position = sideways ? x : y;
            position = static_cast<int>(std::clamp<long>(position + units, 0, std::max(0, last)));
            scrolled->Scroll(x, y);
            return true;
        }
        if (window->IsTopLevel())
            break;
    }
    return false;
}
}

// ----- mouse and keys -----

void wxSFShapeCanvas::UpdateShapeUnderCursorCache(const wxMouseEvent& event)
{
    UpdateShapeUnderCursorCache(DP2LP(event.GetPosition()));
    wxSFShapeBase* host = GetShapeOfChildWindow(event);
    if (!host)
        return;
    m_underCursor = host;
    if (host->IsSelected())
        m_selectedUnderCursor = host;
    else
        m_unselectedUnderCursor = host;
}

void wxSFShapeCanvas::HandleLeftDown(wxMouseEvent& event)
{
    // Derived handlers ask for the shape under the cursor before they call ours.
    UpdateShapeUnderCursorCache(event);
    OnLeftDown(event);
    event.Skip();
}

void wxSFShapeCanvas::HandleLeftUp(wxMouseEvent& event)
{
    // Derived handlers ask for the shape under the cursor before they call ours.
    UpdateShapeUnderCursorCache(event);
    OnLeftUp(event);
    event.Skip();
}

void wxSFShapeCanvas::HandleRightDown(wxMouseEvent& event)
{
    // Derived handlers ask for the shape under the cursor before they call ours.
    UpdateShapeUnderCursorCache(event);
    OnRightDown(event);
    event.Skip();
}

void wxSFShapeCanvas::HandleRightUp(wxMouseEvent& event)
{
    // Derived handlers ask for the shape under the cursor before they call ours.
    UpdateShapeUnderCursorCache(event);
    OnRightUp(event);
    event.Skip();
}

void wxSFShapeCanvas::HandleLeftDoubleClick(wxMouseEvent& event)
{
    // Derived handlers ask for the shape under the cursor before they call ours.
    UpdateShapeUnderCursorCache(event);
    OnLeftDoubleClick(event);
    event.Skip();
}

void wxSFShapeCanvas::HandleRightDoubleClick(wxMouseEvent& event)
{
    // Derived handlers ask for the shape under the cursor before they call ours.
    UpdateShapeUnderCursorCache(event);
    OnRightDoubleClick(event);
    event.Skip();
}

void wxSFShapeCanvas::HandleMouseMove(wxMouseEvent& event)
{
    // Derived handlers ask for the shape under the cursor before they call ours.
    UpdateShapeUnderCursorCache(event);
    OnMouseMove(event);
    event.Skip();
}

void wxSFShapeCanvas::HandleMouseWheel(wxMouseEvent& event)
{
    const double scale = m_scale;
    if (ContainsStyle(sfsPROCESS_MOUSEWHEEL))
        OnMouseWheel(event);
    // A wheel step that zoomed must not scroll as well.
    if (m_scale != scale)
        return;
    // A canvas without scroll bars never scrolls its view (see Create): the wheel scrolls
    // the scrolled window it lies in.
    if (!m_scrolls && ScrollEnclosingWindow(event, GetParent()))
        return;
    event.Skip();
}

void wxSFShapeCanvas::HandleEnterWindow(wxMouseEvent& event)
{
    // The button was released outside: finish what the drag started. A child window hidden
    // under the pointer (a control shape's native control, when a drag through it begins)
    // makes GTK send an enter whose state lacks the button that is still held, so the
    // pointer itself is asked before the drag is given up.
    if (!event.LeftIsDown() && m_workingMode != modeREADY &&
        m_workingMode != modeCREATECONNECTION && !wxGetMouseState().LeftIsDown())
        FinishInteraction(DP2LP(event.GetPosition()));
    event.Skip();
}

void wxSFShapeCanvas::HandleKeyDown(wxKeyEvent& event)
{
    OnKeyDown(event);
    event.Skip();
}

void wxSFShapeCanvas::OnLeftDown(wxMouseEvent& event)
{
    // Not SetFocus: a panel hands the focus on to its first child, which may be a control
    // shape's native window that eats the keys meant for the canvas and the menus.
    SetFocusIgnoringChildren();
    const wxPoint lpos = DP2LP(event.GetPosition());
    // A release that never arrived leaves a drag open: end it before the new press.
    if (m_workingMode != modeREADY && m_workingMode != modeCREATECONNECTION)
        FinishInteraction(lpos);
    m_canSaveStateOnMouseUp = false;

    if (m_workingMode != modeREADY || !m_manager) {
        RefreshInvalidatedRect();
        return;
    }

    // Shift adds, Ctrl+Shift removes, Ctrl alone toggles the clicked shape.
    const bool ctrl = event.ControlDown() || event.CmdDown();
    if (ctrl && event.ShiftDown())
        m_selectionMode = selectREMOVE;
    else if (event.ShiftDown())
        m_selectionMode = selectADD;
    else if (ctrl)
        m_selectionMode = selectADD; // decided below from the clicked shape
    else
        m_selectionMode = selectNORMAL;
    const bool toggle = ctrl && !event.ShiftDown();

    // A press on a child window (a native control laid over its shape) acts on the shape
    // that shows it: on one of that shape's own handles where the window covers part of it,
    // else on the shape, never on another shape or its handle hidden under the window.
    wxSFShapeBase* pressedHost = GetShapeOfChildWindow(event);
    m_selectedHandle = pressedHost ? GetShapeHandleAtPosition(pressedHost, lpos)
                                   : GetTopmostHandleAtPosition(lpos);
    if (m_selectedHandle) {
        const wxPoint gpos = FitPositionToGrid(lpos);
        if (m_selectedHandle->GetParentShape() == m_multiEdit.get()) {
            if (ContainsStyle(sfsMULTI_SIZE_CHANGE)) {
                m_workingMode = modeMULTIHANDLEMOVE;
                m_selectedHandle->DoBeginDrag(gpos);
            } else {
                m_selectedHandle = nullptr;
            }
        } else {
            m_workingMode = modeHANDLEMOVE;
            m_selectedHandle->DoBeginDrag(gpos);
        }
        m_prevMousePos = event.GetPosition();
        RefreshInvalidatedRect();
        return;
    }

    wxSFShapeBase* hit = pressedHost ? pressedHost : GetShapeAtPosition(lpos, 1, searchBOTH);
    if (!hit) {
        if (ContainsStyle(sfsMULTI_SELECTION)) {
            if (m_selectionMode == selectNORMAL)
                DeselectAll();
            m_selectionStart = lpos;
            m_selectionBox = wxRect(lpos, wxSize(1, 1));
            m_selectionBoxVisible = true;
            m_workingMode = modeMULTISELECTION;
        } else {
            DeselectAll();
        }
        RefreshInvalidatedRect();
        return;
    }

    wxSFShapeBase* target = hit;
    while (target->ContainsStyle(wxSFShapeBase::sfsPROPAGATE_SELECTION) && target->GetParentShape())
        target = target->GetParentShape();

    if (toggle)
        m_selectionMode = target->IsSelected() ? selectREMOVE : selectADD;

    if (m_selectionMode == selectNORMAL && !target->IsSelected())
        DeselectAll();
    target->Select(m_selectionMode != selectREMOVE);
    InvalidateShape(target);

    ShapeList selection;
    GetSelectedShapes(selection);
    ValidateSelection(selection);
    if (selection.GetCount() > 1)
        HideAllHandles();
    else if (selection.GetCount() == 1)
        selection.GetFirst()->GetData()->Select(true); // shows its handles again

    const wxPoint gpos = FitPositionToGrid(lpos);
    target->OnLeftClick(gpos);

    if (m_selectionMode == selectNORMAL) {
        HideMultiselectionBox();
        // Only a drag that can end gets begun, so every begin has its end.
        m_dragged.clear();
        for (wxSFShapeBase* shape : selection) {
            if (shape->IsActive()) {
                shape->DoBeginDrag(gpos);
                m_dragged.push_back(shape);
            }
        }
        m_workingMode = modeSHAPEMOVE;
    } else {
        if (selection.GetCount() > 1) {
            UpdateMultieditSize();
            m_multiEdit->Show(true);
            m_multiEdit->ShowHandles(true);
            InvalidateRect(m_multiEdit->GetBoundingBox());
        } else {
            HideMultiselectionBox();
        }
    }
    m_prevMousePos = event.GetPosition();
    RefreshInvalidatedRect();
}

void wxSFShapeCanvas::OnLeftUp(wxMouseEvent& event)
{
    FinishInteraction(DP2LP(event.GetPosition()));
}

void wxSFShapeCanvas::FinishInteraction(const wxPoint& lpos)
{
    switch (m_workingMode) {
    case modeHANDLEMOVE:
    case modeMULTIHANDLEMOVE:
        if (m_selectedHandle) {
            wxSFShapeHandle* handle = m_selectedHandle;
            m_selectedHandle = nullptr;
            handle->DoEndDrag(lpos);
            if (wxSFShapeBase* shape = handle->GetParentShape()) {
                if (shape != m_multiEdit.get()) {
                    if (wxSFShapeBase* parent = shape->GetParentShape())
                        parent->Update();
                    else
                        shape->Update();
                }
            }
            if (m_canSaveStateOnMouseUp)
                SaveCanvasState();
        }
        break;

    case modeSHAPEMOVE: {
        std::vector<wxSFShapeBase*> dragged;
        dragged.swap(m_dragged);
        for (wxSFShapeBase* shape : dragged) {
            // A drag-end handler may remove shapes; skip those that are gone.
            if (!m_manager || !m_manager->Contains(shape))
                continue;
            shape->DoEndDrag(lpos);
        }
        if (m_canSaveStateOnMouseUp)
            ReparentDroppedShapes(lpos);

        ShapeList selection;
        GetSelectedShapes(selection);
        if (selection.GetCount() > 1) {
            UpdateMultieditSize();
            m_multiEdit->Show(true);
            m_multiEdit->ShowHandles(true);
        }
        ClearHighlights();
        if (m_canSaveStateOnMouseUp)
            SaveCanvasState();
        break;
    }

    case modeMULTISELECTION:
        SelectShapesInBox();
        m_selectionBoxVisible = false;
        break;

    default: break;
    }

    m_canSaveStateOnMouseUp = false;
    if (m_workingMode != modeCREATECONNECTION) {
        m_workingMode = modeREADY;
        if (m_multiEdit->IsVisible())
            UpdateMultieditSize();
        UpdateVirtualSize();
        Refresh(false);
    }
}

void wxSFShapeCanvas::SelectShapesInBox()
{
    if (!m_manager)
        return;
    ShapeList shapes;
    m_manager->GetShapes(CLASSINFO(wxSFShapeBase), shapes);
    for (wxSFShapeBase* shape : shapes) {
        if (!shape->IsActive() || !shape->IsVisible())
            continue;
        if (!m_selectionBox.Contains(shape->GetBoundingBox()))
            continue;
        wxSFShapeBase* target = shape;
        while (target->ContainsStyle(wxSFShapeBase::sfsPROPAGATE_SELECTION) &&
               target->GetParentShape())
            target = target->GetParentShape();
        target->Select(m_selectionMode != selectREMOVE);
    }

    ShapeList selection;
    GetSelectedShapes(selection);
    ValidateSelection(selection);
    if (!selection.IsEmpty()) {
        HideAllHandles();
        UpdateMultieditSize();
        m_multiEdit->Show(true);
        m_multiEdit->ShowHandles(true);
    } else {
        HideMultiselectionBox();
    }
}

void wxSFShapeCanvas::ReparentDroppedShapes(const wxPoint& lpos)
{
    if (!m_manager)
        return;
    ShapeList selection;
    GetSelectedShapes(selection);
    ShapeList updated;
    for (wxSFShapeBase* shape : selection) {
        if (!shape->ContainsStyle(wxSFShapeBase::sfsPARENT_CHANGE))
            continue;

        wxSFShapeBase* oldParent = shape->GetParentShape();
        wxSFShapeBase* target = GetShapeAtPosition(lpos, 1, searchUNSELECTED);
        // A shape cannot go into its own subtree.
        if (target && (target == shape || target->IsDescendant(shape)))
            target = nullptr;
        if (target && !target->IsChildAccepted(shape->GetClassInfo()->GetClassName()))
            target = nullptr;

        if (target == oldParent)
            continue;
        const wxRealPoint abs = shape->GetAbsolutePosition();
        if (target) {
            const wxRealPoint tpos = target->GetAbsolutePosition();
            shape->Reparent(target);
            shape->SetRelativePosition(abs.x - tpos.x, abs.y - tpos.y);
            target->OnChildDropped(wxRealPoint(abs.x - tpos.x, abs.y - tpos.y), shape);
            updated.Append(target);
        } else {
            if (!m_manager->IsTopShapeAccepted(shape->GetClassInfo()->GetClassName()))
                continue;
            shape->Reparent(m_manager->GetRootItem());
            shape->SetRelativePosition(abs);
        }
        if (oldParent)
            updated.Append(oldParent);
        m_manager->SetModified(true);
    }
    for (wxSFShapeBase* shape : updated)
        if (m_manager->Contains(shape))
            shape->Update();
}

void wxSFShapeCanvas::ClearHighlights()
{
    if (!m_manager)
        return;
    ShapeList shapes;
    m_manager->GetShapes(CLASSINFO(wxSFShapeBase), shapes);
    for (wxSFShapeBase* shape : shapes)
        shape->SetHighlightParent(false);
}

void wxSFShapeCanvas::OnMouseMove(wxMouseEvent& event)
{
    const wxPoint lpos = DP2LP(event.GetPosition());

    switch (m_workingMode) {
    case modeREADY:
    case modeCREATECONNECTION:
        if (!event.Dragging())
            ProcessHover(lpos);
        break;

    case modeHANDLEMOVE:
    case modeMULTIHANDLEMOVE:
        if (!event.LeftIsDown()) {
            FinishInteraction(lpos);
            return;
        }
        if (m_selectedHandle) {
            m_selectedHandle->DoDragging(FitPositionToGrid(lpos));
            m_canSaveStateOnMouseUp = true;
            if (m_workingMode == modeMULTIHANDLEMOVE)
                InvalidateRect(m_multiEdit->GetBoundingBox());
        }
        break;

    case modeSHAPEMOVE: {
        if (!event.LeftIsDown()) {
            FinishInteraction(lpos);
            return;
        }
        if (ContainsStyle(sfsGRID_USE)) {
            const wxPoint delta = event.GetPosition() - m_prevMousePos;
            if (std::abs(delta.x) < m_gridSize.x * m_scale &&
                std::abs(delta.y) < m_gridSize.y * m_scale)
                return;
        }
        m_prevMousePos = event.GetPosition();

        const wxPoint gpos = FitPositionToGrid(lpos);
        for (wxSFShapeBase* shape : m_dragged) {
            if (shape->IsSelected())
                shape->DoDragging(gpos);
        }
        m_canSaveStateOnMouseUp = true;

        // Unselected shapes show whether they would take the dragged ones.
        ProcessHover(lpos);
        break;
    }

    case modeMULTISELECTION:
        if (!event.LeftIsDown()) {
            FinishInteraction(lpos);
            return;
        }
        InvalidateRect(m_selectionBox);
        m_selectionBox = Normalised(m_selectionStart, lpos);
        InvalidateRect(m_selectionBox);
        break;

    default: break;
    }
    RefreshInvalidatedRect();
}

void wxSFShapeCanvas::ProcessHover(const wxPoint& lpos)
{
    if (m_multiEdit->IsVisible())
        for (wxSFShapeHandle* handle : m_multiEdit->GetHandles())
            handle->DoMouseMove(lpos);

    // Only shapes whose hover state can change hear of the move: those under the cursor
    // (and the ancestors hovering passes to), those hovered so far, and selected shapes
    // for their handles.
    std::vector<wxSFShapeBase*> chain;
    for (wxSFShapeBase* s = m_underCursor; s; s = s->GetParentShape())
        chain.push_back(s);
    for (wxSFShapeBase* s = m_unselectedUnderCursor; s; s = s->GetParentShape())
        chain.push_back(s);

    std::vector<wxSFShapeBase*> shapes;
    GetAllShapes(shapes);
    const bool dragging = m_workingMode == modeSHAPEMOVE;
    for (wxSFShapeBase* shape : shapes) {
        if (dragging && shape->IsSelected())
            continue;
        if (shape->IsMouseOver() || shape->IsSelected() ||
            std::find(chain.begin(), chain.end(), shape) != chain.end())
            shape->DoMouseMove(lpos);
    }
}

void wxSFShapeCanvas::OnRightDown(wxMouseEvent& event)
{
    SetFocusIgnoringChildren();
    const wxPoint lpos = DP2LP(event.GetPosition());
    if (m_workingMode != modeREADY)
        return;

    DeselectAll();
    if (wxSFShapeBase* shape = GetShapeUnderCursor()) {
        shape->Select(true);
        shape->OnRightClick(lpos);
    }
    Refresh(false);
}

void wxSFShapeCanvas::OnRightUp(wxMouseEvent& WXUNUSED(event))
{
}

void wxSFShapeCanvas::OnLeftDoubleClick(wxMouseEvent& event)
{
    const wxPoint lpos = DP2LP(event.GetPosition());
    if (m_workingMode != modeREADY && m_workingMode != modeSHAPEMOVE)
        return;
    if (wxSFShapeBase* shape = GetShapeUnderCursor())
        shape->OnLeftDoubleClick(lpos);
    RefreshInvalidatedRect();
}

void wxSFShapeCanvas::OnRightDoubleClick(wxMouseEvent& event)
{
    const wxPoint lpos = DP2LP(event.GetPosition());
    if (m_workingMode != modeREADY)
        return;
    if (wxSFShapeBase* shape = GetShapeUnderCursor())
        shape->OnRightDoubleClick(lpos);
    RefreshInvalidatedRect();
}

void wxSFShapeCanvas::OnMouseWheel(wxMouseEvent& event)
{
    if (!event.ControlDown() || event.GetWheelDelta() == 0)
        return;
    double scale = m_scale + double(event.GetWheelRotation()) / (event.GetWheelDelta() * 10);
    scale = std::max(m_minScale, std::min(m_maxScale, scale));
    SetScale(scale);
}

void wxSFShapeCanvas::OnKeyDown(wxKeyEvent& event)
{
    if (!m_manager)
        return;
    const int key = event.GetKeyCode();

    ShapeList selection;
    GetSelectedShapes(selection);

    switch (key) {
    case WXK_DELETE:
    case WXK_NUMPAD_DELETE: {
        if (m_workingMode != modeREADY)
            break;
        ShapeList removed;
        for (wxSFShapeBase* shape : selection) {
            if (shape->ContainsStyle(wxSFShapeBase::sfsPROCESS_DEL))
                shape->DoKey(key);
            else
                removed.Append(shape);
        }
        if (removed.IsEmpty())
            break;
        for (wxSFShapeBase* shape : removed)
            InvalidateShape(shape);
        ClearTemporaries();
        m_manager->RemoveShapes(removed);
        HideMultiselectionBox();
        SaveCanvasState();
        UpdateVirtualSize();
        RefreshInvalidatedRect();
        break;
    }

    case WXK_ESCAPE:
        for (wxSFShapeBase* shape : selection)
            shape->DoKey(key);
        if (m_workingMode != modeREADY)
            FinishInteraction(DP2LP(m_prevMousePos));
        Refresh(false);
        break;

    case WXK_LEFT:
    case WXK_RIGHT:
    case WXK_UP:
    case WXK_DOWN:
    case WXK_NUMPAD_LEFT:
    case WXK_NUMPAD_RIGHT:
    case WXK_NUMPAD_UP:
    case WXK_NUMPAD_DOWN: {
        if (m_workingMode != modeREADY)
            break;
        bool moved = false;
        for (wxSFShapeBase* shape : selection) {
            const wxRealPoint before = shape->GetAbsolutePosition();
            InvalidateShape(shape);
            shape->DoKey(key);
            InvalidateShape(shape);
            const wxRealPoint after = shape->GetAbsolutePosition();
            moved = moved || before.x != after.x || before.y != after.y;
        }
        if (m_multiEdit->IsVisible()) {
            InvalidateRect(m_multiEdit->GetBoundingBox());
            UpdateMultieditSize();
            InvalidateRect(m_multiEdit->GetBoundingBox());
        }
        RefreshInvalidatedRect();
        // A key that moved nothing leaves no undo step.
        if (moved)
            SaveCanvasState();
        break;
    }

    default:
        for (wxSFShapeBase* shape : selection)
            shape->DoKey(key);
        if (m_multiEdit->IsVisible())
            UpdateMultieditSize();
        RefreshInvalidatedRect();
        break;
    }
}

void wxSFShapeCanvas::OnUpdateVirtualSize(wxRect& WXUNUSED(virtRct))
{
}
