// The model's identifiers: cleaning, the names of instances, locations,
// charts, properties, objects, time and class variables and loop counters,
// every row of the message-name table, event names, and charts in scope
// that share a name.
#include "SmvTestSupport.h"

#include "application/repImpFunc.h"
#include "model/repAssignment.h"
#include "smv/spoNames.h"
#include "smv/utlMCUtils.h"

namespace korrin::test {
namespace {

// Builds small charts on the fixture's objects, puts them in scope with Scope() and compares the
// generated identifiers with literal strings. Names that depend on the chart are asked of a
// spoNames built on Data(), so Scope() has to run before those expectations; the static functions
// get no scope and work from their arguments alone. Tests that rename an object or set a
// property's prefix do it before they build their charts. Expected strings are written out in
// full, so a change to the cleaning, a separator or a suffix shows up here directly.
class NamesTest : public SmvFixture {};

// The five characters are the dot, the space, both parentheses and the plus. The query object's
// version drops the first four only, so "Make+Bake" is the one row where the two results differ.
TEST_F(NamesTest, CleaningRemovesFiveCharactersAndTheQueryObjectKeepsThePlus)
{
    struct Row {
        const char* text;
        const char* names;
        const char* queries;
    } rows[] = {
        {"Oven.Door (left)", "OvenDoorleft", "OvenDoorleft"},
        {"Make+Bake", "MakeBake", "Make+Bake"},
        {"a-b*c?", "a-b*c?", "a-b*c?"},
        {"(( . ))", "", ""},
        {"", "", ""},
    };
    for (const Row& row : rows) {
        // The trace puts the input text into a failure report, because the rows share the same
        // expectation lines.
        SCOPED_TRACE(row.text);
        EXPECT_EQ(spoNames::GetMCName(row.text), row.names);
        EXPECT_EQ(utlMCUtils::GetMCName(row.text), row.queries);
        // Cleaning a cleaned text changes nothing.
        EXPECT_EQ(spoNames::GetMCName(spoNames::GetMCName(row.text)), row.names);
    }
}

TEST_F(NamesTest, IdentifiersOfInstancesChartsPropertiesAndObjects)
{
    // The new name holds a dot, a space and parentheses, so the rows for this instance also prove
    // that its name is cleaned on the way into the identifier.
    m_oven->SetstrName(QStringLiteral("Oven.Door (left)"));
    // The plus in the chart's name shows which cleaning a function uses: loc_, active_ and
    // violated_ names give "MakeBake", while GetNameClassVar keeps the plus and gives
    // "Heater_Make+Bake".
    auto chart = Universal(1, QStringLiteral("Make+Bake"), {"ID0001", "ID0002", "ID0003", "ID1001", "ID2001"},
                           nullptr, nullptr);
    const auto heater = Of(*chart, "ID2001");
    heater->SetSymbolic(true);
    // An existential chart has an active_ name like the universal one, but its violation name is
    // empty.
    auto existential = Existential(2, QStringLiteral("Just (one)"), {"ID0001"}, nullptr);
    Scope({chart, existential});

    // The calls run while the table is being initialized, so the scope and the symbolic flag have
    // to be set above it.
    struct Row {
        QString got;
        const char* expected;
    } rows[] = {
        {spoNames(Data()).GetInstName(*Of(*chart, "ID0001")), "User"},
        {spoNames(Data()).GetInstName(*Of(*chart, "ID0002")), "ENV"},
        {spoNames(Data()).GetInstName(*Of(*chart, "ID0003")), "Clock"},
        {spoNames(Data()).GetInstName(*Of(*chart, "ID1001")), "OvenDoorleft"},
        {spoNames(Data()).GetInstName(*heater), "Heater"},
        {spoNames(Data()).GetNameLOC(*Of(*chart, "ID1001"), false), "loc_OvenDoorleft_MakeBake"},
        {spoNames(Data()).GetNameLOC(*Of(*chart, "ID0001"), true), "loc_User_MakeBake_pre"},
        {spoNames(Data()).GetNameLSC(*chart, false), "active_MakeBake"},
        {spoNames(Data()).GetNameLSC(*chart, true), "active_MakeBake_pre"},
        {spoNames(Data()).GetNamePreViolation(*chart), "violated_MakeBake_pre"},
        {spoNames(Data()).GetNamePreViolation(*existential), ""},
        {spoNames(Data()).GetNameLSC(*existential, false), "active_Justone"},
        {spoNames::GetNameProperty(*m_oven->GetPropertyByID(2), m_oven->strName()), "OvenDoorleft_Power"},
        {spoNames::GetVarName_Class(*m_oven), "OvenDoorleft_C"},
        {spoNames::GetObjectName(*m_oven), "OvenDoorleft"},
        {spoNames(Data()).GetNameClassVar(*heater), "Heater_Make+Bake"},
        {utlMCUtils::GetNameLOC(Data(), *Of(*chart, "ID0002"), false), "loc_ENV_MakeBake"},
        {utlMCUtils::GetInstName(Data(), *Of(*chart, "ID0003")), "Clock"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.got, row.expected);
}

// A property message's name is prefix, value, sender ID and receiver ID joined by underscores. The
// rows vary where the value comes from and which parts the caller may replace.
TEST_F(NamesTest, EveryRowOfTheMessageNameTable)
{
    // The prefix, not the property's name, opens the names of the messages that set this property.
    m_oven->GetPropertyByID(1)->SetPrefix(QStringLiteral("Display"));
    auto chart = Existential(1, QStringLiteral("Names"), {"ID0001", "ID1001", "ID1002"}, nullptr);
    // A bound value.
    const auto bound = Set(*chart, "ID0001", "ID1001", 1, QStringLiteral("5"));
    // A free value (a symbolic message of a symbolic type), named X.
    const auto free = Set(*chart, "ID0001", "ID1001", 1, QStringLiteral("0"), true);
    // The variable's name stands in for the value when the caller passes none:
    // Display_X_ID0001_ID1001. A caller's "7" takes its place: Display_7_ID0001_ID1001.
    free->Variable()->SetName(QStringLiteral("X"));
    // Function terms "+" and "-".
    const auto functionMessage = [&](const QString& name) {
        // The message gets an empty value, so the value part of its name can only come from the
        // function term attached below.
        auto message = std::make_shared<repMessage>();
        message->InitSelf(*chart, repMessage::kPropertyChange, Of(*chart, "ID1002"), Of(*chart, "ID1001"),
                          m_oven->GetPropertyByID(1), QString());
        message->SetFuncInfo(FunctionTerm(name));
        chart->AddElement(message, false);
        return message;
    };
    const auto plus = functionMessage(QStringLiteral("+"));
    const auto minus = functionMessage(QStringLiteral("-"));
    // A method call Switch(a, b) of the Lamp, and a label.
    const auto call = CallMsg(*chart, Of(*chart, "ID0001"), Of(*chart, "ID1002"), 1,
                              {Var(QStringLiteral("1"), QStringLiteral("a"), chart.get()),
                               Var(QStringLiteral("2"), QStringLiteral("b"), chart.get())});
    // A plain label stands for neither a property change nor a method call, and its expected name
    // is empty.
    const auto label = Msg(*chart, Of(*chart, "ID0001"), Of(*chart, "ID1002"), QStringLiteral("hello"));
    Scope({chart});

    // The fields value, from and to are the caller's replacements, and an empty string leaves the
    // message's own part in place. A bound message keeps its 5 when handed "7" but takes new IDs;
    // a free one takes both, each ID independently of the other. Function messages ignore replaced
    // IDs, and only "+" is spelled as a word. A method call joins its arguments with a comma
    // directly after the method's name, giving Switch1,2, and a replacement "(9)" loses its
    // parentheses.
    struct Row {
        std::shared_ptr<repMessage> message;
        const char* value;
        const char* from;
        const char* to;
        const char* name;
    } rows[] = {
        {bound, "", "", "", "Display_5_ID0001_ID1001"},
        {bound, "7", "ID2001", "ID2002", "Display_5_ID2001_ID2002"},
        {free, "7", "", "", "Display_7_ID0001_ID1001"},
        {free, "7", "", "ID2002", "Display_7_ID0001_ID2002"},
        {free, "", "", "", "Display_X_ID0001_ID1001"},
        {plus, "", "", "", "Display_plus_ID1002_ID1001"},
        {plus, "", "ID2001", "ID2002", "Display_plus_ID1002_ID1001"},
        {minus, "", "", "", "Display_-_ID1002_ID1001"},
        {call, "", "", "", "Switch1,2_ID0001_ID1002"},
        {call, "(9)", "", "", "Switch9_ID0001_ID1002"},
        {label, "", "", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(spoNames::GetNameMessage(*row.message, row.value, row.from, row.to), row.name);
    }
}

// Only the exact text "Send" gives the ending _s. Other directions, among them the lower-case
// "send" and the empty string, give _r, so a misspelled direction yields a receive event without
// any error.
TEST_F(NamesTest, EventNamesEndInTheDirection)
{
    m_oven->GetPropertyByID(1)->SetPrefix(QStringLiteral("Display"));
    auto chart = Existential(1, QStringLiteral("Events"), {"ID0001", "ID1001", "ID1002"}, nullptr);
    const auto display = Set(*chart, "ID0001", "ID1001", 1, QStringLiteral("5"));
    // Open is added under ID 2, the number the call below refers to. Having no arguments, it
    // leaves nothing between the method's name and the sender's ID.
    auto open = std::make_shared<repMethod>();
    open->SetID(2);
    open->SetName(QStringLiteral("Open"));
    m_lamp->AddMethod(open);
    const auto call = CallMsg(*chart, Of(*chart, "ID0001"), Of(*chart, "ID1002"), 2, {});
    Scope({chart});
    EXPECT_EQ(spoNames::GetNameEvent(*display, "Send"), "Display_5_ID0001_ID1001_s");
    EXPECT_EQ(spoNames::GetNameEvent(*display, "Receive"), "Display_5_ID0001_ID1001_r");
    EXPECT_EQ(spoNames::GetNameEvent(*display, "send"), "Display_5_ID0001_ID1001_r");
    EXPECT_EQ(spoNames::GetNameEvent(*display, ""), "Display_5_ID0001_ID1001_r");
    // A method message whose label is Open() and whose value is empty.
    EXPECT_EQ(spoNames::GetNameEvent(*call, "Send"), "Open_ID0001_ID1002_s");
}

// The two running copies share the name "Heat up", which would give both the same model variables.
// The first in scope keeps the plain name and the later one gets its own ID appended.
TEST_F(NamesTest, TwoChartsInScopeWithOneNameGetDistinctIdentifiersButTheSameEvents)
{
    auto chart = Universal(1, QStringLiteral("Heat up"), {"ID0001", "ID1001"},
                           [&](repLSC& c) { Set(c, "ID0001", "ID1001", 2, QStringLiteral("On")); },
                           [&](repLSC& c) {
                               // Each copy needs its own time variable, so the chart carries an
                               // assignment of kind kTime whose variable is T.
                               auto t = Var(QStringLiteral("0"), QStringLiteral("T"), &c);
                               AssignAt(c, t, nullptr, {Of(c, "ID1001")})->SetAssignmentKind(repAssignment::kTime);
                           });
    const auto heater = Of(*chart, "ID1001");
    auto first = Running(*chart, true);
    auto second = Running(*chart, true);
    Scope({first->LSC(), second->LSC()});
    const repLSC& a = *first->LSC();
    const repLSC& b = *second->LSC();
    // The suffix goes after the chart's name and before _pre: active_Heatup, then an underscore
    // and the ID, then _pre.
    const QString suffix = QLatin1Char('_') + b.ID();
    EXPECT_EQ(spoNames(Data()).GetNameLSC(a, false), "active_Heatup");
    EXPECT_EQ(spoNames(Data()).GetNameLSC(b, false), "active_Heatup" + suffix);
    EXPECT_EQ(spoNames(Data()).GetNameLSC(b, true), "active_Heatup" + suffix + "_pre");
    EXPECT_EQ(spoNames(Data()).GetNamePreViolation(b), "violated_Heatup" + suffix + "_pre");
    EXPECT_EQ(spoNames(Data()).GetNameLOC(*Of(b, "ID1001"), false), "loc_Oven_Heatup" + suffix);
    EXPECT_EQ(spoNames(Data()).GetNameLOC(*Of(a, "ID1001"), true), "loc_Oven_Heatup_pre");
    // Their time variables differ the same way.
    const auto timeOf = [](const repLSC& chart) {
        // Elements are numbered from 1, so the last index is Elements() itself.
        for (int d = 1; d <= chart.Elements(); ++d)
            if (const auto assignment = std::dynamic_pointer_cast<repAssignment>(chart.Element(d)))
                return assignment->Variable();
        // The callers dereference the result, so the charts given to this helper must hold an
        // assignment.
        return std::shared_ptr<repVariable>();
    };
    EXPECT_EQ(spoNames(Data()).GetNameTimeVar(*timeOf(a)), "T_Heatup");
    EXPECT_EQ(spoNames(Data()).GetNameTimeVar(*timeOf(b)), "T_Heatup" + suffix);
    // Event names carry no chart.
    const auto message = [](const repLSC& chart) { return std::dynamic_pointer_cast<repMessage>(chart.Element(2)); };
    // An event name is built from the message alone, so equal messages in both copies share one
    // event and the copies can advance on it together.
    EXPECT_EQ(spoNames::GetNameEvent(*message(a), "Send"), spoNames::GetNameEvent(*message(b), "Send"));
    // A chart outside the scope keeps its plain name.
    EXPECT_EQ(spoNames(Data()).GetNameLSC(*chart, false), "active_Heatup");
    (void)heater;
}

// A fixed count gets a counter named after the chart and the loop's ID, and a count given by a
// variable uses that variable's own name. The texts "*" and "?" have no counter, so their name is
// empty.
TEST_F(NamesTest, LoopCountersByNumberByVariableAndNone)
{
    auto chart = Existential(1, QStringLiteral("Loops"), {"ID0001", "ID1001"}, nullptr);
    // Declares N in the chart, which is what lets the loop count "N" resolve to a variable.
    Var(QStringLiteral("4"), QStringLiteral("N"), chart.get());
    const auto loop = [&](const QString& times) {
        auto construct = Begin(*chart, LSCKind::SubChart);
        construct->SetLoopTimes(times);
        Set(*chart, "ID0001", "ID1001", 2, QStringLiteral("On"));
        End(*chart);
        return construct;
    };
    const auto three = loop(QStringLiteral("3"));
    const auto byVariable = loop(QStringLiteral("N"));
    const auto star = loop(QStringLiteral("*"));
    const auto ask = loop(QStringLiteral("?"));
    // No variable M is declared in the chart, so the lookup fails and the name comes back empty
    // instead of as "M".
    const auto unknown = loop(QStringLiteral("M"));
    Scope({chart});
    EXPECT_EQ(spoNames(Data()).GetNameLoopVariable(*three), QStringLiteral("loop_Loops_%1").arg(three->ID()));
    EXPECT_EQ(spoNames(Data()).GetNameLoopVariable(*byVariable), "N");
    EXPECT_EQ(spoNames(Data()).GetNameLoopVariable(*star), "");
    EXPECT_EQ(spoNames(Data()).GetNameLoopVariable(*ask), "");
    EXPECT_EQ(spoNames(Data()).GetNameLoopVariable(*unknown), "");
}

} // namespace
} // namespace korrin::test
