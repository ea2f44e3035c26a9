#include "RoutineComposer/ui/RoutineIcons.h"

#include "ComposerShared/ui/ComposerToolBar.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace korrin::routinecomposer::icons {

namespace {

// The picture on a 16-unit grid, at `size` pixels.
QPixmap routinePicture(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 16.0, size / 16.0);
    const QColor ink(0x23, 0x4a, 0x2b);
    // The page.
    p.setPen(QPen(ink, 1));
    p.setBrush(QColor(0xe4, 0xf2, 0xe0));
    p.drawRoundedRect(QRectF(1, 1.5, 11.5, 13), 1.2, 1.2);
    // f( ) on it.
    p.setPen(QPen(ink, 1.1, Qt::SolidLine, Qt::RoundCap));
    QPainterPath f;
    f.moveTo(6.2, 4.2);
    f.cubicTo(5.0, 3.6, 4.4, 4.6, 4.3, 6.0);
    f.lineTo(3.8, 11.5);
    f.cubicTo(3.6, 12.6, 2.9, 12.8, 2.3, 12.4);
    p.setBrush(Qt::NoBrush);
    p.drawPath(f);
    p.drawLine(QPointF(2.8, 7.2), QPointF(6.0, 7.2));
    p.drawArc(QRectF(6.6, 5.2, 2.4, 6.4), 100 * 16, 160 * 16);
    p.drawArc(QRectF(8.4, 5.2, 2.4, 6.4), -80 * 16, 160 * 16);
    // The pen writing the routine.
    QPainterPath pen;
    pen.moveTo(15.2, 8.6);
    pen.lineTo(10.6, 13.2);
    pen.lineTo(9.3, 13.5);
    pen.lineTo(9.6, 12.2);
    pen.lineTo(14.2, 7.6);
    pen.closeSubpath();
    p.setPen(QPen(QColor(0x7a, 0x5c, 0x00), 0.8));
    p.setBrush(QColor(0xf0, 0xb4, 0x00));
    p.drawPath(pen);
    return pixmap;
}

} // namespace

QIcon Program()
{
    QIcon icon;
    for (int size : {16, 32, 64})
        icon.addPixmap(routinePicture(size));
    return icon;
}

QIcon Tool(const QString& command)
{
    // Editing the library shares its picture with loading function
    // libraries in PanelComposer.
    static const QHash<QString, QString> pictures{
        {QStringLiteral("LoadTypes"), QStringLiteral("load-predefined-types")},
        {QStringLiteral("FuncLib"), QStringLiteral("load-function-libraries")},
        {QStringLiteral("GenCode"), QStringLiteral("generate-code")},
        {QStringLiteral("LoadXML"), QStringLiteral("load-xml")},
        {QStringLiteral("SaveXML"), QStringLiteral("save-xml")},
    };
    return composer::ComposerToolBar::Picture(pictures.value(command));
}

} // namespace korrin::routinecomposer::icons
