// A board that records every figure with the drawing state it was drawn in,
// and answers fixed text metrics: 6 pixels per character (7 in bold), 12
// high. Each figure reads as one line of text, for example
//   L 80,160 240,160 #ff0000 w1 solid copy
//   B 10,10 70,40 #000000 w2 solid copy          (box outline)
//   F 7.5,7.5 12.5,12.5 #000000 w1 solid copy    (filled box)
//   C 80,95 r5 a1 #ff0000 w1 solid copy [fill #0000ff]
//   A 85,85 r5 0-180 #000000 w1 solid copy       (arc, degrees)
//   T 20,19 "Main" #000000 bold                  (text)
#pragma once

#include "PrintTexts.h"

#include "diagram/BoardText.h"
#include "diagram/IBoard.h"

#include <QStringList>

#include <cmath>
#include <numbers>
#include <ostream>


namespace korrin::test {

inline double FixedTextWidth(const QString& text, bool bold)
{
    return text.size() * (bold ? 7.0 : 6.0);
}

inline double FixedTextHeight(const QString&, bool)
{
    return 12.0;
}

// Renderers that measure without a board use the same fixed metrics for
// the life of the scope.
class FixedMetricsScope {
public:
    FixedMetricsScope() { BoardText::SetMetrics(FixedTextWidth, FixedTextHeight); }
    ~FixedMetricsScope() { BoardText::SetMetrics(nullptr, nullptr); }
    FixedMetricsScope(const FixedMetricsScope&) = delete;
    FixedMetricsScope& operator=(const FixedMetricsScope&) = delete;
};

class RecordingBoard : public BoardBase {
public:
    QStringList figures;
    int clears = 0;

    void Clear() override
    {
        ++clears;
        figures.clear();
    }
    void Line(double x1, double y1, double x2, double y2, quint32 color = kForeColor) override
    {
        figures << QStringLiteral("L %1,%2 %3,%4 %5").arg(n(x1), n(y1), n(x2), n(y2), state(color));
    }
    void Box(double x1, double y1, double x2, double y2, quint32 color = kForeColor, bool filled = false) override
    {
        figures << QStringLiteral("%1 %2,%3 %4,%5 %6")
                       .arg(filled ? QStringLiteral("F") : QStringLiteral("B"), n(x1), n(y1), n(x2), n(y2), state(color));
    }
    void Circle(double x, double y, double radius, quint32 color = kForeColor, double aspect = 1.0) override
    {
        QString s = QStringLiteral("C %1,%2 r%3 a%4 %5").arg(n(x), n(y), n(radius), n(aspect), state(color));
        if (FillSolid())
            s += QStringLiteral(" fill ") + hex(FillColor());
        figures << s;
    }
    void Arc(double x, double y, double radius, quint32 color, double startAngle, double endAngle) override
    {
        const double toDegrees = 180.0 / std::numbers::pi;
        figures << QStringLiteral("A %1,%2 r%3 %4-%5 %6")
                       .arg(n(x), n(y), n(radius), n(std::round(startAngle * toDegrees)),
                            n(std::round(endAngle * toDegrees)), state(color));
    }
    void PrintText(double x, double y, const QString& text) override
    {
        QString s = QStringLiteral("T %1,%2 \"%3\" %4").arg(n(x), n(y), text, hex(ForeColor()));
        if (FontBold())
            s += QStringLiteral(" bold");
        if (RasterMode() == RasterMode::NotXor)
            s += QStringLiteral(" notxor");
        figures << s;
    }
    double TextWidth(const QString& text) const override { return FixedTextWidth(text, FontBold()); }
    double TextHeight(const QString& text) const override { return FixedTextHeight(text, FontBold()); }

    // The figures that start with `prefix`.
    QStringList Starting(const QString& prefix) const
    {
        QStringList out;
        for (const QString& f : figures) {
            if (f.startsWith(prefix))
                out << f;
        }
        return out;
    }
    bool Has(const QString& prefix) const { return !Starting(prefix).isEmpty(); }
    // The board is in its resting state.
    bool AtRest() const
    {
        return PenWidth() == 1 && PenStyle() == PenStyle::Solid && RasterMode() == RasterMode::Copy
            && ForeColor() == 0 && !FontBold() && !FillSolid();
    }

    static QString n(double v) { return QString::number(v, 'g', 10); }
    static QString hex(quint32 c)
    {
        return QStringLiteral("#%1%2%3")
            .arg(c & 0xFF, 2, 16, QLatin1Char('0'))
            .arg((c >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
            .arg((c >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
    }

private:
    QString state(quint32 color) const
    {
        static const char* styles[] = {"solid", "dashed", "dotted"};
        const int style = PenStyle() >= 0 && PenStyle() <= 2 ? PenStyle() : 0;
        return QStringLiteral("%1 w%2 %3 %4")
            .arg(hex(Resolve(color)))
            .arg(PenWidth())
            .arg(QLatin1String(styles[style]),
                 RasterMode() == RasterMode::NotXor ? QStringLiteral("notxor") : QStringLiteral("copy"));
    }
};

} // namespace korrin::test
