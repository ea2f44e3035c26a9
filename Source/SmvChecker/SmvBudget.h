// The memory the checker's own tables take beside the decision diagrams:
// the syntax of the model as read, the domains of its variables, the value
// maps of the encoding, the counter-examples and the answer's text. Each
// reserves its bytes before it holds them; past the budget the reservation
// throws a ResourceError naming the limit, so a model too large for memory
// is refused early with a message instead of growing without bound. The
// decision diagrams have their own budget of nodes (BddLimits).
//
// One budget for the process, like the decision-diagram package's state:
// the checker runs one model at a time.
#pragma once

#include "SmvError.h"

#include <cstddef>
#include <new>

namespace korrin::smvcheck {

// With the default node budget of the diagrams (some 550 MB), the whole run
// stays within about 700 MB.
inline constexpr std::size_t kDefaultTableBytes = std::size_t(128) << 20;

class TableBudget {
public:
    // Throws ResourceError when the bytes do not fit.
    static void Reserve(std::size_t bytes);
    static void Release(std::size_t bytes) noexcept;
    static std::size_t InUse() noexcept;
    static std::size_t Limit() noexcept;
    // Another budget (tests and fuzzing); returns the one before.
    static std::size_t SetLimit(std::size_t bytes) noexcept;
};

// Bytes held by one owner, given back when it ends. A copy reserves its own.
class Reservation {
public:
    Reservation() = default;
    Reservation(const Reservation& other) { Add(other.bytes_); }
    Reservation(Reservation&& other) noexcept : bytes_(other.bytes_) { other.bytes_ = 0; }
    Reservation& operator=(const Reservation& other)
    {
        if (this != &other)
            Resize(other.bytes_);
        return *this;
    }
    Reservation& operator=(Reservation&& other) noexcept
    {
        if (this != &other) {
            TableBudget::Release(bytes_);
            bytes_ = other.bytes_;
            other.bytes_ = 0;
        }
        return *this;
    }
    ~Reservation() { TableBudget::Release(bytes_); }

    void Add(std::size_t bytes)
    {
        TableBudget::Reserve(bytes);
        bytes_ += bytes;
    }
    // Holds exactly `bytes` from now on.
    void Resize(std::size_t bytes)
    {
        if (bytes > bytes_) {
            Add(bytes - bytes_);
        } else {
            TableBudget::Release(bytes_ - bytes);
            bytes_ = bytes;
        }
    }
    std::size_t Bytes() const { return bytes_; }

private:
    std::size_t bytes_ = 0;
};

// An allocator that reserves what the container holds, with the heap's own
// overhead per block.
template <class T>
struct BudgetAllocator {
    using value_type = T;
    BudgetAllocator() = default;
    template <class U>
    BudgetAllocator(const BudgetAllocator<U>&) noexcept {}

    static constexpr std::size_t kBlockOverhead = 16;

    T* allocate(std::size_t n)
    {
        const std::size_t bytes = n * sizeof(T) + kBlockOverhead;
        TableBudget::Reserve(bytes);
        try {
            return static_cast<T*>(::operator new(n * sizeof(T)));
        } catch (...) {
            TableBudget::Release(bytes);
            throw;
        }
    }
    void deallocate(T* p, std::size_t n) noexcept
    {
        ::operator delete(p);
        TableBudget::Release(n * sizeof(T) + kBlockOverhead);
    }
    template <class U>
    bool operator==(const BudgetAllocator<U>&) const noexcept { return true; }
    template <class U>
    bool operator!=(const BudgetAllocator<U>&) const noexcept { return false; }
};

} // namespace korrin::smvcheck
