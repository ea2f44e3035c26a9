/*
 * Shows the steps of a run as rows in a modeless window and turns a press of Cancel into a flag
 * that the running work polls. The dialog object outlives its window: it collects the captions,
 * Start builds a window from them, FinishStep moves the running mark down one row, and End drops
 * the window but keeps the captions for another Start. The window reports a cancel through
 * m_owner, so a press stops nothing by itself.
 */
#include "QtStepsProgress.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace korrin {

frmStepsProgress::frmStepsProgress(QtStepsProgress& owner, QWidget* parent) : QDialog(parent), m_owner(owner)
{
    setObjectName(QStringLiteral("frmStepsProgress"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    m_rows = new QGridLayout();
    m_rows->setHorizontalSpacing(12);
    m_rows->setColumnStretch(1, 1);
    layout->addLayout(m_rows);
    layout->addStretch(1);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_owner.cancel();
        m_cancel->setEnabled(false);
    });
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
}

void frmStepsProgress::AddRow(const QString& caption)
{
    // Rows() counts m_states, so it is read before the push below. The first row is 0 and its
    // labels are lblState1 and lblStep1.
    const int row = Rows();
    auto* state = new QLabel(this);
    state->setObjectName(QStringLiteral("lblState%1").arg(row + 1));
    // Wide enough for every state, so a row does not move when it changes.
    const QFontMetrics metrics(state->font());
    int width = 0;
    for (const QString& text :
         {QtStepsProgress::RunningText(), QtStepsProgress::SucceededText(), QtStepsProgress::FailedText()})
        width = std::max(width, metrics.horizontalAdvance(text));
    state->setMinimumWidth(width + 4);
    auto* text = new QLabel(caption, this);
    text->setObjectName(QStringLiteral("lblStep%1").arg(row + 1));
    m_rows->addWidget(state, row, 0);
    m_rows->addWidget(text, row, 1);
    m_states.push_back(state);
    m_captions.push_back(text);
}

void frmStepsProgress::SetState(int row, const QString& state)
{
    if (row < 0 || row >= Rows())
        return;
    m_states[static_cast<std::size_t>(row)]->setText(state);
    QFont font = m_captions[static_cast<std::size_t>(row)]->font();
    font.setBold(state == QtStepsProgress::RunningText());
    m_captions[static_cast<std::size_t>(row)]->setFont(font);
}

QString frmStepsProgress::State(int row) const
{
    if (row < 0 || row >= Rows())
        return QString();
    return m_states[static_cast<std::size_t>(row)]->text();
}

// QDialog sends Escape and the window's close button here. The base reject is not called, so the
// window stays open, with Cancel disabled, until End.
void frmStepsProgress::reject()
{
    PressCancel();
}

void frmStepsProgress::PressCancel()
{
    m_owner.cancel();
    m_cancel->setEnabled(false);
}

QtStepsProgress::QtStepsProgress(QWidget* parent, const QString& title) : m_parent(parent), m_title(title) {}

QtStepsProgress::~QtStepsProgress()
{
    Shown(*this, false);
    delete m_window.data();
}

void QtStepsProgress::Cancel()
{
    // Goes through the window when there is one, so the button is disabled too; otherwise only the
    // flag is set, and the next Start clears it.
    if (m_window)
        m_window->PressCancel();
    else
        cancel();
}

void QtStepsProgress::AddStep(const QString& caption)
{
    m_captions << caption;
    if (m_window) {
        m_window->AddRow(caption);
        // True when all earlier steps have finished: after two of two, m_current is 2, and a third
        // caption makes the size 3, so the new row starts running at once.
        if (m_current == m_captions.size() - 1)
            m_window->SetState(m_current, RunningText());
        refresh();
    }
}

void QtStepsProgress::Start()
{
    m_cancelled = false;
    m_current = 0;
    delete m_window.data();
    m_window = new frmStepsProgress(*this, m_parent);
    m_window->setWindowTitle(m_title);
    for (const QString& caption : m_captions)
        m_window->AddRow(caption);
    m_window->SetState(0, RunningText());
    m_window->show();
    Shown(*this, true);
    refresh();
}

void QtStepsProgress::FinishStep(int status)
{
    if (m_current >= m_captions.size())
        return;
    if (m_window)
        m_window->SetState(m_current, status == kSucceeded ? SucceededText() : FailedText());
    ++m_current;
    // After the last step m_current equals Rows(), and SetState ignores a row out of range.
    if (m_window)
        m_window->SetState(m_current, RunningText());
    refresh();
}

void QtStepsProgress::End()
{
    Shown(*this, false);
    if (!m_window)
        return;
    m_window->hide();
    // Deletion waits for the event loop, so a handler of the window still on the stack can return;
    // clearing the pointer makes Window() null right away.
    m_window->deleteLater();
    m_window = nullptr;
}

void QtStepsProgress::refresh()
{
    if (!m_window || !m_window->isVisible())
        return;
    m_window->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace korrin
