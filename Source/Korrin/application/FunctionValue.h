// The value of a function call that could not be made or failed.
#pragma once

#include <QString>

namespace korrin {

inline QString NotAvailableValue()
{
    return QStringLiteral("N/A");
}

} // namespace korrin
