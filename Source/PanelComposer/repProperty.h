// One property of a GUI object of the description being composed: the
// program's property (korrin::repProperty: name, number, type, prefix,
// flags, whom a change affects) with how the panel's generated code reaches
// its control (the public fields and the update event).
//
// The description's Property element is its own: the same values as the
// program's element in another order, "Original" for the program's
// "IsOriginal", no group elements, and the ENG elements of the generated
// code after them, so this class reads and writes it itself.
#pragma once

#include "application/PropertyAffects.h"
#include "application/repProperty.h"

#include <QString>

#include <memory>

class QDomDocument;
class QDomElement;

namespace korrin::panelcomposer {

class repApplication;

// Codes of repProperty::Affects(): the program's own.
namespace affected = korrin::affects;

class repProperty : public korrin::repProperty {
public:
    // "Based on a GUI property" (IsOriginal): the property belongs to the
    // panel itself, as a new one does.
    repProperty() { SetIsOriginal(true); }

    // "Standard property": the generated code reads and writes the control
    // property strMapsTo directly.
    bool bIsStandard = false;
    // The control property a standard property maps to.
    QString strMapsTo;
    // The conversions between the control property's value and its text.
    QString strConversionToString;
    QString strConversionFromString;

    // The control's event that signals a change of the property (Click,
    // Change, ...); empty when no change is reported.
    QString VBUpdateProperty() const { return m_updateProperty; }
    void SetVBUpdateProperty(const QString& v) { m_updateProperty = v; }

    // A new "Property" element of the description; a null element when the
    // property has no type, which a description cannot name.
    QDomElement SaveXML(QDomDocument& doc) const;
    // Reads a "Property" element of the description; its type is looked up
    // by name in `app`. Returns an error text, empty on success.
    QString LoadXML(const QDomElement& element, const repApplication& app);

private:
    QString m_updateProperty;
};

} // namespace korrin::panelcomposer
