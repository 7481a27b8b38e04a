/*
 * Builds and looks up the shared, unchanging property tables. Each table owns the tables made from
 * it by appending one entry, so the tables form a tree rooted at Empty(), and objects that
 * register equal entries in the same order reach the same table. Changing or removing an entry
 * replays the remaining entries from the root instead of editing a table, which keeps that
 * sharing.
 */
#include "shapelib/xsPropertyTable.h"

bool xsPropertyTable::Entry::operator==(const Entry& other) const
{
    // The text members compare as pointers: equal shared texts are one string, so equal addresses
    // stand for equal texts.
    return offset == other.offset && field == other.field && type == other.type &&
           defaultValue == other.defaultValue && handler == other.handler &&
           serialize == other.serialize;
}

const xsPropertyTable* xsPropertyTable::Empty()
{
    // Never freed: objects that outlive any table destroyed at exit still point into it.
    static const xsPropertyTable* empty = new xsPropertyTable();
    return empty;
}

const xsPropertyTable* xsPropertyTable::With(const Entry& entry) const
{
    // Only the last entry needs checking, because every table in m_next was made from this one by
    // appending a single entry.
    for (const std::unique_ptr<xsPropertyTable>& next : m_next)
        if (next->m_entries.back() == entry)
            return next.get();
    std::unique_ptr<xsPropertyTable> table(new xsPropertyTable());
    table->m_entries.reserve(m_entries.size() + 1);
    table->m_entries = m_entries;
    table->m_entries.push_back(entry);
    // The new table is owned by this one, and nothing frees the root, so every table reached from
    // it stays alive.
    m_next.push_back(std::move(table));
    return m_next.back().get();
}

const xsPropertyTable* xsPropertyTable::Without(size_t index) const
{
    // An index past the end gives back this table unchanged.
    return index < m_entries.size() ? Rebuilt(index, nullptr) : this;
}

const xsPropertyTable* xsPropertyTable::WithSerialized(size_t index, bool serialize) const
{
    if (index >= m_entries.size() || m_entries[index].serialize == serialize)
        return this;
    Entry changed = m_entries[index];
    changed.serialize = serialize;
    return Rebuilt(index, &changed);
}

const xsPropertyTable* xsPropertyTable::Rebuilt(size_t index, const Entry* replacement) const
{
    // Replaying through With() lands on the same table that any object registering these entries
    // reaches. For example, removing index 1 of [a, b, c] gives Empty()->With(a)->With(c).
    const xsPropertyTable* table = Empty();
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (i != index)
            table = table->With(m_entries[i]);
        else if (replacement)
            table = table->With(*replacement);
    }
    return table;
}

int xsPropertyTable::Find(const wxString& field, size_t start) const
{
    const size_t count = m_entries.size();
    // A start equal to count is kept, so the first loop is empty and the second covers everything.
    // For count 3 and start 2, the order checked is 2, then 0 and 1.
    if (start > count)
        start = 0;
    for (size_t i = start; i < count; ++i)
        if (*m_entries[i].field == field)
            return static_cast<int>(i);
    for (size_t i = 0; i < start; ++i)
        if (*m_entries[i].field == field)
            return static_cast<int>(i);
    return -1;
}

int xsPropertyTable::FindShared(const wxString* field) const
{
    // Compares addresses, not texts.
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].field == field)
            return static_cast<int>(i);
    return -1;
}
