// Messages: creation at the cursor, labels and values, variables and
// method calls, forbidden settings, menu options and copies.
#include "ChartTestSupport.h"

#include "model/repMethodInfo.h"
#include "model/repSymbolTable.h"
#include "model/repVariable.h"

#include "application/repMethod.h"
#include "application/repProperty.h"
#include "application/repType.h"

namespace korrin::test {
namespace {

// Checks messages that run between two lifelines, m_a and m_b, of a plain chart rebuilt for each
// test. Make links a message to both ends through InitSelf but leaves it out of the chart, so a
// test that needs it as an element adds it itself. Variables come from the symbol table behind
// ChartHooks, and several tests replace hooks there to steer labels, temperature and symbolic
// mode. ChartWithTheLifelines supplies a second chart in which clones can find matching lifelines.
class MessageTest : public ChartFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, so its state is in place before the chart and
        // lifelines are built.
        ChartFixture::SetUp();
        m_chart = PlainChart();
        m_a = Inst(*m_chart, "ID1001");
        m_b = Inst(*m_chart, "ID1002");
    }

    // The sender is m_a and the receiver m_b, so the result is not a self message until a test
    // changes an end.
    std::shared_ptr<repMessage> Make(int kind, const std::shared_ptr<repProperty>& property, const QString& value)
    {
        auto message = std::make_shared<repMessage>();
        message->InitSelf(*m_chart, kind, m_a, m_b, property, value);
        return message;
    }

    static std::shared_ptr<repProperty> Property(const QString& prefix, bool isDefault, const QString& name)
    {
        auto property = std::make_shared<repProperty>();
        property->SetPrefix(prefix);
        property->SetIsDefault(isDefault);
        property->SetName(name);
        return property;
    }

    // Has two named parameters, so a test can bind one and leave the other open. An open parameter
    // shows in a label as its name in angle brackets, such as <b>.
    static std::shared_ptr<repMethod> Method()
    {
        auto method = std::make_shared<repMethod>();
        method->SetID(4);
        method->SetName("Set");
        method->SetParams(2);
        method->SetParamName(1, "a");
        method->SetParamName(2, "b");
        return method;
    }

    repSymbolTable& Table() { return ChartHooks::Get().SymbolTable(); }

    std::shared_ptr<repLSC> m_chart;
    // Another chart with lifelines of the same IDs and objects as the
    // fixture's, for copies of its messages to land in.
    std::shared_ptr<repLSC> ChartWithTheLifelines(const QString& id)
    {
        auto target = PlainChart();
        target->SetID(id);
        // The scope lasts until the function returns and so covers both insertions below.
        repLSC::LoadingScope loading(*target);
        // The order matters: m_a's copy becomes instance 1 of the target and m_b's copy instance
        // 2, and the clone tests look them up by these numbers.
        for (const auto& inst : {m_a, m_b}) {
            auto copy = std::make_shared<repInstance>();
            copy->SetID(inst->IDText());
            copy->SetAppObjectID(inst->AppObjectID());
            target->AddInstance(copy, 0);
        }
        return target;
    }

    std::shared_ptr<repInstance> m_a;
    std::shared_ptr<repInstance> m_b;
};

TEST_F(MessageTest, LabelsComposePrefixPropertyAndValueUnderATestHook)
{
    struct Row {
        int kind;
        const char* prefix;
        bool isDefault;
        const char* name;
        bool showPrefix;
        const char* expected;
    };
    // For kind 1 the value goes in parentheses once something stands before it, either a shown
    // prefix or the name of a property that is not the default. Prefix "P" with the non-default
    // "Temp" gives "P Temp(5)". With the prefix hidden the space before the name stays, giving "
    // Temp(5)". Kind 3 shows the bare value, kind 2 the name without prefix or value, and kind 0
    // nothing, even with the prefix switched on.
    const Row rows[] = {
        {1, "", true, "Text", false, "5"},
        {1, "", false, "Temp", false, " Temp(5)"},
        {1, "P", true, "Text", true, "P(5)"},
        {1, "P", false, "Temp", true, "P Temp(5)"},
        {1, "P", true, "Text", false, "5"},
        {3, "P", false, "Temp", true, "5"},
        {2, "P", false, "Temp", true, " Temp"},
        {0, "P", true, "Temp", true, ""},
    };
    for (const auto& row : rows) {
        ChartHooks::Get().ShowMsgPrefix = [&row] { return row.showPrefix; };
        auto message = Make(row.kind, Property(row.prefix, row.isDefault, row.name), "5");
        EXPECT_EQ(message->Label(), row.expected) << "kind " << row.kind << " prefix " << row.prefix << " name "
                                                  << row.name << " shown " << row.showPrefix;
    }
    // Without a property there is no prefix or name to compose, so the label falls back to the
    // bare value.
    auto noProperty = Make(repMessage::kPropertyChange, nullptr, "9");
    EXPECT_EQ(noProperty->Label(), "9");
}

TEST_F(MessageTest, SymbolicLabelsShowTheVariableWhenTheTypeIsSymbolic)
{
    auto type = std::make_shared<repType>();
    type->SetIsSymbolic(true);
    auto property = Property("", true, "Value");
    property->SetAppType(type);
    auto message = Make(repMessage::kPropertyChange, property, "5");
    // The variable's value 7 differs from the stored 5, so each check below shows which of the two
    // was read.
    auto variable = Table().GetNewVariable(*m_chart);
    variable->SetValue("7");
    message->SetVariable(variable);

    // Binding a variable does not touch the stored value; a message that is not symbolic goes on
    // showing 5.
    EXPECT_EQ(message->Label(), "5");
    EXPECT_EQ(message->MessageValue(), "5");
    message->SetSymbolic(true);
    EXPECT_EQ(message->Label(), variable->Name());
    EXPECT_EQ(message->MessageValue(), "7");
    message->SetSymbolic(false);
    // The chart's trace kind is enough to make the label symbolic, even with the message's own
    // flag off.
    m_chart->SetTraceKind(repLSC::kTraceSymbolic);
    EXPECT_TRUE(message->SymbolicLabel());
    EXPECT_EQ(message->Label(), variable->Name());
    // The type is consulted at each read: once it stops being symbolic, the label returns to the
    // stored 5 although the chart still traces symbolically.
    type->SetIsSymbolic(false);
    EXPECT_EQ(message->Label(), "5");

    // Only this call moves the variable's value into the stored one, which changes from 5 to 7.
    message->ReComputeValue();
    EXPECT_EQ(message->StoredValue(), "7");
}

TEST_F(MessageTest, MethodCallsLabelTheirArguments)
{
    auto method = Method();
    method->SetSynchronous(true);
    auto call = std::make_shared<repMethodInfo>();
    call->SetMethod(method);
    EXPECT_EQ(call->Params(), 2);
    auto x = Table().GetNewVariable(*m_chart);
    x->SetValue("4");
    // Parameter 2 stays open on purpose, which makes the call inconsistent and puts <b> in the
    // label.
    call->SetParam(1, x);
    EXPECT_FALSE(call->IsConsistent());

    auto message = Make(repMessage::kMethodCall, nullptr, "");
    message->SetMethodInfo(call);
    EXPECT_EQ(message->Label(), "Set(4,<b>)");
    // With no property on the message, the synchrony comes from the method of the call.
    EXPECT_TRUE(message->IsSynchronous());
    message->ReComputeValue();
    EXPECT_EQ(message->StoredValue(), "Set(4,<b>)");
    message->SetSymbolic(true);
    // In symbolic mode the bound argument changes from its value 4 to the variable's name, and the
    // open one still reads <b>. Here MessageValue shows the name too, whereas for a property
    // change it gives the variable's value.
    EXPECT_EQ(message->Label(), QStringLiteral("Set(%1,<b>)").arg(x->Name()));
    EXPECT_EQ(message->MessageValue(), QStringLiteral("Set(%1,<b>)").arg(x->Name()));

    auto y = Table().GetNewVariable(*m_chart);
    call->SetParam(2, y);
    // A call is consistent once each parameter has a variable. This test gives y no value, and
    // that does not matter.
    EXPECT_TRUE(call->IsConsistent());
    EXPECT_EQ(message->Variables(), 2);
    EXPECT_EQ(message->Variable(2), y);
    // Variables are numbered from 1, and an index past the last reads as null.
    EXPECT_EQ(message->Variable(3), nullptr);
}

TEST_F(MessageTest, InitSelfTakesTheCursorAndTheEditingStateUnderATestHook)
{
    auto& hooks = ChartHooks::Get();
    // The hook asks for Hot throughout, so a Cold result below comes from the place of the message
    // and not from the editing state.
    hooks.EditingTemperature = [] { return Temperature::Hot; };
    hooks.SymbolicMode = [] { return true; };
    auto chart = NumberedChart(1);
    auto a = Inst(*chart, "ID1001");

    chart->Cursor()->SetPositionKind(clsCursor::kMainBefore);
    chart->Cursor()->SetDisplayOrder(2);
    auto inPre = std::make_shared<repMessage>();
    // InitSelf reads the cursor at the time of the call, so the cursor has to be placed before it.
    // Here the message takes display order 2 from the cursor and comes out Cold despite the hook.
    inPre->InitSelf(*chart, repMessage::kLabel, a, a, nullptr, "p");
    EXPECT_EQ(inPre->DisplayOrder(), 2);
    EXPECT_EQ(inPre->Position(), 2);
    EXPECT_EQ(inPre->ID(), 4);
    EXPECT_EQ(inPre->Temperature(), Temperature::Cold);
    EXPECT_TRUE(inPre->Symbolic());
    EXPECT_FALSE(inPre->Forbidden());
    EXPECT_EQ(inPre->RootLSC(), chart.get());
    EXPECT_EQ(inPre->ForbiddenLevel(), ForbiddenLevel::ThisElement);
    EXPECT_EQ(inPre->ForbiddenScope(), ForbiddenScope::Chart);

    // At the end of the main chart the hook's Hot is taken over. The order is 3 because the first
    // message was never added to the chart and does not count.
    chart->Cursor()->SetPositionKind(clsCursor::kMainEnd);
    auto inMain = std::make_shared<repMessage>();
    inMain->InitSelf(*chart, repMessage::kLabel, a, a, nullptr, "m");
    EXPECT_EQ(inMain->DisplayOrder(), 3);
    EXPECT_EQ(inMain->Temperature(), Temperature::Hot);

    // Begin leaves the cursor inside the new subchart, so the next message gets that subchart as
    // its owner.
    auto loop = Begin(*chart, LSCKind::SubChart);
    auto inLoop = std::make_shared<repMessage>();
    inLoop->InitSelf(*chart, repMessage::kLabel, a, a, nullptr, "l");
    EXPECT_EQ(inLoop->OwnerSubLSC(), loop);

    // Forbidden elements are numbered on their own: the first one has order and position 1,
    // whatever the main chart holds.
    chart->Cursor()->SetPositionKind(clsCursor::kForbiddenEnd);
    auto forbidden = std::make_shared<repMessage>();
    forbidden->InitSelf(*chart, repMessage::kLabel, a, a, nullptr, "f");
    EXPECT_TRUE(forbidden->Forbidden());
    EXPECT_EQ(forbidden->DisplayOrder(), 1);
    EXPECT_EQ(forbidden->Position(), 1);
}

TEST_F(MessageTest, ForbiddenScopeOfThePrechartMakesTheMessageCold)
{
    auto message = Make(repMessage::kLabel, nullptr, "x");
    message->SetTemperature(Temperature::Hot);
    message->SetForbiddenScope(ForbiddenScope::MainChart);
    EXPECT_EQ(message->Temperature(), Temperature::Hot);
    // Choosing the prechart scope overwrites a Hot temperature as a side effect, while the main
    // chart scope leaves it alone. The message need not be marked forbidden for this.
    message->SetForbiddenScope(ForbiddenScope::PreChart);
    EXPECT_EQ(message->Temperature(), Temperature::Cold);
    EXPECT_EQ(message->ForbiddenScope(), ForbiddenScope::PreChart);
}

TEST_F(MessageTest, SynchronyAndSelfMessages)
{
    auto self = std::make_shared<repMessage>();
    self->InitSelf(*m_chart, repMessage::kLabel, m_a, m_a, nullptr, "s");
    EXPECT_TRUE(self->IsSelfMessage());
    // This message has no property or method, so its synchrony follows from its two ends being the
    // same lifeline.
    EXPECT_TRUE(self->IsSynchronous());
    m_chart->AddElement(self, false);
    EXPECT_EQ(m_a->Locations(), 4);

    auto property = Property("", true, "Value");
    auto change = Make(repMessage::kPropertyChange, property, "1");
    EXPECT_FALSE(change->IsSynchronous());
    // The message reads synchrony from its property at each call, so a later change to the
    // property shows without touching the message.
    property->SetSynchronous(true);
    EXPECT_TRUE(change->IsSynchronous());

    // Instance 1 is the sender and instance 2 the receiver; 0 and 3 lie outside the range and read
    // as null.
    EXPECT_EQ(change->Instances(), 2);
    EXPECT_EQ(change->Instance(1), m_a);
    EXPECT_EQ(change->Instance(2), m_b);
    EXPECT_EQ(change->Instance(3), nullptr);
    EXPECT_EQ(change->Instance(0), nullptr);
    EXPECT_TRUE(change->InstanceParticipates(*m_b));
    EXPECT_FALSE(self->InstanceParticipates(*m_b));
}

// The sender and receiver read without a share follow every way the links
// are set (at the cursor, by a setter, by a copy into another chart) and
// read as none once the instance is gone, as the shared reads do.
TEST_F(MessageTest, LifelinesReadWithoutAShareFollowTheirInstances)
{
    auto message = Make(repMessage::kLabel, nullptr, "m");
    EXPECT_EQ(message->FromInstPtr(), m_a.get());
    EXPECT_EQ(message->ToInstPtr(), m_b.get());

    auto target = ChartWithTheLifelines("ID6003");
    auto copy = std::dynamic_pointer_cast<repMessage>(message->Clone(*target));
    ASSERT_TRUE(copy);
    // The clone is linked to the target chart's own lifelines, not to m_a and m_b.
    EXPECT_EQ(copy->FromInstPtr(), target->InstancePtr(1));
    EXPECT_EQ(copy->ToInstPtr(), target->InstancePtr(2));
    EXPECT_EQ(copy->FromInstPtr(), copy->FromInst().get());

    // Replaced, then gone: the reads change with the links.
    auto passing = std::make_shared<repInstance>();
    // A different object with m_b's ID is enough to make this a self message, as the check after
    // the replacement shows.
    passing->SetID(m_b->IDText());
    message->SetFromInst(passing);
    EXPECT_EQ(message->FromInstPtr(), passing.get());
    EXPECT_TRUE(message->IsSelfMessage());
    // The message keeps no share of its lifelines, so dropping this last one ends the instance and
    // both ways of reading the sender give null.
    passing.reset();
    EXPECT_EQ(message->FromInst(), nullptr);
    EXPECT_EQ(message->FromInstPtr(), nullptr);
    // A sender that is gone does not match the remaining receiver m_b.
    EXPECT_FALSE(message->IsSelfMessage());
    message->SetToInst(nullptr);
    EXPECT_EQ(message->ToInstPtr(), nullptr);
    message->SetFromInst(m_a);
    message->SetToInst(m_a);
    EXPECT_EQ(message->FromInstPtr(), m_a.get());
    EXPECT_TRUE(message->IsSelfMessage());
}

// A message is a self message when its two ends are one lifeline or two
// with the same ID text, whatever the IDs read as numbers.
TEST_F(MessageTest, ASelfMessageHasEndsOfOneIDTextWhateverTheirNumbers)
{
    struct Row {
        const char* name;
        const char* from;
        const char* to;
        bool self;
    };
    // The rows with "7" and "07", and with no text and "0", would be equal if the IDs were
    // compared as numbers. "A" and "B" would be as well if a failed conversion counted as 0.
    const std::vector<Row> rows = {
        {"one ID on two lifelines", "12", "12", true},
        {"two numbers", "7", "8", false},
        {"one number, two texts", "7", "07", false},
        {"texts that are not numbers", "A", "B", false},
        {"one text that is not a number", "Lamp", "Lamp", true},
        {"no text and zero", "", "0", false},
    };
    auto message = Make(repMessage::kLabel, nullptr, "m");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The two shares must live to the end of the pass, because the message does not keep its
        // lifelines alive.
        auto from = std::make_shared<repInstance>();
        auto to = std::make_shared<repInstance>();
        from->SetID(QString::fromLatin1(row.from));
        to->SetID(QString::fromLatin1(row.to));
        message->SetFromInst(from);
        message->SetToInst(to);
        EXPECT_EQ(message->IsSelfMessage(), row.self);
        EXPECT_EQ(message->IsSynchronous(), row.self);
        // With one instance at both ends the result is true for each row, including the last,
        // where the ID is empty.
        message->SetToInst(from);
        EXPECT_TRUE(message->IsSelfMessage());
    }
}

TEST_F(MessageTest, VariableUseCodes)
{
    auto x = Table().GetNewVariable(*m_chart);
    auto y = Table().GetNewVariable(*m_chart);
    auto other = PlainChart();
    other->SetID("ID6009");
    // Shares y's ID but carries the ID of another chart. The fourth row expects it to count as the
    // same argument all the same.
    auto yElsewhere = std::make_shared<repVariable>();
    yElsewhere->SetID(y->ID());
    yElsewhere->SetLSCID(other->ID());

    auto call = std::make_shared<repMethodInfo>();
    call->SetMethod(Method());
    call->SetParam(1, y);

    auto withVariable = Make(repMessage::kPropertyChange, nullptr, "1");
    withVariable->SetVariable(x);
    // Holding both a variable and a call, this message reports only its own variable through
    // UsesVariable. For y the code is NotUsed, yet UsesVariableAnywhere finds it in the call.
    withVariable->SetMethodInfo(call);
    auto callOnly = Make(repMessage::kMethodCall, nullptr, "");
    callOnly->SetMethodInfo(call);

    struct Row {
        std::shared_ptr<repMessage> message;
        std::shared_ptr<repVariable> variable;
        int use;
        bool anywhere;
    };
    const Row rows[] = {
        {withVariable, x, VariableUse::Direct, true},
        {withVariable, y, VariableUse::NotUsed, true},
        {callOnly, y, VariableUse::Argument, true},
        {callOnly, yElsewhere, VariableUse::Argument, true},
        {callOnly, x, VariableUse::NotUsed, false},
    };
    int i = 0;
    for (const auto& row : rows) {
        EXPECT_EQ(row.message->UsesVariable(*row.variable), row.use) << "row " << i;
        EXPECT_EQ(row.message->UsesVariableAnywhere(*row.variable), row.anywhere) << "row " << i;
        // Going through the element interface first makes this a cast from one interface to
        // another at run time, and the owner interface must then give the same code as the message
        // itself.
        auto owner = std::dynamic_pointer_cast<IContentOwner>(std::static_pointer_cast<ILSCElement>(row.message));
        ASSERT_TRUE(owner);
        EXPECT_EQ(owner->UsesVariable(*row.variable), row.use) << "row " << i;
        ++i;
    }
    EXPECT_TRUE(withVariable->IsVariableOwner());
}

TEST_F(MessageTest, ReplaceVarRecomputesTheValue)
{
    auto x = Table().GetNewVariable(*m_chart);
    auto z = Table().GetNewVariable(*m_chart);
    z->SetValue("42");
    auto message = Make(repMessage::kPropertyChange, nullptr, "0");
    message->SetVariable(x);
    // The swap also recomputes the stored value from the new variable, so "0" becomes "42" without
    // a call to ReComputeValue.
    message->ReplaceVar(*x, z);
    EXPECT_EQ(message->Variable(), z);
    EXPECT_EQ(message->StoredValue(), "42");

    auto call = std::make_shared<repMethodInfo>();
    call->SetMethod(Method());
    // The same variable fills both parameters, to check that the replacement does not stop at the
    // first match.
    call->SetParam(1, x);
    call->SetParam(2, x);
    auto callMessage = Make(repMessage::kMethodCall, nullptr, "");
    callMessage->SetMethodInfo(call);
    callMessage->ReplaceVar(*x, z);
    EXPECT_EQ(call->Param(1), z);
    EXPECT_EQ(call->Param(2), z);
    EXPECT_EQ(callMessage->StoredValue(), "Set(42,42)");
}

TEST_F(MessageTest, CopiesKeepTheirTextAndFindTheTargetsVariables)
{
    auto target = ChartWithTheLifelines("ID6002");

    auto label = Make(repMessage::kLabel, nullptr, "hello");
    label->SetBreakPoint(true);
    auto copy = std::dynamic_pointer_cast<repMessage>(label->Clone(*target));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Label(), "hello");
    EXPECT_EQ(copy->StoredValue(), "hello");
    EXPECT_EQ(copy->RootLSC(), target.get());
    EXPECT_EQ(copy->ToInst(), target->Instance(2));
    EXPECT_TRUE(copy->BreakSet());

    auto x = Table().GetNewVariable(*m_chart);
    x->SetValue("8");
    // The stored text differs from the variable's 8, so the clones below show whether the value
    // was recomputed or carried over.
    auto valued = Make(repMessage::kPropertyChange, nullptr, "stale");
    valued->SetVariable(x);
    valued->SetExecMode(ExecMode::NextStep);
    auto valuedCopy = std::dynamic_pointer_cast<repMessage>(valued->Clone(*target));
    ASSERT_TRUE(valuedCopy->Variable());
    // The clone uses a counterpart of x with the same ID under the target chart's ID, not x
    // itself.
    EXPECT_NE(valuedCopy->Variable(), x);
    EXPECT_EQ(valuedCopy->Variable()->ID(), x->ID());
    EXPECT_EQ(valuedCopy->Variable()->LSCID(), "ID6002");
    EXPECT_EQ(valuedCopy->StoredValue(), "8");
    // The execution mode is running state and is not carried over; the clone starts at 0.
    EXPECT_EQ(valuedCopy->ExecMode(), 0);

    valued->SetSymbolic(true);
    auto symbolicCopy = std::dynamic_pointer_cast<repMessage>(valued->Clone(*target));
    EXPECT_EQ(symbolicCopy->Variable(), valuedCopy->Variable()); // the same counterpart
    // A symbolic message keeps its stored text when cloned, whereas the earlier clone that was not
    // symbolic took 8 from the variable.
    EXPECT_EQ(symbolicCopy->StoredValue(), "stale");

    valued->SetForbidden(true);
    valued->SetForbiddenScope(ForbiddenScope::PreChart);
    // Set after the scope, because choosing the prechart scope turns the message Cold by itself.
    // The clone must come out Cold even so.
    valued->SetTemperature(Temperature::Hot);
    auto forbiddenCopy = std::dynamic_pointer_cast<repMessage>(valued->Clone(*target));
    EXPECT_EQ(forbiddenCopy->Temperature(), Temperature::Cold);
}

TEST_F(MessageTest, MenuOptions)
{
    auto chart = NumberedChart(1);
    auto a = Inst(*chart, "ID1001");
    // The cursor decides the area in which Msg puts each message, so it is moved before each
    // group.
    chart->Cursor()->SetPositionKind(clsCursor::kMainBefore);
    chart->Cursor()->SetDisplayOrder(2);
    auto inPre = Msg(*chart, a, a);
    chart->Cursor()->SetPositionKind(clsCursor::kMainEnd);
    auto inMain = Msg(*chart, a, a);
    chart->Cursor()->SetPositionKind(clsCursor::kForbiddenEnd);
    auto forbidden = Msg(*chart, a, a);
    auto forbiddenPre = Msg(*chart, a, a);
    // Both forbidden messages are made at the same place; only the scope sets this one apart, and
    // it loses the choice between cold and hot.
    forbiddenPre->SetForbiddenScope(ForbiddenScope::PreChart);
    chart->Cursor()->SetPositionKind(clsCursor::kMainEnd);

    struct Row {
        std::shared_ptr<repMessage> message;
        const char* name;
        bool coldHot;
    };
    // The choice between cold and hot is missing wherever the prechart is concerned, by place or
    // by scope. Breakpoints are offered only outside the forbidden area, and the two forbidden
    // options only inside it.
    for (const Row& row : {Row{inPre, "prechart", false}, Row{inMain, "main", true},
                           Row{forbidden, "forbidden", true}, Row{forbiddenPre, "forbidden in prechart", false}}) {
        const bool isForbidden = row.message->Forbidden();
        EXPECT_TRUE(row.message->SupportMenuOption(MenuOption::Delete)) << row.name;
        EXPECT_TRUE(row.message->SupportMenuOption(MenuOption::UnifyVariables)) << row.name;
        EXPECT_TRUE(row.message->SupportMenuOption(MenuOption::SymbolicAndExact)) << row.name;
        EXPECT_EQ(row.message->SupportMenuOption(MenuOption::ColdAndHot), row.coldHot) << row.name;
        EXPECT_EQ(row.message->SupportMenuOption(MenuOption::ToggleBreakpoint), !isForbidden) << row.name;
        EXPECT_EQ(row.message->SupportMenuOption(MenuOption::Forbid), isForbidden) << row.name;
        EXPECT_EQ(row.message->SupportMenuOption(MenuOption::ForbiddenScope), isForbidden) << row.name;
        EXPECT_FALSE(row.message->SupportMenuOption(MenuOption::ShowHideForbiddenArea)) << row.name;
    }
    EXPECT_EQ(inMain->GrpKind(), GrpKind::Message);
}

TEST_F(MessageTest, ForbiddenLabelsComeFromTheForbiddenHandler)
{
    auto message = Make(repMessage::kLabel, nullptr, "text");
    message->SetForbidden(true);
    message->SetForbiddenLevel(ForbiddenLevel::ThisElement);
    EXPECT_EQ(message->Label(), "text");
    // At this level the message stands for all messages, so its own text gives way to "*".
    message->SetForbiddenLevel(ForbiddenLevel::AllMessages);
    EXPECT_EQ(message->Label(), "*");
    // Once a ForbiddenLabel hook is installed, its text replaces the "*".
    ChartHooks::Get().ForbiddenLabel = [](const repMessage&, bool) { return QStringLiteral("composed"); };
    EXPECT_EQ(message->Label(), "composed");
}

TEST_F(MessageTest, BreakpointsAndSymbolicThroughTheirInterfaces)
{
    // Held as a plain element, so each cast below has to find its interface from the object at run
    // time. The assertion stops the test before a null result is used.
    std::shared_ptr<ILSCElement> element = Make(repMessage::kLabel, nullptr, "x");
    auto breakPoint = std::dynamic_pointer_cast<IBreakPoint>(element);
    auto symbolic = std::dynamic_pointer_cast<ISymbolic>(element);
    auto thermal = std::dynamic_pointer_cast<IThermal>(element);
    auto forbidden = std::dynamic_pointer_cast<IForbidden>(element);
    ASSERT_TRUE(breakPoint && symbolic && thermal && forbidden);
    breakPoint->ToggleBreakPoint();
    EXPECT_TRUE(breakPoint->BreakSet());
    breakPoint->ToggleBreakPoint();
    EXPECT_FALSE(breakPoint->BreakSet());
    symbolic->SetIsSymbolic(true);
    EXPECT_TRUE(symbolic->IsSymbolic());
    forbidden->SetForbiddenScope(ForbiddenScope::PreChart);
    // The scope was set through one interface and the temperature is read through another, which
    // shows that both act on the same message.
    EXPECT_EQ(thermal->Temperature(), Temperature::Cold);
}

} // namespace
} // namespace korrin::test
