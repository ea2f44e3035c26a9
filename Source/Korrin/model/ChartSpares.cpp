#include "ChartSpares.h"

#include "ElementKinds.h"
#include "ILSCElement.h"
#include "repCondExpression.h"
#include "repCondSection.h"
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
#include <cstdint>
#include <utility>

namespace korrin {

struct ChartSpares::Entry {
    // The copy, held here alone once every holder it was handed to let go.
    std::shared_ptr<repLSC> chart;
    // The chart it is a copy of, and whether that chart is still there.
    const repLSC* original = nullptr;
    QPointer<repLSC> originalAlive;
    // The lists of the original as they stood when the copy was made.
    unsigned long long originalElements = 0;
    unsigned long long originalForbiddens = 0;
    unsigned long long originalLifelines = 0;
    int originalCapacity = 0;
    // The copy's own lists as Clone made them.
    unsigned long long elements = 0;
    unsigned long long forbiddens = 0;
    unsigned long long lifelines = 0;
    int capacity = 0;
    // The copy's variables in the order Clone made them.
    std::vector<std::shared_ptr<repVariable>> variables;
    // How many held each element of the copy as Clone left it, and each
    // other part (countHolders).
    std::vector<long> elementCounts;
    std::vector<long> counts;
    // Whether letGo took links of the copy's parts away, and from which
    // elements and lines (`held`, their places as in elementCounts, in
    // order: those held elsewhere when the copy was shelved): reset makes
    // those links again; every other link is as Clone made it and only
    // checked.
    bool linksGone = false;
    std::vector<std::size_t> held;
    // Whether the elements held were all messages (heldUnchanged).
    bool heldOnlyMessages = false;
    // Whether a reset of this copy passed every check of its parts against
    // the chart's: the checks whose answer cannot have changed since are
    // not made again (reset).
    bool checked = false;
    // The counts of locations' temperatures written on the copy's lines,
    // on the chart's, and on lines without a chart, as that reset ended.
    unsigned long long temperatures = 0;
    unsigned long long originalTemperatures = 0;
    unsigned long long temperaturesApart = 0;
    // The counts of writes of lines' fields on the copy's lines and on the
    // chart's, as that reset ended.
    unsigned long long lineWrites = 0;
    unsigned long long originalLineWrites = 0;
    // The kind of the copy's element at each place of its two orders, as
    // the reset that passed every check found it (kConstructKinds for a
    // construct): the same element is there while the lists keep their
    // versions, and an element's class, which answers its kind, never
    // changes; only a construct's kind is its own field, read each time.
    std::vector<unsigned char> kinds;
    // The copy's cut, emptied as the copy was shelved, for the next copy
    // (TakeCut); it goes before the chart, as it went with the chart. It
    // holds `cutShares` shares of the owner of the chart's first location
    // (firstLocation) and no others.
    long cutShares = 0;
    std::shared_ptr<clsLSCCut> cut;
};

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

// The kind noted for a construct among an entry's kinds: its own field
// answers which construct it is.
constexpr unsigned char kConstructKinds = 0xff;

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

// Whether `a` is held exactly as `b` is: the same storage (or none, as for
// a null text or one over fixed characters), at the same characters, of the
// same size. Then it is the same text, read without touching either's
// storage, and assigning one to the other would change nothing.
// Inline, as assignText: a spare set back compares some ten texts for each
// of its messages.
[[gnu::always_inline]] inline bool sameText(const QString& a, const QString& b)
{
    const QString::DataPointer& x = a.data_ptr();
    const QString::DataPointer& y = b.data_ptr();
    return x.d == y.d && x.data() == y.data() && x.size == y.size;
}

// `to` takes the text of `from`; one that already shares its storage
// (the same text) is left as it is.
[[gnu::always_inline]] inline void assignText(QString& to, const QString& from)
{
    if (!sameText(to, from))
        to = from;
}

// `to` takes the share of `from`; one that already is that share (the
// same object under the same owner) is left as it is, without a call.
template <class T>
[[gnu::always_inline]] inline void assignShared(std::shared_ptr<T>& to, const std::shared_ptr<T>& from)
{
    if (to.get() != from.get() || to.owner_before(from) || from.owner_before(to))
        to = from;
}

const QString kNoText;

// The list's pointers of slots 1..Count(), in place and one after another
// (the list keeps its slots in one vector): slot d at [d - 1]. Read so,
// a walk over the slots reads each pointer once, without the bounds check
// ItemPtr and ItemRef make for every slot asked. Null when the count
// reaches past the slots the list holds (slots left to fill as a chart is
// read out of order): the walks here do not take such a list, and a chart
// with one is not kept (a fresh copy is made instead).
template <class T>
[[gnu::always_inline]] inline const std::shared_ptr<T>* slotsInPlace(const LSCSlotList<T>& list)
{
    const int count = list.Count();
    // ItemRef answers a slot past those held (and slot 0) with the list's
    // empty pointer, which lies apart from the slots. No slot is read of a
    // list counting none.
    const std::shared_ptr<T>& last = list.ItemRef(count);
    if (count <= 0)
        return &last;
    if (&last == &list.ItemRef(0))
        return nullptr;
    return &last - (count - 1);
}

} // namespace

// The copy's variables as Clone makes them, for the parts of a copy walked
// in the order Clone copies them: the first part naming a variable ID gets
// a copy of the original's variable, made afresh; every later part naming
// the same ID shares that copy. Each variable then stands bound as play-out
// binds a fresh copy's before it searches it (utlLSCHandler::BindConstants):
// a constant as it is set back, a message's value as the message takes it
// (bindMessageValue); nothing else binds a copy's variable there, as spares
// hold no message with a method call or a function term.
struct ChartSpares::VariableWalk {
    std::vector<std::shared_ptr<repVariable>>& variables;
    const QString& chartID;
    std::size_t next = 0;
    // A bit for the ID of each variable set back so far, at the ID's
    // remainder by 64. Only setBack writes a variable's ID while the walk
    // runs, and it sets the bit of the ID it writes: a variable among the
    // first `next` has an ID whose bit is set, so an ID whose bit is clear
    // is none of theirs and the search for it would find nothing. A set bit
    // may be another ID's: then the search runs.
    std::uint64_t met = 0;

    // A part naming no variable is answered where it is asked for: most
    // conditions' sections name none.
    [[gnu::always_inline]] bool take(const std::shared_ptr<repVariable>& spare,
                                     const std::shared_ptr<repVariable>& original)
    {
        if (!original || !spare)
            return !original && !spare;
        return takeNamed(spare, original);
    }

    bool takeNamed(const std::shared_ptr<repVariable>& spare, const std::shared_ptr<repVariable>& original)
    {
        const int id = original->ID();
        const std::uint64_t bit = std::uint64_t{1} << (static_cast<unsigned>(id) & 63u);
        if (met & bit) {
            for (std::size_t k = 0; k < next; ++k) {
                if (variables[k]->ID() == id)
                    return variables[k] == spare;
            }
        }
        if (next >= variables.size() || variables[next] != spare)
            return false;
        setBack(*spare, *original);
        met |= bit;
        ++next;
        return true;
    }

    // The variable of the copy's message `message` (taken, so set back
    // already) bound unless the message's value may stay free. A variable
    // shared by several parts ends bound when any of its messages binds it,
    // whichever part came first.
    [[gnu::always_inline]] static void bindMessageValue(const repMessage& message)
    {
        if (repVariable* variable = message.m_Variable.get(); variable && !message.ValueMayBeFree())
            variable->m_IsBound = true;
    }

    // `to` takes every field of `from` but its chart ID, which is the
    // copy's, as a copy made afresh has them, and is bound if `from` is a
    // constant; a text that already shares its storage with the one it
    // takes is left as it is (the same text).
    void setBack(repVariable& to, const repVariable& from) const
    {
        to.m_ID = from.m_ID;
        assignText(to.m_LSCID, chartID);
        assignText(to.m_Name, from.m_Name);
        assignText(to.m_Value, from.m_Value);
        to.m_AppType = from.m_AppType;
        to.m_IsConstant = from.m_IsConstant;
        to.m_IsBound = from.m_IsBound || from.m_IsConstant;
        to.m_numberedName = from.m_numberedName;
        to.m_nameNumber = from.m_nameNumber;
        assignText(to.m_rawTypeID, from.m_rawTypeID);
    }
};

namespace {

// The constructs of the copy's main order met so far, the first of each
// ID with its place: Clone finds an element's construct among the
// elements it placed before it, by ID.
struct ConstructsMet {
    struct Met {
        int id;
        int place;
        repSubLSC* construct;
        // The copy's own pointer to the construct (its list's).
        const std::shared_ptr<ILSCElement>* held;
    };
    // Only the first `count` are read: the rest are left unset.
    std::array<Met, 64> met;
    std::size_t count = 0;
    bool full = false;
    const Met* find(int id) const
    {
        for (std::size_t k = 0; k < count; ++k) {
            if (met[k].id == id)
                return &met[k];
        }
        return nullptr;
    }
    void add(int id, int place, repSubLSC* construct, const std::shared_ptr<ILSCElement>& held)
    {
        if (find(id))
            return;
        if (count == met.size()) {
            full = true;
            return;
        }
        met[count++] = Met{id, place, construct, &held};
    }
};

// Links to lines and constructs as Clone makes them in the copy: made
// again where letGo took them (`make`, set for each element), else checked
// (false when one differs) unless they were found as Clone makes them
// before and cannot have changed since (`known`, set for each element).
struct Links {
    const repLSC& copy;
    const ConstructsMet& constructs;
    // The lines' slots of the copy and of the original, read in place, and
    // their count (the same).
    const std::shared_ptr<repInstance>* copySlots;
    const std::shared_ptr<repInstance>* originalSlots;
    int lineCount;
    bool make;
    bool known;
    const std::shared_ptr<repInstance> none;

    // The copy's line Clone links for the original's `line`: the line of
    // the same column for one of the original's own lines (the lines'
    // IDs are their own), else the one with its ID.
    // Inline: the links of every message held elsewhere as its copy went
    // are made again through it.
    [[gnu::always_inline]] const std::shared_ptr<repInstance>& lineFor(const repInstance* line) const
    {
        if (!line)
            return none;
        const int column = line->Position();
        if (column >= 1 && column <= lineCount && originalSlots[column - 1].get() == line)
            return copySlots[column - 1];
        return copy.CopiedLineRef(*line);
    }
    // Most links are known: that answer is given where the link is asked
    // for, without a call and without reading the original's link
    // (`originalLink`, read only when the copy's link is made or checked).
    // A link made again (a part held elsewhere as its copy went, mostly a
    // message a record of the steps keeps) is made here too, without a
    // call: a link letGo put aside to this very line keeps its reference.
    template <class Link, class OriginalLink>
    [[gnu::always_inline]] bool line(Link& link, const OriginalLink& originalLink) const
    {
        if (known)
            return true;
        if (make) {
            link.Relink(lineFor(originalLink.get()));
            return true;
        }
        return lineAgain(link, originalLink.get());
    }
    // Checks a link not made again: a link made from a line of the copy
    // (or from none) reads that line.
    template <class Link>
    bool lineAgain(const Link& link, const repInstance* originalLine) const
    {
        return link.get() == lineFor(originalLine).get();
    }
    // The original's link is read in place (what its lock() would give,
    // without taking a share of the original's construct).
    [[gnu::always_inline]] bool construct(WeakLink<repSubLSC>& link, const WeakLink<repSubLSC>& originalLink) const
    {
        return known || constructAgain(link, originalLink.get());
    }
    bool constructAgain(WeakLink<repSubLSC>& link, const repSubLSC* originalConstruct) const
    {
        const ConstructsMet::Met* met = originalConstruct ? constructs.find(originalConstruct->ID()) : nullptr;
        if (make) {
            // Every construct is made by a shared pointer, which the copy's
            // list shares: its own weak reference has the list's pointer's
            // owner and address, so this is the link made from the list's
            // pointer, taking no share of it (a link letGo put aside to
            // this very construct keeps its reference).
            if (met)
                link.RelinkTo(*met->construct, *met->held);
            else
                link = std::shared_ptr<repSubLSC>();
            return true;
        }
        return link.get() == (met ? met->construct : nullptr);
    }
    // The lines Clone gives a copied condition or construct for the
    // original's `lines`, each once, in `to` (sized alike); false when they
    // differ in number (the copy was made from other lines) or reach the
    // most allowed.
    template <class List>
    [[gnu::always_inline]] bool lines(List& to, const List& from, std::size_t most) const
    {
        return known || linesAgain(to, from, most);
    }
    template <class List>
    bool linesAgain(List& to, const List& from, std::size_t most) const
    {
        // Only the first `count` are read: the rest are left unset.
        std::array<const std::shared_ptr<repInstance>*, 32> made;
        std::size_t count = 0;
        for (const auto& link : from) {
            const std::shared_ptr<repInstance>& each = lineFor(link.get());
            bool again = !each;
            for (std::size_t k = 0; k < count && !again; ++k)
                again = made[k]->get() == each.get();
            if (again)
                continue;
            if (count >= most || count >= made.size())
                return false;
            made[count++] = &each;
        }
        if (count != to.size())
            return false;
        for (std::size_t k = 0; k < count; ++k) {
            if (make)
                to[k].Relink(*made[k]);
            else if (to[k].get() != made[k]->get())
                return false;
        }
        return true;
    }
};

} // namespace

std::shared_ptr<repLSC> ChartSpares::handOut(std::unique_ptr<Entry> entry)
{
    repLSC* chart = entry->chart.get();
    return std::shared_ptr<repLSC>(chart, Recycler{std::move(entry)}, HandedOutBlocks<repLSC>());
}

template <class Tally>
bool ChartSpares::walkHolders(const Entry& entry, Tally& tally)
{
    const repLSC& chart = *entry.chart;
    // Kept: a copy of messages, conditions and constructs on lines of
    // their own, with nothing else in it.
    if (chart.m_growing || chart.m_IsLoading || chart.m_notes.Count() || chart.m_absInstances.Count()
        || chart.m_DefaultAssumption || chart.m_FrameRectangle || chart.m_Cursor || chart.m_ForbiddenHeader
        || chart.m_instances.Count() == 0)
        return false;
    for (const auto* list : {&chart.m_elements, &chart.m_forbiddens}) {
        // The slots are read in place (a tally never writes a list).
        const std::shared_ptr<ILSCElement>* const inPlace = slotsInPlace(*list);
        if (!inPlace)
            return false;
        const int count = list->Count();
        for (int d = 1; d <= count; ++d) {
            const std::shared_ptr<ILSCElement>& element = inPlace[d - 1];
            if (!tally.element(element.use_count(), element.get()))
                return false;
            if (!element)
                continue;
            const int kind = element->Kind();
            if (kind == LSCKind::Message) {
                const auto& message = static_cast<const repMessage&>(*element);
                if (message.m_FuncInfo || message.m_MethodInfo)
                    return false;
            } else if (kind == LSCKind::Condition) {
                const auto& condition = static_cast<const repCondition&>(*element);
                const auto& expression = condition.m_Expression;
                if (!tally.part(expression.use_count()))
                    return false;
                if (!expression)
                    continue;
                for (const auto& section : expression->m_sections) {
                    if (!section || section->m_FunctionInfo || !tally.part(section.use_count()))
                        return false;
                }
            } else if (!LSCKind::IsSubLSCKind(kind) && kind != LSCKind::SubChartEnd) {
                return false;
            }
        }
    }
    const std::shared_ptr<repInstLocation>* const cutOwner = cutOwning(entry);
    const std::shared_ptr<repInstance>* const lines = slotsInPlace(chart.m_instances);
    if (!lines)
        return false;
    const int lineCount = chart.m_instances.Count();
    for (int c = 1; c <= lineCount; ++c) {
        const std::shared_ptr<repInstance>& line = lines[c - 1];
        if (!line || line->m_BindingCondition)
            return false;
        // A line's locations share one count (they are made together).
        if (!tally.line(line.use_count(), line.get()) || !tally.part(locationHolders(entry, *line, cutOwner)))
            return false;
    }
    for (const auto& variable : entry.variables) {
        if (!tally.part(variable.use_count()))
            return false;
    }
    return true;
}

const std::shared_ptr<repInstLocation>* ChartSpares::firstLocation(const repLSC& chart)
{
    const repInstance* line = chart.m_instances.ItemPtr(1);
    return line && !line->m_locations.empty() ? &line->m_locations.front() : nullptr;
}

const std::shared_ptr<repInstLocation>* ChartSpares::cutOwning(const Entry& entry)
{
    return entry.cutShares ? firstLocation(*entry.chart) : nullptr;
}

// Inline: the holders of every line of a copy shelved are counted here.
inline long ChartSpares::locationHolders(const Entry& entry, const repInstance& line,
                                         const std::shared_ptr<repInstLocation>* cutOwner)
{
    if (line.m_locations.empty())
        return 0;
    const std::shared_ptr<repInstLocation>& location = line.m_locations.front();
    const long count = location.use_count();
    // The cut kept with a spare holds on to locations of the copy's own
    // lines (the next copy's cut takes most of them again), all of the
    // owner of the chart's first location: counted as if it held none, as
    // Clone left them.
    if (cutOwner && !cutOwner->owner_before(location) && !location.owner_before(*cutOwner))
        return count - entry.cutShares;
    return count;
}

bool ChartSpares::countHolders(const Entry& entry, std::vector<long>& elementCounts, std::vector<long>& counts)
{
    elementCounts.clear();
    counts.clear();
    // Every count is noted, elements' and lines' apart from the others'.
    struct Noted {
        std::vector<long>& elements;
        std::vector<long>& others;
        bool element(long count, const ILSCElement*)
        {
            elements.push_back(count);
            return true;
        }
        bool line(long count, const repInstance*)
        {
            elements.push_back(count);
            return true;
        }
        bool part(long count)
        {
            others.push_back(count);
            return true;
        }
    } noted{elementCounts, counts};
    return walkHolders(entry, noted);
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

bool ChartSpares::heldUnchanged(const Entry& entry)
{
    // Only the parts held elsewhere when the copy was shelved, and what they
    // lead to, can be reached while it waits: the chart is held by the
    // entry alone and its parts guard reads null, and letGo took every
    // link of a held part to a part not held (its chart, lines and
    // constructs; a held line's locations keep only held elements). A held
    // message leads to its variable, a held line to its locations, and
    // neither leads further into the copy. Every other part was counted as
    // Clone left it when the copy was shelved, and what cannot be reached
    // keeps its holders: countHolders would count those parts as they were
    // and find them as Clone left them. So the held messages, the held
    // lines with their locations, and the variables are counted here, as
    // countHolders counts them; a held element of another kind (a construct
    // leads to its end marker, a condition to its expression) has the whole
    // copy counted instead.
    // Only the places held are visited (the entry lists them in order):
    // the elements' first, then the lines'.
    const repLSC& chart = *entry.chart;
    const std::size_t mainCount = static_cast<std::size_t>(chart.m_elements.Count());
    const std::size_t firstLine = mainCount + static_cast<std::size_t>(chart.m_forbiddens.Count());
    const std::size_t lines = static_cast<std::size_t>(chart.m_instances.Count());
    if (entry.counts.size() < lines + entry.variables.size())
        return false;
    const std::size_t lineCounts = entry.counts.size() - entry.variables.size() - lines;
    // Asked once, for the first line held.
    const std::shared_ptr<repInstLocation>* cutOwner = nullptr;
    bool cutOwnerKnown = false;
    for (const std::size_t at : entry.held) {
        if (at >= entry.elementCounts.size())
            return false;
        if (at < firstLine) {
            const std::shared_ptr<ILSCElement>& element = at < mainCount
                ? chart.m_elements.ItemRef(static_cast<int>(at) + 1)
                : chart.m_forbiddens.ItemRef(static_cast<int>(at - mainCount) + 1);
            if (element.use_count() != entry.elementCounts[at] || !element || element->Kind() != LSCKind::Message)
                return false;
            const auto& message = static_cast<const repMessage&>(*element);
            if (message.m_FuncInfo || message.m_MethodInfo)
                return false;
            continue;
        }
        const std::size_t c = at - firstLine;
        if (c >= lines)
            return false;
        const std::shared_ptr<repInstance>& line = chart.m_instances.ItemRef(static_cast<int>(c) + 1);
        if (line.use_count() != entry.elementCounts[at] || !line || line->m_BindingCondition)
            return false;
        if (!cutOwnerKnown) {
            cutOwner = cutOwning(entry);
            cutOwnerKnown = true;
        }
        if (locationHolders(entry, *line, cutOwner) != entry.counts[lineCounts + c])
            return false;
    }
    const std::size_t variableCounts = lineCounts + lines;
    for (std::size_t k = 0; k < entry.variables.size(); ++k) {
        if (entry.variables[k].use_count() != entry.counts[variableCounts + k])
            return false;
    }
    return true;
}

bool ChartSpares::reset(Entry& entry, const repLSC& original, const QString& id)
{
    repLSC& t = *entry.chart;
    const repLSC& o = original;
    if (t.m_instances.Count() != o.m_instances.Count() || t.m_elements.Count() != o.m_elements.Count()
        || t.m_forbiddens.Count() != o.m_forbiddens.Count() || o.m_notes.Count() || o.m_absInstances.Count()
        || o.m_DefaultAssumption || t.m_IsLoading || t.m_growing || t.m_Cut || t.m_FrameRectangle || t.m_Cursor
        || t.m_ForbiddenHeader)
        return false;
    // The lists' slots, read in place (the walks below write only the
    // parts' fields, never a list).
    const std::shared_ptr<ILSCElement>* const spareElements = slotsInPlace(t.m_elements);
    const std::shared_ptr<ILSCElement>* const originalElements = slotsInPlace(o.m_elements);
    const std::shared_ptr<ILSCElement>* const spareForbiddens = slotsInPlace(t.m_forbiddens);
    const std::shared_ptr<ILSCElement>* const originalForbiddens = slotsInPlace(o.m_forbiddens);
    const std::shared_ptr<repInstance>* const spareLines = slotsInPlace(t.m_instances);
    const std::shared_ptr<repInstance>* const originalLines = slotsInPlace(o.m_instances);
    if (!spareElements || !originalElements || !spareForbiddens || !originalForbiddens || !spareLines
        || !originalLines)
        return false;
    const int elementCount = o.m_elements.Count();

    // Parts linked through the copy's parts guard read the chart again.
    if (t.m_partsGuard.guard)
        t.m_partsGuard.guard->chart = &t;

    // The chart's own fields, as Clone sets them on a new chart.
    t.m_Mode = o.m_Mode;
    t.m_ParticipateInExecution = o.m_Mode != repLSC::kExistential;
    t.m_ShowInExecution = o.m_ShowInExecution;
    t.m_ID = id;
    assignText(t.m_OrigID, o.m_OrigID);
    assignText(t.m_Name, o.m_Name);
    assignText(t.m_Description, o.m_Description);
    t.m_TraceKind = o.m_TraceKind;
    t.m_ShowForbidden = o.m_ShowForbidden;
    t.m_IsStrict = o.m_IsStrict;
    t.m_IsTraced = false;
    t.m_ExecState = 0;

    // The lines, column by column (Clone appends the original's lines in
    // order, none missing); their IDs are their own, as CopiedLineRef then
    // finds them in their columns.
    // Whether letGo took the links of the element or line at `at` (placed
    // as in the entry's counts): only a part held elsewhere as the copy was
    // shelved had its links taken; every other part's links are as Clone
    // made them (letGo left them), and are checked.
    // The places are read in place (the walks below write only the parts'
    // fields, never the entry's lists), each walk with a cursor of its own
    // over them: the lines' walk from the first line's place, the elements'
    // from the start. Each walk asks for every place of a part in order
    // (it passes without asking only an empty place, never held), so the
    // cursor's place is the next one asked for that is held.
    const std::size_t firstLine = static_cast<std::size_t>(o.m_elements.Count() + o.m_forbiddens.Count());
    const std::size_t* const heldBegin = entry.linksGone ? entry.held.data() : nullptr;
    const std::size_t* const heldEnd = heldBegin ? heldBegin + entry.held.size() : nullptr;
    const std::size_t* const heldLinesBegin = std::lower_bound(heldBegin, heldEnd, firstLine);
    const std::size_t* heldElement = heldBegin;
    const std::size_t* heldLine = heldLinesBegin;
    const auto takenAt = [](const std::size_t*& cursor, const std::size_t* end, std::size_t at) {
        if (cursor == end || *cursor != at)
            return false;
        ++cursor;
        return true;
    };
    const int lines = o.m_instances.Count();
    // Whether the locations of a line that is not linked again were found
    // as the chart's by an earlier reset: then only their temperatures are
    // taken. A location's line, kind, order, element ID
    // and element are set as it is made (by Clone, by loading a chart, or
    // as an element is put on its line) and by nothing else but the
    // renumbering of a line's locations as an element is added to or taken
    // from the chart, which changes the chart's list of elements, and the
    // links letGo takes, which are made again. Once a reset found them all
    // as the chart's, while the copy's and the chart's lists of elements
    // and lines have the versions they had then (Reuse compares both) and
    // each line as many locations as the chart's line, they are as they
    // were.
    const bool locationsChecked = entry.checked;
    // The locations known as the chart's had the chart's temperatures as
    // that reset ended. A location's temperature is set as it is made, as
    // it is loaded, and by SetTemperature, each counted on the chart of its
    // line (or apart, for a line without one, as a line held elsewhere has
    // while its copy waits); a location made or put on a line otherwise
    // comes with a change of the lists' versions, which Reuse compares.
    // When none of the three counts moved since, the copy's and the chart's
    // temperatures are as they were, and the same.
    const bool temperaturesKept = entry.checked && entry.temperatures == t.LocationTemperatureWrites()
        && entry.originalTemperatures == o.LocationTemperatureWrites()
        && entry.temperaturesApart == repInstLocation::TemperatureWritesApart();
    // Whether the lines' own fields are as that reset left them, the same
    // as the chart's. A line's ID, column, object, symbolic flag,
    // quantification, binding condition, forbidden objects and chart are
    // set as it is made for a chart, loaded or copied, and otherwise only
    // through its setters; each write to a line that is not one just made
    // is counted on the chart the line has. A line added to or taken from
    // a chart changes the chart's list of lines, whose versions Reuse
    // compares. The copy's lines have the copy as their chart from that
    // reset on until it is shelved; then only the lines held elsewhere can
    // be reached, and they are checked in full (their chart links, taken
    // by letGo, are made again). When neither count moved since a reset
    // found every line as the chart's, no other line of the copy or of
    // the chart had those fields written: they are as that reset left
    // them.
    const bool linesKept = entry.checked && entry.lineWrites == t.LineWrites()
        && entry.originalLineWrites == o.LineWrites();
    // The spare's elements are read one after another below, most from
    // memory not touched since the spare was shelved: asked for all at
    // once, their reads overlap.
    for (int d = 0; d < elementCount; ++d)
        __builtin_prefetch(spareElements[d].get());
    // Mostly no line was held as the copy went and every line's fields,
    // locations and temperatures are kept: each line then only has its
    // mark cleared (the walk below would do no more), in a walk of its own.
    const bool linesAsLeft = linesKept && locationsChecked && temperaturesKept && heldLine == heldEnd;
    for (int c = 1; linesAsLeft && c <= lines; ++c) {
        repInstance* tl = spareLines[c - 1].get();
        const repInstance* ol = originalLines[c - 1].get();
        if (!tl || !ol || tl->m_locations.size() != ol->m_locations.size())
            return false;
        tl->m_ExecMode = 0;
    }
    for (int c = 1; !linesAsLeft && c <= lines; ++c) {
        repInstance* tl = spareLines[c - 1].get();
        const repInstance* ol = originalLines[c - 1].get();
        if (!tl || !ol || tl->m_locations.size() != ol->m_locations.size())
            return false;
        tl->m_ExecMode = 0;
        const bool lineTaken = takenAt(heldLine, heldEnd, firstLine + static_cast<std::size_t>(c - 1));
        if (!linesKept || lineTaken) {
            if (ol->m_BindingCondition || tl->m_BindingCondition || tl->m_number != ol->m_number
                || (!sameText(tl->m_ID, ol->m_ID) && tl->m_ID != ol->m_ID) || tl->m_Position != ol->m_Position
                || tl->m_Symbolic != ol->m_Symbolic
                || (!sameText(tl->m_AppObjectID.m_id, ol->m_AppObjectID.m_id)
                    && tl->m_AppObjectID.m_id != ol->m_AppObjectID.m_id)
                || tl->m_forbiddenObjects != ol->m_forbiddenObjects)
                return false;
            for (int e = 1; e < c; ++e) {
                if (t.m_instances.ItemPtr(e)->ID() == tl->ID())
                    return false;
            }
            if (tl->m_LSC.get() != &t)
                tl->m_LSC = &t;
            // The line's object as Clone copies it: its text, fixed object
            // and the answer kept with the original's copies; one that
            // already has all three is that copy and is left as it is.
            AppObjectRef& to = tl->m_AppObjectID;
            const AppObjectRef& from = ol->m_AppObjectID;
            if (!sameText(to.m_id, from.m_id) || to.m_fixed != from.m_fixed || to.m_kept != from.shared())
                to = from;
            tl->m_Quantification = ol->m_Quantification;
        }
        // The locations: their fields as the copy's locations take them,
        // each on the element at the same place.
        // Those known as the chart's take only their temperatures, unless
        // those are kept too (the line has as many locations as the chart's
        // line, checked above).
        if (locationsChecked && !lineTaken) {
            if (!temperaturesKept) {
                for (std::size_t i = 0; i < ol->m_locations.size(); ++i)
                    tl->m_locations[i]->m_Temperature = ol->m_locations[i]->m_Temperature;
            }
            continue;
        }
        const bool makeLocations = lineTaken;
        for (std::size_t i = 0; i < ol->m_locations.size(); ++i) {
            repInstLocation& tloc = *tl->m_locations[i];
            const repInstLocation& oloc = *ol->m_locations[i];
            const ILSCElement* oe = oloc.LSCElemPtr();
            const int elemID = oe ? oe->ID() : oloc.m_LSCElemID;
            if (tloc.InstancePtr() != tl || tloc.m_LocationKind != oloc.m_LocationKind || tloc.m_Order != oloc.m_Order
                || tloc.m_LSCElemID != elemID)
                return false;
            // Clone links an element's location to the copy's element with
            // the ID, looked for first at the original element's place.
            if (oloc.m_LocationKind == repInstLocation::kElement) {
                const int order = oe ? oe->DisplayOrder() : 0;
                if (order < 1 || order > elementCount)
                    return false;
                // Read in place: the list's own pointer is taken only when
                // the location is linked again. The element walk below
                // checks the copy's element at each place of the original's
                // order against the original's element there (its ID and
                // kind, failing the whole reset otherwise): for the
                // original's element at its own place that check is left to
                // the walk, and only another element is checked here.
                const std::shared_ptr<ILSCElement>& spareElement = spareElements[order - 1];
                const ILSCElement* te = spareElement.get();
                if (!te
                    || (originalElements[order - 1].get() != oe && (te->ID() != elemID || te->Kind() != oe->Kind())))
                    return false;
                if (makeLocations)
                    tloc.m_LSCElem.Relink(spareElement);
                else if (tloc.LSCElemPtr() != te)
                    return false;
            } else if (tloc.LSCElemPtr()) {
                return false;
            }
            tloc.m_Temperature = oloc.m_Temperature;
        }
    }

    // The elements' kinds are asked of them until a reset passed every
    // check; from then on those it noted are read. Each place with an
    // element has its kind noted as the walk passes it.
    const bool kindsKnown = entry.checked && entry.kinds.size() == firstLine;
    if (!kindsKnown)
        entry.kinds.resize(firstLine);
    unsigned char* const kinds = entry.kinds.data();
    VariableWalk variables{entry.variables, id};
    ConstructsMet constructs;
    Links links{t, constructs, spareLines, originalLines, lines, false, false, nullptr};
    // The two orders, the main one first: the original's slots, the
    // spare's and their count (the same, checked above).
    struct Order {
        const std::shared_ptr<ILSCElement>* original;
        const std::shared_ptr<ILSCElement>* spare;
        int count;
    };
    const std::array<Order, 2> orders{{{originalElements, spareElements, elementCount},
                                       {originalForbiddens, spareForbiddens, o.m_forbiddens.Count()}}};
    bool mainOrder = true;
    std::size_t at = 0;
    // Each order is walked from a copy of its own: its slots and count are
    // then the walk's own values, not read through the array again for
    // every element.
    for (const Order list : orders) {
        for (int d = 1; d <= list.count; ++d, ++at) {
            const ILSCElement* oe = list.original[d - 1].get();
            ILSCElement* te = list.spare[d - 1].get();
            if (!oe || !te) {
                if (oe || te)
                    return false;
                continue;
            }
            int kind;
            if (kindsKnown) {
                kind = kinds[at];
                if (kind == kConstructKinds) {
                    kind = static_cast<const repSubLSC&>(*oe).m_Kind;
                    if (static_cast<const repSubLSC&>(*te).m_Kind != kind)
                        return false;
                }
            } else {
                kind = oe->Kind();
                if (te->Kind() != kind)
                    return false;
                kinds[at] = LSCKind::IsSubLSCKind(kind) ? kConstructKinds : static_cast<unsigned char>(kind);
            }
            // Each element's ID and place, checked below as the kind's own
            // fields: the classes of the kinds kept (messages, conditions,
            // constructs, end markers) answer ID() and DisplayOrder() with
            // them and have no kinds of their own that answer otherwise. An
            // element of another kind fails the reset whatever they hold.
            const auto samePlace = [d](const auto& spare, const auto& of) {
                return spare.m_ID == of.m_ID && of.m_DisplayOrder == d && spare.m_DisplayOrder == d;
            };
            links.make = takenAt(heldElement, heldLinesBegin, at);
            // An element's links to lines and constructs are made by Clone
            // (or as the chart is loaded or built), taken by letGo (made
            // again here: `make`) and changed otherwise only by editing the
            // chart's elements, which play-out never does to a copy and
            // which changes the lists' versions where it adds, removes or
            // moves an element. The chart's own links are not written while
            // play-out runs, and its spares go when play-out ends. Once a
            // reset found every link of the copy as Clone makes it from
            // the chart, links not made again are still so. So are an
            // element's link to its chart (Clone links it to the copy,
            // through the copy's parts guard, which reads the copy again
            // from the start of this reset, or by address; only letGo takes
            // it) and the links between a construct and its end marker.
            links.known = entry.checked && !links.make;
            if (kind == LSCKind::Message) {
                auto& tm = static_cast<repMessage&>(*te);
                const auto& om = static_cast<const repMessage&>(*oe);
                if (!samePlace(tm, om))
                    return false;
                if (om.m_FuncInfo || om.m_MethodInfo || tm.m_FuncInfo || tm.m_MethodInfo)
                    return false;
                if (!links.line(tm.m_FromInst, om.m_FromInst) || !links.line(tm.m_ToInst, om.m_ToInst)
                    || !links.construct(tm.m_OwnerSubLSC, om.m_OwnerSubLSC)
                    || !links.construct(tm.m_ForbiddenSubchart, om.m_ForbiddenSubchart))
                    return false;
                if (!links.known && tm.m_RootLSC.get() != &t)
                    tm.m_RootLSC = &t;
                assignShared(tm.m_ToProperty, om.m_ToProperty);
                tm.m_MessageKind = om.m_MessageKind;
                tm.m_Position = om.m_Position;
                tm.m_Temperature = om.m_Temperature;
                tm.m_BreakPoint = om.m_BreakPoint;
                if (!variables.take(tm.m_Variable, om.m_Variable))
                    return false;
                tm.m_Symbolic = om.m_Symbolic;
                VariableWalk::bindMessageValue(tm);
                // A message's texts of unresolved IDs are written as it is
                // read from a file (before it joins a chart) and as Clone
                // makes it, and by nothing else but this reset: once a reset
                // passed every check, the copy's message and the chart's at
                // this place are the ones it set alike (the lists keep their
                // versions), and their texts still are alike.
                if (!entry.checked) {
                    assignText(tm.m_rawFromInst, om.m_rawFromInst);
                    assignText(tm.m_rawToInst, om.m_rawToInst);
                    assignText(tm.m_rawToProperty, om.m_rawToProperty);
                    assignText(tm.m_rawVarID, om.m_rawVarID);
                }
                tm.m_Forbidden = om.m_Forbidden;
                tm.m_ForbiddenLevel = om.m_ForbiddenLevel;
                // Called as the message's own (no kind of message does
                // more): a direct call, not one through the element's table.
                tm.repMessage::SetForbiddenScope(om.m_ForbiddenScope);
                // A plain message takes its value as ReComputeValue gives it
                // (it has neither function nor method): its variable's value,
                // which takes the place of any text it held, else the text of
                // the chart's message, which ReComputeValue leaves.
                if (!tm.m_Symbolic && tm.m_Variable)
                    assignText(tm.m_Value, tm.m_Variable->m_Value);
                else
                    assignText(tm.m_Value, om.m_Value);
                tm.m_ExecMode = 0;
            } else if (kind == LSCKind::Condition) {
                auto& tc = static_cast<repCondition&>(*te);
                const auto& oc = static_cast<const repCondition&>(*oe);
                if (!samePlace(tc, oc))
                    return false;
                if (!tc.m_Expression != !oc.m_Expression
                    || !links.lines(tc.m_instances, oc.m_instances, repCondition::kMaxInstances)
                    || !links.construct(tc.m_OwnerSubLSC, oc.m_OwnerSubLSC)
                    || !links.construct(tc.m_ForbiddenSubchart, oc.m_ForbiddenSubchart))
                    return false;
                if (!links.known && tc.m_RootLSC.get() != &t)
                    tc.m_RootLSC = &t;
                tc.m_Temperature = oc.m_Temperature;
                tc.m_Position = oc.m_Position;
                tc.m_Symbolic = oc.m_Symbolic;
                tc.m_UseAssumption = oc.m_UseAssumption;
                if (oc.m_Expression) {
                    repCondExpression& tx = *tc.m_Expression;
                    const repCondExpression& ox = *oc.m_Expression;
                    if (tx.m_sections.size() != ox.m_sections.size()
                        || ox.m_sections.size() > static_cast<std::size_t>(repCondExpression::kMaxSections))
                        return false;
                    tx.m_ID = ox.m_ID;
                    for (std::size_t k = 0; k < ox.m_sections.size(); ++k) {
                        repCondSection* ts = tx.m_sections[k].get();
                        const repCondSection* os = ox.m_sections[k].get();
                        if (!ts || !os || ts->m_FunctionInfo || os->m_FunctionInfo)
                            return false;
                        ts->m_ID = static_cast<int>(k) + 1;
                        assignShared(ts->m_AppObject, os->m_AppObject);
                        ts->m_SectionKind = os->m_SectionKind;
                        ts->m_Operator = os->m_Operator;
                        ts->m_SelectProbability = os->m_SelectProbability;
                        ts->m_RHSKind = os->m_RHSKind;
                        // The number read of a value is that of its text:
                        // a value sharing the original's text is left.
                        if (!sameText(ts->m_Value, os->m_Value))
                            ts->SetValue(os->m_Value);
                        assignShared(ts->m_AppProperty, os->m_AppProperty);
                        ts->m_ShowObjectName = os->m_ShowObjectName;
                        ts->m_ShowClassName = false;
                        ts->m_kept = repCondSection::KeptRead{};
                        if (!variables.take(ts->m_LHSVariable, os->m_LHSVariable)
                            || !variables.take(ts->m_RHSVariable, os->m_RHSVariable))
                            return false;
                        assignText(ts->m_rawLHSVarID, os->m_LHSVariable ? kNoText : os->m_rawLHSVarID);
                        assignText(ts->m_rawRHSVarID, os->m_RHSVariable ? kNoText : os->m_rawRHSVarID);
                        assignText(ts->m_rawObjID, os->m_rawObjID);
                        assignText(ts->m_rawPropID, os->m_rawPropID);
                        assignShared(ts->m_rawFunctionInfo, os->m_rawFunctionInfo);
                    }
                }
                tc.m_BreakPoint = oc.m_BreakPoint;
                tc.SetForbidden(oc.m_Forbidden);
                // As for a message: the condition's own, called directly.
                tc.repCondition::SetForbiddenLevel(oc.m_ForbiddenLevel);
                tc.repCondition::SetForbiddenScope(oc.m_ForbiddenScope);
                tc.m_ExecMode = 0;
            } else if (LSCKind::IsSubLSCKind(kind)) {
                auto& ts = static_cast<repSubLSC&>(*te);
                const auto& os = static_cast<const repSubLSC&>(*oe);
                if (!samePlace(ts, os))
                    return false;
                // An else's lines are its if-then's: Clone gives them to the
                // if-then's copy, which is left to a fresh copy.
                if (!mainOrder || (kind == LSCKind::Else && !os.m_participants.empty())
                    || !links.lines(ts.m_participants, os.m_participants, repSubLSC::kMaxParticipants)
                    || !links.construct(ts.m_OwnerSubLSC, os.m_OwnerSubLSC)
                    || !links.construct(ts.m_PrevBrotherLSC, os.m_PrevBrotherLSC))
                    return false;
                // Its end marker is the element of the order that Clone
                // copies it from (that element is set back where it stands),
                // among the order's counted slots.
                // The copy's link to its end marker is one of its links: a
                // known one is not checked.
                const repSubChartEnd* oend = os.m_ChartEnd.get();
                if (!oend || oend->m_DisplayOrder < 1 || oend->m_DisplayOrder > list.count
                    || list.original[oend->m_DisplayOrder - 1].get() != oend || oend->OwnerPtr() != &os
                    || (!links.known
                        && (!ts.m_ChartEnd || list.spare[oend->m_DisplayOrder - 1].get() != ts.m_ChartEnd.get())))
                    return false;
                if (!links.known && ts.m_RootLSC.get() != &t)
                    ts.m_RootLSC = &t;
                assignText(ts.m_Name, os.m_Name);
                assignText(ts.m_Description, os.m_Description);
                ts.m_Position = os.m_Position;
                assignText(ts.m_LoopTimes, os.m_LoopTimes);
                ts.m_IsSubchart = kind == LSCKind::SubChart && os.m_IsSubchart;
                ts.m_MaxIterations = 0;
                ts.m_CurIteration = 0;
                ts.m_ActualIterations = 0;
                ts.m_AskAtEnd = false;
                ts.m_IsActive = false;
                ts.m_Highlighted = 0;
                ts.m_ExecMode = 0;
                constructs.add(ts.m_ID, d, &ts, list.spare[d - 1]);
                if (constructs.full)
                    return false;
            } else if (kind == LSCKind::SubChartEnd) {
                auto& tend = static_cast<repSubChartEnd&>(*te);
                const auto& oend = static_cast<const repSubChartEnd&>(*oe);
                if (!samePlace(tend, oend) || !mainOrder)
                    return false;
                // Clone links the end to the construct of its owner's ID
                // placed before it; the construct was checked to hold it.
                // Both links are the copy's: known ones are left unread.
                if (!links.known) {
                    const repSubLSC* owner = oend.OwnerPtr();
                    const ConstructsMet::Met* met = owner ? constructs.find(owner->m_ID) : nullptr;
                    if (met && met->construct->m_ChartEnd.get() != &tend)
                        return false;
                    if (links.make) {
                        if (met)
                            tend.m_OwnerSubLSC.RelinkTo(*met->construct, *met->held);
                        else
                            tend.m_OwnerSubLSC = std::shared_ptr<repSubLSC>();
                    } else if (tend.OwnerPtr() != (met ? met->construct : nullptr)) {
                        return false;
                    }
                }
                tend.m_Position = oend.m_Position;
                tend.m_ExecMode = 0;
            } else {
                return false;
            }
        }
        mainOrder = false;
    }
    entry.linksGone = false;
    if (variables.next != entry.variables.size())
        return false;
    entry.checked = true;
    entry.temperatures = t.LocationTemperatureWrites();
    entry.originalTemperatures = o.LocationTemperatureWrites();
    entry.temperaturesApart = repInstLocation::TemperatureWritesApart();
    entry.lineWrites = t.LineWrites();
    entry.originalLineWrites = o.LineWrites();
    return true;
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
