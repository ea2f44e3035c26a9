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
    if (!dialog || dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint)
        || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    bool keptOnTop = false;
    bool aboveAll = false;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == dialog || !window->isVisible() || !IsTopMost(window))
            continue;
        keptOnTop = true;
        aboveAll = aboveAll || window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    }
    if (!keptOnTop)
        return;
    if (!aboveAll) {
        SetTopMost(dialog, true);
        return;
    }
    // A window of its own kept on top stands in the window system's layer
    // above all others, where an owner's link cannot lift the dialog: the
    // dialog joins that layer, so it opens above that window and a click
    // on it brings it forward again.
    const bool visible = dialog->isVisible();
    const QRect geometry = dialog->geometry();
    dialog->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (visible) {
        dialog->setGeometry(geometry);
        dialog->show();
    }
}

} // namespace korrin
