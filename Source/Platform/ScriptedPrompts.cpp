/*
 * Answers prompts without a user: each prompt is recorded first, then looks at the front of one
 * queue shared by all kinds of prompt, so answers must be queued in the order the prompts come. An
 * answer is taken only if its type suits the prompt; otherwise it stays at the front and the
 * prompt gets its default. One unsuitable answer therefore holds back those behind it.
 */
#include "ScriptedPrompts.h"

namespace korrin {

MsgResult ScriptedPrompts::MessageBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                                      const QString& title)
{
    m_records.push_back({PromptRecord::Kind::MessageBox, text, title, icon, buttons, {}});
    if (!m_answers.empty() && std::holds_alternative<MsgResult>(m_answers.front())) {
        MsgResult r = std::get<MsgResult>(m_answers.front());
        m_answers.pop_front();
        return r;
    }
    // Reached with an empty queue or a front answer that is not a button, which stays queued.
    switch (buttons) {
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel:
        return MsgResult::Yes;
    case MsgButtons::RetryCancel:
        return MsgResult::Retry;
    case MsgButtons::AbortRetryIgnore:
        return MsgResult::Abort;
    case MsgButtons::Ok:
    case MsgButtons::OkCancel:
        break;
    }
    return MsgResult::Ok;
}

std::optional<QString> ScriptedPrompts::nextText()
{
    if (m_answers.empty())
        return std::nullopt;
    const auto* text = std::get_if<std::optional<QString>>(&m_answers.front());
    if (!text)
        return std::nullopt;
    // Copied out before the pop, which destroys the element that text points into. A queued cancel
    // is popped as well, so it answers one prompt only.
    QString answer;
    const bool given = text->has_value();
    if (given)
        answer = **text;
    m_answers.pop_front();
    if (!given)
        return std::nullopt;
    return answer;
}

std::optional<QString> ScriptedPrompts::InputBox(const QString& prompt, const QString& title,
                                                 const QString& defaultText)
{
    m_records.push_back(
        {PromptRecord::Kind::InputBox, prompt, title, MsgIcon::None, MsgButtons::OkCancel, defaultText});
    return nextText();
}

QString ScriptedPrompts::OpenFileName(const QString& title, const QString& filter,
                                      const QString& initialPath)
{
    m_records.push_back(
        {PromptRecord::Kind::OpenFile, initialPath, title, MsgIcon::None, MsgButtons::OkCancel, filter});
    // A cancel and a missing answer both become an empty string, so the caller cannot tell them
    // apart.
    return nextText().value_or(QString());
}

QString ScriptedPrompts::SaveFileName(const QString& title, const QString& filter,
                                      const QString& initialPath)
{
    m_records.push_back(
        {PromptRecord::Kind::SaveFile, initialPath, title, MsgIcon::None, MsgButtons::OkCancel, filter});
    return nextText().value_or(QString());
}

QStringList ScriptedPrompts::OpenFileNames(const QString& title, const QString& filter,
                                           const QString& initialPath)
{
    m_records.push_back(
        {PromptRecord::Kind::OpenFiles, initialPath, title, MsgIcon::None, MsgButtons::OkCancel, filter});
    if (!m_answers.empty()) {
        if (const auto* paths = std::get_if<QStringList>(&m_answers.front())) {
            const QStringList chosen = *paths;
            m_answers.pop_front();
            return chosen;
        }
    }
    const std::optional<QString> one = nextText();
    // An empty text counts as no file, not as a list holding one empty path.
    return one && !one->isEmpty() ? QStringList{*one} : QStringList();
}

} // namespace korrin
