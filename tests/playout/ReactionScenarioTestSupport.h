// The fixture of the reaction scenarios: the step tests' small application,
// the sends performed as the step reports them, and the charts, forbidden
// conditions, values and user changes the scenarios are made of.
#pragma once

#include "StepTestSupport.h"

#include "model/repCondSection.h"
#include "model/repSubLSC.h"
#include "playout/IModelCheckManager.h"
#include "playout/clsUserCallQuestion.h"
#include "application/mgrClockMgr.h"
#include "playout/utlLoopExecHandler.h"

#include <algorithm>
#include <utility>

namespace korrin::test {

class ReactionScenarioTest : public StepTest {
protected:
    void SetUp() override
    {
        StepTest::SetUp();
        m_sends.clear();
        m_engine.SetEventObserver([this](const repMessage& msg, int evnt, const bool&) {
            const auto from = msg.FromInst();
            if (evnt == utlLSCExecHandler::kSend && from)
                m_sends << msg.Label() + QLatin1Char(':') + from->AppObjectID();
        });
    }
    void TearDown() override
    {
        clsUserCallQuestion::SetPresenter({});
        utlLSCExecHandler::SetRunEventBuilder({});
        StepTest::TearDown();
    }
    QStringList m_sends;
    void Fresh()
    {
        TearDown();
        SetUp();
    }
    // A symbolic lifeline is bound to the object play-out picks, whose
    // name is added to `bound`.
    static void BindRecordingNames(QStringList& bound)
    {
        utlLSCExecHandler::SetInstanceBinder(
            [&bound](repLSC& chart, repInstance& instance, const std::shared_ptr<IAppObject>& object) {
                bound << object->strName();
                instance.SetAppObjectID(object->ID());
                instance.SetSymbolic(false);
                chart.NotifyLSCUpdated();
            });
    }
    // A forbidden element is recorded in the chart's forbidden area.
    template <typename Make>
    auto InForbiddenArea(repLSC& chart, Make make)
    {
        chart.Cursor()->SetPositionKind(clsCursor::kForbiddenEnd);
        auto made = make();
        chart.Cursor()->SetPositionKind(clsCursor::kMainEnd);
        return made;
    }
    // A chart that opens when the Oven sends `start` to the Lamp and then
    // has the Lamp send g.
    std::shared_ptr<repLSC> OpensOnThenG(int n, const QString& name, const QString& start)
    {
        return ChartWithPrechart(n, name, [&](repLSC& c) { Label(c, m_oven2, m_lamp2, start); },
                                 [&](repLSC& c) { Label(c, m_lamp2, m_oven2, "g"); });
    }
    // Gives the chart the forbidden condition Oven.Power = 1 over its whole
    // chart.
    void ForbidPowerOne(repLSC& chart, int temperature)
    {
        auto oven = m_oven2;
        InForbiddenArea(chart, [&] {
            return CondAt(chart, {PropSection(m_oven, 2, repCondSection::kOpEqual, "1")}, {oven}, temperature);
        });
    }
    // A value the chart sends, bound.
    std::shared_ptr<repVariable> Value(repLSC& chart, const QString& value)
    {
        auto variable = Var(value, QString(), &chart);
        variable->SetIsBound(true);
        return variable;
    }
    // The user sets a property of a panel object.
    void UserSets(const std::shared_ptr<repInstance>& object, int propertyID, const QString& value)
    {
        auto user = Inst(*m_events, kUserID);
        auto event = PropMsg(*m_events, object, user, propertyID, Value(*m_events, value));
        m_engine.Step(event, utlLSCExecHandler::kSend, m_userStepMode);
        m_engine.SuperStep(m_manual);
    }
    // "label:object of the sender" of every send performed, as the step
    // reports it (the copy's chart may be gone afterwards).
    QStringList Sends() const { return m_sends; }
    int SendsOf(const QString& label) const
    {
        int n = 0;
        for (const auto& step : m_engine.Steps())
            n += step.evnt == utlLSCExecHandler::kSend && step.msg->Label() == label ? 1 : 0;
        return n;
    }
    // One tick of the model clock and the system's reaction to it.
    void Tick()
    {
        Singletons::Get<mgrClockMgr>().ClockTick(false);
        m_engine.SuperStep(m_manual);
    }
};

} // namespace korrin::test
