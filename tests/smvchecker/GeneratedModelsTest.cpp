// Generated models against the explicit reference: random small models of
// the dialect (every kind of variable, circular next() through guards and
// definitions, choices, free starts, parameters under other names), and
// models shaped like the writer's for a super-step.
#include "ChartModels.h"
#include "RandomModels.h"
#include "SmvTestSupport.h"

#include <gtest/gtest.h>

namespace korrin::smvcheck::test {
namespace {

TEST(SmvGeneratedModels, RandomModelsAgreeWithTheReference)
{
    int violated = 0;
    for (std::uint32_t seed = 1; seed <= 120; ++seed) {
        const std::string text = RandomModel(seed);
        const Model m = Model::FromText(text);
        const std::vector<InvariantResult> results = CheckAgainstReference(m, "seed " + std::to_string(seed));
        for (const InvariantResult& r : results)
            violated += r.holds ? 0 : 1;
        if (::testing::Test::HasFailure()) {
            ADD_FAILURE() << "the model of seed " << seed << ":\n" << text;
            break;
        }
    }
    // The generator makes both verdicts: a table of only one kind would
    // test half of the comparison.
    EXPECT_GT(violated, 20);
    EXPECT_LT(violated, 100);
}

TEST(SmvGeneratedModels, WriterShapedModelsAgreeWithTheReference)
{
    // The last shares events between its charts, which then block each
    // other early.
    const ChartModelSize sizes[] = {{1, 2, 3}, {1, 3, 4}, {2, 2, 3}, {2, 2, 4}, {3, 3, 5, true}};
    for (const ChartModelSize& size : sizes) {
        const ChartModel cm = MakeChartModel(size);
        const Model m = Model::FromText(cm.text);
        const std::string label = std::to_string(size.charts) + " charts, " + std::to_string(size.instances)
            + " instances, " + std::to_string(size.messages) + " messages";
        const std::vector<InvariantResult> results = CheckAgainstReference(m, label);
        ASSERT_EQ(results.size(), 1u) << label;
    }
}

} // namespace
} // namespace korrin::smvcheck::test
