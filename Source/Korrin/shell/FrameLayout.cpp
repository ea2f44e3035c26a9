/*
 * Works out frame and chart window geometry with plain arithmetic, and keeps the frame bounds and
 * explorer width in the settings store. The layout functions depend on their arguments alone and
 * touch no widget. The read and save functions meet only in the store, so a key must be spelled
 * alike in its reader, its writer and HasMainBounds. Explorer and splitter figures are twips,
 * while FirstStartFrame works in pixels.
 */
#include "FrameLayout.h"

#include "SettingsStore.h"
#include "XmlUtil.h"

#include "Twips.h"

#include <algorithm>
#include <cmath>

namespace korrin {

namespace {

const QString kGeometryAppTitle = QStringLiteral("Korrin");
const QString kGeometrySection = QStringLiteral("Settings");

double readValue(const QString& key, double fallback, bool mustBePositive)
{
    const QString text = SettingsStore::Get(kGeometryAppTitle, kGeometrySection, key);
    const std::optional<double> v = xml::ParseDouble(text);
    // Text that parses to an infinity or NaN counts as missing. Zero and negative numbers are
    // refused only with mustBePositive, so a left edge of -200 is kept.
    if (!v || !std::isfinite(*v) || (mustBePositive && *v <= 0))
        return fallback;
    return *v;
}

void saveValue(const QString& key, double value)
{
    // Nine significant digits are enough for a float to read back as the same float; what the
    // double held beyond that is dropped.
    SettingsStore::Save(kGeometryAppTitle, kGeometrySection, key,
                        QString::number(static_cast<double>(static_cast<float>(value)), 'g', 9));
}

} // namespace

ExplorerLayout ComputeExplorerLayout(int x, int frameWidth, int innerHeight)
{
    if (x < 1500)
        x = 1500;
    // Tested last so that it overrides the left limit: with a frame of 2500, x = 1200 first
    // becomes 1500 and then 1000.
    if (x > frameWidth - 1500)
        x = frameWidth - 1500;
    ExplorerLayout l;
    l.treeWidth = x;
    l.gripLeft = x;
    l.paneWidth = x + 100;
    l.titleStripWidth = l.paneWidth;
    l.titleLabelWidth = l.treeWidth;
    l.treeTop = kTitleStripHeightTwips;
    l.treeHeight = innerHeight - (0 + kTitleStripHeightTwips);
    l.gripTop = l.treeTop;
    l.gripHeight = l.treeHeight;
    return l;
}

int SplitterBarLeft(int pos, int frameWidth)
{
    // This limit is looser than the one in ComputeExplorerLayout: in a wide frame a bar at 700
    // passes here, but is laid out as 1500 there.
    if (pos < 500)
        return 500;
    if (pos > frameWidth - 500)
        return frameWidth - 500;
    return pos;
}

std::vector<QRect> TileRects(int count, const QSize& area, ArrangeKind kind)
{
    std::vector<QRect> rects;
    // Must come before the division by count below.
    if (count <= 0 || kind == ArrangeKind::Cascade)
        return rects;
    const bool stacked = kind == ArrangeKind::TileHorizontal;
    const int total = stacked ? area.height() : area.width();
    const int share = total / count;
    for (int i = 0; i < count; ++i) {
        const int start = i * share;
        // A height of 100 for three windows gives a share of 33: starts 0, 33 and 66, and the last
        // window is 34 high.
        const int extent = (i == count - 1) ? total - start : share;
        rects.push_back(stacked ? QRect(0, start, area.width(), extent) : QRect(start, 0, extent, area.height()));
    }
    return rects;
}

bool HasMainBounds()
{
    for (const char* key : {"MainLeft", "MainTop", "MainWidth", "MainHeight"})
        if (!SettingsStore::Get(kGeometryAppTitle, kGeometrySection, QLatin1String(key)).isEmpty())
            return true;
    return false;
}

QRect FirstStartFrame(const QRect& available)
{
    const int width = std::max(available.width() * 2 / 3, TwipsToPixels(kMinFrameWidthTwips));
    const int height = available.height() * 4 / 5;
    // With 1920 x 1080 available at 0,0 and a smaller least width, the frame is 1280 x 864 at
    // 320,108.
    return QRect(available.left() + (available.width() - width) / 2,
                 available.top() + (available.height() - height) / 2, width, height);
}

int ReadExplorerWidth(int fallback)
{
    bool ok = false;
    const int twips = SettingsStore::Get(kGeometryAppTitle, kGeometrySection, QStringLiteral("ExplorerWidth")).toInt(&ok);
    return ok && twips > 0 ? twips : fallback;
}

void SaveExplorerWidth(int twips)
{
    SettingsStore::Save(kGeometryAppTitle, kGeometrySection, QStringLiteral("ExplorerWidth"), QString::number(twips));
}

QRect CascadeRect(int index, const QSize& area, int step, const QSize& least)
{
    const QSize size = QSize(area.width() * 3 / 4, area.height() * 3 / 4).expandedTo(least);
    const int roomX = std::max(0, area.width() - size.width());
    const int roomY = std::max(0, area.height() - size.height());
    // An area of 800 x 600 with a small least size gives 600 x 450 windows and room 200 x 150.
    // Step 30 then allows 150 / 30 + 1 = 6 places, so index 6 is back at offset 0. The inner max
    // avoids dividing by a zero step, the outer one a zero modulus.
    const int perRound = std::max(1, std::min(roomX, roomY) / std::max(1, step) + 1);
    const int offset = (index % perRound) * step;
    return QRect(QPoint(offset, offset), size);
}

TwipsBounds ReadMainBounds()
{
    const TwipsBounds d;
    return {readValue(QStringLiteral("MainLeft"), d.left, false), readValue(QStringLiteral("MainTop"), d.top, false),
            readValue(QStringLiteral("MainWidth"), d.width, true),
            readValue(QStringLiteral("MainHeight"), d.height, true)};
}

void SaveMainBounds(const TwipsBounds& bounds)
{
    saveValue(QStringLiteral("MainLeft"), bounds.left);
    saveValue(QStringLiteral("MainTop"), bounds.top);
    saveValue(QStringLiteral("MainWidth"), bounds.width);
    saveValue(QStringLiteral("MainHeight"), bounds.height);
}

} // namespace korrin
