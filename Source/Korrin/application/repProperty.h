// One property of an application object: its number, name, type and the
// flags the rest of the system reads. A property holds no value; the objects
// and the GUI application hold the values. The type is shared with the
// application model. PanelComposer's properties are these too, with what
// its generated code needs added (panelcomposer::repProperty).
#pragma once

#include "WorkMark.h"
#include "application/PropertyAffects.h"
#include "application/TypeRefOf.h"
#include "application/ValueRouteChanges.h"

#include <QString>

#include <memory>

class QDomDocument;
class QDomElement;

namespace korrin {

class repType;

class repProperty {
public:
    int ID() const { return m_id; }
    // The number and IsOriginal decide where an object's value of the
    // property is read (ValueRouteChanges).
    void SetID(int v)
    {
        m_id = v;
        ValueRouteChanges::Note();
    }
    QString Name() const { return m_name; }
    void SetName(const QString& v)
    {
        m_name = v;
        MarkWorkChanged();
    }
    bool IsDefault() const { return m_isDefault; }
    void SetIsDefault(bool v) { m_isDefault = v; }
    bool InOnly() const { return m_inOnly; }
    void SetInOnly(bool v) { m_inOnly = v; }
    bool CanBeChangedExternally() const { return m_canBeChangedExternally; }
    void SetCanBeChangedExternally(bool v) { m_canBeChangedExternally = v; }
    std::shared_ptr<repType> AppType() const { return m_appType; }
    void SetAppType(const std::shared_ptr<repType>& v) { m_appType = v; }
    QString Prefix() const { return m_prefix; }
    void SetPrefix(const QString& v) { m_prefix = v; }
    int Affects() const { return m_affects; }
    void SetAffects(int v) { m_affects = v; }
    bool IsOriginal() const { return m_isOriginal; }
    void SetIsOriginal(bool v)
    {
        m_isOriginal = v;
        ValueRouteChanges::Note();
    }
    bool Synchronous() const { return m_synchronous; }
    void SetSynchronous(bool v) { m_synchronous = v; }
    int BasePropertyID() const { return m_basePropertyID; }
    void SetBasePropertyID(int v) { m_basePropertyID = v; }
    bool IsGroup() const { return m_isGroup; }
    void SetIsGroup(bool v) { m_isGroup = v; }
    int PropertyGroupID() const { return m_propertyGroupID; }
    void SetPropertyGroupID(int v) { m_propertyGroupID = v; }

    // Reads a "Property" element; its type is found by name with `lookup`
    // (the application's, with the warning for an unknown name), only once
    // the element has read without fault. Returns an error text, empty on
    // success; a property that failed to read is to be dropped.
    QString LoadXML(const QDomElement& element, const TypeLookupOf<repType>& lookup);
    QDomElement SaveXML(QDomDocument& doc) const;

    // "Env" gives 3, "Self" 2, any other text 1 (exact comparison).
    static int String2AffectedObject(const QString& text);
    // 1 "User", 2 "Self", 3 "Env", else the empty text.
    static QString AffectObj2String(int code);

    // Makes this a copy of `base` that records its origin; keeps its own ID.
    void InheritFromBase(const repProperty& base);
    // A copy of every field; the type object is shared, not copied.
    std::shared_ptr<repProperty> Clone() const;

private:
    int m_id = 0;
    QString m_name;
    std::shared_ptr<repType> m_appType;
    bool m_isDefault = false;
    bool m_inOnly = false;
    QString m_prefix;
    bool m_canBeChangedExternally = false;
    int m_affects = affects::kUnset;
    bool m_isOriginal = false;
    bool m_synchronous = false;
    int m_basePropertyID = 0;
    bool m_isGroup = false;
    int m_propertyGroupID = 0;
};

} // namespace korrin
