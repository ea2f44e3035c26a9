// The properties of a configuration that the model holds, each with its
// object and its name in the model, in the configuration's order. The
// counter-example readers look a line's variable up here by exact name, so
// "oven_ModeSetting = Low" never counts for oven_Mode.
//
// The translation is asked once per property when the list is built, not
// once per line of the answer.
#pragma once

#include <QString>

#include <memory>
#include <vector>

namespace korrin {

class IAppObject;
class ISMVTranslation;
class repConfiguration;
class repProperty;

class clsModelProperties {
public:
    struct Entry {
        std::shared_ptr<IAppObject> object;
        std::shared_ptr<repProperty> property;
        QString modelName;
    };

    // Every entry of the configuration whose object and property resolve
    // and whose property the model uses.
    clsModelProperties(const repConfiguration& configuration, const ISMVTranslation& translation);

    // The entries whose model name is `name`, in configuration order.
    std::vector<const Entry*> Named(const QString& name) const;
    bool Holds(const QString& name) const;

private:
    std::vector<Entry> m_entries;
};

} // namespace korrin
