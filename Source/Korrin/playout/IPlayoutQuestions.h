// What play-out asks of the user besides yes/no and text questions (which
// go through korrin::Prompts): a message that waits for OK while the rest
// of the program stays live (the play-out message window), and the number
// of iterations of a loop (the "User Call" question).
//
// The program installs the Qt form at start-up. Until then, and in tests,
// the scripted form records each question into the installed
// ScriptedPrompts (kinds ModelessMessage and LoopQuestion) and answers at
// once: a message is confirmed, a loop question takes the next queued text
// as the number (none, or no number: the preset).
#pragma once

#include <QString>

#include <memory>

namespace korrin {

struct LoopAnswer {
    int iterations = 0;
    // "Prompt every specified #iterations" was chosen.
    bool askAgain = false;
};

class IPlayoutQuestions {
public:
    virtual ~IPlayoutQuestions() = default;
    // Shows the message and returns when the user has pressed OK; window
    // events go on meanwhile.
    virtual void ShowMessage(const QString& text) = 0;
    // Closes the message shown now as its OK does (Stop and Exit end a
    // waiting message this way); nothing when none is shown.
    virtual void CloseMessage() {}
    // Brings the message waiting now in front of the program's other
    // windows (a panel the user clicked meanwhile stands over it), so the
    // message the user is told to confirm is in sight; nothing when none is
    // shown.
    virtual void BringMessageForward() {}
    // Asks for a loop's number of iterations, preset with `preset`.
    virtual LoopAnswer AskLoopIterations(const QString& question, const LoopAnswer& preset) = 0;
};

class PlayoutQuestions {
public:
    // The caption of the play-out message window.
    static QString MessageCaption() { return QStringLiteral("Play-In Scenario Message"); }
    // The caption of the loop question.
    static QString QuestionCaption() { return QStringLiteral("User Call"); }

    static IPlayoutQuestions& Get();
    // Installs a form and returns the one it replaces (nullptr for the
    // scripted one). Passing nullptr goes back to the scripted form.
    static std::unique_ptr<IPlayoutQuestions> Install(std::unique_ptr<IPlayoutQuestions> questions);
};

} // namespace korrin
