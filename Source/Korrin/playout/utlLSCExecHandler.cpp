#include "utlLSCExecHandler.h"

#include "CopyShow.h"
#include "IChartWindowService.h"
#include "InternalError.h"
#include "LentVector.h"
#include "PromptService.h"
#include "clsLSCCopy.h"
#include "clsLSCCut.h"
#include "clsRunningCopies.h"
#include "clsVarBindings.h"
#include "application/mgrClockMgr.h"
#include "mgrStatisticsMgr.h"
#include "model/utlConditionHandler.h"
#include "IModelCheckManager.h"
#include "utlExecUtils.h"
#include "utlForbiddenHandler.h"
#include "utlLSCMonitorHandler.h"
#include "utlLocalStepHandler.h"
#include "utlLoopExecHandler.h"
#include "utlMethodAnimator.h"

#include "application/IAppObject.h"
#include "application/repApplication.h"
#include "application/repClass.h"
#include "application/repClock.h"
#include "application/repGUIObject.h"
#include "application/repInternalObject.h"
#include "application/repProperty.h"
#include "application/AppItemList.h"
#include "application/ValueRouteChanges.h"
#include "application/utlAppMgrUtils.h"
#include "core/Singletons.h"
#include "model/ElementKinds.h"
#include "model/repCondition.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repRepository.h"
#include "model/TextKeys.h"
#include "model/repVariable.h"
#include "core/mgrOptionsMgr.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <type_traits>

namespace korrin {

namespace {

// Whether the copy's bound variables tell that no search for a unifiable
// message with the event `msg` finds anything in its chart, the chart
// compiled at `index`, searching as for the kind of event `concerns` (the
// event's) were worked out for, or as for a send with `asSend`; the
// chart's concern must have valuesScreen or sendValuesScreen for it (see
// clsChartKeys::ValuesRuleOut).
[[gnu::noinline]] bool valuesRuleOut(const clsChartKeys& keys, const clsChartKeys::Concerns* concerns, int index,
                                     bool asSend, const repLSC& chart, const repMessage& msg)
{
    if (!concerns)
        return false;
    const QString* value = clsChartKeys::KnownEventValueText(msg);
    return value && clsChartKeys::ValuesRuleOut(*concerns, index, asSend, keys.At(index), chart, *value);
}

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

utlLSCExecHandler::InstanceBinder& binderSlot()
{
    static utlLSCExecHandler::InstanceBinder binder;
    return binder;
}

utlLSCExecHandler::RunEventBuilder& runEventBuilderSlot()
{
    static utlLSCExecHandler::RunEventBuilder builder;
    return builder;
}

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

// Asks the cut for the actor of the message of offer `k` of a copy (its
// chart, cut and next elements) and completes that offer and those of the
// same message next to it.
void askOffer(const repLSC& chart, const clsLSCCut& cut, const std::vector<std::shared_ptr<ILSCElement>>& next,
              std::vector<clsLSCCopy::Offer>& offers, std::size_t k)
{
    // Only a message has the kind Message: a construct's kind is one of the
    // construct kinds (a file naming another is refused).
    const ILSCElement* ahead = next[static_cast<std::size_t>(offers[k].instance - 1)].get();
    const auto* m = static_cast<const repMessage*>(ahead);
    // Both ends of a message often stand before it, one after the other in
    // the order of the trials: the cut is asked once for them.
    const clsLSCCut::Actor actor = cut.MessageActor(*m);
    const repInstance* who = actor.actor == 1 ? actor.from : actor.actor == 2 ? actor.to : nullptr;
    const repInstance* from = m->FromInstPtr();
    for (std::size_t j = k; j < offers.size() && next[static_cast<std::size_t>(offers[j].instance - 1)].get() == ahead;
         ++j) {
        clsLSCCopy::Offer& offer = offers[j];
        const repInstance* inst = chart.InstancePtr(offer.instance);
        // The instance's next element is this message: it is offered for
        // the instance when the instance is the end that can act on it at
        // the cut.
        offer.asked = true;
        offer.actor = actor;
        offer.acts = who && who->SameIDText(*inst);
        // When the sender is the end that acts, whether it is the
        // instance's is the answer just found.
        offer.send = offer.acts && from && (from == who || from->SameIDText(*inst));
    }
}

} // namespace

void utlLSCExecHandler::SetRunEventBuilder(RunEventBuilder builder)
{
    runEventBuilderSlot() = std::move(builder);
}

void utlLSCExecHandler::SetInstanceBinder(InstanceBinder binder)
{
    binderSlot() = std::move(binder);
}

void utlLSCExecHandler::BindInstance(repLSC& chart, repInstance& instance, const std::shared_ptr<IAppObject>& object)
{
    if (!object)
        return;
    if (binderSlot()) {
        binderSlot()(chart, instance, object);
        return;
    }
    instance.SetAppObjectID(object->ID());
    instance.SetSymbolic(false);
    chart.NotifyLSCUpdated();
}

QString utlLSCExecHandler::StepBoundWarning() const
{
    return QStringLiteral("The system's reaction was stopped after %1 steps.").arg(m_stepBound);
}

QString utlLSCExecHandler::LocalIterationsWarning()
{
    return QStringLiteral("The system's reaction was stopped: loops repeated %1 times with no event between "
                          "them.")
        .arg(kMaxLocalIterations);
}

// Inline: asked by every walk of the engine.
inline clsRunningCopies* utlLSCExecHandler::copies() const
{
    return m_execUtils ? m_execUtils->RunningCopies() : nullptr;
}

int utlLSCExecHandler::nextIndex(int i, const std::shared_ptr<clsLSCCopy>& copy) const
{
    return nextIndex(i, copy.get());
}

int utlLSCExecHandler::nextIndex(int i, const clsLSCCopy* copy) const
{
    // Mostly the copy is still at its place, and the next place follows;
    // otherwise the copy is looked for by its address, as NextLivePlace
    // does: removed, the copy that took its place comes next; moved further
    // on, the walk goes on after it.
    const clsRunningCopies& registry = *copies();
    if (registry.CopyAt(i) == copy)
        return i + 1;
    for (int j = i + 1; j <= registry.Copies(); ++j) {
        if (registry.CopyAt(j) == copy)
            return j + 1;
    }
    return i;
}

void utlLSCExecHandler::closeCopy(const std::shared_ptr<clsLSCCopy>& copy, int state, const QString& text,
                                  ILSCElement* mark, ExecMark markMode, int centreEvnt)
{
    copies()->RemoveCopy(*copy);
    localSteps().ShowClosedCopy(*copy, state, text, mark, markMode, centreEvnt);
}

void utlLSCExecHandler::bindOne(repLSC& chart, repInstance& instance, const std::shared_ptr<IAppObject>& object,
                                const bool& manual)
{
    if (!object)
        return;
    if (manual) {
        // A copy's chart.
        const CopyShow show(m_execUtils, &chart);
        show.Mark(instance, ExecMark::NextStep);
        show.Updated();
        m_execUtils->ShowModalessMsgBox(QStringLiteral("Before binding with ") + object->strName()
                                        + QStringLiteral("..."));
        show.Mark(instance, ExecMark::Rest);
    }
    BindInstance(chart, instance, object);
}

void utlLSCExecHandler::bindMessageInstances(repLSC& chart, repMessage& m, const repMessage& event,
                                             const bool& manual)
{
    // Mostly neither end is symbolic: that is read in place, and a share of
    // an end is taken only to bind it (binding may ask the user, which lets
    // other events run).
    if (const repInstance* end = m.FromInstPtr(); end && end->Symbolic()) {
        if (const auto from = m.FromInst())
            bindOne(chart, *from, utlLocalStepHandler::ObjectOf(event.FromInst()), manual);
    }
    if (const repInstance* end = m.ToInstPtr(); end && end->Symbolic()) {
        if (const auto to = m.ToInst())
            bindOne(chart, *to, utlLocalStepHandler::ObjectOf(event.ToInst()), manual);
    }
}

bool utlLSCExecHandler::cloneAndBind(std::shared_ptr<clsLSCCopy>& copy, std::shared_ptr<repMessage>& m,
                                     const repMessage& event, const bool& manual)
{
    clsRunningCopies* registry = copies();
    const auto keptFrom = m->FromInst();
    const auto keptTo = m->ToInst();
    const QString id = registry->NewCopyLSCID();
    if (id.isEmpty())
        return false;
    auto clone = copy->Clone(id);
    if (!clone || !clone->LSC())
        return false;
    registry->AddCopy(clone);
    m_execUtils->OpenChart(clone->LSC());
    auto cloned = std::dynamic_pointer_cast<repMessage>(clone->LSC()->GetElemByID(m->ID()));
    if (!cloned) {
        registry->RemoveCopy(*clone);
        return false;
    }
    bindMessageInstances(*clone->LSC(), *cloned, event, manual);
    const auto eventFrom = utlLocalStepHandler::ObjectOf(event.FromInst());
    const auto eventTo = utlLocalStepHandler::ObjectOf(event.ToInst());
    if (keptFrom && keptFrom->Symbolic() && eventFrom)
        keptFrom->AddForbiddenObject(eventFrom);
    if (keptTo && keptTo->Symbolic() && eventTo)
        keptTo->AddForbiddenObject(eventTo);

    // The source copy stays for the other objects of the class, unless none
    // is left for its instance.
    std::shared_ptr<repInstance> exhausted;
    if (keptFrom && keptFrom->Symbolic() && keptFrom->IsTotallyForbidden())
        exhausted = keptFrom;
    else if (keptTo && keptTo->Symbolic() && keptTo->IsTotallyForbidden())
        exhausted = keptTo;
    if (exhausted) {
        registry->RemoveCopy(*copy);
        if (m_execUtils->ShowCharts() && copy->LSC()) {
            const CopyShow show(m_execUtils, copy->LSC().get());
            show.Mark(*exhausted, ExecMark::NextStep);
            show.State(1);
            show.Updated();
            m_execUtils->CloseChart(copy->LSC(), QStringLiteral("Instance cannot be bound anymore."));
        }
    }
    copy = clone;
    m = cloned;
    return true;
}

void utlLSCExecHandler::forbiddenMessageHit(const std::shared_ptr<clsLSCCopy>& copy,
                                            const std::shared_ptr<repMessage>& f, int evnt, const bool& manual)
{
    const ExecMark markMode = evnt == kSend ? ExecMark::NextStep : ExecMark::Received;
    const QString name = copy->Name();
    if (f->Temperature() != Temperature::Hot && f->ForbiddenScope() == ForbiddenScope::SubChart) {
        m_execUtils->InterruptSubchart(*copy, *f, markMode,
                                       QStringLiteral("Subchart interrupted with a cold forbidden message."), manual);
        return;
    }
    if (copy->Mode() == clsLSCCopy::kInPreChart)
        closeCopy(copy, 1, QStringLiteral("PreChart of ") + name + QStringLiteral(" was interrupted by a forbidden message."),
                  f.get(), markMode, evnt);
    else if (f->Temperature() != Temperature::Hot)
        closeCopy(copy, 1, QStringLiteral("Chart ") + name + QStringLiteral(" was interrupted by a forbidden message!!!"),
                  f.get(), markMode, evnt);
    else
        closeCopy(copy, 5, QStringLiteral("Chart ") + name + QStringLiteral(" was violated by a HOT forbidden message!!!"),
                  f.get(), markMode, evnt);
}

bool utlLSCExecHandler::strictViolation(const std::shared_ptr<clsLSCCopy>& copy,
                                        std::shared_ptr<clsLSCCopy>& handled, const repMessage& event, int evnt,
                                        clsVarBindings& context, const bool& manual,
                                        const utlExecUtils::KnownLifelines& known)
{
    // The messages found are read in place (the copy's chart holds them,
    // and the search only reads); the first is taken a share of.
    std::shared_ptr<repMessage> m;
    {
        LentVector<const ILSCElement*> lent(m_triedFound, m_triedFoundLent);
        std::vector<const ILSCElement*>& found = *lent;
        m_execUtils->FindUnifiableMsg(*copy->ChartOf(), event, evnt, &context, copy->InitialCut(), false, 2, found,
                                      nullptr, known);
        if (found.empty())
            return false;
        if (found.front() && found.front()->Kind() == LSCKind::Message)
            m = const_cast<repMessage*>(static_cast<const repMessage*>(found.front()))->shared_from_this();
    }
    if (!m || utlLocalStepHandler::ExcludesEventObjects(*m, event))
        return false;
    handled = copy;
    // The texts name this copy, also when a bound copy split off it is the
    // one closed.
    const QString name = copy->Name();
    const auto from = m->FromInst();
    const auto to = m->ToInst();
    if ((from && from->Symbolic()) || (to && to->Symbolic())) {
        if (!cloneAndBind(handled, m, event, manual))
            return false;
    }
    const ExecMark markMode = evnt == kSend ? ExecMark::NextStep : ExecMark::Received;
    if (handled->Mode() == clsLSCCopy::kInPreChart)
        closeCopy(handled, 1, QStringLiteral("PreChart of ") + name + QStringLiteral(" was violated."), m.get(),
                  markMode, evnt);
    else if (handled->Cut()->Temperature() == Temperature::Cold)
        closeCopy(handled, 1, QStringLiteral("Chart ") + name + QStringLiteral(" was violated while being in a cold cut."),
                  m.get(), markMode, evnt);
    else
        closeCopy(handled, 5, QStringLiteral("Chart ") + name + QStringLiteral(" was violated while being in a HOT cut!!!"),
                  m.get(), markMode, evnt);
    return true;
}

void utlLSCExecHandler::Step(std::shared_ptr<repMessage>& msg, int evnt, const bool& manual)
{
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
    if (evnt == kSend) {
        // The index that names the startable charts keeps their start cuts.
        const clsMinimalMsgIndex* index = m_minimalFilter ? &registry->UnivIndex() : nullptr;
        // The index was just built from the participating list as it is,
        // if not before: while the lists generation stands, the list is the
        // one indexed, and each chart on it is the one its start cut was
        // worked out on, which the list holds. A start cut keeps its chart
        // while that lives, so the chart the index names for a start cut is
        // its cut's chart, without touching the cut.
        const int indexedGeneration = registry->ListsGeneration();
        // Read into the engine's kept vector (a nested step makes its own);
        // the positions are read before any copy starts, as they were.
        LentVector<int> lentStartable(m_startable, m_startableLent);
        std::vector<int>& startable = *lentStartable;
        // With the index at hand its candidates are read from it, as
        // startableCharts reads them.
        if (index)
            index->Candidates(*msg, startable);
        else
            startableCharts(*registry, *msg, startable);
        // Each chart's records go into the engine's kept vector (a nested
        // step makes its own), emptied once the chart's records are done,
        // where a vector of their own would have gone.
        LentVector<std::unique_ptr<clsMinMessageData>> lentRecords(m_records, m_recordsLent);
        std::vector<std::unique_ptr<clsMinMessageData>>& records = *lentRecords;
        for (const int u : startable) {
            const auto univ = registry->UnivLSC(u);
            if (!univ)
                continue;
            const clsLSCCut* start = index ? index->StartCut(u) : nullptr;
            const bool fromStart = start
                && (registry->ListsGeneration() == indexedGeneration ? index->StartChart(u) == univ.get()
                                                                      : start->LSC() == univ.get());
            m_execUtils->ListedStartsInChart(univ, *msg, evnt, &context, fromStart ? start : nullptr, records);
            for (auto& record : records) {
                auto started = utlLocalStepHandler::StartCopy(record, *registry, true);
                if (started.exhausted)
                    break;
                // The new copy's share goes to its advance, if it advances.
                std::shared_ptr<clsLSCCopy> copy = std::move(started.copy);
                if (!copy)
                    continue;
                copy->SetMode(clsLSCCopy::kInPreChart);
                registry->AddCopy(copy);
                // OpenChart does nothing while charts are not shown: the
                // share of the chart it takes is taken only when they are.
                // The chart's loops show the copy's loop state where a
                // window can show the chart.
                if (m_execUtils->ShowCharts()) {
                    copy->Loops().SetShown(CopyShow::Shown(*m_execUtils, copy->ChartOf()));
                    m_execUtils->OpenChart(copy->LSC());
                }
                // The copy holds its chart while it is read here. The message
                // it starts with comes with it when it took the search's chart
                // over (the element looking it up by its ID would find).
                repLSC& opened = *copy->ChartPtr();
                std::shared_ptr<repMessage> m = started.message
                    ? std::move(started.message)
                    : std::dynamic_pointer_cast<repMessage>(opened.GetElemByID(started.messageID));
                if (!m)
                    continue;
                bindMessageInstances(opened, *m, *msg, manual);
                CopyShow(m_execUtils, &opened).Mark(*m, ExecMark::MatchedSend);
                context.UnifyMessages(msg.get(), m.get(), 1);
                bool violated = false;
                utlLoopExecHandler(m_execUtils).FillSurroundingLoops(*m, violated, false, &copy->Loops());
                if (violated) {
                    // Out of line, as the report of a failed unification.
                    [&]() __attribute__((noinline, cold)) {
                        closeCopy(copy, 1, QStringLiteral("PreChart of ") + copy->Name()
                                               + QStringLiteral(" was violated."),
                                  m.get(), ExecMark::NextStep, kSend);
                    }();
                    continue;
                }
                repMessage& matchedMsg = *m;
                clsLSCCopy& advanced = *copy;
                advances.push_back({std::move(copy), &matchedMsg, std::move(m), evnt});
                breakPointAt(matchedMsg);
                advanced.SetVisited(true);
            }
            records.clear();
        }
    }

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

void utlLSCExecHandler::startableCharts(const clsRunningCopies& registry, const repMessage& event,
                                        std::vector<int>& out) const
{
    if (m_minimalFilter) {
        registry.UnivIndex().Candidates(event, out);
        return;
    }
    out.clear();
    for (int u = 1; u <= registry.UnivLSCs(); ++u)
        out.push_back(u);
}

utlLocalStepHandler utlLSCExecHandler::localSteps()
{
    return utlLocalStepHandler(m_execUtils, copies(), utlLocalStepHandler::Copies::Live, m_localIterations,
                               m_stopRequested);
}

bool utlLSCExecHandler::AdvanceLocalSteps(const bool& manual)
{
    const clsRunningCopies::StepUnderway underway;
    return localSteps().AdvanceLocalSteps(manual);
}

bool utlLSCExecHandler::PropagateConditions(const bool& manual)
{
    const clsRunningCopies::StepUnderway underway;
    return localSteps().PropagateConditions(manual);
}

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

std::vector<std::shared_ptr<IAppObject>> utlLSCExecHandler::GetBindableObjects(const repCondition& condition,
                                                                               const repInstance& instance)
{
    std::vector<std::shared_ptr<IAppObject>> result;
    // The class of the symbolic instance being bound (its object ID).
    const QString classID = instance.AppObjectID();
    repLSC* root = condition.RootLSC();
    if (!root)
        return result;
    const auto app = Singletons::Get<repRepository>().Application();
    // The condition names the class where it means the object being bound.
    const auto classObject = app->GetClassByID(classID);
    auto consider = [&](const std::shared_ptr<IAppObject>& obj) {
        if (!obj || !obj->Class() || obj->Class()->ID() != classID)
            return;
        auto trial = condition.CloneCondition(*root);
        if (!trial)
            return;
        if (classObject)
            utlConditionHandler::ReplaceObject(*trial, *classObject, obj);
        if (utlConditionHandler::ConditionValue(*trial))
            result.push_back(obj);
    };
    for (int g = 1; g <= app->GUIObjects(); ++g)
        consider(app->GUIObject(g));
    for (int n = 1; n <= app->IntObjects(); ++n)
        consider(app->IntObject(n));
    return result;
}

bool utlLSCExecHandler::anySymbolicChart(const clsRunningCopies& registry)
{
    if (m_symbolicCharts.registry != &registry || m_symbolicCharts.generation != registry.ListsGeneration()) {
        const clsChartKeys& keys = registry.ChartKeys();
        bool any = false;
        for (int index = 0; index < keys.Charts() && !any; ++index)
            any = keys.At(index).symbolic;
        m_symbolicCharts = {&registry, registry.ListsGeneration(), any, false, {}};
    }
    return m_symbolicCharts.any;
}

bool utlLSCExecHandler::BindSymbolicInstances(const bool& manual)
{
    clsRunningCopies* registry = copies();
    if (!registry)
        return false;
    // Asked on every pass: a finding that no copy can have a lifeline to
    // bind stands while the registry's list stamp does.
    SymbolicCharts& memo = m_symbolicCharts;
    if (memo.noneToBind && memo.registry == registry && memo.unbound == registry->Stamp())
        return false;
    // Only copies whose compiled chart has symbolic lifelines, or that have
    // no compiled chart, are visited below: with no such chart, the
    // registry's index of its copies by compiled chart tells at once
    // whether any copy has none.
    if (!anySymbolicChart(*registry) && !anyUncompiledCopy(*registry)) {
        // anySymbolicChart kept its answer for this registry.
        memo.noneToBind = true;
        memo.unbound = registry->Stamp();
        return false;
    }
    memo.noneToBind = false;
    return bindSymbolicCopies(registry, manual);
}

bool utlLSCExecHandler::bindSymbolicCopies(clsRunningCopies* registry, const bool& manual)
{
    bool changed = false;
    const clsChartKeys& keys = registry->ChartKeys();
    int i = 1;
    while (i <= registry->Copies()) {
        // Only symbolic lifelines are bound: a copy whose compiled chart has
        // none (a copy's chart only loses symbolic lifelines) is passed over
        // through its address alone and stays where it is.
        if (const clsLSCCopy* each = registry->CopyAt(i)) {
            const int index = registry->ChartKeysIndex(*each);
            if (index >= 0 && !keys.At(index).symbolic) {
                ++i;
                continue;
            }
        }
        const auto copy = registry->Copy(i);
        const auto chart = copy->LSC();
        bool closed = false;
        for (int n = 1; n <= chart->Instances() && !closed; ++n) {
            const auto inst = chart->Instance(n);
            if (!inst || !inst->Symbolic() || !inst->BindingCondition()
                || !utlConditionHandler::IsBound(*inst->BindingCondition()))
                continue;
            auto objects = GetBindableObjects(*inst->BindingCondition(), *inst);
            if (objects.empty()) {
                closeCopy(copy, 1, QStringLiteral("Binding condition evaluated. No object can be bound."), nullptr);
                if (m_execUtils->ShowCharts()) {
                    const CopyShow show(m_execUtils, chart.get());
                    show.Mark(*inst, ExecMark::NextStep);
                    show.Updated();
                }
                closed = changed = true;
                break;
            }
            for (auto it = objects.size(); it-- > 0;) {
                if (chart->GetInstanceByAppObjID(objects[it]->ID()))
                    objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(it));
            }
            if (objects.empty())
                continue;
            const bool existential = inst->Quantification() == repInstance::kExistential;
            const auto own = existential ? objects.front() : objects.back();
            if (existential)
                objects.resize(1);
            // Clones first: they copy the instance while it is still symbolic.
            for (const auto& object : objects) {
                if (object == own)
                    continue;
                if (manual) {
                    const CopyShow show(m_execUtils, chart.get());
                    show.Mark(*inst, ExecMark::NextStep);
                    show.Updated();
                    m_execUtils->ShowModalessMsgBox(QStringLiteral("Before binding with ") + object->strName()
                                                    + QStringLiteral("..."));
                    show.Mark(*inst, ExecMark::Rest);
                }
                const QString id = registry->NewCopyLSCID();
                if (id.isEmpty())
                    break;
                auto clone = copy->Clone(id);
                if (!clone || !clone->LSC())
                    continue;
                if (auto clonedInst = clone->LSC()->Instance(n))
                    BindInstance(*clone->LSC(), *clonedInst, object);
                registry->AddCopy(clone);
                m_execUtils->OpenChart(clone->LSC());
                changed = true;
            }
            bindOne(*chart, *inst, own, manual);
            changed = true;
        }
        i = nextIndex(i, copy);
    }
    return changed;
}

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

// Inline: asked for every event tried and every event stepped.
inline bool utlLSCExecHandler::itselfAlone(const clsLSCCopy& copy, const repLSC& chart, const repMessage& msg,
                                           int evnt, const clsLSCCut& cut, int sender, int receiver,
                                           const KeyedEvent::Itself* handedOver, KeyedEvent::Itself* keep)
{
    // FindsItselfAlone reads the chart's lifelines named for the event's
    // objects, the event's own (its ends, kind and shape, which a running
    // chart keeps) and whether its variable is bound, and the cut's
    // locations on the searched lifeline: while the chart's lifelines, the
    // cut's state (no two cuts share a version), the named lifelines and
    // the variable's binding are those it was read from, it answers the
    // same. (The event and its kind are the handed-over keys' own.)
    if (handedOver && handedOver->copy == &copy && handedOver->chart == &chart
        && handedOver->cutVersion == cut.Version() && handedOver->sender == sender
        && handedOver->receiver == receiver && handedOver->lifelines == chart.LifelineChanges()) {
        const repVariable* variable = msg.VariableRef().get();
        if (handedOver->variable == variable && handedOver->bound == (variable && variable->IsBound())) {
            m_foundInPlace += handedOver->alone;
            return handedOver->alone;
        }
    }
    const bool alone = m_execUtils->FindsItselfAlone(chart, msg, evnt, cut, utlExecUtils::KnownLifelines{sender, receiver});
    if (keep) {
        const repVariable* variable = msg.VariableRef().get();
        *keep = KeyedEvent::Itself{&copy, &chart, chart.LifelineChanges(), cut.Version(), sender, receiver,
                                   variable, variable && variable->IsBound(), alone};
    }
    m_foundInPlace += alone;
    return alone;
}

void utlLSCExecHandler::ChooseStep(std::shared_ptr<repMessage>& msg, int& evnt, int allowedViolation)
{
    msg = nullptr;
    evnt = 0;
    // The keys of the last choice are dropped. They are read only with the
    // message they name (a step takes them for its own message alone), and
    // a choice writes them all: forgetting the message is enough.
    m_chosen.msg = nullptr;
    // Smart play-out: the events come from the model checker's run, one per
    // call, until it is used up; the live copies are not consulted.
    // The model checker is asked first: without one the options are not
    // looked up (each question only reads).
    if (m_mcManager && m_mcManager->HasRun() && Singletons::Get<mgrOptionsMgr>().Options().PlayOutModelCheck()) {
        if (m_mcEventIndex >= m_mcManager->MCEvents())
            return;
        ++m_mcEventIndex;
        // The run's event is looked up in the check's charts, which the
        // live copies' own charts are: nothing of a step is held here.
        if (const auto& build = runEventBuilderSlot()) {
            const clsRunningCopies::BetweenSteps between;
            msg = build(*m_mcManager, m_mcEventIndex, evnt);
        }
        if (!msg) {
            evnt = 0;
            ReportInternalError(QStringLiteral("ChooseStep"), QStringLiteral("utlLSCExecHandler"),
                                QStringLiteral("Error in creating Event #%1.").arg(m_mcEventIndex)
                                    + QStringLiteral("\r\n")
                                    + QStringLiteral("Possible cause: Trying to satisfy an LSC with wrong initial "
                                                     "application configuration"));
        }
        return;
    }
    clsRunningCopies* registry = copies();
    if (!registry)
        return;
    // The answer the trial below most likely reads is asked for ahead, to
    // come in while the copies are walked (a hint only), when the chart
    // keys it lies in are those of the last trial.
    if (m_tried.registry == registry && m_tried.generation == registry->ListsGeneration())
        registry->ChartKeys().ExpectNext();
    // The event chosen is the enabled message of the first copy that offers
    // one violating no copy, the lowest in display order among those (the
    // first listed on a tie). So each copy's enabled messages are tried on
    // the copies in that order, and the first that violates none is the
    // one: the rest need not be tried (a trial changes nothing).
    const int count = registry->Copies();
    const unsigned long long messageAhead = clsLSCCopy::KindBit(LSCKind::Message);
    for (int i = 1; i <= count; ++i) {
        // A copy none of whose instances stands before a message offers
        // nothing: passed over through its address alone.
        const clsLSCCopy* copy = registry->CopyAt(i);
        if (!copy)
            break;
        // A copy whose kept offers were all found unable to be chosen, in
        // any phase, offers nothing again while they are kept and the
        // chart's lifelines stand (see passOver below): the walk over them
        // would end without a candidate, having only read. (Kept offers
        // were laid out on next elements worked out for the same cut state,
        // which are still the kept ones: nothing is left unread that the
        // walk would have worked out.)
        if (copy->OffersPassedOver())
            continue;
        const std::vector<std::shared_ptr<ILSCElement>>* ahead = copy->NextElementsWith(messageAhead);
        if (!ahead)
            continue;
        // Read in place while the candidates are gathered and tried: nothing
        // below changes the copy, its chart, cut or next elements (a trial
        // changes nothing; the candidate holds its message for its trial).
        const repLSC* chart = copy->ChartOf();
        const clsLSCCut* cut = copy->CutOf();
        const auto& next = *ahead;
        std::vector<clsLSCCopy::Offer>* offers = copy->KeptOffers();
        if (!offers)
            offers = &keepOffers(*copy, next);
        // The kept offers are in the order of the trials; what the cut does
        // not tell (bound ends and variables, the copy's phase, external
        // senders) is asked of each now, which leaves that order as it is.
        // Since a trial changes nothing, the offers are gathered one
        // enabled message at a time and each is tried as it is found: the
        // first that violates no copy is the one, and the cut is not asked
        // for the actors of the messages after it.
        std::size_t k = 0;
        // Whether every offer met so far is one that cannot be chosen in any
        // phase of the copy while the cut and the chart's lifelines stand:
        // one whose instance does not act on its message (the cut's answer,
        // kept with the offer), or one sent by a lifeline of a fixed object
        // (the User, the environment, the clock) that is not symbolic, which
        // is external (repInstance::IsExternal) whatever the phase. Only
        // setting a lifeline's object or symbolic flag, or another lifeline
        // in its place, changes that, and each changes LifelineChanges.
        bool passOver = true;
        // The next elements read here hold no share of them: they are read
        // only while no element left a chart since.
        const unsigned long long removals = ElementRemovals::Count();
        while (true) {
            // The next enabled offer from k on, with a share of its message
            // held while it is tried.
            std::shared_ptr<repMessage> candidate;
            int kind = 0;
            // Asking an offer completes offers in place and adds none.
            const std::size_t offered = offers->size();
            for (; k < offered; ++k) {
                if (!(*offers)[k].asked)
                    askOffer(*chart, *cut, next, *offers, k);
                const clsLSCCopy::Offer& offer = (*offers)[k];
                if (!offer.acts)
                    continue;
                const auto& element = next[static_cast<std::size_t>(offer.instance - 1)];
                // Only a message has the kind Message (see keepOffers).
                const auto* m = static_cast<const repMessage*>(element.get());
                // The cheaper questions first: each only reads, and an offer
                // must pass them all.
                if (offer.send) {
                    const repInstance* sender = chart->InstancePtr(offer.instance);
                    if (copy->Mode() == clsLSCCopy::kInPreChart || sender->IsExternal()) {
                        passOver = passOver && sender->FixedAppObject() != FixedObject::None && !sender->Symbolic();
                        continue;
                    }
                }
                passOver = false;
                if (!cut->MayAct(*m, offer.actor))
                    continue;
                // The next elements hold no share: the candidate takes
                // one of its message.
                candidate = const_cast<repMessage*>(m)->shared_from_this();
                kind = offer.send ? kSend : kReceive;
                ++k;
                break;
            }
            if (!candidate) {
                // Every offer was met (none is left from k on).
                if (passOver)
                    copy->SetOffersPassedOver();
                break;
            }
            if (!IsViolatingEvent(allowedViolation, *candidate, kind, *copy)) {
                m_chosen = m_tried;
                msg = std::move(candidate);
                evnt = kind;
                return;
            }
            // Should a trial's prompt ever let the copies change (the copy
            // left the list, or stands elsewhere, or an element left a
            // chart), the copy is not read again: its kept offers are no
            // longer those of its cut, or its next elements not those read.
            if (registry->CopyAt(i) != copy || copy->ChartOf() != chart || copy->CutOf() != cut
                || copy->KeptOffers() != offers || ElementRemovals::Count() != removals)
                break;
        }
    }
}

std::vector<clsLSCCopy::Offer>& utlLSCExecHandler::keepOffers(const clsLSCCopy& copy,
                                                              const std::vector<std::shared_ptr<ILSCElement>>& next)
{
    std::vector<clsLSCCopy::Offer>& offers = copy.RenewOffers();
    const repLSC* chart = copy.ChartOf();
    const clsLSCCut* cut = copy.CutOf();
    if (!chart || !cut)
        return offers;
    // Laying out the offers changes neither the chart's lifelines nor the
    // next elements: their counts are read once.
    const int instances = std::min(chart->Instances(), static_cast<int>(next.size()));
    // A new copy's list takes room for an offer per lifeline at once
    // rather than growing offer by offer (the room a copy gone left, when
    // there is such).
    if (offers.capacity() == 0 && instances > 0)
        copy.ReserveOffers(static_cast<std::size_t>(instances));
    // Every instance whose next element is a message may offer it; whether
    // it does (it is the end that can act on it at the cut) is asked when
    // the chooser reaches it (askOffer).
    // Tried lowest display order first, the first listed on a tie: each
    // offer is inserted at its place as it is laid out, after every offer
    // of the same order or lower (a stable insertion sort, without the
    // buffer a stable sort takes: a copy offers a few messages at most).
    // Leaving out the instances that do not act on their messages
    // afterwards leaves the others in this order. Only the two numbers
    // are moved along: every other member of a new offer is at its
    // default, as emplace_back made it, so moving whole offers would
    // only read back what was just written.
    // When every element next is a message, none is asked its kind; when
    // every instance was read from its own slot on the lifelines as they
    // are, the chart has each instance with an element next.
    const bool onlyMessages = copy.HeldNextKinds() == clsLSCCopy::KindBit(LSCKind::Message);
    const bool everyLine = copy.HeldNextFromSlots();
    for (int n = 1; n <= instances; ++n) {
        const auto& ahead = next[static_cast<std::size_t>(n - 1)];
        if (!ahead || (!onlyMessages && ahead->Kind() != LSCKind::Message) || (!everyLine && !chart->InstancePtr(n)))
            continue;
        const int order = ahead->DisplayOrder();
        // Walked by address: the list's length is not worked out again.
        clsLSCCopy::Offer* at = &offers.emplace_back();
        for (const clsLSCCopy::Offer* first = offers.data(); at != first && at[-1].order > order; --at) {
            at->instance = at[-1].instance;
            at->order = at[-1].order;
        }
        at->instance = n;
        at->order = order;
    }
    return offers;
}

void utlLSCExecHandler::SuperStep(const bool& manual)
{
    ++m_superSteps;
    mgrClockMgr& clock = Singletons::Get<mgrClockMgr>();
    clock.StopTimer();
    Singletons::Get<mgrStatisticsMgr>().BeginSuperStep();
    m_stopRequested = false;
    m_localIterations = 0;
    m_symbolicCharts = SymbolicCharts{};
    struct Running {
        bool& flag;
        bool before;
        ~Running() { flag = before; }
    } running{m_inSuperStep, m_inSuperStep};
    m_inSuperStep = true;
    // The reaction's steps and walks hold copies' charts and cuts: no copy
    // leaves its shared chart but where the poll between steps lets events
    // run (BetweenSteps).
    const clsRunningCopies::StepUnderway underway;
    // The windows of the whole reaction are tiled once, at its end.
    utlExecUtils::WindowBatch windows(m_execUtils);
    const clsOptions& options = Singletons::Get<mgrOptionsMgr>().Options();
    int steps = 0;
    while (true) {
        bool changed = true;
        while (changed && !m_stopRequested) {
            // The local steps, then the conditions.
            changed = localSteps().SettleLocalSteps(manual);
            changed = BindSymbolicInstances(manual) || changed;
            changed = CheckForbiddenConditions(manual) || changed;
        }
        if (m_betweenSteps)
            m_betweenSteps();
        if (m_stopRequested)
            break;
        std::shared_ptr<repMessage> next;
        int evnt = 0;
        ChooseStep(next, evnt, 0);
        if (!next && options.ViolatePrecharts())
            ChooseStep(next, evnt, 1);
        if (!next && options.ViolateColdCuts())
            ChooseStep(next, evnt, 2);
        // The chosen event's keys go with it to its step, unless the clock
        // ticks in between. They are handed over where the choice keeps them,
        // without a copy: the step reads them at its start (the answer it
        // reads later, too), and the next choice drops them.
        if (!next)
            break;
        if (steps >= m_stepBound) {
            if (m_execUtils)
                m_execUtils->TileOwedWindows();
            ChartWindows::ShowNow();
            Prompts::Get().MessageBox(StepBoundWarning(), MsgButtons::Ok, MsgIcon::Warning, QString());
            break;
        }
        // A chosen tick of the clock advances the model time first.
        repRepository& repository = Singletons::Get<repRepository>();
        // Read in place: the chosen message holds its chart, which holds the
        // sender, and the repository holds its clock.
        const repInstance* from = next->FromInstPtr();
        const std::shared_ptr<repClock>& clockObject = repository.Clock();
        bool ticked = false;
        // The repository's clock (made by Clock alone, as a repClock) has
        // the fixed Clock ID, and an instance's object ID is that text
        // exactly when it names the fixed Clock: asked of the ID as the
        // instance keeps it, without copies of the texts.
        if (const repProperty* property = next->ToPropertyPtr();
            property && from && clockObject && from->FixedAppObject() == FixedObject::Clock) {
            const auto first = clockObject->AppProperty(1);
            if (first && first->ID() == property->ID()) {
                clock.ClockTick(false);
                ticked = true;
            }
        }
        // The chosen message is not read here after its step: its share
        // goes to the step's record. A tick hands its step no keys, and the
        // step looks for its copy by the chart that holds it: never a
        // shared chart, whose copies offer no tick (a concrete clock
        // lifeline is external, and a symbolic one makes its chart no
        // plain one).
        step(next, evnt, manual, ticked ? nullptr : &m_chosen, true);
        ++steps;
    }
    m_stopRequested = false;
    clock.StartTimer();
}

} // namespace korrin
