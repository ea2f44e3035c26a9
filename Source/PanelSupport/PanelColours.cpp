/*
 * Converts between colour names and QColor through one table, so an entry added there works in
 * both directions.
 */
#include "PanelColours.h"

namespace korrin::panel {

namespace {

struct NamedColour {
    const char* name;
    QColor colour;
};

const NamedColour kNamedColours[] = {
    {"Green", QColor(0, 255, 0)},
    {"Blue", QColor(0, 0, 255)},
    {"Red", QColor(255, 0, 0)},
    {"Black", QColor(0, 0, 0)},
};

} // namespace

QColor ColorFromString(const QString& name)
{
    for (const NamedColour& n : kNamedColours)
        if (name == QLatin1String(n.name))
            return n.colour;
    return QColor(255, 255, 255);
}

QString ColorToString(const QColor& colour)
{
    // rgb() leaves the alpha out and reports full opacity, so a half-transparent red still reads
    // as "Red".
    const QRgb rgb = colour.rgb();
    for (const NamedColour& n : kNamedColours)
        if (rgb == n.colour.rgb())
            return QString::fromLatin1(n.name);
    return QStringLiteral("White");
}

} // namespace korrin::panel
