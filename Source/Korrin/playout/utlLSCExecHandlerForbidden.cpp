// The step engine: the forbidden conditions of the live copies, asked
// between steps.
#include "utlLSCExecHandler.h"

#include "clsLSCCopy.h"
#include "clsLSCCut.h"
#include "clsRunningCopies.h"
#include "model/utlConditionHandler.h"
#include "utlExecUtils.h"
#include "utlForbiddenHandler.h"

#include "application/AppItemList.h"
#include "application/ValueRouteChanges.h"
#include "application/utlAppMgrUtils.h"
#include "model/ElementKinds.h"
#include "model/repCondition.h"
#include "model/repLSC.h"

#include <algorithm>
#include <cstdint>

namespace korrin {

inline bool utlLSCExecHandler::forbiddenPlacesHold(const clsRunningCopies& registry) const
{
    const ForbiddenPlaces& memo = m_forbiddenPlaces;
    return memo.registry == &registry && memo.copiesChanges == clsRunningCopies::CopiesChanges()
        && memo.chartChanges == clsLSCCopy::ListedChartChanges() && memo.listsGeneration == registry.ListsGeneration();
}

inline const std::vector<int>& utlLSCExecHandler::forbiddenPlaces(const clsRunningCopies& registry)
{
    // Asked at every settling: the kept places are handed out in place.
    if (forbiddenPlacesHold(registry))
        return m_forbiddenPlaces.places;
    return readForbiddenPlaces(registry);
}

const std::vector<int>& utlLSCExecHandler::readForbiddenPlaces(const clsRunningCopies& registry)
{
    ForbiddenPlaces& memo = m_forbiddenPlaces;
    // A copy whose compiled chart has no forbidden condition finds none and
    // stays where it is (a copy's chart only loses forbidden elements): the
    // registry's index gives the places of the copies of the charts that
    // have some and of those without a compiled chart, in list order.
    if (memo.chartsRegistry != &registry || memo.chartsGeneration != registry.ListsGeneration()
        || memo.chartsSuperStep != m_superSteps) {
        const clsChartKeys& keys = registry.ChartKeys();
        memo.charts.bits.assign((static_cast<std::size_t>(keys.Charts()) + 63) / 64, 0);
        for (int index = 0; index < keys.Charts(); ++index) {
            if (keys.At(index).forbiddenConds)
                memo.charts.bits[static_cast<std::size_t>(index) / 64] |= std::uint64_t{1} << (index % 64);
        }
        memo.chartsRegistry = &registry;
        memo.chartsGeneration = registry.ListsGeneration();
        memo.chartsSuperStep = m_superSteps;
    }
    registry.ConcernedCopies(memo.charts, memo.places);
    // Mostly a copy that cannot find a forbidden condition came or went:
    // the same copies stand at the places read, in the same order, and each
    // finding stays where it is. That is what carrying it would give: a
    // finding is used only on the cut state it was found on (a cut's
    // version is new with every state of every cut), and one whose copy's
    // cut has moved on is asked afresh either way.
    bool sameCopies = memo.copies.size() == memo.places.size() && memo.steady.size() == memo.places.size();
    for (std::size_t k = 0; sameCopies && k < memo.places.size(); ++k)
        sameCopies = registry.CopyAt(memo.places[k]) == memo.copies[k];
    if (!sameCopies)
        carryFindings(registry);
    memo.registry = &registry;
    memo.copiesChanges = clsRunningCopies::CopiesChanges();
    memo.chartChanges = clsLSCCopy::ListedChartChanges();
    memo.listsGeneration = registry.ListsGeneration();
    return memo.places;
}

void utlLSCExecHandler::carryFindings(const clsRunningCopies& registry)
{
    ForbiddenPlaces& memo = m_forbiddenPlaces;
    // What was found for a copy goes with it to its new place (it is known
    // by its cut's state: no two cut states share a version).
    std::vector<SteadyFalse>& found = memo.previous;
    found.swap(memo.steady);
    memo.steady.clear();
    memo.copies.clear();
    // The copies keep their order when others come and go, so the finding
    // of a copy is looked for from just after the one taken before it,
    // round to where the search began. A finding is only used once
    // steadyFalseStands has held it against the copy's own cut, its
    // version and its chart, and what FindForbiddenCond answers depends
    // only on those and on what the finding's reads cover: whichever of two
    // findings on one cut state is taken (two copies sharing a cut), the
    // copy is passed over only when it would find nothing again.
    std::size_t from = 0;
    const std::size_t kept = found.size();
    for (const int place : memo.places) {
        const clsLSCCopy* copy = registry.CopyAt(place);
        memo.copies.push_back(copy);
        const clsLSCCut* cut = copy ? copy->CutOf() : nullptr;
        std::size_t taken = kept;
        if (cut) {
            const unsigned long long version = cut->Version();
            for (std::size_t n = 0; n < kept; ++n) {
                const std::size_t k = from + n < kept ? from + n : from + n - kept;
                if (found[k].cut == cut && found[k].cutVersion == version) {
                    taken = k;
                    break;
                }
            }
        }
        if (taken < kept) {
            memo.steady.push_back(found[taken]);
            from = taken + 1 < kept ? taken + 1 : 0;
        } else {
            memo.steady.push_back(SteadyFalse{});
        }
    }
}

bool utlLSCExecHandler::anyUncompiledCopy(const clsRunningCopies& registry)
{
    return registry.AnyUncompiledCopy();
}

inline bool utlLSCExecHandler::steadyFalseStands(SteadyFalse& kept, const clsLSCCopy& copy)
{
    const clsLSCCut* cut = copy.CutOf();
    const repLSC* chart = copy.ChartOf();
    return kept.cut && kept.cut == cut && kept.cutVersion == cut->Version() && kept.chart == chart
        && kept.lifelines == chart->LifelineChanges() && kept.forbiddenList == chart->ForbiddenListVersion()
        && kept.routes == ValueRouteChanges::Count() && kept.lists == ItemListChanges::Count()
        && !utlAppMgrUtils::Trying() && (kept.reads.Stand() || judgedFalseAgain(kept));
}

bool utlLSCExecHandler::judgedFalseAgain(SteadyFalse& kept)
{
    // On the same cut state, chart, lifelines and forbidden list, the search
    // passes the same conditions to be evaluated: a condition it passed over
    // (out of scope, or on a symbolic instance) is passed over again, and a
    // kept finding evaluated no condition with variables (its reads would be
    // unsteady). So only the evaluations can answer otherwise. A condition
    // that is not false now goes to the search, which asks or hits.
    if (!kept.judged.complete)
        return false;
    utlConditionHandler::KeptReads reads;
    for (int k = 0; k < kept.judged.count; ++k) {
        if (utlConditionHandler::EvaluateCondition(*kept.judged.conditions[k], &reads) != utlConditionHandler::kFalse)
            return false;
    }
    if (!reads.steady)
        return false;
    kept.reads = reads;
    return true;
}

bool utlLSCExecHandler::CheckForbiddenConditions(const bool& manual)
{
    clsRunningCopies* registry = copies();
    if (!registry)
        return false;
    bool changed = false;
    // Only the copies that can find a forbidden condition are asked, in
    // list order. Their places are kept while the list stays as it is, and
    // read again, from where the walk goes on, when it may have changed: a
    // hit may close the copy, and a question to the user runs an event
    // loop. A run entered from that event loop reads the same places.
    const std::vector<int>* places = &forbiddenPlaces(*registry);
    std::size_t next = 0;
    while (next < places->size()) {
        // A copy that found nothing on what stands as it was finds nothing
        // again; passing it over changes nothing. So the copies passed over
        // are gone through in one run, over the places and findings as they
        // are (neither changes while copies are only passed over).
        // The copy at each place is the one noted when the places were read
        // (or found to stand): while they stand, the list holds the same
        // copies at the same places (its changes count CopiesChanges).
        const std::vector<int>& listed = *places;
        const std::size_t count = listed.size();
        SteadyFalse* steady = m_forbiddenPlaces.steady.data();
        const clsLSCCopy* const* noted = m_forbiddenPlaces.copies.data();
        const clsLSCCopy* each = nullptr;
        for (; next < count; ++next) {
            each = noted[next];
            if (!each || !steadyFalseStands(steady[next], *each))
                break;
        }
        if (next == count || !each)
            break;
        const int i = listed[next];
        const auto copy = registry->Copy(i);
        // Read in place: the share of the copy holds it across the search's
        // questions and the closing, and a copy keeps the chart it was made
        // with for its life.
        const repLSC* chart = copy->ChartOf();
        SteadyFalse found{copy->CutOf(),
                          copy->CutOf() ? copy->CutOf()->Version() : 0,
                          chart,
                          chart->LifelineChanges(),
                          chart->ForbiddenListVersion(),
                          ValueRouteChanges::Count(),
                          ItemListChanges::Count(),
                          {},
                          {}};
        bool asked = false;
        const auto c =
            utlForbiddenHandler::FindForbiddenCond(*chart, *copy->Cut(), &asked, &found.reads, &found.judged);
        if (c) {
            changed = true;
            const QString name = copy->Name();
            if (c->Temperature() != Temperature::Hot && c->ForbiddenScope() == ForbiddenScope::SubChart)
                m_execUtils->InterruptSubchart(
                    *copy, *c, ExecMark::NextStep, QStringLiteral("Subchart interrupted by a cold forbidden condition."), manual);
            else if (copy->Mode() == clsLSCCopy::kInPreChart)
                closeCopy(copy, 1,
                          QStringLiteral("PreChart of ") + name
                              + QStringLiteral(" was interrupted by a forbidden condition."),
                          c.get());
            else if (c->Temperature() != Temperature::Hot)
                closeCopy(copy, 1, QStringLiteral("Chart ") + name + QStringLiteral(" was interrupted by a forbidden condition."),
                          c.get());
            else
                closeCopy(copy, 5, QStringLiteral("Chart ") + name + QStringLiteral(" was violated by a HOT forbidden condition!!!"),
                          c.get());
        }
        if (!c && !asked && forbiddenPlacesHold(*registry)) {
            if (!found.reads.steady || utlAppMgrUtils::Trying())
                found.cut = nullptr;
            m_forbiddenPlaces.steady[next] = std::move(found);
            ++next;
            continue;
        }
        const int from = nextIndex(i, copy);
        places = &forbiddenPlaces(*registry);
        next = static_cast<std::size_t>(std::lower_bound(places->begin(), places->end(), from) - places->begin());
    }
    return changed;
}

} // namespace korrin
