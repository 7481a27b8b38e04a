/*
 * Holds a tree of serializable objects and writes and reads their registered properties as XML.
 * Each object points to a shared property table, and xsProperty views are built from its entries
 * on demand. Once MakeProperties has run, the object also keeps its own property list, which from
 * then on matches the table index by index. AddChild, InsertChild, Unlink and AssignManager keep
 * the parent links and the manager's id registry consistent, passing the manager down the whole
 * subtree. Deserialize first gives every property its default, then reads the elements the file
 * holds.
 */
#include "shapelib/xsSerializable.h"

#include "shapelib/wxXmlSerializer.h"
#include "shapelib/xsXmlNames.h"
#include "shapelib/xsXmlText.h"

#include <wx/listimpl.cpp>

WX_DEFINE_LIST(SerializableList);

wxIMPLEMENT_DYNAMIC_CLASS(xsSerializable, wxObject);

namespace
{
const wxString s_id(wxT("id"));

// A null type matches every item, so the typed lookups also serve as untyped ones.
bool Matches(xsSerializable* item, wxClassInfo* type)
{
    return !type || item->IsKindOf(type);
}
} // namespace

xsSerializable::xsSerializable()
    : m_pParentItem(nullptr), m_pParentManager(nullptr), m_fSerialize(true), m_fClone(true),
      m_nId(-1), m_pPropertyTable(xsPropertyTable::Empty()), m_fPropertiesMade(false)
{
    RegisterId();
}

xsSerializable::xsSerializable(const xsSerializable& obj)
    : wxObject(obj), m_pParentItem(nullptr), m_pParentManager(nullptr),
      m_fSerialize(obj.m_fSerialize), m_fClone(obj.m_fClone), m_nId(obj.m_nId),
      m_pPropertyTable(xsPropertyTable::Empty()), m_fPropertiesMade(false)
{
    // A copy has no parent or manager yet and builds its own table from the empty one. Only
    // serialized children are cloned, and a child whose Clone() gives null is skipped.
    RegisterId();
    for (xsSerializable* child : obj.m_lstChildItems) {
        if (!child->IsSerialized())
            continue;
        if (auto* copy = static_cast<xsSerializable*>(child->Clone()))
            AddChild(copy);
    }
}

xsSerializable::~xsSerializable()
{
    // An object deleted directly (not through RemoveChild) must not stay in its parent's list.
    Unlink();
    // Only this object's id is unregistered here; each child does its own in its destructor during
    // RemoveChildren.
    if (m_pParentManager)
        m_pParentManager->UnregisterId(m_nId, this);
    for (xsProperty* property : m_lstProperties)
        delete property;
    m_lstProperties.Clear();
    RemoveChildren();
}

void xsSerializable::RegisterId()
{
    // The step is static, so every object passes the same one to AddPropertiesOnce.
    static xsPropertyTable::Step step;
    AddPropertiesOnce(step, [this] { AddProperty(new xsProperty(&m_nId, s_id)); });
}

wxObject* xsSerializable::Clone()
{
    // With cloning off the result is null, which the copy constructor skips.
    return m_fClone ? new xsSerializable(*this) : nullptr;
}

xsSerializable* xsSerializable::GetFirstChild() const
{
    auto node = m_lstChildItems.GetFirst();
    return node ? node->GetData() : nullptr;
}

xsSerializable* xsSerializable::GetLastChild() const
{
    auto node = m_lstChildItems.GetLast();
    return node ? node->GetData() : nullptr;
}

xsSerializable* xsSerializable::GetFirstChild(wxClassInfo* type) const
{
    for (auto node = m_lstChildItems.GetFirst(); node; node = node->GetNext())
        if (Matches(node->GetData(), type))
            return node->GetData();
    return nullptr;
}

xsSerializable* xsSerializable::GetLastChild(wxClassInfo* type) const
{
    for (auto node = m_lstChildItems.GetLast(); node; node = node->GetPrevious())
        if (Matches(node->GetData(), type))
            return node->GetData();
    return nullptr;
}

xsSerializable* xsSerializable::GetSibbling() const
{
    return GetSibbling(nullptr);
}

xsSerializable* xsSerializable::GetSibbling(wxClassInfo* type) const
{
    if (!m_pParentItem)
        return nullptr;
    // The search starts after this object's own node, so only later siblings count; an object
    // without a parent has none.
    auto node = m_pParentItem->m_lstChildItems.Find(const_cast<xsSerializable*>(this));
    for (node = node ? node->GetNext() : nullptr; node; node = node->GetNext())
        if (Matches(node->GetData(), type))
            return node->GetData();
    return nullptr;
}

xsSerializable* xsSerializable::GetChild(long id, bool recursive)
{
    // Gathers the direct or all descendants, then returns the first one with the id in that order;
    // this is a linear scan.
    SerializableList list;
    if (recursive)
        GetChildrenRecursively(nullptr, list);
    else
        GetChildren(nullptr, list);
    for (xsSerializable* item : list)
        if (item->GetId() == id)
            return item;
    return nullptr;
}

void xsSerializable::GetChildren(wxClassInfo* type, SerializableList& list)
{
    for (xsSerializable* child : m_lstChildItems)
        if (Matches(child, type))
            list.Append(child);
}

void xsSerializable::GetChildrenRecursively(wxClassInfo* type, SerializableList& list,
                                            SEARCHMODE mode)
{
    // For a root with children a1 (child x, grandchild z) and a2 (child y), this mode yields a1,
    // a2, x, z, y: each object's direct children come before anything below them.
    if (mode == searchBFS) {
        GetChildren(type, list);
        for (xsSerializable* child : m_lstChildItems)
            child->GetChildrenRecursively(type, list, searchBFS);
    } else {
        // Below the first level the order is the BFS one; drawing and selection rely on it.
        for (xsSerializable* child : m_lstChildItems) {
            if (Matches(child, type))
                list.Append(child);
            child->GetChildrenRecursively(type, list, searchBFS);
        }
    }
}

xsSerializable* xsSerializable::AddChild(xsSerializable* child)
{
    // Null or this object comes back unchanged and is not added.
    if (!child || child == this)
        return child;
    // Unlinking first keeps a child in one list only; a child already here moves to the end.
    child->Unlink();
    m_lstChildItems.Append(child);
    InitChild(child);
    return child;
}

xsSerializable* xsSerializable::InsertChild(size_t pos, xsSerializable* child)
{
    if (!child || child == this)
        return child;
    child->Unlink();
    // A position at or past the count appends.
    if (pos >= m_lstChildItems.GetCount())
        m_lstChildItems.Append(child);
    else
        m_lstChildItems.Insert(pos, child);
    InitChild(child);
    return child;
}

void xsSerializable::RemoveChild(xsSerializable* child)
{
    // Only a child found in this list is deleted. Clearing its parent first stops its destructor
    // from searching this list again.
    if (child && m_lstChildItems.DeleteObject(child)) {
        child->m_pParentItem = nullptr;
        delete child;
    }
}

void xsSerializable::RemoveChildren()
{
    // Each child is unlinked before it goes, so nothing can reach a deleted object.
    while (auto node = m_lstChildItems.GetFirst()) {
        xsSerializable* child = node->GetData();
        m_lstChildItems.Erase(node);
        child->m_pParentItem = nullptr;
        delete child;
    }
}

void xsSerializable::Unlink()
{
    if (m_pParentItem) {
        m_pParentItem->m_lstChildItems.DeleteObject(this);
        m_pParentItem = nullptr;
    }
}

void xsSerializable::Reparent(xsSerializable* parent)
{
    // Reparenting to itself is ignored. A null parent detaches the subtree and drops its manager.
    if (parent == this)
        return;
    Unlink();
    if (parent)
        parent->AddChild(this);
    else
        AssignManager(nullptr);
}

void xsSerializable::InitChild(xsSerializable* child)
{
    child->m_pParentItem = this;
    child->AssignManager(m_pParentManager);
}

void xsSerializable::AssignManager(wxXmlSerializer* manager)
{
    // Unregisters only when the manager changes. The same manager registers the id again, and an
    // id of -1 gets a fresh one. The recursion then gives the whole subtree the same manager.
    if (m_pParentManager && m_pParentManager != manager)
        m_pParentManager->UnregisterId(m_nId, this);
    m_pParentManager = manager;
    if (manager) {
        if (m_nId == -1)
            m_nId = manager->GetNewId();
        manager->RegisterId(m_nId, this);
    }
    for (xsSerializable* child : m_lstChildItems)
        child->AssignManager(manager);
}

void xsSerializable::SetId(long id)
{
    // The old id is unregistered before the change, so the registry never maps the new id to a
    // stale entry.
    if (m_pParentManager)
        m_pParentManager->UnregisterId(m_nId, this);
    m_nId = id;
    if (m_pParentManager)
        m_pParentManager->RegisterId(m_nId, this);
}

wxXmlNode* xsSerializable::SerializeObject(wxXmlNode* node)
{
    // A null node, or one that is not an object element, is replaced by a new element typed with
    // the class name; the node passed in is then not used.
    if (!node || node->GetName() != xsXmlNames::Object()) {
        node = new wxXmlNode(wxXML_ELEMENT_NODE, xsXmlNames::Object());
        node->SetAttributes(new wxXmlAttribute(xsXmlNames::Type(), GetClassInfo()->GetClassName()));
    }
    return Serialize(node);
}

bool xsSerializable::DeserializeObject(wxXmlNode* node)
{
    // Returns false without touching the object for null nodes, non-elements, or elements with
    // another name.
    if (!node || node->GetType() != wxXML_ELEMENT_NODE || node->GetName() != xsXmlNames::Object())
        return false;
    return Deserialize(node);
}

wxXmlNode* xsSerializable::Serialize(wxXmlNode* node)
{
    xsXmlText::Capture* capture = xsXmlText::GetCapture();
    // Text is written instead of nodes only when the capture was opened for this very node.
    if (capture && capture->node != node)
        capture = nullptr;
    // made walks the property list alongside the table index; the two stay parallel once the list
    // exists.
    auto made = m_lstProperties.GetFirst();
    for (size_t i = 0; i < m_pPropertyTable->GetCount(); ++i) {
        xsProperty view = MakeProperty(i);
        xsProperty* property = &view;
        if (m_fPropertiesMade) {
            property = made->GetData();
            made = made->GetNext();
        }
        // Disabled properties, and properties without a handler, are left out.
        if (!property->m_fSerialize)
            continue;
        if (xsPropertyIO* io = property->GetIOHandler()) {
            if (capture)
                io->WriteText(property, *capture->out, capture->indent);
            else
                io->Write(property, node);
        }
    }
    return node;
}

bool xsSerializable::Deserialize(wxXmlNode* node)
{
    const size_t count = m_pPropertyTable->GetCount();
    // What the file leaves out is what the writer left out: the default value.
    auto made = m_lstProperties.GetFirst();
    for (size_t i = 0; i < count; ++i) {
        xsProperty view = MakeProperty(i);
        xsProperty* property = &view;
        if (m_fPropertiesMade) {
            property = made->GetData();
            made = made->GetNext();
        }
        // The id is skipped so that it keeps the value its serializer gave.
        if (!property->m_fSerialize || property->m_pSourceVariable == &m_nId)
            continue;
        if (xsPropertyIO* io = property->GetIOHandler())
            io->SetDefaultValue(property);
    }
    bool ok = true;
    // Files hold properties in registration order: the next one is looked for first.
    size_t next = 0;
    for (wxXmlNode* child = node->GetChildren(); child && ok; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE || child->GetName() != xsXmlNames::Property())
            continue;
        const wxString* name = xsXmlNames::FindAttribute(child, xsXmlNames::Name());
        if (!name)
            continue;
        const int index = m_pPropertyTable->Find(*name, next);
        if (index < 0)
            continue;
        next = static_cast<size_t>(index) + 1;
        xsProperty view = MakeProperty(static_cast<size_t>(index));
        xsProperty* property =
            m_fPropertiesMade ? m_lstProperties.Item(static_cast<size_t>(index))->GetData() : &view;
        // The id an object has comes from the serializer it joins, never from the file: a
        // file may hold one id twice, or ids another object has.
        if (property->m_pSourceVariable == &m_nId)
            continue;
        if (xsPropertyIO* io = property->GetIOHandler())
            ok = io->Read(property, child);
    }
    return ok;
}

xsProperty xsSerializable::MakeProperty(size_t index) const
{
    const xsPropertyTable::Entry& entry = m_pPropertyTable->GetEntry(index);
    // Unsigned arithmetic brings back exactly the address AddProperty subtracted from, even for a
    // variable that lies before the object.
    void* source = reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(this) + entry.offset);
    return xsProperty(source, *entry.type, *entry.field, *entry.defaultValue, entry.handler,
                      entry.serialize);
}

void xsSerializable::MakeProperties() const
{
    if (m_fPropertiesMade)
        return;
    // One property per entry, in table order; from then on AddProperty and RemoveProperty keep the
    // list and table aligned.
    for (size_t i = 0; i < m_pPropertyTable->GetCount(); ++i)
        m_lstProperties.Append(new xsProperty(MakeProperty(i)));
    m_fPropertiesMade = true;
}

void xsSerializable::AddProperty(xsProperty* property)
{
    // The object owns the property from this call on: it is deleted on a duplicate name, or when
    // no list exists yet, so callers must not use it afterwards.
    if (!property)
        return;
    // Properties keep each text once, so two equal names are the same string: comparing
    // where they are finds a name registered twice without comparing the texts.
    if (m_pPropertyTable->FindShared(&property->m_sFieldName) >= 0) {
        delete property;
        return;
    }
    // The offset is relative to this object. A handler is stored only when one was given
    // explicitly; null means the handler registered for the type.
    const xsPropertyTable::Entry entry = {
        reinterpret_cast<std::uintptr_t>(property->m_pSourceVariable) -
            reinterpret_cast<std::uintptr_t>(this),
        &property->m_sFieldName,
        &property->m_sDataType,
        &property->m_sDefaultValueStr,
        property->m_fExplicitHandler ? property->m_pIOHandler : nullptr,
        property->m_fSerialize};
    m_pPropertyTable = m_pPropertyTable->With(entry);
    if (m_fPropertiesMade)
        m_lstProperties.Append(property);
    else
        delete property;
}

void xsSerializable::RemoveProperty(xsProperty* property)
{
    // Removal works only once the list exists and holds the property; otherwise nothing changes.
    const int index = property && m_fPropertiesMade ? m_lstProperties.IndexOf(property) : -1;
    if (index == wxNOT_FOUND)
        return;
    m_pPropertyTable = m_pPropertyTable->Without(static_cast<size_t>(index));
    m_lstProperties.DeleteObject(property);
    delete property;
}

xsProperty* xsSerializable::GetProperty(const wxString& field) const
{
    // The name is looked up before MakeProperties, so an unknown name builds no list.
    const int index = m_pPropertyTable->Find(field);
    if (index < 0)
        return nullptr;
    MakeProperties();
    return m_lstProperties.Item(static_cast<size_t>(index))->GetData();
}

PropertyList& xsSerializable::GetProperties()
{
    MakeProperties();
    return m_lstProperties;
}

void xsSerializable::EnablePropertySerialization(const wxString& field, bool enab)
{
    const int index = m_pPropertyTable->Find(field);
    if (index < 0)
        return;
    // Table and list are both updated, so views made later and the kept properties agree.
    m_pPropertyTable = m_pPropertyTable->WithSerialized(static_cast<size_t>(index), enab);
    if (m_fPropertiesMade)
        m_lstProperties.Item(static_cast<size_t>(index))->GetData()->m_fSerialize = enab;
}

bool xsSerializable::IsPropertySerialized(const wxString& field) const
{
    const int index = m_pPropertyTable->Find(field);
    if (index < 0)
        return false;
    // Once the list exists, Serialize reads the flag from these property objects, so that flag is
    // the one returned.
    if (m_fPropertiesMade)
        return m_lstProperties.Item(static_cast<size_t>(index))->GetData()->m_fSerialize;
    return m_pPropertyTable->GetEntry(static_cast<size_t>(index)).serialize;
}

xsSerializable& xsSerializable::operator<<(xsSerializable* child)
{
    // Ignores null and this object, as AddChild does.
    if (child && child != this)
        AddChild(child);
    return *this;
}
