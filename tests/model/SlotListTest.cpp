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

} // namespace
} // namespace korrin
