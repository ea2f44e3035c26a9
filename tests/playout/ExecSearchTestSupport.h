// The fixture of the execution utilities' tests: the primitives' small
// application with an engine's utilities of its own, the chart windows'
// requests recorded, and the charts made of lists of messages.
#pragma once

#include "PrimitivesTestSupport.h"

#include "playout/IChartWindowService.h"
#include "playout/IPlayoutQuestions.h"
#include "playout/clsChartKeys.h"
#include "playout/clsLSCCopy.h"
#include "playout/clsLSCCut.h"
#include "playout/clsMinimalMsgIndex.h"
#include "playout/clsRunningCopies.h"
#include "playout/clsVarBindings.h"
#include "playout/ui/QtPlayoutQuestions.h"
#include "playout/utlCutHandler.h"
#include "playout/utlExecUtils.h"
#include "playout/utlForbiddenHandler.h"
#include "playout/utlLocalStepHandler.h"

#include "Twips.h"
#include "model/repInstLocation.h"
#include "core/mgrOptionsMgr.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <tuple>

namespace korrin::test {

// The charts `make` makes of each list of messages, in order.
template <class Messages, class Make>
std::vector<std::shared_ptr<repLSC>> ChartsOf(const std::vector<Messages>& lists, const Make& make)
{
    std::vector<std::shared_ptr<repLSC>> charts;
    for (const auto& messages : lists)
        charts.push_back(make(messages));
    return charts;
}

// Records what play-out asks of the chart windows.
class RecordingWindows : public IChartWindowService {
public:
    explicit RecordingWindows(ScriptedPrompts& prompts) : m_prompts(prompts), m_before(prompts.Records().size()) {}
    void OpenChart(const std::shared_ptr<repLSC>& lsc) override { log << "open " + lsc->Name(); }
    void CloseChart(const QString& chartId) override { log << "close " + chartId; }
    void MaximizeChart(const QString& chartId) override
    {
        log << QStringLiteral("maximize %1 after %2 prompts").arg(chartId).arg(m_prompts.Records().size() - m_before);
    }
    void CenterChart(const QString& chartId, int x, int y) override
    {
        log << QStringLiteral("center %1 %2 %3").arg(chartId).arg(x).arg(y);
    }
    void TileHorizontally() override { log << "tile"; }
    QStringList log;

private:
    ScriptedPrompts& m_prompts;
    std::size_t m_before;
};

class ExecSearchTest : public PrimitivesFixture {
protected:
    void SetUp() override
    {
        PrimitivesFixture::SetUp();
        m_events = PlainChart();
        m_events->SetID("ID6999");
        m_evOven = Inst(*m_events, "ID1001");
        m_evLamp = Inst(*m_events, "ID1002");
        m_evH1 = Inst(*m_events, "ID2001");
    }
    void TearDown() override
    {
        ChartWindows::Install(nullptr);
        PrimitivesFixture::TearDown();
    }
    void Fresh()
    {
        TearDown();
        SetUp();
    }
    // Chart number `k` (ID701 on) with an Oven and a Lamp lifeline, in which
    // one sends the other the property message 1 with the constant k, bound
    // as play-out binds a chart's constants before it compiles it.
    struct ValueChart {
        std::shared_ptr<repLSC> chart;
        std::shared_ptr<repInstance> oven;
        std::shared_ptr<repInstance> lamp;
    };
    ValueChart ValueMessageChart(int k, bool ovenSends)
    {
        ValueChart made{PlainChart(), nullptr, nullptr};
        made.chart->SetOrigID(QStringLiteral("ID%1").arg(701 + k));
        made.oven = Inst(*made.chart, "ID1001");
        made.lamp = Inst(*made.chart, "ID1002");
        auto value = Const(QString::number(k), made.chart.get());
        value->SetIsBound(true);
        PropMsg(*made.chart, ovenSends ? made.oven : made.lamp, ovenSends ? made.lamp : made.oven, 1, value);
        return made;
    }
    // Chart ID701, in which the Oven sends a to the Lamp.
    std::shared_ptr<repLSC> OvenToLamp()
    {
        auto chart = PlainChart();
        chart->SetOrigID(QStringLiteral("ID701"));
        auto oven = Inst(*chart, "ID1001");
        auto lamp = Inst(*chart, "ID1002");
        Msg(*chart, oven, lamp, "a");
        return chart;
    }
    // A chart whose symbolic Heaters send a to the Lamp.
    std::shared_ptr<repLSC> HeatersToLamp(const QString& origID)
    {
        auto chart = PlainChart();
        chart->SetOrigID(origID);
        auto heaters = Inst(*chart, "ID3001");
        heaters->SetSymbolic(true);
        Msg(*chart, heaters, Inst(*chart, "ID1002"), "a");
        return chart;
    }
    static std::shared_ptr<clsLSCCut> MainCut(repLSC& chart)
    {
        auto cut = std::make_shared<clsLSCCut>();
        cut->SetInitialCut(chart);
        cut->AdvanceToMain();
        return cut;
    }
    // A bound property message Oven -> Lamp setting State to `value`.
    std::shared_ptr<repMessage> StateMsg(repLSC& chart, const std::shared_ptr<repInstance>& from,
                                         const std::shared_ptr<repInstance>& to, const QString& value)
    {
        auto variable = Var(value, QString(), &chart);
        variable->SetIsBound(true);
        return PropMsg(chart, from, to, 1, variable);
    }
    static QStringList Ids(const std::vector<std::shared_ptr<ILSCElement>>& elems)
    {
        QStringList ids;
        for (const auto& e : elems)
            ids << QString::number(e->ID());
        return ids;
    }
    int VariablesOf(const QString& chartID)
    {
        return static_cast<int>(Table().LSCVariables(chartID).size());
    }

    std::shared_ptr<repLSC> m_events;
    std::shared_ptr<repInstance> m_evOven;
    std::shared_ptr<repInstance> m_evLamp;
    std::shared_ptr<repInstance> m_evH1;
    utlExecUtils m_utils;
};

} // namespace korrin::test
