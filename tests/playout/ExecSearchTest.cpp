// The execution utilities' searches: the chart messages an event can be
// matched with, the messages a chart can start with and the temporary
// charts' variables they leave, and the copies a search's clone becomes.
#include "ExecSearchTestSupport.h"

namespace korrin::test {
namespace {

TEST_F(ExecSearchTest, UnifiableMessagesFollowTheLifelineTheReceiverAndTheCut)
{
    auto first = Msg(*m_chart, m_ovenInst, m_lampInst, "a");
    auto toH1 = Msg(*m_chart, m_ovenInst, m_h1Inst, "a"); // another receiver
    auto again = Msg(*m_chart, m_ovenInst, m_lampInst, "a");
    auto other = Msg(*m_chart, m_ovenInst, m_lampInst, "b");
    auto cut = MainCut(*m_chart);
    const QString idFirst = QString::number(first->ID());
    const QString idAgain = QString::number(again->ID());
    const QString idOther = QString::number(other->ID());

    struct Row {
        const char* name;
        std::shared_ptr<repInstance> from;
        std::shared_ptr<repInstance> to;
        const char* label;
        int evnt;
        bool cutOnly;
        QStringList expected;
    };
    const std::vector<Row> rows = {
        {"whole lifeline", m_evOven, m_evLamp, "a", 1, false, {idFirst, idAgain}},
        {"next location only", m_evOven, m_evLamp, "a", 1, true, {idFirst}},
        {"a later message is not next", m_evOven, m_evLamp, "b", 1, true, {}},
        {"later message on the lifeline", m_evOven, m_evLamp, "b", 1, false, {idOther}},
        {"receive on the receiver's lifeline", m_evOven, m_evLamp, "a", 2, false, {idFirst, idAgain}},
        {"receive at the receiver's next location", m_evOven, m_evLamp, "a", 2, true, {idFirst}},
        {"receive of a later message, next only", m_evOven, m_evLamp, "b", 2, true, {}},
        {"unknown label", m_evOven, m_evLamp, "z", 1, false, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto event = Msg(*m_events, row.from, row.to, row.label);
        EXPECT_EQ(Ids(m_utils.FindUnifiableMsg(*m_chart, *event, row.evnt, nullptr, *cut, row.cutOnly, 1)),
                  row.expected);
    }
    (void)toH1;

    // Symbolic instances of the sender's class stand for an object without
    // a concrete instance; an object of no class and without instance has
    // no sender.
    auto symbolic = PlainChart();
    auto heaters = Inst(*symbolic, "ID3001"); // any Heater
    heaters->SetSymbolic(true);
    auto lamp = Inst(*symbolic, "ID1002");
    auto fromHeater = Msg(*symbolic, heaters, lamp, "h");
    auto fromLamp = Msg(*symbolic, lamp, lamp, "h");
    auto symbolicCut = MainCut(*symbolic);
    auto byH1 = Msg(*m_events, m_evH1, m_evLamp, "h");
    EXPECT_EQ(Ids(m_utils.FindUnifiableMsg(*symbolic, *byH1, 1, nullptr, *symbolicCut, false, 1)),
              QStringList{QString::number(fromHeater->ID())});
    auto byOven = Msg(*m_events, m_evOven, m_evLamp, "h");
    EXPECT_TRUE(m_utils.FindUnifiableMsg(*symbolic, *byOven, 1, nullptr, *symbolicCut, false, 1).empty());
    (void)fromLamp;
}

// A chart's copy enters all its variables in the table the symbol-table
// hook gives while the copy is made, asking for it once; the next copy
// asks again and uses the table given then.
TEST_F(ExecSearchTest, ACopyEntersItsVariablesInTheTableGivenWhenItIsMade)
{
    auto on = StateMsg(*m_chart, m_ovenInst, m_lampInst, QStringLiteral("On"));
    auto off = StateMsg(*m_chart, m_lampInst, m_ovenInst, QStringLiteral("Off"));
    ChartHooks& hooks = ChartHooks::Get();
    struct Restore {
        ChartHooks& hooks;
        std::function<repSymbolTable&()> previous;
        ~Restore() { hooks.SymbolTable = previous; }
    } restore{hooks, hooks.SymbolTable};
    repSymbolTable tables[2];
    int current = 0;
    int asked = 0;
    hooks.SymbolTable = [&]() -> repSymbolTable& {
        ++asked;
        return tables[current];
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        current = round;
        asked = 0;
        auto copy = m_chart->Clone(QStringLiteral("ID76%1").arg(round));
        ASSERT_TRUE(copy);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(tables[round].LSCVariables(copy->ID()).size(), 2u);
        EXPECT_FALSE(tables[1 - round].HasLSCVariables(copy->ID()));
        for (const auto& message : {on, off}) {
            auto copied = std::dynamic_pointer_cast<repMessage>(copy->GetElemByID(message->ID()));
            ASSERT_TRUE(copied && copied->VariableRef());
            EXPECT_EQ(copied->VariableRef()->Value(), message->VariableRef()->Value());
            EXPECT_EQ(tables[round].GetVariableByID(*copy, message->VariableRef()->ID()), copied->VariableRef());
        }
    }
    EXPECT_EQ(tables[0].Variables(), 2);
    EXPECT_EQ(tables[1].Variables(), 2);
}

TEST_F(ExecSearchTest, MinimalMessagesOwnTheirTemporaryChartsVariables)
{
    // Two candidates for the event: the first reachable from the start, the
    // second behind a hot condition that does not hold.
    auto first = StateMsg(*m_chart, m_ovenInst, m_lampInst, "1");
    CondAt(*m_chart, {Section(repCondSection::kFreeText, "FALSE")}, {m_ovenInst}, Temperature::Hot);
    StateMsg(*m_chart, m_ovenInst, m_lampInst, "1");
    auto event = StateMsg(*m_events, m_evOven, m_evLamp, "1");
    const int originals = VariablesOf(m_chart->ID());
    const int tableBefore = Table().Variables();

    // The live copy's own variables share the clones' chart ID.
    clsRunningCopies copies;
    m_utils.SetRunningCopies(&copies);
    const QString cloneID = copies.NewCopyLSCID();
    {
        auto records = m_utils.MinimalMsgInChart(*m_chart, *event, 1, nullptr);
        ASSERT_EQ(records.size(), 1u);
        const auto& record = records[0];
        ASSERT_TRUE(record->LSC());
        EXPECT_EQ(record->LSC()->ID(), cloneID);
        EXPECT_NE(record->LSC().get(), m_chart.get());
        ASSERT_TRUE(record->Message());
        EXPECT_EQ(record->Message()->ID(), first->ID());
        EXPECT_EQ(std::dynamic_pointer_cast<repMessage>(record->Message())->RootLSC(), record->LSC().get());
        const auto next = record->Cut()->GetInstanceNextLocation(*m_ovenInst);
        EXPECT_EQ(next->LSCElem(), record->Message());
        // No temporary variable is in the table, the failed candidate's
        // neither.
        EXPECT_EQ(VariablesOf(cloneID), 0);
        EXPECT_EQ(Table().Variables(), tableBefore);

        // A live copy cloned from the record under the same ID gets variables
        // of its own with the temporary chart's values, and keeps them when
        // the record is dropped.
        auto live = record->LSC()->Clone(cloneID);
        const auto liveVariables = Table().LSCVariables(cloneID);
        ASSERT_EQ(static_cast<int>(liveVariables.size()), originals);
        record->ReleaseVariables();
        EXPECT_EQ(Table().LSCVariables(cloneID), liveVariables);
        EXPECT_EQ(liveVariables[0]->Value(), "1");
        EXPECT_TRUE(liveVariables[0]->IsBound());
        records.clear();
        EXPECT_EQ(Table().LSCVariables(cloneID), liveVariables);
        Table().DeleteLSCVariables(*live);
    }
    EXPECT_EQ(VariablesOf(cloneID), 0);
    EXPECT_EQ(Table().Variables(), tableBefore);
    EXPECT_EQ(VariablesOf(m_chart->ID()), originals);
}

TEST_F(ExecSearchTest, WithEveryCopyNumberHeldTheSearchLeavesTheChartsOwnVariablesAlone)
{
    // With every copy number held, the search's clone takes the first copy
    // number, which play-out's own copy of its first chart holds: that
    // chart's variables are in the table under the clone's very ID.
    m_chart->SetID(QStringLiteral("ID6701"));
    auto first = StateMsg(*m_chart, m_ovenInst, m_lampInst, "1");
    auto second = StateMsg(*m_chart, m_lampInst, m_ovenInst, "2");
    auto event = StateMsg(*m_events, m_evOven, m_evLamp, "1");
    const auto originals = Table().LSCVariables(m_chart->ID());
    ASSERT_EQ(originals.size(), 2u);

    clsRunningCopies copies;
    for (int n = clsRunningCopies::kFirstCopyChart; n < clsRunningCopies::kFirstPlayedChart; ++n) {
        auto lsc = std::make_shared<repLSC>();
        lsc->InitSelf(n);
        auto held = std::make_shared<clsLSCCopy>();
        held->SetLSC(lsc);
        copies.AddCopy(held);
    }
    ASSERT_TRUE(copies.NewCopyLSCID().isEmpty());
    m_utils.SetRunningCopies(&copies);
    const int tableBefore = Table().Variables();
    {
        auto records = m_utils.MinimalMsgInChart(*m_chart, *event, 1, nullptr);
        ASSERT_EQ(records.size(), 1u);
        const auto clone = records[0]->LSC();
        ASSERT_TRUE(clone);
        ASSERT_NE(clone.get(), m_chart.get());
        // The clone's messages read variables of its own, not the chart's,
        // and the table gains none.
        for (const int element : {first->ID(), second->ID()}) {
            const auto message = std::dynamic_pointer_cast<repMessage>(clone->GetElemByID(element));
            ASSERT_TRUE(message && message->Variable());
            EXPECT_NE(message->Variable().get(), originals[0].get());
            EXPECT_NE(message->Variable().get(), originals[1].get());
        }
        EXPECT_EQ(Table().Variables(), tableBefore);
    }
    // The chart keeps its variables, with their values.
    EXPECT_EQ(Table().LSCVariables(m_chart->ID()), originals);
    EXPECT_EQ(originals[0]->Value(), "1");
    EXPECT_EQ(originals[1]->Value(), "2");
    m_utils.SetRunningCopies(nullptr);
}

TEST_F(ExecSearchTest, ALiveCopyTakesOverTheSearchCloneUnderItsOwnID)
{
    // Two messages, each with a bound variable of its own: the first starts
    // the chart.
    auto first = StateMsg(*m_chart, m_ovenInst, m_lampInst, "1");
    auto second = StateMsg(*m_chart, m_lampInst, m_ovenInst, "2");
    auto event = StateMsg(*m_events, m_evOven, m_evLamp, "1");
    const auto originals = Table().LSCVariables(m_chart->ID());
    ASSERT_EQ(originals.size(), 2u);
    Singletons::Get<mgrOptionsMgr>().Options().SetShowLSCCopyID(true);

    struct Row {
        const char* name;
        bool otherCopyFirst; // a copy opened between the search and the start
        bool tableHoldsID;   // the table already holds a variable of the copy's ID
        bool takenOver;      // the copy's chart is the search's clone
    };
    const Row rows[] = {
        {"the search's chart ID is still free", false, false, true},
        {"another copy took the search's chart ID", true, false, true},
        {"the table holds a variable of the copy's ID", false, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        clsRunningCopies copies;
        m_utils.SetRunningCopies(&copies);
        const int tableBefore = Table().Variables();
        auto records = m_utils.MinimalMsgInChart(*m_chart, *event, 1, nullptr);
        ASSERT_EQ(records.size(), 1u);
        const auto searched = records[0]->LSC();
        const QString searchID = searched->ID();
        std::shared_ptr<clsLSCCopy> other;
        if (row.otherCopyFirst) {
            other = std::make_shared<clsLSCCopy>();
            ASSERT_TRUE(other->InitSelf(*m_chart, copies.NewCopyLSCID(), nullptr));
            copies.AddCopy(other);
        }
        const QString id = copies.NewCopyLSCID();
        EXPECT_EQ(id == searchID, !row.otherCopyFirst);
        std::shared_ptr<repVariable> held;
        if (row.tableHoldsID) {
            held = std::make_shared<repVariable>(*originals[0]);
            held->SetLSCID(id);
            held->SetValue("7");
            Table().AddVariable(held);
        }

        const auto started = utlLocalStepHandler::StartCopy(records[0], copies);
        ASSERT_TRUE(started.copy);
        EXPECT_FALSE(records[0]);
        EXPECT_EQ(started.messageID, first->ID());
        const auto chart = started.copy->LSC();
        ASSERT_TRUE(chart);
        EXPECT_EQ(chart == searched, row.takenOver);
        // Not asked for, the message the copy starts with is not handed over.
        EXPECT_FALSE(started.message);
        EXPECT_EQ(chart->ID(), id);
        EXPECT_EQ(chart->OrigID(), m_chart->OrigID());
        EXPECT_EQ(chart->Name(), m_chart->Name() + "(" + id + ")");
        // The copy stands on its own chart before the first message.
        EXPECT_EQ(started.copy->Cut()->LSC(), chart.get());
        EXPECT_EQ(chart->Cut(), started.copy->Cut());
        const auto next = started.copy->Cut()->GetInstanceNextLocation(*chart->Instance(m_ovenInst->Position()));
        ASSERT_TRUE(next);
        EXPECT_EQ(next->LSCElem(), chart->GetElemByID(first->ID()));

        // The variables the copy's messages read are in the table under the
        // copy's ID with the chart's values (a variable the table already
        // held under the ID is read as before), none under the search's ID
        // when another copy took it, and they stay when the record is gone.
        const auto firstVar = std::dynamic_pointer_cast<repMessage>(chart->GetElemByID(first->ID()))->Variable();
        const auto secondVar = std::dynamic_pointer_cast<repMessage>(chart->GetElemByID(second->ID()))->Variable();
        ASSERT_TRUE(firstVar && secondVar);
        for (const auto& variable : {firstVar, secondVar}) {
            EXPECT_EQ(variable->LSCID(), id);
            EXPECT_TRUE(variable->IsBound());
            EXPECT_NE(variable, originals[0]);
            EXPECT_NE(variable, originals[1]);
        }
        if (held) {
            EXPECT_EQ(firstVar, held);
        } else {
            EXPECT_EQ(firstVar->Value(), "1");
        }
        EXPECT_EQ(secondVar->Value(), "2");
        const auto registered = Table().LSCVariables(id);
        EXPECT_EQ(registered, (std::vector<std::shared_ptr<repVariable>>{firstVar, secondVar}));
        if (row.otherCopyFirst) {
            EXPECT_EQ(Table().LSCVariables(searchID), Table().LSCVariables(other->LSC()->ID()));
        }
        records.clear();
        EXPECT_EQ(Table().LSCVariables(id), registered);

        Table().DeleteLSCVariables(*chart);
        if (other)
            Table().DeleteLSCVariables(*other->LSC());
        EXPECT_EQ(Table().Variables(), tableBefore);
    }
    Singletons::Get<mgrOptionsMgr>().Options().SetShowLSCCopyID(false);
}

// Asked for, the message a copy starts with comes with it exactly when the
// copy took the search's chart over, and is then the copy's own element of
// the message's ID; a copy cloned again (the table held variables of its
// ID) looks the message up in its new chart.
TEST_F(ExecSearchTest, ACopyStartsWithTheSearchsMessageOnlyOnTheChartItTookOver)
{
    auto first = StateMsg(*m_chart, m_ovenInst, m_lampInst, "1");
    StateMsg(*m_chart, m_lampInst, m_ovenInst, "2");
    auto event = StateMsg(*m_events, m_evOven, m_evLamp, "1");
    const auto originals = Table().LSCVariables(m_chart->ID());
    ASSERT_EQ(originals.size(), 2u);
    struct Row {
        const char* name;
        bool tableHoldsID; // the table already holds a variable of the copy's ID
        bool takenOver;    // the copy's chart is the search's clone
    };
    const Row rows[] = {
        {"the search's chart ID is free", false, true},
        {"the table holds a variable of the copy's ID", true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        clsRunningCopies copies;
        m_utils.SetRunningCopies(&copies);
        const int tableBefore = Table().Variables();
        auto records = m_utils.MinimalMsgInChart(*m_chart, *event, 1, nullptr);
        ASSERT_EQ(records.size(), 1u);
        const auto searched = records[0]->LSC();
        const QString id = copies.NewCopyLSCID();
        std::shared_ptr<repVariable> held;
        if (row.tableHoldsID) {
            held = std::make_shared<repVariable>(*originals[0]);
            held->SetLSCID(id);
            Table().AddVariable(held);
        }
        const auto started = utlLocalStepHandler::StartCopy(records[0], copies, true);
        ASSERT_TRUE(started.copy);
        const auto chart = started.copy->LSC();
        ASSERT_TRUE(chart);
        EXPECT_EQ(chart == searched, row.takenOver);
        if (row.takenOver) {
            ASSERT_TRUE(started.message);
            EXPECT_EQ(started.message, chart->GetElemByID(first->ID()));
            EXPECT_EQ(started.message->RootLSC(), chart.get());
        } else {
            EXPECT_FALSE(started.message);
        }
        Table().DeleteLSCVariables(*chart);
        EXPECT_EQ(Table().Variables(), tableBefore);
    }
}

// A record let go of is emptied as dropping it empties it, and comes back
// from Make as a new record would be.
TEST_F(ExecSearchTest, ARecycledRecordLetsGoOfAllItHeldAndComesBackNew)
{
    StateMsg(*m_chart, m_ovenInst, m_lampInst, "1");
    auto event = StateMsg(*m_events, m_evOven, m_evLamp, "1");
    clsRunningCopies copies;
    m_utils.SetRunningCopies(&copies);
    const int tableBefore = Table().Variables();
    auto records = m_utils.MinimalMsgInChart(*m_chart, *event, 1, nullptr);
    ASSERT_EQ(records.size(), 1u);
    std::unique_ptr<clsMinMessageData> record = std::move(records[0]);
    // The record's variables, entered in the table as a live copy's are.
    const std::vector<std::shared_ptr<repVariable>> owned = record->TakeVariables();
    ASSERT_FALSE(owned.empty());
    Table().AddVariables(owned);
    record->SetOwnedVariables(owned);
    record->SetSource(m_chart.get());
    record->SetCutInPlaceAt(record->CutPtr()->Version());
    const std::weak_ptr<repLSC> chart = record->LSC();
    const std::weak_ptr<clsLSCCut> cut = record->Cut();
    const std::weak_ptr<ILSCElement> message = record->Message();
    // The shares of each besides the record's are let go of elsewhere.
    const long chartShares = chart.use_count();
    const long cutShares = cut.use_count();
    const long messageShares = message.use_count();
    // Whatever records were let go of before are taken out first, so that
    // the one let go of here is the next handed out.
    std::vector<std::unique_ptr<clsMinMessageData>> before;
    for (int n = 0; n < 8; ++n)
        before.push_back(clsMinMessageData::Make());
    const clsMinMessageData* room = record.get();
    clsMinMessageData::Recycle(record);
    EXPECT_FALSE(record);
    struct Part {
        const char* name;
        std::function<bool(const clsMinMessageData&)> empty;
    };
    const Part parts[] = {
        {"chart", [&](const clsMinMessageData& r) { return !r.LSCPtr() && chart.use_count() < chartShares; }},
        {"cut", [&](const clsMinMessageData& r) { return !r.CutPtr() && cut.use_count() < cutShares; }},
        {"message", [&](const clsMinMessageData& r) { return !r.MessagePtr() && message.use_count() < messageShares; }},
        {"variables", [&](const clsMinMessageData& r) {
             auto left = const_cast<clsMinMessageData&>(r).TakeVariables();
             return left.empty() && Table().Variables() == tableBefore;
         }},
        {"source", [](const clsMinMessageData& r) { return !r.Source(); }},
        {"cut in place", [](const clsMinMessageData& r) { return r.CutInPlaceAt() == 0; }},
        {"owning all", [](const clsMinMessageData& r) { return !r.OwnsAllVariables(); }},
    };
    auto again = clsMinMessageData::Make();
    EXPECT_EQ(again.get(), room);
    for (const Part& part : parts) {
        SCOPED_TRACE(part.name);
        EXPECT_TRUE(part.empty(*again));
    }
    for (auto& kept : before)
        clsMinMessageData::Recycle(kept);
}

// A search asked to hand over its bindings gives the caller the clone it
// unified the one message it found with: the bindings unifying the event
// with that message in the context makes. It hands nothing over where that
// clone also met another candidate, where more than one message was found,
// or where a function term is unified (evaluated again, it might not give
// the same).
TEST_F(ExecSearchTest, ASearchHandsOverTheBindingsOfTheOneMessageItFound)
{
    auto fixed = Const("1");
    fixed->SetIsBound(true);
    auto first = PropMsg(*m_chart, m_ovenInst, m_lampInst, 1, fixed);
    auto label = Msg(*m_chart, m_ovenInst, m_lampInst, "b");
    auto again = PropMsg(*m_chart, m_ovenInst, m_lampInst, 1, Var("2"));
    auto cut = MainCut(*m_chart);
    auto free = Var("0", QString(), m_events.get());
    auto event = PropMsg(*m_events, m_evOven, m_evLamp, 1, free);
    auto other = Var("5", QString(), m_events.get());
    auto bLabel = Msg(*m_events, m_evOven, m_evLamp, "b");
    // The context holds a binding of another variable already.
    clsVarBindings context;
    context.AddBinding(other, QStringLiteral("7"));
    auto bindings = [](const clsVarBindings& unifier, const std::vector<std::shared_ptr<repVariable>>& variables) {
        QStringList out;
        out << QString::number(unifier.Bindings()) << QString::number(unifier.Connections());
        for (const auto& v : variables)
            out << (unifier.IsBoundInUnifier(*v) ? unifier.ValueOfVar(*v) : QStringLiteral("-"));
        return out.join(' ');
    };
    const std::vector<std::shared_ptr<repVariable>> variables = {free, other, again->Variable()};
    std::vector<std::shared_ptr<ILSCElement>> found;

    // The next message alone: handed over, as unifying again would make it.
    {
        clsVarBindings unified;
        unified.AddBinding(free, QStringLiteral("stale"));
        EXPECT_TRUE(m_utils.FindUnifiableMsg(*m_chart, *event, 1, &context, *cut, true, 1, found, &unified));
        EXPECT_EQ(Ids(found), QStringList{QString::number(first->ID())});
        auto again = context.Clone();
        ASSERT_TRUE(again->UnifyMessages(event.get(), first.get(), 1));
        EXPECT_EQ(bindings(unified, variables), bindings(*again, variables));
        EXPECT_EQ(bindings(unified, variables), QStringLiteral("2 0 1 7 -"));
        // The context is left as it was.
        EXPECT_EQ(bindings(context, variables), QStringLiteral("1 0 - 7 -"));
        // Without the unifier to hand over to, nothing is.
        EXPECT_FALSE(m_utils.FindUnifiableMsg(*m_chart, *event, 1, &context, *cut, true, 1, found));
        EXPECT_EQ(found.size(), 1u);
    }
    struct Row {
        const char* name;
        std::shared_ptr<repMessage> event;
        bool cutOnly;
        std::size_t found;
    };
    const Row rows[] = {
        // The whole lifeline: both property messages with the variable.
        {"two messages found", event, false, 2},
        // The label is the lifeline's second candidate: the first failed
        // on the same clone.
        {"after another candidate", bLabel, false, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        clsVarBindings unified;
        EXPECT_FALSE(
            m_utils.FindUnifiableMsg(*m_chart, *row.event, 1, &context, *cut, row.cutOnly, 1, found, &unified));
        EXPECT_EQ(found.size(), row.found);
        EXPECT_EQ(bindings(context, variables), QStringLiteral("1 0 - 7 -"));
    }
    (void)label;
    {
        SCOPED_TRACE("the last candidate after another");
        auto last = PlainChart();
        auto oven = Inst(*last, "ID1001");
        auto lamp = Inst(*last, "ID1002");
        auto value = Const("1", last.get());
        value->SetIsBound(true);
        PropMsg(*last, oven, lamp, 1, value);
        Msg(*last, oven, lamp, "b");
        clsVarBindings unified;
        EXPECT_FALSE(
            m_utils.FindUnifiableMsg(*last, *bLabel, 1, &context, *MainCut(*last), false, 1, found, &unified));
        EXPECT_EQ(found.size(), 1u);
    }
    {
        SCOPED_TRACE("a function term");
        auto termed = PlainChart();
        auto three = Const("3", termed.get());
        three->SetIsBound(true);
        auto message = PropMsg(*termed, Inst(*termed, "ID1001"), Inst(*termed, "ID1002"), 1, nullptr);
        message->SetFuncInfo(Term("f", three));
        clsVarBindings unified;
        EXPECT_FALSE(m_utils.FindUnifiableMsg(*termed, *event, 1, &context, *MainCut(*termed), true, 1, found,
                                              &unified));
        EXPECT_EQ(found.size(), 1u);
    }

    // Two symbolic lifelines of the class each find a message: nothing is
    // handed over, though each lifeline met one candidate alone.
    auto symbolic = PlainChart();
    auto heaters = Inst(*symbolic, "ID3001");
    heaters->SetSymbolic(true);
    auto others = Inst(*symbolic, "ID3001");
    others->SetSymbolic(true);
    auto lamp = Inst(*symbolic, "ID1002");
    Msg(*symbolic, heaters, lamp, "h");
    Msg(*symbolic, others, lamp, "h");
    auto symbolicCut = MainCut(*symbolic);
    auto byH1 = Msg(*m_events, m_evH1, m_evLamp, "h");
    clsVarBindings unified;
    EXPECT_FALSE(m_utils.FindUnifiableMsg(*symbolic, *byH1, 1, &context, *symbolicCut, true, 1, found, &unified));
    EXPECT_EQ(found.size(), 2u);
    // One symbolic lifeline finding one: handed over.
    auto single = PlainChart();
    auto one = Inst(*single, "ID3001");
    one->SetSymbolic(true);
    Msg(*single, one, Inst(*single, "ID1002"), "h");
    auto singleCut = MainCut(*single);
    EXPECT_TRUE(m_utils.FindUnifiableMsg(*single, *byH1, 1, &context, *singleCut, true, 1, found, &unified));
    EXPECT_EQ(found.size(), 1u);
    EXPECT_EQ(bindings(unified, variables), QStringLiteral("1 0 - 7 -"));
}

// The search's answer for a chart's own message at the cut is told without
// searching only where the search finds that message alone and unifying it
// with itself leaves the bindings as they are; every other case is left to
// the search. The answer follows the cut as it moves.
TEST_F(ExecSearchTest, AChartsOwnMessageIsToldFoundAloneOnlyWhereTheSearchFindsItSo)
{
    auto chart = PlainChart();
    auto oven = Inst(*chart, "ID1001");
    auto lamp = Inst(*chart, "ID1002");
    auto h1 = Inst(*chart, "ID2001");
    auto label = Msg(*chart, oven, lamp, "a");
    auto bound = StateMsg(*chart, oven, lamp, QStringLiteral("1"));
    auto free = PropMsg(*chart, oven, lamp, 1, Var(QStringLiteral("0"), QString(), chart.get()));
    auto call = CallMsg(*chart, oven, lamp, 1, {Const("1", chart.get()), Const("2", chart.get())});
    auto self = Msg(*chart, lamp, lamp, "s");
    auto synchronous = StateMsg(*chart, lamp, h1, QStringLiteral("2"));
    ASSERT_TRUE(synchronous->ToPropertyPtr());
    const_cast<repProperty*>(synchronous->ToPropertyPtr())->SetSynchronous(true);
    auto toH1 = Msg(*chart, oven, h1, "t");
    auto symbolic = PlainChart();
    auto heaters = Inst(*symbolic, "ID3001");
    heaters->SetSymbolic(true);
    auto byHeaters = Msg(*symbolic, heaters, Inst(*symbolic, "ID1002"), "h");
    auto symbolicCut = MainCut(*symbolic);
    // Two lifelines of one object: a message between them is a message to
    // itself though its ends are not the same lifeline.
    auto twin = PlainChart();
    auto twinned = Msg(*twin, Inst(*twin, "ID1002"), Inst(*twin, "ID1002"), "s");
    auto twinCut = MainCut(*twin);
    auto cut = MainCut(*chart);
    auto eventOfAnother = Msg(*m_events, m_evOven, m_evLamp, "a");

    auto other = Var(QStringLiteral("5"), QString(), m_events.get());
    clsVarBindings context;
    context.AddBinding(other, QStringLiteral("7"));
    auto bindings = [](const clsVarBindings& unifier) {
        return QStringLiteral("%1 %2").arg(unifier.Bindings()).arg(unifier.Connections());
    };
    struct Row {
        const char* name;
        std::shared_ptr<repLSC> chart;
        std::shared_ptr<clsLSCCut> cut;
        // The message the cut passes first (none: it stays where it is).
        std::shared_ptr<repMessage> passed;
        std::shared_ptr<repMessage> event;
        int evnt;
        utlExecUtils::KnownLifelines known;
        bool alone;
    };
    const Row rows[] = {
        {"a label next at the cut, sent", chart, cut, nullptr, label, 1, {1, 2}, true},
        {"received", chart, cut, nullptr, label, 2, {1, 2}, true},
        {"the lifelines not named", chart, cut, nullptr, label, 1, {0, 2}, false},
        {"the receiver's not named", chart, cut, nullptr, label, 1, {1, 0}, false},
        {"lifelines of other objects named", chart, cut, nullptr, label, 1, {2, 1}, false},
        {"an event of another chart", chart, cut, nullptr, eventOfAnother, 1, {1, 2}, false},
        {"a message beyond the next", chart, cut, nullptr, bound, 1, {1, 2}, false},
        {"a bound value once the cut passed the label", chart, cut, label, bound, 1, {1, 2}, true},
        {"the label once passed", chart, cut, nullptr, label, 1, {1, 2}, false},
        {"a free variable", chart, cut, bound, free, 1, {1, 2}, false},
        {"a method call", chart, cut, free, call, 1, {1, 2}, false},
        {"a message to itself", chart, cut, call, self, 1, {2, 2}, false},
        {"a synchronous property", chart, cut, self, synchronous, 1, {2, 3}, false},
        {"another receiver next", chart, cut, synchronous, toH1, 2, {1, 3}, true},
        {"a symbolic lifeline", symbolic, symbolicCut, nullptr, byHeaters, 1, {1, 2}, false},
        {"a message between two lifelines of one object", twin, twinCut, nullptr, twinned, 1, {1, 2}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.passed)
            row.cut->GoAfterElem(*row.passed);
        const repMessage* event = row.event.get();
        const bool alone = m_utils.FindsItselfAlone(*row.chart, *event, row.evnt, *row.cut, row.known);
        EXPECT_EQ(alone, row.alone);
        if (!alone)
            continue;
        // What the search finds, and what unifying it again makes.
        std::vector<std::shared_ptr<ILSCElement>> found;
        clsVarBindings unified;
        m_utils.FindUnifiableMsg(*row.chart, *event, row.evnt, &context, *row.cut, true, 1, found, &unified,
                                 row.known);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found.front().get(), static_cast<const ILSCElement*>(event));
        auto again = context.Clone();
        ASSERT_TRUE(again->UnifyMessages(event, event, 1));
        EXPECT_EQ(bindings(*again), bindings(context));
        EXPECT_EQ(bindings(context), QStringLiteral("1 0"));
    }
    // Why a free variable is left to the search: unifying its message with
    // itself connects the variable with itself.
    auto again = context.Clone();
    ASSERT_TRUE(again->UnifyMessages(free.get(), free.get(), 1));
    EXPECT_EQ(bindings(*again), QStringLiteral("1 1"));
}

TEST_F(ExecSearchTest, AChartStartsInsideItsPrechartOrAtItsMainChart)
{
    struct Row {
        const char* name;
        bool prechart;
        const char* conditionValue; // a hot condition on the lifeline before the message
        size_t records;
    };
    const Row rows[] = {
        {"no prechart, first element", false, nullptr, 1},
        {"prechart, first element", true, nullptr, 1},
        {"prechart behind a false hot condition", true, "FALSE", 0},
        {"prechart behind a true hot condition", true, "TRUE", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        auto chart = row.prechart ? NumberedChart(5) : PlainChart();
        auto oven = Inst(*chart, "ID1001");
        auto lamp = Inst(*chart, "ID1002");
        if (row.prechart) {
            chart->Cursor()->SetPositionKind(clsCursor::kMainBefore);
            chart->Cursor()->SetDisplayOrder(chart->PreChart()->ChartEnd()->DisplayOrder());
        }
        if (row.conditionValue)
            CondAt(*chart, {Section(repCondSection::kFreeText, row.conditionValue)}, {oven}, Temperature::Hot);
        auto msg = StateMsg(*chart, oven, lamp, "1");
        auto event = StateMsg(*m_events, m_evOven, m_evLamp, "1");
        const int tableBefore = Table().Variables();
        {
            auto records = m_utils.MinimalMsgInChart(*chart, *event, 1, nullptr);
            ASSERT_EQ(records.size(), row.records);
            if (!records.empty()) {
                const auto next = records[0]->Cut()->GetInstanceNextLocation(*oven);
                ASSERT_TRUE(next);
                EXPECT_EQ(next->LSCElem()->ID(), msg->ID());
            }
        }
        EXPECT_EQ(Table().Variables(), tableBefore); // no temporary variable is left
    }
}

} // namespace
} // namespace korrin::test
