// A GUI object of the loaded GUI application's panel: ID "ID" followed by
// 1000 + its number in the description, kind 2 for "GUI_In" and 0 otherwise.
// The model keeps a value per property for what the application does not
// hold (properties the user added, and while the GUI binding overrides it).
#pragma once

#include "application/repAppObjectBase.h"

namespace korrin {

class repGUIObject : public repAppObjectBase {
public:
    repGUIObject();
    ~repGUIObject() override;

    // IAppObject
    void SetKind(int kind) override { m_kind = kind; }
    int Kind() const override { return m_kind; }
    bool IsOriginal() const override { return true; }

    // Resets every value to its type's initial value (an Enum's first value,
    // a Range's minimum, else empty).
    void RefreshPropertyValues();

    // Reads a "GUI_Object" element; its types and class are looked up in
    // `app`. Returns an error text, empty on success.
    QString LoadXML(const QDomElement& element, repApplication& app);
    // The object's additions for the extension file, or a null element when
    // it has none and neither is nor was read as external.
    QDomElement SaveXML(QDomDocument& doc) const;

private:
    int m_kind = app_kind::kGuiObject;
    // The external flag as the element read gave it.
    bool m_describedExternal = false;
    // The member numbers given as the element read gave them.
    MembersGiven m_described;
};

} // namespace korrin
