// The unifier: policies, bindings and connections, function terms, method
// parameters, instances, the Clock, forbidden messages and the questions
// for free variables.
#include "PrimitivesTestSupport.h"

#include "playout/clsVarBindings.h"
#include "playout/clsVarConnection.h"

#include "application/repFunctionInfo.h"

namespace korrin::test {
namespace {

// Checks how an event of a played chart is matched with a message of the chart under test and what
// the match leaves in the unifier. Events are drawn in m_played and chart messages in m_chart;
// Unify wraps two variables in such a pair and passes it on. A match collects bindings of
// variables to values, and connections between variables that are both still free, so that a later
// value reaches the whole group. The variables themselves stay as they are until
// ApplyUnifierOnSymTab writes the bindings into them, so tests read ValueOfVar before that call
// and Value after it.
class VarBindingsTest : public PrimitivesFixture {
protected:
    void SetUp() override
    {
        PrimitivesFixture::SetUp();
        m_played = PlainChart();
        // Variables are told apart by chart ID and variable ID, so the played chart needs an ID of
        // its own before variables are made in it; otherwise an event's variable could pass for
        // one of the chart under test.
        m_played->SetID("ID6999");
        m_pOven = Inst(*m_played, "ID1001");
        m_pLamp = Inst(*m_played, "ID1002");
        m_pH1 = Inst(*m_played, "ID2001");
        m_pClock = Inst(*m_played, "ID0003");
        m_pUser = Inst(*m_played, kUserID, 1);
    }

    // A variable of the played chart holding a known value.
    std::shared_ptr<repVariable> Known(const QString& value)
    {
        auto v = Var(value, QString(), m_played.get());
        v->SetIsBound(true);
        return v;
    }
    // A free variable of the chart under test.
    std::shared_ptr<repVariable> Free(const QString& name = QString())
    {
        // The "0" is only the value the variable starts with. It stays unbound, so matching must
        // not treat the 0 as known.
        return Var("0", name);
    }
    // An event Lamp -> Oven setting Power, and the chart's message doing the
    // same, carrying the given values.
    std::shared_ptr<repMessage> Event(const std::shared_ptr<repVariable>& value)
    {
        return PropMsg(*m_played, m_pLamp, m_pOven, 2, value);
    }
    // A null value is allowed and gives a message with neither a variable nor a function, which
    // the internal error test needs.
    std::shared_ptr<repMessage> ChartMsg(const std::shared_ptr<repVariable>& value)
    {
        return PropMsg(*m_chart, m_lampInst, m_ovenInst, 2, value, true);
    }
    // The event's value comes first and the chart's second, and the order counts: a new connection
    // lists the event's variable first. Both messages are made anew on each call, so whatever
    // carries over from one call to the next hangs on the variables and the unifier, not on the
    // messages.
    bool Unify(clsVarBindings& unifier, const std::shared_ptr<repVariable>& a, const std::shared_ptr<repVariable>& b,
               int policy = clsVarBindings::kBind)
    {
        return unifier.UnifyMessages(Event(a).get(), ChartMsg(b).get(), policy);
    }
    // Connections count their variables from 1. The names keep the connection's order, so
    // comparing the lists also checks the order in which groups were joined.
    static QStringList Names(const clsVarConnection& connection)
    {
        QStringList names;
        for (int i = 1; i <= connection.Variables(); ++i)
            names << connection.Variable(i)->Name();
        return names;
    }
    // The term's value is simply that of its one parameter, so a test can tell from the result
    // which value the parameter had when the term was evaluated.
    static std::shared_ptr<repFunctionInfo> Identity(const std::shared_ptr<repVariable>& param)
    {
        auto term = std::make_shared<repFunctionInfo>();
        term->SetFuncKind(repFunctionInfo::kIdentity);
        term->SetParams(1);
        term->SetParam(1, param);
        return term;
    }

    std::shared_ptr<repLSC> m_played;
    // These stand for the same objects as the fixture's instances in m_chart but belong to the
    // played chart, so a match between the two has to go by object and not by instance.
    std::shared_ptr<repInstance> m_pOven, m_pLamp, m_pH1, m_pClock, m_pUser;
};

TEST_F(VarBindingsTest, PoliciesDecideWhatAFreeOrKnownChartValueMatches)
{
    // The event sets Power to 5 (bound); the chart's variable X1 is free,
    // or bound to 6 or 5.
    struct Row {
        std::optional<QString> chartValue; // nullopt: free
        int policy;
        bool matches;
        QString valueAfter;
        bool boundAfter;
    };
    // For a known 5 against a free X1, binding matches and later writes 5, comparing fails because
    // X1 has no value to compare, and structure only matches but leaves X1 free with its 0.
    // Against a bound 6 only structure only matches, since it does not look at values.
    const Row rows[] = {
        {std::nullopt, clsVarBindings::kBind, true, "5", true},
        {std::nullopt, clsVarBindings::kCompareOnly, false, "0", false},
        {std::nullopt, clsVarBindings::kStructureOnly, true, "0", false},
        {QString("6"), clsVarBindings::kBind, false, "6", true},
        {QString("6"), clsVarBindings::kCompareOnly, false, "6", true},
        {QString("6"), clsVarBindings::kStructureOnly, true, "6", true},
        {QString("5"), clsVarBindings::kBind, true, "5", true},
        {QString("5"), clsVarBindings::kCompareOnly, true, "5", true},
        {QString("5.0"), clsVarBindings::kBind, false, "5.0", true}, // values compare as exact texts
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.chartValue.value_or("free").toStdString() + " policy " + std::to_string(row.policy));
        auto x1 = Free("X1");
        if (row.chartValue) {
            x1->SetValue(*row.chartValue);
            x1->SetIsBound(true);
        }
        clsVarBindings unifier;
        EXPECT_EQ(Unify(unifier, Known("5"), x1, row.policy), row.matches);
        // Committing also follows the failed matches, to show that a refused pair leaves no
        // binding behind that would change X1 here.
        unifier.ApplyUnifierOnSymTab();
        EXPECT_EQ(x1->Value(), row.valueAfter);
        EXPECT_EQ(x1->IsBound(), row.boundAfter);
    }

    // A free event value takes the chart's known value under policy 1.
    clsVarBindings unifier;
    auto eventValue = Var("0", "E", m_played.get());
    auto x2 = Free("X2");
    x2->SetValue("8");
    x2->SetIsBound(true);
    // The binding goes the other way this time: the event's E is free and the chart's X2 holds 8.
    // Nothing is committed, so the 8 is read from the unifier.
    EXPECT_TRUE(Unify(unifier, eventValue, x2));
    EXPECT_EQ(unifier.ValueOfVar(*eventValue), "8");
}

TEST_F(VarBindingsTest, VariablesAreIdentifiedByChartAndIDNotByObject)
{
    clsVarBindings unifier;
    auto x = Free("X");
    // An unknown variable gives an empty text and not an error, so only IsBoundInUnifier can tell
    // it from one bound to an empty value.
    EXPECT_EQ(unifier.ValueOfVar(*x), "");
    EXPECT_FALSE(unifier.IsBoundInUnifier(*x));
    ASSERT_TRUE(Unify(unifier, Known("5"), x));

    // This is a separate object with no name or value, only the two IDs of X, and it still finds
    // the 5 bound through X. The next one differs in the chart ID alone and finds nothing.
    repVariable sameKey;
    sameKey.SetLSCID(x->LSCID());
    sameKey.SetID(x->ID());
    repVariable cloneOfIt; // a chart copy's variable: same ID, other chart
    cloneOfIt.SetLSCID("ID6701");
    cloneOfIt.SetID(x->ID());
    EXPECT_TRUE(unifier.IsBoundInUnifier(sameKey));
    EXPECT_EQ(unifier.ValueOfVar(sameKey), "5");
    EXPECT_FALSE(unifier.IsBoundInUnifier(cloneOfIt));

    // The known value is the first binding; committing keeps the later one.
    unifier.AddBinding(x, "7");
    EXPECT_EQ(unifier.ValueOfVar(*x), "5");
    unifier.ApplyUnifierOnSymTab();
    EXPECT_EQ(x->Value(), "7");
    EXPECT_TRUE(x->IsBound());
    unifier.Clean();
    EXPECT_EQ(unifier.Bindings(), 0);
    EXPECT_EQ(unifier.Connections(), 0);
}

TEST_F(VarBindingsTest, FreeVariablesAreConnectedAndBoundTogether)
{
    clsVarBindings unifier;
    auto eventFree = Var("0", "E", m_played.get());
    auto x = Free("X");
    // With both sides free there is no value to bind, so the match succeeds by connecting E and X,
    // and both still count as unbound.
    ASSERT_TRUE(Unify(unifier, eventFree, x));
    ASSERT_EQ(unifier.Connections(), 1);
    EXPECT_EQ(Names(*unifier.Connection(1)), (QStringList{"E", "X"}));
    EXPECT_FALSE(unifier.IsBoundInUnifier(*x));

    // Binding either binds both; the connection stays until Clean.
    auto y = Free("Y");
    y->SetValue("3");
    y->SetIsBound(true);
    // Y brings the value 3 to E, and X receives it only through its connection with E. Since a
    // value was at hand, Y itself does not join the group.
    ASSERT_TRUE(Unify(unifier, eventFree, y));
    EXPECT_EQ(unifier.ValueOfVar(*eventFree), "3");
    EXPECT_EQ(unifier.ValueOfVar(*x), "3");
    EXPECT_EQ(unifier.Connections(), 1);
    unifier.ApplyUnifierOnSymTab();
    EXPECT_EQ(x->Value(), "3");
    EXPECT_TRUE(x->IsBound());
}

TEST_F(VarBindingsTest, ConnectingTwoGroupsMergesIntoTheFirstAndKeepsTheOtherIDs)
{
    clsVarBindings unifier;
    auto a = Var("0", "A", m_played.get());
    auto b = Free("B");
    auto c = Var("0", "C", m_played.get());
    auto d = Free("D");
    auto e = Var("0", "E", m_played.get());
    auto f = Free("F");
    Unify(unifier, a, b);
    Unify(unifier, c, d);
    Unify(unifier, e, f);
    ASSERT_EQ(unifier.Connections(), 3);

    // A is in group 1 and D in group 2, so C and D move behind A and B and group 2 disappears. The
    // third group moves up to index 2 but keeps ID 3: from here on, index and ID are different
    // things.
    Unify(unifier, a, d); // a's group takes c's group
    ASSERT_EQ(unifier.Connections(), 2);
    EXPECT_EQ(unifier.Connection(1)->ID(), 1);
    EXPECT_EQ(Names(*unifier.Connection(1)), (QStringList{"A", "B", "C", "D"}));
    EXPECT_EQ(unifier.Connection(2)->ID(), 3);
    EXPECT_EQ(Names(*unifier.Connection(2)), (QStringList{"E", "F"}));

    Unify(unifier, c, b); // already in one group: nothing changes
    EXPECT_EQ(unifier.Connections(), 2);
    auto g = Free("G");
    Unify(unifier, e, g); // joins e's group
    EXPECT_EQ(Names(*unifier.Connection(2)), (QStringList{"E", "F", "G"}));

    // A new connection takes 1 + the largest ID; a clone renumbers from 1.
    Unify(unifier, Var("0", "H", m_played.get()), Free("I"));
    // The largest ID left is 3, so the new connection gets 4 although it stands at index 3.
    // Counting the connections instead would give 3 a second time.
    EXPECT_EQ(unifier.Connection(3)->ID(), 4);
    auto copy = unifier.Clone();
    ASSERT_EQ(copy->Connections(), 3);
    EXPECT_EQ(copy->Connection(2)->ID(), 2);
    EXPECT_EQ(copy->Connection(3)->ID(), 3);
    EXPECT_EQ(Names(*copy->Connection(2)), (QStringList{"E", "F", "G"}));

    // Binding the clone leaves the original untouched.
    Unify(*copy, a, Known("9"));
    EXPECT_EQ(copy->ValueOfVar(*d), "9");
    EXPECT_FALSE(unifier.IsBoundInUnifier(*d));
}

// A unifier made again from another (as a search's lifelines reuse one)
// holds what a clone of that other holds, whatever it held before, and
// stays apart from it.
TEST_F(VarBindingsTest, AUnifierMadeFromAnotherHoldsWhatItsCloneHolds)
{
    clsVarBindings source;
    auto a = Var("0", "A", m_played.get());
    auto b = Free("B");
    auto c = Var("0", "C", m_played.get());
    auto d = Free("D");
    Unify(source, a, b);
    Unify(source, c, d);
    Unify(source, Known("5"), Free("E"));
    // The source now holds one binding, for E, and one connection, 1:A,B,C,D.
    Unify(source, a, d); // two groups merged; a clone numbers the rest from 1
    const auto clone = source.Clone();

    // What a unifier holds: each binding's variable and value, each
    // connection's ID and names.
    auto holding = [](const clsVarBindings& u, const std::vector<std::shared_ptr<repVariable>>& vars) {
        QStringList out;
        for (const auto& v : vars)
            out << (u.IsBoundInUnifier(*v) ? v->Name() + "=" + u.ValueOfVar(*v) : v->Name() + " free");
        out << QString::number(u.Bindings());
        for (int i = 1; i <= u.Connections(); ++i)
            out << QString::number(u.Connection(i)->ID()) + ":" + Names(*u.Connection(i)).join(',');
        return out.join(' ');
    };
    const std::vector<std::shared_ptr<repVariable>> vars{a, b, c, d};

    clsVarBindings reused;
    // This leaves a connection of X and Y, and the next line a binding of Z. If AssignFrom only
    // added to what is there, the counts and connections below would differ from the clone's.
    Unify(reused, Var("0", "X", m_played.get()), Free("Y")); // something to forget
    Unify(reused, Known("7"), Free("Z"));
    struct Row {
        const char* name;
        const clsVarBindings* from;
    };
    clsVarBindings empty;
    // The order matters: the empty unifier comes between two rounds with the source, so the target
    // first has to shrink to nothing and then fill up again.
    const Row rows[] = {{"from the source", &source}, {"from an empty unifier", &empty}, {"again", &source}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        reused.AssignFrom(*row.from);
        EXPECT_EQ(holding(reused, vars), holding(*row.from->Clone(), vars));
    }
    EXPECT_EQ(holding(reused, vars), holding(*clone, vars));
    // Binding it leaves the source untouched.
    Unify(reused, c, Known("9"));
    EXPECT_EQ(reused.ValueOfVar(*b), "9");
    EXPECT_FALSE(source.IsBoundInUnifier(*b));
    EXPECT_EQ(holding(source, vars), holding(*clone, vars));
}

TEST_F(VarBindingsTest, GrowsBeyondAnyFixedNumberOfBindingsAndConnections)
{
    clsVarBindings unifier;
    std::vector<std::shared_ptr<repVariable>> group;
    auto first = Var("0", "G0", m_played.get());
    for (int i = 1; i <= 8; ++i) {
        group.push_back(Free(QStringLiteral("G%1").arg(i)));
        ASSERT_TRUE(Unify(unifier, first, group.back()));
    }
    for (int i = 0; i < 25; ++i)
        ASSERT_TRUE(Unify(unifier, Var("0", QString(), m_played.get()), Free()));
    // The eight matches with G0 all extend one connection, which ends with nine variables; the 25
    // pairs of free variables add one connection each, making 26.
    EXPECT_EQ(unifier.Connections(), 26);
    EXPECT_EQ(unifier.Connection(1)->Variables(), 9);
    for (int i = 0; i < 60; ++i)
        ASSERT_TRUE(Unify(unifier, Known(QString::number(i)), Free()));
    // The 60 known values made one binding each and no connection. Binding G0 now adds one binding
    // for each of the nine variables in its group, which gives 69, and the last of them, G8, reads
    // 42.
    ASSERT_TRUE(Unify(unifier, Known("42"), first));
    EXPECT_EQ(unifier.Bindings(), 60 + 9);
    EXPECT_EQ(unifier.ValueOfVar(*group.back()), "42");
}

TEST_F(VarBindingsTest, MethodParametersAreTriedBeforeTheyAreCommitted)
{
    struct Row {
        const char* second;
        bool matches;
        const char* firstValue;
    };
    // The event calls with 5 and 7. A is free and could take the 5, but when B already holds 8 the
    // call as a whole fails, and A must not keep a value from the half that agreed.
    const Row rows[] = {
        {"8", false, ""},   // the second parameter disagrees: nothing of the first stays
        {"7", true, "5"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.second);
        auto a = Free("A");
        auto b = Free("B");
        b->SetValue(row.second);
        b->SetIsBound(true);
        auto event = CallMsg(*m_played, m_pOven, m_pLamp, 1, {Known("5"), Known("7")});
        auto chartCall = CallMsg(*m_chart, m_ovenInst, m_lampInst, 1, {a, b}, true);
        clsVarBindings unifier;
        EXPECT_EQ(unifier.UnifyMessages(event.get(), chartCall.get(), clsVarBindings::kBind), row.matches);
        EXPECT_EQ(unifier.ValueOfVar(*a), row.firstValue);
        EXPECT_EQ(unifier.Connections(), 0);
        // Structure only compares the method and the objects, so even the row with 8 against 7
        // matches here.
        EXPECT_TRUE(unifier.UnifyMessages(event.get(), chartCall.get(), clsVarBindings::kStructureOnly));
    }
    // Another method, or a property message against a call, never matches.
    auto call = CallMsg(*m_played, m_pOven, m_pLamp, 1, {Known("5"), Known("7")});
    clsVarBindings unifier;
    EXPECT_FALSE(unifier.UnifyMessages(call.get(), PropMsg(*m_chart, m_ovenInst, m_lampInst, 1, Free()).get(),
                                       clsVarBindings::kStructureOnly));
}

TEST_F(VarBindingsTest, FunctionTermsAreEvaluatedWithTheUnifiersValuesAndRestored)
{
    struct Row {
        const char* name;
        bool paramBound;
        bool paramInUnifier;
        bool eventKnown;
        int policy;
        bool matches;
    };
    using V = clsVarBindings;
    // The parameter's value is 4 wherever it has one. A term can be evaluated only if its
    // parameter is bound itself or in the unifier; without that, binding and comparing both fail,
    // and only structure only matches. A free event can take the term's 4 when binding, but gives
    // comparing nothing to compare.
    const Row rows[] = {
        {"bound parameter, known event", true, false, true, V::kBind, true},
        {"bound parameter, compare only", true, false, true, V::kCompareOnly, true},
        {"free parameter", false, false, true, V::kBind, false},
        {"free parameter, free event", false, false, false, V::kBind, false},
        {"free parameter, compare only", false, false, true, V::kCompareOnly, false},
        {"parameter bound in the unifier", false, true, true, V::kBind, true},
        {"free event takes the term's value", true, false, false, V::kBind, true},
        {"free event, compare only", true, false, false, V::kCompareOnly, false},
        {"structure only", false, false, false, V::kStructureOnly, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto p = Free("P");
        // When the value comes from the unifier, the parameter's own text is "stale". A match with
        // the event's 4 then proves that the unifier's value was used for the evaluation, and the
        // check further down that "stale" was put back afterwards.
        p->SetValue(row.paramInUnifier ? "stale" : "4");
        p->SetIsBound(row.paramBound);
        clsVarBindings unifier;
        if (row.paramInUnifier)
            unifier.AddBinding(p, "4");
        auto eventValue = row.eventKnown ? Known("4") : Var("0", "E", m_played.get());
        auto chartMsg = PropMsg(*m_chart, m_lampInst, m_ovenInst, 2, nullptr, true);
        chartMsg->SetFuncInfo(Identity(p));
        EXPECT_EQ(unifier.UnifyMessages(Event(eventValue).get(), chartMsg.get(), row.policy), row.matches);
        EXPECT_EQ(p->Value(), row.paramInUnifier ? "stale" : "4"); // the parameter's own value is back
        if (!row.eventKnown && row.matches && row.policy == V::kBind) {
            EXPECT_EQ(unifier.ValueOfVar(*eventValue), "4");
        }
    }

    // Two terms of the same function compare their values; other functions never match.
    auto p = Known("4");
    auto q = Free("Q");
    q->SetValue("4");
    q->SetIsBound(true);
    auto event = PropMsg(*m_played, m_pLamp, m_pOven, 2, nullptr);
    event->SetFuncInfo(Identity(p));
    auto same = PropMsg(*m_chart, m_lampInst, m_ovenInst, 2, nullptr, true);
    same->SetFuncInfo(Identity(q));
    auto other = PropMsg(*m_chart, m_lampInst, m_ovenInst, 2, nullptr, true);
    other->SetFuncInfo(Term("Up", q));
    clsVarBindings unifier;
    EXPECT_TRUE(unifier.UnifyMessages(event.get(), same.get(), clsVarBindings::kCompareOnly));
    EXPECT_FALSE(unifier.UnifyMessages(event.get(), other.get(), clsVarBindings::kBind));
    // The term holds the variable and not its value at the time it was built, so changing Q
    // afterwards turns 4 against 4 into 4 against 5, and the same pair of messages no longer
    // matches.
    q->SetValue("5");
    EXPECT_FALSE(unifier.UnifyMessages(event.get(), same.get(), clsVarBindings::kBind));
}

TEST_F(VarBindingsTest, InstancesMatchByObjectOrBySymbolicClass)
{
    // A symbolic instance stands for its class, named by its own object ID.
    auto symbolic = Inst(*m_chart, "ID3001");
    symbolic->SetSymbolic(true);
    auto user = Inst(*m_chart, kUserID, 1);
    auto other = PlainChart();
    other->SetID("ID6002");
    auto otherSymbolic = Inst(*other, "ID3001");
    otherSymbolic->SetSymbolic(true);
    auto otherOven = Inst(*other, "ID1001");

    struct Row {
        const char* name;
        std::shared_ptr<repInstance> eventFrom;
        std::shared_ptr<repInstance> chartFrom;
        bool matches;
    };
    // A symbolic lifeline takes H1, an object of its class, but neither the Lamp, which has no
    // class, nor the User. The User matches only a lifeline of the User.
    const Row rows[] = {
        {"same object", m_pLamp, m_lampInst, true},
        {"other object", m_pH1, m_lampInst, false},
        {"object of the symbolic class", m_pH1, symbolic, true},
        {"object without class", m_pLamp, symbolic, false},
        {"the User", m_pUser, symbolic, false},
        {"the User exactly", m_pUser, user, true},
        {"two symbolic instances of one class", otherSymbolic, symbolic, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The receiver has to come from the sender's chart, so the symbolic sender of the other
        // chart gets that chart's Oven. Either way it is the same object, so only the senders
        // decide the result.
        auto event = PropMsg(*row.eventFrom->LSC(), row.eventFrom,
                             row.eventFrom->LSC() == other.get() ? otherOven : m_pOven, 2, Known("1"));
        auto chartMsg = PropMsg(*m_chart, row.chartFrom, m_ovenInst, 2, Free());
        clsVarBindings unifier;
        EXPECT_EQ(unifier.UnifyMessages(event.get(), chartMsg.get(), clsVarBindings::kStructureOnly), row.matches);
        // A message forbidden between objects is matched by its two ends alone, so it must give
        // the same answer as the structure only match. The level is set in the argument, after the
        // plain match above has run.
        EXPECT_EQ(unifier.UnifyWithForbidden(event.get(), [&] {
            chartMsg->SetForbiddenLevel(ForbiddenLevel::BetweenObjects);
            return chartMsg.get();
        }()), row.matches);
    }
}

TEST_F(VarBindingsTest, ClockTicksMatchUnlessOnlyComparing)
{
    auto tick = PropMsg(*m_played, m_pClock, m_pClock, 1, Known("7"));
    auto chartClock = Inst(*m_chart, "ID0003");
    auto chartTick = PropMsg(*m_chart, chartClock, chartClock, 1, Free());
    chartTick->SetVariable(Known("99")); // values are not compared
    clsVarBindings unifier;
    // The tick carries 7 and the chart's message 99, and they match all the same without leaving a
    // binding. Comparing only refuses the very same pair.
    EXPECT_TRUE(unifier.UnifyMessages(tick.get(), chartTick.get(), clsVarBindings::kBind));
    EXPECT_FALSE(unifier.UnifyMessages(tick.get(), chartTick.get(), clsVarBindings::kCompareOnly));
    EXPECT_TRUE(unifier.UnifyMessages(tick.get(), chartTick.get(), clsVarBindings::kStructureOnly));
    EXPECT_EQ(unifier.Bindings(), 0);

    // Messages drawn from here on land in the forbidden area. At the level of this element values
    // would normally count, but ticks of 7 and 99 match here too.
    m_chart->Cursor()->SetPositionKind(clsCursor::kForbiddenEnd);
    auto forbiddenTick = PropMsg(*m_chart, chartClock, chartClock, 1, Known("99"));
    forbiddenTick->SetForbiddenLevel(ForbiddenLevel::ThisElement);
    EXPECT_TRUE(unifier.UnifyWithForbidden(tick.get(), forbiddenTick.get()));
}

TEST_F(VarBindingsTest, ForbiddenMessagesMatchByLevelAndByTheVariablesTheyIntroduce)
{
    auto used = Free("U"); // used in the main area first: not introduced by the forbidden message
    PropMsg(*m_chart, m_lampInst, m_ovenInst, 2, used, true);
    // U must be drawn before the cursor moves, because its place in the main area is what
    // separates it from F. Both are free, but F appears first in a forbidden message and so stands
    // for any value.
    m_chart->Cursor()->SetPositionKind(clsCursor::kForbiddenEnd);
    auto fresh = Free("F");
    auto bound6 = Free("B6");
    bound6->SetValue("6");
    bound6->SetIsBound(true);
    auto forbidFresh = PropMsg(*m_chart, m_lampInst, m_ovenInst, 2, fresh, true);
    auto forbidSix = PropMsg(*m_chart, m_lampInst, m_ovenInst, 2, bound6, true);
    auto forbidUsed = PropMsg(*m_chart, m_lampInst, m_ovenInst, 2, used, true);
    auto forbidAll = PropMsg(*m_chart, m_h1Inst, m_ovenInst, 1, Free(), true);
    auto forbidBetween = PropMsg(*m_chart, m_lampInst, m_ovenInst, 1, Free(), true);
    for (const auto& m : {forbidFresh, forbidSix, forbidUsed})
        m->SetForbiddenLevel(ForbiddenLevel::ThisElement);
    forbidAll->SetForbiddenLevel(ForbiddenLevel::AllMessages);
    forbidBetween->SetForbiddenLevel(ForbiddenLevel::BetweenObjects);

    auto five = Event(Known("5"));
    auto six = Event(Known("6"));
    auto elsewhere = PropMsg(*m_played, m_pUser, m_pH1, 1, Known("5"));
    struct Row {
        const char* name;
        std::shared_ptr<repMessage> event;
        std::shared_ptr<repMessage> forbidden;
        bool matches;
    };
    // Levels 3 and 2 ignore what the message says: forbidBetween names property 1 and still
    // matches an event on property 2 from the Lamp to the Oven. Level 1 also looks at the value,
    // so B6, bound to 6, matches the event with 6 and not the one with 5, and U matches nothing
    // while it has no value.
    const Row rows[] = {
        {"level 3, any event", elsewhere, forbidAll, true},
        {"level 2, between the objects", five, forbidBetween, true},
        {"level 2, other objects", elsewhere, forbidBetween, false},
        {"level 1, fresh variable", five, forbidFresh, true},
        {"level 1, bound to another value", five, forbidSix, false},
        {"level 1, bound to the value", six, forbidSix, true},
        {"level 1, free but not introduced", five, forbidUsed, false},
    };
    clsVarBindings unifier;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(unifier.UnifyWithForbidden(row.event.get(), row.forbidden.get()), row.matches);
    }
    // One unifier serves all the rows. Checking a forbidden message only asks whether it matches,
    // so even the fresh variable that let the 5 through stays free, and no row can influence the
    // next.
    EXPECT_EQ(unifier.Bindings(), 0);
    EXPECT_FALSE(fresh->IsBound());

    // Method calls compare their parameters one by one the same way.
    auto callFresh = CallMsg(*m_chart, m_ovenInst, m_lampInst, 1, {Free(), bound6}, true);
    callFresh->SetForbiddenLevel(ForbiddenLevel::ThisElement);
    // The first parameter is fresh and accepts the 1; the second is bound to 6. So the call with 1
    // and 6 is forbidden, while 1 and 7 fails on the second parameter alone.
    EXPECT_TRUE(unifier.UnifyWithForbidden(CallMsg(*m_played, m_pOven, m_pLamp, 1, {Known("1"), Known("6")}).get(),
                                           callFresh.get()));
    EXPECT_FALSE(unifier.UnifyWithForbidden(CallMsg(*m_played, m_pOven, m_pLamp, 1, {Known("1"), Known("7")}).get(),
                                            callFresh.get()));
}

TEST_F(VarBindingsTest, ForbiddenFunctionTermsCompareTheirValueOrForbidEveryValueTheyIntroduce)
{
    m_chart->Cursor()->SetPositionKind(clsCursor::kForbiddenEnd);
    auto p = Free("P");
    auto byTerm = PropMsg(*m_chart, m_lampInst, m_ovenInst, 2, nullptr, true);
    byTerm->SetFuncInfo(Identity(p));
    byTerm->SetForbiddenLevel(ForbiddenLevel::ThisElement);
    auto fresh = Free("F");
    auto byFresh = PropMsg(*m_chart, m_lampInst, m_ovenInst, 2, fresh, true);
    byFresh->SetForbiddenLevel(ForbiddenLevel::ThisElement);

    clsVarBindings unifier;
    auto five = Event(Known("5"));
    // A free variable inside a term does not stand for any value, as a fresh variable on its own
    // does: the term cannot be evaluated, so nothing is forbidden until P has a value.
    EXPECT_FALSE(unifier.UnifyWithForbidden(five.get(), byTerm.get())); // P is free: no value
    unifier.AddBinding(p, "5");                                           // known in the unifier
    EXPECT_TRUE(unifier.UnifyWithForbidden(five.get(), byTerm.get()));
    EXPECT_FALSE(unifier.UnifyWithForbidden(Event(Known("6")).get(), byTerm.get()));
    EXPECT_EQ(p->Value(), "0"); // written for the evaluation only

    // An event whose value is a term against a fresh forbidden variable.
    auto termEvent = PropMsg(*m_played, m_pLamp, m_pOven, 2, nullptr);
    termEvent->SetFuncInfo(Identity(Known("9")));
    // Here the event's side has the term, with the value 9, and the forbidden side the fresh
    // variable, which accepts it without being bound.
    EXPECT_TRUE(unifier.UnifyWithForbidden(termEvent.get(), byFresh.get()));
    EXPECT_FALSE(fresh->IsBound());
}

TEST_F(VarBindingsTest, AMessageWithoutValueIsAnInternalError)
{
    auto bare = Event(nullptr);
    clsVarBindings unifier;
    // Each message is checked for a value on its own, and the text names the one that lacks it:
    // Msg1 is the event, Msg2 the chart's message and FMsg the forbidden one. The match fails in
    // each case instead of passing as a difference in values.
    EXPECT_FALSE(unifier.UnifyMessages(bare.get(), ChartMsg(Free()).get(), clsVarBindings::kBind));
    EXPECT_EQ(m_prompts->Last().title, "Program Internal Error");
    EXPECT_EQ(m_prompts->Last().text, "Program Error at function UnifyMessages in file clsVarBinding\n"
                                      "Trying to unify Msg1 without a variable or a function!");
    EXPECT_FALSE(unifier.UnifyMessages(Event(Known("1")).get(), ChartMsg(nullptr).get(), clsVarBindings::kBind));
    EXPECT_TRUE(m_prompts->Last().text.endsWith("Trying to unify Msg2 without a variable or a function!"));
    auto forbidden = ChartMsg(nullptr);
    forbidden->SetForbiddenLevel(ForbiddenLevel::ThisElement);
    EXPECT_FALSE(unifier.UnifyWithForbidden(Event(Known("1")).get(), forbidden.get()));
    EXPECT_EQ(m_prompts->Last().text, "Program Error at function UnifyForbidden in file utlForbiddenHandler\n"
                                      "Trying to unify FMsg without a variable or a function!");
    // A null message also counts as no match.
    EXPECT_FALSE(unifier.UnifyMessages(nullptr, ChartMsg(Free()).get(), clsVarBindings::kBind));
}

TEST_F(VarBindingsTest, FreeVariablesOfAnElementAreAskedForOnce)
{
    auto bound = Known("1");
    auto free = Var("3", "Speed", m_played.get());
    clsVarBindings unifier;
    unifier.AssignFreeVariables(*Event(bound));
    EXPECT_TRUE(m_prompts->Records().empty());

    // The answer is queued before the call that asks for it. The input offers the variable's
    // current value 3, and the 12 goes into the unifier.
    m_prompts->EnqueueText("12");
    unifier.AssignFreeVariables(*Event(free));
    ASSERT_EQ(m_prompts->Records().size(), 1u);
    EXPECT_EQ(m_prompts->Last().kind, PromptRecord::Kind::InputBox);
    EXPECT_EQ(m_prompts->Last().text, "Variable Speed is unbound. Enter a value ...");
    EXPECT_EQ(m_prompts->Last().extra, "3");
    EXPECT_EQ(unifier.ValueOfVar(*free), "12");
    // This is a new message with the same variable. The binding belongs to the variable, so no
    // second question comes.
    unifier.AssignFreeVariables(*Event(free)); // bound in the unifier now
    EXPECT_EQ(m_prompts->Records().size(), 1u);

    // Cancel keeps the current value; an assignment's target is never asked.
    auto target = Free("T");
    auto arg = Free("A");
    arg->SetValue("7");
    // The target T receives its value from the assignment, so only A, the parameter of the term,
    // is asked for. Cancelling binds A to the 7 it already had, which spares the user the same
    // question later.
    auto assignment = AssignAt(*m_chart, target, Identity(arg), {m_ovenInst});
    m_prompts->EnqueueCancel();
    unifier.AssignFreeVariables(*assignment);
    ASSERT_EQ(m_prompts->Records().size(), 2u);
    EXPECT_EQ(m_prompts->Last().text, "Variable A is unbound. Enter a value ...");
    EXPECT_EQ(unifier.ValueOfVar(*arg), "7");
    EXPECT_FALSE(unifier.IsBoundInUnifier(*target));

    // Connected variables are answered together.
    auto e = Var("0", "E", m_played.get());
    auto x = Free("X");
    Unify(unifier, e, x);
    m_prompts->EnqueueText("4");
    // Only E appears in the element, but the answer 4 reaches X through their connection. The
    // count of records runs on from above, so 3 means that one question was asked for both.
    unifier.AssignFreeVariables(*Event(e));
    EXPECT_EQ(unifier.ValueOfVar(*x), "4");
    EXPECT_EQ(m_prompts->Records().size(), 3u);
}

} // namespace
} // namespace korrin::test
