// What a satisfy run from any configuration shows, in the assembled program
// with the OvenShop sample and the bundled checker (CMU - PC, the sample's
// own choice): the user plays station 2 up to High, traces "Warming up a
// station" and chooses Tools > Model Check > Satisfy LSC from ANY
// Configuration with "Pause at chart end" on, as the options come.
//
// The run korrin-smv finds for the chart is asynchronous: the thermometer
// sends its 120 and the light its On before the user's main switch event
// is sent. Each of those sends could begin the chart on its own lifeline;
// the run follows one copy of the chart, begun by its first event, to its
// end, so the user is told once that the chart was traced successfully and
// no window of the chart stays open.
#include "SmartPlayOutTestSupport.h"

#include "core/mgrEnvironmentMgr.h"
#include "modelcheck/utlCheckerDriver.h"
#include "modelcheck/utlMCManager.h"
#include "playout/clsRunningCopies.h"
#include "playout/mgrExecutionMgr.h"
#include "shell/ui/frmMain.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace korrin::test {
namespace {

class SatisfyOutcomeThroughTheProgramTest : public SmartPlayOutProgramTest {
protected:
    void SetUp() override
    {
        m_interval = utlCheckerDriver::SetPollInterval(10);
        SmartPlayOutProgramTest::SetUp();
        // korrin-smv and the CMU - PC scripts where the sample names them,
        // below the program's folder.
        const QDir built(QCoreApplication::applicationDirPath());
        const QString program = path(QStringLiteral("work"));
        ASSERT_TRUE(QFile::link(built.filePath(QStringLiteral("korrin-smv")), program + QStringLiteral("/korrin-smv")));
        for (const char* script : {"SMV/RunSMVPC.sh", "SMV/sim.sh"}) {
            const QString file = QStringLiteral("TOOLS/") + QLatin1String(script);
            ASSERT_TRUE(QDir().mkpath(QFileInfo(program + QLatin1Char('/') + file).absolutePath()));
            ASSERT_TRUE(QFile::link(built.filePath(file), program + QLatin1Char('/') + file)) << script;
        }
    }
    void TearDown() override
    {
        SmartPlayOutProgramTest::TearDown();
        utlCheckerDriver::SetPollInterval(m_interval);
    }

    // The chart windows of the area, by title.
    QStringList OpenWindows() const
    {
        QStringList open;
        for (QMdiSubWindow* sub : window()->ChartArea()->subWindowList())
            open << sub->windowTitle();
        return open;
    }
    // The texts, their line breaks read as "\n".
    static QString Joined(const QStringList& texts)
    {
        return texts.join(QLatin1Char('|')).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    }

private:
    int m_interval = 0;
};

TEST_F(SatisfyOutcomeThroughTheProgramTest, TheRunFollowsOneCopyOfTheChartAndTellsOneOutcome)
{
    OpenOvenShopWithModelChecking();
    // "Pause at chart end" as the options come: every closing is told.
    Singletons::Get<mgrOptionsMgr>().Options().SetPauseAtChartEnd(true);
    PlayoutMessages confirmed;
    button("PlayOut");
    SetStation2High();
    ASSERT_EQ(ValueOf(QStringLiteral("ID1011")), "Red");
    ASSERT_EQ(ValueOf(QStringLiteral("ID1008")), "100");
    Trace({QStringLiteral("Warming up a station (e)")});
    const QStringList before = OpenWindows();

    confirmed.texts.clear();
    prompts->Clear();
    menu("mnuToolsSatAnyConf");

    // The start state sets no property of its own, and the notice says
    // what then becomes of the others.
    ASSERT_EQ(messages().size(), 1) << messages().join('\n').toStdString();
    EXPECT_EQ(messages().first(), utlMCManager::ConfigurationNotice(QString()));
    EXPECT_EQ(Joined(messages()), "About to set the following configuration ...\n"
                                  "The run's start state gives no property a value: every property keeps its "
                                  "current value.\n");
    // The one outcome of the traced chart comes last; before it only
    // universal charts whose prechart the run leaves are told of (here the
    // light turns on before the main switch is sent).
    ASSERT_FALSE(confirmed.texts.isEmpty());
    EXPECT_EQ(Joined({confirmed.texts.last()}), "Chart Warming up a station Was Traced Successfully.\n"
                                                "Closing diagram ...");
    for (const QString& text : confirmed.texts.mid(0, confirmed.texts.size() - 1)) {
        EXPECT_TRUE(text.startsWith(QLatin1String("PreChart of ")) && text.endsWith(QLatin1String(" ...")))
            << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1String("Warming up a station"))) << text.toStdString();
    }
    EXPECT_EQ(Singletons::Get<mgrExecutionMgr>().RunningCopies().TracedCopies(), 0);
    // Every window the run opened for the traced chart closed again.
    EXPECT_EQ(OpenWindows(), before);
    // The run's values, set from the configuration it starts from; what the
    // start state does not name keeps the value play-out left (station 2's
    // lamp red).
    EXPECT_EQ(ValueOf(QStringLiteral("ID1001")), "On");
    EXPECT_EQ(ValueOf(QStringLiteral("ID1002")), "On");
    EXPECT_EQ(ValueOf(QStringLiteral("ID1005")), "Med");
    EXPECT_EQ(ValueOf(QStringLiteral("ID1008")), "120");
    EXPECT_EQ(ValueOf(QStringLiteral("ID1011")), "Red");
    EXPECT_FALSE(ProgressShown());
}

} // namespace
} // namespace korrin::test
