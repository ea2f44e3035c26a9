// The members and helpers of the cut that its sources share and inline
// where they ask them.
#pragma once

#include "clsLSCCut.h"

#include "model/ElementCasts.h"
#include "model/ElementKinds.h"
#include "model/ILSCElement.h"
#include "model/repCondition.h"
#include "model/repInstLocation.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repSubChartEnd.h"
#include "model/repSubLSC.h"

namespace korrin {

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

// Inline: the walks over every slot ask it of each.
inline const std::shared_ptr<repInstLocation>& clsLSCCut::nextOf(const std::shared_ptr<repInstLocation>& loc)
{
    const repInstance* inst = loc ? loc->InstancePtr() : nullptr;
    return inst ? inst->LocationRef(loc->Order() + 1) : repInstance::NoLocation();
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

// Inline: both ends of every message whose actor is worked out are read
// here. In its own column the next location is read as nextLocation reads
// it there; any other instance is left to nextLocation's search by ID.
inline const repInstLocation* clsLSCCut::nextLocationPtr(const repInstance& inst) const
{
    if (const auto* own = ownColumn(inst))
        return inst.LocationRef((*own)->Order() + 1).get();
    return nextLocation(inst).get();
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

} // namespace korrin
