// One count of the changes that decide where a property value is read
// (utlAppMgrUtils::KeptValue): an object's ID or class, a property's number
// or whether the panel owns it, and whether the model stands in for the
// panel. What was read from a value the application model keeps still
// holds while this count, the item lists' count (ItemListChanges) and the
// object's ValuesVersion stay the same.
#pragma once

#include <atomic>

namespace korrin {

class ValueRouteChanges {
public:
    static unsigned long long Count() noexcept { return s_count.load(std::memory_order_relaxed); }
    static void Note() noexcept { s_count.fetch_add(1, std::memory_order_relaxed); }

private:
    static inline std::atomic<unsigned long long> s_count{0};
};

} // namespace korrin
