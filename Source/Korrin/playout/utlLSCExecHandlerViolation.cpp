// The step engine: whether an event the system may choose would violate a
// live copy.
#include "utlLSCExecHandler.h"
#include "utlLSCExecHandlerInline.h"

#include "InternalError.h"
#include "LentVector.h"
#include "clsLSCCopy.h"
#include "clsLSCCut.h"
#include "clsRunningCopies.h"
#include "clsVarBindings.h"
#include "utlExecUtils.h"
#include "utlForbiddenHandler.h"

#include "application/IAppObject.h"
#include "application/repProperty.h"
#include "application/utlAppMgrUtils.h"
#include "model/ElementKinds.h"
#include "model/repCondition.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repRepository.h"
#include "model/repVariable.h"

#include <bit>
#include <cstdint>
#include <optional>

namespace korrin {

namespace {

// The lifeline whose object a played property message sets (as the
// application takes it): the other side of the User or the Env, else the
// sender of a send. The lifelines are read through the message's links,
// without taking shares (its chart holds them), and the User and the Env
// are told by the fixed object their ID names.
const repInstance* settledLine(const repMessage& msg)
{
    const repInstance* from = msg.FromInstPtr();
    const repInstance* to = msg.ToInstPtr();
    if (!from || !to)
        return nullptr;
    return repRepository::IsUserOrEnv(from->FixedAppObject()) ? to : from;
}

// The object that message sets.
std::shared_ptr<IAppObject> settledObject(const repMessage& msg)
{
    const repInstance* line = settledLine(msg);
    return line ? line->AppObject() : nullptr;
}

// The same object, borrowed (see repInstance::AppObjectPtr).
const IAppObject* settledObjectPtr(const repMessage& msg)
{
    const repInstance* line = settledLine(msg);
    return line ? line->AppObjectPtr() : nullptr;
}

// The most lines of concerns by chart a trial asks for ahead (see
// IsViolatingEvent).
constexpr std::size_t kPrefetchedConcernLines = 8;

} // namespace

bool utlLSCExecHandler::forbiddenConditionTrial(const clsLSCCopy& copy, const repMessage& msg,
                                                const std::shared_ptr<IAppObject>& object)
{
    if (!object || !msg.ToPropertyPtr())
        return false;
    // The conditions read every value where a step reads it (the panel, the
    // model, the clock, the internal objects), as it is at the start of the
    // step, except the tried one; nothing is written, so nothing is put
    // back.
    const utlAppMgrUtils::TriedValue tried(*object, *msg.ToPropertyPtr(), msg.MessageValue());
    const auto held = utlForbiddenHandler::FindForbiddenCond(*copy.ChartOf(), *copy.CutOf());
    return held && held->Temperature() == Temperature::Hot && copy.Mode() != clsLSCCopy::kInPreChart;
}

bool utlLSCExecHandler::forbiddenTrialNeeded(const repLSC& chart, int chartIndex, const IAppObject* object,
                                             const repProperty& property)
{
    if (!m_forbiddenCache)
        return utlForbiddenHandler::HasForbiddenConds(chart);
    clsRunningCopies* registry = copies();
    if (registry->ListsGeneration() != m_readsGeneration) {
        m_forbiddenReads.clear();
        m_forbiddenReadsByChart.clear();
        m_readsGeneration = registry->ListsGeneration();
    }
    // A compiled chart stands for one specification chart: its entry is
    // the one kept under that chart's OrigID, found by the index without
    // hashing the ID again.
    std::shared_ptr<const ForbiddenCondReads>* held = nullptr;
    if (chartIndex >= 0) {
        if (static_cast<std::size_t>(chartIndex) >= m_forbiddenReadsByChart.size())
            m_forbiddenReadsByChart.resize(static_cast<std::size_t>(chartIndex) + 1);
        held = &m_forbiddenReadsByChart[static_cast<std::size_t>(chartIndex)];
    }
    if (!held || !*held) {
        auto& reads = m_forbiddenReads[chart.OrigID()];
        if (!reads)
            reads = std::make_shared<const ForbiddenCondReads>(utlForbiddenHandler::ReadsOfForbiddenConds(chart));
        if (!held)
            return object && reads->MayChangeWith(*object, property);
        *held = reads;
    }
    return object && (*held)->MayChangeWith(*object, property);
}

// Inline: asked for most copies a sent property message is tried on.
inline bool utlLSCExecHandler::forbiddenTrialNeededKept(const repLSC& chart, int chartIndex, const IAppObject* object,
                                                        const repProperty& property)
{
    // With the cache on, the kept reads of the lists' generation, and an
    // entry kept for the index, forbiddenTrialNeeded clears nothing, makes
    // no room and reads that entry: its answer is this one.
    const clsRunningCopies* registry = copies();
    if (m_forbiddenCache && registry && chartIndex >= 0 && m_readsGeneration == registry->ListsGeneration()
        && static_cast<std::size_t>(chartIndex) < m_forbiddenReadsByChart.size()) {
        if (const ForbiddenCondReads* held = m_forbiddenReadsByChart[static_cast<std::size_t>(chartIndex)].get())
            return object && held->MayChangeWith(*object, property);
    }
    return forbiddenTrialNeeded(chart, chartIndex, object, property);
}

bool utlLSCExecHandler::IsViolatingEvent(int allowedViolation, const repMessage& msg, int evnt,
                                         const clsLSCCopy& offeredBy)
{
    clsRunningCopies* registry = copies();
    // The bindings the searches share, made when a search or the forbidden
    // test first needs them: most events concern only the copy that offers
    // them, which takes nothing from them, and a new set is empty either
    // way.
    std::optional<clsVarBindings> shared;
    auto context = [&shared]() -> clsVarBindings& {
        if (!shared)
            shared.emplace();
        return *shared;
    };
    // The object a sent property message sets, found once for all copies.
    const bool setsProperty = evnt == kSend && msg.ToPropertyPtr();
    // It is read in place while only forbiddenTrialNeeded asks of it (that
    // only reads), and held by a share from the first trial on (a trial's
    // question to the user runs an event loop).
    const IAppObject* settled = nullptr;
    std::shared_ptr<IAppObject> settledHeld;
    bool settledFound = false;
    const clsChartKeys& keys = registry->ChartKeys();
    const clsChartKeys::Event event = keys.EventOf(msg);
    // Written member by member in place: a whole new record built aside and
    // copied in would be read back while it is still being written. The
    // concerns are set once worked out below (nothing reads them before).
    m_tried.msg = &msg;
    m_tried.evnt = evnt;
    m_tried.offeredBy = &offeredBy;
    m_tried.offeredByNumber = offeredBy.ChartNumber();
    m_tried.registry = registry;
    m_tried.generation = registry->ListsGeneration();
    m_tried.event = event;
    m_tried.itself = KeyedEvent::Itself{};
    const unsigned long long trial = ++m_trials;
    m_tried.trial = trial;
    m_searchesTrial = trial;
    m_triedSearches.clear();
    // Only the copies the event may concern are asked, in list order: those
    // whose compiled chart says a search or a trial below may find
    // something, and those without a compiled chart. Every test below
    // would come out negative for any other copy and leave nothing behind:
    // - both searches for a unifiable message (at the cut, and the strict
    //   test's from the initial cut) look for the event's sender and
    //   receiver among the chart's lifelines first and return nothing,
    //   before cloning or touching the shared bindings, when either is
    //   missing; MayUnify is that lookup (concrete lifelines by object, and
    //   any chart with symbolic lifelines counts as having them); past it,
    //   each search meets only the messages at the locations of the
    //   sender's lifeline (a send, and the strict test's) or the receiver's
    //   (a receive) and keeps only those whose receiver is the event's:
    //   MayHaveMessage says whether the chart has any. Both searches work
    //   on their own copy of the bindings, so the bindings that later copies
    //   read are the same;
    // - the forbidden-message search records in the bindings only for a
    //   forbidden message whose ends unify with the event's: MayHitForbidden
    //   says whether the chart has one;
    // - the forbidden-condition trial is tried only for a chart with
    //   forbidden conditions (both ways forbiddenTrialNeeded answers say no
    //   without one): such a chart is concerned when the event sets a
    //   property.
    // No internal error can be reported for a copy whose searches found
    // nothing. The same reading tells each search apart for a copy that is
    // asked: one that cannot find anything is not made.
    // Read through the place that found them: the bits and the concerns by
    // chart are all the walk below reads of them.
    const clsChartKeys::ConcernsRef concerns = keys.ConcernsRefOf(event, evnt, setsProperty);
    // The bits are read next, and the concerns of the charts of the copies
    // asked once their places are known: their lines are asked for now, so
    // that they come in while the places are worked out rather than one
    // after the other (a hint only: nothing is read). A list longer than a
    // few lines is left to be read where it is needed.
    __builtin_prefetch(concerns.bits);
    if (const std::size_t bytes = static_cast<std::size_t>(keys.Charts()) * sizeof(clsChartKeys::Concern);
        concerns.byChart && bytes <= kPrefetchedConcernLines * 64) {
        const char* line = reinterpret_cast<const char*>(concerns.byChart);
        for (std::size_t at = 0; at < bytes; at += 64)
            __builtin_prefetch(line + at);
    }
    m_tried.concerns = concerns;
    // The messages found go into the engine's kept vector. They are read
    // in place: the registry holds their copies' charts, which hold them,
    // while the trials read them.
    LentVector<const ILSCElement*> lentFound(m_triedFound, m_triedFoundLent);
    std::vector<const ILSCElement*>& found = *lentFound;
    // The places as ConcernedCopies gives them: from the places of each
    // compiled chart's copies when the list holds 64 copies at most (kept
    // for the step that may follow, see m_triedPlaces), read bit by bit
    // from the mask, lowest first; else from its index, into the engine's
    // kept vector. Either way the places are fixed before the first trial,
    // as the walk below reads them.
    std::uint64_t placesLeft = 0;
    const bool masked = registry->ConcernedMask(concerns.bits, concerns.words, placesLeft);
    std::optional<LentVector<int>> lentPlaces;
    const std::vector<int>* listed = nullptr;
    std::size_t nextListed = 0;
    // The places asked whose copy the step will pass over (see
    // ConcernedPlaces), as bits of the mask.
    std::uint64_t passedOverByStep = 0;
    if (masked) {
        // Member by member: the step's places of an earlier trial are left
        // as they are (their trial is not this one).
        m_triedPlaces.registry = registry;
        m_triedPlaces.concerns = concerns.all;
        m_triedPlaces.stamp = registry->Stamp();
        m_triedPlaces.mask = placesLeft;
    } else {
        lentPlaces.emplace(m_places, m_placesLent);
        registry->ConcernedCopies(*concerns.all, **lentPlaces);
        listed = &**lentPlaces;
    }
    // The next place, 0 when none is left (places count from 1).
    const auto nextPlace = [&]() -> int {
        if (masked) {
            if (!placesLeft)
                return 0;
            const int place = std::countr_zero(placesLeft) + 1;
            placesLeft &= placesLeft - 1;
            return place;
        }
        return nextListed < listed->size() ? (*listed)[nextListed++] : 0;
    };
    while (const int i = nextPlace()) {
        bool mayMatch = true;
        bool mayBeStrictHit = true;
        bool mayHitForbidden = true;
        bool mayHoldForbidden = true;
        // Read in place: the registry holds the copy, its chart and its
        // cuts while the trials read them (a trial changes nothing).
        const clsLSCCopy* copy = registry->CopyAt(i);
        if (!copy)
            continue;
        const int index = registry->ChartKeysIndex(*copy);
        const clsChartKeys::Concern* concernOf = nullptr;
        if (index >= 0) {
            const clsChartKeys::Concern& concern = concerns.byChart[static_cast<std::size_t>(index)];
            concernOf = &concern;
            mayMatch = concern.match;
            mayBeStrictHit = concern.strictHit;
            mayHitForbidden = concern.forbiddenHit;
            // Without forbidden conditions no trial is needed (either
            // way forbiddenTrialNeeded answers).
            mayHoldForbidden = concern.forbiddenHold;
            // Places count from 1 and a masked place is at most 64.
            if (!mayMatch && !mayHitForbidden)
                passedOverByStep |= std::uint64_t{1} << ((i - 1) & 63);
            if (!mayHitForbidden && !(setsProperty && mayHoldForbidden) && !mayMatch && !mayBeStrictHit)
                continue;
        }
        const repLSC* chart = copy->ChartOf();
        found.clear();
        // The search hands over the bindings it unified the one message it
        // found with: they are what unifying again in the context makes.
        // The compiled chart names the lifelines of the event's objects
        // where each is the only one for its object (the copy's chart has
        // the compiled chart's lifelines). In the copy that offers the
        // event (told by the copy, not by its chart) the search mostly finds
        // the event itself, which leaves the bindings as they are: the copy
        // is matched without searching.
        if (mayMatch) {
            // The concern keeps the lifelines for the event's keys where it
            // can (see Concern::lifelinesKept).
            const utlExecUtils::KnownLifelines known = concernOf && concernOf->lifelinesKept
                ? utlExecUtils::KnownLifelines{concernOf->sender, concernOf->receiver}
                : utlExecUtils::KnownLifelines{keys.LifelineOf(index, event.sender),
                                               keys.LifelineOf(index, event.receiver)};
            if (copy == &offeredBy
                && itselfAlone(*copy, *chart, msg, evnt, *copy->CutOf(), known.sender, known.receiver, nullptr,
                               &m_tried.itself))
                continue;
            // Where the keys cannot tell a symbolic message's value, the
            // copy's bound variables may: a search they rule out finds
            // nothing.
            if (!concernOf || !concernOf->valuesScreen
                || !valuesRuleOut(keys, concerns.all, index, false, *chart, msg)) {
                // What the search hands over in exchange for the context.
                clsVarBindings unified;
                if (m_execUtils->FindUnifiableMsg(*chart, msg, evnt, &context(), *copy->CutOf(), true, 1, found,
                                                  &unified, known)) {
                    keepSearch(trial, msg, offeredBy, *copy, *chart, *copy->CutOf(), known, found, unified);
                    context().Swap(unified);
                    continue;
                }
            }
        }
        if (!found.empty()) {
            for (const ILSCElement* elem : found) {
                // The search finds messages alone, and only a message has
                // the kind Message.
                const auto* m = elem && elem->Kind() == LSCKind::Message ? static_cast<const repMessage*>(elem)
                                                                         : nullptr;
                if (m && !context().UnifyMessages(&msg, m, 1))
                    ReportInternalError(QStringLiteral("IsViolatingEvent"), QStringLiteral("utlLSCExecHandler"),
                                        QStringLiteral("tmpMsg was found unifiable with Msg but could not be unified "
                                                       "with it later!"));
            }
            continue;
        }
        const bool inPrechart = copy->Mode() == clsLSCCopy::kInPreChart;
        if (const auto f = mayHitForbidden
                ? utlForbiddenHandler::FindForbiddenMsg(*chart, msg, context(), *copy->CutOf())
                : nullptr) {
            const bool allowed = (allowedViolation == 1 && inPrechart)
                || (allowedViolation == 2 && f->Temperature() != Temperature::Hot);
            if (!allowed)
                return true;
        }
        if (mayBeStrictHit && chart->IsStrict()
            && !(concernOf && concernOf->sendValuesScreen
                 && valuesRuleOut(keys, concerns.all, index, true, *chart, msg))) {
            m_execUtils->FindUnifiableMsg(*chart, msg, kSend, &context(), copy->InitialCut(), false, 2, found);
            if (!found.empty()) {
                const bool allowed = (allowedViolation == 1 && inPrechart)
                    || (allowedViolation == 2 && copy->CutOf()->Temperature() == Temperature::Cold);
                if (!allowed)
                    return true;
            }
        }
        if (!setsProperty || !mayHoldForbidden)
            continue;
        if (!settledFound) {
            settled = settledObjectPtr(msg);
            settledFound = true;
        }
        if (!forbiddenTrialNeededKept(*chart, index, settled, *msg.ToPropertyPtr()))
            continue;
        // Only reads ran since the object was found: the share is of the
        // same object.
        if (settled && !settledHeld) {
            settledHeld = settledObject(msg);
            settled = settledHeld.get();
        }
        if (forbiddenConditionTrial(*copy, msg, settledHeld))
            return true;
    }
    // Every place was asked: the step is handed the places it would not
    // pass over, unless a trial begun since (from a prompt's event loop)
    // read the places for itself.
    if (masked && m_trials == trial) {
        m_triedPlaces.stepMask = m_triedPlaces.mask & ~passedOverByStep;
        m_triedPlaces.stepTrial = trial;
    }
    return false;
}

void utlLSCExecHandler::keepSearch(unsigned long long trial, const repMessage& msg, const clsLSCCopy& eventCopy,
                                   const clsLSCCopy& copy, const repLSC& chart, const clsLSCCut& cut,
                                   const utlExecUtils::KnownLifelines& known,
                                   const std::vector<const ILSCElement*>& found, const clsVarBindings& unified)
{
    // A trial begun while this one ran (a prompt's event loop) kept its own.
    if (m_searchesTrial != trial || found.size() != 1 || unified.Bindings() != 0 || unified.Connections() != 0)
        return;
    // The search finds messages only.
    const auto* m = static_cast<const repMessage*>(found.front());
    const repInstance* from = m->FromInstPtr();
    const repInstance* to = m->ToInstPtr();
    if (!from || !to || from->Symbolic() || to->Symbolic())
        return;
    const repLSC* eventChart = msg.RootLSC();
    m_triedSearches.push_back(KeptSearch{cut.Version(), &copy, &eventCopy, &chart, chart.LifelineChanges(),
                                         eventChart, eventChart ? eventChart->LifelineChanges() : 0, known.sender,
                                         known.receiver, m});
}

const repMessage* utlLSCExecHandler::keptSearch(unsigned long long trial, const repMessage& msg,
                                                const clsLSCCopy* eventCopy, const clsLSCCopy& copy,
                                                const repLSC& chart, const clsLSCCut& cut,
                                                const utlExecUtils::KnownLifelines& known,
                                                const clsVarBindings& context) const
{
    if (trial != m_searchesTrial || context.Bindings() != 0 || context.Connections() != 0)
        return nullptr;
    // No two cut states share a version: the record of this cut's state,
    // if any, is the one.
    const unsigned long long version = cut.Version();
    for (const KeptSearch& kept : m_triedSearches) {
        if (kept.cutVersion != version)
            continue;
        const repLSC* eventChart = msg.RootLSC();
        if (kept.copy != &copy || kept.eventCopy != eventCopy || kept.chart != &chart
            || kept.lifelines != chart.LifelineChanges() || kept.eventChart != eventChart
            || kept.eventLifelines != (eventChart ? eventChart->LifelineChanges() : 0)
            || kept.sender != known.sender || kept.receiver != known.receiver)
            return nullptr;
        // Unifying the event with the message compared no values unless it
        // sets a property, where (the bindings being empty) it compared the
        // two variables' values, both bound: they are to agree still.
        if (msg.ToPropertyPtr()) {
            const repVariable* mine = msg.VariableRef().get();
            const repVariable* theirs = kept.found->VariableRef().get();
            if (!mine || !theirs || !mine->IsBound() || !theirs->IsBound()
                || !SameText(mine->ValueText(), theirs->ValueText()))
                return nullptr;
        }
        return kept.found;
    }
    return nullptr;
}

} // namespace korrin
