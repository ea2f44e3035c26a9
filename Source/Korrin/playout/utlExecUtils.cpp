#include "utlExecUtils.h"

#include "CopyShow.h"
#include "IChartWindowService.h"
#include "IPlayoutQuestions.h"
#include "LentVector.h"
#include "clsLSCCopy.h"
#include "clsLSCCut.h"
#include "clsRunningCopies.h"
#include "clsVarBindings.h"
#include "utlCutHandler.h"
#include "utlLSCHandler.h"
#include "diagram/GrpLSC.h"
#include "diagram/IgrpMgr.h"
#include "diagram/grpMessage.h"
#include "diagram/mgrDiagramListener.h"
#include "diagram/mgrHighlightMgr.h"
#include "diagram/mgrMultiSelectMgr.h"
#include "model/ChartHooks.h"
#include "model/ChartSpares.h"
#include "model/ElementKinds.h"
#include "model/IBreakPoint.h"
#include "model/ILSCElement.h"
#include "model/IgrpElem.h"
#include "model/repInstLocation.h"
#include "model/repSymbolTable.h"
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
#include "model/repSubChartEnd.h"
#include "model/repSubLSC.h"
#include "model/repMessage.h"
#include "model/repRepository.h"
#include "model/TextKeys.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/mgrOptionsMgr.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <algorithm>

namespace korrin {

namespace {

// The services of the drawer that places a played element: the program's.
DiagramServices drawerServices()
{
    return DiagramServices{Singletons::Get<mgrOptionsMgr>(),      Singletons::Get<mgrEnvironmentMgr>(),
                           Singletons::Get<mgrMultiSelectMgr>(),  Singletons::Get<mgrHighlightMgr>(),
                           Singletons::Get<mgrDiagramListener>(), Singletons::Get<repRepository>()};
}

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

repSymbolTable& execSymbolTable()
{
    return ChartHooks::Get().SymbolTable();
}

} // namespace

// ---------------------------------------------------------------------------
// clsMinMessageData

clsMinMessageData::~clsMinMessageData()
{
    ReleaseVariables();
}

std::vector<std::shared_ptr<repVariable>> clsMinMessageData::TakeVariables()
{
    return std::exchange(m_variables, {});
}

namespace {

// The lists given back, all empty: a few, as a step seldom opens more
// copies at once than it starts.
std::vector<std::vector<std::shared_ptr<repVariable>>>& givenBackLists()
{
    static std::vector<std::vector<std::shared_ptr<repVariable>>> lists;
    return lists;
}

constexpr std::size_t kListsKept = 4;

} // namespace

std::vector<std::shared_ptr<repVariable>> clsMinMessageData::VariableList()
{
    auto& lists = givenBackLists();
    if (lists.empty())
        return {};
    std::vector<std::shared_ptr<repVariable>> list = std::move(lists.back());
    lists.pop_back();
    return list;
}

void clsMinMessageData::GiveBack(std::vector<std::shared_ptr<repVariable>>&& list)
{
    auto& lists = givenBackLists();
    if (list.capacity() == 0 || lists.size() >= kListsKept)
        return;
    list.clear();
    lists.push_back(std::move(list));
}

namespace {

// The records let go of, each empty: a few, as for the lists above.
std::vector<std::unique_ptr<clsMinMessageData>>& recycledRecords()
{
    static std::vector<std::unique_ptr<clsMinMessageData>> records;
    return records;
}

constexpr std::size_t kRecordsKept = 4;

} // namespace

std::unique_ptr<clsMinMessageData> clsMinMessageData::Make()
{
    auto& records = recycledRecords();
    if (records.empty())
        return std::make_unique<clsMinMessageData>();
    std::unique_ptr<clsMinMessageData> record = std::move(records.back());
    records.pop_back();
    return record;
}

void clsMinMessageData::Recycle(std::unique_ptr<clsMinMessageData>& record)
{
    if (!record)
        return;
    auto& records = recycledRecords();
    if (records.size() >= kRecordsKept) {
        record.reset();
        return;
    }
    // In the order the members go when the record is dropped.
    clsMinMessageData& r = *record;
    r.ReleaseVariables();
    r.m_message.reset();
    r.m_lsc.reset();
    r.m_cut.reset();
    r.m_source = nullptr;
    r.m_cutInPlaceAt = 0;
    r.m_charge = Charge::Shares;
    records.push_back(std::move(record));
}

void clsMinMessageData::ReleaseVariables()
{
    if (m_variables.empty())
        return;
    execSymbolTable().DeleteVariableObjects(m_variables);
    m_variables.clear();
}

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

std::vector<std::unique_ptr<clsMinMessageData>> utlExecUtils::MinimalMsgInChart(const repLSC& lsc,
                                                                                const repMessage& msg, int evnt,
                                                                                clsVarBindings* context,
                                                                                const clsLSCCut* keptStart)
{
    std::vector<std::unique_ptr<clsMinMessageData>> result;
    MinimalMsgInChart(lsc, msg, evnt, context, keptStart, result);
    return result;
}

void utlExecUtils::MinimalMsgInChart(const repLSC& lsc, const repMessage& msg, int evnt, clsVarBindings* context,
                                     const clsLSCCut* keptStart,
                                     std::vector<std::unique_ptr<clsMinMessageData>>& result)
{
    startsInChart(lsc, nullptr, msg, evnt, context, keptStart, result);
}

void utlExecUtils::ListedStartsInChart(const std::shared_ptr<repLSC>& listed, const repMessage& msg, int evnt,
                                       clsVarBindings* context, const clsLSCCut* keptStart,
                                       std::vector<std::unique_ptr<clsMinMessageData>>& records)
{
    if (!listed) {
        records.clear();
        return;
    }
    startsInChart(*listed, &listed, msg, evnt, context, keptStart, records);
}

std::unique_ptr<clsMinMessageData> utlExecUtils::sharedStart(clsSharedChart& shared, const ILSCElement& candidate,
                                                             const repMessage& msg, int evnt,
                                                             clsVarBindings* context, const clsLSCCut& cut)
{
    repLSC& chart = shared.Chart();
    // The clone's element of the candidate's ID: mostly at the candidate's
    // own place, as the clone keeps the chart's order. Read in place: the
    // shared chart holds it, and the record holds it without a share.
    const int id = candidate.ID();
    const ILSCElement* element = nullptr;
    // An element's ID is its chart's alone.
    const int order = candidate.DisplayOrder();
    if (const ILSCElement* at = order >= 1 && order <= chart.Elements() ? chart.ElementPtr(order) : nullptr;
        at && at->ID() == id) {
        element = at;
    } else {
        for (int d = 1; d <= chart.Elements() && !element; ++d) {
            const ILSCElement* each = chart.ElementPtr(d);
            if (each && each->ID() == id)
                element = each;
        }
    }
    if (!element || element->Kind() != LSCKind::Message)
        return nullptr;
    auto* message = static_cast<repMessage*>(const_cast<ILSCElement*>(element));
    // A cut a copy on the chart left is carried again, keeping the shares
    // it holds of the chart's locations; else a new one is made.
    std::shared_ptr<clsLSCCut> start = shared.TakeCut();
    bool inPlace = false;
    bool carried;
    if (start) {
        carried = start->RenewCarried(chart, cut, &inPlace);
    } else {
        start = std::make_shared<clsLSCCut>();
        carried = start->SetCarriedCut(chart, cut, &inPlace);
    }
    unsigned long long inPlaceAt = 0;
    if (carried) {
        if (inPlace)
            inPlaceAt = start->Version();
    } else {
        start = utlCutHandler::StartCut(chart);
    }
    std::shared_ptr<clsLSCCut> found;
    bool success = false;
    if (utlCutHandler::StandsBefore(*start, *message, evnt)) {
        found = start;
        success = true;
    } else {
        // No window shows the chart.
        m_cutHandler->GetNextCut(context, start, *message, evnt, found, success, nullptr, false);
    }
    if (!success || !found)
        return nullptr;
    const bool atStart = found == start;
    auto record = clsMinMessageData::Make();
    record->SetCut(std::move(found));
    record->SetLSC(shared.Unowned());
    record->SetMessage(std::shared_ptr<ILSCElement>(std::shared_ptr<ILSCElement>(), message));
    record->SetSharedChart(shared);
    if (atStart)
        record->SetCutInPlaceAt(inPlaceAt);
    return record;
}

void utlExecUtils::startsInChart(const repLSC& lsc, const std::shared_ptr<repLSC>* listed, const repMessage& msg,
                                 int evnt, clsVarBindings* context, const clsLSCCut* keptStart,
                                 std::vector<std::unique_ptr<clsMinMessageData>>& result)
{
    result.clear();
    auto& chart = const_cast<repLSC&>(lsc);
    std::shared_ptr<clsLSCCut> made;
    if (!keptStart)
        made = utlCutHandler::StartCut(chart);
    const clsLSCCut& cut = keptStart ? *keptStart : *made;
    // The candidates go into the vector kept for them (a search made while
    // another has it makes its own), emptied when the search is done so it
    // holds no element between searches. The chart holds them while the
    // clones are made (cloning only reads it): they are read in place.
    LentVector<const ILSCElement*> kept(m_startCandidates, m_startCandidatesHeld);
    std::vector<const ILSCElement*>& candidates = *kept;
    FindUnifiableMsg(lsc, msg, evnt, context, cut, false, 1, candidates);
    repSymbolTable& table = execSymbolTable();
    clsSharedChart* shared = nullptr;
    for (const ILSCElement* candidate : candidates) {
        // Only a message the start cut may reach is worth a clone: most
        // candidates lie deeper in the chart. The search finds messages
        // only, and only a message answers the kind Message.
        const auto* original = candidate && candidate->Kind() == LSCKind::Message
            ? static_cast<const repMessage*>(candidate)
            : nullptr;
        if (original && original->RootLSC() && original->RootLSC()->OrigID() == chart.OrigID()
            && !utlCutHandler::MayReach(cut, *original, evnt))
            continue;
        // While play-out shows no charts, a copy of a listed plain chart
        // opens on the chart's shared chart, worked out at the first
        // candidate worth a start. (With charts shown, a copy of a chart
        // that is not shown has its state written on its chart as it
        // closes: it keeps a chart of its own.)
        if (listed) {
            if (!shared && clsSharedCharts::Enabled() && !m_showCharts) {
                shared = m_sharedCharts.Of(*listed);
                if (shared && !shared->Plain())
                    shared = nullptr;
            }
            listed = nullptr;
        }
        if (shared) {
            if (auto record = sharedStart(*shared, *candidate, msg, evnt, context, cut))
                result.push_back(std::move(record));
            continue;
        }
        bool numberFree = true;
        const QString& id = TemporaryChartID(&numberFree);
        // The clones of one search, and the live copy later made from one of
        // them, take the same chart ID, and a clone reuses the table's
        // variables of its ID. So the temporary chart's variables stay out
        // of the table: its elements keep them, the next clone and the live
        // copy get their own, and no stale value can shadow the live copy's.
        // With every copy number held, the ID is that of another chart
        // (play-out's own copy of its first chart, or a live copy), whose
        // variables the clone would share and the search could set: the
        // clone keeps variables of its own aside then too.
        const bool fresh = !numberFree || !table.HasLSCVariables(id);
        std::shared_ptr<repLSC> clone;
        std::vector<std::shared_ptr<repVariable>> owned = clsMinMessageData::VariableList();
        if (fresh) {
            // A spare copy of the chart, set back to what a clone would be
            // with its constants bound (the spare's reset binds them as
            // BindConstants binds a clone's), serves as the clone when there
            // is one.
            clone = ChartSpares::Reuse(lsc, id, owned);
            if (!clone) {
                // The table holds none of its ID: the clone's variables are
                // kept aside as it makes them and never enter it.
                clone = utlLSCHandler::CloneAside(lsc, id, table, owned);
                if (!clone)
                    continue;
                clone = ChartSpares::Keep(std::move(clone), lsc, owned);
            }
        } else {
            const std::size_t before = table.LSCVariables(id).size();
            clone = lsc.Clone(id);
            if (!clone)
                continue;
            // The clone's own variables: those it just added under its ID.
            owned = table.LSCVariables(id);
            owned.erase(owned.begin(), owned.begin() + static_cast<std::ptrdiff_t>(before));
            utlLSCHandler::BindConstants(*clone);
            table.DeleteVariableObjects(owned);
        }
        auto cloneElement = clone->GetElemByID(candidate->ID());
        auto cloneMessage = cloneElement && cloneElement->Kind() == LSCKind::Message
            ? std::static_pointer_cast<repMessage>(std::move(cloneElement))
            : nullptr;
        std::shared_ptr<clsLSCCut> found;
        bool success = false;
        // Whether the cut found is the start itself: the search went past
        // no element, so it ran no assignment and left no loop (the clone
        // stands as it was made, its constants bound).
        bool atStart = false;
        // The version at which the start cut stood in place on the clone.
        unsigned long long inPlaceAt = 0;
        if (cloneMessage) {
            // The clone has the chart's shape, so its start cut is the
            // chart's, read on the clone's lifelines; it is made afresh
            // only when a lifeline of the clone stands apart.
            // The cut kept with a spare is made anew rather than another
            // made, keeping the shares it holds of the locations it takes
            // again.
            auto start = ChartSpares::TakeCut(clone);
            bool inPlace = false;
            bool carried;
            if (start) {
                carried = start->RenewCarried(*clone, cut, &inPlace);
            } else {
                start = std::make_shared<clsLSCCut>();
                carried = start->SetCarriedCut(*clone, cut, &inPlace);
            }
            if (carried) {
                if (inPlace)
                    inPlaceAt = start->Version();
            } else {
                start = utlCutHandler::StartCut(*clone);
            }
            // Mostly the message is next from the start: the search would
            // find the start itself.
            if (utlCutHandler::StandsBefore(*start, *cloneMessage, evnt)) {
                found = start;
                success = true;
            } else {
                m_cutHandler->GetNextCut(context, start, *cloneMessage, evnt, found, success, nullptr,
                                         CopyShow(this, clone.get()).Shown());
            }
            atStart = found == start;
        }
        if (!success || !found)
            continue;
        // The record takes the shares over.
        auto record = clsMinMessageData::Make();
        record->SetCut(std::move(found));
        record->SetLSC(std::move(clone));
        record->SetMessage(std::move(cloneMessage));
        record->SetOwnedVariables(std::move(owned));
        // A clone that found variables of its ID already in the table
        // shares them: a live copy then clones it again to get its own.
        record->SetOwnsAllVariables(fresh);
        if (fresh && atStart)
            record->SetSource(&lsc);
        // A cut found past the start was made apart (its version is its
        // own); the clone stands as the search left it until a copy takes
        // it over.
        if (atStart)
            record->SetCutInPlaceAt(inPlaceAt);
        result.push_back(std::move(record));
    }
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

GrpLSC& utlExecUtils::centringDrawer()
{
    // The drawer holds the managers it was made with: once managers were
    // released, it is made again with those of the moment.
    if (!m_grpLSC || m_grpLSCGeneration != Singletons::Generation()) {
        m_grpLSC = std::make_unique<GrpLSC>(drawerServices());
        m_grpLSCGeneration = Singletons::Generation();
    }
    return *m_grpLSC;
}

void utlExecUtils::CenterMessage(const repMessage& msg, int evnt)
{
    repLSC* chart = msg.RootLSC();
    if (!chart || !chart->ShowInExecution() || !m_showCharts)
        return;
    if (msg.Forbidden())
        chart->SetShowForbidden(true);
    GrpLSC& drawer = centringDrawer();
    int fromX = 0;
    int toX = 0;
    int fromY = 0;
    int toY = 0;
    drawer.MessageRenderer().ComputeArea(msg, fromX, toX, fromY, toY);
    // Centring scrolls within the window's present size.
    TileOwedWindows();
    if (evnt == Code(MessageEvent::Send))
        chart->CenterLSCDiagram(fromX, fromY);
    else
        chart->CenterLSCDiagram(toX, toY);
}

void utlExecUtils::CenterElement(repLSC& lsc, const ILSCElement& elem)
{
    if (!lsc.ShowInExecution() || !m_showCharts)
        return;
    if (elem.Kind() == LSCKind::Condition) {
        const auto* forbidden = dynamic_cast<const repCondition*>(&elem);
        if (forbidden && forbidden->Forbidden())
            lsc.SetShowForbidden(true);
    }
    const auto* grpElem = dynamic_cast<const IgrpElem*>(&elem);
    if (!grpElem)
        return;
    int x = 0;
    int y = 0;
    centringDrawer().GetGrpMgr(*grpElem).CenterPoint(*grpElem, x, y);
    TileOwedWindows();
    lsc.CenterLSCDiagram(x, y);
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

void utlExecUtils::OpenChart(const std::shared_ptr<repLSC>& lsc)
{
    if (!lsc || !lsc->ShowInExecution() || !m_showCharts)
        return;
    if (IChartWindowService* windows = ChartWindows::Get()) {
        windows->OpenChart(lsc);
        tileWindows();
    }
}

void utlExecUtils::MaximizeChart(const repLSC& lsc)
{
    if (!lsc.ShowInExecution())
        return;
    TileOwedWindows();
    if (IChartWindowService* windows = ChartWindows::Get())
        windows->MaximizeChart(lsc.ID());
}

utlExecUtils::WindowBatch::WindowBatch(utlExecUtils* utils)
    : m_utils(utils)
{
    if (m_utils)
        ++m_utils->m_windowBatches;
}

utlExecUtils::WindowBatch::~WindowBatch()
{
    if (m_utils && --m_utils->m_windowBatches == 0)
        m_utils->TileOwedWindows();
}

void utlExecUtils::tileWindows()
{
    m_tilingOwed = true;
    if (m_windowBatches == 0)
        TileOwedWindows();
}

void utlExecUtils::TileOwedWindows()
{
    if (!m_tilingOwed)
        return;
    m_tilingOwed = false;
    if (IChartWindowService* windows = ChartWindows::Get())
        windows->TileHorizontally();
}

void utlExecUtils::CloseChart(const std::shared_ptr<repLSC>& lsc, const QString& message)
{
    if (!lsc || !lsc->ShowInExecution())
        return;
    const bool pause = Singletons::Get<mgrOptionsMgr>().Options().PauseAtChartEnd();
    if (pause || lsc->ExecState() == 4 || lsc->ExecState() == 5)
        ShowModalessMsgBox(message + QStringLiteral("\r\n") + QStringLiteral("Closing diagram ..."));
    if (IChartWindowService* windows = ChartWindows::Get()) {
        windows->CloseChart(lsc->ID());
        tileWindows();
    }
}

void utlExecUtils::ShowModalessMsgBox(const QString& text)
{
    TileOwedWindows();
    ChartWindows::ShowNow();
    struct Showing {
        mgrEnvironmentMgr& environment = Singletons::Get<mgrEnvironmentMgr>();
        Showing() { environment.SetShowingMessage(true); }
        ~Showing() { environment.SetShowingMessage(false); }
    } showing;
    PlayoutQuestions::Get().ShowMessage(text);
}

void utlExecUtils::InterruptSubchart(clsLSCCopy& copy, ILSCElement& forbidden, ExecMark markMode, const QString& text,
                                     const bool& manual)
{
    std::shared_ptr<repSubLSC> sub;
    if (auto* msg = dynamic_cast<repMessage*>(&forbidden))
        sub = msg->ForbiddenSubchart();
    else if (auto* cond = dynamic_cast<repCondition*>(&forbidden))
        sub = cond->ForbiddenSubchart();
    if (!sub)
        return;
    clsCopyLoops& loops = copy.Loops();
    clsCopyLoops::State& state = loops.Slot(*sub);
    state.isActive = false;
    clsCopyLoops::Changed(&loops, *sub, state);
    const auto chart = copy.LSC();
    const auto end = sub->ChartEnd();
    const CopyShow show(this, chart.get());
    if (manual && chart && end) {
        show.Mark(forbidden, markMode);
        show.Mark(*end, ExecMark::NextStep);
        show.Updated();
        CenterElement(*chart, *end);
        ShowModalessMsgBox(text);
        show.Mark(forbidden, ExecMark::Rest);
        show.Mark(*end, ExecMark::Rest);
    }
    if (end)
        copy.Cut()->GoBeforeElem(*end);
    show.Updated();
}

} // namespace korrin
