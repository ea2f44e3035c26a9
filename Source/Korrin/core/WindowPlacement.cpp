/*
 * Works out the top-left frame corner for a window and stores the corner it is moved to. A stored
 * corner wins while a screen still contains it; otherwise the corner comes from the work area,
 * either by the cascade or at one of its right-hand corners. Both ways end in fitted, which pulls
 * the window into the chosen area. The work area callback and the cascade counter are shared by
 * all windows, and Follow ties the calculation and the storing to a live window.
 */
#include "WindowPlacement.h"

#include "SettingsStore.h"
#include "Twips.h"

#include <QGuiApplication>
#include <QObject>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <limits>

namespace korrin {

namespace {

const QString kPlacementApp = QStringLiteral("Korrin");
const QString kPlacementSection = QStringLiteral("Windows");
// How far each new window stands from the one placed before, and after how
// many the cascade starts again at the corner.
constexpr int kCascadeStepPixels = 28;
// Offsets run from 0 to 7 * 28 = 196 pixels; the ninth window is back at 0.
constexpr int kCascadeLength = 8;

struct PlacementState {
    std::function<QRect()> workArea;
    int placed = 0;
};

PlacementState& placementState()
{
    static PlacementState state;
    return state;
}

QRect screenArea(const QPoint& at)
{
    // Without a GUI application there are no screens to ask; the empty rectangle then means "on no
    // screen" to the callers.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return {};
    if (QScreen* screen = QGuiApplication::screenAt(at))
        return screen->availableGeometry();
    return {};
}

QRect primaryArea()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return {};
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// Moves `rect` into `area` as far as it fits: its top-left corner stays
// inside in any case.
QPoint fitted(const QRect& rect, const QRect& area)
{
    if (area.isEmpty())
        return rect.topLeft();
    // The +1 is needed because QRect::right() is left + width - 1. In an area from 0 to 999, a 200
    // wide window at 900 moves to 800; one 1200 wide would get -200, and the outer max puts it at
    // 0.
    const int x = std::max(area.left(), std::min(rect.left(), area.right() + 1 - rect.width()));
    const int y = std::max(area.top(), std::min(rect.top(), area.bottom() + 1 - rect.height()));
    return {x, y};
}

} // namespace

void WindowPlacement::SetWorkArea(std::function<QRect()> area)
{
    placementState().workArea = std::move(area);
}

QRect WindowPlacement::WorkArea()
{
    const PlacementState& state = placementState();
    QRect area = state.workArea ? state.workArea() : QRect();
    // Covers both a missing callback and an empty answer. The result can still be empty when there
    // is no screen, and fitted then leaves the corner as it is.
    if (area.isEmpty())
        area = primaryArea();
    return area;
}

bool WindowPlacement::Remembered(const QString& key, QPoint* framePosition)
{
    // Marks a missing entry, since 0 and negative coordinates are valid places. Both halves must
    // be stored for the place to count.
    const int unset = std::numeric_limits<int>::min();
    const int left = SettingsStore::GetInt(kPlacementApp, kPlacementSection, key + QStringLiteral("Left"), unset);
    const int top = SettingsStore::GetInt(kPlacementApp, kPlacementSection, key + QStringLiteral("Top"), unset);
    if (left == unset || top == unset)
        return false;
    if (framePosition)
        *framePosition = QPoint(TwipsToPixels(left), TwipsToPixels(top));
    return true;
}

void WindowPlacement::Remember(const QString& key, const QPoint& framePosition)
{
    if (key.isEmpty())
        return;
    SettingsStore::Save(kPlacementApp, kPlacementSection, key + QStringLiteral("Left"),
                        QString::number(PixelsToTwips(framePosition.x())));
    SettingsStore::Save(kPlacementApp, kPlacementSection, key + QStringLiteral("Top"),
                        QString::number(PixelsToTwips(framePosition.y())));
}

QPoint WindowPlacement::Position(const QString& key, const QSize& frameSize)
{
    QPoint kept;
    // The user's place, while some screen still shows its corner.
    if (Remembered(key, &kept) && !screenArea(kept).isEmpty())
        return fitted(QRect(kept, frameSize), screenArea(kept));
    return NewPosition(frameSize);
}

QPoint WindowPlacement::NewPosition(const QSize& frameSize)
{
    PlacementState& state = placementState();
    const QRect area = WorkArea();
    // Each call uses up a cascade step, even if the caller drops the result.
    const int step = kCascadeStepPixels * (state.placed++ % kCascadeLength);
    const QPoint corner = area.topLeft() + QPoint(step, step);
    // Inside the work area where the window fits, else inside its screen.
    const QRect screen = screenArea(area.center()).isEmpty() ? area : screenArea(area.center());
    // A window too large for the work area in either direction is fitted to the whole screen
    // instead, so it may reach over what lies beside that area.
    const QRect within = frameSize.width() <= area.width() && frameSize.height() <= area.height() ? area : screen;
    return fitted(QRect(corner, frameSize), within);
}

void WindowPlacement::RestartCascade()
{
    placementState().placed = 0;
}

QPoint WindowPlacement::PositionBeside(const QString& key, const QSize& frameSize)
{
    return placedAtCorner(key, frameSize, false);
}

QPoint WindowPlacement::PositionClearOfCharts(const QString& key, const QSize& frameSize)
{
    return placedAtCorner(key, frameSize, true);
}

QPoint WindowPlacement::placedAtCorner(const QString& key, const QSize& frameSize, bool bottom)
{
    QPoint kept;
    if (Remembered(key, &kept) && !screenArea(kept).isEmpty())
        return fitted(QRect(kept, frameSize), screenArea(kept));
    const QRect area = WorkArea();
    const QRect screen = screenArea(area.center()).isEmpty() ? area : screenArea(area.center());
    const QRect within = frameSize.width() <= area.width() && frameSize.height() <= area.height() ? area : screen;
    // With an area from 0 to 999, a 300 wide frame starts at 700 and ends on the last pixel. The
    // cascade counter is not touched here.
    const QPoint corner(area.right() + 1 - frameSize.width(), bottom ? area.bottom() + 1 - frameSize.height() : area.top());
    return fitted(QRect(corner, frameSize), within);
}

void WindowPlacement::Follow(QWindow* window, const QString& key, bool beside)
{
    if (!window)
        return;
    const QSize frame = window->frameGeometry().size();
    window->setFramePosition(beside ? PositionBeside(key, frame) : Position(key, frame));
    // Moves of a hidden window are not stored. Each signal writes both coordinates, so a diagonal
    // move may save twice.
    const auto keep = [window, key] {
        if (window->isVisible())
            Remember(key, window->framePosition());
    };
    // Connected after setFramePosition, so changes signalled during that call are not stored as
    // the user's choice. The window is also the context object, which ends the connection with it
    // and keeps the captured pointer valid.
    QObject::connect(window, &QWindow::xChanged, window, keep);
    QObject::connect(window, &QWindow::yChanged, window, keep);
}

} // namespace korrin
