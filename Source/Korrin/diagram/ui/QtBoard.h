// A chart board painted with QPainter into a persistent image (RGB32) that
// covers the board's area (2000 x 2000 by default) only as far as figures
// have reached: it is made at the first figure and grows in steps when a
// figure reaches past it, the rest of the area being the background the
// board was last cleared to. So a window whose chart is small, or that has
// not drawn yet, holds a small image or none. Not-xor drawing makes every pixel NOT(pen XOR
// pixel), so a figure drawn twice that way leaves the pixels as they were.
// With a pen wider than 1 the strokes of one figure overlap where they meet;
// those pixels must change once, not twice, or a removed emphasis would leave
// dots behind. So wide not-xor figures are gathered per colour and applied
// together when the board leaves that state; thin ones (the rubber bands)
// apply at once.
//
// Once the picture is complete (PictureComplete, after each full drawing),
// a wide figure drawn over it is an emphasis: the board keeps the pixels it
// covers, and taking the emphasis off by the same figures in wide not-xor
// gives those pixels back instead of turning them to the background. So
// figures crossing an emphasis (an instance line across the frame, a message
// across instance lines) come back whole. The window copies the image at its
// scroll offset.
#pragma once

#include "diagram/IBoard.h"

#include <QHash>
#include <QImage>

#include <functional>
#include <map>
#include <memory>

class QPainter;

namespace korrin {

class QtBoard : public BoardBase {
public:
    explicit QtBoard(int width = 2000, int height = 2000);
    ~QtBoard() override;
    QtBoard(const QtBoard&) = delete;
    QtBoard& operator=(const QtBoard&) = delete;

    // The picture as drawn so far, over the board's whole area.
    const QImage& Image();
    // Paints the picture as drawn so far with the board's top left corner at
    // `origin`: the background over the board's area, the image over it.
    void PaintOn(QPainter& painter, const QPoint& origin);
    // The board's area.
    QSize Size() const { return m_size; }

    void Clear() override;
    void Line(double x1, double y1, double x2, double y2, quint32 color = kForeColor) override;
    void Box(double x1, double y1, double x2, double y2, quint32 color = kForeColor, bool filled = false) override;
    void Circle(double x, double y, double radius, quint32 color = kForeColor, double aspect = 1.0) override;
    void Arc(double x, double y, double radius, quint32 color, double startAngle, double endAngle) override;
    void PrintText(double x, double y, const QString& text) override;
    double TextWidth(const QString& text) const override;
    double TextHeight(const QString& text) const override;

    static QColor ToQColor(quint32 color);

    void SetPenWidth(int width) override;
    void SetRasterMode(int mode) override;

    // The full picture is drawn: wide figures from now on until the next
    // Clear are emphasis, whose covered pixels are kept.
    void PictureComplete();

private:
    struct Mask {
        QImage image;
        QRect dirty;
        std::unique_ptr<QPainter> painter;
    };
    bool gathering() const { return RasterMode() == RasterMode::NotXor && PenWidth() > 1; }
    // Draws one figure: gathered on its colour's mask (wide not-xor), or on
    // the image, first noting what it covers when it is an emphasis.
    void paint(quint32 color, const QRectF& bounds, const std::function<void(QPainter&, bool onMask)>& figure);
    // The painter of a mask, the area `bounds` marked as touched.
    QPainter& maskPainter(Mask* mask, const QRectF& bounds);
    // Keeps the pixels under the save mask (first value wins).
    void saveCovered();
    // Passes what a thin figure drew under the save mask on to the kept
    // pixels.
    void writeThrough(quint32 color);
    // Applies the gathered figures to the image and empties the masks.
    void flush();
    static void clearMask(Mask& mask, const QRect& area);
    static quint32 pixelKey(int x, int y) { return (static_cast<quint32>(y) << 16) | static_cast<quint32>(x); }
    // The painter, begun on the image with the current pen and mode.
    QPainter& painter(quint32 color);
    void endPainting();
    // Makes the image (and the masks) cover what a figure within `bounds`
    // can touch, within the board's area.
    void cover(const QRectF& bounds);
    // Grows the image and the masks to `size` (within the board's area),
    // keeping their pixels; the new part of the image is the background.
    void growTo(QSize size);

    QSize m_size;
    QColor m_background;
    QImage m_image;
    std::unique_ptr<QPainter> m_painter;
    std::map<quint32, Mask> m_masks;
    bool m_pending = false;
    Mask m_saveMask;
    bool m_saving = false;
    QHash<quint32, QRgb> m_saved;
};

} // namespace korrin
