// The environment ENV: the fixed application object "ID0002" standing for
// the world outside the system under design.
#pragma once

#include "application/repFixedObject.h"

namespace korrin {

class repExtEnv : public repFixedObject {
public:
    static QString FixedID() { return QStringLiteral("ID0002"); }

    QString ID() const override { return FixedID(); }
    QString strName() const override { return Name(); }
    QString Name() const { return QStringLiteral("ENV"); }
};

} // namespace korrin
