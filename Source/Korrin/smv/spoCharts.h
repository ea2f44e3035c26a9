// Fills the translation scope (spoData) in one of three ways:
// - for a super-step: the charts of the running copies that have left
//   their prechart, closed under relevance over the universal charts of
//   the execution (FindPlayoutCharts);
// - for satisfying a chosen existential chart: that chart, closed the same
//   way (FindSatisfyExistentialCharts);
// - after a satisfying run: the charts of all running copies and the first
//   traced chart, without closure (FindExistentialAndCopyCharts).
//
// The closure repeats passes over the execution's universal charts until a
// pass appends nothing; a pass appends a chart when no chart in scope stems
// from the same specification chart and the chart is relevant to the scope
// as it stands then (ChartRelevant). It reads play-out's copies, chart
// lists and start search through play-out's view (IPlayoutView). Made
// with the scope it fills (spoScope), as in spoCharts(scope).
// FindPlayoutCharts(); it holds nothing else.
#pragma once

#include "spoData.h"

#include <QString>

#include <memory>

namespace korrin {

class repLSC;

class spoCharts : public spoScope {
public:
    using spoScope::spoScope;

    // Returns the number of charts in scope; 0 (no closure) when no running
    // copy has left its prechart.
    int FindPlayoutCharts();
    void FindSatisfyExistentialCharts(const std::shared_ptr<repLSC>& existential);
    int FindExistentialAndCopyCharts();

    // The chart in scope with that ID (the last in scope order when several
    // have it); null when none.
    std::shared_ptr<repLSC> GetChartByID(const QString& id);

    // Relevance: a chart is relevant when one of its instances is symbolic,
    // when its prechart holds no message, or when every message of its
    // prechart (one per message name) unifies with some message that a
    // chart in scope can send, searched from that chart's start.
    bool ChartRelevant(const repLSC& chart);

private:
    std::shared_ptr<repLSC> GetChartByOrigID(const QString& origID);
    void appendChart(const std::shared_ptr<repLSC>& chart);
    void closeUnderRelevance();
};

} // namespace korrin
