// The engine's searches of a chart for the messages an event unifies with.
#include "utlExecUtils.h"

#include "clsLSCCut.h"
#include "clsVarBindings.h"
#include "model/ElementKinds.h"
#include "model/ILSCElement.h"
#include "model/repInstLocation.h"
#include "model/repVariable.h"
#include "application/IAppObject.h"
#include "application/repClass.h"
#include "application/repProperty.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"

namespace korrin {

namespace {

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

} // namespace korrin
