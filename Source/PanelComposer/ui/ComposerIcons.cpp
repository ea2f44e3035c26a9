#include "PanelComposer/ui/ComposerIcons.h"

#include "ComposerShared/ui/ComposerToolBar.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace korrin::panelcomposer::icons {

namespace {

// The picture on a 16-unit grid, at `size` pixels.
QPixmap programPicture(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 16.0, size / 16.0);
    const QColor ink(0x1f, 0x3a, 0x6e);
    p.setPen(QPen(ink, 1));
    p.setBrush(QColor(0xdf, 0xe9, 0xf7));
    p.drawRoundedRect(QRectF(1, 2, 12, 11), 1.5, 1.5);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(3, 4.5, 3, 3), 0.5, 0.5);
    p.setPen(QPen(ink, 1.2));
    p.drawLine(QPointF(3, 10.5), QPointF(10, 10.5));
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawEllipse(QPointF(8, 10.5), 1.2, 1.2);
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
    return pixmap;
}

} // namespace

QIcon Program()
{
    QIcon icon;
    for (int size : {16, 32, 64})
        icon.addPixmap(programPicture(size));
    return icon;
}

QIcon Tool(const QString& command)
{
    static const QHash<QString, QString> pictures{
        {QStringLiteral("GenerateCode"), QStringLiteral("generate-code")},
        {QStringLiteral("Types"), QStringLiteral("types")},
        {QStringLiteral("LoadXML"), QStringLiteral("load-xml")},
        {QStringLiteral("SaveXML"), QStringLiteral("save-xml")},
        {QStringLiteral("Properties"), QStringLiteral("properties")},
        {QStringLiteral("LoadTypes"), QStringLiteral("load-predefined-types")},
        {QStringLiteral("LoadFunction"), QStringLiteral("load-function-libraries")},
    };
    return composer::ComposerToolBar::Picture(pictures.value(command));
}

QIcon Standard(const QString& themeName, QStyle::StandardPixmap fallback, const QStyle* style)
{
    return QIcon::fromTheme(themeName, style ? style->standardIcon(fallback) : QIcon());
}

} // namespace korrin::panelcomposer::icons
