// Conditions: labels, instances and locations, forbidden settings and menu
// options, variables, reading and writing, and copies.
#include "ConditionTestSupport.h"

#include "model/clsForbiddenHeader.h"
#include "model/clsLSCAssumption.h"
#include "model/repAbsInstance.h"
#include "model/repInstLocation.h"

namespace korrin::test {
namespace {

using S = repCondSection;

// Exercises repCondition from its making to its copy: labels, participating instances and their
// locations on the instance lines, forbidden conditions, menu options, variables, and the XML
// written, read and cloned. Cond makes a condition against the chart's present cursor and open
// construct, so the place of a test's Begin, End and cursor calls decides the condition's owner,
// position and list. Loaded takes the other way in, through LoadXML. Instances and variables are
// fetched by an index that starts at 1, and an index outside the range gives nullptr.
class ConditionTest : public ConditionFixture {
protected:
    // A condition made the way the condition editor makes one at the cursor:
    // its instances come from the expression's objects, then the chart
    // takes it (the forbidden list when the cursor stands there).
    std::shared_ptr<repCondition> Cond(repLSC& chart, std::initializer_list<std::shared_ptr<repCondSection>> sections,
                                       int temperature = Temperature::Hot)
    {
        // The order of the steps counts: the root chart and display order come before the prechart
        // test that needs them, and the expression before RefreshInstances, which derives the
        // instances from it.
        auto condition = std::make_shared<repCondition>();
        condition->SetRootLSC(&chart);
        condition->SetDisplayOrder(chart.GetNextDisplayOrder());
        // Inside a prechart the condition is made cold whatever the caller asked for; the
        // temperature argument counts only elsewhere.
        condition->SetTemperature(chart.IsInPreChart(condition->DisplayOrder()) ? Temperature::Cold : temperature);
        condition->SetForbidden(chart.Cursor()->IsForbidden());
        condition->SetForbiddenLevel(ForbiddenLevel::ThisElement);
        condition->SetForbiddenScope(ForbiddenScope::Chart);
        // This is the construct opened by Begin and not yet closed by End, or null when none is
        // open.
        condition->SetOwnerSubLSC(ChartHooks::Get().CurrentSubLSC());
        condition->SetExpression(Expr(sections));
        condition->SetID(chart.GetNewElemID());
        condition->SetPosition(chart.GetNextPosition(LSCKind::Condition));
        condition->RefreshInstances(false);
        // A condition takes one row, so an enclosing construct is enlarged by 1 before the chart
        // takes the condition. Outside a construct the pointer is null and the step falls away.
        if (auto construct = condition->OwnerSubLSC())
            construct->EnlargeSubLSC(1);
        // The flag copied from the cursor picks the list. A forbidden condition is found again
        // through Forbidden(n) of the chart and gets no location on the instance lines.
        if (condition->Forbidden())
            chart.AddForbidden(condition, true);
        else
            chart.AddElement(condition, true);
        return condition;
    }

    std::shared_ptr<repCondition> Loaded(const QString& text, repLSC& chart)
    {
        // The condition is read against the chart but this helper does not add it there. LoadXML
        // returns an error text that is empty on success; EXPECT is used because the ASSERT macros
        // cannot stand in a function that returns a value.
        auto condition = std::make_shared<repCondition>();
        const QString error = condition->LoadXML(Parse(text), chart, ReadApp());
        EXPECT_EQ(error.toStdString(), "");
        return condition;
    }

    // Display orders of the element's locations on the instance line (the
    // start, prechart-end and end locations left out).
    static bool HasLocation(const repInstance& inst, const ILSCElement& element)
    {
        // Only the presence of a location is reported, so a test can check an instance line
        // without knowing the row.
        return inst.GetElementLocation(element) != nullptr;
    }
};

TEST_F(ConditionTest, LabelsShowClassNamesForSymbolicInstancesAndTheDefaultAssumption)
{
    auto condition = Cond(*m_chart, {PropSection(m_h1, 1, S::kOpEqual, "4"), PropSection(m_lamp, 1, S::kOpEqual, "On")});
    EXPECT_EQ(condition->Label(), "H1.Temp=4;Lamp=On");
    // Only the instance is switched, not the condition, and no refresh is called. The label must
    // therefore follow the instance's present flag each time it is asked for.
    m_h1Inst->SetSymbolic(true);
    EXPECT_EQ(condition->Label(), "Heater.Temp=4;Lamp=On");
    m_h1Inst->SetSymbolic(false);
    EXPECT_EQ(condition->Label(), "H1.Temp=4;Lamp=On");

    // The suffix needs both the condition's flag and an assumption on the chart. The steps show
    // that the flag alone adds nothing, that both add (DEF), and that dropping the flag takes it
    // away again.
    condition->SetUseAssumption(true);
    EXPECT_EQ(condition->Label(), "H1.Temp=4;Lamp=On"); // the chart has no assumption
    m_chart->SetDefaultAssumption(std::make_shared<clsLSCAssumption>());
    EXPECT_EQ(condition->Label(), "H1.Temp=4;Lamp=On (DEF)");
    condition->SetUseAssumption(false);
    EXPECT_EQ(condition->Label(), "H1.Temp=4;Lamp=On");

    // With no root chart and no expression given, the label is empty and must not fail.
    EXPECT_EQ(repCondition().Label(), "");
}

TEST_F(ConditionTest, SymbolicLabelsWhenTheChartTracesSymbolically)
{
    // The variable carries the value 5 and the name Goal, so the label tells which of the two was
    // used: Oven.Temp=5 in an exact trace, Oven.Temp=Goal in a symbolic one.
    auto x = Var("5", "Goal");
    auto section = PropSection(m_oven, 1, S::kOpEqual, "5");
    section->SetRHSKind(S::kRHSVariable);
    section->SetRHSVariable(x);
    auto condition = Cond(*m_chart, {section});
    EXPECT_FALSE(condition->SymbolicLabel());
    EXPECT_EQ(condition->Label(), "Oven.Temp=5");
    m_chart->SetTraceKind(repLSC::kTraceSymbolic);
    EXPECT_TRUE(condition->SymbolicLabel());
    EXPECT_EQ(condition->Label(), "Oven.Temp=Goal");
    // The trace goes back to exact first, so that the name in the next label can only come from
    // the condition's own flag.
    m_chart->SetTraceKind(repLSC::kTraceExact);
    condition->SetIsSymbolic(true);
    EXPECT_TRUE(condition->Symbolic());
    EXPECT_EQ(condition->Label(), "Oven.Temp=Goal");
}

TEST_F(ConditionTest, InstancesAreAddedOnceAndRemovedWithTheirSections)
{
    // This condition is built by hand and not through Cond, so it has no instances until
    // AddInstance is called, although its expression already names the oven and the lamp.
    auto condition = std::make_shared<repCondition>();
    condition->SetRootLSC(m_chart.get());
    condition->SetExpression(Expr({PropSection(m_oven, 1, S::kOpEqual, "1"), SyncSection(m_oven),
                                   PropSection(m_lamp, 1, S::kOpEqual, "On")}));
    EXPECT_TRUE(condition->AddInstance(m_ovenInst));
    EXPECT_TRUE(condition->AddInstance(m_lampInst));
    EXPECT_FALSE(condition->AddInstance(nullptr));
    // Instances are told apart by ID and not by pointer: a different object with the oven
    // instance's ID is refused as a duplicate and also counts as participating.
    auto sameID = std::make_shared<repInstance>();
    sameID->SetID(m_ovenInst->IDText());
    EXPECT_FALSE(condition->AddInstance(sameID));
    EXPECT_TRUE(condition->InstanceParticipates(*sameID));
    EXPECT_FALSE(condition->InstanceParticipates(*m_h1Inst));
    ASSERT_EQ(condition->Instances(), 2);
    EXPECT_EQ(condition->Instance(1), m_ovenInst);
    EXPECT_EQ(condition->Instance(2), m_lampInst);
    EXPECT_EQ(condition->Instance(3), nullptr);
    EXPECT_EQ(condition->Instance(0), nullptr);

    condition->DeleteInstance(*m_h1Inst); // not a participant: nothing changes
    EXPECT_EQ(condition->Instances(), 2);
    EXPECT_EQ(condition->Expression()->Sections(), 3);

    // Removing an instance reaches into the expression as well. The oven's part is gone from the
    // label, and the lamp moves up from index 2 to index 1.
    condition->DeleteInstance(*m_ovenInst);
    ASSERT_EQ(condition->Instances(), 1);
    EXPECT_EQ(condition->Instance(1), m_lampInst);
    EXPECT_EQ(condition->Label(), "Lamp=On");
    // The null and duplicate additions and the removal of a stranger are turned down silently; a
    // prompt comes only with the size limit tested next.
    EXPECT_TRUE(m_prompts->Records().empty());
}

TEST_F(ConditionTest, TheThirtyFirstInstanceIsRefused)
{
    repCondition condition;
    // The IDs run from 101 to 130 and are all different, since a repeated ID would be refused as a
    // duplicate before the limit was reached.
    for (int i = 1; i <= repCondition::kMaxInstances; ++i) {
        auto inst = std::make_shared<repInstance>();
        inst->SetID(QString::number(100 + i));
        ASSERT_TRUE(condition.AddInstance(inst));
    }
    // ID 200 lies outside 101 to 130, so the refusal can only come from the limit and not from a
    // duplicate.
    auto extra = std::make_shared<repInstance>();
    extra->SetID("200");
    EXPECT_FALSE(condition.AddInstance(extra));
    EXPECT_EQ(condition.Instances(), 30);
    // One record in all means that the thirty accepted additions raised no prompt.
    ASSERT_EQ(m_prompts->Records().size(), 1u);
    EXPECT_EQ(m_prompts->Last().text, "A condition cannot span more than 30 instances.");
    EXPECT_EQ(m_prompts->Last().title, "Illegal Operation");
}

TEST_F(ConditionTest, AbstractInstancesTakePartThroughTheirContainedInstances)
{
    // The heater is put into a new object, and the frame is tied to that object by the ID alone.
    auto box = std::make_shared<repInternalObject>();
    box->SetID("ID2002");
    box->SetName("Box");
    Singletons::Get<repRepository>().Application()->AddIntObject(box);
    box->AddIntObject(m_h1, false);
    repAbsInstance frame;
    frame.InitSelf(*m_chart, "ID2002");

    // Neither expression names the box. The second condition takes part only because the heater it
    // tests is contained in the box; the lamp, which both share, is not.
    auto onLamp = Cond(*m_chart, {PropSection(m_lamp, 1, S::kOpEqual, "On")});
    auto onHeater = Cond(*m_chart, {PropSection(m_lamp, 1, S::kOpEqual, "On"), PropSection(m_h1, 1, S::kOpEqual, "1")});
    EXPECT_FALSE(onLamp->AbsInstanceParticipates(frame));
    EXPECT_TRUE(onHeater->AbsInstanceParticipates(frame));
}

TEST_F(ConditionTest, LocationsOnTheInstancesAndTheFirstConditionOfAnIfThen)
{
    auto plain = Cond(*m_chart, {PropSection(m_oven, 1, S::kOpEqual, "1"), PropSection(m_lamp, 1, S::kOpEqual, "On")});
    EXPECT_TRUE(HasLocation(*m_ovenInst, *plain));
    EXPECT_TRUE(HasLocation(*m_lampInst, *plain));
    EXPECT_FALSE(HasLocation(*m_h1Inst, *plain));

    // The construct is opened before the next condition is made, so that Cond finds it as the
    // owner.
    auto ifThen = Begin(*m_chart, LSCKind::IfThen);
    const int ifRow = ifThen->Position();
    // The first condition has no row of its own, so the heater's line carries the location of the
    // if-then and none for the condition. The second one stands a row lower, at ifRow + 1, and has
    // its own location.
    auto first = Cond(*m_chart, {PropSection(m_h1, 1, S::kOpEqual, "1")});
    EXPECT_EQ(first->Position(), ifRow); // shares the if-then's row
    EXPECT_EQ(first->OwnerSubLSC(), ifThen);
    EXPECT_FALSE(HasLocation(*m_h1Inst, *first));
    EXPECT_TRUE(HasLocation(*m_h1Inst, *ifThen)); // the construct's own location
    EXPECT_TRUE(ifThen->InstanceParticipates(*m_h1Inst));
    auto second = Cond(*m_chart, {PropSection(m_lamp, 1, S::kOpEqual, "Off")});
    EXPECT_EQ(second->Position(), ifRow + 1);
    EXPECT_TRUE(HasLocation(*m_lampInst, *second));
    End(*m_chart);

    // The first condition has no location to remove, and the call must cope with that.
    first->RemoveElemLocations();
    second->RemoveElemLocations();
    EXPECT_FALSE(HasLocation(*m_lampInst, *second));
}

TEST_F(ConditionTest, RefreshInstancesFollowsTheExpression)
{
    auto loop = Begin(*m_chart, LSCKind::SubChart);
    auto condition = Cond(*m_chart, {PropSection(m_oven, 1, S::kOpEqual, "1")});
    // The message uses the oven independently of the condition, which is what keeps the oven in
    // the loop after the condition has dropped it.
    Msg(*m_chart, m_ovenInst, m_ovenInst, "tick");
    End(*m_chart);
    EXPECT_TRUE(loop->InstanceParticipates(*m_ovenInst));

    // The user edits the expression: the lamp and the heater replace the oven.
    auto expression = Expr({PropSection(m_lamp, 1, S::kOpEqual, "On"), SyncSection(m_h1),
                            PropSection(m_lamp, 1, S::kOpEqual, "Off")});
    condition->SetExpression(expression);
    // The instances are rebuilt from the new expression. The lamp stands in two of the three
    // sections but counts once, so the result is two instances in the order of first appearance:
    // lamp, then heater.
    condition->RefreshInstances(true);
    ASSERT_EQ(condition->Instances(), 2);
    EXPECT_EQ(condition->Instance(1), m_lampInst);
    EXPECT_EQ(condition->Instance(2), m_h1Inst);
    EXPECT_FALSE(HasLocation(*m_ovenInst, *condition));
    EXPECT_TRUE(HasLocation(*m_lampInst, *condition));
    EXPECT_TRUE(HasLocation(*m_h1Inst, *condition));
    EXPECT_TRUE(loop->InstanceParticipates(*m_lampInst));
    EXPECT_TRUE(loop->InstanceParticipates(*m_h1Inst));
    EXPECT_TRUE(loop->InstanceParticipates(*m_ovenInst)); // still used by the message

    // Without the message the oven is of no more use to the loop.
    condition->SetExpression(Expr({PropSection(m_lamp, 1, S::kOpEqual, "On")}));
    condition->RefreshInstances(false);
    EXPECT_TRUE(loop->InstanceParticipates(*m_h1Inst)); // kept without possibleDelete
    // With true the loop lets go of the heater, which neither the condition nor the message uses
    // any longer, and the loop's own location leaves the heater's line too.
    condition->RefreshInstances(true);
    EXPECT_FALSE(loop->InstanceParticipates(*m_h1Inst));
    EXPECT_FALSE(HasLocation(*m_h1Inst, *loop));
}

TEST_F(ConditionTest, ForbiddenConditionsStandInTheForbiddenArea)
{
    Msg(*m_chart, m_ovenInst, m_lampInst, "go");
    // Cond copies the forbidden state from the cursor, so this move is what sends the next
    // condition to the forbidden list.
    m_chart->Cursor()->SetPositionKind(clsCursor::kForbiddenEnd);
    auto forbidden = Cond(*m_chart, {PropSection(m_oven, 1, S::kOpEqual, "9")});
    EXPECT_TRUE(forbidden->Forbidden());
    EXPECT_EQ(m_chart->Forbiddens(), 1);
    EXPECT_EQ(m_chart->Forbidden(1), forbidden);
    EXPECT_EQ(forbidden->Instances(), 1);
    EXPECT_FALSE(HasLocation(*m_ovenInst, *forbidden));
    // The position of a forbidden condition counts from the forbidden header. With the header at
    // row 8, say, position 2 is displayed at row 10; an ordinary condition is displayed at its
    // position unchanged.
    EXPECT_EQ(forbidden->DisplayPosition(), m_chart->ForbiddenHeader()->Position() + forbidden->Position());
    EXPECT_EQ(forbidden->ForbiddenPosition(), forbidden->DisplayPosition());
    m_chart->Cursor()->SetPositionKind(clsCursor::kMainEnd);
    auto plain = Cond(*m_chart, {PropSection(m_oven, 1, S::kOpEqual, "1")});
    EXPECT_EQ(plain->DisplayPosition(), plain->Position());
}

TEST_F(ConditionTest, ForbiddenScopeTwoMakesTheConditionCold)
{
    repCondition condition;
    condition.SetTemperature(Temperature::Hot);
    condition.SetForbiddenScope(ForbiddenScope::MainChart);
    EXPECT_EQ(condition.Temperature(), Temperature::Hot);
    // Called through the interface, the prechart scope turns the hot condition cold, while the
    // main chart scope set just before left it hot.
    static_cast<IForbidden&>(condition).SetForbiddenScope(ForbiddenScope::PreChart);
    EXPECT_EQ(condition.Temperature(), Temperature::Cold);

    // Read as stored, cold only in a copy.
    const QString text = "<Condition><ID>9</ID><DisplayOrder>1</DisplayOrder><Position>1</Position>"
                         "<Temperature>2</Temperature><Symbolic>False</Symbolic>"
                         "<Expression><ID>0</ID></Expression><Forbidden>True</Forbidden>"
                         "<ForbiddenLevel>1</ForbiddenLevel><ForbiddenScope>2</ForbiddenScope></Condition>";
    // The text pairs temperature 2 with scope 2, which read back as Hot and PreChart. Setting that
    // scope through the interface would have made the condition cold, so reading must not pass
    // through the same rule.
    auto read = Loaded(text, *m_chart);
    EXPECT_EQ(read->Temperature(), Temperature::Hot);
    EXPECT_EQ(read->ForbiddenScope(), ForbiddenScope::PreChart);
    auto copy = read->CloneCondition(*m_chart);
    EXPECT_EQ(copy->Temperature(), Temperature::Cold);
    EXPECT_EQ(copy->ForbiddenScope(), ForbiddenScope::PreChart);
    EXPECT_TRUE(copy->Forbidden());
}

TEST_F(ConditionTest, MenuOptions)
{
    auto chart = NumberedChart(4); // with a prechart
    Inst(*chart, "ID1001");
    // The prechart stands in m_recording only while the first condition is made, and the cursor
    // takes the display order of the prechart's end, so that the condition lands inside. The two
    // assertions on IsInPreChart confirm both placements before the table is used.
    m_recording.push_back(chart->PreChart());
    chart->Cursor()->SetPositionKind(clsCursor::kMainBefore);
    chart->Cursor()->SetDisplayOrder(chart->PreChart()->ChartEnd()->DisplayOrder());
    auto inPreChart = Cond(*chart, {PropSection(m_oven, 1, S::kOpEqual, "1")});
    m_recording.clear();
    chart->Cursor()->SetPositionKind(clsCursor::kMainEnd);
    auto inMain = Cond(*chart, {PropSection(m_oven, 1, S::kOpEqual, "2")});
    EXPECT_EQ(inPreChart->Temperature(), Temperature::Cold);
    ASSERT_TRUE(chart->IsInPreChart(inPreChart->DisplayOrder()));
    ASSERT_FALSE(chart->IsInPreChart(inMain->DisplayOrder()));
    // The two forbidden conditions are never added to the chart: the root chart, the flag and the
    // scope are enough for the menu's answers.
    auto forbidden = std::make_shared<repCondition>();
    forbidden->SetRootLSC(chart.get());
    forbidden->SetForbidden(true);
    forbidden->SetForbiddenScope(ForbiddenScope::Chart);
    auto forbiddenPre = std::make_shared<repCondition>();
    forbiddenPre->SetRootLSC(chart.get());
    forbiddenPre->SetForbidden(true);
    forbiddenPre->SetForbiddenScope(ForbiddenScope::PreChart);

    //                                      0  Del Unify ColdHot Sym Break Show Forbid Scope 9
    const std::vector<bool> preRow = {false, true, false, false, true, true, false, false, false, false};
    // The rows differ by two rules. ColdHot is offered except where the prechart or the prechart
    // scope makes the condition cold, and Break is for ordinary conditions while Scope is for
    // forbidden ones.
    const std::vector<bool> mainRow = {false, true, false, true, true, true, false, false, false, false};
    const std::vector<bool> forbRow = {false, true, false, true, true, false, false, false, true, false};
    const std::vector<bool> forbPreRow = {false, true, false, false, true, false, false, false, true, false};
    const std::pair<std::shared_ptr<repCondition>, std::vector<bool>> rows[] = {
        {inPreChart, preRow}, {inMain, mainRow}, {forbidden, forbRow}, {forbiddenPre, forbPreRow}};
    int r = 0;
    for (const auto& [condition, expected] : rows) {
        // Options 0 and 9 lie just outside the named ones, 1 to 8, and must be answered with false
        // as well.
        for (int option = 0; option <= 9; ++option)
            EXPECT_EQ(condition->SupportMenuOption(option), expected[static_cast<std::size_t>(option)])
                << "row " << r << " option " << option;
        ++r;
    }
}

TEST_F(ConditionTest, InterfacesAnswerForTheCondition)
{
    auto condition = Cond(*m_chart, {PropSection(m_oven, 1, S::kOpEqual, "1")});
    std::shared_ptr<ILSCElement> element = condition;
    EXPECT_EQ(element->Kind(), LSCKind::Condition);
    EXPECT_EQ(element->VerticalSpace(), 1);
    EXPECT_TRUE(element->IsVariableOwner());
    EXPECT_EQ(std::dynamic_pointer_cast<IgrpElem>(element)->GrpKind(), GrpKind::Condition);
    // The cast goes sideways from one interface to another of the same object, so the toggle must
    // show up on the condition itself.
    auto breakPoint = std::dynamic_pointer_cast<IBreakPoint>(element);
    EXPECT_FALSE(breakPoint->BreakSet());
    breakPoint->ToggleBreakPoint();
    EXPECT_TRUE(condition->BreakPoint());
    std::dynamic_pointer_cast<IThermal>(element)->SetTemperature(Temperature::Cold);
    EXPECT_EQ(condition->Temperature(), Temperature::Cold);
    element->SetExecMode(ExecMode::NextStep);
    EXPECT_EQ(condition->ExecMode(), ExecMode::NextStep);

    EXPECT_FALSE(condition->IsTimedCondition());
    // The time section is added to the finished condition's expression, so the answer has to come
    // from the present sections and cannot be settled when the condition is made.
    auto time = Section(S::kTime, "0");
    time->SetLHSVariable(Var());
    condition->Expression()->AddSection(time);
    EXPECT_TRUE(condition->IsTimedCondition());
}

TEST_F(ConditionTest, VariablesAreCountedSectionBySection)
{
    auto a = Var("1");
    auto b = Var("2");
    auto c = Var("3");
    auto first = Section(S::kVariable, "1");
    first->SetLHSVariable(a);
    auto second = PropSection(m_lamp, 1, S::kOpEqual, "");
    second->SetRHSKind(S::kRHSFunction);
    second->SetFunctionInfo(Term("F", b));
    auto third = Section(S::kVariable, "");
    third->SetLHSVariable(c);
    third->SetRHSKind(S::kRHSVariable);
    third->SetRHSVariable(a);
    auto condition = Cond(*m_chart, {first, Section(S::kFreeText, "TRUE"), second, third});
    std::shared_ptr<IContentOwner> owner = condition;
    // Counting goes through the sections in order, left side before right: the first gives a, the
    // free text nothing, the function its argument b, and the last one c and then a again. A
    // repeated variable counts at each use, which makes four.
    ASSERT_EQ(owner->Variables(), 4);
    EXPECT_EQ(owner->Variable(1), a);
    EXPECT_EQ(owner->Variable(2), b);
    EXPECT_EQ(owner->Variable(3), c);
    EXPECT_EQ(owner->Variable(4), a);
    EXPECT_EQ(owner->Variable(5), nullptr);
    EXPECT_EQ(owner->Variable(0), nullptr);
    // The variable b occurs only inside the function term and is reported as an argument, whereas
    // a stands directly on a side of a section.
    EXPECT_EQ(owner->UsesVariable(*b), VariableUse::Argument);
    EXPECT_EQ(owner->UsesVariable(*a), VariableUse::Direct);
    auto n = Var("9");
    // The replacement must reach both uses of a, on the left of the first section and on the right
    // of the last; one left behind would keep a from being NotUsed.
    owner->ReplaceVar(*a, n);
    EXPECT_EQ(first->LHSVariable(), n);
    EXPECT_EQ(third->RHSVariable(), n);
    EXPECT_EQ(owner->UsesVariable(*a), VariableUse::NotUsed);
    EXPECT_TRUE(m_prompts->Records().empty());
}

TEST_F(ConditionTest, WritesItsElementInTheFileOrder)
{
    // The loop opens first, so the condition has an owner to write and its display order in the
    // expected text is 2.
    auto loop = Begin(*m_chart, LSCKind::SubChart);
    auto condition = Cond(*m_chart, {PropSection(m_oven, 2, S::kOpEqual, "On"), PropSection(m_lamp, 1, S::kOpEqual, "Off")});
    End(*m_chart);
    condition->SetUseAssumption(true);
    // The breakpoint and the execution mode have no element in the expected text; they are set so
    // that their absence is really tested.
    condition->SetBreakPoint(true);
    condition->SetExecMode(3);
    // The list holds the IDs of the instances, while the sections below refer to the application
    // objects, such as ID1001 for the oven.
    const QString ids = "<InstanceIDs><InstID>" + m_ovenInst->IDText() + "</InstID><InstID>" + m_lampInst->IDText()
        + "</InstID></InstanceIDs>";
    const QString expression =
        "<Expression><ID>0</ID><CondSections>"
        "<CondSection><ID>1</ID><SectionKind>1</SectionKind><ObjID>ID1001</ObjID><Operator>1</Operator>"
        "<strValue>On</strValue><RHSKind>1</RHSKind><PropID>2</PropID><ShowObjectName>True</ShowObjectName>"
        "</CondSection>"
        "<CondSection><ID>2</ID><SectionKind>1</SectionKind><ObjID>ID1002</ObjID><Operator>1</Operator>"
        "<strValue>Off</strValue><RHSKind>1</RHSKind><PropID>1</PropID><ShowObjectName>True</ShowObjectName>"
        "</CondSection></CondSections></Expression>";
    // Only the IDs and the position come from the objects. The rest is literal text compared as a
    // whole, so a changed element order or a renumbered enum value fails here.
    const QString head = QString("<Condition><ID>%1</ID><DisplayOrder>2</DisplayOrder><Position>%2</Position>"
                                 "<Temperature>2</Temperature><Symbolic>False</Symbolic>"
                                 "<UseDefaultAssumption>True</UseDefaultAssumption><OwnerSubLSC>%3</OwnerSubLSC>")
                             .arg(condition->ID())
                             .arg(condition->Position())
                             .arg(loop->ID());
    EXPECT_EQ(Written(*condition).toStdString(),
              (head + ids + expression + "<Forbidden>False</Forbidden></Condition>").toStdString());

    // Cond had already given the condition a level and a scope, yet the text above held only the
    // False flag. The level, scope and subchart elements are written once the flag is true.
    condition->SetForbidden(true);
    condition->SetForbiddenLevel(ForbiddenLevel::AllMessages);
    condition->SetForbiddenScope(ForbiddenScope::SubChart);
    condition->SetForbiddenSubchart(loop);
    EXPECT_EQ(Written(*condition).toStdString(),
              (head + ids + expression
               + QString("<Forbidden>True</Forbidden><ForbiddenLevel>3</ForbiddenLevel>"
                         "<ForbiddenScope>4</ForbiddenScope><ForbiddenSubchartID>%1</ForbiddenSubchartID>"
                         "</Condition>")
                     .arg(loop->ID()))
                  .toStdString());

    // Read back in the same chart: equal, without breakpoint and play-out state.
    auto read = Loaded(Written(*condition), *m_chart);
    // Writing the read condition again compares the stored elements in one go. The checks after it
    // cover what the text does not carry and the pointers found again from IDs.
    EXPECT_EQ(Written(*read).toStdString(), Written(*condition).toStdString());
    EXPECT_FALSE(read->BreakPoint());
    EXPECT_EQ(read->ExecMode(), 0);
    EXPECT_EQ(read->RootLSC(), m_chart.get());
    EXPECT_EQ(read->OwnerSubLSC(), loop);
    EXPECT_EQ(read->ForbiddenSubchart(), loop);
    EXPECT_EQ(read->Instance(1), m_ovenInst);
    EXPECT_EQ(read->Label(), "Oven=On;Lamp=Off");
}

TEST_F(ConditionTest, ReadsAHandWrittenElement)
{
    // The variable has to exist before the text is put together, since its ID goes into LHSVarID.
    auto x = Var("3", "Limit");
    // Optional elements left out, an instance ID that names nothing, section
    // IDs out of order.
    const QString text = QString("<Condition><ID>17</ID><DisplayOrder>4</DisplayOrder><Position>6</Position>"
                                 "<Temperature>1</Temperature><Symbolic>true</Symbolic>"
                                 "<InstanceIDs><InstID>%1</InstID><InstID>99</InstID><Other>%2</Other></InstanceIDs>"
                                 "<Expression><ID>5</ID><CondSections>"
                                 "<CondSection><ID>8</ID><SectionKind>2</SectionKind><Operator>2</Operator>"
                                 "<strValue>3</strValue><RHSKind>1</RHSKind><LHSVarID>%3</LHSVarID></CondSection>"
                                 "<CondSection><ID>2</ID><SectionKind>4</SectionKind><ObjID>ID1002</ObjID>"
                                 "</CondSection></CondSections></Expression></Condition>")
                             .arg(m_ovenInst->IDText(), m_lampInst->IDText())
                             .arg(x->ID());
    auto read = Loaded(text, *m_chart);
    EXPECT_EQ(read->ID(), 17);
    EXPECT_EQ(read->DisplayOrder(), 4);
    EXPECT_EQ(read->Position(), 6);
    EXPECT_EQ(read->Temperature(), Temperature::Cold);
    // Lower-case true is accepted, although the writer produces True and False with a capital.
    EXPECT_TRUE(read->Symbolic());
    // Elements left out give false for the flags and null for the owner, and are no error.
    EXPECT_FALSE(read->UseAssumption());
    EXPECT_FALSE(read->Forbidden());
    EXPECT_EQ(read->OwnerSubLSC(), nullptr);
    // ID 99 matches no instance and is dropped without an error; the two that remain are numbered
    // without a gap.
    ASSERT_EQ(read->Instances(), 2);
    EXPECT_EQ(read->Instance(1), m_ovenInst);
    EXPECT_EQ(read->Instance(2), m_lampInst);
    EXPECT_EQ(read->Expression()->ID(), 5);
    // The stored section IDs 8 and 2 are replaced by 1 and 2, so that an ID equals the section's
    // index. The expression keeps its own ID 5.
    EXPECT_EQ(read->Expression()->Section(1)->ID(), 1);
    EXPECT_EQ(read->Expression()->Section(2)->ID(), 2);
    // The condition is symbolic, so the variable's name stands in place of its value 3 on the
    // left. The sync section adds nothing to the label.
    EXPECT_EQ(read->Label(), "Limit>3");
}

TEST_F(ConditionTest, AnUnreadableElementLeavesTheConditionUnchanged)
{
    const QString complete = "<Condition><ID>9</ID><DisplayOrder>1</DisplayOrder><Position>1</Position>"
                             "<Temperature>2</Temperature><Symbolic>False</Symbolic>"
                             "<Expression><ID>0</ID></Expression></Condition>";
    // Each pair removes or spoils one part of the complete text. The last two show that a fault
    // deep in a section counts, and that an element which may be missing, such as Forbidden, may
    // still not be malformed.
    const std::pair<const char*, const char*> damages[] = {
        {"<ID>9</ID>", "<ID>x</ID>"},
        {"<DisplayOrder>1</DisplayOrder>", ""},
        {"<Position>1</Position>", "<Position>one</Position>"},
        {"<Temperature>2</Temperature>", ""},
        {"<Symbolic>False</Symbolic>", "<Symbolic>maybe</Symbolic>"},
        {"<Expression><ID>0</ID></Expression>", ""},
        {"<Expression><ID>0</ID></Expression>", "<Expression><ID>0</ID><CondSections><CondSection/></CondSections>"
                                                "</Expression>"},
        {"</Condition>", "<Forbidden>perhaps</Forbidden></Condition>"},
    };
    // The undamaged text must load first; otherwise the failures in the loop could have a cause
    // other than the damage.
    ASSERT_TRUE(repCondition().LoadXML(Parse(complete), *m_chart, ReadApp()).isEmpty());
    for (const auto& [from, to] : damages) {
        // A fresh condition with content of its own is made for each damage, so the cases do not
        // influence one another and a partial load would show.
        auto condition = Cond(*m_chart, {PropSection(m_lamp, 1, S::kOpEqual, "On")});
        const QString before = Written(*condition);
        QString text = complete;
        // QString::replace changes all occurrences, so each fragment must be found only once: the
        // 9 in the first pair keeps the expression's ID 0 out of it.
        text.replace(from, to);
        // Even a fault at the very end, like the bad Forbidden value, must leave the earlier
        // fields alone. LoadXML therefore cannot let the new values stand before the whole element
        // has proved readable.
        EXPECT_FALSE(condition->LoadXML(Parse(text), *m_chart, ReadApp()).isEmpty()) << text.toStdString();
        EXPECT_EQ(Written(*condition).toStdString(), before.toStdString());
    }
}

TEST_F(ConditionTest, CopiesReferToTheTargetChart)
{
    auto loop = Begin(*m_chart, LSCKind::SubChart);
    auto x = Var("5", "Goal");
    auto section = PropSection(m_oven, 1, S::kOpEqual, "5");
    section->SetRHSKind(S::kRHSVariable);
    section->SetRHSVariable(x);
    auto condition = Cond(*m_chart, {Section(S::kFreeText, "TRUE"), section, PropSection(m_h1, 1, S::kOpEqual, "2")});
    End(*m_chart);
    // The free text goes before the copy is made, so that the copy's numbering from 1 is tested on
    // an expression that has lost its first section.
    condition->Expression()->DeleteSection(*condition->Expression()->Section(1));
    condition->SetSymbolic(true);
    condition->SetUseAssumption(true);
    condition->SetBreakPoint(true);
    condition->SetExecMode(2);
    // The subchart is set although the condition is not forbidden, which gives the copy a second
    // construct reference to carry over besides the owner.
    condition->SetForbiddenSubchart(loop);

    // A target chart with the same instance and construct IDs but no heater.
    auto target = std::make_shared<repLSC>();
    target->SetID("ID6002");
    Inst(*target, "ID1001");
    Inst(*target, "ID1002");
    auto targetLoop = Begin(*target, LSCKind::SubChart);
    // The loop in the target takes the ID of the source loop, since the copy finds its owner and
    // its forbidden subchart there by ID.
    targetLoop->SetID(loop->ID());
    End(*target);
    ASSERT_EQ(targetLoop->ID(), loop->ID());

    std::shared_ptr<ILSCElement> element = condition->Clone(*target);
    auto copy = std::dynamic_pointer_cast<repCondition>(element);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->ID(), condition->ID());
    EXPECT_EQ(copy->Position(), condition->Position());
    EXPECT_EQ(copy->DisplayOrder(), condition->DisplayOrder());
    EXPECT_EQ(copy->Temperature(), condition->Temperature());
    EXPECT_TRUE(copy->Symbolic());
    EXPECT_TRUE(copy->UseAssumption());
    // A copy keeps the breakpoint, unlike a condition read from XML. The execution mode set to 2
    // above is lost in both cases.
    EXPECT_TRUE(copy->BreakPoint());
    EXPECT_EQ(copy->ExecMode(), 0);
    EXPECT_EQ(copy->RootLSC(), target.get());
    EXPECT_EQ(copy->OwnerSubLSC(), targetLoop);
    EXPECT_EQ(copy->ForbiddenSubchart(), targetLoop);
    ASSERT_EQ(copy->Instances(), 1); // the heater's instance is not in the target
    EXPECT_EQ(copy->Instance(1), target->GetInstanceByAppObjID("ID1001"));
    // The pointers are compared: the copy must have an expression of its own, or editing one
    // condition would change the other.
    ASSERT_NE(copy->Expression(), condition->Expression());
    EXPECT_EQ(copy->Expression()->Section(1)->ID(), 1);
    // The variable is not shared either. The copy refers to another object that belongs to the
    // target chart, ID6002, and still bears the name Goal, as the label shows.
    auto targetX = copy->Expression()->Section(1)->RHSVariable();
    ASSERT_NE(targetX, nullptr);
    EXPECT_NE(targetX, x);
    EXPECT_EQ(targetX->LSCID(), "ID6002");
    // The heater's section stays in the expression even though the target has no instance for it,
    // so H1.Temp=2 is still part of the label.
    EXPECT_EQ(copy->Label(), "Oven.Temp=Goal;H1.Temp=2");
}

} // namespace
} // namespace korrin::test
