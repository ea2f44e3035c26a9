#include "TopMost.h"

#include <QApplication>
#include <QWidget>

namespace korrin {

void SetTopMost(QWidget* window, bool topMost)
{
    if (!window || IsTopMost(window) == topMost)
        return;
    const bool visible = window->isVisible();
    const QRect geometry = window->geometry();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, topMost);
    // Changing a window flag hides the window; bring it back where it was.
    if (visible) {
        window->setGeometry(geometry);
        window->show();
    }
}

bool IsTopMost(const QWidget* window)
{
    return window && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void KeepAboveTopMostWindows(QWidget* dialog)
{
    if (!dialog || IsTopMost(dialog) || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != dialog && window->isVisible() && IsTopMost(window)) {
            SetTopMost(dialog, true);
            return;
        }
    }
}

} // namespace korrin
