#include "FrameLayout.h"

#include "SettingsStore.h"
#include "XmlUtil.h"

#include <cmath>

namespace korrin {

namespace {

const QString kGeometryAppTitle = QStringLiteral("Korrin");
const QString kGeometrySection = QStringLiteral("Settings");

double readValue(const QString& key, double fallback, bool mustBePositive)
{
    const QString text = SettingsStore::Get(kGeometryAppTitle, kGeometrySection, key);
    const std::optional<double> v = xml::ParseDouble(text);
    if (!v || !std::isfinite(*v) || (mustBePositive && *v <= 0))
        return fallback;
    return *v;
}

void saveValue(const QString& key, double value)
{
    SettingsStore::Save(kGeometryAppTitle, kGeometrySection, key,
                        QString::number(static_cast<double>(static_cast<float>(value)), 'g', 9));
}

} // namespace

ExplorerLayout ComputeExplorerLayout(int x, int frameWidth, int innerHeight)
{
    if (x < 1500)
        x = 1500;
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
    if (pos < 500)
        return 500;
    if (pos > frameWidth - 500)
        return frameWidth - 500;
    return pos;
}

std::vector<QRect> TileRects(int count, const QSize& area, ArrangeKind kind)
{
    std::vector<QRect> rects;
    if (count <= 0 || kind == ArrangeKind::Cascade)
        return rects;
    const bool stacked = kind == ArrangeKind::TileHorizontal;
    const int total = stacked ? area.height() : area.width();
    const int share = total / count;
    for (int i = 0; i < count; ++i) {
        const int start = i * share;
        const int extent = (i == count - 1) ? total - start : share;
        rects.push_back(stacked ? QRect(0, start, area.width(), extent) : QRect(start, 0, extent, area.height()));
    }
    return rects;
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
