#include "utlExecUtils.h"

#include "CopyShow.h"
#include "clsLSCCopy.h"
#include "clsLSCCut.h"
#include "clsRunningCopies.h"
#include "clsVarBindings.h"
#include "utlCutHandler.h"
#include "diagram/GrpLSC.h"
#include "model/ChartSpares.h"
#include "model/ElementKinds.h"
#include "model/IBreakPoint.h"
#include "model/ILSCElement.h"
#include "model/repInstLocation.h"
#include "model/repVariable.h"
#include "application/IAppObject.h"
#include "application/repClass.h"
#include "application/repApplication.h"
#include "application/repGUIObject.h"
#include "application/repInternalObject.h"
#include "application/repProperty.h"
#include "application/utlAppMgrUtils.h"
#include "model/repAssignment.h"
#include "model/repCondition.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repRepository.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace korrin {

namespace {

// The lifeline whose application object a played message concerns; the
// message's chart holds it (no share is taken).
const repInstance* reflectedLifeline(const repMessage& msg, int evnt)
{
    const repInstance* from = msg.FromInstPtr();
    const repInstance* to = msg.ToInstPtr();
    if (!from || !to)
        return nullptr;
    if (repRepository::IsUserOrEnv(from->FixedAppObject()))
        return to;
    if (repRepository::IsUserOrEnv(to->FixedAppObject()))
        return from;
    return evnt == Code(MessageEvent::Send) ? from : to;
}

// Lets pending window events run, so the application and the diagrams
// repaint; user input waits, so no click re-enters the engine.
void letEventsRun()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The chart's instances that stand for the event's object on one side: its
// concrete instance, else the symbolic instances of the object's class. The
// concrete one is held in place (most searches find it and need no list).
// The chart holds them all while a search reads them: no shares are taken.
struct EventLifelines {
    const repInstance* concrete = nullptr;
    std::vector<const repInstance*> symbolic;

    bool empty() const { return !concrete && symbolic.empty(); }
    std::size_t size() const { return concrete ? 1 : symbolic.size(); }
    const repInstance& at(std::size_t k) const { return concrete ? *concrete : *symbolic[k]; }
};

void eventLifelines(const repLSC& lsc, const repInstance* eventInst, EventLifelines& found, int known)
{
    if (!eventInst)
        return;
    // The lifeline the caller names, when it stands for the object, is the
    // only one that does: the search below would find it alone.
    if (known > 0) {
        const repInstance* inst = lsc.InstancePtr(known);
        if (inst && !inst->Symbolic() && SameText(inst->AppObjectIDText(), eventInst->AppObjectIDText())) {
            found.concrete = inst;
            return;
        }
    }
    if (const repInstance* inst = lsc.ConcreteInstanceOf(eventInst->AppObjectIDText())) {
        found.concrete = inst;
        return;
    }
    if (!lsc.HasSymbolicInstances())
        return;
    const auto object = eventInst->AppObject();
    const auto cls = object ? object->Class() : nullptr;
    if (!cls)
        return;
    // A symbolic instance names its class by its object's class or, as the
    // unifier reads it, by its own object ID.
    for (int i = 1; i <= lsc.Instances(); ++i) {
        auto inst = lsc.Instance(i);
        if (!inst || !inst->Symbolic())
            continue;
        const auto instClass = inst->ObjectClass();
        if (inst->AppObjectID() == cls->ID() || (instClass && instClass->ID() == cls->ID()))
            found.symbolic.push_back(inst.get());
    }
}

// The location of the lifeline numbered `order`, or null; read in place
// (the lifeline holds it).
const repInstLocation* lifelineLocationByOrder(const repInstance& inst, int order)
{
    // A lifeline's locations are numbered by their place on it.
    if (const repInstLocation* loc = inst.LocationRef(order).get(); loc && loc->Order() == order)
        return loc;
    for (int i = 1; i <= inst.Locations(); ++i) {
        const repInstLocation* loc = inst.LocationRef(i).get();
        if (loc && loc->Order() == order)
            return loc;
    }
    return nullptr;
}

} // namespace

// ---------------------------------------------------------------------------
// utlExecUtils

utlExecUtils::utlExecUtils()
    : m_cutHandler(std::make_unique<utlCutHandler>())
{
}

utlExecUtils::~utlExecUtils()
{
    // The spare copies of the charts played go with play-out.
    ChartSpares::DropAll();
}

const QString& utlExecUtils::TemporaryChartID(bool* numberFree) const
{
    if (numberFree)
        *numberFree = true;
    if (m_runningCopies) {
        // Handed out as it is, without a copy of the text.
        const QString& id = m_runningCopies->NewCopyLSCID();
        if (!id.isEmpty())
            return id;
        if (numberFree)
            *numberFree = false;
    }
    static const QString first = repRepository::RepIndex(elem_type::kChart, clsRunningCopies::kFirstCopyChart);
    return first;
}

std::vector<std::shared_ptr<ILSCElement>> utlExecUtils::FindUnifiableMsg(const repLSC& lsc, const repMessage& msg,
                                                                         int evnt, const clsVarBindings* context,
                                                                         const clsLSCCut& cut, bool cutOnly,
                                                                         int unificationPolicy)
{
    std::vector<std::shared_ptr<ILSCElement>> result;
    FindUnifiableMsg(lsc, msg, evnt, context, cut, cutOnly, unificationPolicy, result);
    return result;
}

namespace {

// A message found, kept as the list keeps them: a share, or its address.
void keepFound(std::vector<std::shared_ptr<ILSCElement>>& result, const repInstLocation& loc, const ILSCElement*)
{
    result.push_back(loc.LSCElem());
}

void keepFound(std::vector<const ILSCElement*>& result, const repInstLocation&, const ILSCElement* elem)
{
    result.push_back(elem);
}

} // namespace

bool utlExecUtils::FindUnifiableMsg(const repLSC& lsc, const repMessage& msg, int evnt,
                                    const clsVarBindings* context, const clsLSCCut& cut, bool cutOnly,
                                    int unificationPolicy, std::vector<std::shared_ptr<ILSCElement>>& result,
                                    clsVarBindings* unified, const KnownLifelines& known)
{
    return findUnifiable(lsc, msg, evnt, context, cut, cutOnly, unificationPolicy, result, unified, known);
}

bool utlExecUtils::FindUnifiableMsg(const repLSC& lsc, const repMessage& msg, int evnt,
                                    const clsVarBindings* context, const clsLSCCut& cut, bool cutOnly,
                                    int unificationPolicy, std::vector<const ILSCElement*>& result,
                                    clsVarBindings* unified, const KnownLifelines& known)
{
    return findUnifiable(lsc, msg, evnt, context, cut, cutOnly, unificationPolicy, result, unified, known);
}

template <class Found>
bool utlExecUtils::findUnifiable(const repLSC& lsc, const repMessage& msg, int evnt, const clsVarBindings* context,
                                 const clsLSCCut& cut, bool cutOnly, int unificationPolicy, Found& result,
                                 clsVarBindings* unified, const KnownLifelines& known)
{
    result.clear();
    EventLifelines senders;
    eventLifelines(lsc, msg.FromInstPtr(), senders, known.sender);
    // Most charts lack the event's sender: no need to look for its receiver.
    if (senders.empty())
        return false;
    EventLifelines receivers;
    eventLifelines(lsc, msg.ToInstPtr(), receivers, known.receiver);
    if (receivers.empty())
        return false;
    // Whether `unified` holds the clone of the one message found. Only a
    // unification that evaluates no function term is known to come out the
    // same when made again.
    bool handedOver = false;
    const bool mayHandOver = unified && !msg.FuncInfoPtr() && !msg.MethodInfoPtr();
    const repInstance* requiredReceiver = receivers.concrete;
    const EventLifelines& searched = evnt == Code(MessageEvent::Send) ? senders : receivers;
    // Whether the event is synchronous, asked once and only when needed.
    int synchronous = -1;
    // The chart, its lifelines and the cut hold every location and element
    // met while the search reads them: only a message found is taken a
    // share of.
    for (std::size_t k = 0; k < searched.size(); ++k) {
        const repInstance& inst = searched.at(k);
        const repInstLocation* loc = nullptr;
        const repInstLocation* last = nullptr;
        if (cutOnly) {
            // The current and the next location from one lookup of the slot.
            cut.GetInstanceLocations(inst, loc, last);
        } else {
            loc = cut.GetInstanceLocation(inst).get();
            if (loc && inst.Locations() > 0)
                last = inst.LocationRef(inst.Locations()).get();
        }
        if (!loc || !last)
            continue;
        // The lifeline's own bindings, made when its first candidate is
        // unified (most lifelines meet none): the kept ones made again
        // from the context, or a clone while another search holds them.
        // They are emptied when the lifeline is done, so they keep no
        // variable alive.
        clsVarBindings* bindings = nullptr;
        std::unique_ptr<clsVarBindings> own;
        // The candidates unified on the lifeline's bindings, and the count
        // when the last message found on it was kept when it may be handed
        // over (0: none).
        int tries = 0;
        int keptAt = 0;
        struct Hold {
            utlExecUtils* utils = nullptr;
            ~Hold()
            {
                if (utils) {
                    utils->m_searchBindings->Clean();
                    utils->m_searchBindingsHeld = false;
                }
            }
        } hold;
        while (loc && loc->Order() < last->Order()) {
            loc = lifelineLocationByOrder(inst, loc->Order() + 1);
            if (!loc)
                break;
            const ILSCElement* elem = loc->LSCElemPtr();
            if (!elem || elem->Kind() != LSCKind::Message)
                continue;
            // Only a message answers the kind Message.
            const auto* chartMsg = static_cast<const repMessage*>(elem);
            const repInstance* receiver = chartMsg->ToInstPtr();
            if (requiredReceiver && (!receiver || receiver->ID() != requiredReceiver->ID()))
                continue;
            if (!bindings) {
                if (!m_searchBindingsHeld) {
                    if (!m_searchBindings)
                        m_searchBindings = std::make_unique<clsVarBindings>();
                    if (context)
                        m_searchBindings->AssignFrom(*context);
                    m_searchBindingsHeld = true;
                    hold.utils = this;
                    bindings = m_searchBindings.get();
                } else {
                    own = context ? context->Clone() : std::make_unique<clsVarBindings>();
                    bindings = own.get();
                }
            }
            ++tries;
            if (!bindings->UnifyMessages(&msg, chartMsg, unificationPolicy))
                continue;
            if (cutOnly) {
                if (synchronous < 0)
                    synchronous = msg.IsSynchronous() ? 1 : 0;
                if (synchronous) {
                    const repInstLocation* receiverNext = receiver ? cut.NextLocationOf(*receiver) : nullptr;
                    const repInstLocation* receiverLoc =
                        receiver ? receiver->ElementLocationRef(*chartMsg).get() : nullptr;
                    if (!receiverNext || !receiverLoc || receiverNext->Order() != receiverLoc->Order())
                        continue;
                }
            }
            // The element read above: the location still links it.
            keepFound(result, *loc, elem);
            keptAt = mayHandOver && tries == 1 && !chartMsg->FuncInfoPtr() && !chartMsg->MethodInfoPtr() ? tries : 0;
        }
        // The lifeline's bindings were made for the one message found when
        // it was the lifeline's first candidate and its last; a message
        // found on a later lifeline leaves the caller to unify them all.
        if (keptAt > 0 && keptAt == tries && result.size() == 1) {
            unified->Swap(*bindings);
            handedOver = true;
        } else if (result.size() > 1) {
            handedOver = false;
        }
    }
    return handedOver;
}

bool utlExecUtils::FindsItselfAlone(const repLSC& lsc, const repMessage& msg, int evnt, const clsLSCCut& cut,
                                    const KnownLifelines& known) const
{
    // Asked of the copy the event is a message of alone: the caller tells
    // that copy by the copy, not by its chart.
    if (known.sender <= 0 || known.receiver <= 0)
        return false;
    // The search takes a named concrete lifeline that stands for the
    // event's object as the only one: the message's own lifelines here (a
    // chart that does not hold the message has other lifelines).
    const repInstance* from = msg.FromInstPtr();
    const repInstance* to = msg.ToInstPtr();
    if (!from || !to || from->Symbolic() || to->Symbolic() || lsc.InstancePtr(known.sender) != from
        || lsc.InstancePtr(known.receiver) != to)
        return false;
    // The unifier matches the message with itself (equal lifelines, equal
    // shape) and then binds nothing for a plain label, for a property set
    // by the clock, and for a property whose variable is bound (its value
    // equals itself); a method call's or a function term's parameters, a
    // free variable's connection and a synchronous message's receiver are
    // left to the search.
    const repProperty* property = msg.ToPropertyPtr();
    if (property) {
        const repVariable* variable = msg.VariableRef().get();
        if (from->FixedAppObject() != FixedObject::Clock && !(variable && variable->IsBound()))
            return false;
    } else if (msg.MethodInfoPtr()) {
        return false;
    }
    // A synchronous message: a self message (its two ends, at hand, name
    // one lifeline) or one declared so, which here only its property can
    // declare (a method call has been left to the search above).
    if (from->SameIDText(*to) || (property && property->Synchronous()))
        return false;
    // The search walks the searched lifeline from the location after the
    // cut's to the next one: here that is one location, the message's.
    const repInstance& searched = evnt == Code(MessageEvent::Send) ? *from : *to;
    const repInstLocation* loc = nullptr;
    const repInstLocation* last = nullptr;
    cut.GetInstanceLocations(searched, loc, last);
    if (!loc || !last || last->Order() != loc->Order() + 1)
        return false;
    // Mostly the next location is the one at its own place on the lifeline.
    const repInstLocation* next = searched.LocationRef(last->Order()).get();
    if (next != last)
        next = lifelineLocationByOrder(searched, last->Order());
    return next && next->LSCElemPtr() == &msg;
}

void utlExecUtils::AdvanceCopyElem(clsLSCCopy& copy, const ILSCElement& elem, bool& manual, bool& finished)
{
    advanceCopy<false>(copy, elem, manual, finished);
}

void utlExecUtils::AdvanceCopyPastMessage(clsLSCCopy& copy, const repMessage& msg)
{
    bool manual = false;
    bool finished = false;
    advanceCopy<true>(copy, msg, manual, finished);
}

template <bool message>
void utlExecUtils::advanceCopy(clsLSCCopy& copy, const ILSCElement& elem, bool& manual, bool& finished)
{
    // Read through the copy, which the caller holds: only a copy that ends
    // takes a share of its chart, to keep it for its window.
    repLSC* chart = copy.ChartPtr();
    clsLSCCut* cut = copy.CutPtr();
    auto& marked = const_cast<ILSCElement&>(elem);
    // The marks and the redraws go to a chart a window can show.
    const CopyShow show(this, chart);
    // A message out of step mode is known to be one, and nothing stops it.
    const int kind = message ? int(LSCKind::Message) : elem.Kind();
    if constexpr (!message) {
        // Only a condition and an assignment stop at a breakpoint; the kind
        // settles the type (model/ElementCasts.h).
        const IBreakPoint* breakPoint = nullptr;
        if (kind == LSCKind::Condition)
            breakPoint = static_cast<const repCondition*>(&elem);
        else if (kind == LSCKind::Assignment)
            breakPoint = static_cast<const repAssignment*>(&elem);
        if (breakPoint && breakPoint->BreakSet()) {
            manual = true;
            if (m_stepModeSwitch)
                m_stepModeSwitch();
        }
        if (manual) {
            show.Mark(marked, ExecMark::NextStep);
            if (chart) {
                CenterElement(*chart, elem);
                show.Updated();
            }
            ShowModalessMsgBox(QStringLiteral("A step is to be taken"));
        }
    }
    finished = false;
    if (!cut)
        return;
    // Where the cut stands is read once, in the move's call; only a move to
    // the main chart asks again. The kind read above is the element's.
    const clsLSCCut::Ends ends = cut->AdvancePast(elem, kind);
    show.Mark(marked, ExecMark::Rest);
    show.Updated();
    bool atMainEnd = ends.mainChart;
    if (ends.prechart) {
        if (copy.Mode() == clsLSCCopy::kInPreChart)
            copy.SetMode(clsLSCCopy::kInMainChart);
        cut->AdvanceToMain();
        show.Updated();
        atMainEnd = cut->AtEndOfMainChart();
    }
    if (!atMainEnd)
        return;
    const bool traced = copy.Mode() == clsLSCCopy::kTraced;
    const int mode = copy.Mode();
    // The registry drops the copy (and its chart's variables); the chart
    // object stays alive here for its window. Without a window to close
    // nothing reads the chart once the copy is dropped, so no share of it
    // is taken then.
    const bool closes = m_showCharts && chart;
    const auto closing = closes ? copy.LSC() : nullptr;
    if (m_runningCopies) {
        if (traced)
            m_runningCopies->RemoveTracedCopy(copy);
        else
            m_runningCopies->RemoveCopy(copy);
    }
    if (closes) {
        show.State(mode == clsLSCCopy::kInMainChart ? 2 : 4);
        show.Updated();
        if (traced)
            MaximizeChart(*chart);
        const QString text = QStringLiteral("Chart ") + copy.Name()
            + (traced ? QStringLiteral(" Was Traced Successfully.") : QStringLiteral(" Finished."));
        CloseChart(closing, text);
    }
    finished = true;
}

void utlExecUtils::ReflectMsgInApp(const repMessage& msg, int evnt, bool highlight)
{
    // Without highlighting only the send of a property's value changes the
    // application: any other event leaves it as it is, and its object is
    // not looked up.
    const repProperty* property = evnt == Code(MessageEvent::Send) ? msg.ToPropertyPtr() : nullptr;
    if (!highlight && !property)
        return;
    const repInstance* lifeline = reflectedLifeline(msg, evnt);
    if (!lifeline)
        return;
    utlAppMgrUtils router;
    if (!highlight) {
        // The value is set at once, with nothing run in between: the object
        // is borrowed from the lifeline's kept answer (the application
        // holds it while its object lists stand, and setting a value
        // changes none of them).
        if (const IAppObject* obj = lifeline->AppObjectPtr())
            router.SetObjValue(const_cast<IAppObject&>(*obj), *property, msg.MessageValue());
        return;
    }
    // Highlighting lets other events run between the reads: a share of the
    // object is held throughout.
    const auto obj = lifeline->AppObject();
    if (!obj)
        return;
    ClearApplication();
    letEventsRun();
    if (property)
        router.SetObjValue(*obj, *property, msg.MessageValue());
    router.HighlightObject(*obj);
    letEventsRun();
}

void utlExecUtils::ClearApplication()
{
    const std::shared_ptr<repApplication> app = Singletons::Get<repRepository>().Application();
    utlAppMgrUtils router;
    for (int i = 1; i <= app->GUIObjects(); ++i) {
        if (auto obj = app->GUIObject(i))
            router.ClearObject(*obj);
    }
    for (int i = 1; i <= app->IntObjects(); ++i) {
        if (auto obj = app->IntObject(i))
            router.ClearObject(*obj);
    }
}

} // namespace korrin
