#include "clsLSCCut.h"

#include "utlLSCHandler.h"

#include "model/ChartSpares.h"
#include "model/ElementCasts.h"
#include "model/ElementKinds.h"
#include "model/IContentOwner.h"
#include "model/ILSCElement.h"
#include "model/repInstLocation.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repSubChartEnd.h"
#include "model/repSubLSC.h"
#include "model/repVariable.h"

#include <algorithm>
#include <atomic>

namespace korrin {

namespace {

// Whether `holds` holds for every instance an element spans, read in place
// and stopping at the first that fails; a construct answers with its
// participants (an else with its if-then's).
template <class Holds>
bool everyInstance(const ILSCElement& elem, Holds&& holds)
{
    // The kind is read once for every question below (an element keeps
    // its kind); a construct's kinds settle its type, as AsConstruct reads
    // them.
    const int kind = elem.Kind();
    const repSubLSC* construct = nullptr;
    if (LSCKind::IsSubLSCKind(kind))
        construct = static_cast<const repSubLSC*>(&elem);
    else if (kind != LSCKind::Message && kind != LSCKind::Condition && kind != LSCKind::SubChartEnd
             && kind != LSCKind::Assignment)
        construct = AsConstruct(elem);
    // An end marker spans its construct's participants: the construct is
    // found once, not again for the count and for each of them, and read
    // without taking a share of it (the chart holds its constructs).
    if (!construct && kind == LSCKind::SubChartEnd) {
        construct = static_cast<const repSubChartEnd&>(elem).OwnerPtr();
        if (!construct)
            return true;
    }
    // A construct's participants and a condition's instances are read
    // without taking shares of them (the chart holds its instances).
    if (construct) {
        const int count = construct->Participants();
        for (int i = 1; i <= count; ++i) {
            if (!holds(construct->ParticipantAt(i)))
                return false;
        }
        return true;
    }
    if (kind == LSCKind::Condition) {
        const auto& condition = static_cast<const repCondition&>(elem);
        const int count = condition.Instances();
        for (int i = 1; i <= count; ++i) {
            if (!holds(condition.InstanceAt(i)))
                return false;
        }
        return true;
    }
    const int count = elem.Instances();
    for (int i = 1; i <= count; ++i) {
        if (!holds(elem.Instance(i).get()))
            return false;
    }
    return true;
}

// Calls `each` with every instance an element spans.
template <class Each>
void forEachInstance(const ILSCElement& elem, Each&& each)
{
    everyInstance(elem, [&](const repInstance* inst) {
        each(inst);
        return true;
    });
}

// The message's location on `line` (repInstance::ElementLocationRef for
// its ID `id`), as `kept` holds it while the line's stamp and the ID are
// those it was found with and the location still holds the message: the
// line's index then names the same location for the ID and the lookup
// answers with it. Otherwise it is looked up, and kept when found.
inline const repInstLocation* messageLocation(const repInstance& line, const repMessage& msg, int id,
                                              repMessage::LineLocation& kept)
{
    if (kept.stamp == line.LocationsStamp() && kept.id == id && kept.location->LSCElemPtr() == &msg)
        return kept.location;
    const repInstLocation* found = line.ElementLocationRef(msg, id).get();
    if (found)
        kept = repMessage::LineLocation{line.LocationsStamp(), found, id};
    return found;
}

// Versions come from one count for every cut, so that no two states of any
// cuts share one: a cut made where another was freed starts apart from it.
// Each thread takes a run of versions from the count at once and hands them
// out in turn, so that a move costs no locked add: runs never overlap, so
// versions stay distinct across threads, never 0, and on one thread they
// are 1, 2, 3, ... as a single count would give them.
std::atomic<unsigned long long> g_cutVersions{0};
constexpr unsigned long long kVersionRun = 1ULL << 16;
// The thread's run is one object, so that a move finds it once.
struct VersionRun {
    unsigned long long next = 0;
    unsigned long long end = 0;
};
thread_local VersionRun t_versions;

// `slot` takes `loc`, out of line: a cut carried fills every slot here.
[[gnu::noinline]] void takeSlot(std::shared_ptr<repInstLocation>& slot, const std::shared_ptr<repInstLocation>& loc)
{
    slot = loc;
}

inline unsigned long long newVersion()
{
    VersionRun& run = t_versions;
    if (run.next == run.end) {
        const unsigned long long taken = g_cutVersions.fetch_add(kVersionRun, std::memory_order_relaxed);
        run.next = taken + 1;
        run.end = taken + 1 + kVersionRun;
    }
    return run.next++;
}

} // namespace

void clsLSCCut::touch()
{
    m_version = newVersion();
    m_movesLogged = 0;
    if (m_watch)
        clearWatch();
}

// Inline: every move of an instance ends here.
inline void clsLSCCut::touchSlot(std::size_t slot)
{
    const unsigned long long before = m_version;
    m_version = newVersion();
    if (m_watch)
        clearWatch();
    if (slot >= 64) {
        m_movesLogged = 0;
        return;
    }
    m_moves[m_moveNext % kMovesKept] = SlotMove{before, static_cast<unsigned>(slot)};
    ++m_moveNext;
    if (m_movesLogged < kMovesKept)
        ++m_movesLogged;
}

clsLSCCut::clsLSCCut()
{
    touch();
}

clsLSCCut::clsLSCCut(const clsLSCCut& other)
    : m_chart(other.m_chart), m_locations(other.m_locations)
{
    touch();
}

clsLSCCut& clsLSCCut::operator=(const clsLSCCut& other)
{
    m_chart = other.m_chart;
    m_locations = other.m_locations;
    touch();
    return *this;
}

void clsLSCCut::SetInitialCut(repLSC& lsc)
{
    m_chart = &lsc;
    touch();
    m_locations.clear();
    // Made for every search of a chart's start and every new copy: the
    // room is made at once and the lines are read without taking shares.
    m_locations.reserve(static_cast<std::size_t>(lsc.Instances()));
    for (int i = 1; i <= lsc.Instances(); ++i) {
        const repInstance* inst = lsc.InstancePtr(i);
        m_locations.push_back(inst ? inst->LocationRef(1) : repInstance::NoLocation());
    }
}

bool clsLSCCut::SetCarriedCut(repLSC& lsc, const clsLSCCut& source, bool* inPlace)
{
    // A cut found on the chart already guards it.
    if (m_chart.data() != &lsc)
        m_chart = &lsc;
    touch();
    // One pass makes the cut a start followed by moving each line would:
    // the room is made at once and each slot is read from its line once.
    // A slot the cut still holds (RenewCarried) takes its location over
    // what it holds: a share of the same owner is kept as it is.
    const auto count = static_cast<std::size_t>(std::max(lsc.Instances(), 0));
    if (m_locations.size() != count)
        m_locations.resize(count);
    bool alike = lsc.Instances() == source.Locations();
    bool ownOrders = true;
    for (int i = 1; i <= lsc.Instances(); ++i) {
        std::shared_ptr<repInstLocation>& slot = m_locations[static_cast<std::size_t>(i - 1)];
        const repInstance* inst = lsc.InstancePtr(i);
        const repInstLocation* from
            = i <= source.Locations() ? source.m_locations[static_cast<std::size_t>(i - 1)].get() : nullptr;
        if (!inst) {
            slot = repInstance::NoLocation();
            alike = false;
            continue;
        }
        const repInstance* owner = from ? from->InstancePtr() : nullptr;
        if (!owner || !owner->SameIDText(*inst))
            alike = false;
        const int order = from ? from->Order() : 1;
        const std::shared_ptr<repInstLocation>& loc = inst->LocationRef(order);
        // CarryInPlace reads the slot's line again at the slot's own order.
        if (!loc || loc->Order() != order)
            ownOrders = false;
        takeSlot(slot, loc);
    }
    if (inPlace)
        *inPlace = ownOrders;
    return alike;
}

void clsLSCCut::CarryInPlace(repLSC& lsc, unsigned long long inPlaceAt)
{
    // SetCarriedCut reads the source's slot i for its own slot i alone, so
    // each slot is carried over itself; the slots past the source's take
    // their lifelines' starts, and those past the chart's instances go.
    // A cut that stands as SetCarriedCut left it in place on this chart
    // would get every slot back as it is (its chart's lifelines being
    // unchanged, as the caller vouches): its slots are not read again.
    const std::size_t had = m_locations.size();
    const auto count = static_cast<std::size_t>(std::max(lsc.Instances(), 0));
    const bool standsInPlace = inPlaceAt != 0 && inPlaceAt == m_version && m_chart.data() == &lsc && had == count;
    if (!standsInPlace)
        m_locations.resize(count);
    for (std::size_t i = 0; i < count && !standsInPlace; ++i) {
        std::shared_ptr<repInstLocation>& slot = m_locations[i];
        const repInstance* inst = lsc.InstancePtr(static_cast<int>(i) + 1);
        if (!inst) {
            slot = repInstance::NoLocation();
            continue;
        }
        const repInstLocation* from = i < had ? slot.get() : nullptr;
        const std::shared_ptr<repInstLocation>& carried = inst->LocationRef(from ? from->Order() : 1);
        if (carried != slot)
            slot = carried;
    }
    // What a new cut starts with: its chart, a fresh version with no moves
    // logged, no kept answers, and not keeping any.
    // (A cut found on the chart itself already guards it.)
    if (m_chart.data() != &lsc)
        m_chart = &lsc;
    m_moveNext = 0;
    m_keepsAnswers = false;
    m_kept.standings.clear();
    m_kept.version = 0;
    m_kept.chart = nullptr;
    m_kept.instances = -1;
    touch();
}

namespace {

// A copy's cut that nothing watches is kept with the copy's spare, let go
// of what it holds, and made anew for the next copy of the chart.
long releaseKeptCut(clsLSCCut& cut, const repLSC& chart, const std::shared_ptr<repInstLocation>& first)
{
    if (!cut.Unwatched())
        return -1;
    return cut.Release(chart, first);
}

const bool g_cutsKept = (ChartSpares::SetCutRelease(&releaseKeptCut), true);

} // namespace

long clsLSCCut::Release(const repLSC& chart, const std::shared_ptr<repInstLocation>& kept)
{
    if (m_chart.data() != &chart)
        m_chart = nullptr;
    // A share of the owner of the chart's locations keeps nothing alive
    // that the chart does not.
    long shares = 0;
    for (auto& slot : m_locations) {
        if (slot.owner_before(kept) || kept.owner_before(slot))
            slot.reset();
        else
            ++shares;
    }
    m_kept.standings.clear();
    m_kept.chart = nullptr;
    return shares;
}

inline void clsLSCCut::renewAnswers()
{
    m_moveNext = 0;
    m_keepsAnswers = false;
    m_kept.standings.clear();
    m_kept.version = 0;
    m_kept.chart = nullptr;
    m_kept.instances = -1;
}

void clsLSCCut::Renew()
{
    m_chart = nullptr;
    m_locations.clear();
    renewAnswers();
    // The version a new cut takes as it is made, with no moves logged.
    touch();
}

bool clsLSCCut::RenewCarried(repLSC& lsc, const clsLSCCut& source, bool* inPlace)
{
    // SetCarriedCut sets the chart, every slot and a version of its own
    // with no moves logged (touch), as it does on a cut just renewed.
    renewAnswers();
    return SetCarriedCut(lsc, source, inPlace);
}

// Inline: the walks over every slot ask it of each.
inline const std::shared_ptr<repInstLocation>& clsLSCCut::nextOf(const std::shared_ptr<repInstLocation>& loc)
{
    const repInstance* inst = loc ? loc->InstancePtr() : nullptr;
    return inst ? inst->LocationRef(loc->Order() + 1) : repInstance::NoLocation();
}

int clsLSCCut::Temperature() const
{
    for (const auto& loc : m_locations) {
        const auto& next = nextOf(loc);
        if (next && next->Temperature() == korrin::Temperature::Hot)
            return korrin::Temperature::Hot;
    }
    return korrin::Temperature::Cold;
}

std::shared_ptr<repInstLocation> clsLSCCut::Location(int i) const
{
    if (i < 1 || i > Locations())
        return nullptr;
    return m_locations[static_cast<std::size_t>(i - 1)];
}

// Inline: every lookup of a lifeline's slot starts here.
inline const std::shared_ptr<repInstLocation>* clsLSCCut::ownColumn(const repInstance& inst) const
{
    const int column = inst.Position() - 1;
    if (column < 0 || column >= static_cast<int>(m_locations.size()))
        return nullptr;
    const auto& loc = m_locations[static_cast<std::size_t>(column)];
    return loc && loc->InstancePtr() == &inst ? &loc : nullptr;
}

int clsLSCCut::slotOf(const repInstance& inst) const
{
    // A cut made from its chart holds each instance in the slot of its
    // column, so that slot is tried first; the search by ID covers cuts
    // filled otherwise.
    if (const auto* own = ownColumn(inst))
        return static_cast<int>(own - m_locations.data());
    return slotByID(inst);
}

int clsLSCCut::slotByID(const repInstance& inst) const
{
    for (std::size_t i = 0; i < m_locations.size(); ++i) {
        const repInstance* owner = m_locations[i] ? m_locations[i]->InstancePtr() : nullptr;
        if (owner && owner->SameIDText(inst))
            return static_cast<int>(i);
    }
    return -1;
}

const std::shared_ptr<repInstLocation>& clsLSCCut::GetInstanceLocation(const repInstance& inst) const
{
    const int slot = slotOf(inst);
    return slot < 0 ? repInstance::NoLocation() : m_locations[static_cast<std::size_t>(slot)];
}

const std::shared_ptr<repInstLocation>& clsLSCCut::GetInstanceNextLocation(const repInstance& inst) const
{
    return nextLocation(inst);
}

const std::shared_ptr<repInstLocation>& clsLSCCut::nextLocation(const repInstance& inst) const
{
    // In its own column the slot's lifeline is the instance itself, so its
    // next location is read from it without asking the location again.
    if (const auto* own = ownColumn(inst))
        return inst.LocationRef((*own)->Order() + 1);
    const int slot = slotByID(inst);
    return slot < 0 ? repInstance::NoLocation() : nextOf(m_locations[static_cast<std::size_t>(slot)]);
}

// Inline: both ends of every message whose actor is worked out are read
// here. In its own column the next location is read as nextLocation reads
// it there; any other instance is left to nextLocation's search by ID.
inline const repInstLocation* clsLSCCut::nextLocationPtr(const repInstance& inst) const
{
    if (const auto* own = ownColumn(inst))
        return inst.LocationRef((*own)->Order() + 1).get();
    return nextLocation(inst).get();
}

namespace {

// GetInstanceLocations for an instance outside its own column, out of line
// (a search by ID, rare): the slot's location and the one after it on the
// slot's line, as the two single reads find them.
[[gnu::noinline]] void locationsByID(const clsLSCCut& cut, const repInstance& inst, const repInstLocation*& current,
                                     const repInstLocation*& next)
{
    current = cut.GetInstanceLocation(inst).get();
    next = cut.GetInstanceNextLocation(inst).get();
}

} // namespace

void clsLSCCut::GetInstanceLocations(const repInstance& inst, const repInstLocation*& current,
                                     const repInstLocation*& next) const
{
    // Asked for both ends of every message a search meets: the usual case,
    // the instance in its own column, calls nothing, so that it needs no
    // frame. The next location is read within the line's bounds as
    // LocationRef reads it (none past the end).
    if (const auto* own = ownColumn(inst)) {
        current = own->get();
        const int after = current->Order() + 1;
        next = after >= 1 && after <= inst.Locations() ? inst.LocationRef(after).get() : nullptr;
        return;
    }
    locationsByID(*this, inst, current, next);
}

void clsLSCCut::AdvanceInstance(const repInstance& inst)
{
    // In its own column the instance's next location is read from it
    // without locking the location's line, and the slot is the one found
    // there (no search, no index to check).
    if (const auto* own = ownColumn(inst)) {
        const auto slot = static_cast<std::size_t>(own - m_locations.data());
        moveSlot(slot, inst.LocationRef((*own)->Order() + 1));
        return;
    }
    const int slot = slotByID(inst);
    if (slot >= 0)
        moveSlot(static_cast<std::size_t>(slot), nextOf(m_locations[static_cast<std::size_t>(slot)]));
}

// Inline: both ways of finding a moving slot end here.
inline void clsLSCCut::moveSlot(std::size_t slot, const std::shared_ptr<repInstLocation>& next)
{
    // An instance end is only ever a next location: nothing moves past it.
    if (next) {
        m_locations[slot] = next;
        touchSlot(slot);
    }
}

void clsLSCCut::SetInstanceLocation(const repInstance& inst, const std::shared_ptr<repInstLocation>& loc)
{
    const int slot = slotOf(inst);
    if (slot >= 0 && loc) {
        m_locations[static_cast<std::size_t>(slot)] = loc;
        touchSlot(static_cast<std::size_t>(slot));
    }
}

void clsLSCCut::Advance(const ILSCElement& elem)
{
    advance(elem, elem.Kind());
}

clsLSCCut::Ends clsLSCCut::AdvancePast(const ILSCElement& elem, int kind)
{
    advance(elem, kind);
    return endsAhead();
}

// Inline: Advance and AdvancePast are this.
inline void clsLSCCut::advance(const ILSCElement& elem, int kind)
{
    if (kind != LSCKind::Message) {
        forEachInstance(elem, [this](const repInstance* inst) {
            if (inst)
                AdvanceInstance(*inst);
        });
        return;
    }
    // Only a message answers the kind Message.
    const auto* msg = static_cast<const repMessage*>(&elem);
    // A self message, or an asynchronous one, moves its actor alone; the
    // self question is asked once (it also decides IsSynchronous).
    // The answer is read without keeping it: the move makes it stale at
    // once.
    // Both questions only read the message: the cheaper is asked first.
    if (!msg->DeclaredSynchronous() || msg->IsSelfMessage()) {
        const Actor answer = messageActor(*msg, false);
        if (MayAct(*msg, answer))
            AdvanceInstance(answer.actor == 1 ? *answer.from : *answer.to);
        return;
    }
    // The chart holds the ends while the cut moves them: no shares taken.
    if (const repInstance* from = msg->FromInstPtr())
        AdvanceInstance(*from);
    if (const repInstance* to = msg->ToInstPtr())
        AdvanceInstance(*to);
}

void clsLSCCut::AdvanceToMain()
{
    touch();
    // Each line is walked through its own pointers (valid while the line is
    // unchanged) and the slot takes a share of the location it stops at
    // alone.
    for (auto& loc : m_locations) {
        const std::shared_ptr<repInstLocation>* at = &loc;
        while (*at && (*at)->LocationKind() != repInstLocation::kPreChartEnd) {
            const auto& next = nextOf(*at);
            if (!next)
                break;
            at = &next;
        }
        if (at != &loc)
            loc = *at;
    }
}

void clsLSCCut::GoBeforeElem(const ILSCElement& elem)
{
    forEachInstance(elem, [&](const repInstance* inst) {
        const auto at = inst ? inst->GetElementLocation(elem) : nullptr;
        if (at)
            SetInstanceLocation(*inst, inst->Location(at->Order() - 1));
    });
}

void clsLSCCut::GoAfterElem(const ILSCElement& elem)
{
    // The location is read where the instance's line keeps it (the cut
    // takes its own share of it).
    forEachInstance(elem, [&](const repInstance* inst) {
        if (inst)
            SetInstanceLocation(*inst, inst->ElementLocationRef(elem));
    });
}

bool clsLSCCut::allNextOfKind(int kind) const
{
    for (const auto& loc : m_locations) {
        const auto& next = nextOf(loc);
        if (!next || next->LocationKind() != kind)
            return false;
    }
    return true;
}

bool clsLSCCut::AtEndOfPrechart() const
{
    return allNextOfKind(repInstLocation::kPreChartEnd);
}

bool clsLSCCut::AtEndOfMainChart() const
{
    return allNextOfKind(repInstLocation::kEnd);
}

clsLSCCut::Ends clsLSCCut::EndsAhead() const
{
    return endsAhead();
}

// Inline: EndsAhead and AdvancePast are this.
inline clsLSCCut::Ends clsLSCCut::endsAhead() const
{
    Ends ends;
    for (const auto& loc : m_locations) {
        const auto& next = nextOf(loc);
        const int kind = next ? next->LocationKind() : -1;
        ends.prechart = ends.prechart && kind == repInstLocation::kPreChartEnd;
        ends.mainChart = ends.mainChart && kind == repInstLocation::kEnd;
        if (!ends.prechart && !ends.mainChart)
            break;
    }
    return ends;
}

bool clsLSCCut::AreInstancesConcrete(const ILSCElement& elem)
{
    // Asked of every enabled message on every step: read in place.
    return everyInstance(elem, [](const repInstance* inst) { return !inst || !inst->Symbolic(); });
}

bool clsLSCCut::IsVariableEnabled(const ILSCElement& elem, const repVariable& var) const
{
    if (var.IsBound())
        return true;
    if (!m_chart)
        return false;
    const auto first = utlLSCHandler::FirstVariableOccurence(*m_chart, var, 1);
    return first && first->ID() == elem.ID();
}

bool clsLSCCut::AreElemVariablesEnabled(const ILSCElement& elem) const
{
    const IContentOwner* owner = ContentOf(elem);
    return !owner || areVariablesEnabled(elem, *owner);
}

bool clsLSCCut::areVariablesEnabled(const ILSCElement& elem, const IContentOwner& content) const
{
    const IContentOwner* owner = &content;
    // An assignment's variable 1 is the variable it assigns to.
    const int start = elem.Kind() == LSCKind::Assignment ? 2 : 1;
    for (int j = start; j <= owner->Variables(); ++j) {
        const auto var = owner->Variable(j);
        if (var && !IsVariableEnabled(elem, *var))
            return false;
    }
    return true;
}

// Inline in every asker (always: on its own it was a call with a frame of
// its own for a few compares): every kept answer is looked up here, and
// most are found (or found stale) without making room for one.
[[gnu::always_inline]] inline clsLSCCut::Standing* clsLSCCut::standing(const ILSCElement& elem, bool keep) const
{
    if (!m_keepsAnswers)
        return nullptr;
    const KeptAnswers& kept = m_kept;
    // Answers kept at another version are stale whatever the chart: a look
    // that keeps nothing finds none there without reading the chart (whose
    // guard is a line of memory of its own).
    if (!keep && kept.version != m_version)
        return nullptr;
    const repLSC* chart = m_chart.data();
    if (!chart)
        return nullptr;
    const bool current = kept.version == m_version && kept.chart == chart && kept.instances == chart->Instances();
    if (current) {
        for (const Standing& each : kept.standings) {
            if (each.elem == &elem)
                return const_cast<Standing*>(&each);
        }
    }
    return keep ? keepStanding(elem, *chart, current) : nullptr;
}

namespace {

// Makes room for one more kept answer in `list`, which is full: twice the
// room, as appending to it would make.
template <class T>
[[gnu::noinline]] void growStandings(std::vector<T>& list)
{
    list.reserve(std::max<std::size_t>(1, list.capacity() * 2));
}

} // namespace

// Out of line: the lookups that find their answer stay short without it.
// Every message the choice reaches at a new cut state makes room here.
[[gnu::noinline]] clsLSCCut::Standing* clsLSCCut::keepStanding(const ILSCElement& elem, const repLSC& chart, bool current) const
{
    KeptAnswers& kept = m_kept;
    if (!current) {
        kept.standings.clear();
        kept.version = m_version;
        kept.chart = &chart;
        kept.instances = chart.Instances();
    }
    // Only an element the chart holds is kept by its address: it stays
    // alive, and the same element, while the chart holds it.
    if (chart.ElementPtr(elem.DisplayOrder()) != &elem)
        return nullptr;
    // The list grows out of line (rarely: it keeps its room when emptied),
    // so that the usual append needs no registers saved for growing it.
    std::vector<Standing>& list = kept.standings;
    if (list.size() == list.capacity())
        growStandings(list);
    if (list.size() == list.capacity())
        __builtin_unreachable();
    Standing& fresh = list.emplace_back();
    fresh.elem = &elem;
    return &fresh;
}

// Inline (always) in MessageActor and in a move, its only askers: as a
// call of its own it took a frame and handed its answer back through
// memory on every ask.
[[gnu::always_inline]] inline int clsLSCCut::actorOf(const repMessage& msg, bool& asksVariables,
                                                     const repInstance*& from, const repInstance*& to) const
{
    asksVariables = false;
    // The chart holds the ends while the cut is asked: no shares are taken.
    from = msg.FromInstPtr();
    to = msg.ToInstPtr();
    if (!from || !to)
        return 0;
    // Read in place: the lines own these locations while they are compared.
    // The sender's line first: while the sender has not reached the message
    // neither end can act on it, wherever the receiver stands, so the
    // receiver's line is not looked up then.
    // The message's ID is read once for both lines.
    const int id = msg.ID();
    const repInstLocation* nf = nextLocationPtr(*from);
    const repInstLocation* ls = messageLocation(*from, msg, id, msg.KeptLocation(0));
    if (!nf || !ls || nf->Order() < ls->Order())
        return 0;
    const repInstLocation* nt = nextLocationPtr(*to);
    const repInstLocation* lr = messageLocation(*to, msg, id, msg.KeptLocation(1));
    if (!nt || !lr)
        return 0;
    int actor = 0;
    if (nf->Order() == ls->Order()) {
        // The sender acts when the receiver stands at the message too, or
        // else when the message is asynchronous: neither a self message
        // (asked of the two ends at hand) nor declared synchronous.
        if (nt->Order() == lr->Order() || !(from->SameIDText(*to) || msg.DeclaredSynchronous()))
            actor = 1;
    } else if (ls->Order() < nf->Order() && nt->Order() == lr->Order()) {
        actor = 2;
    }
    asksVariables = actor == 1 || (actor == 2 && to->SameIDText(*from));
    return actor;
}

std::shared_ptr<repInstance> clsLSCCut::IsMessageEnabled(const repMessage& msg) const
{
    const Actor answer = MessageActor(msg);
    if (!MayAct(msg, answer))
        return nullptr;
    return answer.actor == 1 ? msg.FromInst() : msg.ToInst();
}

clsLSCCut::Actor clsLSCCut::MessageActor(const repMessage& msg) const
{
    return messageActor(msg, true);
}

// Inline (always): MessageActor is this, kept, and a move reads it once.
[[gnu::always_inline]] inline clsLSCCut::Actor clsLSCCut::messageActor(const repMessage& msg, bool keep) const
{
    // A move that finds the kept answers at another version finds none
    // there (standing answers so): it is told without the call.
    Standing* kept = keep || m_kept.version == m_version ? standing(msg, keep) : nullptr;
    if (kept && kept->actor >= 0)
        return kept->answer;
    Actor answer;
    answer.actor = actorOf(msg, answer.asksVariables, answer.from, answer.to);
    if (kept) {
        kept->actor = static_cast<signed char>(answer.actor);
        kept->answer = answer;
    }
    return answer;
}

bool clsLSCCut::MayAct(const repMessage& msg, const Actor& actor) const
{
    // Nobody can act on it wherever the instances are bound. Otherwise
    // both ends are there, and a message's instances are its two ends
    // (AreInstancesConcrete, read from the ends already at hand).
    if (actor.actor == 0 || actor.from->Symbolic() || actor.to->Symbolic())
        return false;
    if (!actor.asksVariables)
        return true;
    // A message with a variable of its own counts that one alone among its
    // variables: read in place.
    if (const repVariable* variable = msg.VariableRef().get())
        return IsVariableEnabled(msg, *variable);
    return areVariablesEnabled(msg, msg);
}

bool clsLSCCut::everyInstanceBefore(const ILSCElement& elem) const
{
    const int id = elem.ID();
    return everyInstance(elem, [&](const repInstance* inst) {
        const repInstLocation* next = inst ? nextLocation(*inst).get() : nullptr;
        const ILSCElement* element = next ? next->LSCElemPtr() : nullptr;
        // The element itself answers without asking its ID.
        return element == &elem || (element && element->ID() == id);
    });
}

bool clsLSCCut::EveryInstanceBefore(const ILSCElement& elem) const
{
    Standing* kept = standing(elem);
    if (!kept)
        return everyInstanceBefore(elem);
    keepBefore(*kept);
    return kept->before == 1;
}

bool clsLSCCut::everyInstanceBefore(const ILSCElement& elem, const repLSC& chart,
                                    const std::vector<std::shared_ptr<ILSCElement>>& next) const
{
    const int id = elem.ID();
    const int count = static_cast<int>(next.size());
    return everyInstance(elem, [&](const repInstance* inst) {
        if (!inst)
            return false;
        // The chart's instance n stands in slot n - 1, its own column, on
        // its own line: nextLocation finds it there, at the location after
        // the one the caller read the element from, so that element is the
        // one the cut would find.
        const int n = inst->Position();
        const ILSCElement* element = nullptr;
        if (n >= 1 && n <= count && chart.InstancePtr(n) == inst) {
            element = next[static_cast<std::size_t>(n - 1)].get();
        } else {
            const repInstLocation* loc = nextLocation(*inst).get();
            element = loc ? loc->LSCElemPtr() : nullptr;
        }
        // The element itself answers without asking its ID.
        return element == &elem || (element && element->ID() == id);
    });
}

bool clsLSCCut::EveryInstanceBefore(const ILSCElement& elem, const repLSC& chart,
                                    const std::vector<std::shared_ptr<ILSCElement>>& next) const
{
    // The copy asks this once for each element at each cut it stands at,
    // mostly before anything else kept an answer there: it is worked out at
    // once rather than looked for among the kept answers first (the answer
    // depends on the locations alone: the same either way). It is kept only
    // when every instance stands before the element, the answer the walks
    // go on to ask of it when they take it. An element some instance has
    // not reached is passed over until the cut moves, so making room for
    // that answer costs more than a later ask that works it out again.
    const bool before = everyInstanceBefore(elem, chart, next);
    if (before) {
        if (Standing* kept = standing(elem))
            keepBefore(*kept, 1);
    }
    return before;
}

void clsLSCCut::keepBefore(Standing& kept, int known) const
{
    if (kept.before >= 0)
        return;
    kept.before = known >= 0 ? static_cast<signed char>(known) : (everyInstanceBefore(*kept.elem) ? 1 : 0);
    if (kept.elem->Kind() == LSCKind::IfThen)
        kept.condition = m_chart->ElementRef(kept.elem->DisplayOrder() + 1).get();
}

bool clsLSCCut::IsMultiInstanceElementEnabled(const ILSCElement* elem) const
{
    if (!elem)
        return false;
    Standing* kept = standing(*elem);
    if (kept)
        keepBefore(*kept);
    // The element is enabled only when every instance stands before it.
    if (kept && kept->before == 0)
        return false;
    // Read once: an element keeps its kind.
    const int kind = elem->Kind();
    if (kind == LSCKind::IfThen && m_chart) {
        // The element after an if-then's start is its condition, read
        // where the chart holds it.
        const ILSCElement* cond = kept ? kept->condition : m_chart->ElementRef(elem->DisplayOrder() + 1).get();
        if (cond && !AreInstancesConcrete(*cond))
            return false;
    }
    if (!repLSC::IsSubLSC(kind) && kind != LSCKind::SubChartEnd && !AreInstancesConcrete(*elem))
        return false;
    const bool all = kept ? true : everyInstanceBefore(*elem);
    if (!elem->IsVariableOwner() || !all)
        return all;
    return AreElemVariablesEnabled(*elem);
}

bool clsLSCCut::IsInstanceEnabled(const repInstance& inst) const
{
    const auto& next = nextLocation(inst);
    const auto element = next ? next->LSCElem() : nullptr;
    if (!element)
        return false;
    if (element->Kind() != LSCKind::Message)
        return IsMultiInstanceElementEnabled(element.get());
    // Only a message answers the kind Message.
    const auto who = IsMessageEnabled(*static_cast<const repMessage*>(element.get()));
    return who && who->SameIDText(inst);
}

std::shared_ptr<clsLSCCut> clsLSCCut::Clone() const
{
    auto copy = std::make_shared<clsLSCCut>();
    copy->m_chart = m_chart;
    copy->SetLocationCount(Locations());
    for (int i = 1; i <= Locations(); ++i)
        copy->SetLocation(i, Location(i));
    return copy;
}

void clsLSCCut::SetLocationCount(int count)
{
    touch();
    m_locations.resize(static_cast<std::size_t>(std::max(count, 0)));
}

void clsLSCCut::SetLocation(int i, const std::shared_ptr<repInstLocation>& loc)
{
    if (i < 1)
        return;
    if (i > Locations())
        SetLocationCount(i);
    m_locations[static_cast<std::size_t>(i - 1)] = loc;
    touch();
}

} // namespace korrin
