/*
 * Holds the type-erased list behind Get, and the list of types whose constructors are running.
 * When its cached pointer is stale, Get searches the first list; if nothing is found it guards the
 * type, constructs the object and adds it with its deleter. Release empties the list by order and
 * moves the generation on, which makes Get drop cached pointers.
 */
#include "core/Singletons.h"

#include "InternalError.h"

#include <QString>

#include <algorithm>
#include <stdexcept>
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
    std::vector<std::type_index> building;
};

Registry& registry()
{
    static Registry r;
    return r;
}

} // namespace

Singletons::ConstructionGuard::ConstructionGuard(const std::type_info& type)
    : m_type(type)
{
    std::vector<std::type_index>& building = registry().building;
    if (std::find(building.begin(), building.end(), std::type_index(type)) != building.end()) {
        const QString name = QString::fromLatin1(type.name());
        ReportInternalError(QStringLiteral("Get"), QStringLiteral("Singletons"),
                            QStringLiteral("The global object ") + name
                                + QStringLiteral(" was reached while it was being created."));
        // Thrown before the push, and this guard's destructor will not run, so the mark set by the
        // outer guard stays until that one ends.
        throw std::logic_error("global object reached while it was being created");
    }
    building.push_back(std::type_index(type));
}

Singletons::ConstructionGuard::~ConstructionGuard()
{
    std::vector<std::type_index>& building = registry().building;
    const auto it = std::find(building.begin(), building.end(), std::type_index(m_type));
    if (it != building.end())
        building.erase(it);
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
    registry().entries.push_back({std::type_index(type), order, object, destroy});
    return object;
}

void Singletons::Release()
{
    Registry& r = registry();
    // Every cached reference becomes stale now, also those to managers
    // created while the others are released.
    ++s_generation;
    while (!r.entries.empty()) {
        // Searched afresh each round, since destroy may add entries: if releasing order 300
        // recreates order 100, that one goes next, before 400.
        auto first = std::min_element(r.entries.begin(), r.entries.end(),
                                      [](const Entry& a, const Entry& b) { return a.order < b.order; });
        const Entry e = *first;
        // Taken out before destroy runs, so that find no longer returns the dying object and an
        // entry added meanwhile cannot invalidate an iterator still in use.
        r.entries.erase(first);
        e.destroy(e.object);
        // Makes pointers cached during destroy stale, as a later round deletes their objects.
        ++s_generation;
    }
}

int Singletons::Count()
{
    return static_cast<int>(registry().entries.size());
}

} // namespace korrin
