/*
 * Keeps a tree of serializable items under a root item and maps ids to items for lookup and new-id
 * allocation. Writing builds the whole document as UTF-8 text in a string, checks it against the
 * same size and nesting limits that reading enforces, and then hands it to a stream, a buffer or a
 * file. Files are replaced through a temporary sibling and a rename. Reading gathers the bytes
 * under the size limit, parses them with the depth limit, checks the root element's name, owner
 * and version, and builds objects below the root. Objects a failed read added are taken out again.
 */
#include "shapelib/wxXmlSerializer.h"

#include "shapelib/xsXmlNames.h"
#include "shapelib/xsXmlReader.h"
#include "shapelib/xsXmlText.h"

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/utils.h>

#include <memory>
#include <vector>

#ifdef __UNIX__
#include <sys/stat.h>
#include <unistd.h>
#endif

wxIMPLEMENT_DYNAMIC_CLASS(wxXmlSerializer, wxObject);

namespace
{
// One limit shared by every serializer; it bounds what is read, and CheckReadable applies it to
// what is written.
size_t s_maxInputSize = 64 * 1024 * 1024;
// Text bytes per item in the last document written, for sizing the next one's buffer.
size_t s_bytesPerItem = 0;

// Appends everything written to a byte string.
class StringOutputStream : public wxOutputStream
{
public:
    // Holds a reference, so the string must outlive the stream.
    explicit StringOutputStream(std::string& out) : m_out(out) {}
    std::string& GetTarget() { return m_out; }

protected:
    size_t OnSysWrite(const void* buffer, size_t size) override
    {
        m_out.append(static_cast<const char*>(buffer), size);
        // Every byte is taken, so a write never comes up short.
        return size;
    }
    wxFileOffset OnSysTell() const override { return static_cast<wxFileOffset>(m_out.size()); }

private:
    std::string& m_out;
};

// "64 MiB", "86.2 MiB", "512 KiB", "900 bytes".
wxString FormatSize(size_t bytes)
{
    const struct
    {
        size_t size;
        const wxChar* name;
    } units[] = {{1024 * 1024, wxT("MiB")}, {1024, wxT("KiB")}};
    // Units run from largest down, and the first that fits is used: 1048576 gives "1 MiB", 1536
    // gives "1.5 KiB", 1023 gives "1023 bytes".
    for (const auto& unit : units) {
        if (bytes < unit.size)
            continue;
        if (bytes % unit.size == 0)
            return wxString::Format(wxT("%zu %s"), bytes / unit.size, unit.name);
        return wxString::Format(wxT("%.1f %s"), double(bytes) / double(unit.size), unit.name);
    }
    return wxString::Format(wxT("%zu bytes"), bytes);
}

PropertyIOMap& HandlerMap()
{
    static PropertyIOMap map;
    // Filled with the built-in handlers on first use; RegisterIOHandler goes through here too, so
    // a handler it registers under a built-in name replaces the built-in one.
    if (map.empty()) {
        map[wxT("string")] = &xsStringPropIO::Get();
        map[wxT("char")] = &xsCharPropIO::Get();
        map[wxT("int")] = &xsIntPropIO::Get();
        map[wxT("long")] = &xsLongPropIO::Get();
        map[wxT("float")] = &xsFloatPropIO::Get();
        map[wxT("double")] = &xsDoublePropIO::Get();
        map[wxT("bool")] = &xsBoolPropIO::Get();
        map[wxT("point")] = &xsPointPropIO::Get();
        map[wxT("size")] = &xsSizePropIO::Get();
        map[wxT("realpoint")] = &xsRealPointPropIO::Get();
        map[wxT("colour")] = &xsColourPropIO::Get();
        map[wxT("pen")] = &xsPenPropIO::Get();
        map[wxT("brush")] = &xsBrushPropIO::Get();
        map[wxT("font")] = &xsFontPropIO::Get();
        map[wxT("arraystring")] = &xsArrayStringPropIO::Get();
        map[wxT("listserializable")] = &xsListSerializablePropIO::Get();
        map[wxT("serializabledynamic")] = &xsDynObjPropIO::Get();
        map[wxT("serializabledynamicnocreate")] = &xsDynNCObjPropIO::Get();
        map[wxT("serializablestatic")] = &xsStaticObjPropIO::Get();
    }
    return map;
}

std::vector<std::unique_ptr<xsPropertyIO>>& OwnedHandlers()
{
    // Handlers given to RegisterIOHandler are owned here and deleted only at program exit; the
    // built-in ones are not held here.
    static std::vector<std::unique_ptr<xsPropertyIO>> handlers;
    return handlers;
}
} // namespace

wxXmlSerializer::wxXmlSerializer()
    : m_sRootName(wxT("root")), m_fClone(true), m_pRoot(nullptr), m_nFreeIdHint(1),
      m_nLastTextSize(0)
{
    // m_pRoot is null before this, so the delete in SetRootItem does nothing and an empty root is
    // created and registered.
    SetRootItem(nullptr);
}

wxXmlSerializer::wxXmlSerializer(const wxString& owner, const wxString& root,
                                 const wxString& version)
    : m_sOwner(owner), m_sRootName(root), m_sVersion(version), m_fClone(true), m_pRoot(nullptr),
      m_nFreeIdHint(1), m_nLastTextSize(0)
{
    SetRootItem(nullptr);
}

wxXmlSerializer::wxXmlSerializer(const wxXmlSerializer& obj)
    : wxObject(obj), m_sOwner(obj.m_sOwner), m_sRootName(obj.m_sRootName),
      m_sVersion(obj.m_sVersion), m_fClone(obj.m_fClone), m_pRoot(nullptr), m_nFreeIdHint(1),
      m_nLastTextSize(0)
{
    // The copy gets a clone of the whole tree, and its id map is rebuilt by SetRootItem.
    auto* root = obj.m_pRoot ? static_cast<xsSerializable*>(obj.m_pRoot->Clone()) : nullptr;
    SetRootItem(root);
}

wxXmlSerializer::~wxXmlSerializer()
{
    delete m_pRoot;
    m_pRoot = nullptr;
    m_mapUsedIDs.clear();
}

wxObject* wxXmlSerializer::Clone()
{
    // Returns null when cloning is switched off.
    return m_fClone ? new wxXmlSerializer(*this) : nullptr;
}

wxString wxXmlSerializer::GetLibraryVersion()
{
    return wxT("1.3.9 beta");
}

void wxXmlSerializer::SetRootItem(xsSerializable* root)
{
    // Takes ownership of the new root and deletes the old one, then rebuilds the id map from
    // scratch.
    delete m_pRoot;
    m_mapUsedIDs.clear();
    m_nFreeIdHint = 1;
    m_pRoot = root ? root : new xsSerializable();
    m_pRoot->SetParent(nullptr);
    m_pRoot->m_pParentManager = this;
    RegisterId(m_pRoot->GetId(), m_pRoot);
    // The root is registered directly; its children go through RebuildIdMap.
    for (xsSerializable* child : m_pRoot->GetChildrenList())
        RebuildIdMap(child);
}

void wxXmlSerializer::RebuildIdMap(xsSerializable* item)
{
    item->AssignManager(this);
}

void wxXmlSerializer::RegisterId(long id, xsSerializable* item)
{
    m_mapUsedIDs[id] = item;
}

void wxXmlSerializer::UnregisterId(long id, xsSerializable* item)
{
    auto it = m_mapUsedIDs.find(id);
    // Only the item that holds the id can free it, so a stale call for an id since given to
    // another item leaves the map alone.
    if (it == m_mapUsedIDs.end() || it->second != item)
        return;
    m_mapUsedIDs.erase(it);
    // A freed id below the hint becomes the next candidate: with ids 1 to 5 in use, freeing 3
    // makes GetNewId return 3.
    if (id > 0 && id < m_nFreeIdHint)
        m_nFreeIdHint = id;
}

xsSerializable* wxXmlSerializer::GetItem(long id) const
{
    auto it = m_mapUsedIDs.find(id);
    return it == m_mapUsedIDs.end() ? nullptr : it->second;
}

void wxXmlSerializer::GetItems(wxClassInfo* type, SerializableList& list,
                               xsSerializable::SEARCHMODE mode)
{
    m_pRoot->GetChildrenRecursively(type, list, mode);
}

bool wxXmlSerializer::Contains(xsSerializable* object) const
{
    if (!object)
        return false;
    // Walked with an explicit stack, so deep trees need no recursion; the root itself counts as
    // contained.
    std::vector<const xsSerializable*> stack{m_pRoot};
    while (!stack.empty()) {
        const xsSerializable* item = stack.back();
        stack.pop_back();
        if (item == object)
            return true;
        for (xsSerializable* child : item->GetChildrenList())
            stack.push_back(child);
    }
    return false;
}

bool wxXmlSerializer::Contains(wxClassInfo* type)
{
    SerializableList list;
    GetItems(type, list);
    return !list.IsEmpty();
}

xsSerializable* wxXmlSerializer::AddItem(long parentId, xsSerializable* item)
{
    // An unknown parent id gives a null parent, and the item goes under the root.
    return AddItem(GetItem(parentId), item);
}

xsSerializable* wxXmlSerializer::AddItem(xsSerializable* parent, xsSerializable* item)
{
    if (!item)
        return nullptr;
    // Returns what AddChild returns; a null item is refused and null returned.
    return (parent ? parent : m_pRoot)->AddChild(item);
}

void wxXmlSerializer::RemoveItem(long id)
{
    RemoveItem(GetItem(id));
}

void wxXmlSerializer::RemoveItem(xsSerializable* item)
{
    // The root is never removed.
    if (!item || item == m_pRoot)
        return;
    if (xsSerializable* parent = item->GetParent())
        parent->RemoveChild(item);
    else
        delete item;
}

void wxXmlSerializer::RemoveAll()
{
    // Replaces the root with a fresh one, so the root's own properties are lost along with the
    // items.
    SetRootItem(nullptr);
}

void wxXmlSerializer::CopyItems(const wxXmlSerializer& src)
{
    // Only the top-level children of src are cloned, not its root; clones that come back null are
    // skipped.
    m_pRoot->RemoveChildren();
    m_mapUsedIDs.clear();
    m_nFreeIdHint = 1;
    RegisterId(m_pRoot->GetId(), m_pRoot);
    for (xsSerializable* item : src.GetRootItem()->GetChildrenList())
        if (auto* copy = static_cast<xsSerializable*>(item->Clone()))
            m_pRoot->AddChild(copy);
}

long wxXmlSerializer::GetNewId()
{
    // Probes upward from the hint. With ids {1, 2, 4} and hint 1, it tries 1 and 2, returns 3 and
    // leaves the hint at 3. Nothing is registered, so two calls without registering return the
    // same id.
    long id = m_nFreeIdHint > 0 ? m_nFreeIdHint : 1;
    while (m_mapUsedIDs.find(id) != m_mapUsedIDs.end())
        ++id;
    m_nFreeIdHint = id;
    return id;
}

bool wxXmlSerializer::IsIdUsed(long id) const
{
    return m_mapUsedIDs.find(id) != m_mapUsedIDs.end();
}

int wxXmlSerializer::GetIDCount(long id)
{
    // The root is checked apart from the items GetItems returns.
    int count = m_pRoot->GetId() == id ? 1 : 0;
    SerializableList items;
    GetItems(nullptr, items);
    for (xsSerializable* item : items)
        if (item->GetId() == id)
            ++count;
    return count;
}

xsSerializable* wxXmlSerializer::CreateObject(const wxString& className)
{
    const wxClassInfo* info = wxClassInfo::FindClass(className);
    // Only dynamic classes derived from xsSerializable are created, so a class name read from a
    // file cannot make any other kind of object.
    if (!info || !info->IsDynamic() || !info->IsKindOf(wxCLASSINFO(xsSerializable)))
        return nullptr;
    return static_cast<xsSerializable*>(info->CreateObject());
}

xsPropertyIO* wxXmlSerializer::GetPropertyIOHandler(const wxString& datatype)
{
    PropertyIOMap& map = HandlerMap();
    auto it = map.find(datatype);
    return it == map.end() ? nullptr : it->second;
}

void wxXmlSerializer::RegisterIOHandler(const wxString& datatype, xsPropertyIO* handler)
{
    // A null handler is ignored. Any other must be heap-allocated and not deleted by the caller,
    // as it is owned from here on.
    if (!handler)
        return;
    OwnedHandlers().emplace_back(handler);
    HandlerMap()[datatype] = handler;
}

PropertyIOMap& wxXmlSerializer::GetPropertyIOHandlers()
{
    return HandlerMap();
}

void wxXmlSerializer::SetMaxInputSize(size_t bytes)
{
    s_maxInputSize = bytes;
}

size_t wxXmlSerializer::GetMaxInputSize()
{
    return s_maxInputSize;
}

wxXmlSerializer& wxXmlSerializer::operator<<(xsSerializable* item)
{
    // The cast picks the pointer overload; a null parent means the root.
    AddItem(static_cast<xsSerializable*>(nullptr), item);
    return *this;
}

wxXmlSerializer& wxXmlSerializer::operator<<(SerializableList& src)
{
    for (xsSerializable* item : src)
        AddItem(static_cast<xsSerializable*>(nullptr), item);
    return *this;
}

wxXmlSerializer& wxXmlSerializer::operator>>(SerializableList& dest)
{
    // Appends every item of xsSerializable kind found under the root.
    GetItems(wxCLASSINFO(xsSerializable), dest);
    return *this;
}

// Writing

wxXmlNode* wxXmlSerializer::CreateDocumentRoot(bool withroot)
{
    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, m_sRootName);
    // The owner attribute comes first, with version chained after it.
    root->SetAttributes(new wxXmlAttribute(xsXmlNames::Owner(), m_sOwner,
                                           new wxXmlAttribute(xsXmlNames::Version(), m_sVersion)));
    // The root's own properties go in their own element, ahead of the objects appended after it.
    if (withroot) {
        auto* props = new wxXmlNode(wxXML_ELEMENT_NODE, xsXmlNames::RootProperties(m_sRootName));
        props->AddChild(m_pRoot->SerializeObject(nullptr));
        root->AddChild(props);
    }
    SerializeObjects(m_pRoot, root, false);
    return root;
}

void wxXmlSerializer::SerializeObjects(xsSerializable* parent, wxXmlNode* node, bool withparent)
{
    if (!parent || !node)
        return;
    if (withparent) {
        wxXmlNode* objectNode = parent->SerializeObject(nullptr);
        SerializeObjects(parent, objectNode, false);
        node->AddChild(objectNode);
        return;
    }
    // Finds the last existing child once, so each new object goes after the previous one and keeps
    // the items' order.
    wxXmlNode* last = node->GetChildren();
    while (last && last->GetNext())
        last = last->GetNext();
    for (xsSerializable* child : parent->GetChildrenList()) {
        // Items not marked for serializing are left out together with their children.
        if (!child->IsSerialized())
            continue;
        wxXmlNode* objectNode = child->SerializeObject(nullptr);
        SerializeObjects(child, objectNode, false);
        node->InsertChildAfter(objectNode, last);
        last = objectNode;
    }
}

void wxXmlSerializer::WriteXmlText(const wxXmlNode* root, std::string& out)
{
    out.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    if (root)
        xsXmlText::AppendNode(out, root, 0);
    out.push_back('\n');
}

void wxXmlSerializer::WriteObjectText(xsSerializable* item, int indent, bool withChildren,
                                      std::string& out)
{
    const wxString& className = item->GetClassInfo()->GetClassName();
    out.append("<object type=\"", 14);
    xsXmlText::AppendEscaped(out, className, true);
    out.append("\">", 2);
    // Marks the end of the opening tag, to tell later whether anything was written inside the
    // element.
    const size_t start = out.size();

    // The element goes through the object's Serialize() as always, so overrides still take
    // part; only the base's property nodes are replaced by text written directly.
    wxXmlNode node(wxXML_ELEMENT_NODE, xsXmlNames::Object());
    node.SetAttributes(new wxXmlAttribute(xsXmlNames::Type(), className));
    xsXmlText::Capture capture{&node, &out, indent + 2};
    xsXmlText::Capture* outer = xsXmlText::GetCapture();
    // The outer capture is saved and restored so captures can nest.
    xsXmlText::SetCapture(&capture);
    item->SerializeObject(&node);
    xsXmlText::SetCapture(outer);
    // Nodes left in the element, such as those added by overrides, are rendered after the captured
    // text.
    for (const wxXmlNode* extra = node.GetChildren(); extra; extra = extra->GetNext()) {
        if (extra->GetType() != wxXML_TEXT_NODE)
            xsXmlText::AppendIndent(out, indent + 2);
        xsXmlText::AppendNode(out, extra, indent + 2);
    }
    if (withChildren) {
        for (xsSerializable* child : item->GetChildrenList()) {
            if (!child->IsSerialized())
                continue;
            xsXmlText::AppendIndent(out, indent + 2);
            WriteObjectText(child, indent + 2, true, out);
        }
    }
    if (out.size() == start) {
        // Nothing came after the opening tag: its closing '>' is swapped for "/>", giving <object
        // type="x"/>.
        out.pop_back();
        out.append("/>", 2);
    } else {
        xsXmlText::AppendIndent(out, indent);
        out.append("</object>", 9);
    }
}

void wxXmlSerializer::WriteDocumentText(bool withroot, std::string& out)
{
    out.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<");
    xsXmlText::AppendEscaped(out, m_sRootName, true);
    out.append(" owner=\"");
    xsXmlText::AppendEscaped(out, m_sOwner, true);
    out.append("\" version=\"");
    xsXmlText::AppendEscaped(out, m_sVersion, true);
    out.push_back('"');
    // The root element closes itself when there are no root properties and no serialized child.
    bool any = withroot;
    for (xsSerializable* child : m_pRoot->GetChildrenList())
        any = any || child->IsSerialized();
    if (!any) {
        out.append("/>\n");
        return;
    }
    out.push_back('>');
    if (withroot) {
        const wxString props = xsXmlNames::RootProperties(m_sRootName);
        xsXmlText::AppendIndent(out, 2);
        out.push_back('<');
        xsXmlText::AppendEscaped(out, props, true);
        out.push_back('>');
        xsXmlText::AppendIndent(out, 4);
        // The root object is written without its children, which follow as top-level objects.
        WriteObjectText(m_pRoot, 4, false, out);
        xsXmlText::AppendIndent(out, 2);
        out.append("</");
        xsXmlText::AppendEscaped(out, props, true);
        out.push_back('>');
    }
    for (xsSerializable* child : m_pRoot->GetChildrenList()) {
        if (!child->IsSerialized())
            continue;
        xsXmlText::AppendIndent(out, 2);
        WriteObjectText(child, 2, true, out);
    }
    out.append("\n</");
    xsXmlText::AppendEscaped(out, m_sRootName, true);
    out.append(">\n");
}

size_t wxXmlSerializer::ExpectedTextSize() const
{
    // A first write guesses from the item count and what items took in earlier writes, so
    // that the text is not copied over and over as it grows.
    const size_t items = m_mapUsedIDs.size();
    // With no earlier write from this serializer, a rate from any earlier write is used. 1000
    // items at 90 bytes each gives 90000 + 11250 + 4096 = 105346. The test against the limit keeps
    // the product from overflowing.
    if (m_nLastTextSize == 0 && s_bytesPerItem > 0 && items < s_maxInputSize / s_bytesPerItem)
        return items * s_bytesPerItem + items * s_bytesPerItem / 8 + 4096;
    // Otherwise an eighth more than the last size plus 4096: a last size of 80000 gives 94096.
    return m_nLastTextSize + m_nLastTextSize / 8 + 4096;
}

void wxXmlSerializer::NoteTextSize(size_t size)
{
    m_nLastTextSize = size;
    // The rate is set only when more than the root is mapped, so a document holding only its root
    // does not reset it; it is shared by every serializer.
    if (m_mapUsedIDs.size() > 1)
        s_bytesPerItem = size / m_mapUsedIDs.size();
}

bool wxXmlSerializer::CheckReadable(const std::string& text)
{
    // A document is refused if this program could not read it back, by size or by nesting depth.
    if (text.size() > s_maxInputSize) {
        m_sErr = wxT("The file would take ") + FormatSize(text.size()) +
                 wxT(", and a file larger than ") + FormatSize(s_maxInputSize) +
                 wxT(" cannot be read again.");
        return false;
    }
    const int depth = xsXmlReader::NestingDepth(text.data(), text.size());
    if (depth > MaxNestingDepth) {
        m_sErr = wxString::Format(wxT("The file would nest its elements %d deep, and a file "
                                      "nested deeper than %d levels cannot be read again."),
                                  depth, MaxNestingDepth);
        return false;
    }
    return true;
}

bool wxXmlSerializer::SerializeToXml(wxOutputStream& outstream, bool withroot)
{
    // Text for memory goes straight where it is wanted.
    auto* memory = dynamic_cast<StringOutputStream*>(&outstream);
    // Only an empty target is written into directly; a non-empty one takes the general path, so
    // its earlier bytes are neither counted in the checks nor discarded on refusal.
    if (memory && memory->GetTarget().empty()) {
        std::string& target = memory->GetTarget();
        target.reserve(ExpectedTextSize());
        WriteDocumentText(withroot, target);
        NoteTextSize(target.size());
        if (!CheckReadable(target)) {
            // A refused document is dropped and its memory released, leaving the target empty.
            std::string().swap(target);
            return false;
        }
        return true;
    }
    std::string text;
    text.reserve(ExpectedTextSize());
    WriteDocumentText(withroot, text);
    NoteTextSize(text.size());
    // The checks run before the stream is touched, so a refused document writes nothing.
    if (!CheckReadable(text))
        return false;
    if (!outstream.IsOk()) {
        m_sErr = wxT("Unable to initialize output stream.");
        return false;
    }
    outstream.Write(text.data(), text.size());
    // A short write counts as a failure.
    if (outstream.LastWrite() != text.size() || !outstream.IsOk()) {
        m_sErr = wxT("Unable to write the document.");
        return false;
    }
    return true;
}

bool wxXmlSerializer::SerializeToXml(const wxString& file, bool withroot)
{
    std::string text;
    StringOutputStream out(text);
    if (!SerializeToXml(out, withroot))
        return false;
    // The whole text exists before the file is touched, so a refused document leaves any existing
    // file as it was.
    return WriteFileSafely(file, text);
}

bool wxXmlSerializer::SerializeToBuffer(std::string& xml, bool withroot)
{
    // The buffer is emptied first so the direct path is taken.
    xml.clear();
    StringOutputStream out(xml);
    return SerializeToXml(out, withroot);
}

bool wxXmlSerializer::SerializeToString(wxString& xml, bool withroot)
{
    std::string bytes;
    if (!SerializeToBuffer(bytes, withroot))
        return false;
    xml = wxString::FromUTF8(bytes.data(), bytes.size());
    return true;
}

bool wxXmlSerializer::WriteFileSafely(const wxString& file, const std::string& bytes)
{
    // File errors are reported through m_sErr; wx log messages are suppressed while this runs.
    wxLogNull noLog;
    wxFileName target(file);
    target.MakeAbsolute();
    const wxString targetPath = target.GetFullPath();

    // A hidden sibling with a unique name, created exclusively so nothing else is touched.
    wxFile out;
    wxString temp;
    static unsigned long counter = 0;
    for (int attempt = 0; attempt < 100 && !out.IsOpened(); ++attempt) {
        // The temporary name is ".<name>.<process id>.<counter>.tmp" in the target's directory, so
        // the final rename stays on the same file system.
        temp = wxFileName(target.GetPath(),
                          wxT(".") + target.GetFullName() +
                              wxString::Format(wxT(".%lu.%lu.tmp"), wxGetProcessId(), ++counter))
                   .GetFullPath();
        if (wxFileName::Exists(temp))
            continue;
        // Created without overwriting, so an existing file of the same name is never opened; up to
        // 100 names are tried.
        out.Create(temp, false, wxS_DEFAULT);
    }
    if (!out.IsOpened()) {
        m_sErr = wxT("Unable to initialize output file stream.");
        return false;
    }
    bool ok = out.Write(bytes.data(), bytes.size()) == bytes.size();
    // The result of Close counts too, so a failure when the file is flushed is caught.
    ok = out.Close() && ok;
#ifdef __UNIX__
    // The replacement keeps the permissions of the file it replaces.
    struct stat st;
    // Permissions are copied only when the target already exists as a regular file.
    if (ok && ::stat(targetPath.fn_str(), &st) == 0 && S_ISREG(st.st_mode))
        ::chmod(temp.fn_str(), st.st_mode & 07777);
#endif
    if (ok)
        ok = ::rename(temp.fn_str(), targetPath.fn_str()) == 0;
    if (!ok) {
        // The temporary file is removed on any failure.
        wxRemoveFile(temp);
        m_sErr = wxT("Unable to write the file.");
        return false;
    }
    return true;
}

// Reading

void wxXmlSerializer::SetReadError(xsReadError::Kind kind, const wxString& msg, int line,
                                   const wxString& className)
{
    // Sets both the message and the structured error. Refusals that set only m_sErr, such as a
    // file too large, leave the structured error as ClearReadError left it.
    m_sErr = msg;
    m_readError.kind = kind;
    m_readError.line = line;
    m_readError.className = className;
}

void wxXmlSerializer::ClearReadError()
{
    m_sErr.clear();
    m_readError = xsReadError();
}

bool wxXmlSerializer::ReadXmlDocument(const char* data, size_t size, wxXmlDocument& doc)
{
    // Size is checked before content, so a huge buffer is reported as too large rather than
    // malformed.
    if (size > s_maxInputSize) {
        m_sErr = wxT("The file is too large.");
        return false;
    }
    if (!data || size == 0) {
        SetReadError(xsReadError::format, wxT("Unknown file format."));
        return false;
    }
    // White-space text is kept: a value made of spaces or starting with a line break must
    // come back as it was written.
    xsXmlReader::Result result = xsXmlReader::Result::ok;
    int errorLine = 0;
    wxXmlNode* root = xsXmlReader::Read(data, size, MaxNestingDepth, result, errorLine);
    switch (result) {
    case xsXmlReader::Result::tooDeep: m_sErr = wxT("The file is nested too deeply."); return false;
    case xsXmlReader::Result::declaration:
        m_sErr = wxT("The file holds a document type declaration, which these files never have.");
        return false;
    case xsXmlReader::Result::malformed:
        // A malformed document with a known line is a syntax error, otherwise a format error.
        SetReadError(errorLine > 0 ? xsReadError::syntax : xsReadError::format,
                     wxT("Unknown file format."), errorLine);
        return false;
    case xsXmlReader::Result::ok: break;
    }
    // The document takes the parsed root only on success.
    doc.SetRoot(root);
    return true;
}

bool wxXmlSerializer::ReadXmlDocument(wxInputStream& instream, wxXmlDocument& doc)
{
    // A stream already at its end is allowed through; with no bytes it ends as "Unknown file
    // format".
    if (!instream.IsOk() && !instream.Eof()) {
        SetReadError(xsReadError::input, wxT("Unable to initialize input stream."));
        return false;
    }
    // Bytes already in memory are parsed where they are.
    if (auto* memory = dynamic_cast<wxMemoryInputStream*>(&instream)) {
        wxStreamBuffer* buffer = memory->GetInputStreamBuffer();
        // Parses from the current position over the bytes left, then seeks to the end so the
        // stream reads as consumed.
        if (buffer && buffer->GetBufferPos()) {
            const char* start = static_cast<const char*>(buffer->GetBufferPos());
            const size_t size = buffer->GetBytesLeft();
            const bool ok = ReadXmlDocument(start, size, doc);
            memory->SeekI(0, wxFromEnd);
            return ok;
        }
    }
    std::string data;
    const wxFileOffset known = instream.GetLength();
    // Space is reserved only when the length is known and within the limit.
    if (known > 0 && static_cast<wxULongLong_t>(known) <= s_maxInputSize)
        data.reserve(static_cast<size_t>(known));
    char buffer[64 * 1024];
    while (true) {
        instream.Read(buffer, sizeof(buffer));
        const size_t n = instream.LastRead();
        if (n == 0)
            break;
        data.append(buffer, n);
        // Stops as soon as the limit is passed, so at most the limit plus one 64 KiB chunk is
        // held.
        if (data.size() > s_maxInputSize) {
            m_sErr = wxT("The file is too large.");
            return false;
        }
    }
    // A read error is checked after the loop, since a failing read also ends it with zero bytes.
    if (instream.GetLastError() == wxSTREAM_READ_ERROR) {
        SetReadError(xsReadError::input, wxT("Unable to read the input stream."));
        return false;
    }
    return ReadXmlDocument(data.data(), data.size(), doc);
}

bool wxXmlSerializer::CheckDocumentRoot(const wxXmlNode* root)
{
    if (!root || root->GetType() != wxXML_ELEMENT_NODE || root->GetName() != m_sRootName) {
        SetReadError(xsReadError::format, wxT("Unknown file format."));
        return false;
    }
    const wxString* owner = xsXmlNames::FindAttribute(root, xsXmlNames::Owner());
    const wxString* version = xsXmlNames::FindAttribute(root, xsXmlNames::Version());
    // A missing attribute counts as empty, so a file without an owner matches only a serializer
    // whose owner is empty.
    if ((owner ? *owner : wxString()) != m_sOwner ||
        (version ? *version : wxString()) != m_sVersion) {
        SetReadError(xsReadError::format, wxT("No matching file owner or version."));
        return false;
    }
    return true;
}

bool wxXmlSerializer::CheckObjectClasses(const wxXmlNode* node)
{
    std::vector<const wxXmlNode*> stack;
    if (node)
        stack.push_back(node);
    const wxString* lastType = nullptr;
    while (!stack.empty()) {
        const wxXmlNode* n = stack.back();
        stack.pop_back();
        // Each object element needs a type naming a dynamic class derived from xsSerializable.
        if (n->GetName() == xsXmlNames::Object()) {
            const wxString* type = xsXmlNames::FindAttribute(n, xsXmlNames::Type());
            if (!type) {
                SetReadError(xsReadError::unknownClass, wxT("An object without a class name."));
                return false;
            }
            // A type equal to the last one checked is not looked up again.
            if (!lastType || *lastType != *type) {
                const wxClassInfo* info = wxClassInfo::FindClass(*type);
                if (!info || !info->IsDynamic() || !info->IsKindOf(wxCLASSINFO(xsSerializable))) {
                    SetReadError(xsReadError::unknownClass, wxT("Unknown object class: ") + *type,
                                 0, *type);
                    return false;
                }
                lastType = type;
            }
        }
        // Nodes are visited in no set order, which does not matter for a yes or no answer.
        for (const wxXmlNode* child = n->GetChildren(); child; child = child->GetNext())
            if (child->GetType() == wxXML_ELEMENT_NODE)
                stack.push_back(child);
    }
    return true;
}

bool wxXmlSerializer::LoadDocument(const wxXmlNode* root, bool checkRoot)
{
    if (checkRoot && !CheckDocumentRoot(root))
        return false;
    if (!root)
        return false;
    // Remembers the last child before the read; new objects are appended after it.
    SerializableList::compatibility_iterator lastBefore = m_pRoot->GetLastChildNode();
    if (DeserializeObjects(m_pRoot, const_cast<wxXmlNode*>(root)))
        return true;
    // Take back what this read added, so a refused file leaves the tree as it was.
    SerializableList added;
    // With an empty root beforehand, every child counts as added. Example: three children before,
    // two added before the failure; only those two are removed.
    SerializableList::compatibility_iterator node = m_pRoot->GetFirstChildNode();
    if (lastBefore)
        node = lastBefore->GetNext();
    // Collected first and removed afterwards, so the list is not changed while it is walked. Root
    // properties already read are not undone.
    for (; node; node = node->GetNext())
        added.Append(node->GetData());
    for (xsSerializable* item : added)
        m_pRoot->RemoveChild(item);
    if (m_sErr.empty())
        m_sErr = wxT("Unable to read the document.");
    return false;
}

bool wxXmlSerializer::DeserializeFromXml(wxInputStream& instream)
{
    // Each read starts with no error left from an earlier one.
    ClearReadError();
    wxXmlDocument doc;
    if (!ReadXmlDocument(instream, doc))
        return false;
    return LoadDocument(doc.GetRoot(), true);
}

bool wxXmlSerializer::DeserializeFromXml(const wxString& file)
{
    ClearReadError();
    wxLogNull noLog;
    wxFile in;
    // FileExists is false for directories, so they are refused here.
    if (!wxFileName::FileExists(file) || !in.Open(file)) {
        SetReadError(xsReadError::input, wxT("Unable to initialize input stream."));
        return false;
    }
    const wxFileOffset length = in.Length();
    if (length < 0) {
        SetReadError(xsReadError::input, wxT("Unable to initialize input stream."));
        return false;
    }
    // The size is checked before any memory is taken for the contents.
    if (static_cast<wxULongLong_t>(length) > s_maxInputSize) {
        m_sErr = wxT("The file is too large.");
        return false;
    }
    std::string data(static_cast<size_t>(length), '\0');
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = in.Read(&data[done], data.size() - done);
        if (n == wxInvalidOffset) {
            SetReadError(xsReadError::input, wxT("Unable to read the file."));
            return false;
        }
        // A file that ends early is read only as far as it goes; data is cut to what was read.
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    data.resize(done);
    // A memory stream lets the other overload parse the bytes in place.
    wxMemoryInputStream stream(data.data(), data.size());
    return DeserializeFromXml(stream);
}

bool wxXmlSerializer::DeserializeFromBuffer(const char* data, size_t size)
{
    // Null data becomes an empty stream, which ends as "Unknown file format".
    wxMemoryInputStream stream(data ? data : "", data ? size : 0);
    return DeserializeFromXml(stream);
}

bool wxXmlSerializer::DeserializeFromString(const wxString& xml)
{
    // The UTF-8 buffer stays alive for the whole call, as the stream reads from it.
    const wxScopedCharBuffer utf8 = xml.utf8_str();
    return DeserializeFromBuffer(utf8.data(), utf8.length());
}

bool wxXmlSerializer::DeserializeRootProperties(wxXmlNode* node)
{
    // Only the first element child is read; no element at all leaves the root as it is and
    // succeeds.
    for (wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE)
            continue;
        if (child->GetName() != xsXmlNames::Object()) {
            m_sErr = wxT("The ") + node->GetName() + wxT(" element holds a ") + child->GetName() +
                     wxT(" element where an object belongs.");
            return false;
        }
        return m_pRoot->DeserializeObject(child);
    }
    return true;
}

bool wxXmlSerializer::DeserializeObjects(xsSerializable* parent, wxXmlNode* node)
{
    for (wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE)
            continue;
        if (child->GetName() == xsXmlNames::Object()) {
            const wxString* type = xsXmlNames::FindAttribute(child, xsXmlNames::Type());
            xsSerializable* object = type ? CreateObject(*type) : nullptr;
            if (!object) {
                const wxString name = type ? *type : wxString();
                SetReadError(xsReadError::unknownClass, wxT("Unknown object class: ") + name, 0,
                             name);
                return false;
            }
            // The object is added before it is read, so after a failure it is already in the tree;
            // at top level LoadDocument's cleanup then takes it out again.
            parent->AddChild(object);
            // Nesting is followed by recursion, one level per element; the reader's depth limit
            // bounds it.
            if (!object->DeserializeObject(child) || !DeserializeObjects(object, child))
                return false;
        } else if (parent == m_pRoot &&
                   child->GetName() == xsXmlNames::RootProperties(m_sRootName)) {
            // The root properties element is recognised only directly under the document root;
            // other elements there are skipped.
            if (!DeserializeRootProperties(child))
                return false;
        }
    }
    return true;
}
