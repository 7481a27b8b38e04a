#include "shapelib/wxSFShapeCanvas.h"

#include "shapelib/wxSFBitmapShape.h"
#include "shapelib/wxSFCanvasHistory.h"
#include "shapelib/wxSFDiagramManager.h"
#include "shapelib/wxSFMultiSelRect.h"
#include "shapelib/wxSFShapeBase.h"
#include "shapelib/wxSFShapeDataObject.h"
#include "shapelib/wxSFShapeHandle.h"

#include <wx/clipbrd.h>
#include <wx/dcbuffer.h>
#include <wx/dcgraph.h>
#include <wx/mstream.h>
#include <wx/utils.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

bool wxSFShapeCanvas::m_enableGC = false;

wxIMPLEMENT_DYNAMIC_CLASS(wxSFShapeCanvas, wxScrolledWindow);

namespace
{
// Extra room around a repainted area: handles stand 4 units out of a shape's box, and
// antialiased edges reach a device pixel further.
const int sfREFRESH_MARGIN = 5;
const int sfREFRESH_DEVICE_MARGIN = 2;

// Every shape of the tree under item, parents before their children (drawing order).
void CollectDFS(xsSerializable* item, std::vector<wxSFShapeBase*>& out)
{
    for (SerializableList::compatibility_iterator node = item->GetFirstChildNode(); node;
         node = node->GetNext()) {
        xsSerializable* child = node->GetData();
        if (wxSFShapeBase* shape = dynamic_cast<wxSFShapeBase*>(child))
            out.push_back(shape);
        CollectDFS(child, out);
    }
}

// The manager's breadth-first order (each level's shapes, then each child's subtree), in
// which later entries lie above earlier ones; without building wx lists on every move.
void CollectBFS(xsSerializable* item, std::vector<wxSFShapeBase*>& out)
{
    for (SerializableList::compatibility_iterator node = item->GetFirstChildNode(); node;
         node = node->GetNext()) {
        if (wxSFShapeBase* shape = dynamic_cast<wxSFShapeBase*>(node->GetData()))
            out.push_back(shape);
    }
    for (SerializableList::compatibility_iterator node = item->GetFirstChildNode(); node;
         node = node->GetNext())
        CollectBFS(node->GetData(), out);
}

bool IsIn(const ShapeList& list, const wxSFShapeBase* shape)
{
    for (const wxSFShapeBase* s : list)
        if (s == shape)
            return true;
    return false;
}

wxRect Normalised(const wxPoint& a, const wxPoint& b)
{
    return wxRect(wxPoint(std::min(a.x, b.x), std::min(a.y, b.y)),
                  wxPoint(std::max(a.x, b.x), std::max(a.y, b.y)));
}
}

wxSFShapeCanvas::wxSFShapeCanvas()
{
    Init();
}

wxSFShapeCanvas::wxSFShapeCanvas(wxSFDiagramManager* manager, wxWindow* parent, wxWindowID id,
                                 const wxPoint& pos, const wxSize& size, long style)
{
    Init();
    Create(parent, id, pos, size, style);
    SetDiagramManager(manager);
    SaveCanvasState();
}

wxSFShapeCanvas::~wxSFShapeCanvas()
{
    if (m_bound) {
        Unbind(wxEVT_PAINT, &wxSFShapeCanvas::HandlePaint, this);
        Unbind(wxEVT_ERASE_BACKGROUND, &wxSFShapeCanvas::HandleEraseBackground, this);
        Unbind(wxEVT_LEFT_DOWN, &wxSFShapeCanvas::HandleLeftDown, this);
        Unbind(wxEVT_LEFT_UP, &wxSFShapeCanvas::HandleLeftUp, this);
        Unbind(wxEVT_RIGHT_DOWN, &wxSFShapeCanvas::HandleRightDown, this);
        Unbind(wxEVT_RIGHT_UP, &wxSFShapeCanvas::HandleRightUp, this);
        Unbind(wxEVT_LEFT_DCLICK, &wxSFShapeCanvas::HandleLeftDoubleClick, this);
        Unbind(wxEVT_RIGHT_DCLICK, &wxSFShapeCanvas::HandleRightDoubleClick, this);
        Unbind(wxEVT_MOTION, &wxSFShapeCanvas::HandleMouseMove, this);
        Unbind(wxEVT_MOUSEWHEEL, &wxSFShapeCanvas::HandleMouseWheel, this);
        Unbind(wxEVT_ENTER_WINDOW, &wxSFShapeCanvas::HandleEnterWindow, this);
        Unbind(wxEVT_KEY_DOWN, &wxSFShapeCanvas::HandleKeyDown, this);
    }
    ClearTemporaries();
    if (m_manager && m_manager->GetShapeCanvas() == this)
        m_manager->SetShapeCanvas(nullptr);
    m_manager = nullptr;
    // The box was never registered with a manager; it must not unregister from one.
    m_multiEdit->SetParentManager(nullptr);
    delete m_multiEdit;
}

void wxSFShapeCanvas::Init()
{
    m_backgroundColour = wxColour(240, 240, 240);
    m_gradientFrom = wxColour(240, 240, 240);
    m_gradientTo = wxColour(200, 200, 255);
    m_hoverColour = wxColour(120, 120, 255);
    m_gridSize = wxSize(10, 10);
    m_gridColour = wxColour(200, 200, 200);
    m_shadowOffset = wxRealPoint(4, 4);
    m_shadowFill = wxBrush(wxColour(150, 150, 150, 128), wxBRUSHSTYLE_SOLID);
    m_history.reset(new wxSFCanvasHistory(this));
    m_multiEdit = new wxSFMultiSelRect();
}

bool wxSFShapeCanvas::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                             const wxSize& size, long style, const wxString& name)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Read before the window is made: a scrolled window given neither scroll style takes both.
    const bool scrollsX = (style & wxHSCROLL) != 0;
    const bool scrollsY = (style & wxVSCROLL) != 0;
    m_scrolls = scrollsX || scrollsY;
    if (!wxScrolledWindow::Create(parent, id, pos, size, style, name))
        return false;

    // Arrow keys move the selection; they must not scroll the view as well.
    DisableKeyboardScrolling();
    // Without scroll bars the view never scrolls, so that child windows laid over shapes
    // stay where the shapes are, and the wheel scrolls the window around the canvas.
    SetScrollRate(scrollsX ? 5 : 0, scrollsY ? 5 : 0);
    if (!m_scrolls)
        ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_NEVER);
    SetCanFocus(true);
    m_workingMode = modeREADY;

    if (!m_bound) {
        Bind(wxEVT_PAINT, &wxSFShapeCanvas::HandlePaint, this);
        Bind(wxEVT_ERASE_BACKGROUND, &wxSFShapeCanvas::HandleEraseBackground, this);
        Bind(wxEVT_LEFT_DOWN, &wxSFShapeCanvas::HandleLeftDown, this);
        Bind(wxEVT_LEFT_UP, &wxSFShapeCanvas::HandleLeftUp, this);
        Bind(wxEVT_RIGHT_DOWN, &wxSFShapeCanvas::HandleRightDown, this);
        Bind(wxEVT_RIGHT_UP, &wxSFShapeCanvas::HandleRightUp, this);
        Bind(wxEVT_LEFT_DCLICK, &wxSFShapeCanvas::HandleLeftDoubleClick, this);
        Bind(wxEVT_RIGHT_DCLICK, &wxSFShapeCanvas::HandleRightDoubleClick, this);
        Bind(wxEVT_MOTION, &wxSFShapeCanvas::HandleMouseMove, this);
        Bind(wxEVT_MOUSEWHEEL, &wxSFShapeCanvas::HandleMouseWheel, this);
        Bind(wxEVT_ENTER_WINDOW, &wxSFShapeCanvas::HandleEnterWindow, this);
        Bind(wxEVT_KEY_DOWN, &wxSFShapeCanvas::HandleKeyDown, this);
        m_bound = true;
    }
    return true;
}

void wxSFShapeCanvas::SetDiagramManager(wxSFDiagramManager* manager)
{
    ClearTemporaries();
    HideMultiselectionBox();
    if (m_manager != manager) {
        if (m_manager && m_manager->GetShapeCanvas() == this)
            m_manager->SetShapeCanvas(nullptr);
        // States of another diagram must never be restored into this one.
        m_history->Clear();
    }
    m_manager = manager;
    m_multiEdit->SetParentManager(manager);
    if (m_manager)
        m_manager->SetShapeCanvas(this);
    m_workingMode = modeREADY;
}

void wxSFShapeCanvas::GetAllShapes(std::vector<wxSFShapeBase*>& shapes) const
{
    shapes.clear();
    if (m_manager && m_manager->GetRootItem())
        CollectBFS(m_manager->GetRootItem(), shapes);
}

// ----- appearance -----

void wxSFShapeCanvas::SetHoverColour(const wxColour& col)
{
    m_hoverColour = col;
    if (!m_manager)
        return;
    ShapeList shapes;
    m_manager->GetShapes(CLASSINFO(wxSFShapeBase), shapes);
    for (wxSFShapeBase* shape : shapes)
        shape->SetHoverColour(col);
}

void wxSFShapeCanvas::ShowShadows(bool show, SHADOWMODE mode)
{
    if (!m_manager)
        return;
    ShapeList shapes;
    m_manager->GetShapes(CLASSINFO(wxSFShapeBase), shapes);
    for (wxSFShapeBase* shape : shapes) {
        if (mode == shadowTOPMOST && shape->GetParentShape())
            continue;
        if (show)
            shape->AddStyle(wxSFShapeBase::sfsSHOW_SHADOW);
        else
            shape->RemoveStyle(wxSFShapeBase::sfsSHOW_SHADOW);
    }
}

// ----- coordinates -----

wxPoint wxSFShapeCanvas::DP2LP(const wxPoint& pos) const
{
    const wxPoint unscrolled = CalcUnscrolledPosition(pos);
    return wxPoint(static_cast<int>(unscrolled.x / m_scale),
                   static_cast<int>(unscrolled.y / m_scale));
}

wxRect wxSFShapeCanvas::DP2LP(const wxRect& rct) const
{
    return wxRect(DP2LP(rct.GetPosition()), wxSize(static_cast<int>(rct.width / m_scale),
                                                   static_cast<int>(rct.height / m_scale)));
}

// The exact inverse of DP2LP (up to rounding): scaled first, then scrolled.
wxPoint wxSFShapeCanvas::LP2DP(const wxPoint& pos) const
{
    return CalcScrolledPosition(wxPoint(static_cast<int>(pos.x * m_scale),
                                        static_cast<int>(pos.y * m_scale)));
}

wxRect wxSFShapeCanvas::LP2DP(const wxRect& rct) const
{
    return wxRect(LP2DP(rct.GetPosition()), wxSize(static_cast<int>(rct.width * m_scale),
                                                   static_cast<int>(rct.height * m_scale)));
}

wxPoint wxSFShapeCanvas::FitPositionToGrid(const wxPoint& pos) const
{
    if (!ContainsStyle(sfsGRID_USE) || m_gridSize.x <= 0 || m_gridSize.y <= 0)
        return pos;
    return wxPoint(pos.x / m_gridSize.x * m_gridSize.x, pos.y / m_gridSize.y * m_gridSize.y);
}

void wxSFShapeCanvas::SetScale(double scale)
{
    if (!(scale > 0) || !std::isfinite(scale))
        scale = 1.0;
    m_scale = scale;

    // Without a graphics context bitmaps are resampled to the scale instead of being
    // stretched while drawing.
    if (m_manager && !m_enableGC) {
        // A zoom is a view change; it does not modify the diagram.
        const bool modified = m_manager->IsModified();
        ShapeList bitmaps;
        m_manager->GetShapes(CLASSINFO(wxSFBitmapShape), bitmaps);
        for (wxSFShapeBase* shape : bitmaps)
            shape->Scale(1, 1);
        m_manager->SetModified(modified);
    }
    UpdateVirtualSize();
    Refresh(false);
}

void wxSFShapeCanvas::SetScaleToViewAll()
{
    const wxRect box = GetTotalBoundingBox();
    const wxSize client = GetClientSize();
    if (box.GetRight() <= 0 || box.GetBottom() <= 0 || client.x <= 0 || client.y <= 0)
        return;
    const double sx = double(client.x) / box.GetRight();
    const double sy = double(client.y) / box.GetBottom();
    SetScale(std::min(sx, sy));
}

void wxSFShapeCanvas::ScrollToShape(wxSFShapeBase* shape)
{
    if (!shape)
        return;
    int ux = 0, uy = 0;
    GetScrollPixelsPerUnit(&ux, &uy);
    if (ux <= 0 || uy <= 0)
        return;
    const wxSize client = GetClientSize();
    const wxRealPoint centre = shape->GetCenter();
    const int x = static_cast<int>(centre.x * m_scale) - client.x / 2;
    const int y = static_cast<int>(centre.y * m_scale) - client.y / 2;
    Scroll(std::max(0, x / ux), std::max(0, y / uy));
}

wxSFShapeBase* wxSFShapeCanvas::GetShapeOfChildWindow(const wxMouseEvent& WXUNUSED(event))
{
    return nullptr;
}

void wxSFShapeCanvas::SetCanFocus(bool WXUNUSED(canFocus))
{
    wxScrolledWindow::SetCanFocus(true);
}

void wxSFShapeCanvas::SetFocus()
{
    // The window's own focus, not the container's, which hands it to a child.
    wxWindow::SetFocus();
}

void wxSFShapeCanvas::UpdateVirtualSize()
{
    // A canvas that does not scroll shows exactly its window: no area beyond it to scroll to.
    if (!m_scrolls) {
        SetVirtualSize(0, 0);
        return;
    }
    wxRect virtRct = GetTotalBoundingBox();
    OnUpdateVirtualSize(virtRct);
    if (virtRct.IsEmpty())
        SetVirtualSize(500, 500);
    else
        SetVirtualSize(static_cast<int>(virtRct.GetRight() * m_scale),
                       static_cast<int>(virtRct.GetBottom() * m_scale));
}

wxRect wxSFShapeCanvas::GetTotalBoundingBox() const
{
    wxRect total;
    if (!m_manager)
        return total;
    ShapeList shapes;
    m_manager->GetShapes(CLASSINFO(wxSFShapeBase), shapes);
    for (wxSFShapeBase* shape : shapes) {
        const wxRect box = shape->GetBoundingBox();
        total = total.IsEmpty() ? box : total.Union(box);
    }
    return total;
}

wxRect wxSFShapeCanvas::GetSelectionBB()
{
    wxRect bb;
    ShapeList selection;
    GetSelectedShapes(selection);
    for (wxSFShapeBase* shape : selection)
        shape->GetCompleteBoundingBox(bb, wxSFShapeBase::bbSELF | wxSFShapeBase::bbCHILDREN);
    return bb;
}

void wxSFShapeCanvas::MoveShapesFromNegatives()
{
    if (m_manager)
        m_manager->MoveShapesFromNegatives();
}

void wxSFShapeCanvas::CenterShapes()
{
    if (!m_manager)
        return;
    const wxRect box = GetTotalBoundingBox();
    const wxSize client = GetClientSize();
    const double dx = (client.x / m_scale - box.width) / 2 - box.x;
    const double dy = (client.y / m_scale - box.height) / 2 - box.y;
    for (SerializableList::compatibility_iterator node =
             m_manager->GetRootItem()->GetFirstChildNode();
         node; node = node->GetNext()) {
        if (wxSFShapeBase* shape = dynamic_cast<wxSFShapeBase*>(node->GetData()))
            shape->MoveBy(dx, dy);
    }
    MoveShapesFromNegatives();
    UpdateVirtualSize();
    Refresh(false);
}

void wxSFShapeCanvas::UpdateMultieditSize()
{
    const wxRect bb = GetSelectionBB().Inflate(sfDEFAULT_ME_OFFSET);
    m_multiEdit->SetRelativePosition(bb.x, bb.y);
    m_multiEdit->SetRectSize(bb.width, bb.height);
}

// ----- history -----

void wxSFShapeCanvas::SaveCanvasState()
{
    if (ContainsStyle(sfsUNDOREDO))
        m_history->SaveCanvasState();
}

void wxSFShapeCanvas::Undo()
{
    if (!ContainsStyle(sfsUNDOREDO))
        return;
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
    m_history->Clear();
}

// ----- clipboard -----

bool wxSFShapeCanvas::WriteShapesXml(const ShapeList& shapes, wxString& xml)
{
    // The same document as a diagram file holds, so a paste reads it like one.
    wxXmlNode* root = new wxXmlNode(wxXML_ELEMENT_NODE, m_manager->GetSerializerRootName());
    root->AddAttribute(wxT("owner"), m_manager->GetSerializerOwner());
    root->AddAttribute(wxT("version"), m_manager->GetSerializerVersion());
    wxXmlDocument doc;
    doc.SetRoot(root);

    for (wxSFShapeBase* shape : shapes) {
        // A child copied without its parent is stored where it is seen.
        const wxRealPoint relative = shape->GetRelativePosition();
        const bool detached = shape->GetParentShape() != nullptr;
        if (detached)
            shape->SetRelativePosition(shape->GetAbsolutePosition());
        m_manager->SerializeObjects(shape, root, true);
        if (detached)
            shape->SetRelativePosition(relative);
    }

    wxMemoryOutputStream out;
    if (!doc.Save(out, wxXML_NO_INDENTATION))
        return false;
    const size_t len = out.GetLength();
    wxCharBuffer bytes(len);
    if (len)
        out.CopyTo(bytes.data(), len);
    xml = wxString::FromUTF8(bytes.data(), len);
    return true;
}

void wxSFShapeCanvas::Copy()
{
    ShapeList copied;
    CopyToClipboard(copied);
}

bool wxSFShapeCanvas::CopyToClipboard(ShapeList& copied)
{
    copied.Clear();
    if (!ContainsStyle(sfsCLIPBOARD) || !m_manager)
        return false;

    ShapeList selection;
    GetSelectedShapes(selection);
    GetCopyableShapes(selection, copied);
    if (copied.IsEmpty())
        return false;

    wxString xml;
    if (!WriteShapesXml(copied, xml))
        return false;

    bool done = false;
    if (wxTheClipboard->Open()) {
        done = wxTheClipboard->SetData(new wxSFShapeDataObject(xml));
        wxTheClipboard->Close();
    }
    return done;
}

void wxSFShapeCanvas::GetCopyableShapes(const ShapeList& selection, ShapeList& copied)
{
    // A shape goes with its parent when that is copied too; a child copied alone goes only
    // if it may leave its parent.
    copied.Clear();
    for (wxSFShapeBase* shape : selection) {
        bool ancestorCopied = false;
        for (wxSFShapeBase* p = shape->GetParentShape(); p && !ancestorCopied;
             p = p->GetParentShape())
            ancestorCopied = IsIn(selection, p);
        if (ancestorCopied)
            continue;
        if (shape->GetParentShape() && !shape->ContainsStyle(wxSFShapeBase::sfsPARENT_CHANGE))
            continue;
        copied.Append(shape);
    }
}

void wxSFShapeCanvas::Cut()
{
    if (!ContainsStyle(sfsCLIPBOARD) || !m_manager)
        return;

    // Shapes that did not reach the clipboard are not removed.
    ShapeList removed;
    if (!CopyToClipboard(removed))
        return;
    ClearTemporaries();
    m_manager->RemoveShapes(removed);
    HideMultiselectionBox();
    SaveCanvasState();
    UpdateVirtualSize();
    Refresh(false);
}

void wxSFShapeCanvas::Paste()
{
    if (!ContainsStyle(sfsCLIPBOARD) || !m_manager)
        return;

    wxSFShapeDataObject data;
    bool received = false;
    if (wxTheClipboard->Open()) {
        if (wxTheClipboard->IsSupported(wxSFShapeDataObject::GetShapeFormat()))
            received = wxTheClipboard->GetData(data);
        wxTheClipboard->Close();
    }
    if (!received)
        return;

    ShapeList before;
    m_manager->GetShapes(CLASSINFO(wxSFShapeBase), before);
    std::unordered_set<const wxSFShapeBase*> old(before.begin(), before.end());

    const bool modified = m_manager->IsModified();
    const wxCharBuffer& xml = data.GetXml();
    wxMemoryInputStream in(xml.data(), xml.length());
    const bool loaded = m_manager->DeserializeFromXml(in);

    ShapeList after, pasted;
    m_manager->GetShapes(CLASSINFO(wxSFShapeBase), after);
    for (wxSFShapeBase* shape : after)
        if (!old.count(shape))
            pasted.Append(shape);

    if (!loaded || pasted.IsEmpty()) {
        m_manager->SetModified(modified);
        return;
    }
    // Pasting changes the diagram, whatever the reader did to the flag.
    m_manager->SetModified(true);

    OnPaste(pasted);
    SaveCanvasState();
    UpdateVirtualSize();
    Refresh(false);
}

bool wxSFShapeCanvas::CanCopy()
{
    if (!ContainsStyle(sfsCLIPBOARD))
        return false;
    ShapeList selection;
    GetSelectedShapes(selection);
    return !selection.IsEmpty();
}

bool wxSFShapeCanvas::CanCut()
{
    return CanCopy();
}

bool wxSFShapeCanvas::CanPaste()
{
    if (!ContainsStyle(sfsCLIPBOARD))
        return false;
    bool available = false;
    if (wxTheClipboard->Open()) {
        available = wxTheClipboard->IsSupported(wxSFShapeDataObject::GetShapeFormat());
        wxTheClipboard->Close();
    }
    return available;
}

void wxSFShapeCanvas::OnPaste(const ShapeList& pasted)
{
    if (!ContainsStyle(sfsCLIPBOARD))
        return;
    wxSFShapePasteEvent event(wxEVT_SF_ON_PASTE, this, wxID_ANY);
    event.SetPastedShapes(pasted);
    ProcessEvent(event);
}

// ----- selection -----

void wxSFShapeCanvas::SelectAll()
{
    if (!m_manager)
        return;
    ShapeList shapes;
    m_manager->GetShapes(CLASSINFO(wxSFShapeBase), shapes);
    if (shapes.IsEmpty())
        return;
    for (wxSFShapeBase* shape : shapes)
        shape->Select(true);

    ShapeList selection;
    GetSelectedShapes(selection);
    ValidateSelection(selection);
    HideAllHandles();
    UpdateMultieditSize();
    m_multiEdit->Show(true);
    m_multiEdit->ShowHandles(true);
    Refresh(false);
}

void wxSFShapeCanvas::DeselectAll()
{
    if (m_manager) {
        ShapeList shapes;
        m_manager->GetShapes(CLASSINFO(wxSFShapeBase), shapes);
        for (wxSFShapeBase* shape : shapes) {
            if (shape->IsSelected()) {
                InvalidateShape(shape);
                shape->Select(false);
            }
        }
    }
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
    for (wxSFShapeBase* shape : selection) {
        for (wxSFShapeBase* p = shape->GetParentShape(); p; p = p->GetParentShape()) {
            if (IsIn(selection, p)) {
                invalid.Append(shape);
                break;
            }
        }
    }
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
        if (siblings.GetLast() && siblings.GetLast()->GetData() == shape)
            continue;
        siblings.DeleteObject(shape);
        siblings.Append(shape);
        InvalidateShape(shape);
    }
}

void wxSFShapeCanvas::HideMultiselectionBox()
{
    if (m_multiEdit && m_multiEdit->IsVisible()) {
        InvalidateRect(m_multiEdit->GetBoundingBox());
        m_multiEdit->Show(false);
    }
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
        updRct.Union(shape->GetBoundingBox());
    }

    if (m_multiEdit->IsVisible())
        UpdateMultieditSize();
    SaveCanvasState();
    InvalidateRect(updRct.Inflate(sfDEFAULT_ME_OFFSET));
    InvalidateRect(m_multiEdit->GetBoundingBox());
    RefreshInvalidatedRect();
}

bool wxSFShapeCanvas::CanAlignSelected()
{
    return m_multiEdit->IsVisible() && m_workingMode == modeREADY;
}

// ----- shapes under the cursor -----

wxSFShapeBase* wxSFShapeCanvas::GetShapeUnderCursor(SEARCHMODE mode)
{
    switch (mode) {
    case searchSELECTED: return m_selectedUnderCursor;
    case searchUNSELECTED: return m_unselectedUnderCursor;
    default: return m_underCursor;
    }
}

void wxSFShapeCanvas::UpdateShapeUnderCursorCache(const wxPoint& lpos)
{
    m_underCursor = m_selectedUnderCursor = m_unselectedUnderCursor = nullptr;
    std::vector<wxSFShapeBase*> shapes;
    GetAllShapes(shapes);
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
        if (m_selectedUnderCursor && m_unselectedUnderCursor)
            break;
    }
}

wxSFShapeBase* wxSFShapeCanvas::GetShapeAtPosition(const wxPoint& lpos, int zorder,
                                                   SEARCHMODE mode)
{
    if (!m_manager)
        return nullptr;
    return m_manager->GetShapeAtPosition(lpos, zorder,
                                         static_cast<wxSFDiagramManager::SEARCHMODE>(mode));
}

void wxSFShapeCanvas::GetShapesAtPosition(const wxPoint& lpos, ShapeList& shapes)
{
    shapes.Clear();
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
    if (m_multiEdit->IsVisible()) {
        for (wxSFShapeHandle* handle : m_multiEdit->GetHandles())
            if (handle->IsVisible() && handle->Contains(lpos))
                return handle;
    }
    std::vector<wxSFShapeBase*> shapes;
    GetAllShapes(shapes);
    for (auto it = shapes.rbegin(); it != shapes.rend(); ++it) {
        wxSFShapeBase* shape = *it;
        if (!shape->IsVisible() || !shape->ContainsStyle(wxSFShapeBase::sfsSIZE_CHANGE))
            continue;
        for (wxSFShapeHandle* handle : shape->GetHandles())
            if (handle->IsVisible() && handle->Contains(lpos))
                return handle;
    }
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
    if (m_selectedHandle && m_selectedHandle->GetParentShape() == shape) {
        m_selectedHandle = nullptr;
        if (m_workingMode == modeHANDLEMOVE)
            m_workingMode = modeREADY;
    }
    m_dragged.erase(std::remove(m_dragged.begin(), m_dragged.end(), shape), m_dragged.end());
}

void wxSFShapeCanvas::ClearTemporaries()
{
    m_underCursor = m_selectedUnderCursor = m_unselectedUnderCursor = nullptr;
    if (m_selectedHandle && m_selectedHandle->GetParentShape() != m_multiEdit)
        m_selectedHandle = nullptr;
    m_dragged.clear();
}

// ----- repainting -----

void wxSFShapeCanvas::InvalidateRect(const wxRect& rct)
{
    if (rct.IsEmpty())
        return;
    if (m_hasInvalidated) {
        m_invalidated.Union(rct);
    } else {
        m_invalidated = rct;
        m_hasInvalidated = true;
    }
}

void wxSFShapeCanvas::InvalidateVisibleRect()
{
    InvalidateRect(DP2LP(GetClientRect()));
}

void wxSFShapeCanvas::InvalidateShape(wxSFShapeBase* shape)
{
    wxRect box = shape->GetBoundingBox();
    shape->GetCompleteBoundingBox(box);
    InvalidateRect(box);
}

void wxSFShapeCanvas::RefreshInvalidatedRect()
{
    if (!m_hasInvalidated)
        return;
    m_hasInvalidated = false;
    RefreshCanvas(false, m_invalidated);
}

void wxSFShapeCanvas::RefreshCanvas(bool erase, const wxRect& rct)
{
    wxRect lrct = rct;
    lrct.Inflate(sfREFRESH_MARGIN);
    RefreshRect(LP2DP(lrct).Inflate(sfREFRESH_DEVICE_MARGIN), erase);
}

// ----- drawing -----

void wxSFShapeCanvas::HandlePaint(wxPaintEvent& WXUNUSED(event))
{
    wxAutoBufferedPaintDC paintDC(this);
    DoPrepareDC(paintDC);
    if (m_enableGC) {
        wxGCDC gdc(paintDC);
        gdc.SetUserScale(m_scale, m_scale);
        gdc.SetDeviceOrigin(paintDC.GetDeviceOrigin().x, paintDC.GetDeviceOrigin().y);
        DrawBackground(gdc, sfFROM_PAINT);
        DrawContent(gdc, sfFROM_PAINT);
        DrawForeground(gdc, sfFROM_PAINT);
    } else {
        paintDC.SetUserScale(m_scale, m_scale);
        DrawBackground(paintDC, sfFROM_PAINT);
        DrawContent(paintDC, sfFROM_PAINT);
        DrawForeground(paintDC, sfFROM_PAINT);
    }
}

void wxSFShapeCanvas::HandleEraseBackground(wxEraseEvent& WXUNUSED(event))
{
}

wxRect wxSFShapeCanvas::GetLogicalUpdateRect() const
{
    return DP2LP(GetUpdateRegion().GetBox()).Inflate(5);
}

void wxSFShapeCanvas::DrawBackground(wxDC& dc, bool fromPaint)
{
    ScaleGuard guard(dc, fromPaint, m_scale);

    const wxSize virt = GetVirtualSize();
    const wxSize client = GetClientSize();
    const wxSize area(static_cast<int>(std::max(virt.x, client.x) / m_scale) + m_gridSize.x,
                      static_cast<int>(std::max(virt.y, client.y) / m_scale) + m_gridSize.y);

    if (ContainsStyle(sfsGRADIENT_BACKGROUND)) {
        dc.GradientFillLinear(wxRect(wxPoint(0, 0), area), m_gradientFrom, m_gradientTo,
                              wxSOUTH);
    } else {
        dc.SetBackground(wxBrush(m_backgroundColour));
        dc.Clear();
    }

    if (ContainsStyle(sfsGRID_SHOW) && m_gridSize.x > 0 &&
        m_gridSize.x * m_gridLineMult * m_scale > 3) {
        const int step = m_gridSize.x * std::max(1, m_gridLineMult);
        wxRect rct(wxPoint(0, 0), area);
        if (fromPaint)
            rct.Intersect(GetLogicalUpdateRect());
        dc.SetPen(wxPen(m_gridColour, 1, static_cast<wxPenStyle>(m_gridStyle)));
        for (int x = rct.GetLeft() / step * step; x <= rct.GetRight(); x += step)
            dc.DrawLine(x, rct.GetTop(), x, rct.GetBottom() + 1);
        for (int y = rct.GetTop() / step * step; y <= rct.GetBottom(); y += step)
            dc.DrawLine(rct.GetLeft(), y, rct.GetRight() + 1, y);
        dc.SetPen(wxNullPen);
    }
}

void wxSFShapeCanvas::DrawContent(wxDC& dc, bool fromPaint)
{
    if (!m_manager)
        return;
    ScaleGuard guard(dc, fromPaint, m_scale);

    xsSerializable* root = m_manager->GetRootItem();
    if (!root)
        return;

    if (fromPaint) {
        // Only what the damaged area touches; children are drawn by their own entries.
        const wxRect updRct = GetLogicalUpdateRect();
        std::vector<wxSFShapeBase*> shapes;
        CollectDFS(root, shapes);
        for (wxSFShapeBase* shape : shapes) {
            if (shape->Intersects(updRct))
                shape->Draw(dc, sfWITHOUTCHILDREN);
        }

        if (m_selectionBoxVisible) {
            dc.SetPen(wxPen(wxColour(100, 100, 100), 1, wxPENSTYLE_DOT));
            dc.SetBrush(wxBrush(wxColour(100, 100, 100, 32)));
            dc.DrawRectangle(m_selectionBox);
            dc.SetPen(wxNullPen);
            dc.SetBrush(wxNullBrush);
        }
        if (m_multiEdit->IsVisible())
            m_multiEdit->Draw(dc);
    } else {
        for (SerializableList::compatibility_iterator node = root->GetFirstChildNode(); node;
             node = node->GetNext()) {
            if (wxSFShapeBase* shape = dynamic_cast<wxSFShapeBase*>(node->GetData()))
                shape->Draw(dc, sfWITHCHILDREN);
        }
    }
}

void wxSFShapeCanvas::DrawForeground(wxDC& WXUNUSED(dc), bool WXUNUSED(fromPaint))
{
}

wxSFShapeCanvas::ScaleGuard::ScaleGuard(wxDC& dc, bool fromPaint, double scale) : m_dc(dc)
{
    // A paint DC is already scaled and scrolled; any other DC gets the canvas scale so an
    // image of the canvas's pixel size shows what the window shows.
    m_active = !fromPaint;
    if (m_active) {
        dc.GetUserScale(&m_sx, &m_sy);
        dc.SetUserScale(scale, scale);
    }
}

wxSFShapeCanvas::ScaleGuard::~ScaleGuard()
{
    if (m_active)
        m_dc.SetUserScale(m_sx, m_sy);
}

// ----- mouse and keys -----

void wxSFShapeCanvas::HandleLeftDown(wxMouseEvent& event)
{
    // Derived handlers ask for the shape under the cursor before they call ours.
    UpdateShapeUnderCursorCache(DP2LP(event.GetPosition()));
    OnLeftDown(event);
    event.Skip();
}

void wxSFShapeCanvas::HandleLeftUp(wxMouseEvent& event)
{
    // Derived handlers ask for the shape under the cursor before they call ours.
    UpdateShapeUnderCursorCache(DP2LP(event.GetPosition()));
    OnLeftUp(event);
    event.Skip();
}

void wxSFShapeCanvas::HandleRightDown(wxMouseEvent& event)
{
    // Derived handlers ask for the shape under the cursor before they call ours.
    UpdateShapeUnderCursorCache(DP2LP(event.GetPosition()));
    OnRightDown(event);
    event.Skip();
}

void wxSFShapeCanvas::HandleRightUp(wxMouseEvent& event)
{
    // Derived handlers ask for the shape under the cursor before they call ours.
    UpdateShapeUnderCursorCache(DP2LP(event.GetPosition()));
    OnRightUp(event);
    event.Skip();
}

void wxSFShapeCanvas::HandleLeftDoubleClick(wxMouseEvent& event)
{
    // Derived handlers ask for the shape under the cursor before they call ours.
    UpdateShapeUnderCursorCache(DP2LP(event.GetPosition()));
    OnLeftDoubleClick(event);
    event.Skip();
}

void wxSFShapeCanvas::HandleRightDoubleClick(wxMouseEvent& event)
{
    // Derived handlers ask for the shape under the cursor before they call ours.
    UpdateShapeUnderCursorCache(DP2LP(event.GetPosition()));
    OnRightDoubleClick(event);
    event.Skip();
}

void wxSFShapeCanvas::HandleMouseMove(wxMouseEvent& event)
{
    // Derived handlers ask for the shape under the cursor before they call ours.
    UpdateShapeUnderCursorCache(DP2LP(event.GetPosition()));
    OnMouseMove(event);
    event.Skip();
}

void wxSFShapeCanvas::HandleMouseWheel(wxMouseEvent& event)
{
    const double scale = m_scale;
    if (ContainsStyle(sfsPROCESS_MOUSEWHEEL))
        OnMouseWheel(event);
    // A wheel step that zoomed must not scroll as well.
    if (m_scale == scale)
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
    // that shows it, never on a handle or a shape hidden under the window.
    wxSFShapeBase* pressedHost = GetShapeOfChildWindow(event);
    m_selectedHandle = pressedHost ? nullptr : GetTopmostHandleAtPosition(lpos);
    if (m_selectedHandle) {
        const wxPoint gpos = FitPositionToGrid(lpos);
        if (m_selectedHandle->GetParentShape() == m_multiEdit) {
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
    while (target->ContainsStyle(wxSFShapeBase::sfsPROPAGATE_SELECTION) &&
           target->GetParentShape())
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
                if (shape != m_multiEdit) {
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

    default:
        break;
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

    default:
        break;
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
