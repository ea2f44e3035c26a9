// The SMV drivers' utilities over the real translation front: the five
// progress steps made with them, the scope filled and looked up through
// them, the checked property and the initial configuration from the
// model's own names, and the simulation script of a counter-example with
// the events of a real scope in the model's order.
#include "SmvTestSupport.h"

#include "StepsProgress.h"
#include "application/repConfigObject.h"
#include "application/repConfigProperty.h"
#include "application/repConfiguration.h"
#include "application/repType.h"
#include "model/repAssignment.h"
#include "model/repCondition.h"
#include "modelcheck/ISMVTranslation.h"
#include "modelcheck/utlCMUUtils.h"
#include "modelcheck/utlSMVTranslation.h"
#include "modelcheck/utlSimulation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace korrin::test {
namespace {

class TranslationFrontTest : public SmvFixture {
protected:
    void SetUp() override
    {
        SmvFixture::SetUp();
        ASSERT_TRUE(temp.isValid());
        // The Lamp's State is an enumeration.
        auto colour = std::make_shared<repType>();
        colour->SetID(QStringLiteral("ID10003"));
        colour->SetName(QStringLiteral("Colour"));
        colour->SetKind(type_kind::kEnum);
        colour->AddValue(QStringLiteral("Red"));
        colour->AddValue(QStringLiteral("Blue"));
        m_lamp->GetPropertyByID(1)->SetAppType(colour);
    }

    // "Warm up": the User switches the Oven on, the Lamp sets the Oven's
    // Power to a sum, a timer starts on the Clock, and the Lamp must be
    // Red. Its fixed values are bound, as in the clone play-out traces.
    std::shared_ptr<repLSC> WarmUp()
    {
        auto chart = Existential(1, QStringLiteral("Warm up"), {"ID0001", "ID1001", "ID1002", "ID0003"}, [&](repLSC& c) {
            Set(c, "ID0001", "ID1001", 2, QStringLiteral("On"));
            auto sum = std::make_shared<repMessage>();
            sum->InitSelf(c, repMessage::kPropertyChange, Of(c, "ID1002"), Of(c, "ID1001"),
                          m_oven->GetPropertyByID(2), QString());
            sum->SetFuncInfo(FunctionTerm(QStringLiteral("+")));
            c.AddElement(sum, true);
            AssignAt(c, Var(QStringLiteral("0"), QStringLiteral("T"), &c), nullptr, {Of(c, "ID0003")})
                ->SetAssignmentKind(repAssignment::kTime);
            CondAt(c, {PropSection(m_lamp, 1, 1, QStringLiteral("Red"))}, {Of(c, "ID1002")});
        });
        utlLSCHandler::BindConstants(*chart);
        return chart;
    }

    QString Write(const QString& name, const QString& text) const
    {
        const QString path = QDir(temp.path()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
        return path;
    }
    static QString Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing>");
    }

    QTemporaryDir temp;
};

TEST_F(TranslationFrontTest, TheUtilitiesNameTheStepsAndFillAndReadTheScopeThroughTheTranslation)
{
    auto warm = WarmUp();
    utlCMUUtils utils;
    auto* progress = dynamic_cast<RecordingStepsProgress*>(&utils.StepsProgress());
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->Calls(), (QStringList{"AddStep Computing charts closure", "AddStep Building SMV file",
                                              "AddStep Writing variables order", "AddStep Running model checker",
                                              "AddStep Building result run"}));
    EXPECT_EQ(&utils.StepsProgress(), &utils.SMVUtils().StepsProgress());
    // The scope of the check, handed to the translation as a driver does.
    const auto scope = std::make_shared<spoData>();
    utils.SMVUtils().SetScope(scope);

    // No running copy past its prechart: nothing to check.
    EXPECT_EQ(utils.FindPlayoutCharts(), 0);
    utils.FindSatisfyExistentialCharts(warm);
    EXPECT_EQ(ScopeNames(*scope), QStringList{"Warm up"});
    // The events of the model, the tick last, and each leads back to its
    // message.
    const QStringList events = utils.SMVUtils().EventNames();
    EXPECT_EQ(events, (QStringList{"Power_On_ID0001_ID1001_s", "Power_On_ID0001_ID1001_r", "Power_plus_ID1002_ID1001_s",
                                   "Power_plus_ID1002_ID1001_r", "_Tick_ID0003_ID0003_s"}));
    EXPECT_EQ(scope->CachedEventNames(), events);
    EXPECT_EQ(utils.GetMessageByEventName(QStringLiteral("Power_On_ID0001_ID1001_r")), warm->Element(1));
    EXPECT_EQ(utils.GetMessageByEventName(QStringLiteral("_Tick_ID0003_ID0003_s")), nullptr);

    // The checked property from the scope's charts.
    const QString model = Write(QStringLiteral("model.smv"), QStringLiteral("MODULE main\n"));
    ASSERT_EQ(utils.BuildCMU(model), QString());
    EXPECT_EQ(Read(model + QStringLiteral(".cmu")), "MODULE main\r\n\r\nSPEC\r\n\r\nAG( active_Warmup = 1 )\r\n");

    // The initial configuration takes the values of the properties the
    // charts test, by their model names.
    const QString answer = Write(QStringLiteral("Run.txt"),
                                 QStringLiteral("-- specification AG (active_Warmup = 1 ) is false\n"
                                                "state 1.1:\nLamp_State = Blue\nOven_Power = On\nstate 1.2:\n"));
    const auto configuration = utils.CreateInitialConfigurationFromFile(answer);
    ASSERT_NE(configuration, nullptr);
    ASSERT_EQ(configuration->ObjConfigs(), 1);
    EXPECT_EQ(configuration->ObjConfig(1)->AppObject(), std::shared_ptr<IAppObject>(m_lamp));
    ASSERT_EQ(configuration->ObjConfig(1)->PropConfigs(), 1);
    EXPECT_EQ(configuration->ObjConfig(1)->PropConfig(1)->Value(), "Blue");
}

TEST_F(TranslationFrontTest, TheSimulationScriptPrintsTheEventsOfARealScopeInTheModelsOrder)
{
    auto warm = WarmUp();
    Data().Init();
    utlSMVTranslation front;
    front.FindSatisfyExistentialCharts(warm);
    // A satisfy check from any configuration: the first state's Lamp State
    // starts the simulation.
    const QString answer = Write(QStringLiteral("Run.txt"),
                                 QStringLiteral("-- specification AG (active_Warmup = 1 ) is false\n"
                                                "-- as demonstrated by the following execution sequence\n"
                                                "state 1.1:\n"
                                                "Lamp_State = Red\n"
                                                "loc_User_Warmup = 0\n"
                                                "[executing process User]\n"
                                                "\n"
                                                "state 1.2:\n"
                                                "next_Power_On_ID0001_ID1001_s = 1\n"
                                                "loc_User_Warmup = 1\n"
                                                "\n"
                                                "state 1.3:\n"
                                                "next__Tick_ID0003_ID0003_s = 1\n"
                                                "loc_User_Warmup = 2\n"
                                                "###\n"));
    utlSimulation simulation;
    utlSimulation::Trace trace;
    ASSERT_EQ(simulation.CreateTraceFromFile(trace, answer, true, front), 2);
    const QString script = QDir(temp.path()).filePath(QStringLiteral("simulate.pf"));
    ASSERT_EQ(simulation.BuildSimulationProof(script, trace, 2, front.EventNames()), QString());
    QFile golden(QDir(QStringLiteral(KORRIN_TEST_DATA_DIR)).filePath(QStringLiteral("simulate.pf")));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    // The golden text is kept with LF; the script ends its lines with CR LF.
    EXPECT_EQ(Read(script), QString::fromUtf8(golden.readAll()).replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
}

} // namespace
} // namespace korrin::test
