/*
 * Builds a fixed list of the properties that the translation says the model uses, then answers
 * lookups by exact model name from that list. The constructor does all the asking; Named and Holds
 * only scan what it stored.
 */
#include "clsModelProperties.h"

#include "ISMVTranslation.h"
#include "application/IAppObject.h"
#include "application/repConfigObject.h"
#include "application/repConfigProperty.h"
#include "application/repConfiguration.h"
#include "application/repProperty.h"

#include <algorithm>

namespace korrin {

clsModelProperties::clsModelProperties(const repConfiguration& configuration, const ISMVTranslation& translation)
{
    for (int i = 1; i <= configuration.ObjConfigs(); ++i) {
        const std::shared_ptr<repConfigObject> objConfig = configuration.ObjConfig(i);
        const std::shared_ptr<IAppObject> object = objConfig->AppObject();
        if (!object)
            continue;
        for (int j = 1; j <= objConfig->PropConfigs(); ++j) {
            const std::shared_ptr<repProperty> property = objConfig->PropConfig(j)->AppProperty();
            // The null test has to come first, because the translation is handed the property by
            // reference.
            if (!property || !translation.PropUsedInSpec(*object, *property))
                continue;
            m_entries.push_back({object, property, translation.GetNameProperty(*property, object->strName())});
        }
    }
}

// Several entries may share a model name, and all of them are returned. The pointers lead into
// m_entries, so they must not outlive this object.
std::vector<const clsModelProperties::Entry*> clsModelProperties::Named(const QString& name) const
{
    std::vector<const Entry*> found;
    for (const Entry& entry : m_entries) {
        if (entry.modelName == name)
            found.push_back(&entry);
    }
    return found;
}

bool clsModelProperties::Holds(const QString& name) const
{
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&name](const Entry& entry) { return entry.modelName == name; });
}

} // namespace korrin
