#ifndef MIRVALO_SHAPELIB_WXXMLSERIALIZER_H
#define MIRVALO_SHAPELIB_WXXMLSERIALIZER_H

#include "shapelib/xsProperty.h"
#include "shapelib/xsPropertyIO.h"
#include "shapelib/xsSerializable.h"

#include <wx/stream.h>
#include <wx/xml/xml.h>

#include <string>

WX_DECLARE_STRING_HASH_MAP(xsPropertyIO*, PropertyIOMap);

// Registers a handler class for a data-type name (the serializer owns the instance).
#define XS_REGISTER_IO_HANDLER(type, cls) wxXmlSerializer::RegisterIOHandler(type, new cls())

// Why the last read of a serializer failed, beyond its error text: for callers that tell the
// user what is wrong with a file.
struct xsReadError
{
    enum Kind
    {
        none,        // no read failed, or one whose error text says all there is
        input,       // the file or stream could not be read
        format,      // not a document of this serializer: not XML, another root, owner or version
        syntax,      // such a document, but malformed or cut off at `line` (from 1)
        unknownClass // an object of `className`, a class the reader does not know or accept
    };
    Kind kind = none;
    int line = 0;
    wxString className;
};

// Keeps a tree of xsSerializable objects under one root item and stores it as XML:
//   <ROOT owner="OWNER" version="VERSION"> <object type="CLASS">...</object> ... </ROOT>
// Objects are re-created by class name through wx run-time class information.
class wxXmlSerializer : public wxObject
{
public:
    wxXmlSerializer();
    wxXmlSerializer(const wxString& owner, const wxString& root, const wxString& version);
    // Copies the names and the flag; the root is a clone of the source's root.
    wxXmlSerializer(const wxXmlSerializer& obj);
    wxXmlSerializer& operator=(const wxXmlSerializer&) = delete;
    ~wxXmlSerializer() override;

    virtual wxObject* Clone();

    void SetSerializerOwner(const wxString& name) { m_sOwner = name; }
    const wxString& GetSerializerOwner() const { return m_sOwner; }
    void SetSerializerRootName(const wxString& name) { m_sRootName = name; }
    const wxString& GetSerializerRootName() const { return m_sRootName; }
    void SetSerializerVersion(const wxString& name) { m_sVersion = name; }
    const wxString& GetSerializerVersion() const { return m_sVersion; }
    static wxString GetLibraryVersion();
    // Text of the last failure of a read or write.
    const wxString& GetErrMessage() const { return m_sErr; }
    const xsReadError& GetReadError() const { return m_readError; }

    xsSerializable* GetRootItem() const { return m_pRoot; }
    // Deletes the old root with everything under it and installs root (null: a new empty
    // item); the id map is rebuilt from the ids the new tree holds.
    void SetRootItem(xsSerializable* root);

    xsSerializable* GetItem(long id) const;
    // Every item under the root (root excluded), appended to list.
    void GetItems(wxClassInfo* type, SerializableList& list,
                  xsSerializable::SEARCHMODE mode = xsSerializable::searchBFS);
    bool Contains(xsSerializable* object) const;
    bool Contains(wxClassInfo* type);

    // Adds item under parent (null or unknown id: the root item); returns item.
    xsSerializable* AddItem(long parentId, xsSerializable* item);
    xsSerializable* AddItem(xsSerializable* parent, xsSerializable* item);
    void RemoveItem(long id);
    void RemoveItem(xsSerializable* item);
    // Replaces the root with a new empty item: everything is deleted and the id map cleared.
    void RemoveAll();
    // Replaces the root's children by clones of the top-level items of src.
    void CopyItems(const wxXmlSerializer& src);

    void EnableCloning(bool enab) { m_fClone = enab; }
    bool IsCloned() const { return m_fClone; }

    // Writing. The file form writes to a temporary file beside the target and renames it
    // over the target only after a complete write, so a failure leaves the old file as it
    // was. Every form returns false when the write fails, and writes nothing when the
    // document would be one that reading refuses: larger than the input size a read accepts,
    // or nested deeper (the error text says which, with the size or depth and the limit).
    virtual bool SerializeToXml(const wxString& file, bool withroot = xsWITHOUT_ROOT);
    virtual bool SerializeToXml(wxOutputStream& outstream, bool withroot = xsWITHOUT_ROOT);
    // The same document as UTF-8 bytes in memory (goes through the stream form).
    bool SerializeToBuffer(std::string& xml, bool withroot = xsWITHOUT_ROOT);
    bool SerializeToString(wxString& xml, bool withroot = xsWITHOUT_ROOT);

    // Reading appends the stored objects under the root item. False, with the tree as it
    // was before, when the input is not such a document (malformed, empty, another root
    // name, another owner or version, too large or too deeply nested) or holds an object of
    // a class this program does not know. A property that the document leaves out, or whose
    // value does not parse, gets its default value (the one the writer leaves out). Objects
    // get fresh ids when they join the tree; the ids in the document are not used.
    virtual bool DeserializeFromXml(const wxString& file);
    virtual bool DeserializeFromXml(wxInputStream& instream);
    bool DeserializeFromBuffer(const char* data, size_t size);
    bool DeserializeFromString(const wxString& xml);

    // withparent: writes parent's own <object> (with its subtree) into node, otherwise the
    // objects of parent's serialized children.
    virtual void SerializeObjects(xsSerializable* parent, wxXmlNode* node, bool withparent);
    // Creates and reads the <object> children of node under parent, recursively; false when
    // an object cannot be made (unknown class) or read.
    virtual bool DeserializeObjects(xsSerializable* parent, wxXmlNode* node);

    // Smallest positive id no item uses.
    long GetNewId();
    bool IsIdUsed(long id) const;
    // Number of items (root included) that hold id.
    int GetIDCount(long id);
    IDMap& GetUsedIDs() { return m_mapUsedIDs; }

    // A new object of the named class; null when the class is unknown or not serializable.
    static xsSerializable* CreateObject(const wxString& className);

    static xsPropertyIO* GetPropertyIOHandler(const wxString& datatype);
    // Registers handler for datatype (the serializer keeps it for the rest of the run).
    static void RegisterIOHandler(const wxString& datatype, xsPropertyIO* handler);
    static PropertyIOMap& GetPropertyIOHandlers();

    // Largest input a read accepts, and the deepest element nesting; larger or deeper input
    // is refused before it is parsed.
    static void SetMaxInputSize(size_t bytes);
    static size_t GetMaxInputSize();
    static const int MaxNestingDepth = 1000;

    wxXmlSerializer& operator<<(xsSerializable* item);
    wxXmlSerializer& operator<<(SerializableList& src);
    wxXmlSerializer& operator>>(SerializableList& dest);

protected:
    // Reads the whole input (within the size limit), refuses DTDs and too deep nesting,
    // then parses it. False (and the error text set) on any failure.
    bool ReadXmlDocument(wxInputStream& instream, wxXmlDocument& doc);
    bool ReadXmlDocument(const char* data, size_t size, wxXmlDocument& doc);
    // Checks the root element's name, owner and version against this serializer's.
    bool CheckDocumentRoot(const wxXmlNode* root);
    // True when every <object> at or below node names a class CreateObject can make.
    bool CheckObjectClasses(const wxXmlNode* node);
    // The document root element with owner and version, holding the objects of the tree
    // (and with withroot the <ROOT_properties> block). The caller owns it.
    wxXmlNode* CreateDocumentRoot(bool withroot);
    // Reads an already parsed document into the tree (root name, owner and version checked
    // when checkRoot); removes what it added when it fails (an object of an unknown class
    // anywhere makes it fail).
    bool LoadDocument(const wxXmlNode* root, bool checkRoot = true);
    // The document text of a node tree: XML declaration, elements indented by two spaces,
    // trailing newline.
    static void WriteXmlText(const wxXmlNode* root, std::string& out);
    // The same text as WriteXmlText(CreateDocumentRoot(withroot)) gives, written straight
    // from the tree (SerializeToXml uses this). Each object still goes through its
    // Serialize(), so nodes that overrides add are written too.
    void WriteDocumentText(bool withroot, std::string& out);
    void WriteObjectText(xsSerializable* item, int indent, bool withChildren, std::string& out);
    // False, with the error text, when a read would refuse the document text: too large or
    // too deeply nested.
    bool CheckReadable(const std::string& text);
    // Writes bytes to file safely (temporary file in the same folder, then rename).
    bool WriteFileSafely(const wxString& file, const std::string& bytes);
    void SetErrMessage(const wxString& msg) { m_sErr = msg; }
    // Sets the error text and why the read failed.
    void SetReadError(xsReadError::Kind kind, const wxString& msg, int line = 0,
                      const wxString& className = wxString());
    // Forgets the last failure: the start of every read.
    void ClearReadError();
    // Reads a <ROOT_properties> element into the root item; false when its first element is
    // not an <object>.
    bool DeserializeRootProperties(wxXmlNode* node);

    wxString m_sOwner;
    wxString m_sRootName;
    wxString m_sVersion;
    wxString m_sErr;
    xsReadError m_readError;
    bool m_fClone;
    xsSerializable* m_pRoot;
    IDMap m_mapUsedIDs;

private:
    friend class xsSerializable;

    void RegisterId(long id, xsSerializable* item);
    void UnregisterId(long id, xsSerializable* item);
    void RebuildIdMap(xsSerializable* item);
    size_t ExpectedTextSize() const;
    void NoteTextSize(size_t size);

    // No id below this is free (kept so that handing out many ids stays linear).
    long m_nFreeIdHint;
    size_t m_nLastTextSize;

    wxDECLARE_DYNAMIC_CLASS(wxXmlSerializer);
};

#endif
