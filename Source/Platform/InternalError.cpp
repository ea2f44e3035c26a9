/*
 * Shows warning boxes, dropping repeats by means of a per-thread set that callers lend.
 */
#include "InternalError.h"

#include "PromptService.h"

#include <utility>

namespace korrin {

namespace {

// Borrowed and not deleted here, so the set must outlive its stay in this pointer.
thread_local QSet<QString>* t_shown = nullptr;

} // namespace

void ReportWarningOnce(const QString& text, const QString& title)
{
    if (t_shown) {
        // Only the text is compared; the same text under another title is dropped too.
        if (t_shown->contains(text))
            return;
        t_shown->insert(text);
    }
    Prompts::Get().MessageBox(text, MsgButtons::Ok, MsgIcon::Warning, title);
}

void ReportInternalError(const QString& function, const QString& className, const QString& message)
{
    ReportWarningOnce(QStringLiteral("Program Error at function ") + function + QStringLiteral(" in file ")
                          + className + QLatin1Char('\n') + message,
                      QStringLiteral("Program Internal Error"));
}

QSet<QString>* SetInternalErrorsShown(QSet<QString>* shown)
{
    // Passing the returned pointer back in later restores the outer record, so records can nest.
    return std::exchange(t_shown, shown);
}

} // namespace korrin
