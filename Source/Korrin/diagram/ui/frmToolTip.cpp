/*
 * Shows a frameless tip window sized to its text. SetTipLabel measures the text and keeps the size
 * in twips; ShowTip converts that size and the given position to pixels, so the text has to be set
 * before the tip is shown.
 */
#include "frmToolTip.h"

#include "diagram/DiagramMath.h"
#include "diagram/mgrObjectMapMgr.h"

#include "TopMost.h"

#include <QFontMetrics>
#include <QLabel>
#include <QToolTip>

#include <algorithm>

namespace korrin {

namespace {

// Results outside the 16-bit range are held at its limits: at 15 twips per pixel, 3000 pixels
// would be 45000 and become 32767.
qint16 toTwips(double pixels, double twipsPerPixel)
{
    return static_cast<qint16>(std::clamp(RoundInteger(pixels * twipsPerPixel), -32768, 32767));
}

} // namespace

frmToolTip::frmToolTip(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_label(new QLabel(this))
{
    setObjectName(QStringLiteral("frmToolTip"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setWordWrap(true);
    m_label->setFrameShape(QFrame::Box);
    m_label->setAutoFillBackground(true);
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::Window, QToolTip::palette().color(QPalette::ToolTipBase));
    palette.setColor(QPalette::WindowText, QToolTip::palette().color(QPalette::ToolTipText));
    m_label->setPalette(palette);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

int frmToolTip::ToPixelsX(int twips)
{
    return RoundInteger(twips / mgrObjectMapMgr::TwipsPerPixelX());
}

int frmToolTip::ToPixelsY(int twips)
{
    return RoundInteger(twips / mgrObjectMapMgr::TwipsPerPixelY());
}

void frmToolTip::SetTipLabel(const QString& text)
{
    m_label->setText(text);
    const QFontMetrics metrics(m_label->font());
    int width = 0;
    int height = 0;
    // Both kinds of line break count once. Empty text still yields one empty line, so the tip
    // keeps the height of a line.
    const QStringList lines = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        width = std::max(width, metrics.horizontalAdvance(line));
        height += metrics.height();
    }
    // The extra 100 twips leave room around the text: 80 pixels at 15 twips each give 1200 + 100 =
    // 1300, which is 87 pixels.
    m_widthTwips = static_cast<qint16>(toTwips(width, mgrObjectMapMgr::TwipsPerPixelX()) + 100);
    m_heightTwips = static_cast<qint16>(toTwips(height, mgrObjectMapMgr::TwipsPerPixelY()) + 100);
    m_label->setGeometry(0, 0, ToPixelsX(m_widthTwips), ToPixelsY(m_heightTwips));
}

void frmToolTip::ShowTip(qint16 x, qint16 y)
{
    resize(ToPixelsX(m_widthTwips), ToPixelsY(m_heightTwips));
    move(ToPixelsX(x), ToPixelsY(y));
    show();
    SetTopMost(this, true);
}

} // namespace korrin
