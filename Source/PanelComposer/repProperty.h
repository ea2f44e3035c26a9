// One property of a GUI object of the description being composed: what
// Korrin needs of it (name, number, type, prefix, flags, whom a change
// affects) and how the panel's generated code reaches its control (the
// public fields and the update event).
#pragma once

#include "application/PropertyAffects.h"

#include <QString>

#include <memory>

class QDomDocument;
class QDomElement;

namespace korrin {
class repType;
}

namespace korrin::panelcomposer {

class repApplication;

// Codes of repProperty::Affects(): the program's own.
namespace affected = korrin::affects;

class repProperty {
public:
    // "Standard property": the generated code reads and writes the control
    // property strMapsTo directly.
    bool bIsStandard = false;
    // "Based on a GUI property": the property belongs to the panel itself.
    bool bIsOriginal = true;
    // The control property a standard property maps to.
    QString strMapsTo;
    // The conversions between the control property's value and its text.
    QString strConversionToString;
    QString strConversionFromString;

    // The control's event that signals a change of the property (Click,
    // Change, ...); empty when no change is reported.
    QString VBUpdateProperty() const { return m_updateProperty; }
    void SetVBUpdateProperty(const QString& v) { m_updateProperty = v; }
    int ID() const { return m_id; }
    void SetID(int v) { m_id = v; }
    QString Name() const { return m_name; }
    void SetName(const QString& v) { m_name = v; }
    bool IsDefault() const { return m_isDefault; }
    void SetIsDefault(bool v) { m_isDefault = v; }
    bool IsSynchronous() const { return m_isSynchronous; }
    void SetIsSynchronous(bool v) { m_isSynchronous = v; }
    bool InOnly() const { return m_inOnly; }
    void SetInOnly(bool v) { m_inOnly = v; }
    // One of the model's types, or none.
    std::shared_ptr<repType> AppType() const { return m_type; }
    void SetAppType(const std::shared_ptr<repType>& type) { m_type = type; }
    QString Prefix() const { return m_prefix; }
    void SetPrefix(const QString& v) { m_prefix = v; }
    bool CanBeChangedExternally() const { return m_canBeChangedExternally; }
    void SetCanBeChangedExternally(bool v) { m_canBeChangedExternally = v; }
    int Affects() const { return m_affects; }
    void SetAffects(int v) { m_affects = v; }

    // A new "Property" element; a null element when the property has no
    // type, which a description cannot name.
    QDomElement SaveXML(QDomDocument& doc) const;
    // Reads a "Property" element; its type is looked up by name in `app`.
    // Returns an error text, empty on success.
    QString LoadXML(const QDomElement& element, const repApplication& app);

    // "Env" 3, "Self" 2, any other text 1 (User).
    static int String2AffectedObject(const QString& text);
    // 1 "User", 2 "Self", 3 "Env", anything else the empty text.
    static QString AffectObj2String(int code);

private:
    QString m_updateProperty;
    int m_id = 0;
    QString m_name;
    bool m_isDefault = false;
    bool m_isSynchronous = false;
    bool m_inOnly = false;
    std::shared_ptr<repType> m_type;
    QString m_prefix;
    bool m_canBeChangedExternally = false;
    int m_affects = affected::kUnset;
};

} // namespace korrin::panelcomposer
