// What the SMV checker utilities and the counter-example readers ask of the
// translation of the charts in scope: the property the checker is to check,
// and which application properties the model holds under which names. The
// driver's translation front answers; tests answer with fixtures.
#pragma once

#include <QString>

namespace korrin {

class IAppObject;
class repProperty;

class ISMVTranslation {
public:
    virtual ~ISMVTranslation() = default;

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
};

} // namespace korrin
