// One recorded value of a configuration: a property of the entry's object
// and its value as text. In a condition configuration the value is the
// comparison operator followed by the right-hand side (">=30").
//
// The property is a reference into the application model, not owned. An
// entry read from a file whose property the object does not have keeps the
// number it was stored with, so that saving writes it back unchanged; such
// an entry has no AppProperty and is skipped wherever a value is moved.
#pragma once

#include <QString>

#include <memory>

class QDomDocument;
class QDomElement;

namespace korrin {

class IAppObject;
class repProperty;

class repConfigProperty {
public:
    repConfigProperty();
    ~repConfigProperty();

    // Number of the entry within its object entry; set when it is added.
    int ID() const { return m_id; }
    void SetID(int v) { m_id = v; }
    QString Value() const { return m_value; }
    void SetValue(const QString& v) { m_value = v; }
    std::shared_ptr<repProperty> AppProperty() const { return m_property; }
    void SetAppProperty(const std::shared_ptr<repProperty>& property);
    // The number of the property that the entry names: the property's ID,
    // or the number read from the file when the object has no such property.
    int PropID() const;

    // The property's name, " = " and the value.
    QString Label() const;

    // Reads a "PropertyConfig" element; `object` (may be null) is the object
    // whose property the entry names. Returns an error text, empty on
    // success (the ID and PropID must be whole numbers).
    QString LoadXML(const QDomElement& element, const IAppObject* object);
    QDomElement SaveXML(QDomDocument& doc) const;
    // Binds the entry to `object`'s property of its number, as reading it
    // binds it: without one it holds the number only.
    void BindTo(const IAppObject* object);

    // A copy sharing the property reference.
    std::shared_ptr<repConfigProperty> Clone() const;

private:
    int m_id = 0;
    QString m_value;
    std::shared_ptr<repProperty> m_property;
    int m_propID = 0;
};

} // namespace korrin
