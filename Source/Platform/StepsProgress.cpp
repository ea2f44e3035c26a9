/*
 * Holds two pieces of state for the whole process: the list of dialogs now shown and the factory
 * for new ones. A dialog joins the list in Start and leaves it in End or its destructor; the list
 * owns nothing, so a dialog must leave before it is gone. Neither piece is locked.
 */
#include "StepsProgress.h"

#include <algorithm>
#include <vector>

namespace korrin {

namespace {

std::vector<IStepsProgress*>& shownDialogs()
{
    static std::vector<IStepsProgress*> shown;
    return shown;
}

} // namespace

// Keeps each dialog in the list at most once, so a repeated Start, or a destructor after End,
// changes nothing.
void IStepsProgress::Shown(IStepsProgress& dialog, bool shown)
{
    std::vector<IStepsProgress*>& dialogs = shownDialogs();
    const auto at = std::find(dialogs.begin(), dialogs.end(), &dialog);
    if (shown && at == dialogs.end())
        dialogs.push_back(&dialog);
    else if (!shown && at != dialogs.end())
        dialogs.erase(at);
}

void StepsProgressDialogs::CancelShown()
{
    // A copy: a dialog's Cancel may end it.
    const std::vector<IStepsProgress*> dialogs = shownDialogs();
    // Looked up again in the live list before each call: a dialog that an earlier Cancel ended is
    // skipped without its pointer being followed.
    for (IStepsProgress* dialog : dialogs)
        if (std::find(shownDialogs().begin(), shownDialogs().end(), dialog) != shownDialogs().end())
            dialog->Cancel();
}

RecordingStepsProgress::~RecordingStepsProgress()
{
    Shown(*this, false);
}

void RecordingStepsProgress::AddStep(const QString& caption)
{
    m_calls << QStringLiteral("AddStep ") + caption;
}

void RecordingStepsProgress::Start()
{
    m_cancelled = false;
    m_calls << QStringLiteral("Start");
    Shown(*this, true);
}

void RecordingStepsProgress::FinishStep(int status)
{
    m_calls << QStringLiteral("FinishStep %1").arg(status);
}

void RecordingStepsProgress::End()
{
    m_calls << QStringLiteral("End");
    Shown(*this, false);
}

namespace {

StepsProgressDialogs::Factory& installedFactory()
{
    static StepsProgressDialogs::Factory factory;
    return factory;
}

} // namespace

std::unique_ptr<IStepsProgress> StepsProgressDialogs::Create()
{
    if (const Factory& factory = installedFactory())
        return factory();
    return std::make_unique<RecordingStepsProgress>();
}

StepsProgressDialogs::Factory StepsProgressDialogs::Install(Factory factory)
{
    // Handed back to the caller, who can pass it to Install again to restore it.
    Factory previous = std::move(installedFactory());
    installedFactory() = std::move(factory);
    return previous;
}

} // namespace korrin
