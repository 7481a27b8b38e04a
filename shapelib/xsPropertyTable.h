#ifndef MIRVALO_SHAPELIB_XSPROPERTYTABLE_H
#define MIRVALO_SHAPELIB_XSPROPERTYTABLE_H

#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <vector>

class xsPropertyIO;

// The properties an object has registered, described once for every object that registered
// the same ones in the same order. An object holds only a pointer to its table; a table is
// never changed: registering a property moves the object to the table that has it too (the
// same one for every object built alike), and tables live as long as the program.
// Used, like the rest of the serializer, from one thread.
class xsPropertyTable
{
public:
    struct Entry
    {
        // Where the member lies, counted from the start of the object's serializable part
        // (unsigned, so that a variable outside the object still comes back exactly).
        std::uintptr_t offset;
        // The shared texts of the property (see xsProperty): equal texts are one string.
        const wxString* field;
        const wxString* type;
        const wxString* defaultValue;
        // The handler given with the property; null: the one registered for the type.
        xsPropertyIO* handler;
        bool serialize;

        bool operator==(const Entry& other) const;
    };

    // A run of registrations remembered: the table before it and the table after it.
    struct Step
    {
        const xsPropertyTable* before = nullptr;
        const xsPropertyTable* after = nullptr;
    };

    xsPropertyTable(const xsPropertyTable&) = delete;
    xsPropertyTable& operator=(const xsPropertyTable&) = delete;

    // The table of no properties, where every object starts.
    static const xsPropertyTable* Empty();

    // This table with entry appended.
    const xsPropertyTable* With(const Entry& entry) const;
    // This table without the entry at index.
    const xsPropertyTable* Without(size_t index) const;
    // This table with the serialization flag of the entry at index set to serialize.
    const xsPropertyTable* WithSerialized(size_t index, bool serialize) const;

    size_t GetCount() const { return m_entries.size(); }
    const Entry& GetEntry(size_t index) const { return m_entries[index]; }

    // Index of the entry with the key field, searched from index start on and then from the
    // beginning; -1 when there is none.
    int Find(const wxString& field, size_t start = 0) const;
    // The same for a key that is a shared text.
    int FindShared(const wxString* field) const;

private:
    xsPropertyTable() = default;

    // Replays the entries from the empty table, with one changed or left out.
    const xsPropertyTable* Rebuilt(size_t index, const Entry* replacement) const;

    std::vector<Entry> m_entries;
    // The tables reached from this one by appending one entry.
    mutable std::vector<std::unique_ptr<xsPropertyTable>> m_next;
};

#endif
