// The recorded values of one application object within a configuration: up
// to 100 property entries (1-based, in the order they were added), each
// numbered by AddPropConfig.
//
// The object is a reference into the application model (a GUI object, an
// internal object or a fixed object), not owned. An entry read from a file
// whose object the application does not have keeps the repository ID it was
// stored with, so that saving writes it back; it has no AppObject and is
// skipped wherever values are moved or shown.
#pragma once

#include "application/AppItemList.h"

#include <QString>

#include <memory>

class QDomDocument;
class QDomElement;

namespace korrin {

class IAppObject;
class repApplication;
class repConfigProperty;
class repProperty;

class repConfigObject {
public:
    static constexpr int kMaxPropConfigs = 100;

    repConfigObject();
    ~repConfigObject();

    // Number of the entry within its configuration; set when it is added.
    int ID() const { return m_id; }
    void SetID(int v) { m_id = v; }
    int PropConfigs() const { return m_props.Count(); }
    // The entry at 1..PropConfigs(); nullptr outside.
    std::shared_ptr<repConfigProperty> PropConfig(int index) const { return m_props.Item(index); }
    std::shared_ptr<IAppObject> AppObject() const { return m_object; }
    void SetAppObject(const std::shared_ptr<IAppObject>& object);
    // The repository ID of the object: its ID, or the ID read from the file
    // when the application has no such object.
    QString ObjID() const;

    // Numbers the entry NextPropConfigID and appends it. Refused with a
    // warning, answering false, when the entry already holds 100 values.
    bool AddPropConfig(const std::shared_ptr<repConfigProperty>& entry);
    // One above the largest entry number; 1 when there is none.
    int NextPropConfigID() const;
    // Removes the first entry with the same number; nothing when none has it.
    void DeletePropConfig(const repConfigProperty& entry);
    void ClearObjConf();
    // The first entry of the property with the same number; nullptr when none.
    std::shared_ptr<repConfigProperty> GetPropConfig(const repProperty& property) const;

    // Reads an "ObjectConfig" element, looking its object up in `app`.
    // Returns an error text, empty on success.
    QString LoadXML(const QDomElement& element, const repApplication& app);
    QDomElement SaveXML(QDomDocument& doc) const;
    // Binds what it names to `app`'s items by owner and number, as reading
    // it from a file binds them: what `app` lacks is held by its number only.
    void BindTo(const repApplication& app);

    // A copy whose property entries are copies too, numbered 1, 2, 3 ...
    std::shared_ptr<repConfigObject> Clone() const;

private:
    int m_id = 0;
    std::shared_ptr<IAppObject> m_object;
    QString m_objID;
    AppItemList<repConfigProperty> m_props{kMaxPropConfigs};
};

} // namespace korrin
