/*
 * Checks a registry that builds one object per type on first request and destroys them all on
 * Release, lowest kReleaseOrder first. The probe types append their names to one shared log as
 * they are destroyed, so a test can compare the log with the order it expects. Some probes request
 * others while being built or released, which covers nested creation, creation during release and
 * a cycle.
 */
#include "TestSupport.h"
#include "core/Singletons.h"

#include <gtest/gtest.h>

#include <stdexcept>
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
    // Logs before asking for Last, so "Middle" precedes "Last" even when Last is created right
    // here.
    ~Middle()
    {
        log().push_back("Middle");
        Singletons::Get<Last>();
    }
};

// Reaches itself, through another manager, while it is built.
struct Loop;
struct LoopHelper {
    static constexpr int kReleaseOrder = 3;
    LoopHelper();
};
struct Loop {
    static constexpr int kReleaseOrder = 4;
    Loop() { Singletons::Get<LoopHelper>(); }
};
// Defined only here because Loop has to be a complete type before it can be created.
LoopHelper::LoopHelper()
{
    Singletons::Get<Loop>();
}

class SingletonsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Release comes before the clear: destructors of leftover probes write to the log and
        // would otherwise show up in the next test.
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
    // 1 is the initial 0 plus the single increment in Middle's constructor, so both sides reached
    // the same First.
    EXPECT_EQ(Singletons::Get<First>().value, 1);
    EXPECT_EQ(Singletons::Count(), 3);
    Singletons::Release();
    EXPECT_EQ(log(), (std::vector<std::string>{"First", "Middle", "Last"}));
    EXPECT_EQ(Singletons::Count(), 0);
}

TEST_F(SingletonsTest, AManagerTouchedDuringReleaseIsReleasedToo)
{
    // Only First and Middle exist after this, so "Last" in the log can come only from Middle's
    // destructor.
    Singletons::Get<Middle>();
    Singletons::Release(); // Middle's destructor creates Last again
    EXPECT_EQ(log(), (std::vector<std::string>{"First", "Middle", "Last"}));
    EXPECT_EQ(Singletons::Count(), 0);
}

TEST_F(SingletonsTest, ResetGivesFreshManagers)
{
    Singletons::Get<First>().value = 42;
    Singletons::Release();
    // Compares the value and not the address, since a new object may land where the old one was.
    EXPECT_EQ(Singletons::Get<First>().value, 0);
}

TEST_F(SingletonsTest, AManagerReachingItselfWhileBuiltIsReportedNotLooped)
{
    korrin::test::PromptScope prompts;
    EXPECT_THROW(Singletons::Get<Loop>(), std::logic_error);
    ASSERT_EQ(prompts->Records().size(), 1u);
    EXPECT_EQ(prompts->Last().title, QStringLiteral("Program Internal Error"));
    // The exception passed through both constructors, and neither Loop nor LoopHelper may stay
    // registered.
    EXPECT_EQ(Singletons::Count(), 0);
    // Nothing stays marked as being built.
    EXPECT_EQ(Singletons::Get<First>().value, 0);
}

TEST_F(SingletonsTest, ReleaseOrderFollowsTheDeclarationOrder)
{
    namespace o = korrin::release_order;
    const int order[] = {o::kConditionMgr, o::kEnvironmentMgr, o::kBrowserMgr,    o::kRepository,
                         o::kGuiMgr,       o::kSequenceMgr,    o::kOptionsMgr,    o::kChartTraceMgr,
                         o::kHighlightMgr, o::kSubLSCMgr,      o::kPropertyMenuMgr, o::kMultiSelectMgr,
                         o::kDiagramListener, o::kExecutionMgr, o::kRunManager,   o::kExternalEventMgr,
                         o::kObjectMapMgr, o::kWorkspaceMgr,   o::kSynthesisMgr,  o::kStatisticsMgr,
                         o::kClockMgr};
    // Compares neighbours strictly, so two equal orders fail as well; the printed index is that of
    // the later one.
    for (std::size_t i = 1; i < std::size(order); ++i)
        EXPECT_LT(order[i - 1], order[i]) << i;
}
