// What smart play-out reads of play-out's state, read-only: the live copies
// of the universal charts (each copy's chart and where its cut stands), the
// participating universal charts, the charts chosen to be satisfied, and
// whether a chart can send a message from its start.
//
// The model-check manager and the model translation read play-out through
// this view only. Play-out makes the view over its own registry and installs
// it at start-up (PlayoutViews::Install); until then, and after Reset(),
// the view is empty: no copies, no charts, nothing sent.
//
// Copies are numbered from 1 in play-out's search order, as play-out keeps
// them; a number outside 1..Copies() answers null, false or nothing.
#pragma once

#include <memory>
#include <vector>

#include <QString>

namespace korrin {

class repInstLocation;
class repInstance;
class repLSC;
class repMessage;

class IPlayoutView {
public:
    virtual ~IPlayoutView() = default;

    // The live copies of the universal charts.
    virtual int Copies() const = 0;
    // The copy's own chart (a clone with a chart ID of its own).
    virtual std::shared_ptr<repLSC> CopyChart(int copy) const = 0;
    // Whether the copy has a cut at all.
    virtual bool CopyHasCut(int copy) const = 0;
    // The location the copy's cut holds for the instance (its current
    // location); null when the instance is not in the cut.
    virtual std::shared_ptr<repInstLocation> CopyLocation(int copy, const repInstance& instance) const = 0;
    // For each location the copy's cut holds, in the cut's order and
    // skipping those without an instance, the next location of that
    // location's instance (null at its last location). Nothing for a copy
    // without a cut or a cut on no chart.
    virtual std::vector<std::shared_ptr<repInstLocation>> CopyNextLocations(int copy) const = 0;
    // The first copy, in order, whose chart has exactly this ID; 0 when none.
    virtual int CopyOfChart(const QString& chartID) const = 0;

    // The participating universal charts (play-out's clones, each under a
    // chart ID of its own), in order.
    virtual int UniversalCharts() const = 0;
    virtual std::shared_ptr<repLSC> UniversalChart(int index) const = 0;
    // A participating universal chart has exactly this ID.
    virtual bool IsUniversalChart(const QString& chartID) const = 0;

    // The charts chosen to be satisfied (traced existential charts).
    virtual int ChosenCharts() const = 0;
    virtual std::shared_ptr<repLSC> ChosenChart(int index) const = 0;

    // Play-out's search finds, in the chart from its start and with nothing
    // bound, a message that unifies with `message`. The chart is the
    // caller's (the search puts a cut of its own on it); play-out's state
    // is not changed.
    virtual bool ProducesFromStart(repLSC& chart, const repMessage& message) const = 0;
};

class PlayoutViews {
public:
    // The installed view; the empty view when none is.
    static const IPlayoutView& Current();
    // Installs a view (null: the empty one) and returns the one it replaces.
    static std::shared_ptr<const IPlayoutView> Install(std::shared_ptr<const IPlayoutView> view);
};

} // namespace korrin
