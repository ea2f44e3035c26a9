// The program's global managers: each is created on its first use and all
// are released together at shutdown, in a fixed order.
//
// A manager class T declares where it stands in that order with
//   static constexpr int kReleaseOrder = korrin::release_order::kSomething;
// (lower numbers go first) and is reached with Singletons::Get<T>().
// Release() (also spelt ReleaseAll()) is called once at shutdown; tests call
// it between cases so every case starts with fresh managers. A manager
// reached after the release is made afresh.
//
// A manager's constructor may reach other managers; it may not reach its own
// type (that would build it without end): such a cycle is reported as an
// internal error and Get throws std::logic_error.
#pragma once

#include <typeinfo>

namespace korrin {

// Release order of the global objects, lowest first, in their declaration
// order. An object that another one still holds (through a subscription or a
// shared pointer) lives on until that holder goes.
namespace release_order {
inline constexpr int kConditionMgr = 100;
inline constexpr int kEnvironmentMgr = 200;
inline constexpr int kBrowserMgr = 300;
inline constexpr int kRepository = 400;
inline constexpr int kGuiMgr = 500;
inline constexpr int kSequenceMgr = 600;
inline constexpr int kOptionsMgr = 700;
inline constexpr int kChartTraceMgr = 800;
inline constexpr int kHighlightMgr = 900;
inline constexpr int kSubLSCMgr = 1000;
inline constexpr int kPropertyMenuMgr = 1100;
inline constexpr int kMultiSelectMgr = 1200;
inline constexpr int kDiagramListener = 1300;
inline constexpr int kExecutionMgr = 1400;
inline constexpr int kRunManager = 1500;
inline constexpr int kExternalEventMgr = 1600;
inline constexpr int kObjectMapMgr = 1700;
inline constexpr int kWorkspaceMgr = 1800;
inline constexpr int kSynthesisMgr = 1900;
inline constexpr int kStatisticsMgr = 2000;
inline constexpr int kClockMgr = 2100;
} // namespace release_order

class Singletons {
public:
    template <class T>
    static T& Get()
    {
        // Asked on every step of play-out: the manager found last is
        // handed out while no release came between, read in place.
        if (cached<T> && cachedGeneration<T> == s_generation) [[likely]]
            return *cached<T>;
        return getAfresh<T>();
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
    static void ReleaseAll() { Release(); }

    // The number of managers alive.
    static int Count();

    // Changes whenever managers are released, so that what holds
    // references to managers can tell they may be gone.
    static unsigned Generation() { return generation(); }

private:
    // Marks a type as being built for the life of its constructor call;
    // reaching the same type again meanwhile is a cycle.
    class ConstructionGuard {
    public:
        explicit ConstructionGuard(const std::type_info& type);
        ~ConstructionGuard();
        ConstructionGuard(const ConstructionGuard&) = delete;
        ConstructionGuard& operator=(const ConstructionGuard&) = delete;

    private:
        const std::type_info& m_type;
    };

    // The manager of type T found or made last, and the generation it
    // was found in.
    template <class T>
    static inline T* cached = nullptr;
    template <class T>
    static inline unsigned cachedGeneration = 0;

    template <class T>
    [[gnu::noinline]] static T& getAfresh()
    {
        T* found = static_cast<T*>(find(typeid(T)));
        if (!found) {
            // Constructed before it is registered, so a manager that
            // reaches others while it is built finds them in place.
            ConstructionGuard guard(typeid(T));
            T* created = new T();
            found = static_cast<T*>(
                add(typeid(T), T::kReleaseOrder, created, [](void* p) { delete static_cast<T*>(p); }));
        }
        cached<T> = found;
        cachedGeneration<T> = s_generation;
        return *found;
    }

    // Moves on whenever managers are released.
    static inline unsigned s_generation = 1;
    static unsigned generation() { return s_generation; }
    static void* find(const std::type_info& type);
    static void* add(const std::type_info& type, int order, void* object, void (*destroy)(void*));
};

} // namespace korrin
