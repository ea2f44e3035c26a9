// The keyed collections of the translation (messages keyed by their message
// name, variables by their name, values by their text): entries keep the
// order in which they were added, and an entry whose key is already present
// is not added, so the first entry with a key wins. The hash serves lookups
// only; nothing is ever read in hash order.
#pragma once

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace korrin {

class repMessage;

template <class T>
class spoKeyedList {
public:
    // False (and nothing added) when the key is present already.
    bool Add(const QString& key, const T& item)
    {
        if (m_index.contains(key))
            return false;
        m_index.insert(key, static_cast<int>(m_items.size()));
        m_items.push_back(item);
        m_keys.push_back(key);
        return true;
    }
    bool Contains(const QString& key) const { return m_index.contains(key); }
    // The entry with the key; a default T when there is none.
    T Find(const QString& key) const
    {
        const auto it = m_index.constFind(key);
        return it == m_index.cend() ? T() : m_items[static_cast<std::size_t>(*it)];
    }
    int Count() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    // Entries and keys by position, 0-based, in order of addition.
    const T& Item(int i) const { return m_items[static_cast<std::size_t>(i)]; }
    const QString& Key(int i) const { return m_keys[static_cast<std::size_t>(i)]; }

    typename std::vector<T>::const_iterator begin() const { return m_items.begin(); }
    typename std::vector<T>::const_iterator end() const { return m_items.end(); }

private:
    std::vector<T> m_items;
    std::vector<QString> m_keys;
    QHash<QString, int> m_index;
};

// Messages keyed by their message name.
using spoMessageList = spoKeyedList<std::shared_ptr<repMessage>>;

} // namespace korrin
