// The step engine: copies opened by an event, split off for symbolic
// lifelines, bound, and closed by violations.
#include "utlLSCExecHandler.h"
#include "utlLSCExecHandlerInline.h"

#include "CopyShow.h"
#include "LentVector.h"
#include "clsLSCCopy.h"
#include "clsLSCCut.h"
#include "clsRunningCopies.h"
#include "clsVarBindings.h"
#include "model/utlConditionHandler.h"
#include "utlExecUtils.h"
#include "utlLocalStepHandler.h"
#include "utlLoopExecHandler.h"

#include "application/IAppObject.h"
#include "application/repApplication.h"
#include "application/repClass.h"
#include "application/repGUIObject.h"
#include "application/repInternalObject.h"
#include "core/Singletons.h"
#include "model/ElementKinds.h"
#include "model/repCondition.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repRepository.h"

namespace korrin {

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

void utlLSCExecHandler::closeUnbindable(const std::shared_ptr<clsLSCCopy>& copy, repInstance& instance)
{
    copies()->RemoveCopy(*copy);
    if (m_execUtils->ShowCharts() && copy->LSC()) {
        const CopyShow show(m_execUtils, copy->LSC().get());
        show.Mark(instance, ExecMark::NextStep);
        show.State(1);
        show.Updated();
        m_execUtils->CloseChart(copy->LSC(), QStringLiteral("Instance cannot be bound anymore."));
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
    if (exhausted)
        closeUnbindable(copy, *exhausted);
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

void utlLSCExecHandler::openStartedCopies(clsRunningCopies* registry, const repMessage& event, int evnt,
                                          clsVarBindings& context, std::vector<Advance>& advances,
                                          bool& stepModeSwitched, const bool& manual)
{
    // As the step's own: the first breakpoint met switches to step mode.
    auto breakPointAt = [&](const repMessage& m) {
        if (m.BreakPoint() && !stepModeSwitched) {
            stepModeSwitched = true;
            m_execUtils->SwitchToStepMode();
        }
    };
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
        index->Candidates(event, startable);
    else
        startableCharts(*registry, event, startable);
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
        m_execUtils->ListedStartsInChart(univ, event, evnt, &context, fromStart ? start : nullptr, records);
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
            bindMessageInstances(opened, *m, event, manual);
            CopyShow(m_execUtils, &opened).Mark(*m, ExecMark::MatchedSend);
            context.UnifyMessages(&event, m.get(), 1);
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
            if (!inst || !inst->Symbolic())
                continue;
            if (!inst->BindingCondition() || !utlConditionHandler::IsBound(*inst->BindingCondition())) {
                // A lifeline no object is left for (its class has none, or
                // each is excluded or has a lifeline of its own in the
                // chart) can never be bound: the copy could never go past
                // it, and closes as a source copy whose last object a clone
                // took does.
                if (inst->IsTotallyForbidden()) {
                    closeUnbindable(copy, *inst);
                    closed = changed = true;
                }
                continue;
            }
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

} // namespace korrin
