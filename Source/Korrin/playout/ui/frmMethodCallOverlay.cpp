#include "frmMethodCallOverlay.h"

#include "WorkTie.h"
#include "core/ui/IMainFrame.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QThread>


namespace korrin {

namespace {

int& overlayPause()
{
    static int microseconds = 3000;
    return microseconds;
}

QPointer<frmMethodCallOverlay>& installedOverlay()
{
    static QPointer<frmMethodCallOverlay> overlay;
    return overlay;
}

} // namespace

frmMethodCallOverlay::frmMethodCallOverlay(QWidget* owner)
    : QWidget(owner, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool
                           | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("frmMethodCallOverlay"));
    // A surface of the arrow being drawn, which hides it as it is erased.
    SetWorkTie(*this, WorkTie::Independent);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
}

void frmMethodCallOverlay::SetPauseMicroseconds(int microseconds)
{
    overlayPause() = microseconds;
}

bool frmMethodCallOverlay::Begin(const QRect& screenArea, const QPoint& start)
{
    // A Wayland client cannot place a window at a screen position.
    if (QGuiApplication::platformName().startsWith(QStringLiteral("wayland")))
        return false;
    m_lines.clear();
    m_start = start;
    setGeometry(screenArea);
    updateMask();
    show();
    raise();
    return true;
}

void frmMethodCallOverlay::DrawLine(const QLine& line)
{
    if (line.p1() != line.p2())
        m_lines.push_back(line);
}

void frmMethodCallOverlay::paintStrokes(QPainter& painter) const
{
    QPen pen(QColor(utlMethodAnimator::kPenRed, utlMethodAnimator::kPenGreen, utlMethodAnimator::kPenBlue));
    pen.setWidth(utlMethodAnimator::kPenWidth);
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    painter.translate(-geometry().topLeft());
    // The start, where the arrow grows from.
    painter.drawPoint(m_start);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    for (const QLine& line : m_lines)
        painter.drawLine(line);
}

void frmMethodCallOverlay::updateMask()
{
    // Only the strokes belong to the window, also where no compositor
    // blends its transparent background.
    QBitmap mask(size());
    mask.fill(Qt::color0);
    {
        QPainter painter(&mask);
        paintStrokes(painter);
    }
    setMask(mask);
}

void frmMethodCallOverlay::Pause()
{
    if (!isVisible())
        return;
    updateMask();
    repaint();
    if (overlayPause() > 0)
        QThread::usleep(static_cast<unsigned long>(overlayPause()));
}

void frmMethodCallOverlay::Erase()
{
    m_lines.clear();
    hide();
}

void frmMethodCallOverlay::DisplayStatus(const QString& text)
{
    // The owner start-up hands over is the main window.
    if (auto* frame = dynamic_cast<IMainFrame*>(parentWidget()))
        frame->DisplayStatus(text);
}

void frmMethodCallOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintStrokes(painter);
}

void frmMethodCallOverlay::Install(QWidget* owner)
{
    Uninstall();
    auto* overlay = new frmMethodCallOverlay(owner);
    installedOverlay() = overlay;
    utlMethodAnimator::SetView(overlay);
    // Gone with its owner: nothing draws on it afterwards.
    QObject::connect(overlay, &QObject::destroyed, [overlay] {
        if (utlMethodAnimator::View() == overlay)
            utlMethodAnimator::SetView(nullptr);
    });
}

void frmMethodCallOverlay::Uninstall()
{
    if (QPointer<frmMethodCallOverlay> overlay = installedOverlay()) {
        utlMethodAnimator::SetView(nullptr);
        delete overlay.data();
    }
    installedOverlay() = nullptr;
}

} // namespace korrin
