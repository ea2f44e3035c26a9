// A list of shared items with a fixed capacity, reached by 1-based
// positions (Item(1) .. Item(Count())). Adding past the capacity is refused
// (Add returns false); the caller decides how to report it. Removing an item
// moves every later item down one position.
#pragma once

#include "WorkMark.h"

#include <atomic>
#include <memory>
#include <vector>

namespace korrin {

// One count of the changes of every item list of the process, a list's
// making and its end included: whatever was worked out from lists' content
// (of any list, in any model) still holds while the count stays the same.
class ItemListChanges {
public:
    static unsigned long long Count() noexcept { return s_count.load(std::memory_order_relaxed); }
    static void Note() noexcept { s_count.fetch_add(1, std::memory_order_relaxed); }

private:
    static inline std::atomic<unsigned long long> s_count{0};
};

template <class T>
class AppItemList {
public:
    explicit AppItemList(int capacity) : m_capacity(capacity) { ItemListChanges::Note(); }
    ~AppItemList() { ItemListChanges::Note(); }
    AppItemList(const AppItemList& other)
        : m_capacity(other.m_capacity), m_version(other.m_version), m_items(other.m_items)
    {
        ItemListChanges::Note();
    }
    AppItemList(AppItemList&& other) noexcept
        : m_capacity(other.m_capacity), m_version(other.m_version), m_items(std::move(other.m_items))
    {
        other.changed();
        ItemListChanges::Note();
    }
    AppItemList& operator=(const AppItemList& other)
    {
        m_capacity = other.m_capacity;
        m_items = other.m_items;
        changed();
        return *this;
    }
    AppItemList& operator=(AppItemList&& other) noexcept
    {
        m_capacity = other.m_capacity;
        m_items = std::move(other.m_items);
        changed();
        other.changed();
        return *this;
    }

    int Capacity() const { return m_capacity; }
    int Count() const { return static_cast<int>(m_items.size()); }
    bool IsFull() const { return Count() >= m_capacity; }

    // The item at position 1..Count(); nullptr outside that range.
    std::shared_ptr<T> Item(int index) const
    {
        if (index < 1 || index > Count())
            return nullptr;
        return m_items[static_cast<std::size_t>(index - 1)];
    }

    bool Add(std::shared_ptr<T> item)
    {
        if (IsFull())
            return false;
        m_items.push_back(std::move(item));
        changed();
        return true;
    }

    // Removes the item at position 1..Count(); false when out of range.
    bool RemoveAt(int index)
    {
        if (index < 1 || index > Count())
            return false;
        m_items.erase(m_items.begin() + (index - 1));
        changed();
        return true;
    }

    // The position of the first item that satisfies `pred`, 0 when none.
    template <class Pred>
    int FirstIndex(Pred pred) const
    {
        for (int i = 1; i <= Count(); ++i) {
            if (m_items[static_cast<std::size_t>(i - 1)] && pred(*m_items[static_cast<std::size_t>(i - 1)]))
                return i;
        }
        return 0;
    }

    // The position of the last item that satisfies `pred`, 0 when none.
    template <class Pred>
    int LastIndex(Pred pred) const
    {
        for (int i = Count(); i >= 1; --i) {
            if (m_items[static_cast<std::size_t>(i - 1)] && pred(*m_items[static_cast<std::size_t>(i - 1)]))
                return i;
        }
        return 0;
    }

    template <class Pred>
    std::shared_ptr<T> FindFirst(Pred pred) const
    {
        return Item(FirstIndex(pred));
    }

    template <class Pred>
    std::shared_ptr<T> FindLast(Pred pred) const
    {
        return Item(LastIndex(pred));
    }

    void Clear()
    {
        m_items.clear();
        changed();
    }
    void Swap(AppItemList& other) noexcept
    {
        m_items.swap(other.m_items);
        std::swap(m_capacity, other.m_capacity);
        changed();
        other.changed();
    }

    // Changes with every change of the list, so an index built over it can
    // tell whether it still holds.
    unsigned long long Version() const { return m_version; }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    void changed() noexcept
    {
        ++m_version;
        ItemListChanges::Note();
        // An item came or went: the work changed (a list of a copy the work
        // does not hold costs only the mark).
        MarkWorkChanged();
    }

    int m_capacity;
    unsigned long long m_version = 0;
    std::vector<std::shared_ptr<T>> m_items;
};

} // namespace korrin
