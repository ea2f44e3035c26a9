// The step engine: one event applied to every live copy (Step), which it
// advances, or hits with a forbidden message or a strict violation.
#include "utlLSCExecHandler.h"
#include "utlLSCExecHandlerInline.h"

#include "CopyShow.h"
#include "InternalError.h"
#include "LentVector.h"
#include "clsLSCCopy.h"
#include "clsLSCCut.h"
#include "clsRunningCopies.h"
#include "clsVarBindings.h"
#include "mgrStatisticsMgr.h"
#include "utlExecUtils.h"
#include "utlForbiddenHandler.h"
#include "utlLSCMonitorHandler.h"
#include "utlLocalStepHandler.h"
#include "utlMethodAnimator.h"

#include "core/Singletons.h"
#include "model/ElementKinds.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

namespace korrin {

namespace {

// The most characters copyShortChars copies: its widest move covers up to
// twice its width.
constexpr std::size_t kShortChars = 32;

// Copies `count` characters (at most kShortChars) with moves of fixed size:
// the first and the last bytes of the run, overlapping in the middle, as a
// short block copy does, without the set-up of a copy of any length. Reads
// and writes only the `count` characters.
void copyShortChars(const QChar* from, std::size_t count, char16_t* to)
{
    static_assert(sizeof(QChar) == sizeof(char16_t), "a character is one UTF-16 unit");
    static_assert(kShortChars * sizeof(QChar) <= 2 * 32, "the widest move covers the longest run");
    const auto* source = reinterpret_cast<const unsigned char*>(from);
    auto* target = reinterpret_cast<unsigned char*>(to);
    const std::size_t bytes = count * sizeof(QChar);
    const auto ends = [&](auto width) {
        constexpr std::size_t n = decltype(width)::value;
        std::memcpy(target, source, n);
        std::memcpy(target + bytes - n, source + bytes - n, n);
    };
    if (bytes >= 32)
        ends(std::integral_constant<std::size_t, 32>{});
    else if (bytes >= 16)
        ends(std::integral_constant<std::size_t, 16>{});
    else if (bytes >= 8)
        ends(std::integral_constant<std::size_t, 8>{});
    else if (bytes >= 4)
        ends(std::integral_constant<std::size_t, 4>{});
    else if (bytes >= 2)
        std::memcpy(target, source, 2);
}

} // namespace

void utlLSCExecHandler::Step(std::shared_ptr<repMessage>& msg, int evnt, const bool& manual)
{
    const auto faults = reactionFaults();
    const clsRunningCopies::StepUnderway underway;
    step(msg, evnt, manual, nullptr);
}

void utlLSCExecHandler::step(std::shared_ptr<repMessage>& share, int evnt, const bool& manual,
                             const KeyedEvent* chosen, bool handOver)
{
    m_localIterations = 0;
    if (!share)
        return;
    // The event, read in place throughout the step. The caller's share
    // holds it, or, when the caller hands that share over, the step's
    // record, which keeps it to the step's end: a record dropped while a
    // step runs within another keeps its share until the outermost ends.
    struct InPlace {
        repMessage* event;
        repMessage* get() const { return event; }
        repMessage& operator*() const { return *event; }
        repMessage* operator->() const { return event; }
    };
    const InPlace msg{share.get()};
    struct Running {
        utlLSCExecHandler& handler;
        explicit Running(utlLSCExecHandler& h) : handler(h) { ++handler.m_stepsRunning; }
        ~Running()
        {
            if (--handler.m_stepsRunning == 0)
                handler.m_parkedSteps.clear();
        }
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;
    } running(*this);
    // The windows the step opens and closes are tiled once, at its end.
    utlExecUtils::WindowBatch windows(m_execUtils);
    if (m_keepSteps) {
        if (m_steps.size() >= 2 * kKeptSteps) {
            if (m_stepsRunning > 1) {
                for (std::size_t k = 0; k < kKeptSteps; ++k)
                    m_parkedSteps.push_back(std::move(m_steps[k].msg));
            }
            m_steps.erase(m_steps.begin(), m_steps.begin() + static_cast<std::ptrdiff_t>(kKeptSteps));
        }
        if (handOver)
            m_steps.push_back({std::move(share), evnt});
        else
            m_steps.push_back({share, evnt});
    }
    clsRunningCopies* registry = copies();
    if (!registry) {
        if (m_execUtils)
            m_execUtils->ReflectMsgInApp(*msg, evnt, false);
        return;
    }

    // 1. The event in its played chart.
    // The chart that holds the event (a copy's when the event is its
    // message), read once for the step: announcing its update only redraws
    // its window, which leaves the event in it.
    // The event a copy offered, chosen by the super-step, is a message of
    // that copy's chart and marked only where a window can show it; any
    // other (the played chart's, the traced chart's, one handed in) is
    // marked where it stands.
    repLSC* const played = msg->RootLSC();
    if (!(chosen && chosen->msg == msg.get()) || CopyShow::Shown(*m_execUtils, played)) {
        msg->SetMark(evnt == kSend ? ExecMark::NextStep : ExecMark::Received);
        if (played)
            played->NotifyLSCUpdated();
    }
    const repLSC* const heldIn = played;
    // The copy the event is a message of: the one whose offer the
    // super-step chose, named with the choice; for any other event (one
    // handed in by play-in, a run, the external link, the tracer or a test)
    // the running copy whose chart holds the message, looked up once here,
    // if there is one. Read at the step's start, as the choice's keys are (a
    // choice made while the walk below runs writes another event's there).
    const EventCopy eventCopy = chosen && chosen->msg == msg.get() ? chosen->OfferedBy()
                                                                   : EventCopy::Of(registry->CopyWithChart(heldIn));

    // No copy of the list is marked Visited when the walk below begins. A
    // step that ends as it should takes the marks it set off again (each
    // marked copy is among its advances), so mostly none is left; the list
    // is cleared here when marks may remain: a step that ended early, or
    // one that runs within another's (the outer step's marks then go, as
    // they would go at any step's start). Only copies marked are taken a
    // share of; the others are read in place.
    if (m_marksStranded || m_stepDepth > 0) {
        for (int i = 1; i <= registry->Copies(); ++i) {
            if (registry->CopyAt(i)->Visited())
                registry->Copy(i)->SetVisited(false);
        }
        m_marksStranded = false;
    }
    // Marks stay stranded unless the step reaches its end.
    struct Marks {
        utlLSCExecHandler& handler;
        bool cleared = false;
        explicit Marks(utlLSCExecHandler& h) : handler(h) { ++handler.m_stepDepth; }
        ~Marks()
        {
            --handler.m_stepDepth;
            if (!cleared)
                handler.m_marksStranded = true;
        }
    } marks(*this);

    // The step's bindings: the engine's kept ones, lent to one step at a
    // time (a nested step makes its own) and empty again once it ends, so
    // that they are not made and let go of on every step.
    std::optional<clsVarBindings> nestedContext;
    if (m_contextLent)
        nestedContext.emplace();
    struct LentBindings {
        // Null when the step has bindings of its own.
        clsVarBindings* kept;
        bool& lent;
        [[gnu::always_inline]] ~LentBindings()
        {
            if (!kept)
                return;
            // A step that ended early may leave bindings behind.
            if (kept->Bindings() > 0 || kept->Connections() > 0)
                kept->Clean();
            lent = false;
        }
    } lentContext{nestedContext ? nullptr : &m_context, m_contextLent};
    m_contextLent = true;
    clsVarBindings& context = nestedContext ? *nestedContext : m_context;
    // What a search hands over in exchange for the context (see below),
    // made when a search is first given it.
    std::optional<clsVarBindings> unified;
    LentVector<Advance> lentAdvances(m_advances, m_advancesLent);
    std::vector<Advance>& advances = *lentAdvances;
    // The ID of the event's chart as it is now, kept as characters of the
    // step's own while it is as short as chart IDs are (a longer one as a
    // text, made only then: an unused text is not let go of on every step),
    // so that no share of the text is taken: compared as characters, the
    // texts compare as they would themselves. Only markMatched reads it, and
    // only while charts are shown, which cannot change while play-out runs:
    // it is kept only then.
    // Left unset: only the characters copied are read.
    char16_t eventChartChars[kShortChars];
    std::optional<QString> eventChartLonger;
    QStringView eventChart;
    if (heldIn && m_execUtils->ShowCharts()) {
        const QString& id = heldIn->IDText();
        if (static_cast<std::size_t>(id.size()) <= kShortChars) {
            copyShortChars(id.constData(), static_cast<std::size_t>(id.size()), eventChartChars);
            eventChart = QStringView(eventChartChars, id.size());
        } else {
            eventChart = eventChartLonger.emplace(id);
        }
    }
    // A message matched in `copy` (its chart's message) is marked unless it
    // is the event itself, or its chart has the event's chart's ID. The
    // event's copy has that chart: its ID is compared only for other copies.
    // Another copy's chart has that ID only where the event is no running
    // copy's message (one of a closed copy's chart handed in, whose number a
    // copy made since took; a chart a test gave a copy's ID), or where the
    // event's copy closed during the step and a copy made since took its
    // number: their messages stay unmarked, as they always have.
    // Marking the message leaves it in its chart: its chart is read once.
    // A copy's chart no window can show (and a message out of its chart)
    // takes no mark.
    auto markMatched = [&](const clsLSCCopy& copy, repMessage& m) {
        repLSC* root = m.RootLSC();
        if (!CopyShow::Shown(*m_execUtils, root))
            return;
        if (&m != msg.get() && !eventCopy.Is(copy) && QStringView(root->IDText()) != eventChart) {
            m.SetMark(evnt == kSend ? ExecMark::MatchedSend : ExecMark::MatchedReceive);
            root->NotifyLSCUpdated();
        }
    };
    bool stepModeSwitched = false;
    auto breakPointAt = [&](const repMessage& m) {
        if (m.BreakPoint() && !stepModeSwitched) {
            stepModeSwitched = true;
            m_execUtils->SwitchToStepMode();
        }
    };

    // 3. Every live copy: match, forbidden message or strict violation.
    const clsChartKeys& keys = registry->ChartKeys();
    // The keys the choice worked out for this event still hold while the
    // keys were not built again (the super-step hands them over only when
    // nothing they are read from changed in between).
    const bool handed = chosen && chosen->msg == msg.get() && chosen->evnt == evnt && chosen->registry == registry
        && chosen->generation == registry->ListsGeneration();
    const clsChartKeys::Event event = handed ? chosen->event : keys.EventOf(*msg);
    // The answer kept for the copy that holds the event, read now: the keys
    // are handed over where the choice keeps them, and a choice made while
    // the walk below runs (a prompt's event loop may play on) keeps another
    // event's there.
    KeyedEvent::Itself itselfKept;
    if (handed)
        itselfKept = chosen->itself;
    // The trial whose searches the step may take (see keptSearch; 0: none).
    const unsigned long long handedTrial = handed ? chosen->trial : 0;
    // Only each chart's concerns are read here, and they do not depend on
    // whether the event sets a property: the concerns the choice kept for
    // this event serve as they are, and otherwise the kind of event is
    // asked as the choice asks it, so that its kept answer is found.
    const clsChartKeys::ConcernsRef concerns = handed && chosen->concerns.all
        ? chosen->concerns
        : keys.ConcernsRefOf(event, evnt, evnt == kSend && msg->ToPropertyPtr());
    // The messages found in one copy (in the vector the engine keeps),
    // emptied after each copy so that they are held no longer than the
    // copy's turn.
    LentVector<std::shared_ptr<ILSCElement>> lentFound(m_found, m_foundLent);
    std::vector<std::shared_ptr<ILSCElement>>& found = *lentFound;
    // The copies of the compiled charts the event can neither match nor hit
    // with a forbidden message (see below), passed over in one run.
    const auto unconcerned = [&](const clsLSCCopy& each) {
        const int index = registry->ChartKeysIndex(each);
        if (index < 0)
            return false;
        const clsChartKeys::Concern& concern = concerns.byChart[static_cast<std::size_t>(index)];
        return !concern.forbiddenHit && !concern.match;
    };
    // The places of the copies the event may concern, read as bits from the
    // registry's places of each compiled chart's copies. The concerns set a
    // chart's bit wherever its concern has a match or a forbidden hit (or a
    // strict hit, or forbidden conditions for an event that sets a
    // property), so while the list's stamp stands (the same copies at the
    // same places, with the same compiled charts) every copy at a place
    // left out is one `unconcerned` passes over, and only the places given
    // are asked. Once the list changed under the walk, the list is walked
    // as it stands.
    // A trial read the places for the same concerns when the choice handed
    // them over: ConcernedMask answers from the list as its stamp has it,
    // so while the stamp stands the places it gave then are those it would
    // give now.
    const clsRunningCopies::ListStamp stamp = registry->Stamp();
    std::uint64_t concernedPlaces = 0;
    bool masked = false;
    if (handed && chosen->concerns.all && m_triedPlaces.registry == registry
        && m_triedPlaces.concerns == chosen->concerns.all
        && m_triedPlaces.stamp == stamp) {
        // The trial that chose the event has left out the places of the
        // copies `unconcerned` passes over, once it asked them all.
        concernedPlaces = m_triedPlaces.stepTrial == chosen->trial ? m_triedPlaces.stepMask : m_triedPlaces.mask;
        masked = true;
    } else {
        masked = registry->ConcernedMask(concerns.bits, concerns.words, concernedPlaces);
    }
    // The place found by the masks comes with its copy (`foundCopy`) and
    // the copy's compiled chart (`foundIndex`, ChartKeysIndex as
    // `unconcerned` read it; null and -2 when not read there): nothing runs
    // between the two reads.
    const clsLSCCopy* foundCopy = nullptr;
    int foundIndex = -2;
    // `asStamped`: only reads ran since the stamp was read or found to
    // stand (the walk's first search, or a copy's turn that only read), so
    // the list is the one it stamps without reading it again. A stamp found
    // changed stays changed (its counts only grow): the masks are not read
    // again for the rest of the walk.
    const auto firstConcerned = [&](int from, bool asStamped) {
        foundCopy = nullptr;
        foundIndex = -2;
        if (masked && !asStamped && !(registry->Stamp() == stamp))
            masked = false;
        if (!masked)
            return registry->FirstNotPassedOver(from, unconcerned);
        std::uint64_t rest = concernedPlaces;
        if (from > 64)
            rest = 0;
        else if (from > 1)
            rest &= ~std::uint64_t{0} << (from - 1);
        for (; rest; rest &= rest - 1) {
            const int place = std::countr_zero(rest) + 1;
            const clsLSCCopy* copy = registry->CopyAt(place);
            if (!copy)
                return place;
            const int index = registry->ChartKeysIndex(*copy);
            if (index < 0) {
                foundCopy = copy;
                foundIndex = index;
                return place;
            }
            const clsChartKeys::Concern& concern = concerns.byChart[static_cast<std::size_t>(index)];
            if (concern.forbiddenHit || concern.match) {
                foundCopy = copy;
                foundIndex = index;
                return place;
            }
        }
        return registry->Copies() + 1;
    };
    // nextIndex's answer: its first (the copy is still at its place) is read
    // here while the registry it asks is the step's own; `stillAt`: only
    // reads ran since the copy was read at its place, where it still is.
    const auto nextPlace = [&](int at, const clsLSCCopy* copy, bool stillAt) {
        if (m_execUtils && m_execUtils->RunningCopies() == registry && (stillAt || registry->CopyAt(at) == copy))
            return at + 1;
        return nextIndex(at, copy);
    };
    // LifelineOf for the event's sender and receiver, with the compiled
    // chart looked up once.
    const auto lifelinesOf = [&](int index) {
        utlExecUtils::KnownLifelines known{0, 0};
        if (index < 0 || index >= keys.Charts())
            return known;
        const std::vector<int>& byKey = keys.At(index).lifelineByKey;
        const auto lifeline = [&byKey](int key) {
            return key > 0 && static_cast<std::size_t>(key) < byKey.size() ? byKey[static_cast<std::size_t>(key)] : 0;
        };
        known.sender = lifeline(event.sender);
        known.receiver = lifeline(event.receiver);
        return known;
    };
    int i = 1;
    // Whether the last copy's turn only read (see firstConcerned): the
    // copy is then still at its place, and the next place follows.
    bool onlyRead = true;
    while ((i = firstConcerned(i, onlyRead)) <= registry->Copies()) {
        onlyRead = false;
        // A copy whose compiled chart shows that the event cannot concern it
        // is passed over: the search for a unifiable message returns nothing
        // before touching the bindings when the chart lacks a lifeline for
        // the event's sender or receiver (MayUnify; symbolic lifelines always
        // count) and meets only messages on the searched lifeline whose
        // receiver is the event's (MayHaveMessage), so nothing matches;
        // unless a forbidden message of the chart may meet the event
        // (MayHitForbidden) the forbidden search finds none and records
        // nothing; the strict test searches from the initial cut with
        // the same kind of event and finds nothing either. Nothing moved, so
        // the next place is the next copy, as nextIndex would answer.
        // A copy kept for its forbidden messages alone is not searched for a
        // match nor for a strict violation (both would find nothing).
        bool mayMatch = true;
        bool mayHitForbidden = true;
        const clsLSCCopy* at = foundCopy ? foundCopy : registry->CopyAt(i);
        int index = foundIndex;
        if (index == -2)
            index = at ? registry->ChartKeysIndex(*at) : -1;
        const clsChartKeys::Concern* concernOf = nullptr;
        if (index >= 0) {
            const clsChartKeys::Concern& concern = concerns.byChart[static_cast<std::size_t>(index)];
            concernOf = &concern;
            mayMatch = concern.match;
            mayHitForbidden = concern.forbiddenHit;
        }
        const clsLSCCopy& each = *at;
        if (each.Visited()) {
            onlyRead = true;
            i = nextPlace(i, &each, true);
            continue;
        }
        // Held by the copy, which the registry, `source` or an advance holds
        // while it is handled.
        const repLSC& chart = *each.ChartOf();
        // The search may hand over the bindings it unified the one message
        // it found with (what unifying it again in the context makes); the
        // compiled chart names the lifelines of the event's objects where
        // each is the only one for its object (the copy's chart has the
        // compiled chart's lifelines). In the copy the event is a message of
        // (told by the copy, not by its chart) the search mostly finds the
        // event itself, and unifying it leaves the context as it is: it is
        // taken found without searching.
        bool handedOver = false;
        bool itself = false;
        // The one message the choice's search found, taken instead of
        // searching again: it leaves the context as it is. It is an element
        // of the copy's chart and read in place (see below).
        const repMessage* keptFound = nullptr;
        // The concern keeps the lifelines for the event's keys where it can
        // (see Concern::lifelinesKept): they are the step's event's, whose
        // concerns these are.
        const utlExecUtils::KnownLifelines known = !mayMatch ? utlExecUtils::KnownLifelines{0, 0}
            : concernOf && concernOf->lifelinesKept
            ? utlExecUtils::KnownLifelines{concernOf->sender, concernOf->receiver}
            : lifelinesOf(index);
        if (mayMatch) {
            itself = eventCopy.Is(each)
                && itselfAlone(each, chart, *msg, evnt, *each.CutOf(), known.sender, known.receiver,
                               handed ? &itselfKept : nullptr, nullptr);
        }
        // A share of the copy, held while it is handled. Finding the event
        // itself only reads, so that copy is taken a share of only as it
        // advances; any other is held from before its searches on, as
        // whatever they run cannot take the copy from under them.
        std::shared_ptr<clsLSCCopy> source;
        if (!itself)
            source = registry->Copy(i);
        if (mayMatch && !itself) {
            keptFound = handedTrial
                ? keptSearch(handedTrial, *msg, eventCopy.copy, each, chart, *each.CutOf(), known, context)
                : nullptr;
            if (!keptFound) {
                // The copy's bound variables may rule out every message the
                // keys leave possible: then neither this search nor the
                // strict test's from the start finds anything.
                if (concernOf && concernOf->valuesScreen && concerns.all && concerns.all->evnt == evnt
                    && valuesRuleOut(keys, concerns.all, index, false, chart, *msg)) {
                    mayMatch = false;
                } else {
                    if (!unified)
                        unified.emplace();
                    handedOver = m_execUtils->FindUnifiableMsg(chart, *msg, evnt, &context, *each.CutOf(), true, 1,
                                                               found, &*unified, known);
                }
            }
        }
        // The copy the messages found advance: the source, or the clone a
        // message with a symbolic end was bound in (a share is taken only
        // then; a clone that could not be made leaves the source).
        std::shared_ptr<clsLSCCopy> rebound;
        const auto handled = [&]() -> const clsLSCCopy& { return rebound ? *rebound : each; };
        bool matched = false;
        // The messages found: the event itself alone, the one kept found
        // alone, or the search's.
        const std::size_t foundCount = itself || keptFound ? 1 : found.size();
        for (std::size_t k = 0; k < foundCount; ++k) {
            // The event itself and the message kept found are messages
            // (the kept one is kept only when it is one); the search finds
            // messages only, and only a message answers the kind Message.
            ILSCElement* elem = nullptr;
            if (itself) {
                elem = msg.get();
            } else if (keptFound) {
                elem = const_cast<repMessage*>(keptFound);
            } else {
                elem = found[k].get();
                if (!elem || elem->Kind() != LSCKind::Message)
                    continue;
            }
            // The message the copy advances by, and the share that holds it
            // to the step's end: the search's own, taken from the list (which
            // is emptied after the copy's turn); none for the event itself,
            // which the step's caller holds throughout the step, nor for the
            // message kept found, an element of the copy's chart: the
            // advance's share of the copy holds the copy, a copy keeps the
            // chart it was made with for its life, and a running copy's
            // chart is not edited.
            auto* m = static_cast<repMessage*>(elem);
            std::shared_ptr<repMessage> held;
            if (!itself && !keptFound)
                held = std::static_pointer_cast<repMessage>(std::move(found[k]));
            // The event found alone in the copy is its chart's message: the
            // search read its chart as the copy's (nothing ran since).
            if (!itself && m->RootLSC() != handled().ChartOf()) {
                held = std::dynamic_pointer_cast<repMessage>(handled().ChartOf()->GetElemByID(m->ID()));
                m = held.get();
            }
            if (!m)
                continue;
            const repInstance* from = m->FromInstPtr();
            const repInstance* to = m->ToInstPtr();
            // An end excludes objects only once some were recorded for it:
            // mostly neither end has any, and the event's objects are not
            // asked for.
            if (((from && from->ForbiddenObjects() > 0) || (to && to->ForbiddenObjects() > 0))
                && utlLocalStepHandler::ExcludesEventObjects(*m, *msg))
                continue;
            // The bindings handed over are taken for the message found
            // itself (the only one), unified in the context as it stood at
            // the search; a message of a clone bound here is unified anew.
            bool takeHandedOver = handedOver && m == elem;
            bool unifiedAsIs = (itself || keptFound) && m == elem;
            if ((from && from->Symbolic()) || (to && to->Symbolic())) {
                takeHandedOver = false;
                unifiedAsIs = false;
                if (!held && itself)
                    held = share ? share : keptShareOf(*msg);
                else if (!held)
                    held = m->shared_from_this();
                // Only reads ran since the copy was read at its place.
                if (!source)
                    source = registry->Copy(i);
                if (!rebound)
                    rebound = source;
                if (!cloneAndBind(rebound, held, *msg, manual))
                    continue;
                m = held.get();
            }
            if (unifiedAsIs) {
                // The event unified with itself, or with the message kept
                // found (the empty bindings the search handed over for it
                // are the context's): the context stays.
            } else if (takeHandedOver) {
                context.Swap(*unified);
            } else if (!context.UnifyMessages(msg.get(), m, 1)) {
                // Made out of line, being seldom taken: the step's own code
                // stays small enough for the compiler to keep what every step
                // runs (the bindings let go of at its end) inline.
                []() __attribute__((noinline, cold)) {
                    ReportInternalError(QStringLiteral("Step"), QStringLiteral("utlLSCExecHandler"),
                                        QStringLiteral("A message from the unifiable messages set failed to unify!"));
                }();
                return;
            }
            // The advance's share of the copy: the clone's, else the
            // source's, handed over with the last message found (nothing
            // after it reads `source`), else, for the event itself, taken
            // now: only reads ran since the copy was read at its place.
            std::shared_ptr<clsLSCCopy> advancing;
            if (rebound)
                advancing = rebound;
            else if (source)
                advancing = k + 1 == foundCount ? std::move(source) : source;
            else
                advancing = registry->Copy(i);
            clsLSCCopy& advanced = *advancing;
            advances.push_back({std::move(advancing), m, std::move(held), evnt});
            // The event itself, in its own chart, stays unmarked (see
            // markMatched): it keeps its message and chart, being neither
            // symbolic nor looked up again.
            if (!itself)
                markMatched(advanced, *m);
            breakPointAt(*m);
            advanced.SetVisited(true);
            matched = true;
        }
        if (!matched) {
            if (!source)
                source = registry->Copy(i);
            passUnmatched(source, rebound, chart, *each.CutOf(), *msg, evnt, context, mayHitForbidden, mayMatch,
                          manual, known);
        }
        found.clear();
        // The event found alone in its own copy, neither bound in a clone
        // nor switching to step mode, was only read and taken a share of.
        onlyRead = itself && matched && !rebound && !stepModeSwitched;
        i = nextPlace(i, &each, onlyRead);
    }

    // 4. New copies of the charts whose minimal message a send event is.
    if (evnt == kSend)
        openStartedCopies(registry, *msg, evnt, context, advances, stepModeSwitched, manual);

    // 5. The step's bindings reach the symbol table.
    // Mostly the event bound nothing and the context stays empty: there is
    // nothing to apply or to let go of then.
    context.AssignFreeVariables(*msg);
    if (context.Bindings() > 0 || context.Connections() > 0) {
        context.ApplyUnifierOnSymTab();
        context.Clean();
    }

    // 6. A method call is drawn between its objects; in step mode the arrow
    // stays until the user confirms the step.
    utlMethodAnimator animator;
    const bool methodCall = msg->MethodInfoPtr() != nullptr;
    if (methodCall)
        animator.DrawMetodCall(*msg, evnt);

    // 7. Step mode pauses before the copies advance.
    if (manual) {
        for (const Advance& a : advances)
            m_execUtils->CenterMessage(*a.msg, a.evnt);
        m_execUtils->ShowModalessMsgBox(QStringLiteral("A step is to be taken"));
    }
    if (methodCall)
        animator.ClearMetodCall(*msg, evnt);
    // 8. Stop or Exit given while the step waited ends the reaction before
    // the step, whoever chose it (the copies, or a model checker's run):
    // the application does not take the event, no copy advances, and
    // neither the recorder nor the external link hears of it.
    if (manual && m_stopRequested)
        return;

    // 9. The application takes the event. Without highlighting only the
    // send of a property's value reaches it (ReflectMsgInApp does nothing
    // for any other event).
    if (evnt == kSend && msg->ToPropertyPtr())
        m_execUtils->ReflectMsgInApp(*msg, evnt, false);

    // 10. The matched and new copies advance.
    if (!advances.empty()) {
        utlLocalStepHandler live = localSteps();
        for (const Advance& a : advances)
            live.PassMatchedMessage(a.copy, *a.msg);
    }

    // 11. The traced charts follow, without touching the application again.
    if (m_monitor)
        m_monitor->MonitorEvent(*msg, evnt, manual, false);
    // 12 and 13. The recorder and the external link.
    if (m_observer)
        m_observer(*msg, evnt, manual);

    // 14. Counted.
    Singletons::Get<mgrStatisticsMgr>().Step();

    // The marks this step set come off (only the walk above reads them).
    for (const Advance& a : advances)
        a.copy->SetVisited(false);
    marks.cleared = true;
}

void utlLSCExecHandler::passUnmatched(std::shared_ptr<clsLSCCopy>& source, std::shared_ptr<clsLSCCopy>& rebound,
                                      const repLSC& chart, const clsLSCCut& cut, const repMessage& event, int evnt,
                                      clsVarBindings& context, bool mayHitForbidden, bool mayMatch, const bool& manual,
                                      const utlExecUtils::KnownLifelines& known)
{
    if (auto f = mayHitForbidden ? utlForbiddenHandler::FindForbiddenMsg(chart, event, context, cut) : nullptr)
        forbiddenMessageHit(source, f, evnt, manual);
    else if (mayMatch && chart.IsStrict()) {
        if (!rebound)
            rebound = source;
        strictViolation(source, rebound, event, evnt, context, manual, known);
    }
}

void utlLSCExecHandler::ClearSteps()
{
    if (m_stepsRunning > 0)
        for (StepRecord& step : m_steps)
            m_parkedSteps.push_back(std::move(step.msg));
    m_steps.clear();
}

std::shared_ptr<repMessage> utlLSCExecHandler::keptShareOf(const repMessage& msg) const
{
    for (auto it = m_steps.rbegin(); it != m_steps.rend(); ++it) {
        if (it->msg.get() == &msg)
            return it->msg;
    }
    for (const auto& parked : m_parkedSteps) {
        if (parked.get() == &msg)
            return parked;
    }
    return nullptr;
}

} // namespace korrin
