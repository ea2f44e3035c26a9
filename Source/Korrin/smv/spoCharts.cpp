/*
 * Collects the charts that a play-out search works on into the spoData that Scope() returns. Each
 * Find method empties that shared list and refills it, so the lookups and the relevance test
 * answer for whichever Find ran last. Two of them start from seed charts and let
 * closeUnderRelevance pull in universal charts whose prechart messages the list can produce;
 * FindExistentialAndCopyCharts takes its charts as they are.
 */
#include "spoCharts.h"

#include "spoLocations.h"
#include "spoMessages.h"

#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/IPlayoutView.h"

namespace korrin {

namespace {

// A side of a message that no instance of the chart can take: the chart has
// no instance of the side's object, and the object has no class whose
// instances could stand in. The search of play-out finds nothing in such a
// chart; asking this first spares it.
bool sideMissing(const repLSC& chart, const std::shared_ptr<repInstance>& side, bool classless)
{
    return side && classless && !chart.GetInstanceByAppObjID(side->AppObjectID());
}

} // namespace

void spoCharts::appendChart(const std::shared_ptr<repLSC>& chart)
{
    // Chart indexes start at 1 and the count is also the last index: with two charts held, the new
    // one goes in at 3 and the count becomes 3.
    spoData& data = Scope();
    const int index = data.Charts() + 1;
    data.AddChart(chart, index);
    data.SetCharts(index);
}

int spoCharts::FindPlayoutCharts()
{
    spoData& data = Scope();
    data.SetCharts(0);
    const IPlayoutView& playout = PlayoutViews::Current();
    for (int i = 1; i <= playout.Copies(); ++i) {
        const auto chart = playout.CopyChart(i);
        // A copy is a seed only if it has a cut and none of its next locations is reported as in
        // the prechart.
        if (chart && playout.CopyHasCut(i) && !spoLocations::NextInPrechart(*chart, playout.CopyNextLocations(i)))
            appendChart(chart);
    }
    // The closure must not run without a seed: ChartRelevant accepts a chart with a symbolic
    // instance or no prechart messages even against an empty list.
    if (data.Charts() == 0)
        return 0;
    closeUnderRelevance();
    return data.Charts();
}

void spoCharts::FindSatisfyExistentialCharts(const std::shared_ptr<repLSC>& existential)
{
    spoData& data = Scope();
    data.SetCharts(0);
    if (!existential)
        return;
    appendChart(existential);
    closeUnderRelevance();
}

int spoCharts::FindExistentialAndCopyCharts()
{
    spoData& data = Scope();
    data.SetCharts(0);
    const IPlayoutView& playout = PlayoutViews::Current();
    for (int i = 1; i <= playout.Copies(); ++i) {
        if (const auto chart = playout.CopyChart(i))
            appendChart(chart);
    }
    if (const auto traced = playout.ChosenChart(1))
        appendChart(traced);
    return data.Charts();
}

void spoCharts::closeUnderRelevance()
{
    const IPlayoutView& playout = PlayoutViews::Current();
    // A chart added late can produce what an earlier one needs, so passes repeat until one adds
    // nothing. If chart 1 needs chart 2 and chart 2 needs a seed, the first pass adds 2, the
    // second adds 1 and the third ends the loop.
    bool appended = true;
    while (appended) {
        appended = false;
        for (int u = 1; u <= playout.UniversalCharts(); ++u) {
            const auto univ = playout.UniversalChart(u);
            if (!univ || GetChartByOrigID(univ->OrigID()))
                continue;
            if (ChartRelevant(*univ)) {
                appendChart(univ);
                appended = true;
            }
        }
    }
}

std::shared_ptr<repLSC> spoCharts::GetChartByID(const QString& id)
{
    // When there is a batch map it alone answers; the list is not searched for an id it lacks.
    if (const auto* charts = Scope().BatchChartsByID())
        return charts->value(id);
    for (int i = Charts(); i >= 1; --i) {
        if (const auto chart = Chart(i); chart && chart->ID() == id)
            return chart;
    }
    return nullptr;
}

std::shared_ptr<repLSC> spoCharts::GetChartByOrigID(const QString& origID)
{
    // Searched from the end, so the chart appended last wins where several share an OrigID.
    for (int i = Charts(); i >= 1; --i) {
        if (const auto chart = Chart(i); chart && chart->OrigID() == origID)
            return chart;
    }
    return nullptr;
}

bool spoCharts::ChartRelevant(const repLSC& chart)
{
    for (int i = 1; i <= chart.Instances(); ++i) {
        if (const auto instance = chart.Instance(i); instance && instance->Symbolic())
            return true;
    }
    spoMessageList prechart;
    spoMessages::GetMessagesInPreChart(chart, prechart);
    const IPlayoutView& playout = PlayoutViews::Current();
    for (const auto& message : prechart) {
        const auto sender = message->FromInst();
        const auto receiver = message->ToInst();
        const bool senderClassless = sender && !sender->ObjectClass();
        const bool receiverClassless = receiver && !receiver->ObjectClass();
        bool produced = false;
        // One producing chart is enough for a message, and different messages may have different
        // producers.
        for (int c = 1; c <= Charts() && !produced; ++c) {
            const auto candidate = Chart(c);
            if (!candidate || sideMissing(*candidate, sender, senderClassless) ||
                sideMissing(*candidate, receiver, receiverClassless))
                continue;
            produced = playout.ProducesFromStart(*candidate, *message);
        }
        if (!produced)
            return false;
    }
    return true;
}

} // namespace korrin
