#include "QtBoard.h"

#include "diagram/BoardText.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

namespace korrin {

// The pixels of one part of the board (`area`, in board coordinates): the
// steps kept since the last clear, applied in order. Pixels outside the
// area are not kept; a figure reaching out of it is cut at its edge.
class QtBoard::Raster {
public:
    Raster(const QRect& area, const QColor& background, quint64 generation)
        : m_area(area)
        , m_generation(generation)
        , m_image(area.size(), QImage::Format_RGB32)
    {
        m_image.fill(background);
    }
    ~Raster()
    {
        for (auto& entry : m_masks)
            endMask(entry.second);
        endMask(m_saveMask);
        endPainting();
    }
    Raster(const Raster&) = delete;
    Raster& operator=(const Raster&) = delete;

    // Starts again from the background, for the steps after a clear; the
    // pixels are reused.
    void Restart(const QColor& background, quint64 generation)
    {
        for (auto& entry : m_masks)
            endMask(entry.second);
        endMask(m_saveMask);
        endPainting();
        m_image.fill(background);
        for (auto& entry : m_masks)
            clearMask(entry.second, entry.second.dirty.intersected(m_image.rect()));
        clearMask(m_saveMask, m_saveMask.dirty.intersected(m_image.rect()));
        m_generation = generation;
        m_applied = 0;
        m_pending = false;
        m_saving = false;
        m_saved.clear();
    }

    const QRect& Area() const { return m_area; }
    quint64 Generation() const { return m_generation; }
    std::size_t Applied() const { return m_applied; }

    void Apply(const Step& step)
    {
        ++m_applied;
        switch (step.kind) {
        case Step::Flush: flush(); return;
        case Step::Complete:
            flush();
            m_saved.clear();
            m_saving = true;
            return;
        default: paint(step); return;
        }
    }

    // The pixels, no painter left open on them.
    const QImage& Image()
    {
        endPainting();
        return m_image;
    }

private:
    struct Mask {
        QImage image;
        QRect dirty;
        std::unique_ptr<QPainter> painter;
    };

    static quint32 pixelKey(int x, int y) { return (static_cast<quint32>(y) << 16) | static_cast<quint32>(x); }

    static void endMask(Mask& mask)
    {
        if (mask.painter) {
            mask.painter->end();
            mask.painter.reset();
        }
    }

    void endPainting()
    {
        if (m_painter) {
            m_painter->end();
            m_painter.reset();
        }
    }

    static void draw(const Step& step, QPainter& p, bool onMask)
    {
        switch (step.kind) {
        case Step::Point: p.drawPoint(step.line.p1()); break;
        case Step::Line: p.drawLine(step.line); break;
        case Step::Rect:
            if (step.filled)
                p.setBrush(onMask ? QColor(Qt::black) : ToQColor(step.fill));
            p.drawRect(step.shape);
            break;
        case Step::Ellipse:
            if (step.filled)
                p.setBrush(onMask ? QColor(Qt::black) : ToQColor(step.fill));
            p.drawEllipse(step.line.p1(), step.line.x2(), step.line.y2());
            break;
        case Step::ArcFigure: p.drawArc(step.shape, step.start, step.span); break;
        case Step::Text:
            p.setFont(step.font);
            p.drawText(step.shape, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine, step.text);
            break;
        default: break;
        }
    }

    // Draws a figure with the painter's pen and brush. A figure that reaches
    // out of the area is drawn whole on an image of its own and its part
    // within the area put in place: the painter's cutting would change
    // pixels of some outlines (a rectangle's far corner, where a line
    // starts) from what the figure draws where nothing cuts it.
    void drawOn(const Step& step, QPainter& p, bool onMask)
    {
        const int margin = step.penWidth + 4;
        const QRect reach = step.bounds.toAlignedRect().adjusted(-margin, -margin, margin, margin);
        if (m_area.contains(reach)) {
            draw(step, p, onMask);
            return;
        }
        if (!reach.intersects(m_area))
            return;
        const bool rasterOp = p.compositionMode() == QPainter::RasterOp_NotSourceXorDestination;
        const QRect drawn = imageFor(reach);
        if (rasterOp && step.filled && step.kind != Step::Text) {
            // The fill and the outline each change the pixels they cover.
            Step fill = step;
            const QPen pen = p.pen();
            p.setPen(Qt::NoPen);
            drawWhole(fill, p, onMask, drawn, true);
            p.setPen(pen);
            Step outline = step;
            outline.filled = false;
            p.setBrush(Qt::NoBrush);
            drawWhole(outline, p, onMask, drawn, true);
            return;
        }
        drawWhole(step, p, onMask, drawn, rasterOp);
    }

    // The image a figure reaching out of the area is drawn on: the whole
    // figure, unless it is far larger than the area (a lifeline or the frame
    // of a chart thousands of elements long), which would take hundreds of
    // megabytes at every rebuild; such a figure is drawn on an image that
    // reaches some way past the area on each side, where a dash pattern may
    // start at another phase than on the whole figure.
    QRect imageFor(const QRect& reach) const
    {
        constexpr qint64 kWholeFigurePixels = 4 * 1024 * 1024;
        constexpr int kPastTheArea = 256;
        if (static_cast<qint64>(reach.width()) * reach.height() <= kWholeFigurePixels)
            return reach;
        return reach.intersected(m_area.adjusted(-kPastTheArea, -kPastTheArea, kPastTheArea, kPastTheArea));
    }

    void drawWhole(const Step& step, QPainter& p, bool onMask, const QRect& reach, bool rasterOp)
    {
        QImage whole(reach.size(), QImage::Format_ARGB32_Premultiplied);
        if (whole.isNull())
            return;
        whole.fill(Qt::transparent);
        {
            QPainter w(&whole);
            w.setRenderHint(QPainter::Antialiasing, false);
            w.setRenderHint(QPainter::TextAntialiasing, false);
            w.translate(-reach.topLeft());
            w.setPen(p.pen());
            w.setBrush(p.brush());
            w.setFont(p.font());
            draw(step, w, onMask);
        }
        const QRect part = reach.intersected(m_area);
        if (!rasterOp) {
            // Opaque pixels or none: they replace what is beneath.
            p.save();
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            p.drawImage(part.topLeft(), whole, part.translated(-reach.topLeft()));
            p.restore();
            return;
        }
        auto* target = static_cast<QImage*>(p.device());
        for (int y = part.top(); y <= part.bottom(); ++y) {
            const auto* source = reinterpret_cast<const QRgb*>(whole.constScanLine(y - reach.top()));
            auto* pixel = reinterpret_cast<QRgb*>(target->scanLine(y - m_area.top()));
            for (int x = part.left(); x <= part.right(); ++x) {
                const QRgb covered = source[x - reach.left()];
                if (qAlpha(covered) == 0)
                    continue;
                QRgb& dst = pixel[x - m_area.left()];
                dst = 0xFF000000u | (~(covered ^ dst) & 0xFFFFFFu);
            }
        }
    }

    // Draws one figure: gathered on its colour's mask (wide not-xor), or on
    // the image, first noting what it covers when it is an emphasis.
    void paint(const Step& step)
    {
        const bool notXor = step.rasterMode == RasterMode::NotXor;
        if (notXor && step.penWidth > 1) {
            m_pending = true;
            drawOn(step, maskPainter(m_masks[step.key], step), true);
            return;
        }
        if (m_saving && step.penWidth > 1 && step.rasterMode == RasterMode::Copy) {
            // An emphasis over the finished picture: keep what it covers.
            drawOn(step, maskPainter(m_saveMask, step), true);
            saveCovered();
            drawOn(step, painter(step), false);
            return;
        }
        if (!m_saved.isEmpty()) {
            // A thin figure drawn while an emphasis is on belongs to the
            // picture beneath it too, so the emphasis does not take it off
            // again.
            drawOn(step, maskPainter(m_saveMask, step), true);
            drawOn(step, painter(step), false);
            writeThrough(step.key, notXor);
            return;
        }
        drawOn(step, painter(step), false);
    }

    // The painter of a mask, the area the figure can touch marked as
    // touched.
    QPainter& maskPainter(Mask& mask, const Step& step)
    {
        if (mask.image.isNull()) {
            mask.image = QImage(m_image.size(), QImage::Format_ARGB32_Premultiplied);
            mask.image.fill(Qt::transparent);
        }
        if (!mask.painter) {
            mask.painter = std::make_unique<QPainter>(&mask.image);
            mask.painter->setRenderHint(QPainter::Antialiasing, false);
            mask.painter->setRenderHint(QPainter::TextAntialiasing, false);
            mask.painter->translate(-m_area.topLeft());
        }
        const int margin = step.penWidth + 2;
        mask.dirty |= step.bounds.toAlignedRect()
                          .adjusted(-margin, -margin, margin, margin)
                          .translated(-m_area.topLeft());
        QPen pen(Qt::black, step.penWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        mask.painter->setPen(pen);
        mask.painter->setBrush(Qt::NoBrush);
        mask.painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        return *mask.painter;
    }

    // The image's painter with the figure's pen and mode; figures gathered
    // so far are applied first.
    QPainter& painter(const Step& step)
    {
        flush();
        if (!m_painter) {
            m_painter = std::make_unique<QPainter>(&m_image);
            m_painter->setRenderHint(QPainter::Antialiasing, false);
            m_painter->setRenderHint(QPainter::TextAntialiasing, false);
            m_painter->translate(-m_area.topLeft());
        }
        Qt::PenStyle style = Qt::SolidLine;
        switch (step.penStyle) {
        case PenStyle::Dashed: style = Qt::DashLine; break;
        case PenStyle::Dotted: style = Qt::DotLine; break;
        default: break;
        }
        QPen pen(ToQColor(step.pen), step.penWidth, style, Qt::FlatCap, Qt::MiterJoin);
        if (step.penWidth <= 1)
            pen.setWidth(0);
        m_painter->setPen(pen);
        m_painter->setBrush(Qt::NoBrush);
        m_painter->setCompositionMode(step.rasterMode == RasterMode::NotXor ? QPainter::RasterOp_NotSourceXorDestination
                                                                           : QPainter::CompositionMode_SourceOver);
        return *m_painter;
    }

    // Applies the gathered figures to the image and empties the masks.
    void flush()
    {
        if (!m_pending)
            return;
        m_pending = false;
        endPainting();
        // A pixel that an emphasis covered gets back the value it had under
        // it; any other covered pixel becomes NOT(pen XOR pixel) once per
        // colour.
        QSet<quint32> restored;
        for (auto& [color, mask] : m_masks) {
            endMask(mask);
            const QRect area = mask.dirty.intersected(m_image.rect());
            if (area.isEmpty()) {
                mask.dirty = QRect();
                continue;
            }
            const QRgb pen = ToQColor(color).rgb() & 0xFFFFFF;
            for (int y = area.top(); y <= area.bottom(); ++y) {
                const auto* covered = reinterpret_cast<const QRgb*>(mask.image.constScanLine(y));
                auto* pixel = reinterpret_cast<QRgb*>(m_image.scanLine(y));
                for (int x = area.left(); x <= area.right(); ++x) {
                    if (qAlpha(covered[x]) == 0)
                        continue;
                    const quint32 key = pixelKey(x, y);
                    if (restored.contains(key))
                        continue;
                    if (const auto saved = m_saved.constFind(key); saved != m_saved.cend()) {
                        pixel[x] = *saved;
                        m_saved.erase(saved);
                        restored.insert(key);
                        continue;
                    }
                    pixel[x] = 0xFF000000u | (~(pixel[x] ^ pen) & 0xFFFFFFu);
                }
            }
            clearMask(mask, area);
        }
    }

    static void clearMask(Mask& mask, const QRect& area)
    {
        if (!area.isEmpty()) {
            QPainter clear(&mask.image);
            clear.setCompositionMode(QPainter::CompositionMode_Source);
            clear.fillRect(area, Qt::transparent);
        }
        mask.dirty = QRect();
    }

    // Passes what a thin figure drew under the save mask on to the kept
    // pixels.
    void writeThrough(quint32 color, bool notXor)
    {
        endPainting();
        Mask& mask = m_saveMask;
        endMask(mask);
        const QRect area = mask.dirty.intersected(m_image.rect());
        const QRgb pen = ToQColor(color).rgb() & 0xFFFFFF;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const auto* covered = reinterpret_cast<const QRgb*>(mask.image.constScanLine(y));
            const auto* pixel = reinterpret_cast<const QRgb*>(m_image.constScanLine(y));
            for (int x = area.left(); x <= area.right(); ++x) {
                if (qAlpha(covered[x]) == 0)
                    continue;
                const auto saved = m_saved.find(pixelKey(x, y));
                if (saved == m_saved.end())
                    continue;
                *saved = notXor ? 0xFF000000u | (~(*saved ^ pen) & 0xFFFFFFu) : pixel[x];
            }
        }
        clearMask(mask, area);
    }

    // Keeps the pixels under the save mask (first value wins).
    void saveCovered()
    {
        endPainting();
        Mask& mask = m_saveMask;
        endMask(mask);
        const QRect area = mask.dirty.intersected(m_image.rect());
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const auto* covered = reinterpret_cast<const QRgb*>(mask.image.constScanLine(y));
            const auto* pixel = reinterpret_cast<const QRgb*>(m_image.constScanLine(y));
            for (int x = area.left(); x <= area.right(); ++x) {
                if (qAlpha(covered[x]) != 0 && !m_saved.contains(pixelKey(x, y)))
                    m_saved.insert(pixelKey(x, y), pixel[x]);
            }
        }
        clearMask(mask, area);
    }

    QRect m_area;
    quint64 m_generation;
    std::size_t m_applied = 0;
    QImage m_image;
    std::unique_ptr<QPainter> m_painter;
    std::map<quint32, Mask> m_masks;
    bool m_pending = false;
    Mask m_saveMask;
    bool m_saving = false;
    QHash<quint32, QRgb> m_saved;
};

QtBoard::QtBoard(int width, int height)
    : m_size(std::max(width, 1), std::max(height, 1))
    , m_background(ToQColor(BackColor()))
{
}

QtBoard::~QtBoard() = default;

QColor QtBoard::ToQColor(quint32 color)
{
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

void QtBoard::renderInto(std::unique_ptr<Raster>& raster, const QRect& area)
{
    if (!raster || raster->Area() != area)
        raster = std::make_unique<Raster>(area, m_background, m_generation);
    else if (raster->Generation() != m_generation || raster->Applied() > m_steps.size())
        raster->Restart(m_background, m_generation);
    for (std::size_t i = raster->Applied(); i < m_steps.size(); ++i)
        raster->Apply(m_steps[i]);
}

const QImage& QtBoard::Image()
{
    flushPoint();
    renderInto(m_whole, QRect(QPoint(0, 0), m_size));
    return m_whole->Image();
}

void QtBoard::PaintOn(QPainter& target, const QPoint& origin)
{
    flushPoint();
    const QRect shown = target.hasClipping() ? target.clipBoundingRect().toAlignedRect() : target.window();
    const QRect area = shown.translated(-origin).intersected(QRect(QPoint(0, 0), m_size));
    if (area.isEmpty())
        return;
    renderInto(m_view, area);
    target.drawImage(area.topLeft() + origin, m_view->Image());
}

void QtBoard::flushPoint()
{
    if (!m_gathered)
        return;
    m_gathered = false;
    Step step;
    step.kind = Step::Flush;
    m_steps.push_back(std::move(step));
}

void QtBoard::record(Step step)
{
    step.penWidth = PenWidth();
    step.penStyle = EffectivePenStyle();
    step.rasterMode = RasterMode();
    // A figure that is not gathered applies the gathered ones before it.
    m_gathered = gathering();
    m_steps.push_back(std::move(step));
}

void QtBoard::SetPenWidth(int width)
{
    if (gathering())
        flushPoint();
    BoardBase::SetPenWidth(width);
}

void QtBoard::SetRasterMode(int mode)
{
    if (gathering())
        flushPoint();
    BoardBase::SetRasterMode(mode);
}

void QtBoard::PictureComplete()
{
    m_gathered = false;
    Step step;
    step.kind = Step::Complete;
    m_steps.push_back(std::move(step));
}

void QtBoard::Clear()
{
    m_steps.clear();
    m_gathered = false;
    m_background = ToQColor(BackColor());
    ++m_generation;
}

void QtBoard::Line(double x1, double y1, double x2, double y2, quint32 color)
{
    Step step;
    step.kind = x1 == x2 && y1 == y2 ? Step::Point : Step::Line;
    step.key = Resolve(color);
    step.pen = Resolve(step.key);
    step.bounds = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized();
    step.line = QLineF(x1, y1, x2, y2);
    record(std::move(step));
}

void QtBoard::Box(double x1, double y1, double x2, double y2, quint32 color, bool filled)
{
    Step step;
    step.kind = Step::Rect;
    step.key = Resolve(color);
    step.pen = Resolve(step.key);
    step.shape = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized();
    step.bounds = step.shape;
    step.filled = filled;
    step.fill = Resolve(color);
    record(std::move(step));
}

void QtBoard::Circle(double x, double y, double radius, quint32 color, double aspect)
{
    if (!(radius > 0) || !std::isfinite(aspect) || !(aspect > 0))
        return;
    const double halfWidth = aspect <= 1 ? radius : radius / aspect;
    const double halfHeight = aspect <= 1 ? radius * aspect : radius;
    Step step;
    step.kind = Step::Ellipse;
    step.key = Resolve(color);
    step.pen = Resolve(step.key);
    step.bounds = QRectF(x - halfWidth, y - halfHeight, 2 * halfWidth, 2 * halfHeight);
    // The centre and the two half axes.
    step.line = QLineF(x, y, halfWidth, halfHeight);
    step.filled = FillSolid();
    step.fill = FillColor();
    record(std::move(step));
}

void QtBoard::Arc(double x, double y, double radius, quint32 color, double startAngle, double endAngle)
{
    if (!(radius > 0))
        return;
    Step step;
    step.kind = Step::ArcFigure;
    step.key = Resolve(color);
    step.pen = Resolve(step.key);
    step.shape = QRectF(x - radius, y - radius, 2 * radius, 2 * radius);
    step.bounds = step.shape;
    const ArcSixteenths angles = ArcSixteenths::Of(startAngle, endAngle);
    step.start = angles.start;
    step.span = angles.span;
    record(std::move(step));
}

void QtBoard::PrintText(double x, double y, const QString& text)
{
    if (text.isEmpty())
        return;
    const QFont font = BoardText::Font(FontBold(), FontSize(), FontUnderline());
    const QFontMetricsF metrics(font);
    // The board's usual font (8 points, not underlined) is measured once per
    // text.
    const double points = FontSize() > 0 ? FontSize() : BoardText::kPoints;
    const bool usual = points == BoardText::kPoints && !FontUnderline();
    const double width = usual ? BoardText::FontWidth(text, FontBold()) : metrics.horizontalAdvance(text);
    Step step;
    step.kind = Step::Text;
    step.key = ForeColor();
    step.pen = Resolve(step.key);
    step.bounds = QRectF(x, y, width + 4, metrics.height() + 4);
    step.shape = QRectF(x, y, 4000, 400);
    step.text = text;
    step.font = font;
    record(std::move(step));
}

double QtBoard::TextWidth(const QString& text) const
{
    return BoardText::Width(text, FontBold());
}

double QtBoard::TextHeight(const QString& text) const
{
    return BoardText::Height(text, FontBold());
}

} // namespace korrin
