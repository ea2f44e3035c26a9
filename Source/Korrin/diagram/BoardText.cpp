#include "BoardText.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QScreen>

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

// The widths measured with the font, by weight and text: the drawers
// measure the same few labels on every drawing of a chart, and measuring
// shapes the text anew each time. A width holds for the resolution it was
// measured at (the font's follows the primary screen's); the entries are
// dropped when that changes or when there are many.
class WidthCache {
public:
    double Width(const QString& text, bool bold)
    {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const double resolution = screen ? screen->logicalDotsPerInchY() : 0.0;
        if (resolution != m_resolution || m_widths[0].size() + m_widths[1].size() >= kMostEntries) {
            m_widths[0].clear();
            m_widths[1].clear();
            m_resolution = resolution;
        }
        QHash<QString, double>& widths = m_widths[bold ? 1 : 0];
        const auto known = widths.constFind(text);
        if (known != widths.constEnd())
            return known.value();
        const double width = QFontMetricsF(BoardText::Font(bold)).horizontalAdvance(text);
        widths.insert(text, width);
        return width;
    }

private:
    static constexpr qsizetype kMostEntries = 4096;
    double m_resolution = -1.0;
    QHash<QString, double> m_widths[2];
};

} // namespace

QFont BoardText::Font(bool bold, double points, bool underline)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points > 0 ? points : kPoints);
    font.setBold(bold);
    font.setUnderline(underline);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

double BoardText::Width(const QString& text, bool bold)
{
    if (metricsOverride().width)
        return metricsOverride().width(text, bold);
    return FontWidth(text, bold);
}

double BoardText::FontWidth(const QString& text, bool bold)
{
    thread_local WidthCache widths;
    return widths.Width(text, bold);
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
