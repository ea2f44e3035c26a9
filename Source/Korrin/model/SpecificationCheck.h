// What a specification must hold to be taken when it is read: the readers
// take each element on its own, and this pass looks at the whole freshly
// read model for what no single element shows but play-out cannot run.
//
// Refused, each with a text that names the element:
// - two use cases, LSCs, jump starts, default assumptions or scenario
//   records with one ID;
// - an LSC, or a variable's LSC, numbered from 701 up, where play-out
//   numbers its live copies and played charts;
// - within an LSC, two instances or elements (messages, conditions,
//   assignments, constructs and their end markers, forbidden elements) with
//   one ID: they share one space of IDs;
// - a location on an element the LSC does not hold, a message sent or
//   received by an instance the LSC does not hold, a construct (prechart,
//   loop, subchart, if-then, else), a condition (forbidden or not, timed
//   or not) or an assignment whose instance list names an instance the LSC
//   does not hold (but see DropMissingLifelines);
// - an element's owner, an else's if-then or a forbidden element's scope
//   that names a construct the LSC does not hold (but see GiveOwnersBack);
// - constructs of the wrong kind or place: an end marker that does not end
//   the construct open at its place (an end above its start, two ranges
//   that cross), an else whose if-then is another kind of construct or
//   whose start does not follow the if-then's end, a forbidden element
//   scoped to the prechart as to a subchart (its own scope is Prechart);
//   an owner that names the wrong construct is given its place instead
//   (GiveOwnersTheirPlaces), and an end on a row above its start the row
//   below what the construct holds (GiveEndsTheirRows); a construct
//   without its end in the order, unless play-in is recording into it;
// - a symbolic message that sets a property but has neither a variable
//   nor a function term for its value (unless it is the Clock's, or a
//   forbidden message that forbids more than itself, whose value is never
//   compared);
// - a condition (forbidden or not) with a time section whose time variable
//   the LSC does not have, or that names none;
// - a loop whose count is a number outside 0 to 32767;
// - a prechart that is not its LSC's first element (but see RaisePreCharts).
//
// What the program itself writes passes: IDs are unique per chart, not per
// specification; abstract instances, notes, binding conditions and
// variables keep IDs of their own; a variable whose chart is gone stays.
// The check reads every element once and changes nothing.
//
// An element placed after a lifeline took its ID (play-in once let a
// dialog that had taken the element's ID add a lifeline before placing the
// element) is the one collision that is mended rather than refused:
// GiveElementsFreeIDs gives such an element a free ID before the check.
//
// An assignment whose list names a lifeline the chart lacks is the other
// shape that is mended: the Assignment dialog is modeless, and a lifeline
// deleted in the chart window while it was open stayed in its list and in
// the lists of the constructs around it, which were saved so.
// DropMissingLifelines drops those references before the check. An
// assignment that is left spanning no lifeline stays: the program writes
// that shape too (deleting an assignment's last lifeline keeps the
// assignment), and the reader takes a missing list as no participants.
//
// An element whose owner is a construct gone from the chart is the third:
// play-in placed it with the construct it had taken when it began, and the
// construct was deleted meanwhile. GiveOwnersBack gives it the construct
// around it, which its drawing and play-out's exits already took it for.
//
// A prechart buried below other elements is the fourth: the prechart is
// its chart's first element, but play-in placed a message drawn above it,
// or an element whose place was fixed before the prechart came, above it,
// and Insert Prechart then added a second one at the top. RaisePreCharts
// puts the first back at the top (what stood above it opens the prechart)
// and drops a second one's start and end. A prechart inside a construct
// is refused.
//
// The mends are told to the user once the file is taken, a line each
// (RepairLine).
//
// A message that is not symbolic has its stored value text as a constant
// value. Play-out matches such a message through a variable bound to that
// value, which a file may leave out: GiveConstantsVariables gives each that
// lacks one a new variable holding its value, before the check.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace korrin {

class repLSC;
class repSpecification;

class SpecificationCheck {
public:
    // One element mended as the file was read: its chart and what was done,
    // as the notice says it after the chart's label.
    struct Repair {
        const repLSC* chart = nullptr;
        QString what;
    };
    // `LSC "name" (ID n): what`, with the chart's name and ID as they are
    // now (an added specification's charts have taken new IDs).
    static QString RepairLine(const Repair& repair);

    // Gives every constant message that lacks a variable a new one of its
    // chart holding its value (the symbol table's next ID, the property's
    // type). A reason to refuse the specification when no variable ID is
    // left, else empty.
    static QString GiveConstantsVariables(repSpecification& specification);
    // Gives each element of a chart's main order that shares its ID with
    // exactly one instance of the chart, and with no other element, the
    // chart's next free ID; its locations follow it. The instance keeps the
    // ID: the messages, conditions, assignments and constructs that name an
    // instance by ID name it. Any other shared ID is left for Refusal. The
    // ID is the one above every ID of the chart when that is not the
    // chart's last (the editor takes its next IDs from there), else the
    // lowest free one. One repair for each element given a new ID, in file
    // order.
    static std::vector<Repair> GiveElementsFreeIDs(repSpecification& specification);
    // Drops from each assignment's list the entries, as the program writes
    // them (a whole number from 1 to the largest element ID), that name no
    // lifeline of its chart, and the same entries from the lists of the
    // constructs that enclose it (an else's go to its if-then), when that
    // is the shape the program left: every construct around the assignment
    // lists the entry too. Any other unresolved entry is left for Refusal. One repair for each element
    // that lost entries, in the order first met.
    static std::vector<Repair> DropMissingLifelines(repSpecification& specification);
    // Gives each element of a chart's main order whose owner, as read,
    // names no construct of the chart but is written as the program writes
    // an ID (a whole number from 1 to the largest element ID: a construct
    // gone from the chart, as play-in placed the element with the construct
    // it had taken while the construct was deleted) the innermost construct
    // around it by display order, or none. Any other owner that named
    // nothing (written otherwise, or a forbidden element's), an else's
    // if-then and a forbidden element's scope that named nothing are left
    // for Refusal. One repair for each element given its owner, in display
    // order.
    static std::vector<Repair> GiveOwnersBack(repSpecification& specification);
    // Puts the first prechart outside every construct back at its chart's
    // top when it stands below other elements (repLSC::RaiseBuriedPreChart:
    // the elements above it now open the prechart, in their order), and
    // drops the start and end of a further prechart outside every construct
    // below the first (repLSC::DropLowerPreCharts: what it held stands in
    // the main chart, as the program played it). A prechart inside a
    // construct is left for Refusal. One repair for each prechart put back
    // or dropped, in file order.
    static std::vector<Repair> RaisePreCharts(repSpecification& specification);
    // Gives each element of a chart's main order whose owner names a
    // construct of the chart that does not hold it (one that ended before
    // it or starts after it, the prechart for an element of the main chart,
    // a construct naming itself or a later one) the construct its place
    // lies in, by the rule every editing step keeps: the innermost
    // construct around it by display order, or none; the element's
    // lifelines join that construct. An owner that names no construct of
    // the chart is GiveOwnersBack's. One repair for each element, in
    // display order, naming the construct it named: a cold condition's exit
    // follows its owner, so the user is told what it exits now.
    static std::vector<Repair> GiveOwnersTheirPlaces(repSpecification& specification);
    // Gives the end marker of each construct whose end stands on a row
    // above its start (Korrin wrote so a loop pasted while it was being
    // recorded) the row below what the construct holds: the chart trace
    // finds a construct's last element by its end's row. One repair for
    // each, in display order.
    static std::vector<Repair> GiveEndsTheirRows(repSpecification& specification);
    // The first reason the specification cannot be taken, or empty.
    static QString Refusal(const repSpecification& specification);
    // The same for one chart of it.
    static QString ChartRefusal(const repLSC& chart);
};

} // namespace korrin
