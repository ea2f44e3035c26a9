// A step knows the copy its event is a message of by the copy, not by the
// copy's chart: for an event handed in, the running copy whose chart holds
// the message, which the registry finds by the chart.
#include "StepTestSupport.h"

#include <memory>
#include <vector>

namespace korrin::test {
namespace {

TEST_F(StepTest, TheRegistryFindsTheRunningCopyOfAChartByTheChart)
{
    // The copy a handed-in event is a message of: the running copy whose
    // chart holds it. A participating chart, the played chart, a chart
    // whose number some running copy's chart has, and no chart have none.
    std::shared_ptr<repMessage> matched;
    auto listed = CopyChartOfB(matched);
    Participate(listed);
    auto running = ChartWithPrechart(7, "Running", [](repLSC&) {}, [](repLSC&) {});
    const LiveCopy live = LiveInMainChart(running);
    auto sameNumber = ChartWithPrechart(7, "Same number", [](repLSC&) {}, [](repLSC&) {});
    ASSERT_EQ(sameNumber->IDText(), running->IDText());
    struct Row {
        const char* name;
        const repLSC* chart;
        const clsLSCCopy* copy;
    };
    const std::vector<Row> rows = {
        {"a running copy's chart", running.get(), live.copy.get()},
        {"a participating chart", m_copies.UnivLSC(1).get(), nullptr},
        {"the chart it was cloned from", listed.get(), nullptr},
        {"the played chart", m_events.get(), nullptr},
        {"another chart of a running copy's number", sameNumber.get(), nullptr},
        {"no chart", nullptr, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(m_copies.CopyWithChart(row.chart), row.copy);
    }
}

} // namespace
} // namespace korrin::test
