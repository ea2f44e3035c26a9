// The record a spare of a chart is kept with, the walk over the holders
// of its parts and the walk over its variables, which ChartSpares' sources
// share.
#pragma once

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
#include "repVariable.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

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

} // namespace korrin
