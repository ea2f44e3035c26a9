/*
 * Keeps one program-wide table of holders under rising numbers, which Join and Leave tie to a
 * caller's slot.
 */
#include "core/ItemHolders.h"

#include <map>

namespace korrin {

namespace {

struct Registry {
    int next = 1;
    // Keys only rise, so walking the map gives the joining order.
    std::map<int, ItemHolders::Holder> holders;
};

Registry& registry()
{
    static Registry r;
    return r;
}

} // namespace

int ItemHolders::Add(Holder holder)
{
    Registry& r = registry();
    const int id = r.next++;
    r.holders.emplace(id, std::move(holder));
    return id;
}

void ItemHolders::Remove(int id)
{
    registry().holders.erase(id);
}

void ItemHolders::Join(int& slot, Holder holder)
{
    // The old entry goes first; the newcomer gets a fresh number and so comes last in All.
    Leave(slot);
    slot = Add(std::move(holder));
}

void ItemHolders::Leave(int& slot)
{
    if (slot != 0)
        Remove(slot);
    slot = 0;
}

std::vector<std::pair<int, const ItemHolders::Holder*>> ItemHolders::All()
{
    std::vector<std::pair<int, const Holder*>> out;
    for (const auto& [id, holder] : registry().holders)
        out.emplace_back(id, &holder);
    // These pointers outlast other holders' joins and leaves, but not their own holder's removal.
    return out;
}

const ItemHolders::Holder* ItemHolders::Find(int id)
{
    const auto& holders = registry().holders;
    const auto it = holders.find(id);
    return it == holders.end() ? nullptr : &it->second;
}

} // namespace korrin
