#pragma once

#include <optional>
#include <vector>

namespace korrin {

// Lends a vector that play-out keeps (to spare allocations on every step) to
// one call at a time: a nested call (a prompt's event loop may play on)
// gets an empty one of its own. It is emptied when the call ends, so that
// it holds nothing alive between calls.
template <class T>
class LentVector {
public:
    LentVector(std::vector<T>& kept, bool& lent)
        : m_lent(lent), m_mine(!lent), m_list(m_mine ? kept : m_own.emplace())
    {
        m_lent = true;
    }
    // Inline in the caller: lent on every step, the call would cost more
    // than the emptying mostly does.
    [[gnu::always_inline]] ~LentVector()
    {
        m_list.clear();
        if (m_mine)
            m_lent = false;
    }
    LentVector(const LentVector&) = delete;
    LentVector& operator=(const LentVector&) = delete;
    std::vector<T>& operator*() { return m_list; }

private:
    bool& m_lent;
    const bool m_mine;
    // A nested call's own vector, made only then: the kept one is lent on
    // every step, and a vector made and dropped unused each time costs.
    std::optional<std::vector<T>> m_own;
    std::vector<T>& m_list;
};

} // namespace korrin
