/*
 * Keeps the prompt service in use and turns '|'-separated filters into the forms Qt's file dialogs
 * take. The convenience calls look the service up anew through Get(), so a newly installed one
 * answers from the next call on. The two filter functions share no state with the service.
 */
#include "PromptService.h"

#include "ScriptedPrompts.h"

#include <QStringList>

namespace korrin {

namespace {

ScriptedPrompts& builtIn()
{
    static ScriptedPrompts service;
    return service;
}

std::unique_ptr<IPromptService>& installed()
{
    // Made on first use and returned by reference, so that Install() can change the pointer Get()
    // reads.
    static std::unique_ptr<IPromptService> service;
    return service;
}

} // namespace

IPromptService& Prompts::Get()
{
    if (installed())
        return *installed();
    return builtIn();
}

std::unique_ptr<IPromptService> Prompts::Install(std::unique_ptr<IPromptService> service)
{
    // Moved out first, since the assignment below would destroy the old service. A reference Get()
    // gave earlier lasts only while the caller keeps the returned pointer.
    std::unique_ptr<IPromptService> old = std::move(installed());
    installed() = std::move(service);
    return old;
}

void Prompts::Warning(const QString& text, const QString& title)
{
    Get().MessageBox(text, MsgButtons::Ok, MsgIcon::Warning, title);
}

void Prompts::Information(const QString& text, const QString& title)
{
    Get().MessageBox(text, MsgButtons::Ok, MsgIcon::Information, title);
}

bool Prompts::Question(const QString& text, const QString& title)
{
    // Any answer but Yes counts as a refusal.
    return Get().MessageBox(text, MsgButtons::YesNo, MsgIcon::Question, title) == MsgResult::Yes;
}

QString QtFileFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i < parts.size(); i += 2) {
        QString description = parts.at(i).trimmed();
        const QString pattern = i + 1 < parts.size() ? parts.at(i + 1).trimmed() : QString();
        // A trailing '|' leaves an empty last part, which would add an empty filter.
        if (description.isEmpty() && pattern.isEmpty())
            continue;
        if (!pattern.isEmpty()) {
            // Qt takes the patterns from the parentheses of the description:
            // make them the pattern the filter gives.
            const int open = description.indexOf(QLatin1Char('('));
            // "XML (*.xml)|*.xml;*.xsd" is cut to "XML", then becomes "XML (*.xml *.xsd)".
            if (open >= 0)
                description = description.left(open).trimmed();
            QString spaced = pattern;
            spaced.replace(QLatin1Char(';'), QLatin1Char(' '));
            description += QStringLiteral(" (") + spaced + QLatin1Char(')');
        }
        out << description;
    }
    return out.join(QStringLiteral(";;"));
}

QString DefaultSuffixOf(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Patterns stand at the odd indexes.
    for (int i = 1; i < parts.size(); i += 2) {
        for (const QString& pattern : parts.at(i).split(QLatin1Char(';'))) {
            const QString p = pattern.trimmed();
            if (!p.startsWith(QLatin1String("*.")))
                continue;
            const QString suffix = p.mid(2);
            // "*.*" leaves "*" and is passed over; "*.tar.gz" gives "tar.gz".
            if (!suffix.isEmpty() && !suffix.contains(QLatin1Char('*')) && !suffix.contains(QLatin1Char('?')))
                return suffix;
        }
    }
    return {};
}

} // namespace korrin
