#ifndef MIRVALO_SHAPELIB_XSSERIALIZABLE_H
#define MIRVALO_SHAPELIB_XSSERIALIZABLE_H

#include "shapelib/xsProperty.h"
#include "shapelib/xsPropertyTable.h"

#include <wx/hashmap.h>
#include <wx/list.h>
#include <wx/object.h>
#include <wx/xml/xml.h>

class xsSerializable;
class wxXmlSerializer;

WX_DECLARE_LIST(xsSerializable, SerializableList);
WX_DECLARE_HASH_MAP(long, xsSerializable*, wxIntegerHash, wxIntegerEqual, IDMap);

#define xsWITH_ROOT true
#define xsWITHOUT_ROOT false
#define xsRECURSIVE true
#define xsNORECURSIVE false

// In a class derived from xsSerializable: declares run-time class information and the Clone()
// that honours the cloning flag.
#define XS_DECLARE_CLONABLE_CLASS(name)                                                            \
public:                                                                                            \
    wxDECLARE_DYNAMIC_CLASS(name);                                                                 \
    wxObject* Clone() override;

#define XS_IMPLEMENT_CLONABLE_CLASS(name, base)                                                    \
    wxIMPLEMENT_DYNAMIC_CLASS(name, base);                                                         \
    wxObject* name::Clone()                                                                        \
    {                                                                                              \
        return m_fClone ? new name(*this) : nullptr;                                               \
    }

#define XS_IMPLEMENT_CLONABLE_CLASS2(name, base1, base2)                                           \
    wxIMPLEMENT_DYNAMIC_CLASS2(name, base1, base2);                                                \
    wxObject* name::Clone()                                                                        \
    {                                                                                              \
        return m_fClone ? new name(*this) : nullptr;                                               \
    }

// Property declaration; all expand to AddProperty(new xsProperty(...)).
#define XS_SERIALIZE(x, name) AddProperty(new xsProperty(&x, name))
#define XS_SERIALIZE_EX(x, name, def) AddProperty(new xsProperty(&x, name, def))
// The cast keeps the typed constructors (member, key, default) from taking the type name
// for the key.
#define XS_SERIALIZE_PROPERTY(x, type, name)                                                       \
    AddProperty(new xsProperty(static_cast<void*>(&x), type, name, wxEmptyString))
#define XS_SERIALIZE_PROPERTY_EX(x, type, name, def)                                               \
    AddProperty(new xsProperty(static_cast<void*>(&x), type, name, def))
#define XS_SERIALIZE_STRING(x, name) XS_SERIALIZE_PROPERTY(x, wxT("string"), name)
#define XS_SERIALIZE_STRING_EX(x, name, def) XS_SERIALIZE_PROPERTY_EX(x, wxT("string"), name, def)
#define XS_SERIALIZE_CHAR(x, name) XS_SERIALIZE_PROPERTY(x, wxT("char"), name)
#define XS_SERIALIZE_CHAR_EX(x, name, def)                                                         \
    XS_SERIALIZE_PROPERTY_EX(x, wxT("char"), name, xsCharPropIO::ToString(def))
#define XS_SERIALIZE_LONG(x, name) XS_SERIALIZE_PROPERTY(x, wxT("long"), name)
#define XS_SERIALIZE_LONG_EX(x, name, def)                                                         \
    XS_SERIALIZE_PROPERTY_EX(x, wxT("long"), name, xsLongPropIO::ToString(def))
#define XS_SERIALIZE_INT(x, name) XS_SERIALIZE_PROPERTY(x, wxT("int"), name)
#define XS_SERIALIZE_INT_EX(x, name, def)                                                          \
    XS_SERIALIZE_PROPERTY_EX(x, wxT("int"), name, xsIntPropIO::ToString(def))
#define XS_SERIALIZE_DOUBLE(x, name) XS_SERIALIZE_PROPERTY(x, wxT("double"), name)
#define XS_SERIALIZE_DOUBLE_EX(x, name, def)                                                       \
    XS_SERIALIZE_PROPERTY_EX(x, wxT("double"), name, xsDoublePropIO::ToString(def))
#define XS_SERIALIZE_FLOAT(x, name) XS_SERIALIZE_PROPERTY(x, wxT("float"), name)
#define XS_SERIALIZE_FLOAT_EX(x, name, def)                                                        \
    XS_SERIALIZE_PROPERTY_EX(x, wxT("float"), name, xsFloatPropIO::ToString(def))
#define XS_SERIALIZE_BOOL(x, name) XS_SERIALIZE_PROPERTY(x, wxT("bool"), name)
#define XS_SERIALIZE_BOOL_EX(x, name, def)                                                         \
    XS_SERIALIZE_PROPERTY_EX(x, wxT("bool"), name, xsBoolPropIO::ToString(def))
#define XS_SERIALIZE_POINT(x, name) XS_SERIALIZE_PROPERTY(x, wxT("point"), name)
#define XS_SERIALIZE_POINT_EX(x, name, def)                                                        \
    XS_SERIALIZE_PROPERTY_EX(x, wxT("point"), name, xsPointPropIO::ToString(def))
#define XS_SERIALIZE_REALPOINT(x, name) XS_SERIALIZE_PROPERTY(x, wxT("realpoint"), name)
#define XS_SERIALIZE_REALPOINT_EX(x, name, def)                                                    \
    XS_SERIALIZE_PROPERTY_EX(x, wxT("realpoint"), name, xsRealPointPropIO::ToString(def))
#define XS_SERIALIZE_SIZE(x, name) XS_SERIALIZE_PROPERTY(x, wxT("size"), name)
#define XS_SERIALIZE_SIZE_EX(x, name, def)                                                         \
    XS_SERIALIZE_PROPERTY_EX(x, wxT("size"), name, xsSizePropIO::ToString(def))
#define XS_SERIALIZE_COLOUR(x, name) XS_SERIALIZE_PROPERTY(x, wxT("colour"), name)
#define XS_SERIALIZE_COLOUR_EX(x, name, def)                                                       \
    XS_SERIALIZE_PROPERTY_EX(x, wxT("colour"), name, xsColourPropIO::ToString(def))
#define XS_SERIALIZE_PEN(x, name) XS_SERIALIZE_PROPERTY(x, wxT("pen"), name)
#define XS_SERIALIZE_PEN_EX(x, name, def)                                                          \
    XS_SERIALIZE_PROPERTY_EX(x, wxT("pen"), name, xsPenPropIO::ToString(def))
#define XS_SERIALIZE_BRUSH(x, name) XS_SERIALIZE_PROPERTY(x, wxT("brush"), name)
#define XS_SERIALIZE_BRUSH_EX(x, name, def)                                                        \
    XS_SERIALIZE_PROPERTY_EX(x, wxT("brush"), name, xsBrushPropIO::ToString(def))
#define XS_SERIALIZE_FONT(x, name) XS_SERIALIZE_PROPERTY(x, wxT("font"), name)
#define XS_SERIALIZE_FONT_EX(x, name, def)                                                         \
    XS_SERIALIZE_PROPERTY_EX(x, wxT("font"), name, xsFontPropIO::ToString(def))
#define XS_SERIALIZE_ARRAYSTRING(x, name) XS_SERIALIZE_PROPERTY(x, wxT("arraystring"), name)
#define XS_SERIALIZE_LISTSERIALIZABLE(x, name)                                                     \
    XS_SERIALIZE_PROPERTY(x, wxT("listserializable"), name)
#define XS_SERIALIZE_DYNAMIC_OBJECT(x, name)                                                       \
    XS_SERIALIZE_PROPERTY(x, wxT("serializabledynamic"), name)
#define XS_SERIALIZE_DYNAMIC_OBJECT_NO_CREATE(x, name)                                             \
    XS_SERIALIZE_PROPERTY(x, wxT("serializabledynamicnocreate"), name)
#define XS_SERIALIZE_STATIC_OBJECT(x, name)                                                        \
    XS_SERIALIZE_PROPERTY(x, wxT("serializablestatic"), name)
// An enumeration member stored as "long" (plain number; read from the low 32 bits).
#define XS_SERIALIZE_ENUM_EX(x, name, def) AddProperty(new xsProperty(&x, name, def))

// Base of every object that the serializer stores: a list of registered properties, an
// owned list of child objects and an id that is unique within one serializer.
class xsSerializable : public wxObject
{
public:
    // Order of GetChildrenRecursively. searchBFS: the direct children, then each child's
    // subtree in turn. searchDFS: each direct child followed by its subtree in the BFS order.
    enum SEARCHMODE
    {
        searchDFS = 0,
        searchBFS = 1
    };

    xsSerializable();
    // Copies the flags and the id (not parent or manager) and clones every serialized child.
    xsSerializable(const xsSerializable& obj);
    xsSerializable& operator=(const xsSerializable&) = delete;
    ~xsSerializable() override;

    virtual wxObject* Clone();

    xsSerializable* GetParent() const { return m_pParentItem; }
    wxXmlSerializer* GetParentManager() const { return m_pParentManager; }
    void SetParent(xsSerializable* parent) { m_pParentItem = parent; }
    void SetParentManager(wxXmlSerializer* manager) { m_pParentManager = manager; }

    xsSerializable* GetFirstChild() const;
    xsSerializable* GetLastChild() const;
    // First/last child of the given class (null type: any child).
    xsSerializable* GetFirstChild(wxClassInfo* type) const;
    xsSerializable* GetLastChild(wxClassInfo* type) const;
    // Next sibling in the parent's list (optionally of a class); null without a parent.
    xsSerializable* GetSibbling() const;
    xsSerializable* GetSibbling(wxClassInfo* type) const;
    xsSerializable* GetChild(long id, bool recursive = xsNORECURSIVE);
    bool HasChildren() const { return !m_lstChildItems.IsEmpty(); }

    SerializableList& GetChildrenList() { return m_lstChildItems; }
    const SerializableList& GetChildrenList() const { return m_lstChildItems; }
    // Append to list (never cleared); a null type matches every class.
    void GetChildren(wxClassInfo* type, SerializableList& list);
    void GetChildrenRecursively(wxClassInfo* type, SerializableList& list,
                                SEARCHMODE mode = searchBFS);
    SerializableList::compatibility_iterator GetFirstChildNode() const
    {
        return m_lstChildItems.GetFirst();
    }
    SerializableList::compatibility_iterator GetLastChildNode() const
    {
        return m_lstChildItems.GetLast();
    }

    // Takes ownership; when this object belongs to a serializer the child and its
    // descendants get the serializer and ids (see InitChild). Returns child.
    xsSerializable* AddChild(xsSerializable* child);
    xsSerializable* InsertChild(size_t pos, xsSerializable* child);
    // Unlinks child and deletes it with its subtree.
    void RemoveChild(xsSerializable* child);
    void RemoveChildren();
    // Moves this object under parent (null: only unlinks it from its current parent).
    void Reparent(xsSerializable* parent);

    void SetId(long id);
    long GetId() const { return m_nId; }

    // Creates an <object type="CLASS"> element (unless node already is one) and writes the
    // properties into it. Children are written by the serializer.
    wxXmlNode* SerializeObject(wxXmlNode* node);
    // Reads the properties from an <object> element; false when its content cannot be taken.
    bool DeserializeObject(wxXmlNode* node);

    // Takes ownership; a property whose key is already registered is deleted and ignored.
    // Objects built alike share the description of their properties (see xsPropertyTable):
    // the object keeps what property says, and property itself only once GetProperty or
    // GetProperties has been asked for; else it is deleted here.
    void AddProperty(xsProperty* property);
    // Deletes property, one of those GetProperty and GetProperties give.
    void RemoveProperty(xsProperty* property);
    // GetProperty and GetProperties give properties that last as long as the object (or
    // until RemoveProperty); the object makes them when first asked.
    xsProperty* GetProperty(const wxString& field) const;
    PropertyList& GetProperties();

    void EnablePropertySerialization(const wxString& field, bool enab);
    bool IsPropertySerialized(const wxString& field) const;

    // Objects with serialization off are skipped with their subtrees on save and copy.
    void EnableSerialization(bool enab) { m_fSerialize = enab; }
    bool IsSerialized() const { return m_fSerialize; }
    // With cloning off, Clone() returns null.
    void EnableCloning(bool enab) { m_fClone = enab; }
    bool IsCloningEnabled() const { return m_fClone; }

    xsSerializable& operator<<(xsSerializable* child);

protected:
    // Writes every enabled property into the <object> element; returns it. Overrides call
    // the base first, then append their own nodes.
    virtual wxXmlNode* Serialize(wxXmlNode* node);
    // Reads the <property> children of the element. Every property the element leaves out
    // gets its default value, the one the writer leaves out; the stored id is not read (an
    // object takes its id from the serializer it joins). Overrides call the base first.
    virtual bool Deserialize(wxXmlNode* node);
    // Registers the properties that registerAll adds, which must be the same for every object
    // that runs it (the same members, keys and defaults, as in a constructor): the first
    // object runs it and step remembers the outcome, which every later object that has the
    // same properties before takes without running it.
    template <typename Register>
    void AddPropertiesOnce(xsPropertyTable::Step& step, Register registerAll)
    {
        if (!m_fPropertiesMade && step.before == m_pPropertyTable) {
            m_pPropertyTable = step.after;
            return;
        }
        const xsPropertyTable* before = m_pPropertyTable;
        registerAll();
        if (!m_fPropertiesMade)
            step = xsPropertyTable::Step{before, m_pPropertyTable};
    }

    // Gives child (and its subtree) this object's serializer and ids.
    void InitChild(xsSerializable* child);

    // The properties as objects: empty until GetProperty or GetProperties is first asked for.
    mutable PropertyList m_lstProperties;
    SerializableList m_lstChildItems;
    xsSerializable* m_pParentItem;
    wxXmlSerializer* m_pParentManager;
    bool m_fSerialize;
    bool m_fClone;

private:
    friend class wxXmlSerializer;

    void AssignManager(wxXmlSerializer* manager);
    void Unlink();

    // The property at index of the table, made anew (a light object, for the stack).
    xsProperty MakeProperty(size_t index) const;
    // Registers the id property.
    void RegisterId();
    // Fills m_lstProperties from the table, once.
    void MakeProperties() const;

    long m_nId;
    const xsPropertyTable* m_pPropertyTable;
    mutable bool m_fPropertiesMade;

    wxDECLARE_DYNAMIC_CLASS(xsSerializable);
};

#endif
