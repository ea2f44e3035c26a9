// Memory for what a growing chart keeps for as long as it lasts: the played
// charts' messages, their variables and instance locations, and the ID
// counts kept beside them.
//
// A played chart gains a few small objects with every event, and they live
// until play-out ends. Taken from the general heap, they would land in the
// holes that a step's short-lived objects (chart copies, cuts, bindings)
// leave, so that over a long run those short-lived objects spread over ever
// more memory and each step touches more of it. Kept apart in pools of
// their own, the records grow in large blocks and the step's objects keep
// reusing the same memory.
//
// The pools may be used from any thread. When the last object taken from
// them is given back, their blocks go back to the heap. The resource itself
// is never destroyed, so objects may outlive every manager that made them.
#pragma once

#include <cstddef>
#include <memory>
#include <memory_resource>

namespace korrin::RecordMemory {

// The resource the records are taken from.
std::pmr::memory_resource* Resource();

// Blocks taken from the resource and not yet given back.
std::size_t LiveBlocks();

// A new T in record memory (its control block too).
template <class T, class... Args>
std::shared_ptr<T> Make(Args&&... args)
{
    return std::allocate_shared<T>(std::pmr::polymorphic_allocator<T>(Resource()), std::forward<Args>(args)...);
}

} // namespace korrin::RecordMemory
