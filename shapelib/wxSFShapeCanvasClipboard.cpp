// The canvas's clipboard: copying, cutting and pasting shapes as XML.
#include "shapelib/wxSFShapeCanvas.h"

#include "shapelib/wxSFDiagramManager.h"
#include "shapelib/wxSFShapeBase.h"
#include "shapelib/wxSFShapeCanvasPrivate.h"
#include "shapelib/wxSFShapeDataObject.h"

#include <wx/clipbrd.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include <unordered_set>

using sfCanvasPrivate::IsIn;

// ----- clipboard -----

bool wxSFShapeCanvas::WriteShapesXml(const ShapeList& shapes, wxString& xml)
{
    // The same document as a diagram file holds, so a paste reads it like one.
    wxXmlNode* root = new wxXmlNode(wxXML_ELEMENT_NODE, m_manager->GetSerializerRootName());
    // The root carries the manager's own name, owner and version, the same attributes a diagram
    // file has.
    root->AddAttribute(wxT("owner"), m_manager->GetSerializerOwner());
    root->AddAttribute(wxT("version"), m_manager->GetSerializerVersion());
    wxXmlDocument doc;
    doc.SetRoot(root);

    for (wxSFShapeBase* shape : shapes) {
        // A child copied without its parent is stored where it is seen.
        const wxRealPoint relative = shape->GetRelativePosition();
        // A child normally stores its position relative to its parent. That position is swapped
        // for the absolute one only while the shape is serialised, then restored, so the shape
        // ends up unchanged.
        const bool detached = shape->GetParentShape() != nullptr;
        if (detached)
            shape->SetRelativePosition(shape->GetAbsolutePosition());
        m_manager->SerializeObjects(shape, root, true);
        if (detached)
            shape->SetRelativePosition(relative);
    }

    wxMemoryOutputStream out;
    // If saving fails, xml is left untouched and false is returned.
    if (!doc.Save(out, wxXML_NO_INDENTATION))
        return false;
    const size_t len = out.GetLength();
    // The buffer holds len bytes; the copy is skipped for an empty stream, and the bytes are then
    // decoded as UTF-8.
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
    // Because copied is cleared first, every early false leaves it empty. A false from the XML
    // writer or the clipboard comes after copied is filled, so the list still holds the shapes.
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
        // The clipboard takes ownership of the data object. done stays false if the clipboard
        // cannot be opened or refuses the data.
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
    // Every ancestor is checked, not only the direct parent. Selecting a group and its grandchild
    // copies only the group.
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
    // removed receives only the shapes that were copied, so a child covered by a selected ancestor
    // is not listed separately. A false return, even after shapes were listed, removes nothing.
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
    // Pasted shapes are found by difference: any shape present after loading whose pointer was not
    // in this set beforehand counts as new.
    std::unordered_set<const wxSFShapeBase*> old(before.begin(), before.end());

    // The flag is saved so a failed or empty paste leaves it as it was.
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

    // The paste event is handled before the state is saved, so any changes its handlers make to
    // the pasted shapes become part of the same undo step.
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
    // Uses the same test as copying: the clipboard style and a non-empty selection.
    return CanCopy();
}

bool wxSFShapeCanvas::CanPaste()
{
    if (!ContainsStyle(sfsCLIPBOARD))
        return false;
    bool available = false;
    // Only checks whether the shape format is offered; the data itself is not read.
    if (wxTheClipboard->Open()) {
        available = wxTheClipboard->IsSupported(wxSFShapeDataObject::GetShapeFormat());
        wxTheClipboard->Close();
    }
    return available;
}

void wxSFShapeCanvas::OnPaste(const ShapeList& pasted)
{
    // Paste already checks this style; the check here covers direct callers.
    if (!ContainsStyle(sfsCLIPBOARD))
        return;
    wxSFShapePasteEvent event(wxEVT_SF_ON_PASTE, this, wxID_ANY);
    event.SetPastedShapes(pasted);
    ProcessEvent(event);
}
