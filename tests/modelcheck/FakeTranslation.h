// A translation of the charts in scope as the tests and the fuzz targets
// want it: fixed formulas, model names "object_property", and the
// properties used by the charts given by their model names (every
// property when `allUsed` is set).
#pragma once

#include "application/IAppObject.h"
#include "application/repProperty.h"
#include "modelcheck/ISMVTranslation.h"

#include <QStringList>

namespace korrin::test {

class FakeTranslation : public ISMVTranslation {
public:
    QString ActiveChartsFormula() const override { return active; }
    QString PrechartsFormula() const override { return precharts; }
    bool PropUsedInSpec(const IAppObject& object, const repProperty& property) const override
    {
        return allUsed || used.contains(GetNameProperty(property, object.strName()));
    }
    QString GetNameProperty(const repProperty& property, const QString& objectName) const override
    {
        return objectName + QLatin1Char('_') + property.Name();
    }

    QString active;
    QString precharts;
    QStringList used;
    bool allUsed = false;
};

} // namespace korrin::test
