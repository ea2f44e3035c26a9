// The translation front of an SMV driver: what the driver and its shared
// utilities ask of the translation of the charts in scope. It fills the
// scope for a check, gives the property the checker is to check, tells
// which application properties the model holds under which names, lists
// the model's events and maps an event name back to its chart message, and
// holds the check's step-list progress dialog; and it writes the model
// files of the scope. The drivers use the real
// translation (utlSMVTranslation); tests answer with fixtures.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace korrin {

class IAppObject;
class IStepsProgress;
class repLSC;
class repMessage;
class repProperty;
class spoData;

class ISMVTranslation {
public:
    virtual ~ISMVTranslation() = default;

    // The check's progress dialog, made with the front and ended when the
    // front is released.
    virtual IStepsProgress& StepsProgress() = 0;

    // The scope of the check that starts: the front fills and reads this
    // one from now on, the one before is let go. Fronts that translate
    // nothing ignore it.
    virtual void SetScope(std::shared_ptr<spoData> scope) { (void)scope; }
    // Fills the emptied scope for the super-step after an event and returns
    // the number of charts in it; 0 means nothing to check.
    virtual int FindPlayoutCharts() = 0;
    // Fills the emptied scope for satisfying the existential chart.
    virtual void FindSatisfyExistentialCharts(const std::shared_ptr<repLSC>& chart) = 0;
    // Fills the scope again with the charts of all running copies and the
    // first traced chart, as the run of a satisfy check moves them on;
    // returns the number of charts in it.
    virtual int FindExistentialAndCopyCharts() { return 0; }

    // "active_A = 1 | active_B = 1 ": true when some chart in scope is
    // active; empty for an empty scope.
    virtual QString ActiveChartsFormula() const = 0;
    // "| loc_i_P = 2" for every prechart location that holds an
    // assignment, run together; empty when there is none.
    virtual QString PrechartsFormula() const = 0;
    // Whether a chart in scope sets the property by an assignment or tests
    // it in a condition, so that the model holds it.
    virtual bool PropUsedInSpec(const IAppObject& object, const repProperty& property) const = 0;
    // The property's name in the model, given its object's name.
    virtual QString GetNameProperty(const repProperty& property, const QString& objectName) const = 0;

    // The model's event names in the model's order, the clock tick last
    // when the model keeps time: the events a simulation prints.
    virtual QStringList EventNames() const = 0;
    // The chart message in scope whose send or receive event is
    // `eventName`; null when none is.
    virtual std::shared_ptr<repMessage> GetMessageByEventName(const QString& eventName) const = 0;

    // What a model is written for: the super-step after an event, or a run
    // that satisfies a chart from the current or from any configuration.
    static constexpr int kSuperStep = 1;
    static constexpr int kSatisfyCurrent = 2;
    static constexpr int kSatisfyAny = 3;

    // Writes the model of the charts in scope for the analysis into
    // `fileName`, or (`simulation`) its simulation variant, whole or not
    // at all. Returns an error text, empty on success. The real front
    // throws spoRefusal for charts the model cannot express.
    virtual QString SaveSpecAsSMV(const QString& fileName, int analysis, bool simulation) = 0;
    // Writes the model's variable order into `fileName`; an error text,
    // empty on success.
    virtual QString BuildOrder(const QString& fileName) = 0;
};

} // namespace korrin
