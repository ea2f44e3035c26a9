// The next-state blocks through which the model sees the charts move: the
// location variables of the instances (main chart and prechart, own and
// coordinated), the activity variables of the charts and the prechart
// violation flags, and the text fragments of conditions and subcharts that
// their clauses are made of.
//
// Each block is one "next(<variable>) := case" ... "esac;" expression (or a
// line that keeps the variable's value). The checker takes the first clause
// whose guard holds, so the order of the clauses is behaviour: the
// inactivity clause comes first, the element clauses follow in location
// order, the keep clause comes last. The blocks are plain joinings of fixed
// texts, identifiers (spoNames) and decimal numbers; each group of fixed
// texts, blanks included, is kept in one place, at the top of the source
// file that writes it.
//
// Places (spoLocations): while an instance waits before an element its
// location variable holds the element's place, and passing the element
// makes it place + 1. A main-chart variable counts from the instance's base
// d (3 without prechart, else the order of its prechart-end marker + 1): the
// element at location order j has place j - d, and N - d (N the number of
// locations) means every element passed. A prechart variable counts from 3.
//
// Where the charts leave a gap the blocks stay well formed: an empty
// disjunction is written 0, an empty conjunction 1, and a clause that would
// have no target is left out. Input the model cannot express (a comparison
// by " is " or without operator, a property of tree type, a loop counted by
// a variable whose value is no whole number) ends the check with a refusal
// (spoRefusal) that names the chart.
//
// Made with the scope it reads (spoScope) and the model text (spoModelText)
// its block writers append to; it holds nothing else. The fragment builders
// return text and write nothing. Routines that read no scope are static.
#pragma once

#include "spoData.h"
#include "spoModelText.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace korrin {

class IAppObject;
class ILSCElement;
class repCondSection;
class repCondition;
class repInstance;
class repLSC;
class repMessage;
class repSubChartEnd;
class repSubLSC;

class spoSMVTrans : public spoScope {
public:
    // The block writers append to `text`; scope and text must outlive the
    // object.
    spoSMVTrans(spoData& scope, spoModelText& text) : spoScope(scope), m_text(&text) {}
    // For the fragment builders and the prechart report: the block writers
    // append to a text of the object's own, which Text() gives.
    explicit spoSMVTrans(spoData& scope) : spoScope(scope), m_text(&m_own) {}
    spoSMVTrans(const spoSMVTrans&) = delete;
    spoSMVTrans& operator=(const spoSMVTrans&) = delete;

    // The text the block writers append to.
    const spoModelText& Text() const { return *m_text; }

    // The block of the instance's main-chart location variable, for an
    // instance that moves by itself (the module object's own instance, or a
    // symbolic instance).
    void LocationTransition(const repInstance& instance, const repLSC& chart);
    // The block of the instance's prechart location variable; nothing when
    // the chart has no prechart or the instance takes no part in it.
    void LocationTransitionPrechart(const repInstance& instance, const repLSC& chart);
    // The blocks of another object's instance inside the module whose own
    // instance in the chart is `module` (null: the module's object is not
    // in the chart). The instance moves there only where it shares a step
    // with `module`, and keeps its value otherwise.
    void LocationTransitionCoordinated(const repInstance& instance, const repLSC& chart,
                                              const repInstance* module);
    void LocationTransitionPrechartCoordinated(const repInstance& instance, const repLSC& chart,
                                                      const repInstance* module);
    // Whether the instance's prechart shares a step with `module`: a
    // condition in which `module` takes part, a loop or if-then in which the
    // instance takes part, or a synchronous message that `module` sends.
    // False without prechart or without `module`.
    static bool CoordinatedPrechart(const repInstance& instance, const repLSC& chart, const repInstance* module);

    // The blocks of the prechart activity and the main-chart activity of
    // every chart in scope, in the module of the object.
    void LSCTransition(const IAppObject& object);
    // The block of the prechart violation flag of every chart in scope that
    // has a prechart, in the module of the object.
    void ViolationTransitionPrechart(const IAppObject& object);
    // What every module whose object has no instance in a chart writes
    // alike for that chart: its activity, violation and location blocks,
    // kept while one model is written (the model writer keeps them, as a
    // large scope has as many modules as charts).
    struct ModuleBlocks {
        QHash<const repLSC*, QByteArray> activity;
        QHash<const repLSC*, QByteArray> violation;
        QHash<const repLSC*, QByteArray> locations;
    };
    // The chart blocks of the object's module in the model's order: the
    // activity and violation blocks, then for every chart in scope and each
    // of its instances the location blocks (a symbolic instance's own
    // blocks, the object's own instance's prechart and main-chart blocks,
    // or the coordinated blocks of another object's instance). With
    // `outsiders`, the blocks of a chart the object has no instance in are
    // taken from there, or written and kept there.
    void ModuleTransitions(const IAppObject& object, ModuleBlocks* outsiders = nullptr);

    // The condition as a model expression over the next state; empty
    // without expression (or when no section gives a term).
    QString ClauseConditionTransition(const repCondition& condition);
    // The whole clause of the instance's prechart location (pre) or main
    // location at the condition: the condition over the next state, the
    // places of the instances its sections name, " : " and the place after
    // the condition. Empty when the instance's own place is named by no
    // section: the clause would have no target.
    QString ConditionTransition(const repCondition& condition, const repInstance& instance, bool pre);
    // " & " location " = " place for every location holding the condition
    // of each instance that a section of it names, in section order.
    QString ClauseConditionTransitionLocations(const repCondition& condition, bool pre);
    // " & " location " = " place of every taking-part instance at the
    // if-then (or, for SubchartTransition, at the if-then or loop).
    QString IfTransition(const repSubLSC& ifThen);
    QString SubchartTransition(const repSubLSC& subchart);
    // location " = " place of every instance of the end's construct at the
    // end, joined by " & " (an else's instances are its if-then's).
    QString EndIfTransition(const repSubChartEnd& end);
    QString EndSubchartTransition(const repSubChartEnd& end);

    // The names of the charts in scope, each once, in which an instance's
    // prechart holds a loop, an if-then or a subchart end: the prechart
    // blocks have no clause that passes them, so the model never completes
    // such a prechart and a check says nothing true about its chart.
    QStringList PrechartsNeverCompleted();
    // Writes one line for each of them to the event log (whatever the
    // option LogEvents says); a check calls it once.
    void LogPrechartsNeverCompleted();

private:
    // One chart's part of LSCTransition, ViolationTransitionPrechart and the
    // location blocks of ModuleTransitions.
    void chartActivity(const IAppObject& object, const repLSC& chart);
    void chartViolation(const IAppObject& object, const repLSC& chart);
    void chartLocations(const IAppObject& object, const repLSC& chart);
    // The terms, with a leading " & " dropped; "1" when there is none.
    static QString conjunction(const QString& terms);
    // The main-chart base of the instance.
    static int mainBase(const repInstance& instance, const repLSC& chart);
    // The place of the element on the instance.
    static int place(const ILSCElement& element, const repInstance& instance);
    // The places of the instance's locations that hold the element with
    // that ID and the kind (or the other kind), in location order.
    static std::vector<int> placesAt(const repInstance& instance, int elementID, int kind, int otherKind = 0);
    // Where the instance goes when it leaves the innermost construct around
    // an element: past the end of that construct (past the else part too,
    // for the then part of an if-then with an else); N - d at the top
    // level.
    static int leaveTarget(const std::shared_ptr<repSubLSC>& owner, const repInstance& instance, const repLSC& chart);
    // The clauses of an element on the instance's main-chart line.
    void messageClause(QStringList& clauses, const repMessage& message, const repInstance& instance, int k);
    void conditionClauses(QStringList& clauses, const repCondition& condition, const repInstance& instance,
                                 const repLSC& chart, int k);
    void ifThenClauses(QStringList& clauses, const repSubLSC& ifThen, const repInstance& instance,
                              const repLSC& chart, int k);
    void loopClauses(QStringList& clauses, const repSubLSC& loop, const repInstance& instance, int k);
    void endClauses(QStringList& clauses, const repSubChartEnd& end, const repInstance& instance,
                           const repLSC& chart, int k);
    // The prechart clause of a message on the instance's line at order j.
    QString prechartMessageClause(const repMessage& message, const repInstance& instance, int j);
    // The guard text of a variable that is not bound: bound in this step or
    // before, and one alternative per value a of its domain (the variable
    // at a in the next state and the event for a), `laterValue` opening
    // each alternative after the first; "0" in place of the alternatives
    // when the domain is empty.
    QString unboundVariableText(const repMessage& message, const QString& variable, const QString& dir,
                                       const QString& laterValue);
    // Whether a section of the condition names the instance's object and
    // the instance holds the condition.
    static bool namesInstance(const repCondition& condition, const repInstance& instance);
    // " & " location " = " place of every instance that takes part in the
    // condition, at the condition.
    QString participantTerms(const repCondition& condition);
    // The term of one section of a condition; `first` says whether it is
    // the first term. Refuses what the model cannot express.
    QString sectionTerm(const repCondition& condition, const repCondSection& section, bool first,
                               bool prechartForm);
    // The location terms of the instances at an element of a construct.
    QString constructTerms(const repSubLSC& construct, bool withLoops);
    QString endTerms(const repSubChartEnd& end);

    spoModelText m_own;
    spoModelText* m_text;
};

} // namespace korrin
