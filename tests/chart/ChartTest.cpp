// The chart: identity, prechart, instances and columns, insertion into the
// element order, chart-local IDs, capacities and update events.
#include "ChartTestSupport.h"

#include "model/clsForbiddenHeader.h"
#include "model/repInstLocation.h"
#include "model/repRepository.h"

#include "application/repClock.h"
#include "application/repExtEnv.h"
#include "application/repUser.h"

#include <QDomDocument>
#include <QSignalSpy>

#include <functional>

namespace korrin::test {
namespace {

using ChartTest = ChartFixture;

TEST_F(ChartTest, InitSelfNumbersTheChartAndGivesItAPrechart)
{
    auto chart = std::make_shared<repLSC>();
    QSignalSpy updated(chart.get(), &repLSC::LSCUpdated);
    ASSERT_TRUE(chart->InitSelf(3));

    // The ID is built from the chart number, padded to three digits behind "ID6": 3 gives
    // "ID6003". Three digits hold numbers up to 999, which is why 1000 is the number refused in
    // the next test.
    EXPECT_EQ(chart->ID(), "ID6003");
    EXPECT_EQ(chart->OrigID(), "ID6003");
    EXPECT_EQ(chart->Name(), "LSC3");
    EXPECT_TRUE(chart->IsStrict());
    EXPECT_EQ(chart->TraceKind(), repLSC::kTraceExact);
    // Each entry reads kind, ID and row, as Order() writes them. The prechart (kind 9) takes ID 1
    // and row 1, and its end marker (kind 10) takes ID 2 and row 2. Order() also checks that each
    // element's display order equals its slot.
    EXPECT_EQ(Order(*chart), (QStringList{"9:1@1", "10:2@2"}));
    ASSERT_TRUE(chart->PreChart());
    EXPECT_EQ(chart->PreChart()->ChartEnd(), chart->Element(2));
    EXPECT_EQ(chart->Element(2)->OwnerSubLSC(), chart->PreChart());
    // One update comes from each of the two elements entered, the prechart and its end marker.
    // Adding a prechart to an existing chart raises the same two.
    EXPECT_EQ(updated.count(), 2);
}

TEST_F(ChartTest, InitSelfRefusesANumberOutsideTheIDScheme)
{
    auto chart = std::make_shared<repLSC>();
    EXPECT_FALSE(chart->InitSelf(1000));
    // A refusal leaves the chart as it was constructed: no ID is written and no prechart is begun,
    // so the number has to be checked before anything is stored.
    EXPECT_EQ(chart->ID(), "");
    EXPECT_EQ(chart->Elements(), 0);
    ASSERT_EQ(m_prompts->Records().size(), 1u);
    EXPECT_TRUE(m_prompts->Last().text.contains("1000"));
}

TEST_F(ChartTest, AddPreChartOnlyForAUniversalChartWithoutOne)
{
    // PlainChart() sets an ID without calling InitSelf, so this chart has no prechart and its mode
    // alone decides the outcome. The numbered chart below already holds a prechart and its end, so
    // its count must stay at 2 after another call.
    auto existential = PlainChart();
    existential->SetMode(repLSC::kExistential);
    existential->AddPreChart();
    EXPECT_EQ(existential->Elements(), 0);

    auto universal = NumberedChart(1);
    universal->AddPreChart();
    EXPECT_EQ(universal->Elements(), 2);
}

TEST_F(ChartTest, ModeCouplesParticipation)
{
    struct Row {
        int from;
        bool participating;
        int to;
        bool expected;
    };
    // Going from mode 1 to 2 turns participation on, and ending in mode 1 leaves it off whatever
    // was asked for. Setting mode 2 again is no change, so a flag cleared by hand in mode 2 stays
    // cleared.
    const Row rows[] = {
        {1, false, 2, true}, {2, false, 2, false}, {2, true, 2, true}, {2, true, 1, false}, {1, true, 1, false},
    };
    for (const auto& row : rows) {
        repLSC chart;
        chart.SetMode(row.from);
        // The flag has to be set between the two SetMode calls, because a change of mode writes it
        // as well. Set before the first call, it could be overwritten before the step under test.
        chart.SetParticipateInExecution(row.participating);
        chart.SetMode(row.to);
        EXPECT_EQ(chart.ParticipateInExecution(), row.expected) << row.from << "->" << row.to;
        EXPECT_EQ(chart.Mode(), row.to);
    }
}

// A chart nothing listens to skips raising its update; every way of
// listening (a spy, a slot, a functor, a later listener beside one gone)
// gets each update raised after it connected, the first one included.
TEST_F(ChartTest, EveryListenerGetsTheUpdatesRaisedOnceItListens)
{
    auto chart = PlainChart();
    chart->NotifyLSCUpdated();
    QSignalSpy spy(chart.get(), &repLSC::LSCUpdated);
    chart->NotifyLSCUpdated();
    EXPECT_EQ(spy.count(), 1);

    auto quiet = PlainChart();
    quiet->NotifyLSCUpdated();
    int heard = 0;
    {
        // The receiver is the connection's context object, so Qt drops the connection when it is
        // destroyed at the end of this block. The counter is declared outside because the lambda
        // holds it by reference and it is read again afterwards.
        QObject receiver;
        QObject::connect(quiet.get(), &repLSC::LSCUpdated, &receiver, [&heard] { ++heard; });
        quiet->NotifyLSCUpdated();
        EXPECT_EQ(heard, 1);
    }
    // The receiver is gone: nothing more reaches it, and a new listener
    // hears the next update.
    quiet->NotifyLSCUpdated();
    EXPECT_EQ(heard, 1);
    // The string-based SIGNAL form connects by signature rather than by member pointer, so a check
    // for listeners has to notice this kind of connection too.
    QSignalSpy later(quiet.get(), SIGNAL(LSCUpdated()));
    quiet->NotifyLSCUpdated();
    EXPECT_EQ(later.count(), 1);
    EXPECT_EQ(heard, 1);
}

TEST_F(ChartTest, InstancesKeepUserFirstAndEnvLast)
{
    auto chart = PlainChart();
    QSignalSpy updated(chart.get(), &repLSC::LSCUpdated);
    for (const char* id : {"ID1001", "ID0002", "ID1002", "ID0001"})
        ASSERT_TRUE(Inst(*chart, id));
    // ID0002 arrives second and is pushed right by ID1002, while ID0001 arrives last and still
    // goes to column 1. The two other objects keep the order in which they were added.
    EXPECT_EQ(Columns(*chart), (QStringList{"ID0001", "ID1001", "ID1002", "ID0002"}));
    EXPECT_EQ(updated.count(), 4);
}

TEST_F(ChartTest, AnExplicitColumnNeverPassesTheUserOrTheEnv)
{
    struct Row {
        int column;
        QStringList expected;
    };
    // The chart starts with four columns, so X may land in columns 2 to 4. Column 1 is raised to
    // 2, and 9 is lowered to 4, just ahead of ID0002. Zero, the default of Inst(), and negative
    // numbers mean no particular column and give 4 as well.
    const Row rows[] = {
        {1, {"ID0001", "X", "ID1001", "ID1002", "ID0002"}},
        {2, {"ID0001", "X", "ID1001", "ID1002", "ID0002"}},
        {3, {"ID0001", "ID1001", "X", "ID1002", "ID0002"}},
        {4, {"ID0001", "ID1001", "ID1002", "X", "ID0002"}},
        {9, {"ID0001", "ID1001", "ID1002", "X", "ID0002"}},
        {0, {"ID0001", "ID1001", "ID1002", "X", "ID0002"}},
        {-3, {"ID0001", "ID1001", "ID1002", "X", "ID0002"}},
    };
    for (const auto& row : rows) {
        auto chart = PlainChart();
        for (const char* id : {"ID0001", "ID1001", "ID1002", "ID0002"})
            Inst(*chart, id);
        Inst(*chart, "X", row.column);
        EXPECT_EQ(Columns(*chart), row.expected) << "column " << row.column;
    }
}

TEST_F(ChartTest, ASecondExactInstanceOfAnObjectIsRefused)
{
    auto chart = PlainChart();
    Inst(*chart, "ID1001");
    EXPECT_FALSE(Inst(*chart, "ID1001"));
    EXPECT_EQ(chart->Instances(), 1);
    ASSERT_EQ(m_prompts->Records().size(), 1u);
    EXPECT_EQ(m_prompts->Last().text, "This object is already in the LSC !");
    EXPECT_EQ(m_prompts->Last().title, "Illegal Operation");

    // The symbolic instance is built by hand because it must be marked before AddInstance, where
    // duplicates are checked. An exact and a symbolic instance of one object may then stand side
    // by side, and each lookup has to return its own sort.
    auto symbolic = std::make_shared<repInstance>();
    symbolic->InitSelf(*chart, "ID1001");
    symbolic->SetSymbolic(true);
    EXPECT_TRUE(chart->AddInstance(symbolic, 0));
    EXPECT_EQ(chart->Instances(), 2);
    EXPECT_EQ(chart->GetInstanceByAppObjID("ID1001"), chart->Instance(1));
    EXPECT_EQ(chart->GetSymbolicInstanceByAppObjID("ID1001"), symbolic);
}

TEST_F(ChartTest, RepositionInstanceMovesWithinUserAndEnv)
{
    struct Row {
        bool withEnv;
        const char* moved;
        int column;
        QStringList expected;
    };
    // Without the Env the fourth column holds C and the last column is open to a move. With it,
    // column 4 is closed, so A sent to 4 or 7 stops at 3. Rows that move ID0001 or ID0002 expect
    // the order to stay as it was.
    const Row rows[] = {
        {false, "A", 9, {"ID0001", "B", "C", "A"}},
        {false, "A", 1, {"ID0001", "A", "B", "C"}},
        {false, "C", 2, {"ID0001", "C", "A", "B"}},
        {false, "ID0001", 3, {"ID0001", "A", "B", "C"}},
        {true, "A", 4, {"ID0001", "A", "B", "ID0002"}},
        {true, "A", 7, {"ID0001", "A", "B", "ID0002"}},
        {true, "A", 3, {"ID0001", "B", "A", "ID0002"}},
        {true, "ID0002", 2, {"ID0001", "A", "B", "ID0002"}},
    };
    for (const auto& row : rows) {
        auto chart = PlainChart();
        for (const char* id : {"ID0001", "A", "B"})
            Inst(*chart, id);
        Inst(*chart, row.withEnv ? "ID0002" : "C");
        QSignalSpy updated(chart.get(), &repLSC::LSCUpdated);
        const QStringList before = Columns(*chart);
        chart->RepositionInstance(chart->GetInstanceByAppObjID(row.moved), row.column);
        const QStringList after = Columns(*chart);
        EXPECT_EQ(after, row.expected) << row.moved << " to " << row.column;
        // An update is due when the order really changed, not whenever a move was requested.
        // Moving A to column 1 is limited to column 2, where A already stands, so that row expects
        // no event.
        EXPECT_EQ(updated.count(), before == after ? 0 : 1) << row.moved << " to " << row.column;
    }
}

TEST_F(ChartTest, CapacitiesAreRefusedWithAMessage)
{
    auto chart = PlainChart();
    for (int i = 1; i <= repLSC::kMaxInstances; ++i)
        ASSERT_TRUE(Inst(*chart, QStringLiteral("ID1%1").arg(i, 3, 10, QLatin1Char('0'))));
    // ID1099 is not among the IDs ID1001 to ID1030 added by the loop, so this refusal comes from
    // the capacity and not from the check for duplicates.
    EXPECT_FALSE(Inst(*chart, "ID1099"));
    EXPECT_EQ(chart->Instances(), repLSC::kMaxInstances);
    EXPECT_TRUE(m_prompts->Last().text.contains("30 instances"));

    auto a = chart->Instance(1);
    for (int i = 1; i <= repLSC::kMaxElements; ++i)
        ASSERT_TRUE(Msg(*chart, a, a)) << i;
    EXPECT_EQ(chart->Elements(), repLSC::kMaxElements);
    auto extra = std::make_shared<repMessage>();
    extra->InitSelf(*chart, repMessage::kLabel, a, a, nullptr, "x");
    EXPECT_FALSE(chart->AddElement(extra, true));
    EXPECT_EQ(chart->Elements(), repLSC::kMaxElements);
    // Asking for a slot past the last element gives null, so callers can probe a display order
    // without comparing it with the count first.
    EXPECT_EQ(chart->Element(101), nullptr);
    EXPECT_TRUE(m_prompts->Last().text.contains("100 elements"));

    chart->MakeLarge();
    // The display order is taken again once the chart is large, so that the element refused a
    // moment ago enters at slot 101, directly after the hundred already there.
    extra->SetDisplayOrder(chart->GetNextDisplayOrder());
    EXPECT_TRUE(chart->AddElement(extra, true));
    EXPECT_EQ(chart->Element(101), extra);

    // With the cursor in the forbidden part, the messages that Msg() creates are marked forbidden
    // and go through AddForbidden. The chart is already large here, which shows that MakeLarge
    // leaves the limit of 30 forbidden elements in force.
    chart->Cursor()->SetPositionKind(clsCursor::kForbiddenEnd);
    for (int i = 1; i <= repLSC::kMaxForbiddens; ++i)
        ASSERT_TRUE(Msg(*chart, a, a)->Forbidden()) << i;
    auto forbidden = std::make_shared<repMessage>();
    forbidden->InitSelf(*chart, repMessage::kLabel, a, a, nullptr, "f");
    EXPECT_FALSE(chart->AddForbidden(forbidden, true));
    EXPECT_EQ(chart->Forbiddens(), repLSC::kMaxForbiddens);
    EXPECT_TRUE(m_prompts->Last().text.contains("30 forbidden elements"));
}

TEST_F(ChartTest, NewElementIDTakesElementsInstancesAndForbiddens)
{
    auto chart = PlainChart();
    {
        // The IDs are assigned by hand, as when a chart is read, and the scope closes before a new
        // one is requested. Instances keep their ID as a string and elements as an integer, yet
        // both draw on the same numbers.
        repLSC::LoadingScope loading(*chart);
        for (int id : {3, 7}) {
            auto inst = std::make_shared<repInstance>();
            inst->SetID(QString::number(id));
            inst->SetAppObjectID(QStringLiteral("ID100%1").arg(id));
            chart->AddInstance(inst, 0);
        }
        int d = 1;
        for (int id : {1, 2, 5}) {
            auto m = std::make_shared<repMessage>();
            m->SetID(id);
            m->SetDisplayOrder(d++);
            chart->AddElement(m, false);
        }
        auto f = std::make_shared<repMessage>();
        f->SetID(6);
        f->SetDisplayOrder(1);
        chart->AddForbidden(f, false);
    }
    // The new ID is one above the highest in use across all three lists: instances reach 7,
    // elements 5 and forbidden elements 6, which gives 8. The unused 4 is not handed out.
    EXPECT_EQ(chart->GetNewElemID(), 8);
    EXPECT_EQ(chart->GetElemByID(5), chart->Element(3));
    EXPECT_EQ(chart->GetForbiddenByID(6), chart->Forbidden(1));
    // Forbidden elements share the numbering but not the lookup: ID 6 is found by GetForbiddenByID
    // above and gives null here.
    EXPECT_EQ(chart->GetElemByID(6), nullptr);
    EXPECT_EQ(chart->GetInstanceByID(7), chart->Instance(2));
}

TEST_F(ChartTest, TheIDSpaceEndsAt32767)
{
    auto chart = PlainChart();
    auto inst = std::make_shared<repInstance>();
    inst->SetID(QString::number(repLSC::kMaxElemID));
    inst->SetAppObjectID("ID1001");
    chart->AddInstance(inst, 0);
    // Zero means that no ID is left, since the instance already holds the highest one.
    // AddNewInstance must test for it before adding anything, or it would enter an instance
    // without a valid ID.
    EXPECT_EQ(chart->GetNewElemID(), 0);
    EXPECT_EQ(Inst(*chart, "ID1002"), nullptr);
    EXPECT_EQ(chart->Instances(), 1);
    EXPECT_TRUE(m_prompts->Last().text.contains("no free element ID"));
}

TEST_F(ChartTest, InsertingIntoAnOccupiedDisplayOrderShiftsOrderRowsAndCursor)
{
    auto chart = PlainChart();
    auto a = Inst(*chart, "ID1001");
    auto b = Inst(*chart, "ID1002");
    for (int i = 0; i < 5; ++i)
        Msg(*chart, a, b);
    // The two instances hold IDs 1 and 2, so the messages start at 3. Their rows start at 2
    // because row 1 is kept for a prechart, even in a chart that has none.
    EXPECT_EQ(Order(*chart), (QStringList{"1:3@2", "1:4@3", "1:5@4", "1:6@5", "1:7@6"}));

    chart->Cursor()->SetPositionKind(clsCursor::kMainBefore);
    chart->Cursor()->SetDisplayOrder(3);
    auto inserted = Msg(*chart, a, b);
    // The new message, ID 8, takes slot 3 and row 4 from the message with ID 5. That one and those
    // after it move down by one slot and one row, and the two before it stay.
    EXPECT_EQ(Order(*chart), (QStringList{"1:3@2", "1:4@3", "1:8@4", "1:5@5", "1:6@6", "1:7@7"}));
    // The cursor moves from 3 to 4 and so still stands before the message with ID 5. A further
    // insertion would follow the one just made, which keeps a run of recorded messages in the
    // order they were played.
    EXPECT_EQ(chart->Cursor()->DisplayOrder(), 4);
    EXPECT_EQ(chart->Cursor()->PositionKind(), clsCursor::kMainBefore);
    EXPECT_EQ(inserted->OwnerSubLSC(), nullptr);

    // Appending at the end moves nothing.
    chart->Cursor()->SetPositionKind(clsCursor::kMainEnd);
    Msg(*chart, a, b);
    EXPECT_EQ(Order(*chart),
              (QStringList{"1:3@2", "1:4@3", "1:8@4", "1:5@5", "1:6@6", "1:7@7", "1:9@8"}));
    EXPECT_EQ(chart->Cursor()->DisplayOrder(), 4);
}

TEST_F(ChartTest, InsertingBeforeAnElementOfALoopJoinsTheLoopAndItsEnclosingConstructs)
{
    auto chart = PlainChart();
    auto a = Inst(*chart, "ID1001");
    auto b = Inst(*chart, "ID1002");
    auto c = Inst(*chart, "ID1003");
    auto ifThen = Begin(*chart, LSCKind::IfThen);
    auto loop = Begin(*chart, LSCKind::SubChart);
    auto inner = Msg(*chart, a, b);
    End(*chart);
    End(*chart);
    ASSERT_EQ(loop->Participants(), 2);
    ASSERT_EQ(ifThen->Participants(), 2);

    // Both constructs have ended, so the fixture's recording stack is empty and its hook names no
    // current construct. The owner must therefore come from the element the cursor stands before,
    // which lies in the loop.
    chart->Cursor()->SetPositionKind(clsCursor::kMainBefore);
    chart->Cursor()->SetDisplayOrder(inner->DisplayOrder());
    auto inserted = Msg(*chart, b, c);
    EXPECT_EQ(inserted->OwnerSubLSC(), loop);
    EXPECT_TRUE(loop->InstanceParticipates(*c));
    EXPECT_TRUE(ifThen->InstanceParticipates(*c));
    EXPECT_EQ(loop->Participants(), 3);
    // The new participant's line carries the constructs' locations too.
    EXPECT_TRUE(c->GetElementLocation(*loop));
    EXPECT_TRUE(c->GetElementLocation(*loop->ChartEnd()));
    EXPECT_TRUE(c->GetElementLocation(*ifThen));
    EXPECT_TRUE(c->GetElementLocation(*inserted));
}

TEST_F(ChartTest, AddPreChartStaysAtTheTopLevelWhenTheCursorIsInALoop)
{
    auto chart = PlainChart();
    chart->SetMode(repLSC::kExistential);
    auto a = Inst(*chart, "ID1001");
    Begin(*chart, LSCKind::SubChart);
    auto inner = Msg(*chart, a, a);
    End(*chart);
    const QStringList before = Order(*chart);
    ASSERT_EQ(before, (QStringList{"3:2@2", "1:3@3", "10:4@4"}));

    // The mode has to be universal before AddPreChart is called, because an existential chart
    // ignores the call.
    chart->SetMode(repLSC::kUniversal);
    chart->Cursor()->SetPositionKind(clsCursor::kMainBefore);
    chart->Cursor()->SetDisplayOrder(inner->DisplayOrder());
    QSignalSpy updated(chart.get(), &repLSC::LSCUpdated);
    chart->AddPreChart();

    auto prechart = chart->PreChart();
    ASSERT_TRUE(prechart);
    EXPECT_EQ(prechart->OwnerSubLSC(), nullptr);
    EXPECT_EQ(prechart->SubLSCLevel(), 1);
    // The prechart and its end take IDs 5 and 6 and slots 1 and 2, with rows to match. The loop,
    // its message and its end each move by two slots and two rows, and the cursor goes from 2 to 4
    // to stay before the same message.
    EXPECT_EQ(Order(*chart), (QStringList{"9:5@1", "10:6@2", "3:2@3", "1:3@4", "10:4@5"}));
    EXPECT_EQ(chart->Cursor()->DisplayOrder(), 4);
    EXPECT_EQ(updated.count(), 2);
}

TEST_F(ChartTest, RowsAfterAnInsertionMoveByTheInsertedElementsVerticalSpace)
{
    struct Row {
        const char* what;
        std::function<std::shared_ptr<ILSCElement>()> make;
        int space;
    };
    auto construct = [](int kind) {
        return [kind] {
            auto c = repSubLSC::New();
            c->SetKind(kind);
            return std::static_pointer_cast<ILSCElement>(c);
        };
    };
    const Row rows[] = {
        {"message", [] { return std::static_pointer_cast<ILSCElement>(std::make_shared<repMessage>()); }, 1},
        {"loop", construct(LSCKind::SubChart), 2},
        {"if-then", construct(LSCKind::IfThen), 1},
        {"else", construct(LSCKind::Else), 1},
        {"end marker", [] { return std::static_pointer_cast<ILSCElement>(std::make_shared<repSubChartEnd>()); }, 0},
    };
    for (const auto& row : rows) {
        auto chart = PlainChart();
        auto a = Inst(*chart, "ID1001");
        for (int i = 0; i < 3; ++i)
            Msg(*chart, a, a);
        auto element = row.make();
        // Slot and row are set by hand, so the cursor has no say. The messages stand on rows 2, 3
        // and 4, and the new element takes row 3 in slot 2. A loop needs two rows and sends the
        // later messages to 5 and 6, while an end marker needs none and leaves them in place.
        element->SetDisplayOrder(2);
        element->SetPosition(3);
        ASSERT_TRUE(chart->AddElement(element, false)) << row.what;
        EXPECT_EQ(chart->Element(2), element) << row.what;
        EXPECT_EQ(chart->Element(1)->Position(), 2) << row.what;
        EXPECT_EQ(chart->Element(3)->Position(), 3 + row.space) << row.what;
        EXPECT_EQ(chart->Element(4)->Position(), 4 + row.space) << row.what;
        EXPECT_EQ(chart->Elements(), 4) << row.what;
    }
}

TEST_F(ChartTest, NextPositionAtTheCursor)
{
    struct Row {
        int kind;
        int expected;
    };
    auto empty = PlainChart();
    for (const Row& row : {Row{LSCKind::PreChart, 1}, Row{LSCKind::Message, 2}, Row{LSCKind::Condition, 2}})
        EXPECT_EQ(empty->GetNextPosition(row.kind), row.expected) << "empty chart, kind " << row.kind;

    auto chart = PlainChart();
    auto a = Inst(*chart, "ID1001");
    for (int i = 0; i < 5; ++i)
        Msg(*chart, a, a);
    auto ifThen = Begin(*chart, LSCKind::IfThen);
    ASSERT_EQ(ifThen->Position(), 7);
    // The messages fill rows 2 to 6 and the open if-then begins on row 7. A condition or an else
    // is placed on that same row, whereas a message or a loop starts one row below it.
    for (const Row& row : {Row{LSCKind::Condition, 7}, Row{LSCKind::Message, 8}, Row{LSCKind::Else, 7},
                           Row{LSCKind::SubChart, 8}})
        EXPECT_EQ(chart->GetNextPosition(row.kind), row.expected) << "after an if-then, kind " << row.kind;

    // Closed, the if-then no longer keeps what comes next inside it.
    End(*chart);
    chart->Cursor()->SetPositionKind(clsCursor::kMainBefore);
    chart->Cursor()->SetDisplayOrder(1);
    EXPECT_EQ(chart->GetNextPosition(LSCKind::Message), 2);
    EXPECT_EQ(chart->GetNextDisplayOrder(), 1);
    chart->Cursor()->SetDisplayOrder(3);
    EXPECT_EQ(chart->GetNextPosition(LSCKind::Message), 4);
    EXPECT_EQ(chart->GetNextDisplayOrder(), 3);
}

TEST_F(ChartTest, LoadingFillsSlotsOutOfOrderWithoutMovingAnything)
{
    // A chart read from a file: the constructs first, at their display
    // orders, then the messages into the free slots between them.
    auto chart = PlainChart();
    repLSC::LoadingScope loading(*chart);
    auto a = std::make_shared<repInstance>();
    a->SetID("1");
    a->SetAppObjectID("ID1001");
    chart->AddInstance(a, 0);

    auto loop = repSubLSC::New();
    loop->SetRootLSC(chart.get());
    loop->SetKind(LSCKind::SubChart);
    loop->SetID(2);
    loop->SetDisplayOrder(2);
    loop->SetPosition(3);
    loop->ChartEnd()->SetID(3);
    loop->ChartEnd()->SetDisplayOrder(4);
    loop->ChartEnd()->SetPosition(5);
    ASSERT_TRUE(chart->AddElement(loop, false));
    ASSERT_TRUE(chart->AddElement(loop->ChartEnd(), false));
    EXPECT_EQ(chart->GetSubLSCByID(2), loop); // found beyond the count

    int id = 4;
    // The slots are filled from the back: ID 4 goes to slot 5, ID 5 to slot 3 and ID 6 to slot 1.
    // Each slot is still free, so nothing has to make room and the rows that were set stay as they
    // are.
    for (int d : {5, 3, 1}) {
        auto m = std::make_shared<repMessage>();
        m->SetID(id++);
        m->SetDisplayOrder(d);
        m->SetPosition(d + 1);
        m->SetFromInst(a);
        m->SetToInst(a);
        ASSERT_TRUE(chart->AddElement(m, false));
    }
    // Order() is called once the five slots are filled, because it walks from 1 to the element
    // count and would report gaps before that.
    EXPECT_EQ(Order(*chart), (QStringList{"1:6@2", "3:2@3", "1:5@4", "10:3@5", "1:4@6"}));
    EXPECT_EQ(chart->Cursor()->DisplayOrder(), 0);
    EXPECT_EQ(a->Locations(), 0); // elements put no locations while loading
}

TEST_F(ChartTest, InsertingIntoARunNeverOverwritesALaterSlot)
{
    // Slots 1 and 3 filled, 2 free: an insertion at 1 moves only the run
    // starting at 1.
    auto chart = PlainChart();
    repLSC::LoadingScope loading(*chart);
    std::vector<std::shared_ptr<repMessage>> messages;
    for (int d : {1, 3, 1}) {
        auto m = std::make_shared<repMessage>();
        m->SetID(static_cast<int>(messages.size()) + 1);
        m->SetDisplayOrder(d);
        ASSERT_TRUE(chart->AddElement(m, false));
        messages.push_back(m);
    }
    // The third message enters at slot 1 and pushes the first into the free slot 2, where the
    // shift ends. The message in slot 3 must keep its display order, since during loading that
    // order comes from the saved chart.
    EXPECT_EQ(chart->Element(1), messages[2]);
    EXPECT_EQ(chart->Element(2), messages[0]);
    EXPECT_EQ(chart->Element(3), messages[1]);
    EXPECT_EQ(messages[0]->DisplayOrder(), 2);
    EXPECT_EQ(messages[1]->DisplayOrder(), 3);
}

TEST_F(ChartTest, AnElementOutsideTheListIsRefused)
{
    auto chart = PlainChart();
    auto m = std::make_shared<repMessage>();
    // Slots count from 1, so 0 and -1 lie before the list, and 101 lies one past the capacity of a
    // chart that was not made large. The order has to be checked before it is used as an index.
    for (int d : {0, -1, 101}) {
        m->SetDisplayOrder(d);
        EXPECT_FALSE(chart->AddElement(m, true)) << d;
    }
    EXPECT_EQ(chart->Elements(), 0);
}

TEST_F(ChartTest, SubLSCLookupReachesBeyondDisplayOrder100InALargeChart)
{
    // Constructs past display order 100 of a large chart are found, so their
    // contents keep their enclosing construct when the chart is read back or
    // copied.
    auto chart = PlainChart();
    chart->MakeLarge();
    auto a = Inst(*chart, "ID1001");
    for (int i = 0; i < 100; ++i)
        Msg(*chart, a, a);
    auto loop = Begin(*chart, LSCKind::SubChart);
    auto inside = Msg(*chart, a, a);
    End(*chart);
    EXPECT_EQ(loop->DisplayOrder(), 101);
    EXPECT_EQ(chart->GetSubLSCByID(loop->ID()), loop);
    EXPECT_EQ(chart->GetElemByID(loop->ID()), loop);
    ASSERT_EQ(inside->OwnerSubLSC(), loop);

    QDomDocument doc;
    const QDomElement saved = chart->SaveXML(doc);
    auto read = std::make_shared<repLSC>();
    ASSERT_EQ(read->LoadXML(saved, ReadApp(), ReadAssumptions()), "");
    auto readInside = read->GetElemByID(inside->ID());
    ASSERT_TRUE(readInside);
    ASSERT_TRUE(readInside->OwnerSubLSC());
    // The chart that was read owns objects of its own, so the constructs are compared by ID and
    // not by pointer.
    EXPECT_EQ(readInside->OwnerSubLSC()->ID(), loop->ID());

    auto copy = chart->Clone(QStringLiteral("ID6050"));
    ASSERT_TRUE(copy->GetElemByID(inside->ID())->OwnerSubLSC());
    // Both sides are looked up in the copy, so an owner still pointing into the source chart would
    // fail here. Each element of a clone must refer to the clone's own construct.
    EXPECT_EQ(copy->GetElemByID(inside->ID())->OwnerSubLSC(), copy->GetSubLSCByID(loop->ID()));
}

TEST_F(ChartTest, ForbiddenElementsHaveTheirOwnListAndRows)
{
    auto chart = NumberedChart(2);
    auto a = Inst(*chart, "ID1001");
    auto b = Inst(*chart, "ID1002");
    chart->Cursor()->SetPositionKind(clsCursor::kMainEnd);
    Msg(*chart, a, b);
    chart->Cursor()->SetPositionKind(clsCursor::kForbiddenEnd);
    auto f1 = Msg(*chart, a, b, "f1");
    auto f2 = Msg(*chart, b, a, "f2");
    EXPECT_TRUE(f1->Forbidden());
    EXPECT_EQ(chart->Elements(), 3);
    EXPECT_EQ(chart->Forbiddens(), 2);
    EXPECT_EQ(f1->DisplayOrder(), 1);
    EXPECT_EQ(f1->Position(), 1);
    EXPECT_EQ(f2->Position(), 2);
    // A forbidden element's row counts from 1 within its own part, and the header's row is added
    // for its place in the whole diagram. f2 on row 2 therefore appears two rows below the header.
    EXPECT_EQ(f2->ForbiddenPosition(), chart->ForbiddenHeader()->Position() + 2);
    EXPECT_EQ(f2->DisplayPosition(), f2->ForbiddenPosition());
    EXPECT_EQ(a->GetElementLocation(*f1), nullptr); // forbidden elements have no locations

    chart->Cursor()->SetPositionKind(clsCursor::kForbiddenBefore);
    chart->Cursor()->SetDisplayOrder(1);
    auto f0 = Msg(*chart, a, a, "f0");
    EXPECT_EQ(chart->Forbidden(1), f0);
    EXPECT_EQ(chart->Forbidden(2), f1);
    EXPECT_EQ(f1->DisplayOrder(), 2);
    EXPECT_EQ(f1->Position(), 2);
    EXPECT_EQ(f2->Position(), 3);
    EXPECT_EQ(chart->Cursor()->DisplayOrder(), 2);
    EXPECT_EQ(chart->GetForbiddenByID(f0->ID()), f0);

    // The prechart test answers False while the cursor is forbidden.
    EXPECT_FALSE(chart->IsInPreChart(1));
    chart->Cursor()->SetPositionKind(clsCursor::kMainEnd);
    // The end marker in slot 2 still counts as part of the prechart, and slot 3 is the first one
    // outside it. The cursor goes back to the main part first, because the answer depends on it.
    EXPECT_TRUE(chart->IsInPreChart(2));
    EXPECT_FALSE(chart->IsInPreChart(3));
}

TEST_F(ChartTest, UpdateEventsExactlyWhenAsked)
{
    auto chart = PlainChart();
    auto a = Inst(*chart, "ID1001");
    QSignalSpy updated(chart.get(), &repLSC::LSCUpdated);
    QSignalSpy centered(chart.get(), &repLSC::LSCCentered);

    // These messages are built by hand because Msg() always asks for an update. The second
    // argument of AddElement decides whether the event is raised, which lets a caller add several
    // elements and announce them once.
    auto quiet = std::make_shared<repMessage>();
    quiet->InitSelf(*chart, repMessage::kLabel, a, a, nullptr, "q");
    chart->AddElement(quiet, false);
    EXPECT_EQ(updated.count(), 0);
    auto loud = std::make_shared<repMessage>();
    loud->InitSelf(*chart, repMessage::kLabel, a, a, nullptr, "l");
    chart->AddElement(loud, true);
    EXPECT_EQ(updated.count(), 1);
    chart->NotifyLSCUpdated();
    chart->mSelectionMgr_SelectionUpdated();
    EXPECT_EQ(updated.count(), 3);
    chart->RepositionInstance(a, 1); // no move, no event
    EXPECT_EQ(updated.count(), 3);

    chart->CenterLSCDiagram(120, -40);
    ASSERT_EQ(centered.count(), 1);
    EXPECT_EQ(centered.at(0).at(0).toInt(), 120);
    EXPECT_EQ(centered.at(0).at(1).toInt(), -40);
    EXPECT_EQ(updated.count(), 3);

    {
        repLSC::LoadingScope loading(*chart);
        auto inst = std::make_shared<repInstance>();
        inst->SetID("50");
        inst->SetAppObjectID("ID1050");
        // AddInstance raises an update by itself, with no argument to turn it off, so here the
        // loading scope is what keeps it silent.
        chart->AddInstance(inst, 0);
    }
    EXPECT_EQ(updated.count(), 3);
}

TEST_F(ChartTest, AddInstanceIfMissingAsksWhenTheOptionIsOnUnderATestHook)
{
    auto chart = PlainChart();
    Inst(*chart, "ID0001");
    auto& hooks = ChartHooks::Get();

    // The User already has an instance.
    auto& repo = Singletons::Get<repRepository>();
    EXPECT_TRUE(chart->AddInstanceIfMissing(*repo.User()));
    EXPECT_EQ(chart->Instances(), 1);
    EXPECT_TRUE(m_prompts->Records().empty());

    hooks.AskBeforeAddInstance = [] { return true; };
    // The answer is queued before the call because the prompt is answered during it. A No makes
    // the call return false and leaves the chart without the Env.
    m_prompts->Enqueue(MsgResult::No);
    EXPECT_FALSE(chart->AddInstanceIfMissing(*repo.Env()));
    EXPECT_EQ(chart->Instances(), 1);
    ASSERT_EQ(m_prompts->Records().size(), 1u);
    EXPECT_EQ(m_prompts->Last().text, "Instance ENV does not exist in the LSC. Would you like to add it ?");
    EXPECT_EQ(m_prompts->Last().buttons, MsgButtons::YesNo);

    m_prompts->Enqueue(MsgResult::Yes);
    EXPECT_TRUE(chart->AddInstanceIfMissing(*repo.Env()));
    EXPECT_EQ(Columns(*chart), (QStringList{"ID0001", "ID0002"}));

    hooks.AskBeforeAddInstance = [] { return false; };
    // With the hook answering false the instance is added without a prompt, so the count of
    // records stays at 2. The Clock is placed before the Env, which keeps the last column.
    EXPECT_TRUE(chart->AddInstanceIfMissing(*repo.Clock()));
    EXPECT_EQ(Columns(*chart), (QStringList{"ID0001", "ID0003", "ID0002"}));
    EXPECT_EQ(m_prompts->Records().size(), 2u);
}

TEST_F(ChartTest, InstancesKeepTheirLocationsSorted)
{
    auto chart = PlainChart();
    auto a = Inst(*chart, "ID1001");
    ASSERT_EQ(a->Locations(), 3);
    struct Expected {
        int kind;
        int temperature;
        int displayOrder;
    };
    // The display orders -1 and 1000 keep the first and last locations outside the slots this
    // chart can fill, so locations of elements sort between them.
    const Expected defaults[] = {{1, 2, -1}, {2, 1, 1}, {4, 1, 1000}};
    for (int i = 1; i <= 3; ++i) {
        auto location = a->Location(i);
        EXPECT_EQ(location->Order(), i);
        EXPECT_EQ(location->LocationKind(), defaults[i - 1].kind);
        EXPECT_EQ(location->Temperature(), defaults[i - 1].temperature);
        EXPECT_EQ(location->DisplayOrder(), defaults[i - 1].displayOrder);
    }

    auto m1 = Msg(*chart, a, a);
    auto m2 = Msg(*chart, a, a);
    chart->Cursor()->SetPositionKind(clsCursor::kMainBefore);
    chart->Cursor()->SetDisplayOrder(1);
    auto m0 = Msg(*chart, a, a); // self message: one location
    ASSERT_EQ(a->Locations(), 6);
    QList<int> orders;
    for (int i = 1; i <= a->Locations(); ++i) {
        EXPECT_EQ(a->Location(i)->Order(), i);
        orders << a->Location(i)->DisplayOrder();
    }
    // Inserting m0 at slot 1 moves m1 to 2 and m2 to 3, and their locations follow. Two locations
    // then share display order 1, and the end of the prechart must come ahead of m0, as the next
    // two checks confirm.
    EXPECT_EQ(orders, (QList<int>{-1, 1, 1, 2, 3, 1000}));
    EXPECT_EQ(a->Location(2)->LocationKind(), repInstLocation::kPreChartEnd);
    EXPECT_EQ(a->GetElementLocation(*m0), a->Location(3));

    EXPECT_TRUE(a->AddLocation(m1)); // already there: nothing
    EXPECT_EQ(a->Locations(), 6);
    a->DeleteLocation(*m1);
    EXPECT_EQ(a->Locations(), 5);
    EXPECT_EQ(a->GetElementLocation(*m1), nullptr);
    // m1 held the fourth place, so m2 moves up from fifth to fourth and its Order is rewritten to
    // match. Order must stay equal to the place in the list after each removal.
    EXPECT_EQ(a->Location(4)->LSCElem(), m2);
    EXPECT_EQ(a->Location(4)->Order(), 4);
    a->DeleteLocation(*m1); // none left: nothing
    EXPECT_EQ(a->Locations(), 5);
}

TEST_F(ChartTest, LocationDrawingIDsStayDistinctForLargeInstanceIDs)
{
    auto chart = PlainChart();
    auto inst = std::make_shared<repInstance>();
    inst->InitSelf(*chart, "ID1001");
    inst->SetID("400");
    // The drawing ID is the instance ID times 100 plus the location's order: 400 and 3 give 40003,
    // and 5 and 3 give 503. The locations existed before SetID was called, so the value has to
    // follow the instance's current ID.
    EXPECT_EQ(inst->Location(3)->ID(), 40003);
    inst->SetID("5");
    EXPECT_EQ(inst->Location(3)->ID(), 503);
    EXPECT_EQ(inst->Location(1)->GrpKind(), GrpKind::InstanceLocation);
}

TEST_F(ChartTest, LocationColdHotOptionFollowsThePrechart)
{
    auto chart = NumberedChart(1);
    auto a = Inst(*chart, "ID1001");
    chart->Cursor()->SetPositionKind(clsCursor::kMainBefore);
    // Slot 2 holds the end marker of the prechart, so a message inserted before it falls inside
    // the prechart. The next one is appended after the marker and belongs to the main part.
    chart->Cursor()->SetDisplayOrder(2);
    auto inPre = Msg(*chart, a, a);
    chart->Cursor()->SetPositionKind(clsCursor::kMainEnd);
    auto inMain = Msg(*chart, a, a);
    EXPECT_EQ(a->GetElementLocation(*inPre)->Temperature(), Temperature::Cold);
    EXPECT_FALSE(a->GetElementLocation(*inPre)->SupportMenuOption(MenuOption::ColdAndHot));
    EXPECT_TRUE(a->GetElementLocation(*inMain)->SupportMenuOption(MenuOption::ColdAndHot));
    EXPECT_FALSE(a->Location(a->Locations())->SupportMenuOption(MenuOption::ColdAndHot)); // the end
    EXPECT_FALSE(a->GetElementLocation(*inMain)->SupportMenuOption(MenuOption::Delete));
}

} // namespace
} // namespace korrin::test
