// The colour names of the sample panels: "Green", "Blue", "Red" and "Black"
// stand for their pure colours; any other name is white, and any other
// colour reads back as "White". Comparisons are exact and case-sensitive.
#pragma once

#include <QColor>
#include <QString>

namespace korrin::panel {

QColor ColorFromString(const QString& name);
QString ColorToString(const QColor& colour);

} // namespace korrin::panel
