// Assignments: labels, recomputed values, variable uses, participants and
// their locations, the file element and copies.
#include "ChartTestSupport.h"

#include "model/repAbsInstance.h"
#include "model/repAssignment.h"
#include "model/repInstLocation.h"
#include "model/repRepository.h"
#include "model/repSymbolTable.h"
#include "model/repVariable.h"

#include "XmlUtil.h"
#include "application/repApplication.h"
#include "application/repClass.h"
#include "application/repFunctionInfo.h"
#include "application/repInternalObject.h"
#include "application/repProperty.h"
#include "application/mgrClockMgr.h"

#include <QDomDocument>

#include <functional>

namespace korrin::test {
namespace {

// Objects: Oven (ID2001, property Temp numbered 3, value "180"), Pot
// (ID2002, of the class OvenClass), Lid (ID2003, held by Oven). The chart
// ID6001 has the instances User (1), Oven (2), Pot (3, symbolic) and Lid
// (4), and the variables X1 .. X4 of the symbol table.
class AssignmentTest : public ChartFixture {
protected:
    // The order matters. Lifelines get their IDs in the order they are added, and the expected
    // file texts below contain these numbers: InstID 2 is Oven and InstID 4 is Lid. Adding another
    // lifeline in between would shift them.
    void SetUp() override
    {
        ChartFixture::SetUp();
        auto app = Singletons::Get<repRepository>().Application();
        m_temp = std::make_shared<repProperty>();
        m_temp->SetID(3);
        m_temp->SetName("Temp");
        m_class = std::make_shared<repClass>();
        m_class->SetID("ID3001");
        m_class->SetName("OvenClass");
        app->AddClass(m_class);
        m_oven = Object("ID2001", "Oven");
        m_oven->AddProperty(m_temp);
        // The value belongs to the pair of object and property: the property is added to Oven
        // first and then given "180" there. This is what a property assignment reads when it is
        // recomputed.
        m_oven->SetPropertyValue(*m_temp, "180");
        m_pot = Object("ID2002", "Pot");
        m_pot->SetClass(m_class);
        m_lid = Object("ID2003", "Lid");
        m_oven->AddIntObject(m_lid, false);

        m_chart = PlainChart();
        m_user = Inst(*m_chart, kUserID);
        m_ovenInst = Inst(*m_chart, "ID2001");
        m_potInst = Inst(*m_chart, "ID2002");
        m_potInst->SetSymbolic(true);
        m_lidInst = Inst(*m_chart, "ID2003");
        // The symbol table names the variables X1 to X4 in turn, and their values are set to "v1"
        // to "v4", so a test can tell from a value which variable it came from.
        for (int i = 1; i <= 4; ++i) {
            auto variable = Table().GetNewVariable(*m_chart);
            variable->SetValue(QStringLiteral("v%1").arg(i));
            m_vars.push_back(variable);
        }
    }

    // Also enters the object in the application, because files refer to objects by ID and a load
    // can resolve only what is held there.
    std::shared_ptr<repInternalObject> Object(const QString& id, const QString& name)
    {
        auto object = std::make_shared<repInternalObject>();
        object->SetID(id);
        object->SetName(name);
        Singletons::Get<repRepository>().Application()->AddIntObject(object);
        return object;
    }

    static repSymbolTable& Table() { return ChartHooks::Get().SymbolTable(); }

    // A function term of the kind with the given parameters.
    static std::shared_ptr<repFunctionInfo> Term(int kind, const std::vector<std::shared_ptr<repVariable>>& params,
                                                 const QString& text = QString())
    {
        auto term = std::make_shared<repFunctionInfo>();
        term->SetFuncKind(kind);
        term->SetStringFunc(text);
        // The flag for parameters follows from the list, so a term never claims parameters it
        // lacks. The vector counts from 0 and the term from 1, hence the + 1 in the loop.
        term->SetWithParams(!params.empty());
        term->SetParams(static_cast<int>(params.size()));
        for (std::size_t i = 0; i < params.size(); ++i)
            term->SetParam(static_cast<int>(i) + 1, params[i]);
        return term;
    }

    std::shared_ptr<repAssignment> Make(int kind, const std::shared_ptr<repVariable>& target,
                                        std::vector<std::shared_ptr<repInstance>> participants = {})
    {
        auto a = std::make_shared<repAssignment>();
        // The ID comes from the fixture's chart, but the assignment is not entered in the chart.
        // Tests that need it there set its order and position and call AddElement themselves.
        a->SetID(m_chart->GetNewElemID());
        a->SetAssignmentKind(kind);
        a->SetVariable(target);
        for (const auto& p : participants)
            a->AddInstance(p);
        return a;
    }

    static QString Xml(const repAssignment& a)
    {
        QDomDocument doc;
        return xml::ElementText(a.SaveXML(doc));
    }

    static QDomElement Parse(const QString& text)
    {
        auto loaded = xml::LoadText(text);
        // A parse failure is recorded with its message, but the helper still returns, so later
        // checks in the test may fail as a consequence.
        EXPECT_TRUE(loaded.ok()) << loaded.error.toStdString();
        return loaded.document.documentElement();
    }

    std::shared_ptr<repProperty> m_temp;
    std::shared_ptr<repClass> m_class;
    std::shared_ptr<repInternalObject> m_oven, m_pot, m_lid;
    std::shared_ptr<repLSC> m_chart;
    std::shared_ptr<repInstance> m_user, m_ovenInst, m_potInst, m_lidInst;
    std::vector<std::shared_ptr<repVariable>> m_vars;
};

TEST_F(AssignmentTest, LabelsFollowTheCompositionRules)
{
    // The names are changed so that the labels cannot be confused with the default ones: the first
    // variable would be X1 but is shown as X3.
    m_vars[0]->SetName("X3");
    m_vars[1]->SetName("Y");
    const struct Row {
        const char* name;
        int kind;
        const char* value;
        // Sets up what a row needs beyond kind and value. Rows without a source leave it empty,
        // and the loop tests for that, because calling an empty std::function throws.
        std::function<void(repAssignment&)> source;
        const char* label;
    } rows[] = {
        {"literal", repAssignment::kValue, "42", {}, "X3 := 42"},
        {"unknown kind shows the value", 7, "abc", {}, "X3 := abc"},
        {"time", repAssignment::kTime, "99", {}, "X3 := Time"},
        {"property", repAssignment::kProperty, "", [&](repAssignment& a) {
             a.SetAppObject(m_oven);
             a.SetAppProperty(m_temp);
         }, "X3 := Oven.Temp"},
        {"exact participant keeps the object", repAssignment::kProperty, "", [&](repAssignment& a) {
             // Oven's lifeline takes part here but is not symbolic, so the label keeps the
             // object's own name.
             a.SetAppObject(m_oven);
             a.SetAppProperty(m_temp);
             a.AddInstance(m_ovenInst);
         }, "X3 := Oven.Temp"},
        {"symbolic participant shows the class", repAssignment::kProperty, "", [&](repAssignment& a) {
             // Pot's lifeline is symbolic and stands for its class, so the label says OvenClass
             // instead of Pot. User is added first to show that the match is sought among the
             // participants and not just at the first one.
             a.AddInstance(m_user);
             a.AddInstance(m_potInst);
             a.SetAppObject(m_pot);
             a.SetAppProperty(m_temp);
         }, "X3 := OvenClass.Temp"},
        {"symbolic participant of another object", repAssignment::kProperty, "", [&](repAssignment& a) {
             // The symbolic lifeline is Pot's, but the source object is Oven. A symbolic
             // participant changes the name of its own object only.
             a.AddInstance(m_potInst);
             a.SetAppObject(m_oven);
             a.SetAppProperty(m_temp);
         }, "X3 := Oven.Temp"},
        {"function shown by names", repAssignment::kFunction, "7", [&](repAssignment& a) {
             a.SetFuncInfo(Term(repFunctionInfo::kStringFunc, {m_vars[1]}, "Max"));
         }, "X3 := Max(Y)"},
        {"identity", repAssignment::kFunction, "7", [&](repAssignment& a) {
             a.SetFuncInfo(Term(repFunctionInfo::kIdentity, {m_vars[1]}));
         }, "X3 := Identity(Y)"},
        {"function without a term", repAssignment::kFunction, "7", {}, "X3 := "},
    };
    for (const Row& row : rows) {
        auto a = Make(row.kind, m_vars[0]);
        a->SetValue(row.value);
        if (row.source)
            row.source(*a);
        EXPECT_EQ(a->Label(), row.label) << row.name;
    }
    // Without a target the part before the sign is empty, but the sign and its spaces stay. The
    // label can therefore be asked for at any stage of editing.
    repAssignment noTarget;
    noTarget.SetAssignmentKind(repAssignment::kValue);
    noTarget.SetValue("5");
    EXPECT_EQ(noTarget.Label(), " := 5");
}

TEST_F(AssignmentTest, RecomputingTakesTheValueFromTheSource)
{
    // The clock is set to a fixed time so that the time assignment has a known result, "37".
    Singletons::Get<mgrClockMgr>().SetTime(37);
    auto function = Make(repAssignment::kFunction, m_vars[0]);
    function->SetFuncInfo(Term(repFunctionInfo::kIdentity, {m_vars[1]}));
    auto property = Make(repAssignment::kProperty, m_vars[0]);
    property->SetAppObject(m_oven);
    property->SetAppProperty(m_temp);
    auto time = Make(repAssignment::kTime, m_vars[0]);
    auto literal = Make(repAssignment::kValue, m_vars[0]);
    // The next two have a kind that needs a source but are given none. Recomputing then keeps the
    // old value instead of clearing it.
    auto noTerm = Make(repAssignment::kFunction, m_vars[0]);
    auto noObject = Make(repAssignment::kProperty, m_vars[0]);
    const struct {
        const char* name;
        std::shared_ptr<repAssignment> a;
        const char* value;
    } rows[] = {
        {"function", function, "v2"}, {"property", property, "180"}, {"time", time, "37"},
        {"literal", literal, "old"},  {"no term", noTerm, "old"},     {"no object", noObject, "old"},
    };
    for (const auto& row : rows) {
        // Rows begin with the same value "old", so a result of "old" shows that recomputing left
        // the value alone. A literal belongs to that group: its value is its own source.
        row.a->SetValue("old");
        row.a->ReComputeValue();
        EXPECT_EQ(row.a->Value(), row.value) << row.name;
        // The target is left to the caller.
        EXPECT_EQ(m_vars[0]->Value(), "v1") << row.name;
    }
}

TEST_F(AssignmentTest, TheTargetIsUsedAsTargetAndNeverReplaced)
{
    // X1 := f(X1, X2)
    auto a = Make(repAssignment::kFunction, m_vars[0]);
    // X1 is both the target and an argument here. UsesVariable gives a single answer, and the
    // target takes precedence, so X1 counts as Target while X2 is an Argument.
    a->SetFuncInfo(Term(repFunctionInfo::kImpFunc, {m_vars[0], m_vars[1]}));
    a->SetValue("kept");
    EXPECT_EQ(a->UsesVariable(*m_vars[0]), VariableUse::Target);
    EXPECT_EQ(a->UsesVariable(*m_vars[1]), VariableUse::Argument);
    EXPECT_EQ(a->UsesVariable(*m_vars[2]), VariableUse::NotUsed);
    // Variables are compared by ID only.
    repVariable sameID;
    // This variable shares nothing but the ID with X2: it has no name or value and is a different
    // object, yet it is found.
    sameID.SetID(m_vars[1]->ID());
    EXPECT_EQ(a->UsesVariable(sameID), VariableUse::Argument);

    // The target comes first and the arguments follow, without merging repeats: slot 1 is X1,
    // slots 2 and 3 are the arguments X1 and X2. Slots outside 1 to 3 give null.
    EXPECT_EQ(a->Variables(), 3);
    EXPECT_EQ(a->Variable(1), m_vars[0]);
    EXPECT_EQ(a->Variable(2), m_vars[0]);
    EXPECT_EQ(a->Variable(3), m_vars[1]);
    EXPECT_EQ(a->Variable(4), nullptr);
    EXPECT_EQ(a->Variable(0), nullptr);

    // Replacing X1 changes the argument only; replacing X2 the argument.
    a->ReplaceVar(*m_vars[0], m_vars[2]);
    a->ReplaceVar(*m_vars[1], m_vars[3]);
    EXPECT_EQ(a->Variable(1), m_vars[0]);
    EXPECT_EQ(a->Variable(2), m_vars[2]);
    EXPECT_EQ(a->Variable(3), m_vars[3]);
    EXPECT_EQ(a->UsesVariable(*m_vars[0]), VariableUse::Target);
    EXPECT_EQ(a->Value(), "kept");

    // A value assignment: the target alone; nothing to replace; an argument
    // left over from an earlier function kind is not a use.
    auto value = Make(repAssignment::kValue, m_vars[0]);
    EXPECT_EQ(value->Variables(), 1);
    EXPECT_EQ(value->Variable(1), m_vars[0]);
    EXPECT_EQ(value->Variable(2), nullptr);
    value->ReplaceVar(*m_vars[0], m_vars[1]);
    EXPECT_EQ(value->Variable(1), m_vars[0]);
    auto switched = Make(repAssignment::kProperty, m_vars[0]);
    // The kind is property but a function term is attached. The term is kept without counting as a
    // use, so a replacement passes it by and its parameter stays X2.
    switched->SetFuncInfo(Term(repFunctionInfo::kIdentity, {m_vars[1]}));
    EXPECT_EQ(switched->UsesVariable(*m_vars[1]), VariableUse::NotUsed);
    switched->ReplaceVar(*m_vars[1], m_vars[2]);
    EXPECT_EQ(switched->FuncInfo()->Param(1), m_vars[1]);
}

TEST_F(AssignmentTest, ParticipantsAreKeptByIDWithoutGapsUpToThirty)
{
    auto a = Make(repAssignment::kValue, m_vars[0], {m_ovenInst, m_potInst, m_lidInst});
    // Adding a lifeline twice counts as success and leaves the list at three, so callers need not
    // check first.
    EXPECT_TRUE(a->AddInstance(m_ovenInst));
    repInstance twin; // another object with Oven's ID text
    twin.SetID(m_ovenInst->IDText());
    EXPECT_TRUE(a->InstanceParticipates(twin));
    EXPECT_EQ(a->Instances(), 3);
    EXPECT_FALSE(a->InstanceParticipates(*m_user));

    // Deleting through the twin removes Oven, since IDs are compared and not addresses. Pot and
    // Lid move up to slots 1 and 2, so a loop over the slots meets no gap.
    a->DeleteInstance(twin);
    ASSERT_EQ(a->Instances(), 2);
    EXPECT_EQ(a->Instance(1), m_potInst);
    EXPECT_EQ(a->Instance(2), m_lidInst);
    EXPECT_EQ(a->Instance(3), nullptr);
    a->DeleteInstance(*m_user);
    EXPECT_EQ(a->Instances(), 2);

    // Frames: Oven's frame holds Lid; no frame holds Pot.
    repAbsInstance ovenFrame;
    ovenFrame.SetAppObjectID("ID2001");
    repAbsInstance potFrame;
    potFrame.SetAppObjectID("ID2002");
    EXPECT_TRUE(a->AbsInstanceParticipates(ovenFrame));
    EXPECT_FALSE(a->AbsInstanceParticipates(potFrame));

    auto full = Make(repAssignment::kValue, m_vars[0]);
    // Holds the lifelines for the length of the test, so the count below does not depend on
    // whether the assignment itself keeps them alive.
    std::vector<std::shared_ptr<repInstance>> keep;
    for (int i = 1; i <= repAssignment::kMaxParticipants; ++i) {
        auto inst = std::make_shared<repInstance>();
        inst->SetID(QString::number(100 + i));
        keep.push_back(inst);
        ASSERT_TRUE(full->AddInstance(inst));
    }
    auto extra = std::make_shared<repInstance>();
    extra->SetID("200");
    // One lifeline past the limit gives false, one message and an unchanged list. The earlier
    // calls in this test raised no message, which is why exactly one is expected.
    EXPECT_FALSE(full->AddInstance(extra));
    EXPECT_EQ(full->Instances(), repAssignment::kMaxParticipants);
    ASSERT_EQ(m_prompts->Records().size(), 1u);
    EXPECT_EQ(m_prompts->Last().text, "An assignment cannot span more than 30 instances.");
}

TEST_F(AssignmentTest, LocationsFollowTheParticipantsAndTheEnclosingConstruct)
{
    // Begin opens a construct and End closes it. The assignment is added in between, with the
    // construct as its owner.
    auto loop = Begin(*m_chart, LSCKind::SubChart);
    auto a = Make(repAssignment::kValue, m_vars[0], {m_ovenInst, m_lidInst});
    a->SetDisplayOrder(m_chart->GetNextDisplayOrder());
    a->SetPosition(m_chart->GetNextPosition(LSCKind::Assignment));
    a->SetOwnerSubLSC(loop);
    // Extends the construct to the assignment's lifelines. This is why Oven and Lid are expected
    // to have a location for the construct as well as for the assignment.
    loop->AddElemInstances(*a);
    ASSERT_TRUE(m_chart->AddElement(a, true));
    End(*m_chart);

    for (const auto& inst : {m_ovenInst, m_lidInst}) {
        EXPECT_NE(inst->GetElementLocation(*a), nullptr);
        EXPECT_NE(inst->GetElementLocation(*loop), nullptr);
    }
    EXPECT_EQ(m_potInst->GetElementLocation(*a), nullptr);

    // Deleting a participant takes its location off; the others keep theirs.
    a->DeleteInstance(*m_lidInst);
    // Taking a lifeline out of the assignment also removes the assignment's location on that
    // lifeline, so the two never disagree about who takes part.
    EXPECT_EQ(m_lidInst->GetElementLocation(*a), nullptr);
    EXPECT_NE(m_ovenInst->GetElementLocation(*a), nullptr);
    a->RemoveElemLocations();
    EXPECT_EQ(m_ovenInst->GetElementLocation(*a), nullptr);
    // Removing the assignment's locations leaves those of the enclosing construct in place, as
    // they belong to another element.
    EXPECT_NE(m_ovenInst->GetElementLocation(*loop), nullptr);
}

TEST_F(AssignmentTest, DeletingAnInstanceTakesItOutOfTheAssignmentWhichStays)
{
    auto a = Make(repAssignment::kValue, m_vars[0], {m_ovenInst, m_lidInst});
    a->SetDisplayOrder(m_chart->GetNextDisplayOrder());
    a->SetPosition(m_chart->GetNextPosition(LSCKind::Assignment));
    ASSERT_TRUE(m_chart->AddElement(a, true));
    // The ID is saved before the deletion, because it is given to a new lifeline further down.
    const int lidID = m_lidInst->ID();

    m_chart->DeleteInstance(*m_lidInst);
    EXPECT_EQ(m_chart->GetElemByID(a->ID()), a);
    ASSERT_EQ(a->Instances(), 1);
    EXPECT_EQ(a->Instance(1), m_ovenInst);

    // A new instance that takes the freed number is not picked up when the
    // chart is read back.
    auto later = Inst(*m_chart, "ID2003");
    // The new lifeline is given the freed number on purpose. If the assignment still held or wrote
    // the old number, the reread chart would find this lifeline under it and count it as a
    // participant.
    later->SetID(QString::number(lidID));
    QDomDocument doc;
    doc.appendChild(m_chart->SaveXML(doc));
    auto reread = std::make_shared<repLSC>();
    // Only a write and a read show what the file contains, because references are stored as bare
    // numbers and resolved anew on loading.
    ASSERT_EQ(reread->LoadXML(doc.documentElement(), ReadApp(), ReadAssumptions()), "");
    auto readBack = std::dynamic_pointer_cast<repAssignment>(reread->GetElemByID(a->ID()));
    ASSERT_TRUE(readBack);
    ASSERT_EQ(readBack->Instances(), 1);
    EXPECT_EQ(readBack->Instance(1)->AppObjectID(), "ID2001");
}

TEST_F(AssignmentTest, ItAnswersTheElementInterfaces)
{
    auto a = Make(repAssignment::kValue, m_vars[0], {m_ovenInst});
    EXPECT_EQ(a->Kind(), LSCKind::Assignment);
    EXPECT_EQ(a->GrpKind(), GrpKind::Assignment);
    EXPECT_EQ(a->VerticalSpace(), 1);
    EXPECT_TRUE(a->IsVariableOwner());
    // Of the ten option numbers three are offered: deleting, unifying variables and toggling the
    // breakpoint.
    for (int option = 0; option <= 9; ++option) {
        const bool offered = option == MenuOption::Delete || option == MenuOption::UnifyVariables
            || option == MenuOption::ToggleBreakpoint;
        EXPECT_EQ(a->SupportMenuOption(option), offered) << option;
    }
    EXPECT_FALSE(a->BreakSet());
    a->ToggleBreakPoint();
    EXPECT_TRUE(a->BreakSet());
    EXPECT_TRUE(a->BreakPoint());
    a->ToggleBreakPoint();
    EXPECT_FALSE(a->BreakPoint());
}

TEST_F(AssignmentTest, EachKindWritesItsElementsInOrderAndReadsBackEqual)
{
    // The construct gets ID 5, the next one after the four lifelines. The function row's expected
    // text contains that number in OwnerSubLSC; the other rows have no owner and write no such
    // element.
    auto loop = Begin(*m_chart, LSCKind::SubChart);
    End(*m_chart);
    const QString id1 = QString::number(m_vars[0]->ID());
    const QString id2 = QString::number(m_vars[1]->ID());
    auto function = Make(repAssignment::kFunction, m_vars[0], {m_ovenInst, m_lidInst});
    function->SetFuncInfo(Term(repFunctionInfo::kStringFunc, {m_vars[1]}, "Max"));
    function->SetOwnerSubLSC(loop);
    auto property = Make(repAssignment::kProperty, m_vars[0], {m_ovenInst});
    property->SetAppObject(m_oven);
    property->SetAppProperty(m_temp);
    auto literal = Make(repAssignment::kValue, m_vars[0]);
    auto time = Make(repAssignment::kTime, m_vars[0]);

    const struct {
        const char* name;
        std::shared_ptr<repAssignment> a;
        QString body;
    } rows[] = {
        {"function", function,
         "<OwnerSubLSC>5</OwnerSubLSC><VarID>" + id1 + "</VarID><strValue>v</strValue><Kind>1</Kind>"
         "<FunctionInfo><Func_Kind>1</Func_Kind><String_Func>Max</String_Func><With_Params>True</With_Params>"
         "<Parameters><Param1>" + id2 + "</Param1></Parameters></FunctionInfo>"
         "<InstanceIDs><InstID>2</InstID><InstID>4</InstID></InstanceIDs>"},
        {"property", property,
         "<VarID>" + id1 + "</VarID><strValue>v</strValue><Kind>2</Kind><AppObjID>ID2001</AppObjID>"
         "<Property>3</Property><InstanceIDs><InstID>2</InstID></InstanceIDs>"},
        {"literal", literal, "<VarID>" + id1 + "</VarID><strValue>v</strValue><Kind>3</Kind><InstanceIDs/>"},
        {"time", time, "<VarID>" + id1 + "</VarID><strValue>v</strValue><Kind>4</Kind><InstanceIDs/>"},
    };
    for (const auto& row : rows) {
        row.a->SetDisplayOrder(9);
        row.a->SetPosition(4);
        row.a->SetValue("v");
        // Breakpoint and execution mode belong to a session and not to the file. They are set here
        // so that the text can be shown to lack them, and the assignment read back has the
        // breakpoint off and mode 0.
        row.a->SetBreakPoint(true);
        row.a->SetExecMode(3);
        const QString written = Xml(*row.a);
        EXPECT_EQ(written, QStringLiteral("<Assignment><ID>%1</ID><DisplayOrder>9</DisplayOrder><Position>4</Position>")
                               .arg(row.a->ID())
                               + row.body + "</Assignment>")
            << row.name;

        repAssignment read;
        ASSERT_EQ(read.LoadXML(Parse(written), *m_chart, ReadApp()), "") << row.name;
        // Writing the loaded assignment again and comparing the texts covers the stored fields at
        // once, including their order.
        EXPECT_EQ(Xml(read), written) << row.name;
        EXPECT_EQ(read.Variable(), m_vars[0]) << row.name;
        EXPECT_EQ(read.Label(), row.a->Label()) << row.name;
        EXPECT_FALSE(read.BreakPoint()) << row.name;
        EXPECT_EQ(read.ExecMode(), 0) << row.name;
    }
    repAssignment read;
    ASSERT_EQ(read.LoadXML(Parse(Xml(*function)), *m_chart, ReadApp()), "");
    EXPECT_EQ(read.OwnerSubLSC(), loop);
    EXPECT_EQ(read.Instance(2), m_lidInst);
    EXPECT_EQ(read.FuncInfo()->Param(1), m_vars[1]);
    // The same object is loaded a second time, now with the property assignment. A load replaces
    // the earlier kind and source, so nothing of the function needs clearing by hand.
    ASSERT_EQ(read.LoadXML(Parse(Xml(*property)), *m_chart, ReadApp()), "");
    EXPECT_EQ(read.AppObject(), m_oven);
    EXPECT_EQ(read.AppProperty(), m_temp);
}

TEST_F(AssignmentTest, ReadingTakesFirstDescendantsAndOnlyTheKindsElements)
{
    const QString varID = QString::number(m_vars[2]->ID());
    // A literal with a stray function term, object and property below it,
    // values nested where a hand-written file may put them.
    const QString text =
        "<Assignment><Box><ID>21</ID></Box><DisplayOrder>3</DisplayOrder><Position>2</Position>"
        "<VarID>" + varID + "</VarID><strValue>42</strValue><Kind>3</Kind>"
        "<FunctionInfo><Func_Kind>2</Func_Kind><Parameters><Param1>1</Param1></Parameters></FunctionInfo>"
        "<AppObjID>ID2001</AppObjID><Property>3</Property>"
        "<InstanceIDs><InstID>4</InstID><!-- a note --><InstID>1</InstID><InstID>4</InstID></InstanceIDs>"
        "<ID>99</ID></Assignment>";
    repAssignment read;
    ASSERT_EQ(read.LoadXML(Parse(text), *m_chart, ReadApp()), "");
    // The ID is 21 from inside Box, as it comes before the 99 at the end. Position in the document
    // decides, not depth.
    EXPECT_EQ(read.ID(), 21);
    EXPECT_EQ(read.DisplayOrder(), 3);
    EXPECT_EQ(read.Position(), 2);
    EXPECT_EQ(read.Variable(), m_vars[2]);
    EXPECT_EQ(read.Value(), "42");
    // Kind 3 is a literal, so the function term, object and property in the text are not read,
    // although ID2001 and property 3 exist and would resolve.
    EXPECT_EQ(read.FuncInfo(), nullptr);
    EXPECT_EQ(read.AppObject(), nullptr);
    EXPECT_EQ(read.AppProperty(), nullptr);
    // The list 4, 1, 4 gives two participants: the repeated 4 is dropped, the comment between the
    // entries is skipped, and the order of first mention is kept.
    ASSERT_EQ(read.Instances(), 2);
    EXPECT_EQ(read.Instance(1), m_lidInst);
    EXPECT_EQ(read.Instance(2), m_user);
    EXPECT_EQ(read.OwnerSubLSC(), nullptr);
    EXPECT_EQ(read.Label(), "X3 := 42");
    // Writing back gives the regular form: the nested ID moves to its place, and the stray
    // elements and the repeated lifeline are gone.
    EXPECT_EQ(Xml(read), "<Assignment><ID>21</ID><DisplayOrder>3</DisplayOrder><Position>2</Position><VarID>" + varID
                             + "</VarID><strValue>42</strValue><Kind>3</Kind><InstanceIDs><InstID>4</InstID>"
                               "<InstID>1</InstID></InstanceIDs></Assignment>");

    // Without InstanceIDs no participants; a construct ID naming nothing
    // leaves the owner unset.
    repAssignment bare;
    // strValue is present but empty, which is accepted; a missing one is refused. InstanceIDs may
    // be absent, and the owner 77 matches no construct in the chart.
    ASSERT_EQ(bare.LoadXML(Parse("<Assignment><ID>1</ID><DisplayOrder>1</DisplayOrder><Position>2</Position>"
                                 "<OwnerSubLSC>77</OwnerSubLSC><VarID>"
                                 + varID + "</VarID><strValue/><Kind>4</Kind></Assignment>"),
                           *m_chart, ReadApp()),
              "");
    EXPECT_EQ(bare.Instances(), 0);
    EXPECT_EQ(bare.OwnerSubLSC(), nullptr);
}

TEST_F(AssignmentTest, ReferencesThatDoNotResolveAreKeptAndWrittenBack)
{
    // A variable, object and property the model does not hold (a file
    // opened with another application loaded), and an instance number the
    // chart does not have.
    const QString text =
        "<Assignment><ID>30</ID><DisplayOrder>1</DisplayOrder><Position>2</Position><VarID>812</VarID>"
        "<strValue>5</strValue><Kind>2</Kind><AppObjID>ID1077</AppObjID><Property>4</Property>"
        "<InstanceIDs><InstID>2</InstID><InstID>55</InstID></InstanceIDs></Assignment>";
    repAssignment read;
    ASSERT_EQ(read.LoadXML(Parse(text), *m_chart, ReadApp()), "");
    EXPECT_EQ(read.Variable(), nullptr);
    EXPECT_EQ(read.AppObject(), nullptr);
    EXPECT_EQ(read.Label(), " := ID1077.4");
    // With no object to read from, recomputing leaves the 5 from the file in place.
    read.ReComputeValue();
    EXPECT_EQ(read.Value(), "5");
    EXPECT_EQ(read.UsesVariable(*m_vars[0]), VariableUse::NotUsed);
    // The stale instance number is dropped; everything else is written back.
    const QString expected = QString(text).replace("<InstID>55</InstID>", "");
    EXPECT_EQ(Xml(read), expected);
    // A copy keeps the raw references too.
    auto target = PlainChart();
    target->SetID("ID6002");
    // The target chart has no lifelines, so number 2 does not resolve there and the list becomes
    // empty. The variable, object and property are kept as raw texts and come out unchanged.
    EXPECT_EQ(Xml(*std::dynamic_pointer_cast<repAssignment>(read.Clone(*target))),
              QString(expected).replace("<InstanceIDs><InstID>2</InstID></InstanceIDs>", "<InstanceIDs/>"));

    // An object that resolves with a property it does not have.
    repAssignment half;
    // Object and property are resolved separately. Here Oven is found but has no property 4, so
    // the label combines the object's name with the raw number, and the file text keeps both.
    ASSERT_EQ(half.LoadXML(Parse(QString(text).replace("ID1077", "ID2001")), *m_chart, ReadApp()), "");
    EXPECT_EQ(half.AppObject(), m_oven);
    EXPECT_EQ(half.AppProperty(), nullptr);
    EXPECT_EQ(half.Label(), " := Oven.4");
    EXPECT_TRUE(Xml(half).contains("<AppObjID>ID2001</AppObjID><Property>4</Property>"));

    // Setting the reference drops the raw text.
    half.SetAppProperty(m_temp);
    half.SetVariable(m_vars[0]);
    EXPECT_TRUE(Xml(half).contains("<Property>3</Property>"));
    EXPECT_TRUE(Xml(half).contains("<VarID>" + QString::number(m_vars[0]->ID()) + "</VarID>"));

    // A function term that cannot be read is kept as it was.
    const QString badTerm =
        "<Assignment><ID>31</ID><DisplayOrder>1</DisplayOrder><Position>2</Position><VarID>812</VarID>"
        "<strValue>5</strValue><Kind>1</Kind><FunctionInfo><Func_Kind>x</Func_Kind></FunctionInfo>"
        "<InstanceIDs/></Assignment>";
    repAssignment term;
    // The load succeeds although the term's kind "x" is not a number. The assignment has no usable
    // term, but its element is written back exactly, so opening and saving does not lose it.
    ASSERT_EQ(term.LoadXML(Parse(badTerm), *m_chart, ReadApp()), "");
    EXPECT_EQ(term.FuncInfo(), nullptr);
    EXPECT_EQ(Xml(term), badTerm);
}

TEST_F(AssignmentTest, AFileThatLacksARequiredValueIsRefusedAndChangesNothing)
{
    // A complete literal assignment. Each row spoils a single element of it, so a refusal can be
    // traced to that element.
    const QString full = "<Assignment><ID>30</ID><DisplayOrder>1</DisplayOrder><Position>2</Position><VarID>1</VarID>"
                         "<strValue>5</strValue><Kind>3</Kind><InstanceIDs/></Assignment>";
    const struct {
        const char* cut;
        const char* replacement;
    } rows[] = {
        {"<ID>30</ID>", ""},
        {"<DisplayOrder>1</DisplayOrder>", ""},
        {"<Position>2</Position>", ""},
        {"<VarID>1</VarID>", ""},
        {"<strValue>5</strValue>", ""},
        {"<Kind>3</Kind>", ""},
        {"<ID>30</ID>", "<ID>40000</ID>"}, // not a 16-bit number
        {"<Kind>3</Kind>", "<Kind>three</Kind>"},
    };
    for (const auto& row : rows) {
        // The assignment starts with another kind, a participant and its own value, so even a
        // partial load would show. Comparing its whole text before and after catches a change in
        // any written field.
        auto a = Make(repAssignment::kTime, m_vars[0], {m_ovenInst});
        a->SetValue("before");
        const QString before = Xml(*a);
        const QString text = QString(full).replace(row.cut, row.replacement);
        EXPECT_FALSE(a->LoadXML(Parse(text), *m_chart, ReadApp()).isEmpty()) << text.toStdString();
        EXPECT_EQ(Xml(*a), before) << text.toStdString();
    }

}

TEST_F(AssignmentTest, ACopyRefersToTheTargetChartAndKeepsTheBreakpoint)
{
    auto loop = Begin(*m_chart, LSCKind::SubChart);
    End(*m_chart);
    auto a = Make(repAssignment::kFunction, m_vars[0], {m_ovenInst, m_lidInst});
    a->SetFuncInfo(Term(repFunctionInfo::kIdentity, {m_vars[1]}));
    a->SetOwnerSubLSC(loop);
    a->SetValue("v2");
    a->SetPosition(3);
    a->SetDisplayOrder(2);
    a->SetBreakPoint(true);
    a->SetExecMode(4);
    auto property = Make(repAssignment::kProperty, m_vars[2]);
    property->SetAppObject(m_oven);
    property->SetAppProperty(m_temp);

    // The target chart: the same instances (by ID) and construct, no
    // variables yet.
    auto target = std::make_shared<repLSC>();
    target->SetID("ID6002");
    {
        // The scope ends with the inner block, so the target counts as loading only while
        // lifelines and elements are filled in. The assignment was never added to the source chart
        // and is therefore not among the elements copied here; it is cloned separately below.
        repLSC::LoadingScope loading(*target);
        for (int c = 1; c <= m_chart->Instances(); ++c)
            target->AddInstance(m_chart->Instance(c)->Clone(*target), 0);
        for (int d = 1; d <= m_chart->Elements(); ++d)
            target->AddElement(m_chart->Element(d)->Clone(*target), false);
    }
    // Counted after the target is filled, so the rise by two comes from cloning the assignment:
    // one new variable for its target X1 and one for its argument X2.
    const int before = Table().Variables();
    auto copy = std::dynamic_pointer_cast<repAssignment>(a->Clone(*target));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->ID(), a->ID());
    EXPECT_EQ(copy->AssignmentKind(), repAssignment::kFunction);
    ASSERT_TRUE(copy->Variable());
    EXPECT_NE(copy->Variable(), m_vars[0]);
    // The copied variable has the same ID as the original but belongs to ID6002. An ID alone does
    // not identify a variable across charts; the chart ID is needed as well.
    EXPECT_EQ(copy->Variable()->ID(), m_vars[0]->ID());
    EXPECT_EQ(copy->Variable()->LSCID(), "ID6002");
    ASSERT_TRUE(copy->FuncInfo());
    EXPECT_NE(copy->FuncInfo(), a->FuncInfo());
    EXPECT_EQ(copy->FuncInfo()->Param(1)->LSCID(), "ID6002");
    EXPECT_EQ(Table().Variables(), before + 2);
    EXPECT_EQ(copy->Value(), "v2");
    EXPECT_EQ(copy->Position(), 3);
    EXPECT_EQ(copy->DisplayOrder(), 2);
    EXPECT_TRUE(copy->BreakPoint());
    // The execution mode 4 is not carried over, in contrast to the breakpoint set beside it.
    EXPECT_EQ(copy->ExecMode(), 0);
    // Construct and lifelines are looked up in the target chart by the old IDs. They must
    // therefore be there before the assignment is cloned, or the copy would lose its owner and
    // participants.
    EXPECT_EQ(copy->OwnerSubLSC(), target->GetSubLSCByID(loop->ID()));
    EXPECT_NE(copy->OwnerSubLSC(), loop);
    ASSERT_EQ(copy->Instances(), 2);
    EXPECT_EQ(copy->Instance(1), target->GetInstanceByID(m_ovenInst->ID()));
    EXPECT_EQ(copy->Instance(2), target->GetInstanceByID(m_lidInst->ID()));
    EXPECT_NE(copy->Instance(1), m_ovenInst);

    auto propertyCopy = std::dynamic_pointer_cast<repAssignment>(property->Clone(*target));
    // Object and property belong to the application and not to a chart, so the copy refers to the
    // very same ones instead of duplicates.
    EXPECT_EQ(propertyCopy->AppObject(), m_oven);
    EXPECT_EQ(propertyCopy->AppProperty(), m_temp);
    EXPECT_EQ(propertyCopy->FuncInfo(), nullptr);
}

} // namespace
} // namespace korrin::test
