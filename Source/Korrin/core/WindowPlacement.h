// Where the program's new windows first appear, and where the user put
// them. A window is known by a key of its own ("RunManager", the panel's
// title ...). The first time, it stands over the main window's work area
// (the chart area beside the explorer), each further new window a little
// below and to the right of the one before, and it fits in the work area
// where it can; once the user moved it, it opens where the user left it
// (kept in the settings, "Windows" section, in twips), as long as that
// place is on a screen.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>

class QWindow;

namespace korrin {

class WindowPlacement {
public:
    // The main window's work area in global pixels; start-up installs it.
    // Without one (or an empty answer), the primary screen's available area.
    static void SetWorkArea(std::function<QRect()> area);
    static QRect WorkArea();

    // The frame's top-left corner (global pixels) for a new window of
    // `key` whose frame has `frameSize`.
    static QPoint Position(const QString& key, const QSize& frameSize);
    // The place a new window takes the first time (the cascade over the
    // work area), for a window whose place is not kept from one start of
    // the program to the next.
    static QPoint NewPosition(const QSize& frameSize);
    // Keeps where the user put the window of `key`.
    static void Remember(const QString& key, const QPoint& framePosition);
    // The place kept for `key`, if any.
    static bool Remembered(const QString& key, QPoint* framePosition = nullptr);
    // Forgets every default placement made so far: the next new window
    // starts the cascade again (a new start of the program).
    static void RestartCascade();

    // The same for a window that stands beside the charts rather than over
    // them (a GUI application's panel): the first time at the work area's
    // top-right corner, clear of a chart window's name box at its left.
    static QPoint PositionBeside(const QString& key, const QSize& frameSize);
    // The same for a window that must not cover the chart it concerns (the
    // condition editor): the first time at the work area's lower-right
    // corner, which a chart, drawn from the top left, reaches last.
    static QPoint PositionClearOfCharts(const QString& key, const QSize& frameSize);

    // A top-level window already shown: moves it to Position (PositionBeside
    // when `beside`) and keeps where the user moves it from then on.
    static void Follow(QWindow* window, const QString& key, bool beside = false);

private:
    // The user's place of `key`, else the work area's top-right corner
    // (its bottom-right one when `bottom`).
    static QPoint placedAtCorner(const QString& key, const QSize& frameSize, bool bottom);
};

} // namespace korrin
