/*
 * Carries one question from its preparation to its answer. A Popup method sets kind and text,
 * SetLoopInfo may preset a number, and Show hands the question to the installed presenter or else
 * runs the prompts itself. The prompt path ends in AnswerYes, AnswerNo, Ok or Close, which fill in
 * the results read afterwards.
 */
#include "clsUserCallQuestion.h"

#include "model/NumberTexts.h"

#include "PromptService.h"

namespace korrin {

namespace {

clsUserCallQuestion::Presenter& presenter()
{
    // Made on the first call, so a presenter can be installed during static initialisation of
    // another file too.
    static clsUserCallQuestion::Presenter installed;
    return installed;
}

const QString kCaption = QStringLiteral("User Call");

} // namespace

void clsUserCallQuestion::SetPresenter(Presenter p)
{
    presenter() = std::move(p);
}

QString clsUserCallQuestion::NotNumericText()
{
    return QStringLiteral("Number of loop Iterations should be numeric!");
}

void clsUserCallQuestion::PopupBooleanQuestion(const QString& question)
{
    m_kind = Kind::Boolean;
    m_question = question;
}

void clsUserCallQuestion::PopupQuantitiveQuestion(const QString& question)
{
    m_kind = Kind::Quantitive;
    m_question = question;
}

void clsUserCallQuestion::SetLoopInfo(bool askAgain, int iterations)
{
    if (askAgain)
        m_promptChosen = true;
    m_presetAnswer = QString::number(iterations);
}

void clsUserCallQuestion::Locate(int top, int left)
{
    m_located = true;
    m_top = top;
    m_left = left;
}

void clsUserCallQuestion::AnswerYes()
{
    m_booleanResult = true;
}

void clsUserCallQuestion::AnswerNo()
{
    m_booleanResult = false;
}

bool clsUserCallQuestion::Ok(const QString& answerText, bool promptChosen)
{
    // A refused text leaves both results untouched; an accepted one is kept without its outer
    // blanks, " 5 " as "5".
    if (!numbers::NumberOf(answerText)) {
        Prompts::Warning(NotNumericText(), kCaption);
        return false;
    }
    m_quantitiveResult = answerText.trimmed();
    m_askAgain = promptChosen;
    return true;
}

void clsUserCallQuestion::Close()
{
    if (m_kind == Kind::Boolean) {
        AnswerNo();
    } else if (m_kind == Kind::Quantitive) {
        // Without a numeric preset the result stays what it was, "0" on a new question.
        if (numbers::NumberOf(m_presetAnswer))
            m_quantitiveResult = m_presetAnswer.trimmed();
        m_askAgain = m_promptChosen;
    }
}

void clsUserCallQuestion::Show()
{
    if (presenter()) {
        presenter()(*this);
        return;
    }
    if (m_kind == Kind::Boolean) {
        if (Prompts::Question(m_question, kCaption))
            AnswerYes();
        else
            AnswerNo();
        return;
    }
    if (m_kind != Kind::Quantitive)
        return;
    QString text = m_presetAnswer;
    for (;;) {
        const std::optional<QString> answer = Prompts::Get().InputBox(m_question, kCaption, text);
        if (!answer) {
            Close();
            return;
        }
        if (Ok(*answer, m_promptChosen))
            return;
        // The refused text becomes the next preset, so the user corrects it rather than starting
        // again.
        text = *answer;
    }
}

} // namespace korrin
