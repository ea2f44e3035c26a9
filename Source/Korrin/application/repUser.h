// The User object: the fixed application object "ID0001", named "User".
#pragma once

#include "application/repFixedObject.h"

namespace korrin {

class repUser : public repFixedObject {
public:
    static QString FixedID() { return QStringLiteral("ID0001"); }

    QString ID() const override { return FixedID(); }
    QString strName() const override { return QStringLiteral("User"); }
};

} // namespace korrin
