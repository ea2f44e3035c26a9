#include "QtBoard.h"

#include "diagram/BoardText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace korrin {

namespace {

// The image grows by whole steps of this many pixels in each direction.
constexpr int kGrowStep = 256;

int grownExtent(int current, int wanted, int limit)
{
    if (wanted <= current)
        return current;
    return std::min(limit, (wanted + kGrowStep - 1) / kGrowStep * kGrowStep);
}

} // namespace

QtBoard::QtBoard(int width, int height)
    : m_size(std::max(width, 1), std::max(height, 1))
    , m_background(ToQColor(BackColor()))
{
}

QtBoard::~QtBoard()
{
    for (auto& entry : m_masks) {
        if (entry.second.painter)
            entry.second.painter->end();
    }
    if (m_saveMask.painter)
        m_saveMask.painter->end();
    endPainting();
}

QColor QtBoard::ToQColor(quint32 color)
{
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

const QImage& QtBoard::Image()
{
    flush();
    endPainting();
    growTo(m_size);
    return m_image;
}

void QtBoard::PaintOn(QPainter& target, const QPoint& origin)
{
    flush();
    endPainting();
    target.fillRect(QRect(origin, m_size), m_background);
    if (!m_image.isNull())
        target.drawImage(origin, m_image);
}

void QtBoard::cover(const QRectF& bounds)
{
    const int margin = PenWidth() + 2;
    const QRect area(QPoint(0, 0), m_size);
    const QRect wanted = bounds.toAlignedRect().adjusted(-margin, -margin, margin, margin).intersected(area);
    const int right = std::max(wanted.isEmpty() ? 1 : wanted.right() + 1, 1);
    const int bottom = std::max(wanted.isEmpty() ? 1 : wanted.bottom() + 1, 1);
    if (!m_image.isNull() && right <= m_image.width() && bottom <= m_image.height())
        return;
    growTo(QSize(right, bottom));
}

void QtBoard::growTo(QSize size)
{
    const QSize current = m_image.isNull() ? QSize(0, 0) : m_image.size();
    const QSize grown(grownExtent(current.width(), size.width(), m_size.width()),
                      grownExtent(current.height(), size.height(), m_size.height()));
    if (grown == current)
        return;
    endPainting();
    QImage image(grown, QImage::Format_RGB32);
    image.fill(m_background);
    if (!m_image.isNull()) {
        QPainter copy(&image);
        copy.setCompositionMode(QPainter::CompositionMode_Source);
        copy.drawImage(0, 0, m_image);
    }
    m_image = std::move(image);
    // Figures gathered on a mask stay there, in place, until they are
    // applied.
    auto growMask = [&grown](Mask& mask) {
        if (mask.image.isNull())
            return;
        if (mask.painter) {
            mask.painter->end();
            mask.painter.reset();
        }
        QImage image(grown, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter copy(&image);
        copy.setCompositionMode(QPainter::CompositionMode_Source);
        copy.drawImage(0, 0, mask.image);
        copy.end();
        mask.image = std::move(image);
    };
    for (auto& entry : m_masks)
        growMask(entry.second);
    growMask(m_saveMask);
}

void QtBoard::SetPenWidth(int width)
{
    if (gathering())
        flush();
    BoardBase::SetPenWidth(width);
}

void QtBoard::SetRasterMode(int mode)
{
    if (gathering())
        flush();
    BoardBase::SetRasterMode(mode);
}

QPainter& QtBoard::maskPainter(Mask* target, const QRectF& bounds)
{
    Mask& mask = *target;
    if (mask.image.isNull()) {
        mask.image = QImage(m_image.size(), QImage::Format_ARGB32_Premultiplied);
        mask.image.fill(Qt::transparent);
    }
    if (!mask.painter) {
        mask.painter = std::make_unique<QPainter>(&mask.image);
        mask.painter->setRenderHint(QPainter::Antialiasing, false);
        mask.painter->setRenderHint(QPainter::TextAntialiasing, false);
    }
    if (target != &m_saveMask)
        m_pending = true;
    const int margin = PenWidth() + 2;
    mask.dirty |= bounds.toAlignedRect().adjusted(-margin, -margin, margin, margin);
    QPen pen(Qt::black, PenWidth(), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    mask.painter->setPen(pen);
    mask.painter->setBrush(Qt::NoBrush);
    mask.painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    return *mask.painter;
}

void QtBoard::flush()
{
    if (!m_pending)
        return;
    m_pending = false;
    endPainting();
    // A pixel that an emphasis covered gets back the value it had under it;
    // any other covered pixel becomes NOT(pen XOR pixel) once per colour.
    QSet<quint32> restored;
    for (auto& [color, mask] : m_masks) {
        if (mask.painter) {
            mask.painter->end();
            mask.painter.reset();
        }
        const QRect area = mask.dirty.intersected(m_image.rect());
        if (area.isEmpty())
            continue;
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

void QtBoard::clearMask(Mask& mask, const QRect& area)
{
    if (!area.isEmpty()) {
        QPainter clear(&mask.image);
        clear.setCompositionMode(QPainter::CompositionMode_Source);
        clear.fillRect(area, Qt::transparent);
    }
    mask.dirty = QRect();
}

void QtBoard::PictureComplete()
{
    flush();
    m_saved.clear();
    m_saving = true;
}

void QtBoard::endPainting()
{
    if (m_painter) {
        m_painter->end();
        m_painter.reset();
    }
}

QPainter& QtBoard::painter(quint32 color)
{
    flush();
    if (!m_painter) {
        m_painter = std::make_unique<QPainter>(&m_image);
        m_painter->setRenderHint(QPainter::Antialiasing, false);
        m_painter->setRenderHint(QPainter::TextAntialiasing, false);
    }
    Qt::PenStyle style = Qt::SolidLine;
    switch (EffectivePenStyle()) {
    case PenStyle::Dashed: style = Qt::DashLine; break;
    case PenStyle::Dotted: style = Qt::DotLine; break;
    default: break;
    }
    QPen pen(ToQColor(Resolve(color)), PenWidth(), style, Qt::FlatCap, Qt::MiterJoin);
    if (PenWidth() <= 1)
        pen.setWidth(0);
    m_painter->setPen(pen);
    m_painter->setBrush(Qt::NoBrush);
    m_painter->setCompositionMode(RasterMode() == RasterMode::NotXor ? QPainter::RasterOp_NotSourceXorDestination
                                                                     : QPainter::CompositionMode_SourceOver);
    return *m_painter;
}

void QtBoard::Clear()
{
    flush();
    endPainting();
    m_saving = false;
    m_saved.clear();
    m_background = ToQColor(BackColor());
    if (!m_image.isNull())
        m_image.fill(m_background);
}

void QtBoard::paint(quint32 color, const QRectF& bounds, const std::function<void(QPainter&, bool)>& figure)
{
    cover(bounds);
    if (gathering()) {
        figure(maskPainter(&m_masks[color], bounds), true);
        return;
    }
    if (m_saving && PenWidth() > 1 && RasterMode() == RasterMode::Copy) {
        // An emphasis over the finished picture: keep what it covers.
        figure(maskPainter(&m_saveMask, bounds), true);
        saveCovered();
        figure(painter(color), false);
        return;
    }
    if (!m_saved.isEmpty()) {
        // A thin figure drawn while an emphasis is on belongs to the picture
        // beneath it too, so the emphasis does not take it off again.
        figure(maskPainter(&m_saveMask, bounds), true);
        figure(painter(color), false);
        writeThrough(color);
        return;
    }
    figure(painter(color), false);
}

void QtBoard::writeThrough(quint32 color)
{
    endPainting();
    Mask& mask = m_saveMask;
    if (mask.painter) {
        mask.painter->end();
        mask.painter.reset();
    }
    const QRect area = mask.dirty.intersected(m_image.rect());
    const bool notXor = RasterMode() == RasterMode::NotXor;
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

void QtBoard::saveCovered()
{
    endPainting();
    Mask& mask = m_saveMask;
    if (mask.painter) {
        mask.painter->end();
        mask.painter.reset();
    }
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

void QtBoard::Line(double x1, double y1, double x2, double y2, quint32 color)
{
    paint(Resolve(color), QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized(), [&](QPainter& p, bool) {
        if (x1 == x2 && y1 == y2)
            p.drawPoint(QPointF(x1, y1));
        else
            p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
    });
}

void QtBoard::Box(double x1, double y1, double x2, double y2, quint32 color, bool filled)
{
    const QRectF rect = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized();
    paint(Resolve(color), rect, [&](QPainter& p, bool onMask) {
        if (filled)
            p.setBrush(onMask ? QColor(Qt::black) : ToQColor(Resolve(color)));
        p.drawRect(rect);
    });
}

void QtBoard::Circle(double x, double y, double radius, quint32 color, double aspect)
{
    if (!(radius > 0) || !std::isfinite(aspect) || !(aspect > 0))
        return;
    const double halfWidth = aspect <= 1 ? radius : radius / aspect;
    const double halfHeight = aspect <= 1 ? radius * aspect : radius;
    const QRectF bounds(x - halfWidth, y - halfHeight, 2 * halfWidth, 2 * halfHeight);
    paint(Resolve(color), bounds, [&](QPainter& p, bool onMask) {
        if (FillSolid())
            p.setBrush(onMask ? QColor(Qt::black) : ToQColor(FillColor()));
        p.drawEllipse(QPointF(x, y), halfWidth, halfHeight);
    });
}

void QtBoard::Arc(double x, double y, double radius, quint32 color, double startAngle, double endAngle)
{
    if (!(radius > 0))
        return;
    double span = endAngle - startAngle;
    if (span <= 0)
        span += 2 * std::numbers::pi;
    constexpr double toSixteenths = 180.0 / std::numbers::pi * 16.0;
    const QRectF bounds(x - radius, y - radius, 2 * radius, 2 * radius);
    paint(Resolve(color), bounds, [&](QPainter& p, bool) {
        p.drawArc(bounds, static_cast<int>(std::lround(startAngle * toSixteenths)),
                  static_cast<int>(std::lround(span * toSixteenths)));
    });
}

void QtBoard::PrintText(double x, double y, const QString& text)
{
    if (text.isEmpty())
        return;
    const QFont font = BoardText::Font(FontBold(), FontSize(), FontUnderline());
    const QFontMetricsF metrics(font);
    const QRectF bounds(x, y, metrics.horizontalAdvance(text) + 4, metrics.height() + 4);
    paint(ForeColor(), bounds, [&](QPainter& p, bool) {
        p.setFont(font);
        p.drawText(QRectF(x, y, 4000, 400), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine, text);
    });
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
