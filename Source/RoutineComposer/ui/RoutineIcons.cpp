/*
 * Supplies the window and toolbar pictures of the tool. One picture is painted with vector strokes
 * in a callback handed to the shared icon builder, while the toolbar pictures are looked up by
 * command name and fetched from the shared toolbar class.
 */
#include "RoutineComposer/ui/RoutineIcons.h"

#include "ComposerShared/ui/ComposerToolBar.h"
#include "ComposerShared/ui/ProgramIcon.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace korrin::routinecomposer::icons {

QIcon Program()
{
    // A library page with a function's f and brackets.
    return composer::ProgramIcon([](QPainter& p) {
        const QColor ink(0x23, 0x4a, 0x2b);
        p.setPen(QPen(ink, 1));
        p.setBrush(QColor(0xe4, 0xf2, 0xe0));
        p.drawRoundedRect(QRectF(1, 1.5, 11.5, 13), 1.2, 1.2);
        p.setPen(QPen(ink, 1.1, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        QPainterPath f;
        f.moveTo(6.2, 4.2);
        f.cubicTo(5.0, 3.6, 4.4, 4.6, 4.3, 6.0);
        f.lineTo(3.8, 11.5);
        f.cubicTo(3.6, 12.6, 2.9, 12.8, 2.3, 12.4);
        p.drawPath(f);
        p.drawLine(QPointF(2.8, 7.2), QPointF(6.0, 7.2));
        // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock.
        // This arc runs from 100 to 260 degrees and so bulges left; the next runs from -80 to 80
        // and bulges right, which makes the pair of brackets.
        p.drawArc(QRectF(5.6, 9.0, 2.0, 4.6), 100 * 16, 160 * 16);
        p.drawArc(QRectF(9.4, 9.0, 2.0, 4.6), -80 * 16, 160 * 16);
    });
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
    // value() does not add an unknown name to the shared map; it yields an empty picture name.
    return composer::ComposerToolBar::Picture(pictures.value(command));
}

} // namespace korrin::routinecomposer::icons
