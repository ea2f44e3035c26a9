#include "shell/Singletons.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using korrin::Singletons;

namespace {

std::vector<std::string>& log()
{
    static std::vector<std::string> entries;
    return entries;
}

struct First {
    static constexpr int kReleaseOrder = 1;
    ~First() { log().push_back("First"); }
    int value = 0;
};

struct Last {
    static constexpr int kReleaseOrder = 9;
    ~Last() { log().push_back("Last"); }
};

// Uses First while it is built and while it is released.
struct Middle {
    static constexpr int kReleaseOrder = 5;
    Middle() { Singletons::Get<First>().value += 1; }
    ~Middle()
    {
        log().push_back("Middle");
        Singletons::Get<Last>();
    }
};

class SingletonsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Singletons::Release();
        log().clear();
    }
    void TearDown() override { Singletons::Release(); }
};

} // namespace

TEST_F(SingletonsTest, CreatedOnFirstUseAndSharedAfterwards)
{
    EXPECT_FALSE(Singletons::Exists<First>());
    First& a = Singletons::Get<First>();
    a.value = 5;
    EXPECT_TRUE(Singletons::Exists<First>());
    EXPECT_EQ(&Singletons::Get<First>(), &a);
    EXPECT_EQ(Singletons::Get<First>().value, 5);
    EXPECT_EQ(Singletons::Count(), 1);
}

TEST_F(SingletonsTest, ReleasedInTheFixedOrderWhateverTheCreationOrder)
{
    Singletons::Get<Last>();
    Singletons::Get<Middle>(); // creates First while it is built
    EXPECT_EQ(Singletons::Get<First>().value, 1);
    EXPECT_EQ(Singletons::Count(), 3);
    Singletons::Release();
    EXPECT_EQ(log(), (std::vector<std::string>{"First", "Middle", "Last"}));
    EXPECT_EQ(Singletons::Count(), 0);
}

TEST_F(SingletonsTest, AManagerTouchedDuringReleaseIsReleasedToo)
{
    Singletons::Get<Middle>();
    Singletons::Release(); // Middle's destructor creates Last again
    EXPECT_EQ(log(), (std::vector<std::string>{"First", "Middle", "Last"}));
    EXPECT_EQ(Singletons::Count(), 0);
}

TEST_F(SingletonsTest, ResetGivesFreshManagers)
{
    Singletons::Get<First>().value = 42;
    Singletons::Release();
    EXPECT_EQ(Singletons::Get<First>().value, 0);
}
