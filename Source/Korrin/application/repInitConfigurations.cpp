/*
 * Keeps the bounded list of jump starts and moves it to and from the specification file. Loading
 * only fills the list; ApplyAutoApply is a separate later step that hands the marked entries to
 * the configuration handler. IDs are not checked for duplicates, neither when adding nor when
 * loading.
 */
#include "application/repInitConfigurations.h"

#include "application/repConfiguration.h"
#include "application/utlConfigHandler.h"
#include "model/repRepository.h"
#include "PromptService.h"
#include "XmlUtil.h"

#include <QDomDocument>

namespace korrin {

repInitConfigurations::repInitConfigurations() = default;
repInitConfigurations::~repInitConfigurations() = default;

bool repInitConfigurations::AddInitConf(const std::shared_ptr<repConfiguration>& configuration)
{
    if (!configuration)
        return false;
    if (m_list.IsFull()) {
        Prompts::Warning(QStringLiteral("A specification holds at most %1 jump starts.").arg(kMaxInitConfs),
                         QStringLiteral("Korrin"));
        return false;
    }
    return m_list.Add(configuration);
}

void repInitConfigurations::DeleteInitConf(const repConfiguration& configuration)
{
    const QString id = configuration.ID();
    // With two entries of the same ID this removes the earlier one, while GetInitConfByID answers
    // the later one.
    m_list.RemoveAt(m_list.FirstIndex([&id](const repConfiguration& c) { return c.ID() == id; }));
}

std::shared_ptr<repConfiguration> repInitConfigurations::GetInitConfByID(const QString& id) const
{
    return m_list.FindLast([&id](const repConfiguration& c) { return c.ID() == id; });
}

QString repInitConfigurations::LoadXML(const QDomElement& element, const repApplication& app)
{
    const std::vector<QDomElement> items = xml::ChildElements(element);
    // Counts what the list already holds, since loading appends: 15 held and 6 read make 21, which
    // is refused before any item is parsed.
    if (InitConfs() + static_cast<int>(items.size()) > kMaxInitConfs)
        return QStringLiteral("InitConfigurations holds %1 jump starts; a specification holds at most %2.")
            .arg(items.size())
            .arg(kMaxInitConfs);
    // Items collect here first, so a fault in a later one returns with m_list untouched.
    std::vector<std::shared_ptr<repConfiguration>> read;
    int index = 0;
    for (const QDomElement& item : items) {
        ++index;
        auto configuration = std::make_shared<repConfiguration>();
        const QString error = configuration->LoadXML(item, app);
        if (!error.isEmpty())
            return QStringLiteral("InitConfigurations item %1: %2").arg(index).arg(error);
        // The ID must parse as that of a jump start; an ID of another element kind fails the whole
        // load.
        if (!repRepository::ParseID(elem_type::kJumpStart, configuration->ID()))
            return QStringLiteral("InitConfigurations item %1: \"%2\" is not the ID of a jump start.")
                .arg(index)
                .arg(configuration->ID());
        read.push_back(std::move(configuration));
    }
    // The count check above guarantees room, so the result of Add is not looked at.
    for (auto& configuration : read)
        m_list.Add(std::move(configuration));
    return QString();
}

QDomElement repInitConfigurations::SaveXML(QDomDocument& doc) const
{
    QDomElement e = doc.createElement(QStringLiteral("InitConfigurations"));
    for (const auto& c : m_list)
        e.appendChild(c->SaveXML(doc));
    return e;
}

void repInitConfigurations::ApplyAutoApply(utlConfigHandler& handler) const
{
    for (const auto& c : m_list) {
        if (c->AutoApply())
            handler.SetAppConfiguration(*c);
    }
}

} // namespace korrin
