// The slot list counts the IDs of its items only once asked to, and from
// then on its largest ID follows every item put in, replaced, taken out and
// cleared, whether the items were there before counting began or not.
#include "model/LSCSlotList.h"

#include <gtest/gtest.h>

#include <memory>

namespace korrin {
namespace {

struct Item {
    explicit Item(int id) : id(id) {}
    int ID() const { return id; }
    int id;
};

std::shared_ptr<Item> item(int id)
{
    return std::make_shared<Item>(id);
}

TEST(SlotListTest, LargestIdFollowsTheItemsOnceTracked)
{
    LSCSlotList<Item> list(10);
    ASSERT_TRUE(list.Set(2, item(7)));
    ASSERT_TRUE(list.Set(5, item(3)));
    EXPECT_FALSE(list.TracksIDs());
    EXPECT_EQ(list.LargestID(), 0) << "nothing is counted before TrackIDs";

    list.TrackIDs();
    EXPECT_TRUE(list.TracksIDs());
    EXPECT_EQ(list.LargestID(), 7) << "the items already held are counted";

    struct Step {
        const char* what;
        int slot;
        int id; // 0: the slot is emptied
        int largest;
    };
    const Step steps[] = {
        {"put past the slots seen so far", 9, 12, 12},
        {"a second item with the largest ID", 4, 12, 12},
        {"one of the two taken out", 9, 0, 12},
        {"the other replaced by a smaller ID", 4, 1, 7},
        {"the old largest replaced", 2, 2, 3},
        {"an empty slot emptied", 8, 0, 3},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        ASSERT_TRUE(list.Set(step.slot, step.id ? item(step.id) : nullptr));
        EXPECT_EQ(list.LargestID(), step.largest);
    }

    list.Clear();
    EXPECT_EQ(list.LargestID(), 0);
    EXPECT_TRUE(list.TracksIDs()) << "clearing keeps the counting";
    ASSERT_TRUE(list.Set(6, item(4)));
    EXPECT_EQ(list.LargestID(), 4);
    EXPECT_FALSE(list.Set(11, item(99))) << "a slot past the capacity is refused";
    EXPECT_EQ(list.LargestID(), 4);
}

// A slot's own pointer is the list's for an occupied slot and an empty one
// for every other index (an empty slot, slot 0, one below, past the slots
// filled and past the capacity), in any list and of any item type, before
// and after the list changes.
TEST(SlotListTest, ItemRefIsTheListsPointerOrAnEmptyOne)
{
    LSCSlotList<Item> list(6);
    ASSERT_TRUE(list.Set(2, item(7)));
    ASSERT_TRUE(list.Set(3, item(8)));
    LSCSlotList<const Item> other(2);

    struct Case {
        const char* what;
        int slot;
        int id; // 0: empty
    };
    const Case cases[] = {
        {"below the slots", -1, 0}, {"slot 0", 0, 0},        {"an empty slot before the items", 1, 0},
        {"an occupied slot", 2, 7}, {"the last slot filled", 3, 8}, {"past the slots filled", 5, 0},
        {"past the capacity", 7, 0},
    };
    for (int round = 0; round < 2; ++round) {
        for (const Case& each : cases) {
            SCOPED_TRACE(each.what);
            const std::shared_ptr<Item>& ref = list.ItemRef(each.slot);
            EXPECT_EQ(ref.get(), list.ItemPtr(each.slot));
            EXPECT_EQ(ref.get(), list.Item(each.slot).get());
            if (each.id) {
                ASSERT_TRUE(ref);
                EXPECT_EQ(ref->ID(), each.id);
                EXPECT_GE(ref.use_count(), 1);
            } else {
                EXPECT_FALSE(ref);
                EXPECT_EQ(ref.use_count(), 0);
            }
            EXPECT_FALSE(other.ItemRef(each.slot));
        }
        // The answers hold once the list changed: a slot emptied and put
        // again, the list tracking its IDs.
        ASSERT_TRUE(list.Set(3, nullptr));
        ASSERT_TRUE(list.Set(3, item(8)));
        list.TrackIDs();
    }
    ASSERT_TRUE(list.Set(5, item(9)));
    EXPECT_EQ(list.ItemRef(5).get(), list.ItemPtr(5));
    ASSERT_TRUE(list.ItemRef(5));
    EXPECT_EQ(list.ItemRef(5)->ID(), 9);
    EXPECT_FALSE(list.ItemRef(4)) << "an empty slot between items";
}

} // namespace
} // namespace korrin
