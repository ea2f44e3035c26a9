// The User Call question: one question put to the user where a chart leaves
// a choice open, either yes/no (does a condition hold) or a number (how many
// times a loop runs, and whether to ask again when those iterations are
// done). This is the question's logic, without a window: the preset, the
// refusal of a non-numeric answer and the answers.
//
// Show() puts the question through the installed presenter, the "User Call"
// dialog of the user interface; without one (headless use) a yes/no
// question goes to the prompt service as a question, and a number question
// as a text that is asked again until it is a number or cancelled.
//
// Closing the question without answering answers No to a yes/no question
// and keeps the preset of a number question (its iterations and its
// ask-again choice). A numeric answer is kept as the text given, also
// beyond 16 bits; its users round and clamp it.
#pragma once

#include <QString>

#include <functional>

namespace korrin {

class clsUserCallQuestion {
public:
    enum class Kind { None, Boolean, Quantitive };

    // Shows the question modally and fills in the answers (the user
    // interface installs it); an empty presenter goes back to the prompts.
    using Presenter = std::function<void(clsUserCallQuestion&)>;
    static void SetPresenter(Presenter presenter);

    // Preparing the question.
    void PopupBooleanQuestion(const QString& question);
    void PopupQuantitiveQuestion(const QString& question);
    // Presets the number answer box with the iterations; with askAgain,
    // "Prompt every specified #iterations" is chosen.
    void SetLoopInfo(bool askAgain, int iterations);
    // Where the question is shown, in twips; unset until called.
    void Locate(int top, int left);

    // Asks the user.
    void Show();

    // The answers.
    bool GetBooleanResult() const { return m_booleanResult; }
    bool ShouldAskAgain() const { return m_askAgain; }
    QString GetQuantitiveResult() const { return m_quantitiveResult; }

    // What the dialog shows.
    Kind QuestionKind() const { return m_kind; }
    QString Question() const { return m_question; }
    QString PresetAnswer() const { return m_presetAnswer; }
    bool PromptChosen() const { return m_promptChosen; }
    bool Located() const { return m_located; }
    int Top() const { return m_top; }
    int Left() const { return m_left; }

    // The user's actions. Ok refuses a text that is not a number with the
    // warning "Number of loop Iterations should be numeric!" and returns
    // false: the question stays open.
    void AnswerYes();
    void AnswerNo();
    bool Ok(const QString& answerText, bool promptChosen);
    void Close();

    static QString NotNumericText();

private:
    Kind m_kind = Kind::None;
    QString m_question;
    QString m_presetAnswer;
    bool m_promptChosen = false;
    bool m_located = false;
    int m_top = 0;
    int m_left = 0;
    bool m_booleanResult = false;
    bool m_askAgain = false;
    QString m_quantitiveResult = QStringLiteral("0");
};

} // namespace korrin
