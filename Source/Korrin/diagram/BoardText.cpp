#include "BoardText.h"

#include <QFont>
#include <QFontMetricsF>

namespace korrin {

namespace {

struct TextMetricsOverride {
    BoardText::Measure width;
    BoardText::Measure height;
};

TextMetricsOverride& metricsOverride()
{
    static TextMetricsOverride metrics;
    return metrics;
}

} // namespace

QFont BoardText::Font(bool bold, double points, bool underline)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points > 0 ? points : 8.0);
    font.setBold(bold);
    font.setUnderline(underline);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

double BoardText::Width(const QString& text, bool bold)
{
    if (metricsOverride().width)
        return metricsOverride().width(text, bold);
    return QFontMetricsF(Font(bold)).horizontalAdvance(text);
}

double BoardText::Height(const QString& text, bool bold)
{
    if (metricsOverride().height)
        return metricsOverride().height(text, bold);
    return QFontMetricsF(Font(bold)).height();
}

void BoardText::SetMetrics(Measure width, Measure height)
{
    metricsOverride().width = std::move(width);
    metricsOverride().height = std::move(height);
}

} // namespace korrin
