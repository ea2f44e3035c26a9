// What a view of the work draws: the figures its board keeps up to the
// complete picture (what is drawn over it afterwards, a highlight or a
// rubber band, is left out), each with its kind, place, colours and text.
// Two drawings of the same work give the same picture; a view that kept its
// old drawing shows where it differs from the one View > Refresh draws.
#pragma once

#include "diagram/ui/QtBoard.h"

#include <QString>
#include <QStringList>

namespace korrin::test {

inline QStringList DrawnFigures(const QtBoard& board)
{
    QStringList figures;
    for (const QtBoard::Step& step : board.Steps()) {
        if (step.kind == QtBoard::Step::Complete)
            break;
        if (step.kind == QtBoard::Step::Flush)
            continue;
        const QRectF& r = step.shape;
        figures << QStringLiteral("%1 %2,%3 %4x%5 %6,%7-%8,%9 %10 %11/%12 %13 %14 %15 %16")
                       .arg(int(step.kind))
                       .arg(r.x())
                       .arg(r.y())
                       .arg(r.width())
                       .arg(r.height())
                       .arg(step.line.x1())
                       .arg(step.line.y1())
                       .arg(step.line.x2())
                       .arg(step.line.y2())
                       .arg(step.pen)
                       .arg(step.penWidth)
                       .arg(step.rasterMode)
                       .arg(step.filled ? step.fill : 0u)
                       .arg(step.start)
                       .arg(step.span)
                       .arg(step.text);
    }
    return figures;
}

// The texts of the picture, in the order drawn.
inline QStringList DrawnTexts(const QtBoard& board)
{
    QStringList texts;
    for (const QtBoard::Step& step : board.Steps()) {
        if (step.kind == QtBoard::Step::Complete)
            break;
        if (step.kind == QtBoard::Step::Text)
            texts << step.text;
    }
    return texts;
}

} // namespace korrin::test
