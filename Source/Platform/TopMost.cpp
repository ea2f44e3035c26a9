#include "TopMost.h"

#include <QApplication>
#include <QWidget>

namespace korrin {

namespace {

// Marks a window with an owner as kept on top of the program's windows.
const char* const kAboveOwner = "korrinKeptAboveOwner";

} // namespace

void SetTopMost(QWidget* window, bool topMost)
{
    if (!window || IsTopMost(window) == topMost)
        return;
    // A window with an owner (a tool window or a dialog of the main window)
    // stands above its owner through the window system's owner link: that
    // keeps it over the program's windows without putting it over other
    // programs' windows, a second copy of this program's included.
    if (window->parentWidget() && !window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        window->setProperty(kAboveOwner, topMost);
        if (topMost && window->isVisible())
            window->raise();
        return;
    }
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
    return window
        && (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) || window->property(kAboveOwner).toBool());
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
