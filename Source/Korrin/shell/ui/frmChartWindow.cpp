/*
 * Shows a chart's name on a coloured label inside an MDI child window and reports the chart's ID
 * through a callback once the window has closed.
 */
#include "frmChartWindow.h"

#include "KorrinIcons.h"
#include "shell/IChartSeam.h"

#include <QCloseEvent>
#include <QLabel>

namespace korrin {

frmChartWindow::frmChartWindow(std::shared_ptr<IChartSeam> lsc, std::function<void(const QString&)> onClosed,
                               QWidget* parent)
    : QMdiSubWindow(parent)
    , m_lsc(std::move(lsc))
    , m_onClosed(std::move(onClosed))
    , m_board(new QLabel(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(m_lsc->Name());
    setWindowIcon(icons::Node(QStringLiteral("LSC")));
    m_board->setText(m_lsc->Name());
    m_board->setAlignment(Qt::AlignCenter);
    m_board->setAutoFillBackground(true);
    setWidget(m_board);
    SetAreaColor(m_areaColor);
}

void frmChartWindow::SetAreaColor(quint32 color)
{
    m_areaColor = color;
    QPalette palette = m_board->palette();
    // The lowest byte is red and the third is blue: 0x0000FF gives pure red, not blue.
    palette.setColor(QPalette::Window, QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
    m_board->setPalette(palette);
    m_board->update();
}

void frmChartWindow::ShowWindow()
{
    show();
}

void frmChartWindow::ShowWithoutActivating()
{
    // Set only around this one show(), so that a later ShowWindow can activate the window as
    // usual.
    setAttribute(Qt::WA_ShowWithoutActivating);
    show();
    setAttribute(Qt::WA_ShowWithoutActivating, false);
}

void frmChartWindow::MaximizeWindow()
{
    showMaximized();
}

void frmChartWindow::CloseWindow()
{
    hide();
    close();
}

void frmChartWindow::closeEvent(QCloseEvent* event)
{
    QMdiSubWindow::closeEvent(event);
    // The base class decides first whether the close is accepted; m_closed keeps a second close
    // from reporting again.
    if (event->isAccepted() && !m_closed) {
        m_closed = true;
        if (m_onClosed)
            m_onClosed(m_lsc->ID());
    }
}

} // namespace korrin
