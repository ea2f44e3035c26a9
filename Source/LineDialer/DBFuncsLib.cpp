/*
 * Keeps the pairs in one vector and scans it from the front for every lookup, so when several keys
 * share a value, RetrieveKey finds the one stored earliest.
 */
#include "DBFuncsLib.h"

#include <algorithm>

namespace linedialer {

bool KeyValueTable::Store(const std::string& key, const std::string& value)
{
    auto held = std::find_if(m_entries.begin(), m_entries.end(), [&](const auto& e) { return e.first == key; });
    // The capacity is tested before anything changes, so a refused store
    // leaves the table as it was.
    if (held == m_entries.end() && m_entries.size() >= kCapacity)
        return false;
    // A held key gets past the capacity test even at 100 entries, because its old entry goes
    // before the new one is appended.
    if (held != m_entries.end())
        m_entries.erase(held);
    m_entries.emplace_back(key, value);
    return true;
}

std::string KeyValueTable::RetrieveVal(const std::string& key) const
{
    for (const auto& e : m_entries)
        if (e.first == key)
            return e.second;
    return std::string();
}

std::string KeyValueTable::RetrieveKey(const std::string& value) const
{
    for (const auto& e : m_entries)
        if (e.second == value)
            return e.first;
    return std::string();
}

KeyValueTable& KeyValueTable::Shared()
{
    static KeyValueTable table;
    return table;
}

} // namespace linedialer
