// The model file writer: the definition of an event and the lines
// of a property; whole files against reviewed golden files (tests/smv/data)
// for a fan under each analysis and for a bakery scope with time, a loop
// counter, a free variable, a property range and a symbolic instance; the
// simulation variant and the order file; the empty scope; the running
// copies that stand inside their main charts.
#include "BundledCheckerCheck.h"
#include "ModelWriterTestSupport.h"

#include "application/repClock.h"
#include "model/repAssignment.h"
#include "smv/spoRefusal.h"
#include "smv/spoTokens.h"

namespace korrin::test {
namespace {

class ModelWriterTest : public ModelWriterFixture {
protected:
    void SetUp() override
    {
        ModelWriterFixture::SetUp();
        m_lampType = m_lamp->GetPropertyByID(1)->AppType();
        Fan();
    }
    // The Fan: the Oven renamed, its Temp as the fixture has it, its Power
    // On or Off (the environment may change it) and showing On; the Lamp's
    // State as the fixture has it.
    void Fan()
    {
        m_heater->SetName(QStringLiteral("Heater"));
        m_oven->SetstrName(QStringLiteral("Fan"));
        m_oven->GetPropertyByID(1)->SetAppType(m_symType);
        m_oven->SetPropertyValue(*m_oven->GetPropertyByID(1), QStringLiteral("0"));
        m_lamp->GetPropertyByID(1)->SetAppType(m_lampType);
        m_power = std::make_shared<repType>();
        m_power->SetID(QStringLiteral("ID10005"));
        m_power->SetName(QStringLiteral("Switch"));
        m_power->SetKind(type_kind::kEnum);
        m_power->AddValue(QStringLiteral("On"));
        m_power->AddValue(QStringLiteral("Off"));
        m_oven->GetPropertyByID(2)->SetAppType(m_power);
        m_oven->GetPropertyByID(2)->SetCanBeChangedExternally(true);
        m_oven->SetPropertyValue(*m_oven->GetPropertyByID(2), QStringLiteral("On"));
    }

    // The lines of the text from the one that equals `first` up to the next
    // "esac;".
    static QStringList Block(const QString& text, const QString& first)
    {
        const QStringList lines = text.split(QLatin1Char('\n'));
        const auto at = lines.indexOf(first);
        QStringList block;
        for (auto i = at; at >= 0 && i < lines.size(); ++i) {
            block << lines.at(i);
            if (lines.at(i).startsWith(QLatin1String("esac;")))
                break;
        }
        return block;
    }

    // Cool: the User sets the Fan's Power to On, and the chart tests that
    // it is On. Warm: when the User sets the Power Off, the Fan sets the
    // Lamp Red. Breeze, existential: the User sets the Power On, then the
    // Fan sets the Lamp Red.
    std::shared_ptr<repLSC> Cool(int n)
    {
        return Plain(n, QStringLiteral("Cool"), {"ID0001", "ID1001"}, [&](repLSC& c) {
            Set(c, "ID0001", "ID1001", 2, QStringLiteral("On"));
            CondAt(c, {PropSection(m_oven, 2, repCondSection::kOpEqual, QStringLiteral("On"))}, {Of(c, "ID1001")});
        });
    }
    std::shared_ptr<repLSC> Warm(int n)
    {
        return Universal(
            n, QStringLiteral("Warm"), {"ID0001", "ID1001", "ID1002"},
            [&](repLSC& c) { Set(c, "ID0001", "ID1001", 2, QStringLiteral("Off")); },
            [&](repLSC& c) { Set(c, "ID1001", "ID1002", 1, QStringLiteral("Red")); });
    }
    std::shared_ptr<repLSC> Breeze(int n)
    {
        return Existential(n, QStringLiteral("Breeze"), {"ID0001", "ID1001", "ID1002"}, [&](repLSC& c) {
            Set(c, "ID0001", "ID1001", 2, QStringLiteral("On"));
            Set(c, "ID1001", "ID1002", 1, QStringLiteral("Red"));
        });
    }

    // The bakery. Heat, universal: when the User sets the Lamp Green, the
    // Fan sets its own Temp to 100 and a symbolic heater's Heat to 1. Bake,
    // existential, over the Clock, the User, the Fan, the Lamp and a
    // symbolic heater: the clock starts T, the User sets the Lamp to a free
    // value X1 (Green, by Heat's message), the Fan sets the Lamp Red N times
    // in a loop (N = 2), the Fan sets a heater's Heat to 1 (a symbolic
    // receiver), a heater sets the Lamp Red (a symbolic sender only), the
    // clock starts T again, and the chart waits until the Temp is above 180
    // and T above 3.
    std::vector<std::shared_ptr<repLSC>> Bakery()
    {
        m_oven->GetPropertyByID(1)->SetAppType(m_range);
        m_lamp->GetPropertyByID(1)->SetAppType(m_symType);
        auto heat = Universal(
            1, QStringLiteral("Heat"), {"ID0001", "ID1001", "ID1002", "ID2001"},
            [&](repLSC& c) { Set(c, "ID0001", "ID1002", 1, QStringLiteral("Green")); },
            [&](repLSC& c) {
                Set(c, "ID1001", "ID1001", 1, QStringLiteral("100"));
                Set(c, "ID1001", "ID2001", 1, QStringLiteral("1"));
            });
        Of(*heat, "ID2001")->SetSymbolic(true);
        auto bake = Existential(2, QStringLiteral("Bake"), {"ID0003", "ID0001", "ID1001", "ID1002", "ID2001"},
                                [&](repLSC& c) {
                                    const auto t = Var(QStringLiteral("0"), QStringLiteral("T"), &c);
                                    AssignAt(c, t, nullptr, {Of(c, "ID0003")})
                                        ->SetAssignmentKind(repAssignment::kTime);
                                    Set(c, "ID0001", "ID1002", 1, QStringLiteral("0"), true)
                                        ->Variable()
                                        ->SetName(QStringLiteral("X1"));
                                    Var(QStringLiteral("2"), QStringLiteral("N"), &c);
                                    Begin(c, LSCKind::SubChart)->SetLoopTimes(QStringLiteral("N"));
                                    Set(c, "ID1001", "ID1002", 1, QStringLiteral("Red"));
                                    End(c);
                                    Set(c, "ID1001", "ID2001", 1, QStringLiteral("1"));
                                    Set(c, "ID2001", "ID1002", 1, QStringLiteral("Red"));
                                    AssignAt(c, t, nullptr, {Of(c, "ID0003")})
                                        ->SetAssignmentKind(repAssignment::kTime);
                                    auto late = Section(repCondSection::kTime, QStringLiteral("3"));
                                    late->SetLHSVariable(t);
                                    late->SetOperator(repCondSection::kOpGreater);
                                    CondAt(c,
                                           {PropSection(m_oven, 1, repCondSection::kOpGreater, QStringLiteral("180")),
                                            late},
                                           {Of(c, "ID1001")});
                                });
        Of(*bake, "ID2001")->SetSymbolic(true);
        return {bake, heat};
    }

    std::shared_ptr<repType> m_power;
    std::shared_ptr<repType> m_lampType;
};

TEST_F(ModelWriterTest, AnEventDefinitionAndAPropertyAsTheModelWritesThem)
{
    // Cool alone, its User setting the Power to the bound value 1: the
    // User's location defines the send event.
    auto cool = Plain(1, QStringLiteral("Cool"), {"ID0001", "ID1001"},
                      [&](repLSC& c) { Set(c, "ID0001", "ID1001", 2, QStringLiteral("1")); });
    Scope({cool});
    EXPECT_EQ(Block(Model(utlSMVUtils::kSatisfyCurrent), "next_Power_1_ID0001_ID1001_s := case"),
              (QStringList{"next_Power_1_ID0001_ID1001_s := case",
                           "    (active_Cool = 0 | (loc_User_Cool = 0 & next(loc_User_Cool) = 1) ) & "
                           "( active_Cool = 1 ) : 1;",
                           "    1 : 0;", "esac;"}));
    // With Warm carrying the same event at the User's first main location.
    auto warm = Plain(2, QStringLiteral("Warm"), {"ID0001", "ID1001"},
                      [&](repLSC& c) { Set(c, "ID0001", "ID1001", 2, QStringLiteral("1")); });
    Scope({cool, warm});
    EXPECT_EQ(Block(Model(utlSMVUtils::kSatisfyCurrent), "next_Power_1_ID0001_ID1001_s := case").value(1),
              "    (active_Cool = 0 | (loc_User_Cool = 0 & next(loc_User_Cool) = 1) ) & (active_Warm = 0 | "
              "(loc_User_Warm = 0 & next(loc_User_Warm) = 1)) & ( active_Cool = 1  | active_Warm = 1 ) : 1;");

    // The Fan's Power, set by the User to On and tested by Cool's condition.
    Scope({Cool(3)});
    const QString model = Model(utlSMVUtils::kSuperStep);
    const QStringList lines = model.split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("Fan_Power : {N_A, On, Off};")));
    EXPECT_TRUE(lines.contains(QStringLiteral("init(Fan_Power) := On;"))) << model.toStdString();
    EXPECT_EQ(Block(model, "next(Fan_Power) :=  case"),
              (QStringList{"next(Fan_Power) :=  case", "    next_Power_On_ID0001_ID1001_r = 1 : On;", "    1 : Fan_Power;",
                           "esac;"}));
}

TEST_F(ModelWriterTest, AFanUnderEachAnalysisMatchesItsGoldenFiles)
{
    // A super-step: the running copies of Cool and Warm, past their
    // precharts; the participating clones of both; Breeze, which is
    // neither.
    auto cool = Cool(1);
    auto warm = Warm(2);
    auto breeze = Breeze(3);
    const auto coolClone = Participate(cool);
    const auto warmClone = Participate(warm);
    const auto coolCopy = Running(*cool, true);
    const auto warmCopy = Running(*warm, true);
    Scope({coolCopy->LSC(), warmCopy->LSC(), warmClone, coolClone, breeze});
    const QString superStep = Portable(Model(utlSMVUtils::kSuperStep));
    EXPECT_EQ(MalformedModel(superStep), QStringList());
    EXPECT_EQ(Unread(superStep), std::string());
    EXPECT_EQ(superStep, Golden(QStringLiteral("fan_superstep.smv"), superStep));
    const QString order = Order();
    EXPECT_EQ(MalformedOrder(order, superStep), QStringList());
    EXPECT_EQ(order, Golden(QStringLiteral("fan_superstep.ord"), order));

    // Satisfying Breeze: it starts active; Warm monitors its prechart; Cool,
    // universal without prechart, is active as in a super-step.
    Scope({breeze, warm, cool});
    const QString current = Portable(Model(utlSMVUtils::kSatisfyCurrent));
    EXPECT_EQ(MalformedModel(current), QStringList());
    EXPECT_EQ(Unread(current), std::string());
    const QStringList lines = current.split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("init(active_Breeze) := 1;")));
    EXPECT_TRUE(lines.contains(QStringLiteral("init(active_Warm_pre) := 1;")));
    EXPECT_TRUE(lines.contains(QStringLiteral("init(active_Cool) := 1;")));
    EXPECT_FALSE(current.contains(QLatin1String("active_Cool_pre")));
    EXPECT_EQ(current, Golden(QStringLiteral("fan_satisfy_current.smv"), current));
    // From any configuration only the Power starts free, as the
    // environment may change it.
    QString any = Portable(Model(utlSMVUtils::kSatisfyAny));
    EXPECT_EQ(MalformedModel(any), QStringList());
    EXPECT_EQ(Unread(any), std::string());
    EXPECT_EQ(any.replace(QStringLiteral("init(Fan_Power) := {N_A, On, Off};"), QStringLiteral("init(Fan_Power) := On;")),
              current);
    m_oven->GetPropertyByID(2)->SetCanBeChangedExternally(false);
    EXPECT_EQ(Portable(Model(utlSMVUtils::kSatisfyAny)), current);
}

TEST_F(ModelWriterTest, ABakeryWithTimeALoopAFreeVariableAndSymbolicHeatersMatchesItsGoldenFiles)
{
    Scope(Bakery());
    const QString model = Portable(Model(utlSMVUtils::kSatisfyCurrent));
    EXPECT_EQ(MalformedModel(model), QStringList());
    EXPECT_EQ(Unread(model), std::string());
    EXPECT_EQ(model, Golden(QStringLiteral("bakery.smv"), model));
    const QString order = Order();
    EXPECT_EQ(MalformedOrder(order, model), QStringList());
    EXPECT_EQ(order, Golden(QStringLiteral("bakery.ord"), order));
    const QString simulation = Portable(Model(utlSMVUtils::kSatisfyCurrent, true));
    EXPECT_EQ(MalformedModel(simulation), QStringList());
    EXPECT_EQ(Unread(simulation), std::string());
    EXPECT_EQ(simulation, Golden(QStringLiteral("bakery.smv.sim"), simulation));

    // The time variable assigned at two clock locations has one block.
    EXPECT_EQ(model.count(QLatin1String("next(T_Bake) := case")), 1);
    // The event of the heater that only sends names no class variable.
    EXPECT_TRUE(model.contains(QLatin1String("(active_Bake = 0 | (loc_Lamp_Bake = 4 & next(loc_Lamp_Bake) = 5) ) & "
                                             "( active_Bake = 1 ) : 1;")));
}

TEST_F(ModelWriterTest, TheSimulationVariantIsTheModelWithoutProcessesNextValuesAndModules)
{
    for (const auto& charts : {Bakery(), std::vector<std::shared_ptr<repLSC>>{Breeze(3), Warm(4), Cool(5)}}) {
        Scope(charts);
        const QString model = Portable(Model(utlSMVUtils::kSatisfyAny));
        const QString simulation = Portable(Model(utlSMVUtils::kSatisfyAny, true))
                                       .replace(QLatin1String("model.smv.sim"), QLatin1String("model.smv"));
        // The same lines up to the processes; then the main module's
        // initial values, and nothing after them.
        const QString classes = QStringLiteral("-- Classes\n\n");
        const auto processes = model.indexOf(classes) + classes.size();
        EXPECT_EQ(simulation.left(processes), model.left(processes));
        const auto init = model.indexOf(QLatin1String("ASSIGN\n"));
        const auto next = model.indexOf(QLatin1String("\nnext("), init) + 1;
        EXPECT_EQ(simulation.mid(processes), model.mid(init, next - init));
        EXPECT_EQ(simulation.count(QLatin1String("ASSIGN")), 1);
    }
}

TEST_F(ModelWriterTest, AnEmptyScopeWritesNothingAndLeavesAnEarlierFileAsItWas)
{
    Scope({});
    for (const bool sim : {false, true}) {
        EXPECT_EQ(Model(utlSMVUtils::kSuperStep, sim), QString());
        EXPECT_FALSE(QFile::exists(Path(sim ? utlSMVUtils::SimulationFileName() : utlSMVUtils::ModelFileName())));
    }
    EXPECT_EQ(Order(), QString());
    EXPECT_FALSE(QFile::exists(Path(utlSMVUtils::OrderFileName())));
    Scope({Breeze(1)});
    const QString earlier = Model(utlSMVUtils::kSatisfyCurrent);
    const QString earlierOrder = Order();
    Scope({});
    EXPECT_EQ(Model(utlSMVUtils::kSatisfyCurrent), earlier);
    EXPECT_EQ(Order(), earlierOrder);
}

TEST_F(ModelWriterTest, ARunningCopyInsideItsMainChartStartsWhereItsCutStands)
{
    // Warm's copy has passed its main chart's first message on the Fan: the
    // Fan's location starts past it; the Lamp, which has not received it,
    // and the User, who takes no part, start at 0.
    auto warm = Universal(
        1, QStringLiteral("Warm"), {"ID0001", "ID1001", "ID1002"},
        [&](repLSC& c) { Set(c, "ID0001", "ID1001", 2, QStringLiteral("Off")); },
        [&](repLSC& c) {
            Set(c, "ID1001", "ID1002", 1, QStringLiteral("Red"));
            Set(c, "ID1001", "ID1002", 1, QStringLiteral("Green"));
        });
    const auto copy = Running(*warm, true);
    const auto red = std::dynamic_pointer_cast<repMessage>(copy->LSC()->Element(copy->LSC()->Elements() - 1));
    ASSERT_TRUE(red && red->MessageValue() == QLatin1String("Red"));
    copy->Cut()->Advance(*red);
    Scope({copy->LSC()});
    const QStringList lines = Model(utlSMVUtils::kSuperStep).split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("init(loc_Fan_Warm) := 1;")));
    EXPECT_TRUE(lines.contains(QStringLiteral("init(loc_Lamp_Warm) := 0;")));
    EXPECT_TRUE(lines.contains(QStringLiteral("init(loc_User_Warm) := 0;")));
    // Satisfying a chart starts every location at 0.
    EXPECT_TRUE(Model(utlSMVUtils::kSatisfyCurrent).split(QLatin1Char('\n')).contains(
        QStringLiteral("init(loc_Fan_Warm) := 0;")));
}

TEST_F(ModelWriterTest, EveryRefusalNamesWhatTheModelCannotHoldAndLeavesTheFilesAsTheyWere)
{
    Scope({Breeze(1)});
    const QString earlier = Model(utlSMVUtils::kSatisfyCurrent);
    const QString earlierOrder = Order();
    ASSERT_FALSE(earlier.isEmpty());
    struct Row {
        const char* what;
        std::function<void()> scope;
        const char* message;
    };
    int n = 10;
    const Row rows[] = {
        {"an object's name that ends a declaration",
         [&] {
             m_oven->SetstrName(QStringLiteral("Fan;"));
             Scope({Breeze(++n)});
         },
         "The model cannot use the name of the object \"Fan;\" in the chart \"Breeze\": \"loc_Fan;_Breeze\" is no name"},
        {"an object named by a reserved word",
         [&] {
             m_oven->SetstrName(QStringLiteral("next"));
             Scope({Breeze(++n)});
         },
         "The model cannot use the name of the object \"next\": \"next\" is a reserved word"},
        {"a chart's name that would end the model",
         [&] {
             auto chart = Breeze(++n);
             chart->SetName(QStringLiteral("1}; SPEC 0 --"));
             Scope({chart});
         },
         "The model cannot use the name of the chart \"1}; SPEC 0 --\": \"active_1};SPEC0--\""},
        {"a property's value that is no whole number",
         [&] {
             m_oven->GetPropertyByID(1)->SetAppType(m_range);
             m_oven->SetPropertyValue(*m_oven->GetPropertyByID(1), QStringLiteral("37.5"));
             auto chart = Breeze(++n);
             CondAt(*chart, {PropSection(m_oven, 1, repCondSection::kOpGreater, QStringLiteral("180"))},
                    {Of(*chart, "ID1001")});
             Scope({chart});
         },
         "The model cannot use the value of the property \"Temp\" of the object \"Fan\": \"37.5\" is neither"},
        {"a value of a type that is a temporal operator",
         [&] {
             m_power->AddValue(QStringLiteral("AG"));
             Scope({Cool(++n)});
         },
         "The model cannot use a value of the type \"Switch\" of the property \"Power\" of the object \"Fan\": "
         "\"AG\" is a reserved word"},
        {"a property showing a value its type does not have",
         [&] {
             m_oven->SetPropertyValue(*m_oven->GetPropertyByID(2), QStringLiteral("Standby"));
             Scope({Cool(++n)});
         },
         "\"Standby\" is none of the values of its type \"Switch\""},
        {"a message giving a value the property's type does not have",
         [&] {
             auto cool = Cool(++n);
             Set(*cool, "ID0001", "ID1001", 2, QStringLiteral("Turbo"));
             Scope({cool});
         },
         "The model cannot use the value a message of the chart \"Cool\" gives the property \"Power\" of the "
         "object \"Fan\": \"Turbo\" is none of the values"},
        {"a message value with a line break",
         [&] {
             Scope({Plain(++n, QStringLiteral("Night"), {"ID0001", "ID1002"},
                          [&](repLSC& c) { Set(c, "ID0001", "ID1002", 1, QStringLiteral("Red\nSPEC")); })});
         },
         "The model cannot use the event of a message of the chart \"Night\": \"State_Red\\nSPEC_ID0001_ID1002_s\""},
        {"a free variable's name with a blank",
         [&] {
             m_lamp->GetPropertyByID(1)->SetAppType(m_symType);
             Scope({Existential(++n, QStringLiteral("Dusk"), {"ID0001", "ID1002"}, [&](repLSC& c) {
                 Set(c, "ID0001", "ID1002", 1, QStringLiteral("Red"));
                 Set(c, "ID0001", "ID1002", 1, QStringLiteral("0"), true)->Variable()->SetName(QStringLiteral("my x"));
             })});
         },
         "The model cannot use the name of the variable \"my x\" of the chart \"Dusk\""},
        {"a free variable named by one of its values",
         [&] {
             m_lamp->GetPropertyByID(1)->SetAppType(m_symType);
             Scope({Existential(++n, QStringLiteral("Dark"), {"ID0001", "ID1002"}, [&](repLSC& c) {
                 Set(c, "ID0001", "ID1002", 1, QStringLiteral("Red"));
                 Set(c, "ID0001", "ID1002", 1, QStringLiteral("0"), true)->Variable()->SetName(QStringLiteral("Red"));
             })});
         },
         "\"Red\" is also the name of a variable or definition of the model."},
        {"a condition comparing with text that would end the guard",
         [&] {
             auto chart = Breeze(++n);
             CondAt(*chart, {PropSection(m_oven, 2, repCondSection::kOpEqual, QStringLiteral("On : 1; 1"))},
                    {Of(*chart, "ID1001")});
             Scope({chart});
         },
         "The model cannot use the value compared in the condition"},
        {"a condition comparing with a value the property cannot hold",
         [&] {
             auto chart = Breeze(++n);
             CondAt(*chart, {PropSection(m_oven, 2, repCondSection::kOpEqual, QStringLiteral("Standby"))},
                    {Of(*chart, "ID1001")});
             Scope({chart});
         },
         "compares \"Fan_Power\" with \"Standby\", which is none of the values the model gives it."},
        {"a condition over a variable no message carries",
         [&] {
             auto chart = Breeze(++n);
             auto section = Section(repCondSection::kVariable, QStringLiteral("3"));
             section->SetLHSVariable(Var(QString(), QStringLiteral("Y"), chart.get()));
             section->SetOperator(repCondSection::kOpEqual);
             CondAt(*chart, {section}, {Of(*chart, "ID1001")});
             Scope({chart});
         },
         "compares the variable \"Y\", which no message of the charts in scope carries"},
        {"a symbolic method call",
         [&] {
             Scope({Existential(++n, QStringLiteral("Dim"), {"ID0001", "ID1002"}, [&](repLSC& c) {
                 CallMsg(c, Of(c, "ID0001"), Of(c, "ID1002"), 3, {Var(QStringLiteral("2"), QString(), &c)}, true);
             })});
         },
         "The chart \"Dim\" holds the symbolic method call"},
        {"a call with two parameters, whose event keeps their comma",
         [&] {
             Scope({Existential(++n, QStringLiteral("Flip"), {"ID0001", "ID1002"}, [&](repLSC& c) {
                 CallMsg(c, Of(c, "ID0001"), Of(c, "ID1002"), 1,
                         {Var(QStringLiteral("3"), QString(), &c), Var(QStringLiteral("b"), QString(), &c)});
             })});
         },
         "The model cannot use the event of a message of the chart \"Flip\""},
        {"a class whose name keeps a \"+\" in its class variable",
         [&] {
             m_heater->SetName(QStringLiteral("Heat+er"));
             auto chart = Existential(++n, QStringLiteral("Warmth"), {"ID0001", "ID2001"}, [&](repLSC& c) {
                 Set(c, "ID0001", "ID2001", 1, QStringLiteral("1"));
             });
             Of(*chart, "ID2001")->SetSymbolic(true);
             Scope({chart});
         },
         "The model cannot use the class variable of the class \"Heat+er\" of the chart \"Warmth\": "
         "\"Heat+er_Warmth\""},
        {"a chart's name of 100,000 characters",
         [&] {
             auto chart = Breeze(++n);
             chart->SetName(QString(100000, QLatin1Char('w')));
             Scope({chart});
         },
         "The model cannot use the name of the chart \"wwwwwwwwww"},
        {"an object's name of 1,000 characters",
         [&] {
             m_oven->SetstrName(QString(1000, QLatin1Char('F')));
             Scope({Breeze(++n)});
         },
         "characters, more than the 512 a name of the model may have."},
        {"two symbolic instances of one class",
         [&] {
             auto chart = Existential(++n, QStringLiteral("Pair"), {"ID0001", "ID2001", "ID2002"}, [&](repLSC& c) {
                 Set(c, "ID0001", "ID2001", 1, QStringLiteral("1"));
             });
             Of(*chart, "ID2001")->SetSymbolic(true);
             Of(*chart, "ID2002")->SetSymbolic(true);
             Scope({chart});
         },
         "The chart \"Pair\" has two symbolic instances of the class \"Heater\""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Fan();
        row.scope();
        for (const bool order : {false, true}) {
            try {
                order ? (void)Order() : (void)Model(utlSMVUtils::kSatisfyCurrent);
                ADD_FAILURE() << "written";
            } catch (const spoRefusal& refusal) {
                EXPECT_TRUE(refusal.Message().contains(QString::fromUtf8(row.message)))
                    << refusal.Message().toStdString();
            }
        }
        EXPECT_EQ(Read(Path(utlSMVUtils::ModelFileName())), earlier);
        EXPECT_EQ(Read(Path(utlSMVUtils::OrderFileName())), earlierOrder);
    }

    // A folder that cannot be written: the error text names the file (the
    // drivers show it), and nothing is left behind, no folder either.
    Fan();
    Scope({Breeze(++n)});
    const QString missingModel = Path(QStringLiteral("gone/model.smv"));
    const QString missingOrder = Path(QStringLiteral("gone/model.ord"));
    const QString modelError = m_writer->SaveSpecAsSMV(missingModel, utlSMVUtils::kSatisfyCurrent, false);
    EXPECT_TRUE(modelError.startsWith(missingModel)) << modelError.toStdString();
    const QString orderError = m_writer->BuildOrder(missingOrder);
    EXPECT_TRUE(orderError.startsWith(missingOrder)) << orderError.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("gone"))));
}

TEST_F(ModelWriterTest, ObjectsThatWouldShareAModuleAreRefusedNamingBoth)
{
    // Breeze uses the Fan (ID1001) and the Lamp (ID1002). An object's name
    // without blanks, ".", "(", ")" and "+" names its process, its module
    // and its locations: two objects with one such name, or an object named
    // like the program's own User, ENV or Clock, would declare them twice.
    struct Row {
        const char* fan;
        const char* lamp;
        QString message;
    };
    const QString tail = QStringLiteral(" in the model (blanks, \".\", \"(\", \")\" and \"+\" are dropped). Rename one of them.");
    const std::vector<Row> rows = {
        {"UserControl 11", "UserControl11",
         "The model cannot tell the object \"UserControl 11\" (ID1001) from the object \"UserControl11\" (ID1002): "
         "both are named UserControl11" + tail},
        {"Lamp", "Lamp",
         "The model cannot tell the object \"Lamp\" (ID1001) from the object \"Lamp\" (ID1002): both are named Lamp"
             + tail},
        {"Fan.1", "Fan1",
         "The model cannot tell the object \"Fan.1\" (ID1001) from the object \"Fan1\" (ID1002): both are named Fan1"
             + tail},
        {"User", "Lamp", "The model cannot tell the user (User) from the object \"User\" (ID1001): both are named User" + tail},
        {"Fan", "ENV",
         "The model cannot tell the environment (ENV) from the object \"ENV\" (ID1002): both are named ENV" + tail},
        {"Clo ck", "Lamp",
         "The model cannot tell the clock (Clock) from the object \"Clo ck\" (ID1001): both are named Clock" + tail},
    };
    int n = 10;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fan + std::string(" / ") + row.lamp);
        m_oven->SetstrName(QLatin1String(row.fan));
        m_lamp->SetstrName(QLatin1String(row.lamp));
        Scope({Breeze(++n)});
        for (const bool order : {false, true}) {
            try {
                order ? (void)Order() : (void)Model(utlSMVUtils::kSatisfyCurrent);
                ADD_FAILURE() << "written";
            } catch (const spoRefusal& refusal) {
                EXPECT_EQ(refusal.Message(), row.message);
            }
        }
        EXPECT_FALSE(QFileInfo::exists(Path(utlSMVUtils::ModelFileName())));
    }
    // Names that stay apart once cleaned are written.
    m_oven->SetstrName(QStringLiteral("UserControl 11"));
    m_lamp->SetstrName(QStringLiteral("UserControl12"));
    Scope({Breeze(++n)});
    EXPECT_TRUE(Model(utlSMVUtils::kSatisfyCurrent).contains(QLatin1String("MODULE UserControl11_C(")));
}

TEST_F(ModelWriterTest, NamesThatMeetOnceCleanedAreToldApartOrRefusedNamingBoth)
{
    // Two charts whose names meet with a prechart's "_pre" ("Heat" and
    // "Heat_pre") keep variables of their own; the first keeps its plain
    // name, so models without such a pair are written as before.
    auto heat = Warm(1);
    heat->SetName(QStringLiteral("Heat"));
    auto heatPre = Warm(2);
    heatPre->SetName(QStringLiteral("Heat_pre"));
    for (const auto& charts : {std::vector{heat, heatPre}, std::vector{heatPre, heat}}) {
        Scope({charts.at(0), charts.at(1)});
        const QString model = Model(utlSMVUtils::kSatisfyAny);
        EXPECT_EQ(MalformedModel(model), QStringList());
        EXPECT_TRUE(model.contains(QStringLiteral("active_%1 : boolean;").arg(charts.at(0)->Name())))
            << model.toStdString();
    }
    // Two message values that clean to one name one event, and two values
    // of one variable that clean to one are one value: the check is
    // refused, naming both. The variable's values come from messages to
    // two objects, which stay apart.
    struct Row {
        const char* first;
        const char* second;
        const char* event;
        bool ofAVariable = false;
    };
    const Row rows[] = {
        {"15", "1.5", "State_15_ID0001_ID1002"},
        {"Too hot", "Toohot", "State_Toohot_ID0001_ID1002"},
        {"+5", "5", "State_5_ID0001_ID1002"},
        {"1.5", "15", "15", true},
    };
    int n = 10;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.first) + " / " + row.second);
        Fan();
        if (row.ofAVariable) {
            // Both heaters get a value; the chart Dial's symbolic heater
            // takes either, into its variable N.
            auto dial = Plain(++n, QStringLiteral("Dial"), {"ID0001", "ID2001"}, [&](repLSC& c) {
                Set(c, "ID0001", "ID2001", 1, QStringLiteral("0"), true)->Variable()->SetName(QStringLiteral("N"));
            });
            Of(*dial, "ID2001")->SetSymbolic(true);
            Scope({Plain(++n, QStringLiteral("Night"), {"ID0001", "ID2001", "ID2002"},
                         [&](repLSC& c) {
                             Set(c, "ID0001", "ID2001", 1, QString::fromUtf8(row.first));
                             Set(c, "ID0001", "ID2002", 1, QString::fromUtf8(row.second));
                         }),
                   dial});
        } else {
            Scope({Plain(++n, QStringLiteral("Night"), {"ID0001", "ID1002"}, [&](repLSC& c) {
                Set(c, "ID0001", "ID1002", 1, QString::fromUtf8(row.first));
                Set(c, "ID0001", "ID1002", 1, QString::fromUtf8(row.second));
            })});
        }
        try {
            (void)Model(utlSMVUtils::kSatisfyCurrent);
            ADD_FAILURE() << "written";
        } catch (const spoRefusal& refusal) {
            const QString message = refusal.Message();
            if (row.ofAVariable) {
                EXPECT_EQ(message, QStringLiteral("The model cannot tell the values \"%1\" and \"%2\" of the variable "
                                                  "\"N\" of the chart \"Dial\" apart: both are %3 in the model (blanks, "
                                                  "\".\", \"(\", \")\" and \"+\" are dropped). Change one of them.")
                                       .arg(QLatin1String(row.first), QLatin1String(row.second), QLatin1String(row.event)));
                continue;
            }
            EXPECT_TRUE(message.startsWith(QLatin1String("The model cannot tell the message \""))) << message.toStdString();
            EXPECT_TRUE(message.contains(QLatin1String(row.first)) && message.contains(QLatin1String(row.second)))
                << message.toStdString();
            EXPECT_TRUE(message.contains(QStringLiteral("both are named %1 in the model").arg(row.event)))
                << message.toStdString();
        }
    }
    // An object and a chart whose names hold "_" meet another pair once
    // joined: "Fan" in "Cool_Night" and "Fan_Cool" in "Night" would both
    // have the location loc_Fan_Cool_Night. The check is refused, naming
    // both; a pair that stays apart is written.
    for (const bool meet : {true, false}) {
        SCOPED_TRACE(meet ? "the locations meet" : "the locations stay apart");
        Fan();
        m_lamp->SetstrName(meet ? QStringLiteral("Fan_Cool") : QStringLiteral("Fan_Warm"));
        Scope({Plain(++n, QStringLiteral("Night"), {"ID0001", "ID1002"},
                     [&](repLSC& c) { Set(c, "ID0001", "ID1002", 1, QStringLiteral("Red")); }),
               Plain(++n, QStringLiteral("Cool_Night"), {"ID0001", "ID1001"},
                     [&](repLSC& c) { Set(c, "ID0001", "ID1001", 2, QStringLiteral("On")); })});
        try {
            const QString model = Model(utlSMVUtils::kSatisfyCurrent);
            EXPECT_FALSE(meet) << "written";
            EXPECT_EQ(MalformedModel(model), QStringList());
            EXPECT_TRUE(model.contains(QLatin1String("loc_Fan_Warm_Night")) && model.contains("loc_Fan_Cool_Night"))
                << model.toStdString();
        } catch (const spoRefusal& refusal) {
            EXPECT_TRUE(meet);
            EXPECT_EQ(refusal.Message(),
                      "The model cannot tell the object \"Fan_Cool\" in the chart \"Night\" from the object \"Fan\" "
                      "in the chart \"Cool_Night\": the locations of both are named loc_Fan_Cool_Night in the model "
                      "(blanks, \".\", \"(\", \")\" and \"+\" are dropped, and the names are joined by \"_\"). "
                      "Rename one of them.");
        }
    }
    m_lamp->SetstrName(QStringLiteral("Lamp"));
    // The same value twice is one event.
    Fan();
    Scope({Plain(++n, QStringLiteral("Night"), {"ID0001", "ID1002"}, [&](repLSC& c) {
        Set(c, "ID0001", "ID1002", 1, QStringLiteral("15"));
        Set(c, "ID0001", "ID1002", 1, QStringLiteral("15"));
    })});
    EXPECT_EQ(MalformedModel(Model(utlSMVUtils::kSatisfyCurrent)), QStringList());
}

TEST_F(ModelWriterTest, ANameThatMeetsAGeneratedNameIsRefusedNamingBoth)
{
    // A variable and an object named as the model names a chart's activity
    // or a location: the model would declare the name twice. The check is
    // refused before anything is written, naming both.
    struct Row {
        const char* what;
        QString variable;
        QString lamp;
        QString message;
    };
    const Row rows[] = {
        {"a variable named like a chart's activity", QStringLiteral("active_Night"), QStringLiteral("Lamp"),
         QStringLiteral("The model cannot tell the activity of the chart \"Night\" from the variable "
                        "\"active_Night\" of the chart \"Dial\": both are named \"active_Night\" in the model. "
                        "Rename one of them.")},
        {"an object named like a location", QStringLiteral("N"), QStringLiteral("loc_User_Night"),
         QStringLiteral("The model cannot tell the location of the object \"User\" in the chart \"Night\" from "
                        "the object \"loc_User_Night\" (ID1002): both are named \"loc_User_Night\" in the model. "
                        "Rename one of them.")},
    };
    int n = 20;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Fan();
        m_lamp->SetstrName(row.lamp);
        auto dial = Plain(++n, QStringLiteral("Dial"), {"ID0001", "ID2001"}, [&](repLSC& c) {
            Set(c, "ID0001", "ID2001", 1, QStringLiteral("0"), true)->Variable()->SetName(row.variable);
        });
        Of(*dial, "ID2001")->SetSymbolic(true);
        Scope({Plain(++n, QStringLiteral("Night"), {"ID0001", "ID1002", "ID2001"},
                     [&](repLSC& c) {
                         Set(c, "ID0001", "ID1002", 1, QStringLiteral("Red"));
                         Set(c, "ID0001", "ID2001", 1, QStringLiteral("1"));
                     }),
               dial});
        try {
            (void)Model(utlSMVUtils::kSatisfyCurrent);
            ADD_FAILURE() << "written";
        } catch (const spoRefusal& refusal) {
            EXPECT_EQ(refusal.Message(), row.message);
        }
    }
    m_lamp->SetstrName(QStringLiteral("Lamp"));
}

TEST_F(ModelWriterTest, TheTokenAlphabet)
{
    for (const char* name : {"a", "_x", "Oven_Temp", "loc_Fan-1", "x$y#z", "next_", "AGx", "nextx", "On"})
        EXPECT_TRUE(spoTokens::IsName(QString::fromUtf8(name))) << name;
    for (const char* text : {"", "1a", "-a", "a b", "a;", "a:b", "{a", "a|b", "a&b", "a--b ", "a\nb", "37.5", "x.y",
                             "A", "X", "U", "AG", "EBF", "next", "case", "esac", "TRUE", "MODULE", "process", "é"})
        EXPECT_FALSE(spoTokens::IsName(QString::fromUtf8(text))) << text;
    for (const char* value : {"0", "180", "-1", "On", "N_A"})
        EXPECT_TRUE(spoTokens::IsValue(QString::fromUtf8(value))) << value;
    for (const char* text : {"37.5", "-", "1-", "+3", "1e9", " 1", "N/A"})
        EXPECT_FALSE(spoTokens::IsValue(QString::fromUtf8(text))) << text;
}

} // namespace
} // namespace korrin::test
