// The jump starts of a specification: up to 20 configurations (1-based, in
// the order they were added), written as the element "InitConfigurations"
// of the specification file. The specification owns one list.
#pragma once

#include "application/AppItemList.h"

#include <QString>

#include <memory>

class QDomDocument;
class QDomElement;

namespace korrin {

class repApplication;
class repConfiguration;
class utlConfigHandler;

class repInitConfigurations {
public:
    static constexpr int kMaxInitConfs = 20;

    repInitConfigurations();
    ~repInitConfigurations();

    // Appends; refused with a warning, answering false, when the list holds
    // 20 already.
    bool AddInitConf(const std::shared_ptr<repConfiguration>& configuration);
    int InitConfs() const { return m_list.Count(); }
    // The configuration at 1..InitConfs(); nullptr outside.
    std::shared_ptr<repConfiguration> InitConf(int index) const { return m_list.Item(index); }
    // Removes the first configuration with the same ID; nothing when none has it.
    void DeleteInitConf(const repConfiguration& configuration);
    // The configuration with that ID (exact; the last match wins); nullptr when none.
    std::shared_ptr<repConfiguration> GetInitConfByID(const QString& id) const;
    void Clear() { m_list.Clear(); }
    void Swap(repInitConfigurations& other) noexcept { m_list.Swap(other.m_list); }

    // Reads the configurations of an "InitConfigurations" element, in
    // document order, and appends them. Returns an error text, empty on
    // success; on error the list is unchanged. Nothing is applied here:
    // the loader applies the AutoApply ones once the whole file has loaded
    // (ApplyAutoApply).
    QString LoadXML(const QDomElement& element, const repApplication& app);
    QDomElement SaveXML(QDomDocument& doc) const;

    // Applies every configuration marked AutoApply, in list order. Entries
    // that name no object or property of the application, or the User or
    // ENV, are skipped (utlConfigHandler::SetAppConfiguration).
    void ApplyAutoApply(utlConfigHandler& handler) const;

private:
    AppItemList<repConfiguration> m_list{kMaxInitConfs};
};

} // namespace korrin
