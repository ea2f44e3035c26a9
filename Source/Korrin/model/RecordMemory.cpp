#include "RecordMemory.h"

#include <mutex>

namespace korrin::RecordMemory {

namespace {

// Pools over the general heap that count what is live and hand their blocks
// back once nothing is.
class RecordResource final : public std::pmr::memory_resource {
public:
    std::size_t Live() const
    {
        const std::lock_guard lock(m_mutex);
        return m_live;
    }

private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override
    {
        const std::lock_guard lock(m_mutex);
        void* block = m_pools.allocate(bytes, alignment);
        ++m_live;
        return block;
    }
    void do_deallocate(void* block, std::size_t bytes, std::size_t alignment) override
    {
        const std::lock_guard lock(m_mutex);
        m_pools.deallocate(block, bytes, alignment);
        if (--m_live == 0)
            m_pools.release();
    }
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

    mutable std::mutex m_mutex;
    std::pmr::unsynchronized_pool_resource m_pools;
    std::size_t m_live = 0;
};

RecordResource& records()
{
    // Never destroyed: records may be released after static destruction
    // has begun (a chart held by a singleton released at exit).
    static auto* resource = new RecordResource();
    return *resource;
}

} // namespace

std::pmr::memory_resource* Resource()
{
    return &records();
}

std::size_t LiveBlocks()
{
    return records().Live();
}

} // namespace korrin::RecordMemory
