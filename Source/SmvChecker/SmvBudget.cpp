/*
 * Keeps one process-wide count of reserved bytes and the limit Reserve holds it to, both atomic.
 * Reserve adds to the count, or throws and leaves it unchanged; Release must later be given the
 * same bytes.
 */
#include "SmvBudget.h"

#include <atomic>
#include <string>

namespace korrin::smvcheck {

namespace {

std::atomic<std::size_t> g_inUse{0};
std::atomic<std::size_t> g_limit{kDefaultTableBytes};

} // namespace

void TableBudget::Reserve(std::size_t bytes)
{
    const std::size_t limit = g_limit.load(std::memory_order_relaxed);
    std::size_t used = g_inUse.load(std::memory_order_relaxed);
    do {
        // Testing bytes first keeps limit - bytes from wrapping: with a limit of 100 and 70 in
        // use, 30 fit and 31 do not. A failed exchange reloads used and tests again.
        if (bytes > limit || used > limit - bytes)
            throw ResourceError("the model is too large for memory: its syntax, domains, value tables and answer "
                                "need more than "
                                + std::to_string(limit >> 20) + " MB");
    } while (!g_inUse.compare_exchange_weak(used, used + bytes, std::memory_order_relaxed));
}

void TableBudget::Release(std::size_t bytes) noexcept
{
    g_inUse.fetch_sub(bytes, std::memory_order_relaxed);
}

std::size_t TableBudget::InUse() noexcept
{
    return g_inUse.load(std::memory_order_relaxed);
}

std::size_t TableBudget::Limit() noexcept
{
    return g_limit.load(std::memory_order_relaxed);
}

std::size_t TableBudget::SetLimit(std::size_t bytes) noexcept
{
    return g_limit.exchange(bytes, std::memory_order_relaxed);
}

} // namespace korrin::smvcheck
