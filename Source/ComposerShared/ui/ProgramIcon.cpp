/*
 * Draws an icon at three sizes by scaling one 16-unit drawing, first the caller's subject and then
 * the pen over it.
 */
#include "ComposerShared/ui/ProgramIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace korrin::composer {

QIcon ProgramIcon(const std::function<void(QPainter&)>& subject)
{
    QIcon icon;
    for (int size : {16, 32, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 16.0, size / 16.0);
        // Whatever the subject does to the painter's transform, clipping or brushes is undone by
        // the restore, so the pen lands at the same place on the grid.
        p.save();
        subject(p);
        p.restore();
        QPainterPath pen;
        pen.moveTo(14.8, 5.2);
        pen.lineTo(9.8, 10.2);
        pen.lineTo(8.5, 10.5);
        pen.lineTo(8.8, 9.2);
        pen.lineTo(13.8, 4.2);
        pen.closeSubpath();
        p.setPen(QPen(QColor(0x7a, 0x5c, 0x00), 0.8));
        p.setBrush(QColor(0xf0, 0xb4, 0x00));
        p.drawPath(pen);
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace korrin::composer
