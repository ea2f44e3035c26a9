// A chart board painted with QPainter into a persistent image (RGB32,
// 2000 x 2000 by default). Not-xor drawing makes every pixel NOT(pen XOR
// pixel), so a figure drawn twice that way leaves the pixels as they were.
// With a pen wider than 1 the strokes of one figure overlap where they meet;
// those pixels must change once, not twice, or a removed emphasis would leave
// dots behind. So wide not-xor figures are gathered per colour and applied
// together when the board leaves that state; thin ones (the rubber bands)
// apply at once. The window copies the image at its scroll offset.
#pragma once

#include "diagram/IBoard.h"

#include <QImage>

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

    // The picture as drawn so far.
    const QImage& Image();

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

private:
    bool gathering() const { return RasterMode() == RasterMode::NotXor && PenWidth() > 1; }
    // The painter for a wide not-xor figure: on the colour's mask, the area
    // `bounds` marked for the next flush.
    QPainter& maskPainter(quint32 color, const QRectF& bounds);
    // Applies the gathered figures to the image and empties the masks.
    void flush();
    // The painter, begun on the image with the current pen and mode.
    QPainter& painter(quint32 color);
    void endPainting();

    QImage m_image;
    std::unique_ptr<QPainter> m_painter;
    struct Mask {
        QImage image;
        QRect dirty;
        std::unique_ptr<QPainter> painter;
    };
    std::map<quint32, Mask> m_masks;
    bool m_pending = false;
};

} // namespace korrin
