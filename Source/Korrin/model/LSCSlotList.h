// A collection of shared items indexed by slot, 0..Capacity(), with a count
// of its own: the chart's element and forbidden lists (indexed by display
// order), its instances (indexed by column) and its notes.
//
// A slot is occupied when it holds an item; slot 0 always stays empty. The
// count is kept by the owner and need not match the occupied slots while a
// chart is being filled out of order (loading fills the slots at their read
// display orders, constructs first). Nothing is written outside
// 1..Capacity().
//
// Once asked to (TrackIDs), the list also counts the IDs of the items it
// holds, so that the largest costs nothing to find; the owner makes sure an
// item's ID does not change while it is held. Only the played (growing)
// charts ask, so the counting part is made then: a chart holds five lists
// and is copied for every live copy, and the smaller the chart the cheaper
// it is to make. The counts live in record memory with the charts' records.
#pragma once

#include "CopyMemory.h"
#include "RecordMemory.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace korrin {

template <class T>
class LSCSlotList {
public:
    explicit LSCSlotList(int capacity) : m_capacity(capacity) {}
    // A list whose slots take their room from `blocks` (a chart's copy; the
    // heap when null).
    LSCSlotList(int capacity, CopyMemory::Blocks* blocks)
        : m_capacity(capacity), m_slots(CopyMemory::Allocator<std::shared_ptr<T>>(blocks))
    {
    }

    int Capacity() const { return m_capacity; }
    // Raising the capacity keeps every item in its slot.
    void SetCapacity(int capacity)
    {
        if (capacity > m_capacity)
            m_capacity = capacity;
    }

    int Count() const { return m_count; }
    void SetCount(int count)
    {
        m_count = count;
        ++m_version;
    }

    // Changes with every Set, SetCount and Clear, so an owner can tell
    // whether an index it built over the items still holds.
    unsigned long long Version() const { return m_version; }

    bool IsSlot(int slot) const { return slot >= 1 && slot <= m_capacity; }
    // Makes room for the slots up to `slot` at once, so that filling them
    // in order does not grow the list step by step; no slot changes.
    void Reserve(int slot)
    {
        if (IsSlot(slot))
            m_slots.reserve(static_cast<std::size_t>(slot) + 1);
    }

    // The item in the slot; nullptr for an empty slot or an index outside
    // 1..Capacity().
    std::shared_ptr<T> Item(int slot) const
    {
        if (slot < 1 || slot >= static_cast<int>(m_slots.size()))
            return nullptr;
        return m_slots[static_cast<std::size_t>(slot)];
    }
    // The same without taking a share of the item (the list holds it).
    T* ItemPtr(int slot) const
    {
        if (slot < 1 || slot >= static_cast<int>(m_slots.size()))
            return nullptr;
        return m_slots[static_cast<std::size_t>(slot)].get();
    }
    // The list's own pointer (an empty one for an empty slot or an index
    // outside 1..Capacity()), for a caller that passes it on to be kept.
    const std::shared_ptr<T>& ItemRef(int slot) const
    {
        if (slot < 1 || slot >= static_cast<int>(m_slots.size()))
            return s_none;
        return m_slots[static_cast<std::size_t>(slot)];
    }
    bool Occupied(int slot) const { return ItemPtr(slot) != nullptr; }

    // Puts (or clears, with nullptr) the item of a slot in 1..Capacity();
    // false for any other index.
    bool Set(int slot, std::shared_ptr<T> item)
    {
        if (!IsSlot(slot))
            return false;
        // A list filled in slot order (a chart read or copied) takes each
        // item at its end.
        if (slot == static_cast<int>(m_slots.size()) && !m_tracked) {
            ++m_version;
            m_slots.push_back(std::move(item));
            return true;
        }
        if (slot >= static_cast<int>(m_slots.size()))
            m_slots.resize(static_cast<std::size_t>(slot) + 1);
        const auto index = static_cast<std::size_t>(slot);
        ++m_version;
        if (m_tracked) {
            if (index >= m_tracked->slotIDs.size())
                m_tracked->slotIDs.resize(m_slots.size());
            if (m_slots[index])
                m_tracked->count(m_tracked->slotIDs[index], -1);
            if (item) {
                m_tracked->slotIDs[index] = item->ID();
                m_tracked->count(m_tracked->slotIDs[index], 1);
            }
        }
        m_slots[index] = std::move(item);
        return true;
    }

    // Starts counting the IDs of the items held.
    void TrackIDs()
    {
        if (m_tracked)
            return;
        m_tracked = std::make_unique<TrackedIDs>();
        m_tracked->slotIDs.resize(m_slots.size());
        for (std::size_t i = 0; i < m_slots.size(); ++i) {
            if (m_slots[i]) {
                m_tracked->slotIDs[i] = m_slots[i]->ID();
                m_tracked->count(m_tracked->slotIDs[i], 1);
            }
        }
    }
    bool TracksIDs() const { return m_tracked != nullptr; }
    // The largest ID among the items held, 0 when none is above 0 (only
    // while the IDs are tracked).
    int LargestID() const
    {
        if (!m_tracked || m_tracked->ids.empty())
            return 0;
        return std::max(0, m_tracked->ids.rbegin()->first);
    }

    // The last occupied slot of the run of occupied slots that starts at
    // `slot`; slot - 1 when `slot` itself is empty.
    int RunEnd(int slot) const
    {
        int last = slot - 1;
        while (Occupied(last + 1))
            ++last;
        return last;
    }

    void Clear()
    {
        m_slots.clear();
        if (m_tracked) {
            m_tracked->slotIDs.clear();
            m_tracked->ids.clear();
        }
        m_count = 0;
        ++m_version;
    }

private:
    // The counted IDs, while they are tracked.
    struct TrackedIDs {
        std::vector<int> slotIDs; // the ID of each slot's item when it was put
        std::pmr::map<int, int> ids{RecordMemory::Resource()}; // ID -> items held with it

        void count(int id, int delta)
        {
            int& held = ids[id];
            held += delta;
            if (held <= 0)
                ids.erase(id);
        }
    };

    // ItemRef's answer outside the occupied slots: made before any code
    // runs (constant), so reading it needs no check that it was made.
    static constinit inline const std::shared_ptr<T> s_none{};

    int m_capacity;
    int m_count = 0;
    unsigned long long m_version = 0;
    std::vector<std::shared_ptr<T>, CopyMemory::Allocator<std::shared_ptr<T>>> m_slots;
    std::unique_ptr<TrackedIDs> m_tracked; // null until TrackIDs
};

} // namespace korrin
