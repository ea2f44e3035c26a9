// One GUI object of the panel: its number and name as Korrin shows it, the
// control of the form it is bound to (by the control's name and array
// index), its kind, its layout and its properties (at most 100).
//
// It stays the tool's own rather than the program's repGUIObject: it is
// bound to a control of the Qt Designer form, not to a running panel, and
// its GUI_Object element carries the generated code's ENG elements in the
// description's own order. Its properties are the program's property with
// those fields added (repProperty).
#pragma once

#include "application/AppItemList.h"
#include "application/MemberNumbers.h"

#include <QString>

#include <memory>

class QDomDocument;
class QDomElement;

namespace korrin {
class clsLayout;
}

namespace korrin::panelcomposer {

class DesignForm;
struct FormControl;
class repApplication;
class repProperty;

// Codes of repGUIObject::Kind().
namespace gui_kind {
inline constexpr int kIn = 2;
inline constexpr int kOut = 3;
inline constexpr int kInOut = 4;
} // namespace gui_kind

class repGUIObject {
public:
    static constexpr int kMaxProperties = 100;

    repGUIObject();
    ~repGUIObject();

    // The object's number; 0 while none was given.
    int ID() const { return m_id; }
    void SetID(int v) { m_id = v; }
    // The number as text, as lookups by ID compare it.
    QString IDText() const { return QString::number(m_id); }
    QString Name() const { return m_name; }
    void SetName(const QString& v) { m_name = v; }
    // strName is the object's name as Korrin's objects call it.
    QString strName() const { return m_name; }
    void SetstrName(const QString& v) { m_name = v; }
    // The bound control's name and array index (-1 outside any array).
    QString EngName() const { return m_engName; }
    void SetEngName(const QString& v) { m_engName = v; }
    int EngCtrlIndx() const { return m_engCtrlIndx; }
    void SetEngCtrlIndx(int v) { m_engCtrlIndx = v; }
    bool ExportsLayout() const { return m_exportsLayout; }
    void SetExportsLayout(bool v) { m_exportsLayout = v; }
    // 2 input, 3 output, 4 input and output.
    int Kind() const { return m_kind; }
    void SetKind(int v) { m_kind = v; }
    // The bound control of the open form; null when the form has none of
    // that name and index.
    std::shared_ptr<const FormControl> VBControl() const { return m_control; }
    void SetVBControl(const std::shared_ptr<const FormControl>& control) { m_control = control; }
    // The control's rectangle in twips; made (all zero) on first use.
    std::shared_ptr<clsLayout> Layout();
    void SetLayout(const std::shared_ptr<clsLayout>& layout) { m_layout = layout; }

    // Appends a property; refused with a warning when the object holds
    // kMaxProperties.
    bool AddProperty(const std::shared_ptr<repProperty>& property);
    // Whether a property can be added; warns as AddProperty does when not.
    bool CanAddProperty() const;
    // Removes the first property whose number is that of `property`.
    void DeleteProperty(const repProperty& property);
    // Removes the property at position 1..Properties().
    void RemovePropertyAt(int position);
    int Properties() const { return m_properties.Count(); }
    // The highest property number the object has given, its deleted
    // properties' included: a new property is numbered above it, so that a
    // chart that named a property gone never names the newcomer. The
    // description keeps it where it is above the properties' numbers.
    const korrin::MembersGiven& NumbersGiven() const { return m_given; }
    std::shared_ptr<repProperty> AppProperty(int position) const { return m_properties.Item(position); }
    // The last property with that number; null when none has it.
    std::shared_ptr<repProperty> GetPropertyByID(int id) const;
    // Why a property numbered `id` and named `name` cannot stand beside the
    // object's properties other than `besides`: another holds that number
    // (Korrin finds a property by it) or that name (the generated code
    // does); empty when none does.
    QString PropertyClash(int id, const QString& name, const repProperty* besides) const;
    // The same for the name alone.
    QString PropertyNameClash(const QString& name, const repProperty* besides) const;

    // A new "GUI_Object" element. An element of a control array (index
    // above 0) is written with the properties of the array's element 0
    // when the model holds it, else with its own. A property without a type
    // cannot be written: then the element is null and `error` names it.
    QDomElement SaveXML(QDomDocument& doc, const repApplication& app, QString& error);
    // Reads a "GUI_Object" element, its properties' types from `app`, and
    // binds it to its control on `form` (none without a form). Returns an
    // error text, empty on success.
    QString LoadXML(const QDomElement& element, const repApplication& app, const DesignForm* form);

    // The kind's text in the file: "GUI_In", "GUI_Out", "GUI_InOut", or
    // the empty text for any other code.
    static QString KindText(int kind);

private:
    int m_id = 0;
    int m_engCtrlIndx = 0;
    QString m_name;
    QString m_engName;
    bool m_exportsLayout = false;
    int m_kind = gui_kind::kIn;
    std::shared_ptr<const FormControl> m_control;
    std::shared_ptr<clsLayout> m_layout;
    AppItemList<repProperty> m_properties{kMaxProperties};
    korrin::MembersGiven m_given;
};

} // namespace korrin::panelcomposer
