// A collection of shared items indexed by slot, 0..Capacity(), with a count
// of its own: the chart's element and forbidden lists (indexed by display
// order), its instances (indexed by column) and its notes.
//
// A slot is occupied when it holds an item; slot 0 always stays empty. The
// count is kept by the owner and need not match the occupied slots while a
// chart is being filled out of order (loading fills the slots at their read
// display orders, constructs first). Nothing is written outside
// 1..Capacity().
#pragma once

#include <memory>
#include <vector>

namespace korrin {

template <class T>
class LSCSlotList {
public:
    explicit LSCSlotList(int capacity) : m_capacity(capacity) {}

    int Capacity() const { return m_capacity; }
    // Raising the capacity keeps every item in its slot.
    void SetCapacity(int capacity)
    {
        if (capacity > m_capacity)
            m_capacity = capacity;
    }

    int Count() const { return m_count; }
    void SetCount(int count) { m_count = count; }

    bool IsSlot(int slot) const { return slot >= 1 && slot <= m_capacity; }

    // The item in the slot; nullptr for an empty slot or an index outside
    // 1..Capacity().
    std::shared_ptr<T> Item(int slot) const
    {
        if (slot < 1 || slot >= static_cast<int>(m_slots.size()))
            return nullptr;
        return m_slots[static_cast<std::size_t>(slot)];
    }
    bool Occupied(int slot) const { return Item(slot) != nullptr; }

    // Puts (or clears, with nullptr) the item of a slot in 1..Capacity();
    // false for any other index.
    bool Set(int slot, std::shared_ptr<T> item)
    {
        if (!IsSlot(slot))
            return false;
        if (slot >= static_cast<int>(m_slots.size()))
            m_slots.resize(static_cast<std::size_t>(slot) + 1);
        m_slots[static_cast<std::size_t>(slot)] = std::move(item);
        return true;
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
        m_count = 0;
    }

private:
    int m_capacity;
    int m_count = 0;
    std::vector<std::shared_ptr<T>> m_slots;
};

} // namespace korrin
