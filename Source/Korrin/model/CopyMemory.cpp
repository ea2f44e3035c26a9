#include "CopyMemory.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>
#include <new>

namespace korrin::CopyMemory {

namespace {

// The further blocks a copy takes once its first is full.
constexpr std::size_t kExtraBlock = 4096;

// The blocks given back and kept for the next copies, and the count of
// blocks in use. Never destroyed: a chart may be released after static
// destruction has begun.
struct Kept {
    static constexpr std::size_t kMost = 256;
    std::mutex mutex;
    std::array<Blocks*, kMost> blocks{};
    std::size_t count = 0;
    std::atomic<std::size_t> live{0};
    // Further blocks of the usual size, likewise kept.
    std::array<Blocks::Extra*, kMost> extras{};
    std::size_t extraCount = 0;

    bool KeepExtra(Blocks::Extra* extra)
    {
        const std::lock_guard lock(mutex);
        if (extraCount == kMost)
            return false;
        extras[extraCount++] = extra;
        return true;
    }
    Blocks::Extra* TakeExtra()
    {
        const std::lock_guard lock(mutex);
        return extraCount > 0 ? extras[--extraCount] : nullptr;
    }

    static Kept& Get()
    {
        static auto* kept = new Kept();
        return *kept;
    }
};

} // namespace

Blocks::~Blocks()
{
    dropExtra();
}

void Blocks::dropExtra()
{
    while (m_extra) {
        Extra* next = m_extra->next;
        if (m_extra->size != kExtraBlock || !Kept::Get().KeepExtra(m_extra))
            ::operator delete(static_cast<void*>(m_extra));
        m_extra = next;
    }
}

void Blocks::reset()
{
    m_holders.store(kOpenMark, std::memory_order_relaxed);
    m_open = true;
    m_takenOpen = 0;
    m_free = m_first;
    m_end = m_first + kFirstBlock;
}

Blocks* Blocks::Open()
{
    Kept& kept = Kept::Get();
    Blocks* blocks = nullptr;
    {
        const std::lock_guard lock(kept.mutex);
        if (kept.count > 0)
            blocks = kept.blocks[--kept.count];
    }
    if (!blocks)
        blocks = new Blocks();
    blocks->reset();
    // A kept block was last written by an earlier copy, long enough ago to
    // have left the nearest caches. The copy about to be made fills it
    // front to back at once, and each of its reference counts' updates
    // waits for the stores before it: fetched here for writing together,
    // its lines do not arrive one by one behind those updates. A hint
    // only: nothing is read or written.
    constexpr std::size_t kLine = 64;
    for (std::size_t at = 0; at < kFirstBlock; at += kLine)
        __builtin_prefetch(blocks->m_first + at, 1, 3);
    kept.live.fetch_add(1, std::memory_order_relaxed);
    return blocks;
}

std::size_t Blocks::LiveBlocks()
{
    return Kept::Get().live.load(std::memory_order_relaxed);
}

void* Blocks::takeFurther(std::size_t bytes, std::size_t alignment)
{
    // A further block, large enough for the part after its link.
    const std::size_t size = std::max(kExtraBlock, sizeof(Extra) + alignment + bytes);
    Extra* extra = size == kExtraBlock ? Kept::Get().TakeExtra() : nullptr;
    if (!extra) {
        extra = static_cast<Extra*>(::operator new(size));
        extra->size = size;
    }
    extra->next = m_extra;
    m_extra = extra;
    auto* start = reinterpret_cast<std::byte*>(extra);
    m_end = start + size;
    std::byte* at = alignUp(start + sizeof(Extra), alignment);
    m_free = at + bytes;
    countTaken();
    return at;
}

void Blocks::recycle()
{
    dropExtra();
    Kept& kept = Kept::Get();
    kept.live.fetch_sub(1, std::memory_order_relaxed);
    {
        const std::lock_guard lock(kept.mutex);
        if (kept.count < Kept::kMost) {
            kept.blocks[kept.count++] = this;
            return;
        }
    }
    delete this;
}

} // namespace korrin::CopyMemory
