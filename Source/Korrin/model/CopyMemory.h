// Memory for the parts of one copied chart.
//
// Play-out copies a chart for every copy it opens and drops the copy a few
// steps later, parts and all: its lines, their locations, its elements,
// their variables and the chart itself. Taken one by one from the general
// heap, each part costs an allocation and a release; a copy takes its parts
// from blocks of its own instead, one after another, and gives the blocks
// back at once when the last part taken from them is released.
//
// Parts are counted, not reused: a released part's room stays taken until
// every part of the copy is gone (a part kept after its chart holds the
// copy's blocks for as long as it is kept). Blocks given back are kept for
// the next copies, up to a few hundred: a block of a copy's size is costly
// to take from the general heap. Parts may be released on any thread; they
// are taken on the thread that works with the copy.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace korrin::CopyMemory {

class Blocks {
public:
    // New blocks, held by the caller until it calls Close.
    static Blocks* Open();
    // The caller takes no more parts: the blocks go back once no part is
    // left (at once when none was taken, or all were given back already).
    void Close()
    {
        // The parts taken while open enter the shared count now, with the
        // open mark taken off: what is left is the parts taken and not
        // released, exactly as if each had been counted when taken.
        m_open = false;
        const std::size_t drop = kOpenMark - m_takenOpen;
        if (m_holders.fetch_sub(drop, std::memory_order_acq_rel) == drop)
            recycle();
    }

    // Room for a part of `bytes` aligned to `alignment` (a power of two).
    void* Take(std::size_t bytes, std::size_t alignment)
    {
        std::byte* at = alignUp(m_free, alignment);
        if (at > m_end || static_cast<std::size_t>(m_end - at) < bytes)
            return takeFurther(bytes, alignment);
        m_free = at + bytes;
        countTaken();
        return at;
    }
    // A part taken is released (its room stays taken until every part is).
    void Give()
    {
        if (m_holders.fetch_sub(1, std::memory_order_acq_rel) == 1)
            recycle();
    }

    // Blocks in use across all copies (for tests).
    static std::size_t LiveBlocks();

    // A further block: its link and size, then its room.
    struct Extra {
        Extra* next;
        std::size_t size;
    };

private:
    Blocks() = default;
    ~Blocks();
    Blocks(const Blocks&) = delete;
    Blocks& operator=(const Blocks&) = delete;

    static std::byte* alignUp(std::byte* at, std::size_t alignment)
    {
        const auto address = reinterpret_cast<std::uintptr_t>(at);
        const auto aligned = (address + alignment - 1) & ~(static_cast<std::uintptr_t>(alignment) - 1);
        return at + (aligned - address);
    }
    // A part is taken. While the caller holds the blocks open, parts are
    // counted by the taking thread alone, without an atomic operation (a
    // copy takes dozens of parts at once): the shared count holds the open
    // mark, so releases meanwhile never bring it to zero, and Close adds
    // them in. A part taken after Close (a part's list growing) is counted
    // at once.
    void countTaken()
    {
        if (m_open)
            ++m_takenOpen;
        else
            m_holders.fetch_add(1, std::memory_order_relaxed);
    }
    // Take's room in a further block.
    void* takeFurther(std::size_t bytes, std::size_t alignment);
    // Empty blocks held by the caller alone.
    void reset();
    // Gives up the further blocks (those of the usual size are kept for
    // the next copies).
    void dropExtra();
    // No part is left: the blocks are kept for the next copy or freed.
    void recycle();

    // Room for the parts of a chart of a few lines and elements, so most
    // copies take no further block.
    static constexpr std::size_t kFirstBlock = 8000;

    // Larger than any count of parts, so the shared count cannot reach
    // zero while the blocks are open, whatever is released.
    static constexpr std::size_t kOpenMark = std::size_t{1} << (sizeof(std::size_t) * 8 - 2);

    // Until Close: kOpenMark - parts released; after: parts taken and not
    // released.
    std::atomic<std::size_t> m_holders{kOpenMark};
    // Held open by the caller (Close not called yet); touched by the
    // taking thread alone.
    bool m_open = true;
    // Parts taken while open, not yet in m_holders.
    std::size_t m_takenOpen = 0;
    std::byte* m_free = nullptr;
    std::byte* m_end = nullptr;
    Extra* m_extra = nullptr;
    alignas(std::max_align_t) std::byte m_first[kFirstBlock];
};

// An allocator for the lists a copy's parts hold: from `blocks` when given,
// else from the general heap. A list copied from another takes the heap.
template <class T>
class Allocator {
public:
    using value_type = T;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;
    using is_always_equal = std::false_type;

    Allocator() noexcept = default;
    explicit Allocator(Blocks* blocks) noexcept : m_blocks(blocks) {}
    template <class U>
    Allocator(const Allocator<U>& other) noexcept : m_blocks(other.Memory())
    {
    }

    T* allocate(std::size_t n)
    {
        if (!m_blocks)
            return std::allocator<T>().allocate(n);
        return static_cast<T*>(m_blocks->Take(n * sizeof(T), alignof(T)));
    }
    void deallocate(T* items, std::size_t n) noexcept
    {
        if (!m_blocks)
            std::allocator<T>().deallocate(items, n);
        else
            m_blocks->Give();
    }
    Allocator select_on_container_copy_construction() const noexcept { return Allocator(); }

    Blocks* Memory() const noexcept { return m_blocks; }
    friend bool operator==(const Allocator& a, const Allocator& b) noexcept { return a.m_blocks == b.m_blocks; }

private:
    Blocks* m_blocks = nullptr;
};

// A new T in `blocks` (its control block too), or on the general heap when
// `blocks` is null.
template <class T, class... Args>
std::shared_ptr<T> Make(Blocks* blocks, Args&&... args)
{
    if (!blocks)
        return std::make_shared<T>(std::forward<Args>(args)...);
    return std::allocate_shared<T>(Allocator<T>(blocks), std::forward<Args>(args)...);
}

// `count` Ts in one allocation, in `blocks` when given, made in place in
// order by `fill(items, made)`, which makes items[made] and counts it in
// `made` for each in turn, without a default-made T to overwrite: a chart's
// copy makes its lines' locations this way. The Ts go together when the
// last share of any of them goes. Should `fill` throw, the Ts made so far
// go and the room is given back.
template <class T, class Fill>
std::shared_ptr<T[]> MakeArrayFilled(Blocks* blocks, std::size_t count, Fill&& fill)
{
    // Ends the first `made` of `count` items and gives their room back.
    // Each item was made as a T: its own destructor is called directly,
    // not looked up.
    static constexpr auto release = [](Blocks* blocks, T* items, std::size_t made, std::size_t count) noexcept {
        for (std::size_t i = 0; i < made; ++i)
            items[i].T::~T();
        if (blocks)
            blocks->Give();
        else
            Allocator<T>().deallocate(items, count);
    };
    struct Release {
        Blocks* blocks;
        std::size_t count;
        void operator()(T* items) const noexcept { release(blocks, items, count, count); }
    };
    T* items = blocks ? static_cast<T*>(blocks->Take(count * sizeof(T), alignof(T))) : Allocator<T>().allocate(count);
    std::size_t made = 0;
    try {
        fill(items, made);
    } catch (...) {
        release(blocks, items, made, count);
        throw;
    }
    return std::shared_ptr<T[]>(items, Release{blocks, count}, Allocator<T>(blocks));
}

// The same, the i-th T made in place by `make(room, i)`.
template <class T, class MakeOne>
std::shared_ptr<T[]> MakeArrayWith(Blocks* blocks, std::size_t count, MakeOne&& make)
{
    return MakeArrayFilled<T>(blocks, count, [&](T* items, std::size_t& made) {
        for (; made < count; ++made)
            make(static_cast<void*>(items + made), made);
    });
}

} // namespace korrin::CopyMemory
