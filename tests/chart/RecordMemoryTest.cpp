// What a growing chart keeps for as long as it lasts (its lines' locations,
// its variables and the counts of its element IDs) is
// taken from record memory, apart from the short-lived objects of play-out,
// and all of it is given back when the chart and its variables go. A plain
// chart's lines take their locations from the general heap.
#include "ChartTestSupport.h"

#include "model/RecordMemory.h"
#include "model/repInstLocation.h"
#include "model/repSymbolTable.h"
#include "model/repVariable.h"

namespace korrin::test {
namespace {

class RecordMemoryTest : public ChartFixture {};

TEST_F(RecordMemoryTest, AGrowingChartKeepsItsRecordsApartAndGivesThemAllBack)
{
    struct Case {
        const char* name;
        bool growing;
        int variables;
    };
    for (const Case& c : {Case{"growing chart with variables", true, 5}, Case{"growing chart", true, 0},
                          Case{"plain chart", false, 0}}) {
        SCOPED_TRACE(c.name);
        const std::size_t before = RecordMemory::LiveBlocks();
        {
            repSymbolTable table;
            auto chart = PlainChart();
            if (c.growing)
                chart->MakeGrowing();
            auto a = Inst(*chart, "ID1001");
            auto b = Inst(*chart, "ID1002");
            const int defaultLocations = a->Locations();
            std::vector<std::shared_ptr<repMessage>> played;
            for (int i = 0; i < 6; ++i)
                played.push_back(Msg(*chart, a, b, QStringLiteral("m%1").arg(i)));
            const std::size_t withMessages = RecordMemory::LiveBlocks();
            if (c.growing) {
                // Two locations for each message at least.
                EXPECT_GE(withMessages, before + 2 * played.size());
            } else {
                EXPECT_EQ(withMessages, before);
            }
            for (int v = 0; v < c.variables; ++v) {
                const auto variable = table.GetNewVariable(*chart);
                ASSERT_TRUE(variable);
                EXPECT_EQ(variable->ID(), v + 1);
                EXPECT_EQ(variable->Name(), QStringLiteral("X%1").arg(v + 1));
            }
            // The variable, each (the table counts the usual IDs by
            // position, in a list that grows now and then on the heap).
            EXPECT_GE(RecordMemory::LiveBlocks(), withMessages + static_cast<std::size_t>(c.variables));
            // The records answer as the heap's would.
            EXPECT_EQ(a->Locations(), defaultLocations + static_cast<int>(played.size()));
            EXPECT_EQ(a->GetElementLocation(*played[3])->LSCElem(), played[3]);
            EXPECT_EQ(b->GetElementLocation(*played[3])->Instance(), b);
            EXPECT_EQ(table.LSCVariables(chart->ID()).size(), static_cast<std::size_t>(c.variables));
            table.DeleteLSCVariables(*chart);
        }
        EXPECT_EQ(RecordMemory::LiveBlocks(), before);
    }
}

} // namespace
} // namespace korrin::test
