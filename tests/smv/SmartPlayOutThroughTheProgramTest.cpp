// Smart play-out's translation in the assembled program: the user opens the
// OvenShop sample, turns on "Play-out using Model Checking", plays out and
// sets station 2 to High on the panel; the check after the event fills the
// translation scope with the running chart and the chart its red lamp makes
// relevant, finds no run, and play-out goes on by itself. Then the user
// traces the sample's existential chart and asks to satisfy it: the scope
// is that chart, closed.
#include "SmartPlayOutTestSupport.h"

#include "model/repLSC.h"
#include "playout/clsRunningCopies.h"
#include "playout/mgrExecutionMgr.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/mgrOptionsMgr.h"
#include "smv/spoData.h"
#include "smv/utlMCUtils.h"

namespace korrin::test {
namespace {

class SmartPlayOutThroughTheProgramTest : public SmartPlayOutProgramTest {
protected:
    static spoData& Scope() { return Singletons::Get<spoData>(); }
    static QStringList ScopeNames()
    {
        QStringList names;
        for (int i = 1; i <= Scope().Charts(); ++i)
            names << Scope().Chart(i)->Name();
        return names;
    }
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
        EXPECT_NE(utlMCUtils::GetMessageByEventName(event), nullptr) << event.toStdString();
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
    // is among them.
    EXPECT_FALSE(Scope().CachedEventNames().filter(QStringLiteral("_Med_")).isEmpty());
    EXPECT_TRUE(Singletons::Get<mgrOptionsMgr>().Options().PlayOutModelCheck());
    button("Stop");
}

} // namespace
} // namespace korrin::test
