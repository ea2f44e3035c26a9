// The forbidden area of a live copy's chart during play-out: which
// forbidden message an event hits at the copy's cut, which forbidden
// condition holds there, whether a chart has forbidden conditions at all,
// the label a forbidden message is drawn with, and the wait for the
// sub-chart the user picks as the scope of forbidden elements.
//
// Among several hits a hot one beats a cold one, then the smaller scope
// code (whole chart, prechart, main chart, sub-chart) wins, then the one
// earlier in the forbidden area. What happens to the copy on a hit belongs
// to the caller. Created for one use or one operation.
#pragma once

#include "model/utlConditionHandler.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace korrin {

class IForbidden;
class IgrpElem;
class clsLSCCut;
class clsVarBindings;
class repCondition;
class repInstLocation;
class repInstance;
class repLSC;
class repMessage;
class repSubLSC;
class ILSCElement;

class IAppObject;
class repProperty;

// What the forbidden conditions of a chart read: whether it has any, and
// the object properties whose change can make one hold, by the ID of the
// object or class the condition names (the IDs of its properties read,
// each once). `unknown` when some condition reads more than properties
// compared with values or variables (free text, synchronization, random
// choices, terms, the default assumption): then any change may matter.
struct ForbiddenCondReads {
    bool any = false;
    bool unknown = false;
    QHash<QString, QList<int>> properties;
    // The same reads as (object or class ID, property ID), each once, in
    // the order recorded: while they are few they are read in turn, which
    // costs less than hashing the ID asked.
    std::vector<std::pair<QString, int>> recorded;
    static constexpr std::size_t kReadInTurn = 8;

    // Records that a condition reads the property of the object or class.
    void AddProperty(const QString& objectID, int propertyID);

    // Whether setting the property of the object can make a forbidden
    // condition of the chart hold.
    bool MayChangeWith(const IAppObject& object, const repProperty& property) const;
};

// The forbidden conditions one search evaluated (those in scope, bound and
// on concrete instances), in the order it evaluated them, when it evaluated
// at most kMax (`complete`).
struct JudgedForbiddenConds {
    static constexpr int kMax = 4;
    const repCondition* conditions[kMax] = {};
    int count = 0;
    bool complete = true;
};

class utlForbiddenHandler : public QObject {
    Q_OBJECT
public:
    utlForbiddenHandler();
    ~utlForbiddenHandler() override;

    // The forbidden message of `lsc` the event `msg` hits at `cut`, or null;
    // `context` is the caller's unifier and keeps what the level test
    // records. A symbolic end stands neither for an object with a lifeline
    // of its own in the chart nor for one it excludes (bound in a copy split
    // off), so the event of such an object at that end does not hit it.
    static std::shared_ptr<repMessage> FindForbiddenMsg(const repLSC& lsc, const repMessage& msg,
                                                        clsVarBindings& context, const clsLSCCut& cut);
    // The forbidden condition of `lsc` that holds at `cut`, or null. Only a
    // condition in scope whose variables are all bound and whose instances
    // are all concrete is evaluated (an open one asks the user). `asked`,
    // when given, is set when the user was asked (an event loop ran, where
    // anything may have changed). `reads`, when given, gathers the values
    // the evaluations read, and is unsteady when a condition has variables
    // or reads anything but values the application model keeps. `judged`,
    // when given, lists the conditions evaluated.
    static std::shared_ptr<repCondition> FindForbiddenCond(const repLSC& lsc, const clsLSCCut& cut,
                                                           bool* asked = nullptr,
                                                           utlConditionHandler::KeptReads* reads = nullptr,
                                                           JudgedForbiddenConds* judged = nullptr);
    static bool HasForbiddenConds(const repLSC& lsc);
    static ForbiddenCondReads ReadsOfForbiddenConds(const repLSC& lsc);

    // The label of a forbidden message: "*" for a level other than a single
    // message, else the message's own label, " * " standing for a variable
    // the message introduces; the message's symbolic flag taken as
    // `symbolic`.
    static QString ForbiddenLabel(const repMessage& msg, bool symbolic);
    // Makes ForbiddenLabel the chart model's label of forbidden messages.
    static void InstallLabel();

    // Waits for the user to click a sub-chart of `chart` in a chart window
    // and returns it. Other clicks (other elements, other charts) are
    // ignored and the wait goes on; the prechart is refused with a warning
    // (null); Cancel (Esc, closing the chart window) or the chart going
    // away ends the wait with null.
    std::shared_ptr<repSubLSC> GetForbiddenSubchart(repLSC& chart);
    // Ends a wait of GetForbiddenSubchart with null.
    void Cancel();
    bool Waiting() const { return m_waiting; }

    static QString PrechartScopeWarning();

    // Scope test of one forbidden element at the cut.
    static bool IsInForbiddenScope(const clsLSCCut& cut, const ILSCElement& elem);

signals:
    void waitEnded();

private:
    // IsInForbiddenScope for an element whose forbidden settings are known.
    static bool inForbiddenScope(const clsLSCCut& cut, const IForbidden& forbidden);
    void elementClicked(const std::shared_ptr<IgrpElem>& element);

    bool m_waiting = false;
    bool m_clicked = false;
    QPointer<repLSC> m_chart;
    std::shared_ptr<IgrpElem> m_picked;
};

} // namespace korrin
