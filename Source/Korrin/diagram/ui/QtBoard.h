// A chart board painted with QPainter. The board keeps the figures drawn on
// it since it was last cleared (with the pen, mode, fill and font each was
// drawn with) and turns them into pixels only for the part that is looked
// at: the window's paint renders the figures into an image the size of what
// shows (RGB32), kept between paints and brought up to date with the figures
// drawn since, and rebuilt when the window scrolls or resizes. Image() renders
// the board's whole area the same way, for printing and the tests. So
// drawing a chart costs no pixels, and a window that is not painted costs
// none at all.
//
// Not-xor drawing makes every pixel NOT(pen XOR pixel), so a figure drawn
// twice that way leaves the pixels as they were. With a pen wider than 1 the
// strokes of one figure overlap where they meet; those pixels must change
// once, not twice, or a removed emphasis would leave dots behind. So wide
// not-xor figures are gathered per colour and applied together when the board
// leaves that state (or the picture is looked at); thin ones (the rubber
// bands) apply at once.
//
// Once the picture is complete (PictureComplete, after each full drawing),
// a wide figure drawn over it is an emphasis: the rendering keeps the pixels
// it covers, and taking the emphasis off by the same figures in wide not-xor
// gives those pixels back instead of turning them to the background. So
// figures crossing an emphasis (an instance line across the frame, a message
// across instance lines) come back whole. Every rendering replays the same
// figures in the same order, so a pixel comes out the same whatever part of
// the board is rendered.
#pragma once

#include "diagram/IBoard.h"

#include <QFont>
#include <QImage>
#include <QLineF>
#include <QRect>
#include <QString>

#include <memory>
#include <vector>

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
    // `origin`: only the part of the board within the painter's device (or
    // its clip) is rendered.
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

    // One step of drawing as the board keeps it: a figure with everything it
    // was drawn with, or a point where gathered figures are applied, or the
    // point where the picture became complete.
    struct Step {
        enum Kind { Line, Point, Rect, Ellipse, ArcFigure, Text, Flush, Complete };
        Kind kind = Flush;
        quint32 key = 0;   // the colour the figure is gathered under
        quint32 pen = 0;   // the pen's colour
        int penWidth = 1;
        int penStyle = 0;
        int rasterMode = 0;
        bool filled = false;
        quint32 fill = 0;
        QRectF bounds;     // what the figure can touch
        QRectF shape;      // the rectangle, the arc's box or the text's box
        QLineF line;       // a line's ends; an ellipse's centre (p1) and half axes (p2)
        int start = 0;     // an arc's angles, in sixteenths of a degree
        int span = 0;
        QString text;
        QFont font;
    };
    // The steps kept since the board was last cleared, in order: what a
    // drawing drew, to compare two drawings without their pixels.
    const std::vector<Step>& Steps() const { return m_steps; }

private:
    class Raster;
    bool gathering() const { return RasterMode() == RasterMode::NotXor && PenWidth() > 1; }
    // Keeps a figure drawn with the board's present pen and mode.
    void record(Step step);
    // Marks the point where figures gathered so far are applied.
    void flushPoint();
    // Brings `raster` up to date with the steps kept.
    void renderInto(std::unique_ptr<Raster>& raster, const QRect& area);

    QSize m_size;
    QColor m_background;
    std::vector<Step> m_steps;
    quint64 m_generation = 0; // counts the clears
    bool m_gathered = false;  // wide not-xor figures wait to be applied
    std::unique_ptr<Raster> m_view;
    std::unique_ptr<Raster> m_whole;
};

} // namespace korrin
