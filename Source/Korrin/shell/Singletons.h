// The program's global managers: each is created on its first use and all
// are released together at shutdown, in a fixed order.
//
// A manager class T declares where it stands in that order with
//   static constexpr int kReleaseOrder = N;
// (lower numbers go first) and is reached with Singletons::Get<T>().
// Release() is called once at shutdown; tests call it between cases so every
// case starts with fresh managers.
#pragma once

#include <typeinfo>

namespace korrin {

// Release order of the managers, lowest first. Managers that use others in
// their destructors stand before what they use.
namespace release_order {
inline constexpr int kRepository = 1000; // the repository goes last
} // namespace release_order

class Singletons {
public:
    template <class T>
    static T& Get()
    {
        static T* cached = nullptr;
        static unsigned cachedGeneration = 0;
        if (!cached || cachedGeneration != generation()) {
            cached = static_cast<T*>(find(typeid(T)));
            if (!cached) {
                // Constructed before it is registered, so a manager that
                // reaches others while it is built finds them in place.
                T* created = new T();
                cached = static_cast<T*>(
                    add(typeid(T), T::kReleaseOrder, created, [](void* p) { delete static_cast<T*>(p); }));
            }
            cachedGeneration = generation();
        }
        return *cached;
    }

    // True when a manager of type T exists now.
    template <class T>
    static bool Exists()
    {
        return find(typeid(T)) != nullptr;
    }

    // Releases every manager, lowest release order first. A manager created
    // again while others are released is released too.
    static void Release();

    // The number of managers alive.
    static int Count();

private:
    static unsigned generation();
    static void* find(const std::type_info& type);
    static void* add(const std::type_info& type, int order, void* object, void (*destroy)(void*));
};

} // namespace korrin
