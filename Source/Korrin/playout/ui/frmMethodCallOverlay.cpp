#include "frmMethodCallOverlay.h"

#include "shell/ui/MainModule.h"
#include "shell/ui/frmMain.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QPainter>
#include <QThread>

#include <memory>

namespace korrin {

namespace {

int& overlayPause()
{
    static int microseconds = 3000;
    return microseconds;
}

std::unique_ptr<frmMethodCallOverlay>& installedOverlay()
{
    static std::unique_ptr<frmMethodCallOverlay> overlay;
    return overlay;
}

} // namespace

frmMethodCallOverlay::frmMethodCallOverlay()
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool
                           | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("frmMethodCallOverlay"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
}

void frmMethodCallOverlay::SetPauseMicroseconds(int microseconds)
{
    overlayPause() = microseconds;
}

bool frmMethodCallOverlay::Begin(const QRect& screenArea)
{
    // A Wayland client cannot place a window at a screen position.
    if (QGuiApplication::platformName().startsWith(QStringLiteral("wayland")))
        return false;
    m_lines.clear();
    setGeometry(screenArea);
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
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.translate(-geometry().topLeft());
    for (const QLine& line : m_lines)
        painter.drawLine(line);
}

void frmMethodCallOverlay::Pause()
{
    if (m_lines.empty())
        return;
    // Only the strokes belong to the window, also where no compositor
    // blends its transparent background.
    QBitmap mask(size());
    mask.fill(Qt::color0);
    {
        QPainter painter(&mask);
        paintStrokes(painter);
    }
    setMask(mask);
    if (!isVisible())
        show();
    raise();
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
    if (frmMain* main = MainModule::MainWindow())
        main->DisplayStatus(text);
}

void frmMethodCallOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintStrokes(painter);
}

void frmMethodCallOverlay::Install()
{
    installedOverlay() = std::make_unique<frmMethodCallOverlay>();
    utlMethodAnimator::SetView(installedOverlay().get());
}

void frmMethodCallOverlay::Uninstall()
{
    utlMethodAnimator::SetView(nullptr);
    installedOverlay().reset();
}

} // namespace korrin
