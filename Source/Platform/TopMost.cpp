#include "TopMost.h"

#include <QApplication>
#include <QScreen>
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

namespace {

bool keptAboveAll(const QWidget* window)
{
    return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

// Moves `notice` clear of every visible window that `kept` picks.
void keepClearOf(QWidget* notice, bool (*kept)(const QWidget*))
{
    if (!notice || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    constexpr int kGap = 8;
    QRect box = notice->frameGeometry();
    const QScreen* screen = notice->screen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    // Moved down or up, the notice keeps its left; moved aside, its top.
    const auto fitsBelow = [&room](const QRect& r) { return room.isEmpty() || r.bottom() <= room.bottom(); };
    const auto fitsAbove = [&room](const QRect& r) { return room.isEmpty() || r.top() >= room.top(); };
    const auto fitsLeft = [&room](const QRect& r) { return room.isEmpty() || r.left() >= room.left(); };
    // A few rounds: clear of one window it may come to cover another.
    for (int round = 0; round < 4; ++round) {
        bool moved = false;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window == notice || !window->isVisible() || !kept(window))
                continue;
            const QRect keptBox = window->frameGeometry();
            if (!keptBox.intersects(box))
                continue;
            QRect below = box;
            below.moveTop(keptBox.bottom() + 1 + kGap);
            QRect above = box;
            above.moveBottom(keptBox.top() - 1 - kGap);
            QRect left = box;
            left.moveRight(keptBox.left() - 1 - kGap);
            QRect right = box;
            right.moveLeft(keptBox.right() + 1 + kGap);
            if (fitsBelow(below))
                box = below;
            else if (fitsAbove(above))
                box = above;
            else if (fitsLeft(left))
                box = left;
            else
                box = right;
            moved = true;
        }
        if (!moved)
            break;
    }
    if (box.topLeft() != notice->frameGeometry().topLeft())
        notice->move(box.topLeft());
}

} // namespace

void KeepClearOfTopMostWindows(QWidget* notice)
{
    keepClearOf(notice, &IsTopMost);
}

void KeepClearOfWindowsAboveAll(QWidget* notice)
{
    keepClearOf(notice, &keptAboveAll);
}

} // namespace korrin
