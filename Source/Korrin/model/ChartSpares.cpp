#include "ChartSpares.h"
#include "ChartSparesEntry.h"

#include "ILSCElement.h"
#include "repCondition.h"
#include "repInstLocation.h"
#include "repInstance.h"
#include "repLSC.h"
#include "repMessage.h"
#include "repSubChartEnd.h"
#include "repSubLSC.h"
#include "repVariable.h"
#include "WeakLink.h"

#include <QMetaMethod>
#include <QPointer>

#include <algorithm>
#include <array>
#include <utility>

namespace korrin {

// The share handed out: when it goes, the copy is offered as a spare.
struct ChartSpares::Recycler {
    std::unique_ptr<Entry> entry;
    void operator()(repLSC*)
    {
        ChartSpares::offer(std::move(entry));
    }
};

namespace {

// Two spares for each chart: a search for a chart's start seldom starts
// more than one copy of it at once.
constexpr std::size_t kSparesPerChart = 2;

// Set once the pool goes at exit: a copy let go afterwards just goes.
bool g_closed = false;

// Lets go of what a copy's cut holds so that it is kept with the copy
// (ChartSpares::SetCutRelease).
ChartSpares::CutRelease g_cutRelease = nullptr;

// Set once the blocks kept for the shares handed out went at exit: a block
// given back afterwards goes to the heap.
bool g_blocksClosed = false;

// The room of the shares handed out (ChartSpares::handOut): the block that
// holds a share's counts and its Recycler is taken from those of shares that
// went before, kept here, rather than from the heap. A copy is handed out
// and goes some twenty times for each user event at a hundred charts, and
// each trip to the heap and back costs far more than taking a block kept.
// Only the one kind of block is asked for (the counts of a share of a chart
// with a Recycler); a block asked for or given back in another number goes
// to the heap and back.
template <class T>
struct HandedOutBlocks {
    using value_type = T;
    HandedOutBlocks() = default;
    template <class U>
    HandedOutBlocks(const HandedOutBlocks<U>&)
    {
    }

    // Up to kKept blocks given back wait for the next shares; more go.
    static constexpr std::size_t kKept = 64;
    struct Kept {
        std::array<void*, kKept> blocks{};
        std::size_t count = 0;
        ~Kept()
        {
            g_blocksClosed = true;
            while (count)
                ::operator delete(blocks[--count]);
        }
    };
    static inline Kept kept;

    T* allocate(std::size_t n)
    {
        if (n == 1 && kept.count)
            return static_cast<T*>(kept.blocks[--kept.count]);
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    void deallocate(T* block, std::size_t n)
    {
        if (n == 1 && !g_blocksClosed && kept.count < kKept) {
            kept.blocks[kept.count++] = block;
            return;
        }
        ::operator delete(block);
    }
    template <class U>
    bool operator==(const HandedOutBlocks<U>&) const
    {
        return true;
    }
};

} // namespace

// The spares of one chart, newest last. The chart names its shelf
// (repLSC::m_spareShelf) for as long as the shelf is kept, so a chart finds
// its spares without a search; a chart made later at the same address
// starts with no shelf, and the shelf of a chart that went is dropped once
// another chart's first spare is kept.
struct ChartSparesShelf {
    const repLSC* original = nullptr;
    QPointer<repLSC> originalAlive;
    std::array<std::unique_ptr<ChartSpares::Entry>, kSparesPerChart> spares;
    std::size_t count = 0;

    // The chart, when it is still there, names this shelf no longer.
    void forget()
    {
        if (originalAlive && originalAlive.data() == original)
            original->m_spareShelf = nullptr;
    }
    void push(std::unique_ptr<ChartSpares::Entry> entry) { spares[count++] = std::move(entry); }
    std::unique_ptr<ChartSpares::Entry> take(std::size_t k)
    {
        std::unique_ptr<ChartSpares::Entry> taken = std::move(spares[k]);
        for (std::size_t j = k + 1; j < count; ++j)
            spares[j - 1] = std::move(spares[j]);
        --count;
        return taken;
    }
};

namespace {

struct Pool {
    std::vector<std::unique_ptr<ChartSparesShelf>> shelves;
    std::size_t spares = 0;
    // countHolders' answers, kept for their room.
    std::vector<long> elementsCounted;
    std::vector<long> counted;
    std::vector<ILSCElement*> heldElements;
    std::vector<const repInstance*> heldLines;
    // Drops the shelf at `at` with its spares; a chart still there no
    // longer names it.
    std::vector<std::unique_ptr<ChartSparesShelf>>::iterator drop(
        std::vector<std::unique_ptr<ChartSparesShelf>>::iterator at)
    {
        (*at)->forget();
        spares -= (*at)->count;
        return shelves.erase(at);
    }
    void drop(const ChartSparesShelf* shelf)
    {
        for (auto it = shelves.begin(); it != shelves.end(); ++it) {
            if (it->get() == shelf) {
                drop(it);
                return;
            }
        }
    }
    ~Pool()
    {
        // Nothing reads a chart's shelf once the pool is closed.
        g_closed = true;
        shelves.clear();
    }
};

// Inline where it is asked for: a copy's opening and closing ask for it
// several times, and each call would only read whether it is made.
[[gnu::always_inline]] inline Pool& pool()
{
    static Pool spares;
    return spares;
}

} // namespace

std::shared_ptr<repLSC> ChartSpares::handOut(std::unique_ptr<Entry> entry)
{
    repLSC* chart = entry->chart.get();
    return std::shared_ptr<repLSC>(chart, Recycler{std::move(entry)}, HandedOutBlocks<repLSC>());
}

namespace {

// countHolders' counts compared with those of a copy's entry as they come
// (ChartSpares::heldAsLeft).
struct CountsCompared {
    ChartSpares::Entry& entry;
    std::vector<ILSCElement*>& heldElements;
    std::vector<const repInstance*>& heldLines;
    // The entry's counts, each list read through a cursor to its next
    // count (neither list changes while the walk runs).
    const long* const elementsFrom = entry.elementCounts.data();
    const long* elements = elementsFrom;
    const long* const elementsEnd = elementsFrom + entry.elementCounts.size();
    const long* others = entry.counts.data();
    const long* const othersEnd = others + entry.counts.size();
    // Whether the element or line next in place is held by as many as
    // Clone left or more; one held by more is held elsewhere, marked
    // at its place and listed.
    template <class Part>
    bool held(long count, Part* part, std::vector<Part*>& listed)
    {
        if (elements == elementsEnd || count < *elements)
            return false;
        if (count > *elements) {
            entry.held.push_back(static_cast<std::size_t>(elements - elementsFrom));
            listed.push_back(part);
        }
        ++elements;
        return true;
    }
    bool element(long count, ILSCElement* element) { return held(count, element, heldElements); }
    bool line(long count, const repInstance* line) { return held(count, line, heldLines); }
    bool part(long count) { return others != othersEnd && *others++ == count; }
};

} // namespace

bool ChartSpares::heldAsLeft(Entry& entry)
{
    // countHolders' answer is compared as it comes: the counts of the parts
    // but elements and lines are those Clone left, in number and value,
    // and every element and line is held at least as Clone left it. The
    // first count that fails decides, as the whole comparison would.
    Pool& spares = pool();
    CountsCompared compared{entry, spares.heldElements, spares.heldLines};
    spares.heldElements.clear();
    spares.heldLines.clear();
    entry.held.clear();
    return walkHolders(entry, compared) && compared.elements == compared.elementsEnd
           && compared.others == compared.othersEnd;
}

std::shared_ptr<repLSC> ChartSpares::Keep(std::shared_ptr<repLSC> clone, const repLSC& original,
                                          const std::vector<std::shared_ptr<repVariable>>& variables)
{
    if (!clone || g_closed)
        return clone;
    auto entry = std::make_unique<Entry>();
    entry->chart = std::move(clone);
    // The holders are counted as they stand while the caller holds the
    // variables' list: the entry's own list stands for it from then on.
    entry->variables = variables;
    // The counts' lists are given their room at once.
    const repLSC& made = *entry->chart;
    entry->elementCounts.reserve(
        static_cast<std::size_t>(made.m_elements.Count() + made.m_forbiddens.Count() + made.m_instances.Count()));
    entry->counts.reserve(static_cast<std::size_t>(4 * made.m_elements.Count() + made.m_instances.Count())
                          + variables.size());
    if (!countHolders(*entry, entry->elementCounts, entry->counts))
        return std::move(entry->chart);
    for (std::size_t k = 0; k < variables.size(); ++k)
        --entry->counts[entry->counts.size() - variables.size() + k];
    const repLSC& chart = *entry->chart;
    entry->original = &original;
    entry->originalAlive = const_cast<repLSC*>(&original);
    entry->originalElements = original.m_elements.Version();
    entry->originalForbiddens = original.m_forbiddens.Version();
    entry->originalLifelines = original.LifelineChanges();
    entry->originalCapacity = original.m_elements.Capacity();
    entry->elements = chart.m_elements.Version();
    entry->forbiddens = chart.m_forbiddens.Version();
    entry->lifelines = chart.LifelineChanges();
    entry->capacity = chart.m_elements.Capacity();
    return handOut(std::move(entry));
}

void ChartSpares::letGo(Entry& entry)
{
    repLSC& chart = *entry.chart;
    // The elements and lines held elsewhere, which live on as the chart
    // goes (heldAsLeft listed them, in the chart's order).
    const std::vector<ILSCElement*>& heldElements = pool().heldElements;
    const std::vector<const repInstance*>& heldLines = pool().heldLines;
    if (heldElements.empty() && heldLines.empty())
        return;
    entry.linksGone = true;
    entry.heldOnlyMessages = true;
    // A line is no element (and the elements kept are messages, conditions
    // and constructs), and two parts alive at once are never one object: a
    // link to a line lives on only as one of the held lines, a link to an
    // element only as one of the held elements. Each is looked for among
    // its own kind alone; mostly no line is held at all.
    const auto livesElement = [&heldElements](const ILSCElement* part) __attribute__((always_inline)) {
        return part && std::find(heldElements.begin(), heldElements.end(), part) != heldElements.end();
    };
    const auto livesLine = [&heldLines](const repInstance* part) {
        return part && std::find(heldLines.begin(), heldLines.end(), part) != heldLines.end();
    };
    // A link to a part that lives on stays; every other link goes, with the
    // chart: it reads as gone, put aside (WeakLink::Hide) with its weak
    // reference, which Reuse finds again where it links the part anew.
    // Inline, as livesElement: mostly each copy shelved has messages held
    // (a record of the steps keeps them), four links of each taken here.
    const auto construct = [&](auto& link) __attribute__((always_inline)) {
        if (!livesElement(link.get()))
            link.Hide();
    };
    const auto line = [&](auto& link) __attribute__((always_inline)) {
        if (heldLines.empty() || !livesLine(link.get()))
            link.Hide();
    };
    // A part linked through the copy's parts guard reads null from the
    // guard, cleared as the copy was shelved; one linked by address is
    // unlinked here.
    const auto chartLink = [](ChartLink& link) {
        if (!link.ThroughGuard())
            link = static_cast<repLSC*>(nullptr);
    };
    // Only what is held elsewhere can be reached once the copy is shelved:
    // those elements' links are taken as the chart's going would take
    // them. Reuse makes those links again and checks the others, left as
    // Clone made them.
    for (ILSCElement* element : heldElements) {
        if (!element)
            continue;
        const int kind = element->Kind();
        entry.heldOnlyMessages = entry.heldOnlyMessages && kind == LSCKind::Message;
        if (kind == LSCKind::Message) {
            auto& message = static_cast<repMessage&>(*element);
            chartLink(message.m_RootLSC);
            line(message.m_FromInst);
            line(message.m_ToInst);
            construct(message.m_OwnerSubLSC);
            construct(message.m_ForbiddenSubchart);
        } else if (kind == LSCKind::Condition) {
            auto& condition = static_cast<repCondition&>(*element);
            chartLink(condition.m_RootLSC);
            for (auto& each : condition.m_instances)
                line(each);
            construct(condition.m_OwnerSubLSC);
            construct(condition.m_ForbiddenSubchart);
        } else if (LSCKind::IsSubLSCKind(kind)) {
            auto& sub = static_cast<repSubLSC&>(*element);
            chartLink(sub.m_RootLSC);
            for (auto& each : sub.m_participants)
                line(each);
            construct(sub.m_OwnerSubLSC);
            construct(sub.m_PrevBrotherLSC);
        } else if (kind == LSCKind::SubChartEnd) {
            construct(static_cast<repSubChartEnd&>(*element).m_OwnerSubLSC);
        }
    }

    // A line that lives on keeps its locations, whose elements are gone but
    // for those held elsewhere.
    if (heldLines.empty())
        return;
    for (int c = 1; c <= chart.m_instances.Count(); ++c) {
        repInstance* each = chart.m_instances.ItemPtr(c);
        if (!livesLine(each))
            continue;
        chartLink(each->m_LSC);
        for (const auto& location : each->m_locations) {
            if (!livesElement(location->LSCElemPtr()))
                location->m_LSCElem.Hide();
        }
    }
}

void ChartSpares::offer(std::unique_ptr<Entry> entry)
{
    // Whatever is not kept goes here, when its last holder let it go, as
    // it would have gone without the spares.
    if (g_closed || !entry || !entry->chart)
        return;
    repLSC& chart = *entry->chart;
    Pool& spares = pool();
    if (entry->chart.use_count() != 1 || !entry->originalAlive || entry->originalAlive.data() != entry->original)
        return;
    // Nothing may be told of the chart while it waits or be told that it
    // went: no one listens to its signals. Every connection to one of the
    // chart's signals is announced to it as it is made (connectNotify): a
    // chart that never had one has none, and only one that had is asked
    // (each question takes a lock).
    static const QMetaMethod centred = QMetaMethod::fromSignal(&repLSC::LSCCentered);
    static const QMetaMethod destroyed = QMetaMethod::fromSignal(&QObject::destroyed);
    if (chart.m_updatesWatched
        || (chart.m_otherSignalsWatched && (chart.isSignalConnected(centred) || chart.isSignalConnected(destroyed))))
        return;
    // The copy's cut goes now, as it would have gone with the chart; one
    // that another holds would see the chart live on.
    // One that play-out lets go of (g_cutRelease) is kept with the copy
    // instead, for the cut of the next copy (TakeCut), unless one is kept
    // already.
    if (chart.m_Cut) {
        if (chart.m_Cut.use_count() != 1)
            return;
        const std::shared_ptr<repInstLocation>* first = firstLocation(chart);
        const long kept = !entry->cut && g_cutRelease && first ? g_cutRelease(*chart.m_Cut, chart, *first) : -1;
        if (kept >= 0) {
            entry->cut = std::move(chart.m_Cut);
            entry->cutShares = kept;
        } else {
            chart.m_Cut.reset();
        }
    }
    ChartSparesShelf* shelf = entry->original->m_spareShelf;
    if (!shelf) {
        // A chart's first spare: the shelves of charts that went (those of
        // an earlier play-out) go first.
        for (auto it = spares.shelves.begin(); it != spares.shelves.end();) {
            if ((*it)->originalAlive)
                ++it;
            else
                it = spares.drop(it);
        }
        auto made = std::make_unique<ChartSparesShelf>();
        made->original = entry->original;
        made->originalAlive = entry->originalAlive;
        shelf = made.get();
        spares.shelves.push_back(std::move(made));
        entry->original->m_spareShelf = shelf;
    }
    if (shelf->count >= kSparesPerChart)
        return;
    // No line, location, expression, section or variable is held elsewhere;
    // an element may be, for a while: it is left as the chart's going
    // leaves it (letGo), and the copy is taken only once nobody holds it.
    if (!heldAsLeft(*entry))
        return;
    // Parts linked through the copy's parts guard read null from now on,
    // as they would once the chart went.
    if (chart.m_partsGuard.guard)
        chart.m_partsGuard.guard->chart = nullptr;
    letGo(*entry);
    shelf->push(std::move(entry));
    ++spares.spares;
}

std::shared_ptr<repLSC> ChartSpares::Reuse(const repLSC& original, const QString& id,
                                           std::vector<std::shared_ptr<repVariable>>& variables)
{
    variables.clear();
    if (g_closed)
        return nullptr;
    Pool& spares = pool();
    if (spares.spares == 0)
        return nullptr;
    // The shelf the chart names is the one made for it while it was there,
    // as it is now (a chart made at the same address names none): its
    // spares are all copies of this very chart.
    ChartSparesShelf* shelf = original.m_spareShelf;
    if (!shelf || shelf->count == 0)
        return nullptr;
    // The original's lists as they were when each spare was copied: else
    // the shelf is stale and goes (the copies go as they would have).
    for (std::size_t k = 0; k < shelf->count; ++k) {
        const Entry& each = *shelf->spares[k];
        if (original.m_elements.Version() != each.originalElements
            || original.m_forbiddens.Version() != each.originalForbiddens
            || original.LifelineChanges() != each.originalLifelines
            || original.m_elements.Capacity() != each.originalCapacity) {
            spares.drop(shelf);
            return nullptr;
        }
    }
    // The newest spare that nobody holds any part of.
    for (std::size_t k = shelf->count; k-- > 0;) {
        Entry& each = *shelf->spares[k];
        // A copy shelved with none of its parts held elsewhere stays so:
        // nothing outside it can reach a part, as its chart would have gone.
        // One whose elements were held is counted again.
        if (each.linksGone
            && (each.heldOnlyMessages ? !heldUnchanged(each)
                                      : !countHolders(each, spares.elementsCounted, spares.counted)
                                            || spares.counted != each.counts
                                            || spares.elementsCounted != each.elementCounts))
            continue;
        std::unique_ptr<Entry> entry = shelf->take(k);
        --spares.spares;
        const repLSC& chart = *entry->chart;
        if (chart.m_elements.Version() != entry->elements || chart.m_forbiddens.Version() != entry->forbiddens
            || chart.LifelineChanges() != entry->lifelines || chart.m_elements.Capacity() != entry->capacity)
            return nullptr;
        if (!reset(*entry, original, id))
            return nullptr;
        variables = entry->variables;
        return handOut(std::move(entry));
    }
    return nullptr;
}

std::shared_ptr<clsLSCCut> ChartSpares::TakeCut(const std::shared_ptr<repLSC>& chart)
{
    Recycler* recycler = std::get_deleter<Recycler>(chart);
    if (recycler && recycler->entry) {
        recycler->entry->cutShares = 0;
        return std::move(recycler->entry->cut);
    }
    return nullptr;
}

void ChartSpares::SetCutRelease(CutRelease release)
{
    g_cutRelease = release;
}

void ChartSpares::DropAll()
{
    if (g_closed)
        return;
    Pool& spares = pool();
    while (!spares.shelves.empty())
        spares.drop(spares.shelves.end() - 1);
}

std::size_t ChartSpares::Spares()
{
    return g_closed ? 0 : pool().spares;
}

} // namespace korrin
