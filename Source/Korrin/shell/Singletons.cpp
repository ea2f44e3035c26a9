#include "Singletons.h"

#include <algorithm>
#include <typeindex>
#include <vector>

namespace korrin {

namespace {

struct Entry {
    std::type_index type;
    int order;
    void* object;
    void (*destroy)(void*);
};

struct Registry {
    std::vector<Entry> entries;
    unsigned generation = 1;
};

Registry& registry()
{
    static Registry r;
    return r;
}

} // namespace

unsigned Singletons::generation()
{
    return registry().generation;
}

void* Singletons::find(const std::type_info& type)
{
    for (const Entry& e : registry().entries) {
        if (e.type == std::type_index(type))
            return e.object;
    }
    return nullptr;
}

void* Singletons::add(const std::type_info& type, int order, void* object, void (*destroy)(void*))
{
    // A manager whose constructor reached Get<T>() of its own type has been
    // registered already: keep the first and drop the second.
    if (void* existing = find(type)) {
        destroy(object);
        return existing;
    }
    registry().entries.push_back({std::type_index(type), order, object, destroy});
    return object;
}

void Singletons::Release()
{
    Registry& r = registry();
    // Every cached reference becomes stale now, also those to managers
    // created while the others are released.
    ++r.generation;
    while (!r.entries.empty()) {
        auto first = std::min_element(r.entries.begin(), r.entries.end(),
                                      [](const Entry& a, const Entry& b) { return a.order < b.order; });
        const Entry e = *first;
        r.entries.erase(first);
        e.destroy(e.object);
        ++r.generation;
    }
}

int Singletons::Count()
{
    return static_cast<int>(registry().entries.size());
}

} // namespace korrin
