#include "clsReactionFaults.h"

#include "PromptService.h"

#include <utility>

namespace korrin {

// The prompt service while a reaction runs: the service it wraps, and the
// one it took the place of, given back as the scope ends.
class clsReactionFaults::Filter : public IPromptService {
public:
    Filter(IPromptService& target, std::shared_ptr<QSet<QString>> shown)
        : m_target(target), m_shown(std::move(shown))
    {
    }

    MsgResult MessageBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) override
    {
        if (buttons == MsgButtons::Ok && title == ReportTitle()) {
            if (m_shown->contains(text))
                return MsgResult::Ok;
            m_shown->insert(text);
        }
        return m_target.MessageBox(text, buttons, icon, title);
    }
    std::optional<QString> InputBox(const QString& prompt, const QString& title, const QString& defaultText) override
    {
        return m_target.InputBox(prompt, title, defaultText);
    }
    QString OpenFileName(const QString& title, const QString& filter, const QString& initialPath) override
    {
        return m_target.OpenFileName(title, filter, initialPath);
    }
    QStringList OpenFileNames(const QString& title, const QString& filter, const QString& initialPath) override
    {
        return m_target.OpenFileNames(title, filter, initialPath);
    }
    QString SaveFileName(const QString& title, const QString& filter, const QString& initialPath) override
    {
        return m_target.SaveFileName(title, filter, initialPath);
    }

    IPromptService& Target() const { return m_target; }

    // The service installed before this one (null: the built-in one, which
    // `m_target` is then).
    std::unique_ptr<IPromptService> replaced;

private:
    IPromptService& m_target;
    std::shared_ptr<QSet<QString>> m_shown;
};

QString clsReactionFaults::ReportTitle()
{
    return QStringLiteral("Program Internal Error");
}

IPromptService& clsReactionFaults::Unwrapped(IPromptService& service)
{
    IPromptService* found = &service;
    while (auto* filter = dynamic_cast<Filter*>(found))
        found = &filter->Target();
    return *found;
}

clsReactionFaults::Scope::Scope(clsReactionFaults& faults) : m_faults(faults)
{
    if (m_faults.m_depth++ > 0)
        return;
    auto filter = std::make_unique<Filter>(Prompts::Get(), m_faults.m_shown);
    Filter* installed = filter.get();
    installed->replaced = Prompts::Install(std::move(filter));
    m_faults.m_filter = installed;
}

clsReactionFaults::Scope::~Scope()
{
    if (--m_faults.m_depth > 0)
        return;
    Filter* installed = std::exchange(m_faults.m_filter, nullptr);
    // A service installed over the wrapper meanwhile stays, with the
    // wrapper in its chain: only the wrapper still installed gives back
    // the service it took the place of.
    if (installed && &Prompts::Get() == installed)
        Prompts::Install(std::move(installed->replaced));
}

} // namespace korrin
