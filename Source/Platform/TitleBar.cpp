/*
 * Estimates the width from the application's MDI title font, made bold and a fifth larger.
 */
#include "TitleBar.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QString>

namespace korrin {

int TitleBarWidth(const QString& title)
{
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    // A font sized in pixels reports -1 points; its pixel size is scaled instead, 15 to 18.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * 1.2);
    else
        font.setPixelSize(font.pixelSize() * 6 / 5);
    constexpr int kIconAndButtons = 140; // pixels
    return QFontMetrics(font).horizontalAdvance(title) + kIconAndButtons;
}

} // namespace korrin
