// A prompt service for tests and headless use: records every prompt and
// answers from a queue. An empty queue answers the first button of a message
// box (Ok or Yes), and cancels input boxes and file dialogs. A dialog that
// chooses several files takes a queued list, or a queued text as a list of
// one file.
#pragma once

#include "PromptService.h"

#include <deque>
#include <variant>
#include <vector>

namespace korrin {

struct PromptRecord {
    // ModelessMessage and LoopQuestion are recorded by play-out's scripted
    // questions.
    enum class Kind { MessageBox, InputBox, OpenFile, SaveFile, ModelessMessage, LoopQuestion, OpenFiles };
    Kind kind = Kind::MessageBox;
    QString text;  // message or prompt text
    QString title;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    QString extra; // default text, or the filter of a file dialog
};

class ScriptedPrompts : public IPromptService {
public:
    // An answer: a button for a message box, a text (or nullopt for Cancel)
    // for an input box or a file dialog, the chosen files for a dialog that
    // chooses several.
    using Answer = std::variant<MsgResult, std::optional<QString>, QStringList>;

    void Enqueue(Answer answer) { m_answers.push_back(std::move(answer)); }
    void EnqueueText(const QString& text) { m_answers.emplace_back(std::optional<QString>(text)); }
    void EnqueueCancel() { m_answers.emplace_back(std::optional<QString>()); }
    void EnqueueFiles(const QStringList& paths) { m_answers.emplace_back(paths); }

    const std::vector<PromptRecord>& Records() const { return m_records; }
    const PromptRecord& Last() const { return m_records.back(); }
    std::size_t PendingAnswers() const { return m_answers.size(); }
    void Clear()
    {
        m_records.clear();
        m_answers.clear();
    }

    // Records a prompt that another scripted service put (the icon None,
    // the buttons Ok).
    void Record(PromptRecord::Kind kind, const QString& text, const QString& title, const QString& extra = QString())
    {
        m_records.push_back({kind, text, title, MsgIcon::None, MsgButtons::Ok, extra});
    }
    // The next queued text answer; nullopt when the queue is empty, starts
    // with a button, or holds a cancel (which is taken).
    std::optional<QString> TakeText() { return nextText(); }

    MsgResult MessageBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                         const QString& title) override;
    std::optional<QString> InputBox(const QString& prompt, const QString& title,
                                    const QString& defaultText) override;
    QString OpenFileName(const QString& title, const QString& filter,
                         const QString& initialPath) override;
    QString SaveFileName(const QString& title, const QString& filter,
                         const QString& initialPath) override;
    QStringList OpenFileNames(const QString& title, const QString& filter,
                              const QString& initialPath) override;

private:
    std::optional<QString> nextText();

    std::vector<PromptRecord> m_records;
    std::deque<Answer> m_answers;
};

} // namespace korrin
