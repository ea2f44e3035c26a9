#include "utlLSCMonitorHandler.h"

#include "CopyShow.h"
#include "clsLSCCopy.h"
#include "clsLSCCut.h"
#include "clsRunningCopies.h"
#include "clsVarBindings.h"
#include "utlCutHandler.h"
#include "utlExecUtils.h"
#include "utlForbiddenHandler.h"
#include "utlLSCExecHandler.h"
#include "utlLSCHandler.h"
#include "utlLocalStepHandler.h"
#include "utlLoopExecHandler.h"

#include "application/IAppObject.h"
#include "model/ElementKinds.h"
#include "model/repCondition.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repSubChartEnd.h"
#include "model/repSubLSC.h"
#include "model/repVariable.h"

namespace korrin {

namespace {

constexpr int kSendEvent = Code(MessageEvent::Send);
constexpr int kOpenTraced = 3;
constexpr int kDiscarded = 1;
constexpr int kViolatedHot = 5;

ExecMark markModeOf(int evnt)
{
    return evnt == kSendEvent ? ExecMark::NextStep : ExecMark::Received;
}

bool hasSymbolicInstance(const repMessage& m)
{
    const auto from = m.FromInst();
    const auto to = m.ToInst();
    return (from && from->Symbolic()) || (to && to->Symbolic());
}

bool isAskedLoop(const std::shared_ptr<repSubLSC>& construct)
{
    return construct && construct->Kind() == LSCKind::SubChart && construct->LoopTimes() == QLatin1String("?");
}

// The same message in another copy's chart (by element ID).
std::shared_ptr<repMessage> sameMessageIn(const clsLSCCopy& copy, const repMessage& m)
{
    return copy.LSC() ? std::dynamic_pointer_cast<repMessage>(copy.LSC()->GetElemByID(m.ID())) : nullptr;
}

bool waitsAtInterruptedEnd(const clsLSCCopy& copy, const repCondition& condition)
{
    const auto sub = condition.ForbiddenSubchart();
    if (!sub || copy.Loops().Of(*sub).isActive || !sub->ChartEnd() || !copy.Cut())
        return false;
    const auto first = sub->Participant(1);
    return first
        && utlLocalStepHandler::NextElement(*copy.Cut(), *first) == std::static_pointer_cast<ILSCElement>(sub->ChartEnd());
}

} // namespace

utlLSCMonitorHandler::utlLSCMonitorHandler() : m_cutHandler(std::make_unique<utlCutHandler>()) {}

utlLSCMonitorHandler::~utlLSCMonitorHandler() = default;

utlLSCMonitorHandler::OneCopyPerChart::OneCopyPerChart(utlLSCMonitorHandler& monitor, bool active)
    : m_monitor(monitor), m_active(active && !monitor.m_oneCopyPerChart)
{
    if (!m_active)
        return;
    m_monitor.m_oneCopyPerChart = true;
    m_monitor.m_chartsFollowed.clear();
}

utlLSCMonitorHandler::OneCopyPerChart::~OneCopyPerChart()
{
    if (!m_active)
        return;
    m_monitor.m_oneCopyPerChart = false;
    m_monitor.m_chartsFollowed.clear();
}

void utlLSCMonitorHandler::SetExecUtils(utlExecUtils* utils)
{
    m_execUtils = utils;
    m_registry = utils ? utils->RunningCopies() : nullptr;
}

clsRunningCopies* utlLSCMonitorHandler::registry() const
{
    return m_registry;
}

int utlLSCMonitorHandler::placeOf(const clsLSCCopy& copy) const
{
    for (int i = 1; i <= m_registry->TracedCopies(); ++i) {
        if (m_registry->TracedCopy(i).get() == &copy)
            return i;
    }
    return 0;
}

void utlLSCMonitorHandler::removeCopy(const std::shared_ptr<clsLSCCopy>& copy, int& walk)
{
    const int place = placeOf(*copy);
    if (place == 0)
        return;
    m_registry->RemoveTracedCopy(*copy);
    if (place <= walk)
        --walk;
}

void utlLSCMonitorHandler::closeCopy(const std::shared_ptr<clsLSCCopy>& copy, int& walk, int state,
                                     const QString& text, ILSCElement* mark, ExecMark markMode, int centreEvnt)
{
    removeCopy(copy, walk);
    localSteps().ShowClosedCopy(*copy, state, text, mark, markMode, centreEvnt);
}

bool utlLSCMonitorHandler::splitBoundCopy(std::shared_ptr<clsLSCCopy>& current, std::shared_ptr<repMessage>& m,
                                          const repMessage& event, const bool& manual, int& walk)
{
    const QString id = m_registry->NewCopyLSCID();
    if (id.isEmpty())
        return false;
    auto clone = current->Clone(id);
    if (!clone || !clone->LSC())
        return false;
    clone->SetMode(clsLSCCopy::kTraced);
    CopyShow(m_execUtils, clone->LSC().get()).State(kOpenTraced);
    m_registry->AddTracedCopy(clone);
    m_execUtils->OpenChart(clone->LSC());
    auto cloned = sameMessageIn(*clone, *m);
    if (!cloned) {
        m_registry->RemoveTracedCopy(*clone);
        return false;
    }
    // Split off during this walk: the same event does not handle it again.
    clone->SetVisited(true);

    const std::shared_ptr<repInstance> sides[2][2] = {{cloned->FromInst(), m->FromInst()},
                                                      {cloned->ToInst(), m->ToInst()}};
    const std::shared_ptr<IAppObject> objects[2] = {utlLocalStepHandler::ObjectOf(event.FromInst()),
                                                    utlLocalStepHandler::ObjectOf(event.ToInst())};
    for (int side = 0; side < 2; ++side) {
        const auto& own = sides[side][0];
        const auto& parent = sides[side][1];
        const auto& object = objects[side];
        if (!own || !own->Symbolic() || !object)
            continue;
        if (manual) {
            const CopyShow show(m_execUtils, clone->LSC().get());
            show.Mark(*own, ExecMark::NextStep);
            show.Updated();
            m_execUtils->ShowModalessMsgBox(QStringLiteral("Before binding with ") + object->strName()
                                            + QStringLiteral("..."));
            show.Mark(*own, ExecMark::Rest);
        }
        utlLSCExecHandler::BindInstance(*clone->LSC(), *own, object);
        if (parent)
            parent->AddForbiddenObject(object);
    }

    // The parent waits for the other objects of the class, unless none is
    // left for one of its instances.
    std::shared_ptr<repInstance> exhausted;
    if (const auto from = m->FromInst(); from && from->Symbolic() && from->IsTotallyForbidden())
        exhausted = from;
    else if (const auto to = m->ToInst(); to && to->Symbolic() && to->IsTotallyForbidden())
        exhausted = to;
    if (exhausted) {
        const auto parentCopy = current;
        removeCopy(parentCopy, walk);
        if (m_execUtils->ShowCharts() && parentCopy->LSC()) {
            const CopyShow show(m_execUtils, parentCopy->LSC().get());
            show.Mark(*exhausted, ExecMark::NextStep);
            show.State(kDiscarded);
            show.Updated();
            m_execUtils->CloseChart(parentCopy->LSC(), QStringLiteral("Instance cannot be bound anymore."));
        }
    }
    current = clone;
    m = cloned;
    return true;
}

void utlLSCMonitorHandler::forbiddenMessageHit(const std::shared_ptr<clsLSCCopy>& copy,
                                               const std::shared_ptr<repMessage>& f, int evnt, const bool& manual,
                                               int& walk)
{
    const ExecMark markMode = markModeOf(evnt);
    const QString name = copy->Name();
    if (f->Temperature() != Temperature::Hot) {
        if (f->ForbiddenScope() == ForbiddenScope::SubChart) {
            m_execUtils->InterruptSubchart(*copy, *f, markMode,
                                           QStringLiteral("Subchart interrupted with a cold forbidden message."), manual);
            return;
        }
        closeCopy(copy, walk, kDiscarded,
                  QStringLiteral("Traced chart ") + name + QStringLiteral(" was interrupted by a forbidden message!!!"),
                  f.get(), markMode, evnt);
        return;
    }
    closeCopy(copy, walk, kViolatedHot,
              QStringLiteral("Traced chart ") + name + QStringLiteral(" was violated by a HOT forbidden message!!!"),
              f.get(), markMode, evnt);
}

void utlLSCMonitorHandler::strictViolation(std::shared_ptr<clsLSCCopy> current, const repMessage& event, int evnt,
                                           clsVarBindings& bindings, const bool& manual, int& walk)
{
    const auto chart = current->LSC();
    const auto found = m_execUtils->FindUnifiableMsg(*chart, event, evnt, &bindings, current->InitialCut(), false, 2);
    if (found.empty())
        return;
    auto m = std::dynamic_pointer_cast<repMessage>(found.front());
    if (!m || utlLocalStepHandler::ExcludesEventObjects(*m, event))
        return;
    if (hasSymbolicInstance(*m) && !splitBoundCopy(current, m, event, manual, walk))
        return;
    const auto violated = current->LSC();
    const bool hot = current->Cut()->Temperature() == Temperature::Hot && violated->Mode() == repLSC::kUniversal;
    const QString text = QStringLiteral("Traced chart ") + current->Name()
        + (hot ? QStringLiteral(" was violated while being in a HOT cut!!!") : QStringLiteral(" was violated."));
    closeCopy(current, walk, hot ? kViolatedHot : kDiscarded, text, m.get(), markModeOf(evnt), evnt);
}

void utlLSCMonitorHandler::openTracedCopies(const repMessage& event, int evnt, clsVarBindings& bindings,
                                            std::vector<Advance>& advanced)
{
    // Only the traced charts that hold a message like the event can start
    // with it (the index is kept with the registry's lists).
    for (const int r : m_registry->RegistIndex().Candidates(event)) {
        const auto traced = m_registry->RegistLSC(r);
        if (!traced)
            continue;
        if (m_oneCopyPerChart && m_chartsFollowed.count(traced->ID()) > 0)
            continue;
        auto records = m_execUtils->MinimalMsgInChart(*traced, event, evnt, &bindings);
        for (auto& record : records) {
            const auto started = utlLocalStepHandler::StartCopy(record, *m_registry);
            if (started.exhausted)
                break;
            const auto copy = started.copy;
            if (!copy)
                continue;
            auto m = std::dynamic_pointer_cast<repMessage>(copy->LSC()->GetElemByID(started.messageID));
            if (!m)
                continue;
            const CopyShow show(m_execUtils, copy->LSC().get());
            show.Mark(*m, ExecMark::NextStep);
            bindings.UnifyMessages(&event, m.get(), 1);
            copy->SetMode(clsLSCCopy::kTraced);
            show.State(kOpenTraced);
            m_registry->AddTracedCopy(copy);
            // The chart's loops show the copy's loop state where a window
            // can show the chart.
            copy->Loops().SetShown(show.Shown());
            m_execUtils->OpenChart(copy->LSC());
            // The first message binds its symbolic instances at once: no
            // unbound copy is left behind.
            if (const auto from = m->FromInst(); from && from->Symbolic())
                utlLSCExecHandler::BindInstance(*copy->LSC(), *from, utlLocalStepHandler::ObjectOf(event.FromInst()));
            if (const auto to = m->ToInst(); to && to->Symbolic())
                utlLSCExecHandler::BindInstance(*copy->LSC(), *to, utlLocalStepHandler::ObjectOf(event.ToInst()));
            bool boundZero = false;
            utlLoopExecHandler(m_execUtils).FillSurroundingLoops(*m, boundZero, true, &copy->Loops());
            advanced.push_back({copy, m, evnt});
            if (m->BreakPoint())
                m_execUtils->SwitchToStepMode();
            if (m_oneCopyPerChart) {
                m_chartsFollowed.insert(traced->ID());
                break;
            }
        }
    }
}

void utlLSCMonitorHandler::MonitorEvent(const repMessage& event, int evnt, const bool& manual, bool reflect)
{
    if (!m_execUtils || !m_registry)
        return;
    // Without traced charts and traced copies no copy is walked, opened,
    // drawn or settled: what remains of the event below is its own free
    // variables, asked and set, and the settling's counts started over.
    // (Every step asks this, so the walk is a call of its own.)
    if (!reflect && m_registry->TracedCopies() == 0 && m_registry->RegistLSCs() == 0) {
        // A message with a bound variable of its own has nothing to ask
        // (the step mostly bound it): no bindings are made for it.
        const std::shared_ptr<repVariable>& own = event.VariableRef();
        if (!own || !own->IsBound()) {
            clsVarBindings bindings;
            bindings.AssignFreeVariables(event);
            bindings.ApplyUnifierOnSymTab();
            bindings.Clean();
        }
        m_localIterations = 0;
        m_settlingStopped = false;
        return;
    }
    followEvent(event, evnt, manual, reflect);
}

void utlLSCMonitorHandler::followEvent(const repMessage& event, int evnt, const bool& manual, bool reflect)
{
    if (reflect)
        m_execUtils->ReflectMsgInApp(event, evnt, true);

    for (int c = 1; c <= m_registry->TracedCopies(); ++c)
        m_registry->TracedCopy(c)->SetVisited(false);

    clsVarBindings bindings;
    std::vector<Advance> advanced;
    // The search for candidates below matches by structure alone (values
    // are not compared): the event's value must not leave a chart out.
    // Without traced copies neither the compiled charts nor the event's
    // keys are asked (the walk below finds no copy).
    const clsChartKeys* keys = nullptr;
    clsChartKeys::Event keyed;
    if (m_registry->TracedCopies() > 0) {
        keys = &m_registry->ChartKeys();
        keyed = keys->EventOf(event);
    }
    keyed.value = clsChartKeys::kAny;
    int i = 1;
    while (i <= m_registry->TracedCopies()) {
        // A traced copy whose compiled chart shows that the event cannot
        // concern it is passed over: the search for candidates returns
        // nothing before touching the bindings when the chart lacks a
        // lifeline for the event's sender or receiver (MayUnify; symbolic
        // lifelines always count) and meets only messages on the searched
        // lifeline whose receiver is the event's, of its shape and member
        // (MayHaveMessage), so nothing advances; without forbidden messages
        // the forbidden search finds none and records nothing; the strict
        // test searches the same way and finds nothing.
        if (const clsLSCCopy* each = m_registry->TracedCopyAt(i)) {
            const int index = m_registry->ChartKeysIndex(*each);
            if (index >= 0 && !keys->At(index).forbiddenMsgs
                && !(keys->MayUnify(index, keyed) && keys->MayHaveMessage(index, keyed, evnt))) {
                ++i;
                continue;
            }
        }
        const auto walked = m_registry->TracedCopy(i);
        if (walked->Visited()) {
            ++i;
            continue;
        }
        const auto chart = walked->LSC();
        // Candidates: the messages of the whole chart that the event's
        // objects, property or method match, kept when the copy can take
        // them next (tried from the last to the first).
        clsLSCCut initial;
        initial.SetInitialCut(*chart);
        auto candidates = m_execUtils->FindUnifiableMsg(*chart, event, evnt, &bindings, initial, false, 3);
        for (auto k = candidates.size(); k-- > 0;) {
            const auto m = std::dynamic_pointer_cast<repMessage>(candidates[k]);
            std::shared_ptr<clsLSCCut> reached;
            bool success = false;
            if (m)
                m_cutHandler->GetNextCut(&bindings, walked->Cut(), *m, evnt, reached, success, &walked->Loops(),
                                         CopyShow(m_execUtils, walked->LSC().get()).Shown());
            if (!success)
                candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(k));
        }

        auto current = walked;
        bool advancedAny = false;
        for (const auto& elem : candidates) {
            auto m = std::dynamic_pointer_cast<repMessage>(elem);
            if (m && current != walked)
                m = sameMessageIn(*current, *m);
            if (!m)
                continue;
            if (utlLocalStepHandler::ExcludesEventObjects(*m, event))
                continue;
            if (hasSymbolicInstance(*m) && !splitBoundCopy(current, m, event, manual, i))
                continue;
            std::shared_ptr<clsLSCCut> reached;
            bool success = false;
            m_cutHandler->GetNextCut(&bindings, current->Cut(), *m, evnt, reached, success, &current->Loops(),
                                     CopyShow(m_execUtils, current->LSC().get()).Shown());
            bool unified = false;
            if (success && reached) {
                if (isAskedLoop(m->OwnerSubLSC()))
                    utlLSCHandler::FreeMessageVariablesIfFirstInLoop(*m);
                unified = bindings.UnifyMessages(&event, m.get(), 1);
            }
            if (success && reached && unified) {
                current->SetCut(reached);
                current->LSC()->NotifyLSCUpdated();
                // The report of a loop to run no iteration is not acted on.
                bool boundZero = false;
                utlLoopExecHandler(m_execUtils).FillSurroundingLoops(*m, boundZero, true, &current->Loops());
                advanced.push_back({current, m, evnt});
                const CopyShow show(m_execUtils, current->LSC().get());
                show.Mark(*m, markModeOf(evnt));
                show.Updated();
                if (m->BreakPoint())
                    m_execUtils->SwitchToStepMode();
                advancedAny = true;
            }
            current->SetVisited(true);
        }

        if (!advancedAny && placeOf(*current) != 0) {
            if (const auto f = utlForbiddenHandler::FindForbiddenMsg(*current->LSC(), event, bindings, *current->Cut()))
                forbiddenMessageHit(current, f, evnt, manual, i);
            else if (current->LSC()->IsStrict())
                strictViolation(current, event, evnt, bindings, manual, i);
        }
        ++i;
    }

    // Without traced charts no copy can start.
    if (evnt == kSendEvent && m_registry->RegistLSCs() > 0)
        openTracedCopies(event, evnt, bindings, advanced);

    bindings.AssignFreeVariables(event);
    bindings.ApplyUnifierOnSymTab();
    bindings.Clean();

    const bool methodCall = reflect && event.MethodInfo();
    if (methodCall && m_drawCall)
        m_drawCall(event, evnt);
    if (manual) {
        for (const Advance& a : advanced)
            m_execUtils->CenterMessage(*a.msg, a.evnt);
        if (!advanced.empty())
            m_execUtils->ShowModalessMsgBox(QStringLiteral("The step will affect traced charts now."));
    }
    if (methodCall && m_clearCall)
        m_clearCall(event, evnt);

    // A copy closed meanwhile (its bound copy exhausted it) stays closed.
    if (!advanced.empty()) {
        utlLocalStepHandler traced = localSteps();
        for (const Advance& a : advanced)
            traced.PassMatchedMessage(a.copy, *a.msg);
    }

    SettleTracedCopies(manual);
}

void utlLSCMonitorHandler::SettleTracedCopies(const bool& manual)
{
    m_localIterations = 0;
    m_settlingStopped = false;
    // Without traced copies each walk finds nothing to change.
    if (!m_registry || m_registry->TracedCopies() == 0)
        return;
    bool changed = true;
    while (changed && !m_settlingStopped) {
        const bool stepped = AdvanceTracedLocalSteps(manual);
        const bool propagated = PropagateTracedConditions(manual);
        const bool forbidden = CheckForbiddenConditions(manual);
        changed = stepped || propagated || forbidden;
    }
}

utlLocalStepHandler utlLSCMonitorHandler::localSteps()
{
    return utlLocalStepHandler(m_execUtils, m_registry, utlLocalStepHandler::Copies::Traced, m_localIterations,
                               m_settlingStopped);
}

bool utlLSCMonitorHandler::AdvanceTracedLocalSteps(const bool& manual)
{
    return localSteps().AdvanceLocalSteps(manual);
}

bool utlLSCMonitorHandler::PropagateTracedConditions(const bool& manual)
{
    return localSteps().PropagateConditions(manual);
}

bool utlLSCMonitorHandler::CheckForbiddenConditions(const bool& manual)
{
    if (!m_registry)
        return false;
    bool found = false;
    int i = 1;
    while (i <= m_registry->TracedCopies()) {
        const auto copy = m_registry->TracedCopy(i);
        const auto chart = copy->LSC();
        const auto c = utlForbiddenHandler::FindForbiddenCond(*chart, *copy->Cut());
        const bool cold = c && c->Temperature() != Temperature::Hot;
        // A subchart this condition already interrupted, where the copy
        // waits at the end marker (an asked loop's end is passed only by an
        // event), is no news: reporting it again would settle for ever.
        if (cold && c->ForbiddenScope() == ForbiddenScope::SubChart && waitsAtInterruptedEnd(*copy, *c)) {
            ++i;
            continue;
        }
        if (c) {
            found = true;
            const QString name = copy->Name();
            if (cold && c->ForbiddenScope() == ForbiddenScope::SubChart)
                m_execUtils->InterruptSubchart(
                    *copy, *c, ExecMark::NextStep, QStringLiteral("Subchart interrupted by a cold forbidden condition."), manual);
            else if (chart->Mode() == repLSC::kExistential || cold)
                closeCopy(copy, i, kDiscarded,
                          QStringLiteral("Traced chart ") + name
                              + QStringLiteral(" was interrupted by a forbidden condition."),
                          c.get(), ExecMark::NextStep, 0);
            else
                closeCopy(copy, i, kViolatedHot,
                          QStringLiteral("Universal chart ") + name
                              + QStringLiteral(" was violated by a HOT forbidden condition!!!"),
                          c.get(), ExecMark::NextStep, 0);
        }
        ++i;
    }
    return found;
}

} // namespace korrin
