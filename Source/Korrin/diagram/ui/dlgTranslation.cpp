#include "dlgTranslation.h"

#include "frmToolTip.h"
#include "application/ui/DialogRunner.h"

#include "TopMost.h"

#include <QFontMetrics>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>

namespace korrin {

dlgTranslation::dlgTranslation(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_box(new QTextEdit(this))
{
    setObjectName(QStringLiteral("dlgTranslation"));
    m_box->setObjectName(QStringLiteral("rtbText"));
    m_box->setReadOnly(true);
    m_box->setLineWrapMode(QTextEdit::NoWrap);
    m_box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void dlgTranslation::SetProperties(const QString& text)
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
    m_box->setGeometry(0, 0, width + margins + frmToolTip::ToPixelsX(200),
                       height + margins + frmToolTip::ToPixelsY(300));
}

QString dlgTranslation::Text() const
{
    return m_box->toPlainText();
}

void dlgTranslation::ShowProperties(qint16 x, qint16 y)
{
    setWindowTitle(QStringLiteral("Property Values"));
    setFixedSize(m_box->width(), m_box->height() + frmToolTip::ToPixelsY(200));
    move(frmToolTip::ToPixelsX(x), frmToolTip::ToPixelsY(y));
    SetTopMost(this, true);
    DialogRunner::Exec(*this);
}

} // namespace korrin
