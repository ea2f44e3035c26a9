#include "clsLSCCut.h"
#include "clsLSCCutInline.h"

#include "model/ChartSpares.h"
#include "model/ElementKinds.h"
#include "model/ILSCElement.h"
#include "model/repInstLocation.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repVariable.h"

#include <algorithm>
#include <atomic>

namespace korrin {

namespace {

// Calls `each` with every instance an element spans.
template <class Each>
void forEachInstance(const ILSCElement& elem, Each&& each)
{
    everyInstance(elem, [&](const repInstance* inst) {
        each(inst);
        return true;
    });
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
