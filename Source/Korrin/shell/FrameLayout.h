// The geometry rules of the main frame, in twips, kept apart from the
// widgets so they can be checked without a window: the explorer pane's
// layout for a splitter position, the splitter bar's travel while it is
// dragged, the arrangements of the chart windows, and the stored bounds of
// the frame.
#pragma once

#include <QRect>
#include <QSize>

#include <vector>

namespace korrin {

// The explorer pane laid out for a splitter position.
struct ExplorerLayout {
    int treeWidth = 0;
    int gripLeft = 0;
    int paneWidth = 0;
    int titleStripWidth = 0;
    int titleLabelWidth = 0;
    int treeTop = 0;
    int treeHeight = 0;
    int gripTop = 0;
    int gripHeight = 0;
};

inline constexpr int kMinFrameWidthTwips = 3000;
inline constexpr int kTitleStripHeightTwips = 300;

// Lays the pane out for splitter position `x` in a frame `frameWidth` wide
// with inner height `innerHeight` (all twips). The split stays at least
// 1500 twips from either edge; in a frame narrower than 3000 twips the
// right edge wins.
ExplorerLayout ComputeExplorerLayout(int x, int frameWidth, int innerHeight);

// Where the splitter bar stands while it is dragged to `pos`: at least 500
// twips from either edge of the frame.
int SplitterBarLeft(int pos, int frameWidth);

// The arrangements of the chart windows.
enum class ArrangeKind { Cascade = 0, TileHorizontal = 1, TileVertical = 2 };

// Rectangles for tiling `count` windows in `area`: TileHorizontal stacks
// them one above another, each as wide as the area; TileVertical puts them
// side by side, each as high as the area. The last window takes what the
// division leaves. Empty for Cascade or no windows.
std::vector<QRect> TileRects(int count, const QSize& area, ArrangeKind kind);

// The frame's stored bounds, in twips.
struct TwipsBounds {
    double left = 1000;
    double top = 1000;
    double width = 6500;
    double height = 6500;
    bool operator==(const TwipsBounds&) const = default;
};

// Reads "MainLeft", "MainTop", "MainWidth" and "MainHeight" from the
// settings store (application "Korrin", section "Settings"); a missing value
// or one that is not a number gives its default, and so does a width or
// height that is not positive.
TwipsBounds ReadMainBounds();
// Writes the four values, as decimal text of single-precision numbers.
void SaveMainBounds(const TwipsBounds& bounds);
// Whether any of the bounds was saved before (false on the first start).
bool HasMainBounds();

// The frame's first-start rectangle on a screen whose available area is
// `available`: two thirds of its width and four fifths of its height,
// centred, never below the least frame width.
QRect FirstStartFrame(const QRect& available);

// The explorer's width (the splitter position, twips) saved at the last
// close, else `fallback`; and its writer.
int ReadExplorerWidth(int fallback);
void SaveExplorerWidth(int twips);

// Where Cascade puts the `index`-th (0-based) of `count` chart windows in an
// area of `area` pixels: each window keeps at least `least` pixels and
// three quarters of the area's size, each offset by `step` pixels from the
// one before, restarting at the top-left when the offsets would push a
// window out of the area.
QRect CascadeRect(int index, const QSize& area, int step, const QSize& least);

} // namespace korrin
