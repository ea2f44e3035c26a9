// The chart cursor: position kinds, the display-order setter's snapping,
// its row, and its enclosing construct.
#include "ChartTestSupport.h"

#include "model/clsForbiddenHeader.h"

namespace korrin::test {
namespace {

// Checks how a chart's cursor turns a position kind and a display order into a place in the main
// or the forbidden list. The helpers insert at the cursor, so Filled steers messages into a list
// by setting the position kind before it calls Msg. A hook installed in SetUp counts recolourings
// in m_recolours; the tests that read the count set it to zero after preparing the cursor, since
// the preparation may itself recolour.
class CursorTest : public ChartFixture {
protected:
    void SetUp() override
    {
        ChartFixture::SetUp();
        ChartHooks::Get().UpdateDiagramsColor = [this] { ++m_recolours; };
    }

    // A chart without prechart with `elements` main and `forbiddens`
    // forbidden messages; the cursor ends at the end of the main list.
    std::shared_ptr<repLSC> Filled(int elements, int forbiddens)
    {
        auto chart = PlainChart();
        auto a = Inst(*chart, "ID1001");
        for (int i = 0; i < elements; ++i)
            Msg(*chart, a, a);
        chart->Cursor()->SetPositionKind(clsCursor::kForbiddenEnd);
        for (int i = 0; i < forbiddens; ++i)
            Msg(*chart, a, a);
        chart->Cursor()->SetPositionKind(clsCursor::kMainEnd);
        // Going to the forbidden list and back runs the hook, so the count is cleared for the
        // caller.
        m_recolours = 0;
        return chart;
    }

    int m_recolours = 0;
};

TEST_F(CursorTest, ANewChartsCursorStandsAtTheEndOfTheMainList)
{
    auto chart = PlainChart();
    auto cursor = chart->Cursor();
    EXPECT_EQ(cursor->LSC(), chart.get());
    EXPECT_EQ(cursor->PositionKind(), clsCursor::kMainEnd);
    EXPECT_EQ(cursor->DisplayOrder(), 0);
    EXPECT_FALSE(cursor->IsForbidden());
    EXPECT_EQ(cursor->InsertOwnerSubLSC(), nullptr);
    EXPECT_EQ(cursor->OwnerSubLSC(), nullptr);
    EXPECT_EQ(cursor->Position(), 1);
    EXPECT_EQ(cursor->GrpKind(), GrpKind::Cursor);
    EXPECT_EQ(cursor->ID(), -1);
    // The loop walks the options by number, so it covers those whose values lie between Delete and
    // ForbiddenScope.
    for (int option = MenuOption::Delete; option <= MenuOption::ForbiddenScope; ++option)
        EXPECT_FALSE(cursor->SupportMenuOption(option)) << option;
}

TEST_F(CursorTest, PositionKindSetterMovesToTheCountOfItsList)
{
    struct Row {
        int startKind;
        int startOrder;
        int kind;
        int expectedOrder;
        int recolours;
    };
    // Each chart has 5 main and 2 forbidden messages. Only the two Before kinds jump to the count:
    // 5 in the main list, 2 in the forbidden one. The End kinds keep the order they find, so
    // kMainBefore at 3 becomes kForbiddenEnd at 3, although that list holds only 2. One
    // recolouring is expected when the cursor changes list, none when it stays in it.
    const Row rows[] = {
        {clsCursor::kMainEnd, 3, clsCursor::kMainBefore, 5, 0},
        {clsCursor::kMainEnd, 3, clsCursor::kForbiddenBefore, 2, 1},
        {clsCursor::kMainBefore, 3, clsCursor::kMainEnd, 3, 0},
        {clsCursor::kMainBefore, 3, clsCursor::kForbiddenEnd, 3, 1},
        {clsCursor::kForbiddenEnd, 1, clsCursor::kForbiddenBefore, 2, 0},
        {clsCursor::kForbiddenBefore, 1, clsCursor::kMainEnd, 1, 1},
    };
    for (const auto& row : rows) {
        auto chart = Filled(5, 2);
        auto cursor = chart->Cursor();
        cursor->SetPositionKind(row.startKind);
        // The order has to be set after the kind, because a change to a Before kind overwrites it.
        cursor->SetDisplayOrder(row.startOrder);
        m_recolours = 0;
        cursor->SetPositionKind(row.kind);
        EXPECT_EQ(cursor->PositionKind(), row.kind) << row.startKind << "->" << row.kind;
        EXPECT_EQ(cursor->DisplayOrder(), row.expectedOrder) << row.startKind << "->" << row.kind;
        EXPECT_EQ(m_recolours, row.recolours) << row.startKind << "->" << row.kind;
    }
}

// Zero and -3 leave the 4 that kMainBefore had set. A value of 5 is still accepted, being the
// forbidden header's display order; 6 lies past it, so the cursor turns to kForbiddenEnd with the
// forbidden count 2. This snap changes list without a recolouring, unlike SetPositionKind.
TEST_F(CursorTest, DisplayOrderSetterIgnoresNonPositiveValuesAndSnapsPastTheEnd)
{
    struct Row {
        int kind;
        int value;
        int expectedKind;
        int expectedOrder;
    };
    // 4 main elements (display orders 1 to 4, header at 5), 2 forbidden.
    const Row rows[] = {
        {clsCursor::kMainBefore, 0, clsCursor::kMainBefore, 4},
        {clsCursor::kMainBefore, -3, clsCursor::kMainBefore, 4},
        {clsCursor::kMainBefore, 2, clsCursor::kMainBefore, 2},
        {clsCursor::kMainBefore, 5, clsCursor::kMainBefore, 5},
        {clsCursor::kMainBefore, 6, clsCursor::kForbiddenEnd, 2},
        {clsCursor::kForbiddenBefore, 1, clsCursor::kForbiddenBefore, 1},
    };
    for (const auto& row : rows) {
        auto chart = Filled(4, 2);
        ASSERT_EQ(chart->ForbiddenHeader()->DisplayOrder(), 5);
        auto cursor = chart->Cursor();
        cursor->SetPositionKind(row.kind);
        m_recolours = 0;
        cursor->SetDisplayOrder(row.value);
        EXPECT_EQ(cursor->PositionKind(), row.expectedKind) << row.value;
        EXPECT_EQ(cursor->DisplayOrder(), row.expectedOrder) << row.value;
        EXPECT_EQ(m_recolours, 0) << "the setter never recolours";
    }
}

TEST_F(CursorTest, RowInTheMainAndTheForbiddenArea)
{
    auto empty = PlainChart();
    EXPECT_EQ(empty->Cursor()->Position(), 1);
    empty->Cursor()->SetPositionKind(clsCursor::kForbiddenEnd);
    EXPECT_EQ(empty->Cursor()->Position(), empty->ForbiddenHeader()->Position() + 1);
    EXPECT_EQ(empty->Cursor()->Position(), 4);

    auto chart = Filled(3, 2); // main rows 2..4, header row 7, forbidden rows 1..2
    auto cursor = chart->Cursor();
    cursor->SetPositionKind(clsCursor::kMainBefore);
    cursor->SetDisplayOrder(2);
    EXPECT_EQ(cursor->Position(), 3);
    cursor->SetPositionKind(clsCursor::kForbiddenEnd);
    // Forbidden rows count from the header: behind the last of two is row 10, before the first is
    // row 8.
    EXPECT_EQ(cursor->Position(), 7 + 2 + 1);
    cursor->SetPositionKind(clsCursor::kForbiddenBefore);
    cursor->SetDisplayOrder(1);
    EXPECT_EQ(cursor->Position(), 7 + 1);
}

// InsertOwnerSubLSC answers the loop only for kMainBefore. OwnerSubLSC goes by the display order
// even at kMainEnd, so with the order on the inner message it still finds the loop. In the
// forbidden area neither does.
TEST_F(CursorTest, OwnerSubLSCOnlyBeforeAnElementWhileTheDrawingAlwaysLooks)
{
    auto chart = PlainChart();
    auto a = Inst(*chart, "ID1001");
    auto loop = Begin(*chart, LSCKind::SubChart);
    auto inner = Msg(*chart, a, a);
    End(*chart);
    chart->Cursor()->SetPositionKind(clsCursor::kForbiddenEnd);
    Msg(*chart, a, a);

    struct Row {
        int kind;
        bool insertOwner;
        bool drawnOwner;
    };
    const Row rows[] = {
        {clsCursor::kMainBefore, true, true},
        {clsCursor::kMainEnd, false, true},
        {clsCursor::kForbiddenEnd, false, false},
        {clsCursor::kForbiddenBefore, false, false},
    };
    for (const auto& row : rows) {
        auto cursor = chart->Cursor();
        cursor->SetPositionKind(row.kind);
        // IsForbidden depends on the kind just set. The order then names an existing element of
        // the matching list: 1 for the single forbidden message, 2 for the inner message, which
        // follows the loop's start.
        cursor->SetDisplayOrder(cursor->IsForbidden() ? 1 : inner->DisplayOrder());
        EXPECT_EQ(cursor->InsertOwnerSubLSC() == loop, row.insertOwner) << row.kind;
        EXPECT_EQ(cursor->OwnerSubLSC() == loop, row.drawnOwner) << row.kind;
    }
}

TEST_F(CursorTest, TheCursorFollowsInsertionsInEitherList)
{
    auto chart = Filled(3, 2);
    chart->Cursor()->SetPositionKind(clsCursor::kMainBefore);
    chart->Cursor()->SetDisplayOrder(2);

    // An insertion into an occupied forbidden slot moves the cursor too.
    auto forbidden = std::make_shared<repMessage>();
    forbidden->SetDisplayOrder(1);
    forbidden->SetPosition(1);
    // The cursor stands in the main list at 2, yet this insertion at forbidden slot 1 takes it to
    // 3.
    chart->AddForbidden(forbidden, false);
    EXPECT_EQ(chart->Cursor()->DisplayOrder(), 3);

    // Appending moves nothing.
    auto appended = std::make_shared<repMessage>();
    // The list now holds 3 elements, so this one gets order 4 and shifts no occupied slot.
    appended->SetDisplayOrder(chart->Forbiddens() + 1);
    chart->AddForbidden(appended, false);
    EXPECT_EQ(chart->Cursor()->DisplayOrder(), 3);
    EXPECT_EQ(chart->Cursor()->PositionKind(), clsCursor::kMainBefore);
}

} // namespace
} // namespace korrin::test
