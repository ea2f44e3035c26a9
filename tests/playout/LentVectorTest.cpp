// The vectors play-out keeps and lends to one call at a time: the first call
// gets the kept one, a call nested in it one of its own, and each leaves its
// vector empty and the kept one free again when it ends.
#include "playout/LentVector.h"

#include <gtest/gtest.h>

#include <vector>

namespace korrin::test {
namespace {

TEST(LentVectorTest, FirstCallGetsTheKeptVectorANestedOneItsOwn)
{
    struct Case {
        const char* name;
        bool lentBefore; // the kept vector is already lent when the call starts
    };
    const Case cases[] = {
        {"first call", false},
        {"nested call", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> kept;
        kept.reserve(4);
        const int* keptRoom = kept.data();
        bool lent = c.lentBefore;
        {
            LentVector<int> lend(kept, lent);
            std::vector<int>& list = *lend;
            EXPECT_TRUE(lent);
            EXPECT_EQ(&list == &kept, !c.lentBefore);
            EXPECT_TRUE(list.empty());
            list.push_back(7);
            list.push_back(8);
            // What the call puts in its own vector never reaches the kept one.
            EXPECT_EQ(kept.size(), c.lentBefore ? 0u : 2u);
        }
        EXPECT_TRUE(kept.empty());
        // The kept vector keeps its room for the next call.
        EXPECT_EQ(kept.data(), keptRoom);
        // Only the call that had the kept vector gives it back.
        EXPECT_EQ(lent, c.lentBefore);
    }
}

TEST(LentVectorTest, NestedCallsEachHaveTheirOwnVector)
{
    std::vector<int> kept;
    bool lent = false;
    LentVector<int> outer(kept, lent);
    (*outer).push_back(1);
    {
        LentVector<int> inner(kept, lent);
        LentVector<int> innermost(kept, lent);
        EXPECT_NE(&*inner, &kept);
        EXPECT_NE(&*innermost, &kept);
        EXPECT_NE(&*inner, &*innermost);
        (*inner).push_back(2);
        (*innermost).push_back(3);
        EXPECT_EQ(kept, std::vector<int>{1});
        EXPECT_EQ(*inner, std::vector<int>{2});
    }
    EXPECT_TRUE(lent);
    EXPECT_EQ(kept, std::vector<int>{1});
}

} // namespace
} // namespace korrin::test
