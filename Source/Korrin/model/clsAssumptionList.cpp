/*
 * Keeps the specification's default assumptions in one vector of shared pointers and carries them
 * to and from XML. Adding and loading keep the same limit and use the same text for it, but adding
 * shows the warning itself while loading returns the text to its caller. Positions are not stored
 * in the assumptions: an index is just the place in the vector, so it stays valid only until an
 * earlier entry is removed.
 */
#include "clsAssumptionList.h"

#include "repAssumption.h"

#include "PromptService.h"
#include "XmlUtil.h"

#include <QDomDocument>
#include <QDomElement>

namespace korrin {

namespace {

QString AssumptionListFullText()
{
    return QStringLiteral("The specification cannot hold more than %1 default assumptions.")
        .arg(clsAssumptionList::kMaxAssumptions);
}

} // namespace

clsAssumptionList::clsAssumptionList() = default;
clsAssumptionList::~clsAssumptionList() = default;

std::shared_ptr<repAssumption> clsAssumptionList::Assumption(int index) const
{
    // Callers count from 1 and the vector from 0, so index 1 reads slot 0, while 0 and
    // Assumptions() + 1 give nullptr.
    if (index < 1 || index > Assumptions())
        return nullptr;
    return m_items[static_cast<std::size_t>(index - 1)];
}

bool clsAssumptionList::AddAssumption(const std::shared_ptr<repAssumption>& assumption)
{
    if (!assumption)
        return false;
    if (Assumptions() >= kMaxAssumptions) {
        Prompts::Warning(AssumptionListFullText(), QStringLiteral("Illegal Operation"));
        return false;
    }
    m_items.push_back(assumption);
    return true;
}

void clsAssumptionList::DeleteAssumption(const repAssumption& assumption)
{
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        // Matched by ID, not by address, so another object with the same ID serves as the key. The
        // loop must end right after the erase, which invalidates the iterator.
        if (*it && (*it)->ID() == assumption.ID()) {
            m_items.erase(it);
            return;
        }
    }
}

std::shared_ptr<repAssumption> clsAssumptionList::GetAssumptionByID(const QString& id) const
{
    std::shared_ptr<repAssumption> found;
    for (const auto& item : m_items) {
        if (item && item->ID() == id)
            found = item;
    }
    return found;
}

QString clsAssumptionList::LoadXML(const QDomElement& element, const repApplication& app)
{
    std::vector<std::shared_ptr<repAssumption>> read;
    for (const QDomElement& child : xml::ChildElements(element)) {
        // Counts what is held plus what has been read so far: with 18 held, the third child finds
        // 18 + 2 = 20 and is refused.
        if (Assumptions() + static_cast<int>(read.size()) >= kMaxAssumptions)
            return AssumptionListFullText();
        auto assumption = std::make_shared<repAssumption>();
        const QString error = assumption->LoadXML(child, app);
        if (!error.isEmpty())
            return error;
        read.push_back(assumption);
    }
    // Reached only when every child was read, so an error above leaves the list as it was.
    m_items.insert(m_items.end(), read.begin(), read.end());
    return QString();
}

QDomElement clsAssumptionList::SaveXML(QDomDocument& doc) const
{
    QDomElement list = doc.createElement(QStringLiteral("DefaultAssumptions"));
    for (const auto& item : m_items) {
        if (item)
            list.appendChild(item->SaveXML(doc));
    }
    return list;
}

} // namespace korrin
