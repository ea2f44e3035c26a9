#include "dlgTranslation.h"

#include "frmToolTip.h"
#include "application/ui/DialogRunner.h"

#include "TopMost.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>

namespace korrin {

dlgTranslation::dlgTranslation(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_box(new QTextEdit(this))
{
    setObjectName(QStringLiteral("dlgTranslation"));
    setWindowTitle(QStringLiteral("Natural Language Description"));
    m_box->setObjectName(QStringLiteral("rtbText"));
    m_box->setReadOnly(true);
    m_box->setLineWrapMode(QTextEdit::NoWrap);
    m_box->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_box->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void dlgTranslation::SetTranslation(const QString& text)
{
    m_box->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    const QFontMetrics metrics(m_box->font());
    int width = 0;
    int height = 0;
    for (const QString& line : m_box->toPlainText().split(QLatin1Char('\n'))) {
        width = std::max(width, metrics.horizontalAdvance(line));
        height += metrics.height();
    }
    // The text plus the box's own margins and frame, plus the room the
    // window gives it.
    const int margins = 2 * (static_cast<int>(m_box->document()->documentMargin()) + m_box->frameWidth());
    width += margins + frmToolTip::ToPixelsX(200);
    height += margins + frmToolTip::ToPixelsY(300);
    // No larger than the screen can show with the window's frame; the box
    // scrolls the rest.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize room = screen->availableSize() * 9 / 10;
        width = std::min(width, room.width());
        height = std::min(height, room.height() - frmToolTip::ToPixelsY(200));
    }
    m_box->setGeometry(0, 0, width, height);
}

int dlgTranslation::TitleWidth() const
{
    // Window managers draw titles in their own type, mostly bold and
    // somewhat larger than a dialog's; beside the title go the window's
    // icon and its buttons.
    QFont title = QApplication::font("QMdiSubWindowTitleBar");
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.2);
    return QFontMetrics(title).horizontalAdvance(windowTitle()) + 140;
}

void dlgTranslation::ShowTranslation()
{
    // As wide as the text, and at least as wide as the whole title needs.
    int width = std::max(m_box->width(), TitleWidth());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        width = std::min(width, screen->availableSize().width() * 9 / 10);
    m_box->resize(width, m_box->height());
    setFixedSize(m_box->width(), m_box->height() + frmToolTip::ToPixelsY(200));
    SetTopMost(this, true);
    DialogRunner::Exec(*this);
}

void dlgTranslation::SetProperties(const QString& text)
{
    SetTranslation(text);
}

QString dlgTranslation::Text() const
{
    return m_box->toPlainText();
}

void dlgTranslation::ShowProperties(qint16 x, qint16 y)
{
    setWindowTitle(QStringLiteral("Property Values"));
    move(frmToolTip::ToPixelsX(x), frmToolTip::ToPixelsY(y));
    ShowTranslation();
}

} // namespace korrin
