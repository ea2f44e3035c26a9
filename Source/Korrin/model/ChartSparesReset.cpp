// A spare set back to a fresh copy of its chart, part by part, checking
// each against its counterpart in the chart.
#include "ChartSpares.h"
#include "ChartSparesEntry.h"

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
#include "WeakLink.h"

#include <algorithm>
#include <array>

namespace korrin {

namespace {

// The kind noted for a construct among an entry's kinds: its own field
// answers which construct it is.
constexpr unsigned char kConstructKinds = 0xff;

// `to` takes the share of `from`; one that already is that share (the
// same object under the same owner) is left as it is, without a call.
template <class T>
[[gnu::always_inline]] inline void assignShared(std::shared_ptr<T>& to, const std::shared_ptr<T>& from)
{
    if (to.get() != from.get() || to.owner_before(from) || from.owner_before(to))
        to = from;
}

const QString kNoText;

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

} // namespace korrin
