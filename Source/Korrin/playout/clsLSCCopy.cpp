#include "clsLSCCopy.h"

#include "clsLSCCut.h"
#include "clsRunningCopies.h"
#include "clsSharedCharts.h"
#include "utlLSCHandler.h"
#include "model/ChartHooks.h"
#include "model/ElementKinds.h"
#include "model/ILSCElement.h"
#include "model/repInstLocation.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repSubLSC.h"
#include "model/repSymbolTable.h"
#include "model/TextKeys.h"
#include "core/mgrOptionsMgr.h"

#include <bit>
#include <utility>

namespace korrin {

namespace {

bool numbersCopies()
{
    return Singletons::Get<mgrOptionsMgr>().Options().ShowLSCCopyID();
}

// push_back for a list without room, out of line.
template <class List, class Item>
[[gnu::noinline]] void appendGrowing(List& list, Item item)
{
    list.push_back(item);
}

// The room of the lists of copies gone, for new copies to take over rather
// than each allocating its own: copies come and go all through a run, and
// each new copy fills a list of next elements and one of offers. At most
// kSpareListsKept of each kind are kept (on each thread, for the copies
// that go on it).
constexpr std::size_t kSpareListsKept = 64;
// Set once the thread's spare lists are gone: a copy that goes after them
// (one held until the program ends, past the thread's own objects) frees
// its lists itself, and one made then allocates its own.
thread_local bool t_spareListsGone = false;
struct SpareLists {
    std::vector<std::vector<std::shared_ptr<ILSCElement>>> next;
    std::vector<std::vector<clsLSCCopy::Offer>> offers;
    ~SpareLists() { t_spareListsGone = true; }
};
thread_local SpareLists t_spareLists;

// Puts the room of `list` among the spares, when it has any and there is
// place for it.
template <class List>
void leaveList(std::vector<List>& spares, List& list)
{
    if (list.capacity() == 0 || spares.size() >= kSpareListsKept)
        return;
    if (spares.capacity() == 0)
        spares.reserve(kSpareListsKept);
    list.clear();
    spares.push_back(std::move(list));
}

// Gives `list`, which has no room, the room of a spare list when there is
// one.
template <class List>
[[gnu::always_inline]] inline void takeList(std::vector<List>& spares, List& list)
{
    if (list.capacity() != 0 || spares.empty())
        return;
    list.swap(spares.back());
    spares.pop_back();
}

} // namespace

clsLSCCopy::~clsLSCCopy()
{
    // A listed copy is held by its registry: one going away is listed by
    // none, so no list is told.
    if (m_cut)
        m_cut->Unwatch(m_settled.current);
    // A shared chart keeps the cut to carry again.
    if (m_shared)
        leaveSharedChart(std::move(m_cut));
    // The room of the copy's lists is left to copies made after it.
    if (t_spareListsGone)
        return;
    SpareLists& spares = t_spareLists;
    leaveList(spares.next, m_next.elements);
    leaveList(spares.offers, m_offers.offers);
}

[[gnu::noinline]] void clsLSCCopy::growNext(std::size_t count) const
{
    if (!t_spareListsGone) {
        SpareLists& spares = t_spareLists;
        takeList(spares.next, m_next.elements);
        // The offers, laid out once a message is next, take the room of a
        // copy gone's along (emptied before they are laid out).
        takeList(spares.offers, m_offers.offers);
    }
    m_next.elements.resize(count);
}

void clsLSCCopy::ReserveOffers(std::size_t count) const
{
    if (!t_spareListsGone)
        takeList(t_spareLists.offers, m_offers.offers);
    m_offers.offers.reserve(count);
}

void clsLSCCopy::unsettle()
{
    if (m_cut)
        m_cut->Unwatch(m_settled.current);
    if (std::exchange(m_settled.current, false))
        NoteUnsettled();
}

void clsLSCCopy::NoteUnsettled() const
{
    ListedMemo& memo = m_listed;
    if (!memo.unsettled || memo.queued)
        return;
    memo.queued = true;
    // Every move of a settled copy's cut ends here: the list is emptied,
    // not freed, so it mostly has room, and growing it is left to a call of
    // its own that the common case does not prepare for.
    auto& copies = memo.unsettled->copies;
    if (copies.size() != copies.capacity()) [[likely]]
        copies.push_back(this);
    else
        appendGrowing(copies, this);
    ++memo.unsettled->joined;
}

void clsLSCCopy::markCleared(const void* copy)
{
    static_cast<const clsLSCCopy*>(copy)->NoteUnsettled();
}

const QString* clsLSCCopy::keptChartID(int number)
{
    return clsRunningCopies::KeptCopyChartID(number);
}

void clsLSCCopy::takeChartID(const QString& id)
{
    bool kept = false;
    m_chartID.number = clsRunningCopies::CopyChartNumber(id, &kept);
    if (kept) {
        if (!m_chartID.own.isNull())
            m_chartID.own = QString();
    } else {
        m_chartID.own = id;
    }
}

QString clsLSCCopy::Name() const
{
    if (!m_name.own)
        return m_lsc ? m_lsc->Name() : QString();
    if (!m_name.numbered)
        return m_name.base;
    return m_name.base + QStringLiteral("(") + ChartID() + QStringLiteral(")");
}

void clsLSCCopy::numberName(repLSC& chart, QString base)
{
    m_name.base = std::move(base);
    m_name.own = true;
    m_name.numbered = true;
    chart.SetName(Name());
}

void clsLSCCopy::leaveSharedChart(std::shared_ptr<clsLSCCut>&& cut)
{
    clsSharedChart* shared = std::exchange(m_shared, nullptr);
    if (shared)
        shared->Leave(std::move(cut));
}

void clsLSCCopy::SetLSC(const std::shared_ptr<repLSC>& lsc)
{
    unsettle();
    leaveSharedChart();
    m_lsc = lsc;
    m_name = NameRecord{};
    if (m_lsc)
        takeChartID(m_lsc->IDText());
    else
        m_chartID = ChartIDRecord{};
    forgetChart();
    m_keysMemo = ChartKeysMemo{};
    if (m_listed.listed)
        ++s_listedChartChanges;
}

const std::vector<std::shared_ptr<ILSCElement>>& clsLSCCopy::workOutNext() const
{
    NextElementsMemo& memo = m_next;
    const clsLSCCut* cut = m_cut.get();
    const repLSC* chart = m_lsc.get();
    const int instances = chart ? chart->Instances() : 0;
    memo.lifelineCounts = repLSC::LifelineCountChanges();
    const unsigned long long removals = ElementRemovals::Count();
    memo.readyKnown = false;
    memo.ready = 0;
    if (cut && chart) {
        const unsigned long long lifelines = chart->LifelineChanges();
        // Where each instance was read from its own slot, on the same
        // lifelines, and the cut has moved single slots since, only the
        // instances of the moved slots can have another next element.
        unsigned long long moved = ~0ULL;
        if (memo.bySlot && memo.cut == cut && memo.chart == chart && memo.instances == instances
            && memo.lifelines == lifelines && memo.removals == removals && instances <= 64)
            moved = cut->MovedSlotsSince(memo.cutVersion);
        if (moved == ~0ULL) {
            // Mostly a list kept at the size it has; a new copy's list
            // grows once.
            if (memo.elements.size() < static_cast<std::size_t>(instances)) [[unlikely]]
                growNext(static_cast<std::size_t>(instances));
            else
                memo.elements.resize(static_cast<std::size_t>(instances));
            memo.bySlot = instances <= 64;
        }
        // A move changes the next elements of one or two instances: an
        // element still next is kept as it is. Each is kept without a share
        // (a pointer without an owner, which copies and goes without
        // counting): the chart, held by the copy, holds every element on
        // its lines, and no element left it since the kept ones were read,
        // so an element at the same address is that element. Inline in
        // both loops: it runs for every moved slot of every copy.
        const auto readAt = [&](int n) __attribute__((always_inline)) {
            const repInstance* inst = chart->InstancePtr(n);
            const repInstLocation* loc = nullptr;
            // Where the slot of the instance's own column holds a location
            // of its own line, the next location is read from that slot
            // alone; otherwise the cut is searched.
            const repInstLocation* at = cut->SlotLocation(n - 1);
            if (!inst) {
                memo.bySlot = false;
            } else if (at && at->InstancePtr() == inst && inst->Position() == n) {
                loc = inst->LocationRef(at->Order() + 1).get();
            } else {
                loc = cut->NextLocationOf(*inst);
                memo.bySlot = false;
            }
            const ILSCElement* elem = loc ? loc->LSCElemPtr() : nullptr;
            auto& kept = memo.elements[static_cast<std::size_t>(n - 1)];
            if (kept.get() != elem)
                kept = std::shared_ptr<ILSCElement>(std::shared_ptr<ILSCElement>(), const_cast<ILSCElement*>(elem));
        };
        if (moved == ~0ULL) {
            for (int n = 1; n <= instances; ++n)
                readAt(n);
        } else {
            for (unsigned long long left = moved; left; left &= left - 1) {
                const int n = std::countr_zero(left) + 1;
                if (n <= instances)
                    readAt(n);
            }
        }
        memo.kinds = 0;
        for (const auto& kept : memo.elements) {
            if (kept)
                memo.kinds |= KindBit(kept->Kind());
        }
        memo.lifelines = lifelines;
    } else {
        memo.elements.clear();
        memo.kinds = 0;
        memo.bySlot = false;
    }
    memo.cut = cut;
    memo.cutVersion = cut ? cut->Version() : 0;
    memo.chart = chart;
    memo.instances = instances;
    memo.removals = removals;
    return memo.elements;
}

void clsLSCCopy::workOutReady() const
{
    NextElementsMemo& memo = m_next;
    const clsLSCCut* cut = m_cut.get();
    const repLSC* chart = m_lsc.get();
    // Where every instance was read from its own slot on the lifelines as
    // they are, what the cut would find next for a chart instance is the
    // element kept for it: the kept elements answer for those instances.
    const bool bySlot = HeldNextFromSlots();
    // A message next is ready whatever else (its bit is set at once, so a
    // message met below is passed over as a kind found ready), and the
    // elements are walked only until every kind next is found ready.
    const unsigned long long kinds = memo.kinds;
    unsigned long long ready = kinds & KindBit(LSCKind::Message);
    const ILSCElement* last = nullptr;
    for (const auto& elem : memo.elements) {
        if (ready == kinds)
            break;
        // An element several instances stand before is asked once when
        // they come one after the other.
        if (!elem || elem.get() == last)
            continue;
        last = elem.get();
        // The kind is read once: an element keeps its kind.
        const unsigned long long bit = KindBit(elem->Kind());
        if (ready & bit)
            continue;
        if (cut && (bySlot ? cut->EveryInstanceBefore(*elem, *chart, memo.elements) : cut->EveryInstanceBefore(*elem)))
            ready |= bit;
    }
    memo.ready = ready;
    memo.readyKnown = true;
}

const clsLSCCut& clsLSCCopy::InitialCut() const
{
    // Every copy on a shared chart reads the chart's one initial cut.
    if (m_shared)
        return m_shared->InitialCut();
    if (!m_initialCut || m_initialCutChart != m_lsc.get()) {
        m_initialCut = std::make_shared<clsLSCCut>();
        if (m_lsc)
            m_initialCut->SetInitialCut(*m_lsc);
        m_initialCutChart = m_lsc.get();
    }
    return *m_initialCut;
}

void clsLSCCopy::SetCut(const std::shared_ptr<clsLSCCut>& cut)
{
    SetCut(std::shared_ptr<clsLSCCut>(cut));
}

void clsLSCCopy::SetCut(std::shared_ptr<clsLSCCut>&& cut)
{
    unsettle();
    m_cut = std::move(cut);
    // The copy's chart is its own and keeps its lifelines while it runs:
    // its cut keeps what it answers from its locations until it moves.
    if (m_cut)
        m_cut->SetKeepsAnswers(true);
    // A shared chart links no copy's cut.
    if (m_lsc && !m_shared)
        m_lsc->SetCut(m_cut);
}

bool clsLSCCopy::InitSelf(const repLSC& lsc, const QString& lscID, const clsLSCCut* newCut)
{
    auto clone = lsc.Clone(lscID);
    if (!clone)
        return false;
    takeChartID(lscID);
    startOn(std::move(clone), newCut);
    return true;
}

bool clsLSCCopy::TakeOver(std::shared_ptr<repLSC> lsc, const QString& lscID, std::shared_ptr<clsLSCCut> newCut,
                          unsigned long long inPlaceAt)
{
    if (!lsc)
        return false;
    // Mostly the chart was made under this very ID text: the same storage
    // is the same text, and assigning it again would change nothing.
    if (!(lsc->IDText().isSharedWith(lscID) && SameHeldText(lsc->IDText(), lscID)))
        lsc->SetID(lscID);
    takeChartID(lscID);
    const clsLSCCut* carried = newCut.get();
    // A cut held by this share alone is seen by nobody but the copy from
    // now on; one that another holds or that is watched is carried from,
    // held until the new cut stands.
    if (newCut && newCut.use_count() == 1 && newCut->Unwatched())
        startOn(std::move(lsc), carried, std::move(newCut), inPlaceAt);
    else
        startOn(std::move(lsc), carried);
    return true;
}

bool clsLSCCopy::TakeShared(clsSharedChart& shared, const QString& lscID, std::shared_ptr<clsLSCCut> newCut,
                            unsigned long long inPlaceAt)
{
    takeChartID(lscID);
    const clsLSCCut* carried = newCut.get();
    const bool spare = newCut && newCut.use_count() == 1 && newCut->Unwatched();
    startOn(shared.Unowned(), carried, spare ? std::move(newCut) : nullptr, spare ? inPlaceAt : 0, &shared);
    return true;
}

void clsLSCCopy::startOn(std::shared_ptr<repLSC> lsc, const clsLSCCut* newCut, std::shared_ptr<clsLSCCut> spare,
                         unsigned long long inPlaceAt, clsSharedChart* shared)
{
    unsettle();
    leaveSharedChart();
    if (shared) {
        shared->Enter();
        m_shared = shared;
    }
    m_lsc = std::move(lsc);
    forgetChart();
    // The chart's constructs stand as its clone starts them.
    m_loops.Clear();
    repLSC& chart = *m_lsc;
    m_keysMemo = ChartKeysMemo{};
    if (m_listed.listed)
        ++s_listedChartChanges;
    std::shared_ptr<clsLSCCut> cut;
    if (spare && spare.get() == newCut) {
        // The cut carried from goes once carried, unseen: carried over
        // itself, it stands as the new cut would (see CarryInPlace).
        cut = std::move(spare);
        cut->CarryInPlace(chart, inPlaceAt);
    } else {
        cut = std::make_shared<clsLSCCut>();
        if (newCut)
            cut->SetCarriedCut(chart, *newCut);
        else
            cut->SetInitialCut(chart);
    }
    SetCut(std::move(cut));
    m_name = NameRecord{};
    if (numbersCopies()) {
        // A shared chart keeps its name: the copy's numbered name is its
        // own.
        if (m_shared)
            m_name = NameRecord{chart.Name(), true, true};
        else
            numberName(chart, chart.Name());
    }
}

namespace {

// The construct of `own`, a clone of `from`, that stands for `construct` of
// `from`: the element at its place in the same list, or else the one
// of its ID; null when `own` has none.
const repSubLSC* sameConstruct(const repLSC& from, const repLSC& own, const repSubLSC& construct)
{
    const int place = construct.DisplayOrder();
    const ILSCElement* found = nullptr;
    if (from.ElementPtr(place) == &construct)
        found = own.ElementPtr(place);
    else if (from.ForbiddenPtr(place) == &construct)
        found = own.ForbiddenPtr(place);
    if (!found || found->ID() != construct.ID() || found->Kind() != construct.Kind()) {
        auto byID = own.GetElemByID(construct.ID());
        if (!byID)
            byID = own.GetForbiddenByID(construct.ID());
        found = byID && byID->Kind() == construct.Kind() ? byID.get() : nullptr;
    }
    return found ? dynamic_cast<const repSubLSC*>(found) : nullptr;
}

} // namespace

std::shared_ptr<clsLSCCopy> clsLSCCopy::Clone(const QString& lscID) const
{
    // It is shown where this copy is.
    auto copy = std::make_shared<clsLSCCopy>();
    copy->m_mode = m_mode;
    copy->m_loops.SetShown(m_loops.Shown());
    if (!m_lsc)
        return copy;
    copy->m_lsc = m_lsc->Clone(lscID);
    copy->takeChartID(lscID);
    auto cut = std::make_shared<clsLSCCut>();
    if (m_cut)
        cut->SetCarriedCut(*copy->m_lsc, *m_cut);
    else
        cut->SetInitialCut(*copy->m_lsc);
    copy->SetCut(std::move(cut));
    // The cut alone does not tell where the copy stands in its loops: the
    // clone goes on in the same iterations, its loops' state taken over onto
    // its own chart's constructs.
    const repLSC& source = *m_lsc;
    const repLSC& own = *copy->m_lsc;
    copy->m_loops.CopyFrom(m_loops, [&](const repSubLSC& construct) { return sameConstruct(source, own, construct); });
    // The clone's chart has this copy's chart's name; the copy takes this
    // copy's name, numbered once more under the option.
    if (numbersCopies())
        copy->numberName(*copy->m_lsc, Name());
    else if (m_name.own)
        copy->m_name = NameRecord{Name(), true, false};
    copy->m_visited = false;
    return copy;
}

std::vector<std::shared_ptr<repVariable>> clsLSCCopy::TakeOwnChart(bool variablesInTable)
{
    std::vector<std::shared_ptr<repVariable>> variables;
    if (!m_shared || !m_lsc)
        return variables;
    // The copy is counted on the shared chart until it leaves it below, so
    // the chart stands while it is read here.
    const repLSC& shared = *m_lsc;
    const QString id = ChartID();
    std::shared_ptr<repLSC> own;
    if (variablesInTable) {
        // The clone takes the variables the table holds of its ID, as any
        // clone does; none are made, and none returned.
        own = shared.Clone(id);
    } else {
        // Made as the start search makes a copy's chart: its variables kept
        // out of the table as it is made, its constants bound.
        own = utlLSCHandler::CloneAside(shared, id, ChartHooks::Get().SymbolTable(), variables);
    }
    if (!own)
        return {};
    // The cut carried location for location: the clone has the shared
    // chart's shape.
    auto cut = std::make_shared<clsLSCCut>();
    if (m_cut)
        cut->SetCarriedCut(*own, *m_cut);
    else
        cut->SetInitialCut(*own);
    unsettle();
    // The loops' state follows the constructs onto the clone.
    m_loops.Rekey([&](const repSubLSC& construct) { return sameConstruct(shared, *own, construct); });
    m_lsc = std::move(own);
    // What was kept for the shared chart and its cut is dropped: the next
    // elements and offers, the compiled chart found. Each is keyed by the
    // chart or the cut too: dropped, nothing can be read from one of the
    // shared chart's answers.
    forgetChart();
    m_keysMemo = ChartKeysMemo{};
    if (m_listed.listed)
        ++s_listedChartChanges;
    // The cut on the shared chart is let go of before the copy leaves it
    // (leaving may delete a chart its play-out let go of); the chart of its
    // own then takes the new cut as every copy's chart does.
    SetCut(std::move(cut));
    leaveSharedChart();
    m_lsc->SetCut(m_cut);
    // The copy keeps its name; numbered, its chart takes it as a copy's
    // chart takes its numbered name.
    if (m_name.own && m_name.numbered)
        m_lsc->SetName(Name());
    return variables;
}

} // namespace korrin
