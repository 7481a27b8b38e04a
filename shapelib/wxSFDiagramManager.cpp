/*
 * Manages the shapes of one diagram on top of the XML serializer: adding them with acceptance
 * checks and grid-fitted positions, removing them, reading and writing "chart" documents, and
 * answering position queries. Shapes sit under the serializer's root item or under a parent shape.
 * An optional canvas supplies device-to-logical conversion, grid fitting, hover colour,
 * temporaries and undo states. Reading runs in two passes: CheckObjects validates every object's
 * class against the accepted lists, then LoadObjects creates and deserialises them, and
 * DeserializeObjects removes whatever was added if loading still fails. Changes set m_modified,
 * and successful writes and file reads clear it.
 */
#include "shapelib/wxSFDiagramManager.h"

#include "shapelib/wxSFShapeCanvas.h"
#include "shapelib/xsXmlNames.h"

#include <algorithm>
#include <vector>

wxIMPLEMENT_DYNAMIC_CLASS(wxSFDiagramManager, wxXmlSerializer);

namespace
{
const wxString s_all(wxT("All"));
const wxString s_chart(wxT("chart"));

// True when the type is listed or the list holds "All"; an emptied list accepts nothing.
bool ContainsClass(const wxArrayString& list, const wxString& type)
{
    return list.Index(type) != wxNOT_FOUND || list.Index(s_all) != wxNOT_FOUND;
}

// Copies only the items that are shapes into the list and skips other serializable objects.
void AppendShapes(const SerializableList& items, ShapeList& shapes)
{
    for (SerializableList::compatibility_iterator node = items.GetFirst(); node;
         node = node->GetNext()) {
        if (wxSFShapeBase* shape = dynamic_cast<wxSFShapeBase*>(node->GetData()))
            shapes.Append(shape);
    }
}
}

wxSFDiagramManager::wxSFDiagramManager()
    : wxXmlSerializer(wxT("wxShapeFramework"), s_chart, wxT("1.0")), m_version(wxT("1.15.1 beta"))
{
    m_acceptedShapes.Add(s_all);
    m_acceptedTopShapes.Add(s_all);
}

wxSFDiagramManager::wxSFDiagramManager(const wxSFDiagramManager& obj)
    : wxXmlSerializer(obj), m_acceptedShapes(obj.m_acceptedShapes),
      m_acceptedTopShapes(obj.m_acceptedTopShapes), m_version(obj.m_version)
{
}

wxSFDiagramManager::~wxSFDiagramManager() = default;

// Adding and removing

wxSFShapeBase* wxSFDiagramManager::AddShape(wxClassInfo* shapeInfo, bool saveState,
                                            wxSF::ERRCODE* err)
{
    // Without a canvas the default position is the origin. With one it is the centre of the client
    // area in device pixels, so an 800 x 600 client gives (400, 300).
    wxPoint pos(0, 0);
    if (m_shapeCanvas) {
        const wxSize client = m_shapeCanvas->GetClientSize();
        pos = wxPoint(client.x / 2, client.y / 2);
    }
    return AddShape(shapeInfo, pos, saveState, err);
}

wxSFShapeBase* wxSFDiagramManager::AddShape(wxClassInfo* shapeInfo, const wxPoint& pos,
                                            bool saveState, wxSF::ERRCODE* err)
{
    // A null class info is reported as not accepted rather than as invalid input.
    if (!shapeInfo || !IsShapeAccepted(shapeInfo->GetClassName())) {
        if (err)
            *err = wxSF::errNOT_ACCEPTED;
        return nullptr;
    }

    // Only dynamic classes can be created. An object of a class that is not a shape is deleted
    // before errNOT_CREATED is returned.
    wxObject* object = shapeInfo->IsDynamic() ? shapeInfo->CreateObject() : nullptr;
    wxSFShapeBase* shape = dynamic_cast<wxSFShapeBase*>(object);
    if (!shape) {
        delete object;
        if (err)
            *err = wxSF::errNOT_CREATED;
        return nullptr;
    }

    wxPoint lpos = pos;
    if (m_shapeCanvas)
        lpos = m_shapeCanvas->FitPositionToGrid(m_shapeCanvas->DP2LP(pos));

    // The topmost shape under the point becomes the parent if it accepts the class. The search
    // uses the logical point, because the queries work in logical coordinates.
    wxSFShapeBase* parent = GetShapeAtPosition(lpos, 1, searchBOTH);
    if (parent && parent->IsChildAccepted(shapeInfo->GetClassName())) {
        // The shape is added at the origin without saving state, so its place can be set from the
        // parent's position first and the state saved only once afterwards.
        wxSFShapeBase* added = AddShape(shape, parent, wxPoint(0, 0), sfINITIALIZE, false, err);
        if (added) {
            // The position inside the parent is the logical point minus the parent's place.
            const wxRealPoint parentPos = parent->GetAbsolutePosition();
            // For a logical point (120, 80) and a parent at (100, 50), the child sits at (20, 30).
            added->SetRelativePosition(lpos.x - parentPos.x, lpos.y - parentPos.y);
            parent->Update();
            if (saveState && m_shapeCanvas)
                m_shapeCanvas->SaveCanvasState();
        }
        return added;
    }
    // The device position is passed on unchanged, because that overload converts and grid-fits it
    // itself.
    return AddShape(shape, nullptr, pos, sfINITIALIZE, saveState, err);
}

wxSFShapeBase* wxSFDiagramManager::AddShape(wxSFShapeBase* shape, xsSerializable* parent,
                                            const wxPoint& pos, bool initialize, bool saveState,
                                            wxSF::ERRCODE* err)
{
    if (!shape) {
        if (err)
            *err = wxSF::errINVALID_INPUT;
        return nullptr;
    }
    const wxString className = shape->GetClassInfo()->GetClassName();
    // Adding directly under the root item counts as top level, the same as a null parent, so the
    // class must also pass the top-level list.
    const bool topLevel = !parent || parent == GetRootItem();
    if (!IsShapeAccepted(className) || (topLevel && !IsTopShapeAccepted(className))) {
        // A refused shape is deleted here, so the caller's pointer must not be used after a null
        // return.
        delete shape;
        if (err)
            *err = wxSF::errNOT_ACCEPTED;
        return nullptr;
    }

    wxPoint lpos = pos;
    if (m_shapeCanvas)
        lpos = m_shapeCanvas->FitPositionToGrid(m_shapeCanvas->DP2LP(pos));
    shape->SetRelativePosition(lpos.x, lpos.y);

    // Top-level shapes join the tree under the root item, all others under the given parent.
    AddItem(topLevel ? GetRootItem() : parent, shape);

    if (initialize) {
        shape->CreateHandles();
        if (m_shapeCanvas)
            shape->SetHoverColour(m_shapeCanvas->GetHoverColour());
        // The shape itself is not updated: while a diagram is read its properties come
        // after this, and fitting its parent to it now would change the stored sizes.
        ShapeList descendants;
        // The recursive list includes grandchildren. Every descendant the shape already has gets
        // handles, an update and the canvas hover colour.
        shape->GetChildShapes(sfANY, descendants, sfRECURSIVE);
        for (ShapeList::compatibility_iterator node = descendants.GetFirst(); node;
             node = node->GetNext()) {
            wxSFShapeBase* item = node->GetData();
            item->CreateHandles();
            item->Update();
            if (m_shapeCanvas)
                item->SetHoverColour(m_shapeCanvas->GetHoverColour());
        }
    }

    if (saveState && m_shapeCanvas)
        m_shapeCanvas->SaveCanvasState();

    // The diagram is marked modified even when no state is saved, as during loading. The file read
    // resets the flag afterwards.
    m_modified = true;
    if (err)
        *err = wxSF::errOK;
    return shape;
}

void wxSFDiagramManager::RemoveShape(wxSFShapeBase* shape, bool refresh)
{
    if (!RemoveOneShape(shape))
        return;
    if (m_shapeCanvas) {
        m_shapeCanvas->FitMultiselectionBox();
        if (refresh)
            m_shapeCanvas->Refresh(false);
    }
}

bool wxSFDiagramManager::RemoveOneShape(wxSFShapeBase* shape)
{
    // Shapes that are not in this diagram, including ones removed earlier, are ignored and report
    // false.
    if (!shape || !Contains(shape))
        return false;

    // The parent is taken before the shape is removed, so it can still be updated to fit its
    // remaining children.
    wxSFShapeBase* parent = shape->GetParentShape();
    if (m_shapeCanvas) {
        ShapeList gone;
        gone.Append(shape);
        // The shape and all its descendants are dropped from the canvas's temporaries, so the
        // canvas keeps no pointer to a deleted shape.
        shape->GetChildShapes(sfANY, gone, sfRECURSIVE);
        for (ShapeList::compatibility_iterator node = gone.GetFirst(); node; node = node->GetNext())
            m_shapeCanvas->RemoveFromTemporaries(node->GetData());
    }

    RemoveItem(shape);
    m_modified = true;

    if (parent)
        parent->Update();
    return true;
}

void wxSFDiagramManager::RemoveShapes(const ShapeList& selection)
{
    // A shape removed with its parent earlier in the list is no longer contained; Contains
    // compares pointers only, so such an entry is never touched.
    bool removed = false;
    for (ShapeList::compatibility_iterator node = selection.GetFirst(); node;
         node = node->GetNext()) {
        // RemoveOneShape comes first in the expression, so every entry is still tried after one
        // has succeeded.
        removed = RemoveOneShape(node->GetData()) || removed;
    }
    // The multiselection box is refitted once for the whole batch, and no repaint is requested
    // here.
    if (removed && m_shapeCanvas)
        m_shapeCanvas->FitMultiselectionBox();
}

void wxSFDiagramManager::Clear()
{
    // Temporaries are cleared before RemoveAll, so the canvas holds no pointers to the shapes
    // being removed.
    if (m_shapeCanvas)
        m_shapeCanvas->ClearTemporaries();
    RemoveAll();
    if (m_shapeCanvas) {
        m_shapeCanvas->HideMultiselectionBox();
        m_shapeCanvas->UpdateVirtualSize();
    }
}

// Files

bool wxSFDiagramManager::SerializeToXml(const wxString& file, bool withroot)
{
    // The file form goes through the stream form, which clears the flag before the file
    // itself is written.
    const bool wasModified = m_modified;
    const bool ok = wxXmlSerializer::SerializeToXml(file, withroot);
    // On failure the earlier flag is put back, since the stream form may already have cleared it
    // before the file write failed.
    m_modified = ok ? false : wasModified;
    return ok;
}

bool wxSFDiagramManager::SerializeToXml(wxOutputStream& outstream, bool withroot)
{
    const bool ok = wxXmlSerializer::SerializeToXml(outstream, withroot);
    if (ok)
        m_modified = false;
    return ok;
}

bool wxSFDiagramManager::DeserializeFromXml(const wxString& file)
{
    // Reads the file and goes on through the stream form.
    if (!wxXmlSerializer::DeserializeFromXml(file))
        return false;
    // A loaded file is the new baseline: it is unmodified, and the history restarts with this
    // diagram as its only state.
    m_modified = false;
    if (m_shapeCanvas) {
        m_shapeCanvas->ClearCanvasHistory();
        m_shapeCanvas->SaveCanvasState();
    }
    return true;
}

bool wxSFDiagramManager::DeserializeFromXml(wxInputStream& instream)
{
    // Any earlier error is cleared, so the error message reflects only this read.
    ClearReadError();
    wxXmlDocument doc;
    if (!ReadXmlDocument(instream, doc))
        return false;
    wxXmlNode* root = doc.GetRoot();
    // Only the root's name identifies a diagram: clipboard data carries no owner or version.
    if (!root || root->GetName() != s_chart) {
        SetReadError(xsReadError::format, wxT("Unknown file format."));
        return false;
    }
    if (!DeserializeObjects(GetRootItem(), root))
        return false;
    if (m_shapeCanvas)
        m_shapeCanvas->UpdateVirtualSize();
    return true;
}

bool wxSFDiagramManager::DeserializeObjects(xsSerializable* parent, wxXmlNode* node)
{
    if (!parent || !node)
        return false;
    // The whole subtree is validated before anything is created, so a nested class that is not
    // accepted refuses the document with nothing loaded.
    if (!CheckObjects(node, parent == GetRootItem()))
        return false;

    // The last existing child marks where this read's additions start. Null means the parent had
    // no children, so every child counts as added.
    SerializableList::compatibility_iterator lastBefore = parent->GetLastChildNode();
    const bool wasModified = m_modified;
    if (LoadObjects(parent, node))
        return true;

    // Take back what this read added.
    SerializableList added;
    SerializableList::compatibility_iterator item = parent->GetFirstChildNode();
    if (lastBefore)
        item = lastBefore->GetNext();
    for (; item; item = item->GetNext())
        added.Append(item->GetData());
    // Shapes go through RemoveShape without a repaint so the canvas temporaries are cleaned. Other
    // items are removed directly.
    for (SerializableList::compatibility_iterator it = added.GetFirst(); it; it = it->GetNext()) {
        if (wxSFShapeBase* shape = dynamic_cast<wxSFShapeBase*>(it->GetData()))
            RemoveShape(shape, false);
        else
            RemoveItem(it->GetData());
    }
    // The removals set the modified flag, so it is put back to its value from before the read.
    m_modified = wasModified;
    // A generic message is set only when no more specific reason was recorded.
    if (m_sErr.empty())
        m_sErr = wxT("Unable to read the document.");
    return false;
}

bool wxSFDiagramManager::CheckObjects(wxXmlNode* node, bool topLevel)
{
    for (wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
        // Non-element nodes and elements other than objects, such as the properties element, are
        // skipped here.
        if (child->GetType() != wxXML_ELEMENT_NODE || child->GetName() != xsXmlNames::Object())
            continue;
        const wxString type = child->GetAttribute(xsXmlNames::Type());
        const wxClassInfo* info = wxClassInfo::FindClass(type);
        // The class must be registered, creatable and derived from wxSFShapeBase. The failing type
        // name goes with the error.
        if (!info || !info->IsDynamic() || !info->IsKindOf(CLASSINFO(wxSFShapeBase))) {
            SetReadError(xsReadError::unknownClass,
                         wxT("Unknown or unsupported shape class: ") + type, 0, type);
            return false;
        }
        // Only objects directly under the document root count as top level. Their descendants are
        // checked against the general list alone.
        if (!IsShapeAccepted(type) || (topLevel && !IsTopShapeAccepted(type))) {
            SetReadError(xsReadError::unknownClass,
                         wxT("Deserialization couldn't be completed because not of all shapes "
                             "are accepted."),
                         0, type);
            return false;
        }
        if (!CheckObjects(child, false))
            return false;
    }
    return true;
}

bool wxSFDiagramManager::LoadObjects(xsSerializable* parent, wxXmlNode* node)
{
    for (wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE)
            continue;
        if (child->GetName() == xsXmlNames::Object()) {
            wxSFShapeBase* shape =
                dynamic_cast<wxSFShapeBase*>(CreateObject(child->GetAttribute(xsXmlNames::Type())));
            if (!shape)
                return false;
            // Handles are created before the properties are read, and state saving is off so a
            // load does not push one undo state per shape.
            shape = AddShape(shape, parent, wxPoint(0, 0), sfINITIALIZE, sfDONT_SAVE_STATE);
            if (!shape)
                return false;
            // Properties are read after the shape is in the tree, and then its own child objects
            // are loaded under it recursively.
            if (!shape->DeserializeObject(child) || !LoadObjects(shape, child))
                return false;
        } else if (parent == GetRootItem() && child->GetName() == s_chart + wxT("_properties")) {
            if (!DeserializeRootProperties(child))
                return false;
        }
    }
    return true;
}

// Acceptance

void wxSFDiagramManager::AcceptShape(const wxString& type)
{
    if (m_acceptedShapes.Index(type) == wxNOT_FOUND)
        m_acceptedShapes.Add(type);
}

bool wxSFDiagramManager::IsShapeAccepted(const wxString& type) const
{
    return ContainsClass(m_acceptedShapes, type);
}

void wxSFDiagramManager::AcceptTopShape(const wxString& type)
{
    if (m_acceptedTopShapes.Index(type) == wxNOT_FOUND)
        m_acceptedTopShapes.Add(type);
}

bool wxSFDiagramManager::IsTopShapeAccepted(const wxString& type) const
{
    return ContainsClass(m_acceptedTopShapes, type);
}

// Queries

void wxSFDiagramManager::GetShapes(wxClassInfo* shapeInfo, ShapeList& shapes,
                                   xsSerializable::SEARCHMODE mode)
{
    SerializableList items;
    GetItems(shapeInfo ? shapeInfo : CLASSINFO(wxSFShapeBase), items, mode);
    AppendShapes(items, shapes);
}

wxSFShapeBase* wxSFDiagramManager::GetShapeAtPosition(const wxPoint& pos, int zorder,
                                                      SEARCHMODE mode)
{
    ShapeList shapes;
    GetShapes(CLASSINFO(wxSFShapeBase), shapes);

    // Later and deeper shapes lie on top.
    int found = 0;
    for (ShapeList::compatibility_iterator node = shapes.GetLast(); node;
         node = node->GetPrevious()) {
        wxSFShapeBase* shape = node->GetData();
        if (!shape->IsVisible() || !shape->IsActive() || !shape->Contains(pos))
            continue;
        if ((mode == searchSELECTED && !shape->IsSelected()) ||
            (mode == searchUNSELECTED && shape->IsSelected()))
            continue;
        // zorder counts hits from the top. With three shapes under the point, zorder 2 returns the
        // middle one. A zorder of 0, or one above the number of hits, returns null.
        if (++found == zorder)
            return shape;
    }
    return nullptr;
}

void wxSFDiagramManager::GetShapesAtPosition(const wxPoint& pos, ShapeList& shapes)
{
    shapes.Clear();
    ShapeList all;
    GetShapes(CLASSINFO(wxSFShapeBase), all);
    for (ShapeList::compatibility_iterator node = all.GetFirst(); node; node = node->GetNext()) {
        wxSFShapeBase* shape = node->GetData();
        if (shape->IsVisible() && shape->IsActive() && shape->Contains(pos))
            shapes.Append(shape);
    }
}

void wxSFDiagramManager::GetShapesInside(const wxRect& rct, ShapeList& shapes)
{
    shapes.Clear();
    ShapeList all;
    GetShapes(CLASSINFO(wxSFShapeBase), all);
    for (ShapeList::compatibility_iterator node = all.GetFirst(); node; node = node->GetNext()) {
        wxSFShapeBase* shape = node->GetData();
        if (shape->IsVisible() && shape->IsActive() && shape->Intersects(rct))
            shapes.Append(shape);
    }
}

wxSFShapeBase* wxSFDiagramManager::FindShape(long id)
{
    // -1 is treated as no id, and null is returned without a lookup.
    if (id == -1)
        return nullptr;
    // An item with that id that is not a shape also yields null.
    return dynamic_cast<wxSFShapeBase*>(GetItem(id));
}

bool wxSFDiagramManager::IsEmpty() const
{
    // Empty means the root item has no children at all, shapes or not.
    return !GetRootItem()->HasChildren();
}

bool wxSFDiagramManager::HasChildren(wxSFShapeBase* parent)
{
    if (!parent)
        return false;
    ShapeList children;
    parent->GetChildShapes(sfANY, children);
    return !children.IsEmpty();
}

void wxSFDiagramManager::UpdateAll()
{
    ShapeList shapes;
    GetShapes(CLASSINFO(wxSFShapeBase), shapes);
    for (ShapeList::compatibility_iterator node = shapes.GetFirst(); node; node = node->GetNext()) {
        // Only shapes with no child shapes are updated here. Each check builds a child list, so
        // the loop makes one child search per shape.
        if (!HasChildren(node->GetData()))
            node->GetData()->Update();
    }
}

void wxSFDiagramManager::MoveShapesFromNegatives()
{
    ShapeList top;
    AppendShapes(GetRootItem()->GetChildrenList(), top);

    // The minima start at 0, so only negative coordinates count. Top shapes at x -30 and 20 give
    // minX -30, and every top shape moves right by 30, keeping their spacing.
    double minX = 0, minY = 0;
    for (ShapeList::compatibility_iterator node = top.GetFirst(); node; node = node->GetNext()) {
        const wxRealPoint pos = node->GetData()->GetAbsolutePosition();
        minX = std::min(minX, pos.x);
        minY = std::min(minY, pos.y);
    }
    if (minX >= 0 && minY >= 0)
        return;
    // Only top-level shapes are moved, each by the same offset on each axis.
    for (ShapeList::compatibility_iterator node = top.GetFirst(); node; node = node->GetNext())
        node->GetData()->MoveBy(minX < 0 ? -minX : 0, minY < 0 ? -minY : 0);
}
