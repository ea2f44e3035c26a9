// A named record of property values of application objects, as text per
// object and property: up to 250 object entries (1-based, in the order they
// were added), each with up to 100 values. It serves as a jump start of the
// specification (with a repository ID of element type 4), as a snapshot of
// the application's state and as the configuration a condition describes
// (values are an operator followed by the right-hand side).
//
// The configuration owns its entries; the objects and properties they name
// belong to the application model. Entries may be shared with another
// configuration for a while (a snapshot's entries added to a jump start).
// Entry numbers are given by AddObjConfig/AddPropConfig, so they are
// renumbered 1, 2, 3 ... on every load and clone.
#pragma once

#include "WorkMark.h"
#include "application/AppItemList.h"

#include <QString>

#include <memory>

class QDomDocument;
class QDomElement;

namespace korrin {

class IAppObject;
class repApplication;
class repConfigObject;

class repConfiguration {
public:
    // 200 GUI objects and 50 internal objects: a snapshot of the whole
    // application always fits.
    static constexpr int kMaxObjects = 250;

    repConfiguration();
    ~repConfiguration();

    QString ID() const { return m_id; }
    void SetID(const QString& v) { m_id = v; }
    QString Name() const { return m_name; }
    void SetName(const QString& v)
    {
        m_name = v;
        MarkWorkChanged();
    }
    bool AutoApply() const { return m_autoApply; }
    void SetAutoApply(bool v) { m_autoApply = v; }
    int ObjConfigs() const { return m_objects.Count(); }
    // The entry at 1..ObjConfigs(); nullptr outside.
    std::shared_ptr<repConfigObject> ObjConfig(int index) const { return m_objects.Item(index); }
    static constexpr int MAXOBJECTS() { return kMaxObjects; }

    // Numbers the entry NextObjConfigID and appends it. Refused with a
    // warning, answering false, when the configuration holds 250 already.
    bool AddObjConfig(const std::shared_ptr<repConfigObject>& entry);
    // One above the largest entry number; 1 when there is none.
    int NextObjConfigID() const;
    // Removes the first entry with the same number (its values stay with
    // it); nothing when none has it.
    void DeleteObjConfig(const repConfigObject& entry);
    // Drops every entry and its values.
    void ClearConf();
    // The first entry whose object has the same repository ID (exact,
    // case-sensitive); nullptr when none.
    std::shared_ptr<repConfigObject> GetObjConfig(const IAppObject& object) const;
    std::shared_ptr<repConfigObject> GetObjConfig(const QString& objectID) const;

    // Reads a "Configuration" element, looking objects up in `app`.
    // Returns an error text, empty on success; on error the configuration
    // is to be dropped.
    QString LoadXML(const QDomElement& element, const repApplication& app);
    // Binds what it names to `app`'s items by owner and number, as reading
    // it from a file binds them: what `app` lacks is held by its number only.
    void BindTo(const repApplication& app);
    QDomElement SaveXML(QDomDocument& doc) const;

    // A copy with the same ID, name and flag whose entries are copies,
    // numbered afresh.
    std::shared_ptr<repConfiguration> Clone() const;

private:
    QString m_id;
    QString m_name;
    bool m_autoApply = false;
    AppItemList<repConfigObject> m_objects{kMaxObjects};
};

} // namespace korrin
