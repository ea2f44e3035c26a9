/*
 * Gives play-out the installed question form or, while there is none, a scripted one that looks up
 * the current prompt service at each question, so a service replaced in between takes effect at
 * once.
 */
#include "IPlayoutQuestions.h"

#include "PromptService.h"
#include "ScriptedPrompts.h"

namespace korrin {

namespace {

// Records into the installed ScriptedPrompts; with another prompt service
// installed, shows the message through it and keeps the loop preset.
class ScriptedPlayoutQuestions : public IPlayoutQuestions {
public:
    void ShowMessage(const QString& text) override
    {
        if (auto* scripted = dynamic_cast<ScriptedPrompts*>(&Prompts::Get())) {
            scripted->Record(PromptRecord::Kind::ModelessMessage, text, PlayoutQuestions::MessageCaption());
            return;
        }
        Prompts::Get().MessageBox(text, MsgButtons::Ok, MsgIcon::None, PlayoutQuestions::MessageCaption());
    }

    LoopAnswer AskLoopIterations(const QString& question, const LoopAnswer& preset) override
    {
        // Starts from the preset, so askAgain passes through unchanged and only the number can be
        // replaced.
        LoopAnswer answer = preset;
        auto* scripted = dynamic_cast<ScriptedPrompts*>(&Prompts::Get());
        if (!scripted)
            return answer;
        scripted->Record(PromptRecord::Kind::LoopQuestion, question, PlayoutQuestions::QuestionCaption(),
                         QString::number(preset.iterations));
        if (const std::optional<QString> text = scripted->TakeText()) {
            bool ok = false;
            // With a preset of 3, a queued " 5 " gives 5, while "abc" or an empty text does not
            // convert and leaves 3.
            const int n = text->trimmed().toInt(&ok);
            if (ok)
                answer.iterations = n;
        }
        return answer;
    }
};

std::unique_ptr<IPlayoutQuestions>& installedQuestions()
{
    static std::unique_ptr<IPlayoutQuestions> questions;
    return questions;
}

} // namespace

IPlayoutQuestions& PlayoutQuestions::Get()
{
    static ScriptedPlayoutQuestions scripted;
    auto& installed = installedQuestions();
    return installed ? *installed : static_cast<IPlayoutQuestions&>(scripted);
}

std::unique_ptr<IPlayoutQuestions> PlayoutQuestions::Install(std::unique_ptr<IPlayoutQuestions> questions)
{
    // Moving out leaves the slot null and hands the old form to the caller; a reference taken from
    // Get earlier lasts only as long as the caller keeps that form.
    std::unique_ptr<IPlayoutQuestions> previous = std::move(installedQuestions());
    installedQuestions() = std::move(questions);
    return previous;
}

} // namespace korrin
