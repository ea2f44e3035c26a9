// The trial of a hot forbidden condition in the assembled program: before
// the system sends a property message, play-out tries it on the forbidden
// conditions of the live copies, reading the application as it is at the
// start of the step with only the tried property changed, and writing
// nothing. Played with a loaded panel that owns its properties (the values
// live in the panel, not in the model) and with the same objects and no
// panel loaded.
//
// Two charts: "Guard": when the user turns the Lamp on, the user turns it
// off again (the copy waits for that), and meanwhile the Fan fast while the
// Lamp is on is forbidden (hot); "Mover": when the user turns the Lamp on,
// the Fan reports "fast". The trial of Mover's report on Guard's forbidden
// condition must read the Lamp where the Lamp keeps its value.
#include "AssembledProgram.h"
#include "BenchCharts.h"
#include "LampFanPanel.h"
#include "TextFiles.h"

#include "application/mgrGuiMgr.h"
#include "application/repAppObjectBase.h"
#include "application/utlAppMgrUtils.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/mgrOptionsMgr.h"
#include "playout/IPlayoutQuestions.h"
#include "playout/clsRunningCopies.h"
#include "playout/mgrExecutionMgr.h"
#include "playout/utlLSCExecHandler.h"

#include <QFile>

namespace korrin::test {
namespace {

const QString kLampID = QStringLiteral("ID1001");
const QString kFanID = QStringLiteral("ID1002");

class ForbiddenTrialValues : public AssembledProgram {
protected:
    // The charts in the specification, play-out entered, the user's Lamp
    // turned on as the panel reports it.
    void playGuard()
    {
        bench::ChartWriter guard(1, QStringLiteral("Guard"));
        guard.toPrechart();
        guard.set(bench::kUserID, kLampID, QStringLiteral("on"));
        guard.toMain();
        guard.set(bench::kUserID, kLampID, QStringLiteral("off"));
        guard.toForbidden();
        guard.conditionAll({{kFanID, QStringLiteral("fast")}, {kLampID, QStringLiteral("on")}}, Temperature::Hot);
        guard.toMain();
        bench::ChartWriter mover(2, QStringLiteral("Mover"));
        mover.toPrechart();
        mover.set(bench::kUserID, kLampID, QStringLiteral("on"));
        mover.toMain();
        mover.set(kFanID, bench::kUserID, QStringLiteral("fast"));
        bench::AddToSpecification({guard.take(), mover.take()});
        Singletons::Get<mgrOptionsMgr>().Options().SetPauseAtChartEnd(false);
        // Play-out's messages are confirmed at once, each recorded.
        PlayoutQuestions::Install(nullptr);
        button("PlayOut");
        ASSERT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), mgrEnvironmentMgr::kPlayOut);
        Singletons::Get<mgrExecutionMgr>().ExecHandler().SetEventObserver(
            [this](const repMessage& msg, int evnt, const bool&) {
                if (evnt != utlLSCExecHandler::kSend)
                    return;
                // The object whose Value the message sets.
                const auto from = msg.FromInst()->AppObject();
                const auto to = msg.ToInst()->AppObject();
                const bool toUser = Singletons::Get<repRepository>().IsUserOrEnv(to->ID());
                played << (toUser ? from : to)->strName() + QLatin1Char('=') + msg.MessageValue();
            });
        // The user turns the Lamp on: the panel takes the value and reports
        // the change.
        const auto lamp = bench::PanelObject(kLampID);
        Singletons::Get<mgrGuiMgr>().SetGUIObject(*lamp, *lamp->GetPropertyByID(1), QStringLiteral("on"));
        emit Singletons::Get<mgrGuiMgr>().ObjectChanged(lamp, lamp->GetPropertyByID(1), QStringLiteral("on"));
    }

    static QString value(const QString& id)
    {
        const auto object = bench::PanelObject(id);
        return utlAppMgrUtils().GetObjValue(*object, *object->GetPropertyByID(1));
    }
    // What the model keeps for the object's Value (not what the panel
    // shows).
    static QString kept(const QString& id)
    {
        const auto object = bench::PanelObject(id);
        return dynamic_cast<repAppObjectBase&>(*object).GetPropertyValue(*object->GetPropertyByID(1));
    }
    QStringList shown()
    {
        QStringList texts;
        for (const PromptRecord& r : prompts->Records())
            texts << r.text;
        return texts;
    }

    QStringList played;
};

TEST_F(ForbiddenTrialValues, WithAPanelThatOwnsItsPropertiesTheTrialReadsThePanel)
{
    QFile description(path(QStringLiteral("TestPlugin.xml")));
    ASSERT_TRUE(description.open(QIODevice::WriteOnly));
    description.write(kLampFanPanel);
    description.close();
    ASSERT_TRUE(Singletons::Get<mgrGuiMgr>().LoadGUI(QStringLiteral("TestPlugin"),
                                                     Singletons::Get<repRepository>().Application()));
    // The panel owns both properties (a description's properties are the
    // panel's unless it says otherwise).
    ASSERT_TRUE(bench::PanelObject(kLampID)->GetPropertyByID(1)->IsOriginal());
    ASSERT_TRUE(bench::PanelObject(kFanID)->GetPropertyByID(1)->IsOriginal());

    playGuard();
    if (HasFatalFailure())
        return;

    // The Lamp is on in the panel: the Fan's report would violate Guard's
    // hot forbidden condition, so the system does not send it and both
    // copies wait.
    EXPECT_EQ(value(kLampID), "on");
    EXPECT_EQ(played, QStringList{"Lamp=on"});
    EXPECT_EQ(value(kFanID), "");
    EXPECT_EQ(Singletons::Get<mgrExecutionMgr>().RunningCopies().Copies(), 2);
    EXPECT_FALSE(shown().join(QLatin1Char(' ')).contains(QStringLiteral("violated"))) << shown().join(QLatin1Char('|')).toStdString();
    // The trial wrote nothing into the model.
    EXPECT_EQ(kept(kLampID), "");
    EXPECT_EQ(kept(kFanID), "");
}

TEST_F(ForbiddenTrialValues, WithNoPanelLoadedTheTrialReadsWhatEveryStepReads)
{
    // The panel's objects with properties the panel owns, and no panel: the
    // values the user and the system set reach nothing and read empty. The
    // model keeps a value of the Lamp from elsewhere (as a configuration
    // applied in play-in leaves it).
    auto app = Singletons::Get<repRepository>().Application();
    for (const QString& id : {kLampID, kFanID}) {
        auto object = bench::AddPanelObject(*app, id, id == kLampID ? QStringLiteral("Lamp") : QStringLiteral("Fan"),
                                            false);
        object->GetPropertyByID(1)->SetIsOriginal(true);
    }
    auto lamp = bench::PanelObject(kLampID);
    dynamic_cast<repAppObjectBase&>(*lamp).SetPropertyValue(*lamp->GetPropertyByID(1), QStringLiteral("on"));
    ASSERT_FALSE(Singletons::Get<mgrGuiMgr>().IsLoaded());

    playGuard();
    if (HasFatalFailure())
        return;

    // Every step reads the Lamp empty (no panel holds it), so the Fan's
    // report violates nothing: it is sent, Mover ends and Guard waits.
    EXPECT_EQ(value(kLampID), "");
    EXPECT_EQ(played, (QStringList{"Lamp=on", "Fan=fast"}));
    EXPECT_EQ(Singletons::Get<mgrExecutionMgr>().RunningCopies().Copies(), 1);
    EXPECT_FALSE(shown().join(QLatin1Char(' ')).contains(QStringLiteral("violated"))) << shown().join(QLatin1Char('|')).toStdString();
    // The value the model keeps is left as it was.
    EXPECT_EQ(kept(kLampID), "on");
}

} // namespace
} // namespace korrin::test
