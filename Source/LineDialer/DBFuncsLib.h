// The key/value table of the LineDialer plug-in: up to 100 entries, each a
// key text and a value text, in the order they were stored. Keys are
// unique; storing a key again moves it, with its new value, to the end.
// Comparisons are exact and case-sensitive. The table belongs to the
// loaded plug-in, not to a panel: closing and reopening the panel keeps it.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace linedialer {

class KeyValueTable {
public:
    static constexpr std::size_t kCapacity = 100;

    // Stores (key, value) at the end, replacing the key's entry. False, with
    // the table unchanged, for a new key while the table is full.
    bool Store(const std::string& key, const std::string& value);
    // The value of the key; empty when the key is not held.
    std::string RetrieveVal(const std::string& key) const;
    // The key of the first entry holding the value; empty when none does.
    std::string RetrieveKey(const std::string& value) const;
    void ClearDB() { m_entries.clear(); }
    std::size_t Count() const { return m_entries.size(); }

    // The one table of the plug-in.
    static KeyValueTable& Shared();

private:
    std::vector<std::pair<std::string, std::string>> m_entries;
};

} // namespace linedialer
