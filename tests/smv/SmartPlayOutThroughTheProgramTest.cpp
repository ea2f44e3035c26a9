// Smart play-out's translation in the assembled program, with the
// translation-only driver in the place of the workspace's checker (CMU -
// PC), whose model files the test reads: the user opens the OvenShop
// sample, turns on "Play-out using Model Checking", plays out and
// sets station 2 to High on the panel; the check after the event fills the
// translation scope with the running chart and the chart its red lamp makes
// relevant, writes the model with the chart blocks of every object module,
// finds no run, and play-out goes on by itself. Then the user traces the
// sample's existential chart and asks to satisfy it: the scope is that
// chart, closed, and its model is written too. A chart the user records with a
// subchart in its prechart gets its line in the Events Tracer, since the
// model can never complete that prechart. The files of both checks are the
// reviewed ones.
#include "SmartPlayOutTestSupport.h"
#include "ModelFilesCheck.h"

#include "model/repLSC.h"
#include "model/ElementKinds.h"
#include "modelcheck/utlMCManager.h"
#include "modelcheck/utlTranslationChecker.h"
#include "playout/clsLSCCopy.h"
#include "playout/clsRunningCopies.h"
#include "playout/mgrExecutionMgr.h"
#include "playin/ui/frmLoopAssistant.h"
#include "runs/ui/frmEventTracer.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/mgrOptionsMgr.h"
#include "smv/spoData.h"
#include "smv/utlMCUtils.h"

namespace korrin::test {
namespace {

// The translation-only driver that keeps the scope of each check it makes
// where the test reads it after the check.
class KeptScopeChecker : public utlTranslationChecker {
public:
    explicit KeptScopeChecker(std::shared_ptr<spoData>& kept) : m_kept(kept) {}
    QString ComputeSuperStep(const QString& defDirName) override
    {
        const QString result = utlTranslationChecker::ComputeSuperStep(defDirName);
        m_kept = Scope();
        return result;
    }
    QString SatisfyExistentialLSC(const std::shared_ptr<repLSC>& chart, bool random) override
    {
        const QString result = utlTranslationChecker::SatisfyExistentialLSC(chart, random);
        m_kept = Scope();
        return result;
    }

private:
    std::shared_ptr<spoData>& m_kept;
};

class SmartPlayOutThroughTheProgramTest : public SmartPlayOutProgramTest {
protected:
    void SetUp() override
    {
        SmartPlayOutProgramTest::SetUp();
        utlMCManager::SetDriver(utlMCManager::kCmuPC, [this] { return std::make_unique<KeptScopeChecker>(m_lastScope); });
    }
    void TearDown() override
    {
        utlMCManager::ResetDrivers();
        m_lastScope.reset();
        SmartPlayOutProgramTest::TearDown();
    }
    // The scope of the last check; an empty one before the first.
    spoData& Scope()
    {
        if (!m_lastScope)
            m_lastScope = std::make_shared<spoData>();
        return *m_lastScope;
    }
    QStringList ScopeNames()
    {
        QStringList names;
        for (int i = 1; i <= Scope().Charts(); ++i)
            names << Scope().Chart(i)->Name();
        return names;
    }
    // The slider of station 2's switch on the panel.
    static QSlider* Station2()
    {
        auto* control = PanelControl(QStringLiteral("Switch3_1"));
        return control ? control->findChild<QSlider*>() : nullptr;
    }
    // The model that the last check wrote into the working folder, with
    // the chart blocks of the object modules.
    static QString CheckedModel() { return model_files::Written(QStringLiteral("model.smv")); }

    std::shared_ptr<spoData> m_lastScope;
};

TEST_F(SmartPlayOutThroughTheProgramTest, TheChecksFillTheScopeWithTheClosedChartsAndPlayOutGoesOn)
{
    OpenOvenShopWithModelChecking();

    button("PlayOut");
    ASSERT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), mgrEnvironmentMgr::kPlayOut);
    // Play-out's messages are confirmed as they come.
    PlayoutMessages confirmed;

    SetStation2High();

    // The scope of the check: the running copy of "Station 2 heats and
    // shows red", and the universal chart its red lamp makes relevant.
    EXPECT_EQ(ScopeNames(), (QStringList{"Station 2 heats and shows red", "Red only when hot"}));
    clsRunningCopies& registry = Singletons::Get<mgrExecutionMgr>().RunningCopies();
    ASSERT_EQ(Scope().Charts(), 2);
    EXPECT_EQ(Scope().Chart(1)->OrigID(), "ID6104");
    EXPECT_EQ(Scope().Chart(2)->OrigID(), "ID6105");
    EXPECT_EQ(Scope().Chart(2), registry.GetUnivLSCByID(Scope().Chart(2)->ID()));
    // Its event list was made, and every event leads back to its message.
    ASSERT_GT(Scope().EventNames(), 0);
    EXPECT_TRUE(Scope().CachedEventNames().filter(QStringLiteral("_Med_")).isEmpty());
    for (const QString& event : Scope().CachedEventNames())
        EXPECT_NE(utlMCUtils::GetMessageByEventName(Scope(), event), nullptr) << event.toStdString();
    // The model was written, well formed, with the chart blocks of every
    // object module: the User, the Env and the three panel objects the two
    // charts use.
    const QString blocks = CheckedModel();
    EXPECT_EQ(MalformedModel(blocks), QStringList());
    EXPECT_EQ(blocks.count(QLatin1String("next(active_Station2heatsandshowsred) :=")), 5);
    EXPECT_TRUE(blocks.contains(QLatin1String("next(loc_ENV_Station2heatsandshowsred) := case")));
    // No run: play-out went on by itself and heated the station.
    EXPECT_EQ(ValueOf(QStringLiteral("ID1008")), "100");
    EXPECT_EQ(ValueOf(QStringLiteral("ID1011")), "Red");

    // Tools > Execution Configuration...: the existential chart is traced.
    Trace({QStringLiteral("Warming up a station (e)")});
    ASSERT_EQ(registry.RegistLSCs(), 1);

    // Tools > Model Check > Satisfy LSC from CURRENT Configuration.
    menu("mnuToolsSatCurConf");
    // Its first message switches the oven on, which starts "The main switch
    // turns the light on"; the others start no chart.
    EXPECT_EQ(ScopeNames(), (QStringList{"Warming up a station", "The main switch turns the light on"}));
    EXPECT_EQ(Scope().Chart(1), registry.RegistLSC(1));
    // The satisfy check listed its own events: the existential chart's Med
    // is among them; and it wrote its own model.
    EXPECT_FALSE(Scope().CachedEventNames().filter(QStringLiteral("_Med_")).isEmpty());
    const QString satisfied = CheckedModel();
    EXPECT_EQ(MalformedModel(satisfied), QStringList());
    EXPECT_TRUE(satisfied.contains(QLatin1String("next(active_Warmingupastation) := case")));
    EXPECT_FALSE(satisfied.contains(QLatin1String("Station2heatsandshowsred")));
    EXPECT_TRUE(Singletons::Get<mgrOptionsMgr>().Options().PlayOutModelCheck());
    button("Stop");
}

TEST_F(SmartPlayOutThroughTheProgramTest, TheChecksWriteTheReviewedModelFilesIntoTheWorkingFolder)
{
    OpenOvenShopWithModelChecking();
    button("PlayOut");
    PlayoutMessages confirmed;
    // The super-step after station 2 is set to High: its chart and the
    // chart its red lamp makes relevant, whose condition puts the
    // station's temperature into the model with the value it shows.
    SetStation2High();
    ASSERT_NO_FATAL_FAILURE(ExpectModelFiles(QStringLiteral("OvenShop_station2_superstep")));
    EXPECT_TRUE(model_files::Written(QStringLiteral("model.smv")).contains(QLatin1String("init(Thermo_1_Temperature) := 30;")));

    // Tools > Model Check > Satisfy LSC from ANY Configuration with the
    // existential chart traced: the satisfy model reviewed with the
    // samples' models.
    Trace({QStringLiteral("Warming up a station (e)")});
    prompts->Clear();
    menu("mnuToolsSatAnyConf");
    ASSERT_NO_FATAL_FAILURE(ExpectModelFiles(QStringLiteral("OvenShop_satisfy_any")));
    // It still finds no run.
    QStringList shown;
    for (const PromptRecord& record : prompts->Records())
        shown << record.text;
    EXPECT_EQ(shown, QStringList{"ModelChecker failure, probably bug in translation"});
    EXPECT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), mgrEnvironmentMgr::kPlayOut);
    button("Stop");
}

TEST_F(SmartPlayOutThroughTheProgramTest, AChartWhosePrechartTheModelCannotCompleteIsNamedInTheEventsTracer)
{
    OpenOvenShopWithModelChecking();

    // A new chart through the explorer, recorded in play-in: its prechart
    // holds a subchart around station 2 set to High; its main chart sets
    // the station back.
    const auto chart = newChart();
    ASSERT_NE(chart, nullptr);
    chart->SetName(QStringLiteral("Station 2 once more"));
    popup(chart->ID(), "pmnuLSCDiagram");
    button("PlayIn");
    ASSERT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), mgrEnvironmentMgr::kPlayIn);
    menu("mnuSpecPreChart");
    menu("mnuSpecSubchart");
    QSlider* slider = Station2();
    ASSERT_NE(slider, nullptr);
    QTest::keyClick(slider, Qt::Key_End);
    frmLoopAssistant* assistant = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* shown = qobject_cast<frmLoopAssistant*>(top); shown && shown->isVisible())
            assistant = shown;
    ASSERT_NE(assistant, nullptr);
    QTest::mouseClick(assistant->EndButton(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    menu("mnuSpecMainChart");
    QTest::keyClick(slider, Qt::Key_Home);
    button("Stop");
    // The prechart, the subchart, the message, the subchart's end, the
    // prechart's end, the message of the main chart.
    std::vector<int> kinds;
    for (int d = 1; d <= chart->Elements(); ++d)
        kinds.push_back(chart->Element(d)->Kind());
    ASSERT_EQ(kinds, (std::vector<int>{LSCKind::PreChart, LSCKind::SubChart, LSCKind::Message, LSCKind::SubChartEnd,
                                       LSCKind::SubChartEnd, LSCKind::Message}));

    button("PlayOut");
    PlayoutMessages confirmed;
    QTest::keyClick(slider, Qt::Key_End);
    EXPECT_TRUE(ScopeNames().contains(QStringLiteral("Station 2 once more"))) << ScopeNames().join(", ").toStdString();
    EXPECT_EQ(MalformedModel(CheckedModel()), QStringList());
    // The Events Tracer opened on the check's line about that chart.
    frmEventTracer* tracer = frmEventTracer::Current();
    ASSERT_NE(tracer, nullptr);
    EXPECT_EQ(tracer->Text().count(QLatin1String("the prechart of the chart \"Station 2 once more\" holds a loop, an "
                                                  "if-then or a subchart")),
              1)
        << tracer->Text().toStdString();
    button("Stop");
}

} // namespace
} // namespace korrin::test
