// Spare copies of charts for play-out.
//
// Play-out copies a chart for every copy it opens and drops the copy when it
// closes, a few steps later. A copy of a chart made of messages, conditions
// and constructs, whose life left its shape as it was, is set back here to
// exactly what a fresh copy of the chart would be and handed to the next
// copy of the same chart instead of copying the chart again.
//
// A copy taken for play-out (Keep) is handed out behind a share of its own.
// When the last holder lets go of it, nothing listens to the chart and
// nothing else holds its cut, locations, conditions' expressions and
// sections or variables, the copy is kept as a spare of its chart (two at
// most); otherwise it goes as it would have. Elements and lines may still
// be held elsewhere (a record of the steps played keeps the messages): what
// is held is left as the chart's going leaves it, with no chart, no lines
// and no constructs but those held too, and the spare waits until nobody
// holds any of its parts. Reuse sets such a spare back, part by part from
// the chart, and checks that the chart and the spare have the shape they had
// when the spare was copied; a spare that fails a check goes.
#pragma once

#include <QString>

#include <cstddef>
#include <memory>
#include <vector>

namespace korrin {

class clsLSCCut;
class repInstLocation;
class repInstance;
class repLSC;
class repVariable;

class ChartSpares {
public:
    // `clone`, a copy of `original` just made by repLSC::Clone whose
    // variables are `variables` (those it made, in the order it made them,
    // held by nothing but its parts and that list), behind a share that
    // keeps it as a spare of `original` when it goes. The clone itself when
    // it is not of a kind that is kept.
    static std::shared_ptr<repLSC> Keep(std::shared_ptr<repLSC> clone, const repLSC& original,
                                        const std::vector<std::shared_ptr<repVariable>>& variables);
    // A spare of `original` set back to what original.Clone(id) would give
    // with its constants and messages' values bound as play-out binds them
    // (utlLSCHandler::BindConstants over `variables`), with its variables in
    // `variables` (emptied first) as Clone would have made them and bound
    // so, kept again when it goes; null when there is none to take.
    static std::shared_ptr<repLSC> Reuse(const repLSC& original, const QString& id,
                                         std::vector<std::shared_ptr<repVariable>>& variables);
    // The cut of the copy that `chart` (as Reuse handed it out) was a
    // spare of, kept with it as `release` left it; null when none is kept.
    // Each is taken once.
    static std::shared_ptr<clsLSCCut> TakeCut(const std::shared_ptr<repLSC>& chart);
    // How a copy's cut, which nothing else holds as the copy is shelved,
    // is kept with it: `release` lets go of what the cut holds but shares
    // of the owner of `first` (the first location of the chart's first
    // line; the locations of a copy's lines are made together, under one
    // owner) and answers how many it kept, or answers -1 and the cut goes.
    // The copy's parts are counted as if the cut held none. Play-out, which
    // owns cuts, installs it; until then no cut is kept.
    using CutRelease = long (*)(clsLSCCut& cut, const repLSC& chart,
                                const std::shared_ptr<repInstLocation>& first);
    static void SetCutRelease(CutRelease release);
    // Drops every spare.
    static void DropAll();
    // The spares kept (for tests).
    static std::size_t Spares();

    struct Entry;

private:
    // The deleter of a share handed out: offers the copy when it goes.
    struct Recycler;
    // Keeps the chart of `entry` as a spare when its last holder let it go
    // and it may be kept; drops it otherwise.
    static void offer(std::unique_ptr<Entry> entry);
    // The chart of `entry` behind a share that offers it when it goes.
    static std::shared_ptr<repLSC> handOut(std::unique_ptr<Entry> entry);
    // Counts the holders of the chart's elements into `elementCounts` and
    // of its other parts into `counts` (both emptied first); false when the
    // chart has a part of a kind not kept.
    static bool countHolders(const Entry& entry, std::vector<long>& elementCounts, std::vector<long>& counts);
    // The holders of `line`'s locations (they share one count) but the
    // cut kept with the entry, whose shares are of the owner of `cutOwner`
    // (cutOwning's answer).
    static long locationHolders(const Entry& entry, const repInstance& line,
                                const std::shared_ptr<repInstLocation>* cutOwner);
    // The first location of the chart's first line, when it has one.
    static const std::shared_ptr<repInstLocation>* firstLocation(const repLSC& chart);
    // That location when the cut kept with the entry holds shares of its
    // owner, else null.
    static const std::shared_ptr<repInstLocation>* cutOwning(const Entry& entry);
    // Walks the holders of the chart's parts in countHolders' order, each
    // handed to `tally` (which may stop the walk); false when the chart has
    // a part of a kind not kept or the tally stopped.
    template <class Tally>
    static bool walkHolders(const Entry& entry, Tally& tally);
    // Whether the copy's parts are held as Clone left them, its elements
    // and lines by as many or more (countHolders' answer against the
    // entry's counts); notes the places of those held by more in the
    // entry's `held` and lists them for letGo.
    static bool heldAsLeft(Entry& entry);
    // Leaves the elements and lines heldAsLeft listed (held elsewhere) as
    // the chart's going would: no chart, no lines, no constructs but those
    // held elsewhere too.
    static void letGo(Entry& entry);
    // For a spare whose held elements were all messages: whether the parts
    // that could be reached while it waited are held as Clone left them,
    // which is countHolders' answer for the whole copy.
    static bool heldUnchanged(const Entry& entry);
    // Sets the spare back to a fresh copy of `original` under `id`; false
    // when a part does not have the shape of its counterpart.
    static bool reset(Entry& entry, const repLSC& original, const QString& id);
    // The copy's variables, set back as Clone makes them while reset walks
    // the copy's parts.
    struct VariableWalk;
};

} // namespace korrin
