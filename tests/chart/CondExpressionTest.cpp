// Condition sections and expressions: labels, numbering, variables, reading
// and writing, copies; time constraints put into time sections.
#include "ConditionTestSupport.h"

#include "model/clsTimeConstraint.h"

namespace korrin::test {
namespace {

using S = repCondSection;

// Adds nothing to ConditionFixture. GoogleTest builds a new fixture object for each test, so no
// test may count on sections or variables that another one made.
class CondExpressionTest : public ConditionFixture {};

TEST_F(CondExpressionTest, OperatorTexts)
{
    // Operators 1 to 7 have a text; 0, 8 and -1 give an empty text instead of failing. The text
    // for 7 carries its own spaces, because a label joins its parts without separators: "Lamp" + "
    // is " + "On".
    const std::pair<int, const char*> rows[] = {{0, ""},   {1, "="},  {2, ">"},    {3, ">="}, {4, "<"},
                                                {5, "<="}, {6, "<>"}, {7, " is "}, {8, ""},   {-1, ""}};
    for (const auto& [op, text] : rows)
        EXPECT_EQ(S::Oper2String(op), QString::fromLatin1(text)) << "operator " << op;
}

TEST_F(CondExpressionTest, SectionLabelsFollowTheCompositionRules)
{
    // The first argument is the variable's value, the second its name. An exact label shows stored
    // value text and a symbolic one shows names, so the two must differ for the rows below to tell
    // them apart.
    auto x3 = Var("5", "X3");
    auto x7 = Var("12", "X7");
    auto arg = Var("7", "X5");
    struct Row {
        const char* name;
        std::function<std::shared_ptr<repCondSection>()> make;
        bool symbolic;
        const char* expected;
    };
    // Each section is built by a lambda when its row is checked, so no row sees another's
    // settings. An operator without a text, such as 9, simply vanishes from the label: "LampOn".
    const std::vector<Row> rows = {
        {"property", [&] { return PropSection(m_oven, 1, S::kOpGreaterEqual, "180"); }, false, "Oven.Temp>=180"},
        {"default property", [&] { return PropSection(m_lamp, 1, S::kOpEqual, "On"); }, false, "Lamp=On"},
        {"default property, name hidden",
         [&] {
             auto s = PropSection(m_lamp, 1, S::kOpEqual, "On");
             s->SetShowObjectName(false);
             return s;
         },
         false, "=On"},
        {"property, name hidden",
         [&] {
             // Hiding the object's name keeps the dot before the property, giving ".Temp<3". The
             // lamp's default property is never named, so its hidden form above is just "=On".
             auto s = PropSection(m_oven, 1, S::kOpLess, "3");
             s->SetShowObjectName(false);
             return s;
         },
         false, ".Temp<3"},
        {"class name",
         [&] {
             auto s = PropSection(m_h1, 1, S::kOpEqual, "4");
             s->SetShowClassName(true);
             return s;
         },
         false, "Heater.Temp=4"},
        {"is operator", [&] { return PropSection(m_lamp, 1, S::kOpIs, "On"); }, false, "Lamp is On"},
        {"unknown operator", [&] { return PropSection(m_lamp, 1, 9, "On"); }, false, "LampOn"},
        {"variable",
         [&] {
             // No operator is set here, and the label still has "=": a section made by the helper
             // compares for equality until told otherwise.
             auto s = Section(S::kVariable, "5");
             s->SetLHSVariable(x3);
             return s;
         },
         false, "X3=5"},
        {"free text", [&] { return Section(S::kFreeText, "TRUE"); }, false, "TRUE"},
        {"synchronization", [&] { return SyncSection(m_oven); }, false, "Oven synchronized"},
        {"time with delay",
         [&] {
             // The delay is appended with " + ", after the operator and the time variable. The
             // next row shows that a delay of "0" is dropped together with its plus sign.
             auto s = Section(S::kTime, "10");
             s->SetLHSVariable(x7);
             s->SetOperator(S::kOpGreater);
             return s;
         },
         false, "Time>X7 + 10"},
        {"time without delay",
         [&] {
             auto s = Section(S::kTime, "0");
             s->SetLHSVariable(x7);
             s->SetOperator(S::kOpGreater);
             return s;
         },
         false, "Time>X7"},
        {"random 30",
         [&] {
             // The stored value has no part in this label. The second share is what is left of
             // 100, so 30 gives 30:70, and a probability never set counts as 0 and gives 0:100.
             auto s = Section(S::kRandomChoice, "ignored");
             s->SetSelectProbability(30);
             return s;
         },
         false, "SELECT(30:70)"},
        {"random 0", [&] { return Section(S::kRandomChoice); }, false, "SELECT(0:100)"},
        {"function, exact",
         [&] {
             // Exact labels print the stored value as it stands, here "Max(7)"; they do not work
             // the term out again. The symbolic row below uses the term itself and prints its
             // parameter's name, X5, instead.
             auto s = PropSection(m_lamp, 1, S::kOpEqual, "Max(7)");
             s->SetRHSKind(S::kRHSFunction);
             s->SetFunctionInfo(Term("Max", arg));
             return s;
         },
         false, "Lamp=Max(7)"},
        {"function, symbolic",
         [&] {
             auto s = PropSection(m_lamp, 1, S::kOpEqual, "Max(7)");
             s->SetRHSKind(S::kRHSFunction);
             s->SetFunctionInfo(Term("Max", arg));
             return s;
         },
         true, "Lamp=Max(X5)"},
        {"right variable, exact",
         [&] {
             auto s = PropSection(m_oven, 1, S::kOpEqual, "5");
             s->SetRHSKind(S::kRHSVariable);
             s->SetRHSVariable(x3);
             return s;
         },
         false, "Oven.Temp=5"},
        {"right variable, symbolic",
         [&] {
             auto s = PropSection(m_oven, 1, S::kOpEqual, "5");
             s->SetRHSKind(S::kRHSVariable);
             s->SetRHSVariable(x3);
             return s;
         },
         true, "Oven.Temp=X3"},
        {"time with a variable delay, symbolic",
         [&] {
             // The symbolic form replaces only the delay: the stored "5" gives way to the name X3,
             // while the left side reads the same in both forms.
             auto s = Section(S::kTime, "5");
             s->SetLHSVariable(x7);
             s->SetOperator(S::kOpLessEqual);
             s->SetRHSKind(S::kRHSVariable);
             s->SetRHSVariable(x3);
             return s;
         },
         true, "Time<=X7 + X3"},
        {"unknown right-hand kind",
         [&] {
             // With a right-hand kind outside the known ones the label ends after the operator,
             // although the value "On" is still stored.
             auto s = PropSection(m_lamp, 1, S::kOpEqual, "On");
             s->SetRHSKind(9);
             return s;
         },
         false, "Lamp="},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.make()->Label(row.symbolic), QString::fromLatin1(row.expected)) << row.name;
}

TEST_F(CondExpressionTest, ExpressionLabelSkipsSynchronizationAndEmptyLabels)
{
    EXPECT_EQ(Expr({})->Label(false), "");
    // A synchronization section does have a label of its own ("Oven synchronized"); it is the
    // expression that leaves it out. Two of them give an empty text, not a lone separator.
    EXPECT_EQ(Expr({SyncSection(m_oven), SyncSection(m_lamp)})->Label(false), "");
    // Four sections yield two parts. The semicolon goes only between parts that are really
    // printed, so the empty free text and the synchronization leave no ";;" behind.
    auto expression = Expr({Section(S::kFreeText, "TRUE"), Section(S::kFreeText, ""), SyncSection(m_oven),
                            PropSection(m_lamp, 1, S::kOpEqual, "On")});
    EXPECT_EQ(expression->Label(false), "TRUE;Lamp=On");
}

TEST_F(CondExpressionTest, SectionsAreNumberedByTheExpression)
{
    auto a = Section(S::kFreeText, "A");
    auto b = Section(S::kFreeText, "B");
    auto c = Section(S::kFreeText, "C");
    // A number set beforehand does not survive being added: the expression gives its own, so 40
    // becomes 1.
    a->SetID(40);
    auto expression = Expr({a, b, c});
    EXPECT_EQ(a->ID(), 1);
    EXPECT_EQ(c->ID(), 3);

    // Sections are deleted by number, and those that remain keep theirs. Position and number
    // therefore drift apart: Section(2) now returns the section numbered 3, and Section(3) returns
    // null.
    expression->DeleteSection(*b);
    ASSERT_EQ(expression->Sections(), 2);
    EXPECT_EQ(expression->Section(1)->ID(), 1);
    EXPECT_EQ(expression->Section(2)->ID(), 3);
    EXPECT_EQ(expression->Section(3), nullptr);
    // The next number follows the highest one in use, 3, and not the count, 2. Counting would hand
    // out 3 a second time, and deleting or replacing by number would become ambiguous.
    EXPECT_EQ(expression->NextSectionID(), 4);
    expression->DeleteSection(*b); // no section numbered 2 any more
    EXPECT_EQ(expression->Sections(), 2);

    auto d = Section(S::kFreeText, "D");
    // The replacement takes over both the place and the number of the section it replaces, so d
    // becomes number 3 at position 2.
    expression->ReplaceSection(*c, d);
    EXPECT_EQ(expression->Section(2), d);
    EXPECT_EQ(d->ID(), 3);
    auto e = Section(S::kFreeText, "E");
    e->SetID(9);
    // A number that no section has makes this a no-op: F is not appended, and the label stays
    // "A;D".
    expression->ReplaceSection(*e, Section(S::kFreeText, "F")); // no section numbered 9
    EXPECT_EQ(expression->Label(false), "A;D");
    // The 9 that e carries is overwritten like any earlier number; the refused replacement above
    // has not used up 4.
    expression->AddSection(e);
    EXPECT_EQ(e->ID(), 4);
}

TEST_F(CondExpressionTest, TheFiftyFirstSectionIsRefused)
{
    auto expression = std::make_shared<repCondExpression>();
    // The fiftieth section must still go in without a warning, so the prompts are checked before
    // the next one is tried.
    for (int i = 0; i < repCondExpression::kMaxSections; ++i)
        ASSERT_TRUE(expression->AddSection(Section(S::kFreeText, "TRUE")));
    EXPECT_TRUE(m_prompts->Records().empty());
    // A refusal returns false, leaves the fifty sections alone and shows exactly one prompt.
    EXPECT_FALSE(expression->AddSection(Section(S::kFreeText, "TRUE")));
    EXPECT_EQ(expression->Sections(), 50);
    ASSERT_EQ(m_prompts->Records().size(), 1u);
    EXPECT_EQ(m_prompts->Last().text, "A condition cannot hold more than 50 sections.");
    EXPECT_EQ(m_prompts->Last().title, "Illegal Operation");

    // A file with 51 sections is refused as a whole.
    QString text = "<Expression><ID>1</ID><CondSections>";
    // Every section here has the ID, kind, value and right-hand kind that a free section needs, so
    // only their number can make reading fail.
    for (int i = 0; i < 51; ++i)
        text += "<CondSection><ID>1</ID><SectionKind>3</SectionKind><strValue>TRUE</strValue><RHSKind>1</RHSKind>"
                "</CondSection>";
    text += "</CondSections></Expression>";
    repCondExpression read;
    // Something is held before reading so that a failed read can be told from one that empties the
    // expression or keeps the first fifty sections.
    read.AddSection(Section(S::kFreeText, "kept"));
    EXPECT_FALSE(read.LoadXML(Parse(text), m_chart.get(), ReadApp()).isEmpty());
    EXPECT_EQ(read.Label(false), "kept");
}

TEST_F(CondExpressionTest, FindsAndRemovesSectionsByObject)
{
    auto ovenTemp = PropSection(m_oven, 1, S::kOpEqual, "1");
    auto ovenPower = PropSection(m_oven, 2, S::kOpEqual, "2");
    auto ovenSync = SyncSection(m_oven);
    auto lamp = PropSection(m_lamp, 1, S::kOpEqual, "On");
    auto free = Section(S::kFreeText, "TRUE");
    auto expression = Expr({lamp, ovenTemp, ovenPower, ovenSync, free});

    // Object and property must both match. The section on the oven's property 1 comes first and is
    // passed over, and the next check finds nothing because no lamp section uses the oven's
    // property 2.
    EXPECT_EQ(expression->GetSectionByObjectProperty(*m_oven, *m_oven->GetPropertyByID(2)), ovenPower);
    EXPECT_EQ(expression->GetSectionByObjectProperty(*m_lamp, *m_oven->GetPropertyByID(2)), nullptr);

    // Takes a line and removes the sections on that line's object, property and synchronization
    // sections alike. They sit side by side because a loop that steps on after each removal would
    // skip the middle one.
    expression->DeleteInstance(*m_ovenInst); // three adjacent sections on the oven
    ASSERT_EQ(expression->Sections(), 2);
    EXPECT_EQ(expression->Section(1), lamp);
    EXPECT_EQ(expression->Section(2), free);
}

TEST_F(CondExpressionTest, VariablesOfSectionsAndExpressions)
{
    auto v = Var("1");
    auto w = Var("2");
    auto other = Var("3");
    auto direct = Section(S::kVariable, "1");
    direct->SetLHSVariable(v);
    auto inTerm = PropSection(m_lamp, 1, S::kOpEqual, "");
    inTerm->SetRHSKind(S::kRHSFunction);
    inTerm->SetFunctionInfo(Term("F", v));
    auto right = PropSection(m_oven, 1, S::kOpEqual, "");
    right->SetRHSKind(S::kRHSVariable);
    right->SetRHSVariable(w);

    // A variable on the left or the right side is a direct use, one inside a function term is an
    // argument. A section that uses a different variable answers NotUsed.
    EXPECT_EQ(direct->UsesVariable(*v), VariableUse::Direct);
    EXPECT_EQ(inTerm->UsesVariable(*v), VariableUse::Argument);
    EXPECT_EQ(right->UsesVariable(*w), VariableUse::Direct);
    EXPECT_EQ(right->UsesVariable(*v), VariableUse::NotUsed);
    // The search does not stop at the first section that uses the variable: direct alone would
    // answer Direct, but the term in the second section turns the answer into Argument.
    EXPECT_EQ(Expr({direct, inTerm})->UsesVariable(*v), VariableUse::Argument);
    EXPECT_EQ(Expr({right, direct})->UsesVariable(*v), VariableUse::Direct);
    EXPECT_EQ(Expr({right})->UsesVariable(*other), VariableUse::NotUsed);

    // Left, right, then the term's parameters.
    auto all = Section(S::kTime, "0");
    // One left variable, one right variable and one parameter make three, numbered from 1 in that
    // order. The right-hand kind is never set here, so what counts is which references are
    // present, not what the kind says.
    all->SetLHSVariable(v);
    all->SetRHSVariable(w);
    all->SetFunctionInfo(Term("F", other));
    EXPECT_EQ(all->Variables(), 3);
    EXPECT_EQ(all->Variable(1), v);
    EXPECT_EQ(all->Variable(2), w);
    EXPECT_EQ(all->Variable(3), other);

    // Past the variables of a section without a term: the internal error.
    EXPECT_EQ(direct->Variables(), 1);
    // Asking past the end returns null and also reports an internal error, so callers need to stay
    // within Variables().
    EXPECT_EQ(direct->Variable(2), nullptr);
    ASSERT_EQ(m_prompts->Records().size(), 1u);
    EXPECT_EQ(m_prompts->Last().title, "Program Internal Error");
    EXPECT_TRUE(m_prompts->Last().text.contains("Trying to get a variable from a section without variables!"));
    EXPECT_TRUE(m_prompts->Last().text.contains("repCondSection"));
}

TEST_F(CondExpressionTest, ReplaceVarFollowsTheSectionKinds)
{
    auto v = Var("1");
    auto n = Var("9");
    auto variable = Section(S::kVariable, "kept");
    variable->SetLHSVariable(v);
    variable->SetRHSKind(S::kRHSVariable);
    variable->SetRHSVariable(v);
    auto property = PropSection(m_lamp, 1, S::kOpEqual, "");
    // This reference is set although a property section has no use for a left variable.
    // Replacement goes by the section's kind, so it still names v afterwards, while the parameter
    // inside the term is exchanged.
    property->SetLHSVariable(v); // not a left variable of kind 1
    property->SetRHSKind(S::kRHSFunction);
    property->SetFunctionInfo(Term("F", v));
    auto free = Section(S::kFreeText, "TRUE");
    free->SetRHSKind(S::kRHSVariable);
    free->SetRHSVariable(v);
    auto expression = Expr({variable, property, free});

    // Only references change. The stored value keeps its old text until ReComputeValue is called,
    // so exact labels go on showing the earlier value.
    expression->ReplaceVar(*v, n);
    EXPECT_EQ(variable->LHSVariable(), n);
    EXPECT_EQ(variable->RHSVariable(), n);
    EXPECT_EQ(variable->Value(), "kept"); // not recomputed
    EXPECT_EQ(property->LHSVariable(), v);
    EXPECT_EQ(property->FunctionInfo()->Param(1), n);
    EXPECT_EQ(free->RHSVariable(), v); // free sections are left alone
}

TEST_F(CondExpressionTest, ReComputeValueTakesTheCurrentRightHandValue)
{
    auto v = Var("7");
    auto byFunction = PropSection(m_lamp, 1, S::kOpEqual, "old");
    byFunction->SetRHSKind(S::kRHSFunction);
    byFunction->SetFunctionInfo(Term("Max", v));
    auto byVariable = PropSection(m_lamp, 1, S::kOpEqual, "old");
    byVariable->SetRHSKind(S::kRHSVariable);
    byVariable->SetRHSVariable(v);
    auto literal = PropSection(m_lamp, 1, S::kOpEqual, "old");
    // A free section is skipped even though its right-hand kind says variable, the same exception
    // that ReplaceVar makes.
    auto free = Section(S::kFreeText, "old");
    free->SetRHSKind(S::kRHSVariable);
    free->SetRHSVariable(v);
    // A function's value becomes its name with the parameters' current values, "Max(7)", and a
    // variable's becomes its plain value, "7". A literal has no source to read from and keeps its
    // text.
    for (const auto& s : {byFunction, byVariable, literal, free})
        s->ReComputeValue();
    EXPECT_EQ(byFunction->Value(), "Max(7)");
    EXPECT_EQ(byVariable->Value(), "7");
    EXPECT_EQ(literal->Value(), "old");
    EXPECT_EQ(free->Value(), "old");
}

TEST_F(CondExpressionTest, WritesSectionsInTheFileOrder)
{
    auto x3 = Var("5");
    auto x4 = Var("6");
    auto property = PropSection(m_oven, 1, S::kOpGreaterEqual, "Max(6)");
    property->SetRHSKind(S::kRHSFunction);
    property->SetFunctionInfo(Term("Max", x4));
    auto time = Section(S::kTime, "0");
    time->SetLHSVariable(x3);
    time->SetOperator(S::kOpGreater);
    auto random = Section(S::kRandomChoice, "");
    random->SetSelectProbability(30);
    auto expression = Expr({property, SyncSection(m_lamp), time, random, Section(S::kFreeText, "TRUE")});
    expression->SetID(12);

    // The IDs that variables receive are not fixed by this test, so they are spliced into the
    // expected text.
    const QString x3id = QString::number(x3->ID());
    const QString x4id = QString::number(x4->ID());
    // Which tags appear depends on the kind: a synchronization ends after its object, free text
    // and random choice have no operator, and the references (left variable or term) come last.
    EXPECT_EQ(Written(*expression),
              "<Expression><ID>12</ID><CondSections>"
              "<CondSection><ID>1</ID><SectionKind>1</SectionKind><ObjID>ID1001</ObjID><Operator>3</Operator>"
              "<strValue>Max(6)</strValue><RHSKind>2</RHSKind><PropID>1</PropID><ShowObjectName>True</ShowObjectName>"
              "<FunctionInfo><Func_Kind>1</Func_Kind><String_Func>Max</String_Func><With_Params>True</With_Params>"
              "<Parameters><Param1>"
                  + x4id
                  + "</Param1></Parameters></FunctionInfo></CondSection>"
                    "<CondSection><ID>2</ID><SectionKind>4</SectionKind><ObjID>ID1002</ObjID></CondSection>"
                    "<CondSection><ID>3</ID><SectionKind>5</SectionKind><Operator>2</Operator><strValue>0</strValue>"
                    "<RHSKind>1</RHSKind><LHSVarID>"
                  + x3id
                  + "</LHSVarID></CondSection>"
                    "<CondSection><ID>4</ID><SectionKind>6</SectionKind><SelectProbability>30</SelectProbability>"
                    "<strValue/><RHSKind>1</RHSKind></CondSection>"
                    "<CondSection><ID>5</ID><SectionKind>3</SectionKind><strValue>TRUE</strValue>"
                    "<RHSKind>1</RHSKind></CondSection>"
                    "</CondSections></Expression>");
    // An expression without sections still writes its list tag, and an ID never set is written as
    // 0.
    EXPECT_EQ(Written(repCondExpression()), "<Expression><ID>0</ID><CondSections/></Expression>");

    repCondExpression read;
    ASSERT_EQ(read.LoadXML(Parse(Written(*expression)), m_chart.get(), ReadApp()), "");
    EXPECT_EQ(Written(read), Written(*expression));
    // Equal text alone would not show that references were resolved, since unresolved IDs are
    // written back too. The objects themselves are therefore compared.
    EXPECT_EQ(read.Section(1)->AppObject(), m_oven);
    EXPECT_EQ(read.Section(1)->AppProperty(), m_oven->GetPropertyByID(1));
    EXPECT_EQ(read.Section(1)->FunctionInfo()->Param(1), x4);
    EXPECT_EQ(read.Section(3)->LHSVariable(), x3);
    EXPECT_EQ(read.Label(false), "Oven.Temp>=Max(6);Time>" + x3->Name() + ";SELECT(30:70);TRUE");
}

TEST_F(CondExpressionTest, ReadingRenumbersAndStopsEarlyForFreeAndSynchronizationSections)
{
    auto x = Var("1");
    const QString xid = QString::number(x->ID());
    // Each section carries tags its kind does not use, to show where reading stops: free text
    // after the right-hand kind, so its variable ID is never looked up, and synchronization after
    // the object. The last has another tag name and is read as a section all the same.
    const QString text =
        "<Expression><ID>3</ID><CondSections>"
        "<CondSection><ID>7</ID><SectionKind>3</SectionKind><Operator>4</Operator><strValue>SYNC</strValue>"
        "<RHSKind>3</RHSKind><RHSVarID>" + xid + "</RHSVarID></CondSection>"
        "<CondSection><ID>3</ID><SectionKind>4</SectionKind><ObjID>ID1001</ObjID><Operator>4</Operator>"
        "<strValue>x</strValue><RHSKind>2</RHSKind></CondSection>"
        "<Other><ID>9</ID><SectionKind>2</SectionKind><Operator>6</Operator><strValue>4</strValue>"
        "<RHSKind>1</RHSKind><LHSVarID>" + xid + "</LHSVarID></Other>"
        "</CondSections></Expression>";
    repCondExpression read;
    ASSERT_EQ(read.LoadXML(Parse(text), m_chart.get(), ReadApp()), "");
    EXPECT_EQ(read.ID(), 3);
    ASSERT_EQ(read.Sections(), 3);
    // The numbers in the text, 7, 3 and 9, are replaced by the sections' places.
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(read.Section(i)->ID(), i);
    auto free = read.Section(1);
    EXPECT_EQ(free->Value(), "SYNC");
    EXPECT_EQ(free->RHSKind(), S::kRHSVariable);
    EXPECT_EQ(free->RHSVariable(), nullptr);
    EXPECT_EQ(free->Operator(), 4); // read before strValue
    auto sync = read.Section(2);
    EXPECT_EQ(sync->AppObject(), m_oven);
    // Operator, value and right-hand kind keep their starting values, although the text has 4, "x"
    // and 2 for them.
    EXPECT_EQ(sync->Operator(), S::kOpEqual);
    EXPECT_EQ(sync->Value(), "");
    EXPECT_EQ(sync->RHSKind(), S::kRHSValue);
    EXPECT_EQ(read.Section(3)->LHSVariable(), x);
    EXPECT_EQ(read.Section(3)->Operator(), S::kOpNotEqual);
}

TEST_F(CondExpressionTest, UnreadableSectionsLeaveTheExpressionUnchanged)
{
    // The first four rows lack the ID, the kind, the value and the right-hand kind in turn. The
    // fifth is a property section that ends without ShowObjectName, and the last has an ID that is
    // no number.
    const char* broken[] = {
        "<CondSection><SectionKind>3</SectionKind><strValue>T</strValue><RHSKind>1</RHSKind></CondSection>",
        "<CondSection><ID>1</ID><strValue>T</strValue><RHSKind>1</RHSKind></CondSection>",
        "<CondSection><ID>1</ID><SectionKind>3</SectionKind><RHSKind>1</RHSKind></CondSection>",
        "<CondSection><ID>1</ID><SectionKind>3</SectionKind><strValue>T</strValue></CondSection>",
        "<CondSection><ID>1</ID><SectionKind>1</SectionKind><ObjID>ID1002</ObjID><strValue>T</strValue>"
        "<RHSKind>1</RHSKind><PropID>1</PropID></CondSection>",
        "<CondSection><ID>x</ID><SectionKind>3</SectionKind><strValue>T</strValue><RHSKind>1</RHSKind></CondSection>",
    };
    for (const char* section : broken) {
        repCondExpression read;
        read.AddSection(Section(S::kFreeText, "kept"));
        const QString text = QString("<Expression><ID>1</ID><CondSections>") + section + "</CondSections></Expression>";
        EXPECT_FALSE(read.LoadXML(Parse(text), m_chart.get(), ReadApp()).isEmpty()) << section;
        EXPECT_EQ(read.Label(false), "kept") << section;
    }
    // The expression's own ID is required, but its section list is not: without the list it reads
    // as empty and reports no error.
    repCondExpression noID;
    EXPECT_FALSE(noID.LoadXML(Parse("<Expression><CondSections/></Expression>"), m_chart.get(), ReadApp()).isEmpty());
    repCondExpression noList;
    EXPECT_EQ(noList.LoadXML(Parse("<Expression><ID>5</ID></Expression>"), m_chart.get(), ReadApp()), "");
    EXPECT_EQ(noList.Sections(), 0);
}

TEST_F(CondExpressionTest, UnresolvedReferencesAreKeptAndWrittenBack)
{
    // An object, property and variables that nothing in the model has, and
    // a function term read without a chart (a default assumption).
    auto p = Var("2", "P");
    // Object ID1077, properties 4 and 9 and variables 77 and 76 resolve to nothing. Only P exists,
    // so the term can be resolved when a chart is given.
    const QString text =
        "<Expression><ID>1</ID><CondSections>"
        "<CondSection><ID>1</ID><SectionKind>1</SectionKind><ObjID>ID1077</ObjID><Operator>1</Operator>"
        "<strValue>5</strValue><RHSKind>2</RHSKind><PropID>4</PropID><ShowObjectName>False</ShowObjectName>"
        "<FunctionInfo><Func_Kind>1</Func_Kind><String_Func>F</String_Func><With_Params>True</With_Params>"
        "<Parameters><Param1>" + QString::number(p->ID()) + "</Param1></Parameters></FunctionInfo></CondSection>"
        "<CondSection><ID>2</ID><SectionKind>1</SectionKind><ObjID>ID1002</ObjID><Operator>1</Operator>"
        "<strValue>5</strValue><RHSKind>3</RHSKind><PropID>9</PropID><ShowObjectName>True</ShowObjectName>"
        "<RHSVarID>77</RHSVarID></CondSection>"
        "<CondSection><ID>3</ID><SectionKind>5</SectionKind><Operator>2</Operator><strValue>0</strValue>"
        "<RHSKind>1</RHSKind><LHSVarID>76</LHSVarID></CondSection>"
        "</CondSections></Expression>";
    for (repLSC* chart : {m_chart.get(), static_cast<repLSC*>(nullptr)}) {
        repCondExpression read;
        ASSERT_EQ(read.LoadXML(Parse(text), chart, ReadApp()), "");
        EXPECT_EQ(read.Section(1)->AppObject(), nullptr);
        EXPECT_EQ(read.Section(1)->ObjectID(), "ID1077");
        EXPECT_EQ(read.Section(2)->AppObject(), m_lamp);
        EXPECT_EQ(read.Section(2)->AppProperty(), nullptr);
        EXPECT_EQ(read.Section(3)->LHSVariable(), nullptr);
        EXPECT_EQ(Written(read), text) << (chart ? "with a chart" : "without a chart");
        // Missing references leave gaps instead of errors: no object name before "=5", and nothing
        // after "Time>". The exact label is the same with and without a chart because it uses the
        // stored values.
        EXPECT_EQ(read.Label(false), "=5;Lamp=5;Time>");
        // Without a chart the term's parameter cannot be resolved, so the symbolic label falls
        // back to the stored "5". The second section does the same in both cases, as its variable
        // 77 is unknown.
        EXPECT_EQ(read.Label(true), chart ? "=F(P);Lamp=5;Time>" : "=5;Lamp=5;Time>");
        // Copies keep them too.
        EXPECT_EQ(Written(*read.Clone(*m_chart)), text);
    }
    // Setting a reference again drops the kept text.
    repCondExpression read;
    ASSERT_EQ(read.LoadXML(Parse(text), m_chart.get(), ReadApp()), "");
    read.Section(1)->SetAppObject(m_lamp);
    read.Section(1)->SetAppProperty(m_lamp->GetPropertyByID(1));
    // Setting null counts as setting: the kept ID 76 goes as well, and no left variable is written
    // any more.
    read.Section(3)->SetLHSVariable(nullptr);
    const QString rewritten = Written(read);
    // The second section also names ID1002, but its right-hand kind is 3. Ending the search text
    // with kind 2 makes sure that the first section is the one found.
    EXPECT_TRUE(rewritten.contains("<ObjID>ID1002</ObjID><Operator>1</Operator><strValue>5</strValue><RHSKind>2"));
    EXPECT_FALSE(rewritten.contains("ID1077"));
    EXPECT_FALSE(rewritten.contains("LHSVarID"));
}

TEST_F(CondExpressionTest, CopiesRenumberAndUseTheTargetChartsVariables)
{
    auto x = Var("4", "Speed");
    auto a = PropSection(m_lamp, 1, S::kOpEqual, "4");
    a->SetRHSKind(S::kRHSFunction);
    a->SetFunctionInfo(Term("F", x));
    a->SetShowObjectName(false);
    a->SetShowClassName(true);
    auto b = Section(S::kVariable, "1");
    b->SetLHSVariable(x);
    b->SetRHSKind(S::kRHSVariable);
    b->SetRHSVariable(x);
    auto expression = Expr({Section(S::kFreeText, "TRUE"), a, b});
    expression->SetID(8);
    // Leaves a gap at the front, so the copy has to turn numbers 2 and 3 into 1 and 2. The
    // expression's own ID, 8, is carried over.
    expression->DeleteSection(*expression->Section(1)); // leaves sections 2 and 3

    auto target = std::make_shared<repLSC>();
    target->SetID("ID6002");
    auto copy = expression->Clone(*target);
    EXPECT_EQ(copy->ID(), 8);
    ASSERT_EQ(copy->Sections(), 2);
    EXPECT_EQ(copy->Section(1)->ID(), 1);
    EXPECT_EQ(copy->Section(2)->ID(), 2);
    auto ca = copy->Section(1);
    EXPECT_NE(ca, a);
    // Objects and properties belong to the model and are shared between charts. Variables belong
    // to one chart, so the term must be a new one whose parameter can name the target's variable.
    EXPECT_EQ(ca->AppObject(), m_lamp);
    EXPECT_EQ(ca->AppProperty(), a->AppProperty());
    EXPECT_FALSE(ca->ShowObjectName());
    // The setting for the object's name is copied, but the one for the class name is not: it was
    // true in the source. That is why the first part of the label below starts with "=".
    EXPECT_FALSE(ca->ShowClassName());
    EXPECT_NE(ca->FunctionInfo(), a->FunctionInfo());
    // Copying puts a variable with the same ID and name into the target chart's part of the table.
    // All three references, the parameter and the left and right variable, share that one
    // variable.
    auto targetX = Table().GetVariableByID(*target, x->ID());
    ASSERT_NE(targetX, nullptr);
    EXPECT_EQ(targetX->LSCID(), "ID6002");
    EXPECT_EQ(targetX->Name(), "Speed");
    EXPECT_EQ(ca->FunctionInfo()->Param(1), targetX);
    EXPECT_EQ(copy->Section(2)->LHSVariable(), targetX);
    EXPECT_EQ(copy->Section(2)->RHSVariable(), targetX);
    EXPECT_EQ(copy->Label(true), "=F(Speed);Speed=Speed");
}

TEST_F(CondExpressionTest, CopiesNumberTheirSectionsInOrderWhateverTheSourceHeld)
{
    // Each row: how many sections the source gets, then which of its
    // sections (by number) are deleted before it is copied.
    struct Row {
        const char* name;
        int sections;
        std::vector<int> deleted;
    };
    const std::vector<Row> rows = {
        {"empty", 0, {}},
        {"one", 1, {}},
        {"first deleted", 3, {1}},
        {"middle deleted", 4, {2, 3}},
        {"only the last left", 5, {1, 2, 3, 4}},
        {"full", repCondExpression::kMaxSections, {}},
        {"full less one", repCondExpression::kMaxSections, {7}},
    };
    auto target = std::make_shared<repLSC>();
    target->SetID("ID6003");
    for (const Row& row : rows) {
        repCondExpression source;
        // Each section's text is its original number, so the label shows which sections are left
        // and in what order: deleting 2 and 3 of 4 gives "1;4".
        for (int i = 1; i <= row.sections; ++i)
            ASSERT_TRUE(source.AddSection(Section(S::kFreeText, QString::number(i)))) << row.name;
        for (int number : row.deleted) {
            // Deletion looks only at the number, so a separate section bearing it is enough.
            // Earlier deletions do not renumber the rest, which is why the rows can list original
            // numbers.
            auto doomed = Section(S::kFreeText, "x");
            doomed->SetID(number);
            source.DeleteSection(*doomed);
        }
        const QString label = source.Label(false);
        auto copy = source.Clone(*target);
        ASSERT_EQ(copy->Sections(), source.Sections()) << row.name;
        for (int i = 1; i <= copy->Sections(); ++i) {
            EXPECT_EQ(copy->Section(i)->ID(), i) << row.name;
            EXPECT_NE(copy->Section(i), source.Section(i)) << row.name;
        }
        EXPECT_EQ(copy->Label(false), label) << row.name;
        // The copy goes on numbering after its own sections, and refuses a
        // section past the largest count as any expression does.
        const bool room = copy->Sections() < repCondExpression::kMaxSections;
        auto added = Section(S::kFreeText, "added");
        EXPECT_EQ(copy->AddSection(added), room) << row.name;
        if (room) {
            // With only the last of five left, the source's section is still number 5, but the
            // copy's is 1 and the next one added becomes 2.
            EXPECT_EQ(added->ID(), source.Sections() + 1) << row.name;
        }
    }
    // Only the full copy's refusal warned: copying warned of nothing.
    EXPECT_EQ(m_prompts->Records().size(), 1u);
}

TEST_F(CondExpressionTest, TimeConstraintsFillTimeSections)
{
    auto x2 = Var("100", "X2");
    auto delay = Var("8", "D");
    struct Row {
        const char* name;
        int rhsKind;
        const char* delayValue;
        int op;
        const char* value;
        const char* exact;
        const char* symbolic;
    };
    // An empty literal delay is stored as "0", which the label then omits. For a function or a
    // variable the delay text is ignored, and the value is worked out from the term or the
    // variable: "Twice(8)" or "8".
    const Row rows[] = {
        {"empty literal", 1, "", 2, "0", "Time>X2", "Time>X2"},
        {"literal 5", 1, "5", 3, "5", "Time>=X2 + 5", "Time>=X2 + 5"},
        {"function", 2, "ignored", 4, "Twice(8)", "Time<X2 + Twice(8)", "Time<X2 + Twice(D)"},
        {"variable", 3, "ignored", 5, "8", "Time<=X2 + 8", "Time<=X2 + D"},
    };
    for (const auto& row : rows) {
        clsTimeConstraint constraint;
        constraint.SetTimeVariable(x2);
        constraint.SetOperator(row.op);
        constraint.SetRHSKind(row.rhsKind);
        constraint.SetDelayValue(row.delayValue);
        auto term = Term("Twice", delay);
        if (row.rhsKind == 2)
            constraint.SetFunctionInfo(term);
        if (row.rhsKind == 3)
            constraint.SetRHSVariable(delay);
        auto section = Section(S::kTime, "stale");
        // The section starts with a right variable and a term from an earlier use. Whatever the
        // new right-hand kind does not need has to be cleared, or these would stay behind.
        section->SetRHSVariable(Var("1"));
        section->SetFunctionInfo(Term("Old", x2));
        ASSERT_TRUE(constraint.ApplyToSection(*section)) << row.name;
        EXPECT_EQ(section->LHSVariable(), x2) << row.name;
        EXPECT_EQ(section->RHSKind(), row.rhsKind) << row.name;
        EXPECT_EQ(section->Value(), row.value) << row.name;
        EXPECT_EQ(section->Label(false), row.exact) << row.name;
        EXPECT_EQ(section->Label(true), row.symbolic) << row.name;
        // The section receives the constraint's own term object, not a copy, so a later change to
        // the term would show in both.
        EXPECT_EQ(section->FunctionInfo(), row.rhsKind == 2 ? term : nullptr) << row.name;
        EXPECT_EQ(section->RHSVariable(), row.rhsKind == 3 ? delay : nullptr) << row.name;
    }
    EXPECT_TRUE(m_prompts->Records().empty());

    clsTimeConstraint missing;
    missing.SetRHSKind(1);
    missing.SetDelayValue("5");
    auto section = Section(S::kTime, "3");
    // Without a time variable the call fails before it changes anything: the old value "3" stays.
    // The single prompt is this one, as the rows above caused none.
    EXPECT_FALSE(missing.ApplyToSection(*section));
    EXPECT_EQ(section->Value(), "3");
    ASSERT_EQ(m_prompts->Records().size(), 1u);
    EXPECT_EQ(m_prompts->Last().text, "No time variable is given!");
}

} // namespace
} // namespace korrin::test
