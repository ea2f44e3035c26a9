/*
 * Shows a clsUserCallQuestion and carries the user's answer back to it. The question object holds
 * the state: the setters here change it first, and refresh then redraws the controls from it. One
 * dialog serves both yes/no and number questions by showing one of two sets of controls. Present
 * runs such a dialog until it ends, and Install registers Present as the way questions are shown.
 */
#include "dlgChartTraceQuestion.h"

#include "playout/clsUserCallQuestion.h"

#include "application/ui/DialogLayout.h"
#include "application/ui/DialogRunner.h"

#include "TopMost.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

#include <algorithm>

namespace korrin {

using namespace dialog_layout;

namespace {

// The form's size in twips, and the widest it grows to fit its texts.
constexpr int kQuestionFormWidth = 3375;
constexpr int kQuestionFormHeight = 1920;
// A long question wraps beyond this width.
constexpr int kQuestionMaxTextPixels = 760;

} // namespace

// The question is held by reference and must outlive the dialog.
dlgChartTraceQuestion::dlgChartTraceQuestion(clsUserCallQuestion& question, QWidget* parent)
    : QDialog(parent), m_question(question)
{
    MakeFixedDialog(*this, QStringLiteral("User Call"), kQuestionFormWidth, kQuestionFormHeight);
    // A tool window: thin frame, no task-bar entry.
    setWindowFlag(Qt::Tool, true);
    m_lblQuestion = Named(new QLabel(this), QStringLiteral("lblQuestion"));
    Place(m_lblQuestion, 120, 120, 3132, 252);
    m_txtAnswer = Named(new QLineEdit(this), QStringLiteral("txtAnswer"));
    Place(m_txtAnswer, 2880, 120, 372, 372);
    m_cmdYes = Named(new QPushButton(QStringLiteral("Yes"), this), QStringLiteral("cmdYes"));
    Place(m_cmdYes, 240, 480, 972, 372);
    m_cmdNo = Named(new QPushButton(QStringLiteral("No"), this), QStringLiteral("cmdNo"));
    Place(m_cmdNo, 2160, 480, 972, 372);
    m_frame1 = Named(new QGroupBox(this), QStringLiteral("Frame1"));
    Place(m_frame1, 240, 480, 3012, 840);
    m_optLimit = Named(new QRadioButton(QStringLiteral("Stop after specified #iterations"), m_frame1),
                       QStringLiteral("optLimit"));
    Place(m_optLimit, 120, 240, 2772, 252);
    m_optPrompt = Named(new QRadioButton(QStringLiteral("Prompt every specified #iterations"), m_frame1),
                        QStringLiteral("optPrompt"));
    Place(m_optPrompt, 120, 480, 2772, 252);
    m_cmdOK = Named(new QPushButton(QStringLiteral("OK"), this), QStringLiteral("cmdOK"));
    Place(m_cmdOK, 1200, 1440, 972, 372);
    // Yes/No answer a yes/no question; the count, its options and OK a
    // number question: the two sets share the dialog's lower part.
    for (QWidget* w : {static_cast<QWidget*>(m_cmdYes), static_cast<QWidget*>(m_cmdNo)})
        MarkAlternative(w, 1);
    for (QWidget* w : {static_cast<QWidget*>(m_txtAnswer), static_cast<QWidget*>(m_frame1), static_cast<QWidget*>(m_cmdOK)})
        MarkAlternative(w, 2);
    m_lblQuestion->setWordWrap(true);
    m_lblQuestion->setMaximumWidth(kQuestionMaxTextPixels);
    LayOut(*this);

    connect(m_cmdYes, &QPushButton::clicked, this, [this] {
        m_question.AnswerYes();
        accept();
    });
    connect(m_cmdNo, &QPushButton::clicked, this, [this] {
        m_question.AnswerNo();
        accept();
    });
    connect(m_cmdOK, &QPushButton::clicked, this, [this] { ok(); });
    // Comes last because refresh touches nearly all the controls created above.
    refresh();
}

void dlgChartTraceQuestion::refresh()
{
    const bool boolean = m_question.QuestionKind() == clsUserCallQuestion::Kind::Boolean;
    m_lblQuestion->setText(m_question.Question());
    m_cmdYes->setVisible(boolean);
    m_cmdNo->setVisible(boolean);
    m_cmdOK->setVisible(!boolean);
    m_frame1->setVisible(!boolean);
    m_txtAnswer->setVisible(!boolean);
    // Each refresh replaces what the user has typed with the question's preset.
    m_txtAnswer->setText(m_question.PresetAnswer());
    (m_question.PromptChosen() ? m_optPrompt : m_optLimit)->setChecked(true);
    // Enter has to reach the visible set, so the default moves between Yes and OK. No is never an
    // automatic default, so giving it the focus does not make Enter choose it.
    m_cmdYes->setDefault(boolean);
    m_cmdYes->setAutoDefault(boolean);
    m_cmdOK->setDefault(!boolean);
    m_cmdOK->setAutoDefault(!boolean);
    m_cmdNo->setAutoDefault(false);
    fitToTexts();
    // Done after the resize; a question without a position leaves the dialog where it is.
    if (m_question.Located())
        Locate(m_question.Top(), m_question.Left());
}

void dlgChartTraceQuestion::fitToTexts()
{
    // The set of controls shown changed: the dialog takes its layout's
    // size, never less than the design's.
    const QSize need = sizeHint().expandedTo(minimumSizeHint());
    // Width and height are limited separately: if the design width comes to 225 pixels, a layout
    // needing 180 gets 225 and one needing 300 gets 300.
    resize(std::max(need.width(), TwipsToPixels(kQuestionFormWidth)),
           std::max(need.height(), TwipsToPixels(kQuestionFormHeight)));
}

void dlgChartTraceQuestion::PopupBooleanQuestion(const QString& question)
{
    // The question is changed before refresh, which reads its kind, text and preset back from it;
    // in the other order the old question would stay on screen.
    m_question.PopupBooleanQuestion(question);
    refresh();
}

void dlgChartTraceQuestion::PopupQuantitiveQuestion(const QString& question)
{
    m_question.PopupQuantitiveQuestion(question);
    refresh();
}

void dlgChartTraceQuestion::SetLoopInfo(bool askAgain, int iterations)
{
    m_question.SetLoopInfo(askAgain, iterations);
    refresh();
}

void dlgChartTraceQuestion::Locate(int top, int left)
{
    // The question is told only of a new position. When refresh passes the question's own values
    // back, this just moves the window.
    if (!m_question.Located() || m_question.Top() != top || m_question.Left() != left)
        m_question.Locate(top, left);
    move(TwipsToPixels(left), TwipsToPixels(top));
}

void dlgChartTraceQuestion::ok()
{
    // The question judges the typed text; if it returns false, the dialog stays open for another
    // try.
    if (m_question.Ok(m_txtAnswer->text(), m_optPrompt->isChecked()))
        accept();
}

// Escape and the close box both end here, so the question hears of the dismissal before the dialog
// finishes. The answer buttons go through accept() and skip this.
void dlgChartTraceQuestion::reject()
{
    m_question.Close();
    QDialog::reject();
}

void dlgChartTraceQuestion::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, such as a restore after minimising, and must
    // not move the window. A question with a position of its own keeps it.
    if (!event->spontaneous() && !m_question.Located())
        KeepClearOfWindowsAboveAll(this);
}

void dlgChartTraceQuestion::Present(clsUserCallQuestion& question)
{
    // The dialog lives only for this call; the answer remains in the caller's question after it is
    // gone.
    dlgChartTraceQuestion dialog(question);
    DialogRunner::Exec(dialog);
}

void dlgChartTraceQuestion::Install()
{
    clsUserCallQuestion::SetPresenter(&dlgChartTraceQuestion::Present);
}

} // namespace korrin
