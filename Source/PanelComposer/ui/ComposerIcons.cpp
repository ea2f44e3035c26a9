/*
 * Supplies the tool's icons from three sources: painter code, a table from command names to shared
 * toolbar pictures, and the desktop theme.
 */
#include "PanelComposer/ui/ComposerIcons.h"

#include "ComposerShared/ui/ComposerToolBar.h"
#include "ComposerShared/ui/ProgramIcon.h"

#include <QHash>
#include <QPainter>

namespace korrin::panelcomposer::icons {

QIcon Program()
{
    // A panel with a switch and a slider.
    return composer::ProgramIcon([](QPainter& p) {
        // Later shapes cover earlier ones, so the panel body is painted first and the switch and
        // slider on top of it.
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
        // The slider's knob sits at x = 8 on a track running from 3 to 10, at the track's own
        // height of 10.5.
        p.drawEllipse(QPointF(8, 10.5), 1.2, 1.2);
    });
}

QIcon Tool(const QString& command)
{
    // Keys must equal the command names exactly, including case. A name that is not listed passes
    // an empty picture name to Picture.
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
    // The style's picture is fetched even when the theme has the icon. A null style leaves an
    // empty icon as the fallback.
    return QIcon::fromTheme(themeName, style ? style->standardIcon(fallback) : QIcon());
}

} // namespace korrin::panelcomposer::icons
