// The fixture of the step and super-step tests: a small application (Oven
// and Lamp on the panel, the Lamp driven from outside, H1 and H2 of the class
// Heater), an engine on a registry of its own, charts with a prechart, and
// the story a play-out tells: the steps performed, the live copies and the
// texts shown.
#pragma once

#include "PrimitivesTestSupport.h"

#include "model/clsCursor.h"
#include "model/repInstLocation.h"
#include "playout/clsLSCCopy.h"
#include "playout/clsLSCCut.h"
#include "playout/clsRunningCopies.h"
#include "playout/mgrStatisticsMgr.h"
#include "playout/utlExecUtils.h"
#include "playout/utlLSCExecHandler.h"
#include "playout/utlLocalStepHandler.h"

#include "application/utlAppMgrUtils.h"
#include "core/mgrOptionsMgr.h"

#include <functional>
#include <utility>
#include <vector>
#include <string>

namespace korrin::test {

// A row of the settling tables: the charts whose copies the Oven's "a"
// opens (named, each with its main chart), the registry entries left and
// the texts shown.
struct SettleCase {
    const char* name;
    std::vector<std::pair<QString, std::function<void(repLSC&)>>> charts;
    QStringList left;
    QStringList shown;
};

class StepTest : public PrimitivesFixture {
protected:
    void SetUp() override
    {
        PrimitivesFixture::SetUp();
        m_h2 = std::make_shared<repInternalObject>();
        m_h2->SetID("ID2002");
        m_h2->SetName("H2");
        m_h2->SetClass(m_heater);
        Singletons::Get<repRepository>().Application()->AddIntObject(m_h2);
        // The Lamp is driven from outside: the system never sends for it.
        m_lamp->SetIsExternal(true);

        m_events = PlainChart();
        m_events->SetID("ID6999");
        m_evOven = Inst(*m_events, "ID1001");
        m_evLamp = Inst(*m_events, "ID1002");
        m_evH1 = Inst(*m_events, "ID2001");
        m_evH2 = Inst(*m_events, "ID2002");

        // Every closing text is shown, so the prompts tell the story.
        Singletons::Get<mgrOptionsMgr>().Options().SetPauseAtChartEnd(true);
        m_copies.ClearRunningCopies();
        m_copies.ClearUnivLSCs();
        m_copies.ClearOrigLSCs();
        m_utils.SetRunningCopies(&m_copies);
        m_utils.SetStepModeSwitch([this] { m_manual = true; });
        m_engine = utlLSCExecHandler();
        m_engine.SetExecUtils(&m_utils);
    }
    void TearDown() override
    {
        utlLSCExecHandler::SetInstanceBinder({});
        PrimitivesFixture::TearDown();
    }

    // A chart named `name` with a prechart; `pre` and `main` record the
    // prechart's and the main chart's elements.
    std::shared_ptr<repLSC> ChartWithPrechart(int n, const QString& name, const std::function<void(repLSC&)>& pre,
                                              const std::function<void(repLSC&)>& main)
    {
        auto chart = NumberedChart(n);
        chart->SetName(name);
        m_oven2 = Inst(*chart, "ID1001");
        m_lamp2 = Inst(*chart, "ID1002");
        chart->Cursor()->SetPositionKind(clsCursor::kMainBefore);
        chart->Cursor()->SetDisplayOrder(chart->PreChart()->ChartEnd()->DisplayOrder());
        pre(*chart);
        chart->Cursor()->SetPositionKind(clsCursor::kMainEnd);
        main(*chart);
        return chart;
    }
    // A chart "Copy" whose main chart holds b from the Oven to the Lamp,
    // set in `matched`, after an empty prechart.
    std::shared_ptr<repLSC> CopyChartOfB(std::shared_ptr<repMessage>& matched)
    {
        return ChartWithPrechart(5, "Copy", [](repLSC&) {},
                                 [&](repLSC& c) { matched = Label(c, m_oven2, m_lamp2, "b"); });
    }
    // What a waiting chart's main chart holds: `label` from the Lamp to the
    // Oven, then a false cold condition on the Oven.
    std::function<void(repLSC&)> WaitsThenFails(const QString& label)
    {
        return [this, label](repLSC& c) {
            Label(c, m_lamp2, m_oven2, label);
            CondAt(c, {Section(repCondSection::kFreeText, "FALSE")}, {m_oven2}, Temperature::Cold);
        };
    }
    // Charts "Waiter1" to "Waiter<count>" (numbered from 5) take part, each
    // opened by the Oven's "a" to the Lamp and then waiting for "x<n>"
    // (WaitsThenFails); their registry entries once "a" opened them all.
    QStringList ParticipateWaiters(int count)
    {
        QStringList all;
        for (int n = 1; n <= count; ++n) {
            const QString name = QStringLiteral("Waiter%1").arg(n);
            Participate(ChartWithPrechart(4 + n, name, [&](repLSC& chart) { Label(chart, m_oven2, m_lamp2, "a"); },
                                          WaitsThenFails(QStringLiteral("x%1").arg(n))));
            all << name + QStringLiteral(":2");
        }
        return all;
    }
    // Only the given charts (named, each with its main chart, numbered from
    // 5) take part, and the Oven's "a" to the Lamp opens a copy of each,
    // which then stands at its main chart.
    void OpenCopiesAtMain(const std::vector<std::pair<QString, std::function<void(repLSC&)>>>& charts)
    {
        m_copies.ClearRunningCopies();
        m_copies.ClearUnivLSCs();
        m_copies.ClearOrigLSCs();
        int n = 5;
        for (const auto& [name, main] : charts)
            Participate(ChartWithPrechart(n++, name, [&](repLSC& chart) { Label(chart, m_oven2, m_lamp2, "a"); },
                                          main));
        PlayBothEnds(m_evOven, m_evLamp, "a");
        ASSERT_EQ(m_copies.Copies(), static_cast<int>(charts.size()));
    }
    // The text shown as a copy of the chart finishes at a false cold
    // condition.
    static QString FinishedAtFalseCondition(const QString& name)
    {
        return Closed(QStringLiteral("False Cold Condition Evaluated. Chart %1 Finished.").arg(name));
    }
    // A tolerant chart "Warm": after the Oven's "a" to the Lamp, the Lamp
    // sends "h" to a symbolic Heater lifeline (handed back in `heater`) and
    // then "z" to the Oven.
    std::shared_ptr<repLSC> SymbolicWarmChart(int n, std::shared_ptr<repInstance>& heater)
    {
        auto chart = ChartWithPrechart(
            n, "Warm", [&](repLSC& c) { Label(c, m_oven2, m_lamp2, "a"); },
            [&](repLSC& c) {
                heater = Inst(c, "ID3001");
                heater->SetSymbolic(true);
                Label(c, m_lamp2, heater, "h");
                Label(c, m_lamp2, m_oven2, "z");
            });
        chart->SetIsStrict(false);
        return chart;
    }
    std::shared_ptr<repMessage> Label(repLSC& chart, const std::shared_ptr<repInstance>& from,
                                      const std::shared_ptr<repInstance>& to, const QString& text,
                                      int temperature = Temperature::Hot)
    {
        auto m = Msg(chart, from, to, text);
        m->SetTemperature(temperature);
        for (const auto& inst : {from, to}) {
            if (auto loc = inst->GetElementLocation(*m))
                loc->SetTemperature(temperature);
        }
        return m;
    }
    // Takes part in play-out (a clone in the participating list, the chart
    // in the search order).
    void Participate(const std::shared_ptr<repLSC>& chart)
    {
        m_copies.AddOrigLSC(chart);
        ASSERT_TRUE(m_copies.AddUnivLSC(*chart));
    }
    // An outside event as the execution manager plays it: a send step, then
    // the system's reaction.
    void Send(const std::shared_ptr<repInstance>& from, const std::shared_ptr<repInstance>& to, const QString& label)
    {
        auto event = Msg(*m_events, from, to, label);
        m_engine.Step(event, utlLSCExecHandler::kSend, m_userStepMode);
        m_engine.SuperStep(m_manual);
    }
    // An outside event played on the live copies as its send step and its
    // receive step, without the system's reaction.
    void PlayBothEnds(std::shared_ptr<repMessage> event)
    {
        m_engine.Step(event, utlLSCExecHandler::kSend, m_userStepMode);
        m_engine.Step(event, utlLSCExecHandler::kReceive, m_userStepMode);
    }
    void PlayBothEnds(const std::shared_ptr<repInstance>& from, const std::shared_ptr<repInstance>& to,
                      const QString& label)
    {
        PlayBothEnds(Msg(*m_events, from, to, label));
    }
    // The play-out messages and warnings shown since the last call.
    QStringList Shown()
    {
        QStringList texts;
        const auto& records = m_prompts->Records();
        for (std::size_t i = m_seen; i < records.size(); ++i) {
            if (records[i].kind == PromptRecord::Kind::ModelessMessage || records[i].icon == MsgIcon::Warning)
                texts << records[i].text;
        }
        m_seen = records.size();
        return texts;
    }
    // A list of texts as one readable string, for comparisons.
    static std::string Texts(const QStringList& texts) { return texts.join(QStringLiteral(" | ")).toStdString(); }
    static QString Closed(const QString& text) { return text + QStringLiteral("\r\nClosing diagram ..."); }
    // "name:mode" of every live copy in registry order.
    QStringList Registry() const
    {
        QStringList out;
        for (int i = 1; i <= m_copies.Copies(); ++i)
            out << QStringLiteral("%1:%2").arg(m_copies.Copy(i)->LSC()->Name()).arg(m_copies.Copy(i)->Mode());
        return out;
    }
    // A live copy of `chart` standing at the start of its main chart, in
    // the running copies.
    struct LiveCopy {
        std::shared_ptr<clsLSCCopy> copy;
        std::shared_ptr<clsLSCCut> cut;
    };
    LiveCopy LiveInMainChart(const std::shared_ptr<repLSC>& chart)
    {
        LiveCopy live{std::make_shared<clsLSCCopy>(), std::make_shared<clsLSCCut>()};
        live.copy->SetLSC(chart);
        live.cut->SetInitialCut(*chart);
        live.cut->AdvanceToMain();
        live.copy->SetCut(live.cut);
        live.copy->SetMode(clsLSCCopy::kInMainChart);
        m_copies.AddCopy(live.copy);
        return live;
    }
    // "label/kind" of the step the engine chooses next, or "none".
    QString ChosenStep()
    {
        std::shared_ptr<repMessage> msg;
        int evnt = 0;
        m_engine.ChooseStep(msg, evnt, 0);
        return msg ? QStringLiteral("%1/%2").arg(msg->Label()).arg(evnt) : QStringLiteral("none");
    }
    // Each row's change made in turn, then the step the engine chooses
    // ("label/kind" or "none"), asked twice: the second answer comes from
    // what the first kept.
    struct ChoiceRow {
        const char* name;
        std::function<void()> change;
        const char* chosen;
    };
    void ExpectChoices(const std::vector<ChoiceRow>& rows)
    {
        for (const ChoiceRow& row : rows) {
            SCOPED_TRACE(row.name);
            row.change();
            EXPECT_EQ(ChosenStep(), QString::fromLatin1(row.chosen));
            EXPECT_EQ(ChosenStep(), QString::fromLatin1(row.chosen));
        }
    }
    // "label/kind" of every step performed.
    QStringList Performed() const
    {
        QStringList out;
        for (const auto& step : m_engine.Steps())
            out << QStringLiteral("%1/%2").arg(step.msg->Label()).arg(step.evnt);
        return out;
    }

    std::shared_ptr<repInternalObject> m_h2;
    std::shared_ptr<repLSC> m_events;
    std::shared_ptr<repInstance> m_evOven, m_evLamp, m_evH1, m_evH2;
    std::shared_ptr<repInstance> m_oven2, m_lamp2;
    clsRunningCopies m_copies;
    utlExecUtils m_utils;
    utlLSCExecHandler m_engine;
    bool m_manual = false;
    const bool m_userStepMode = false;
    std::size_t m_seen = 0;
};

// Gives the copy a new cut past its next element at both of its ends (the
// message it waits for), as a cut made aside and then handed over.
inline void takeCutPastNext(clsLSCCopy& copy)
{
    auto moved = copy.Cut()->Clone();
    moved->Advance(*copy.NextElements()[0]);
    moved->Advance(*copy.NextElements()[0]);
    copy.SetCut(moved);
}

} // namespace korrin::test
