/*
 * Holds one GUI object of the description: its link to a control of the form, its numbered and
 * named properties, and its layout. Reading collects faults in one reader and returns the first
 * text to the caller, then looks up the control, whose absence is left for the caller to judge.
 * Saving writes the object's own fields, but an element of a control array may take its properties
 * from element 0. Property numbers are noted as properties come and go, and that record is written
 * and read with the object.
 */
#include "PanelComposer/repGUIObject.h"

#include "PanelComposer/ComposerTitle.h"
#include "PanelComposer/DefineProperty.h"
#include "PanelComposer/DescriptionValues.h"
#include "PanelComposer/DesignForm.h"
#include "PanelComposer/repApplication.h"
#include "PanelComposer/repProperty.h"

#include "PromptService.h"
#include "XmlUtil.h"
#include "application/XmlItemReader.h"
#include "application/clsLayout.h"

#include <QDomDocument>

#include <algorithm>

namespace korrin::panelcomposer {

repGUIObject::repGUIObject() = default;
repGUIObject::~repGUIObject() = default;

// Made on first use and kept, so later calls return the same layout and the result is never null.
// SaveXML relies on this to write a layout even when none was set before.
std::shared_ptr<clsLayout> repGUIObject::Layout()
{
    if (!m_layout)
        m_layout = std::make_shared<clsLayout>();
    return m_layout;
}

// More than a question: on a full list it shows the warning itself, so a caller need not add a
// message of its own.
bool repGUIObject::CanAddProperty() const
{
    if (!m_properties.IsFull())
        return true;
    Prompts::Warning(QStringLiteral("A GUI object holds at most %1 properties.").arg(kMaxProperties) + kLineBreak
                         + QStringLiteral("No property can be added to %1.").arg(m_name),
                     kComposerTitle);
    return false;
}

// The room test comes first and may warn, even for a null property. Clashing numbers or names are
// not looked for here; PropertyClash is the test for that.
bool repGUIObject::AddProperty(const std::shared_ptr<repProperty>& property)
{
    if (!CanAddProperty() || !property || !m_properties.Add(property))
        return false;
    m_given.Note(true, property->ID());
    return true;
}

// Goes by number, so of two properties that share one the first is removed. When there is no
// match, position 0 is passed on, at which nothing is noted.
void repGUIObject::DeleteProperty(const repProperty& property)
{
    const int id = property.ID();
    RemovePropertyAt(m_properties.FirstIndex([id](const repProperty& p) { return p.ID() == id; }));
}

void repGUIObject::RemovePropertyAt(int position)
{
    // The number is noted before the removal, while the property can still be reached through its
    // position. A position without a property gives null and leaves the record alone.
    if (const auto property = m_properties.Item(position))
        m_given.NoteDeleted(true, property->ID());
    m_properties.RemoveAt(position);
}

std::shared_ptr<repProperty> repGUIObject::GetPropertyByID(int id) const
{
    return m_properties.FindLast([id](const repProperty& p) { return p.ID() == id; });
}

// The texts are the ones LoadXML compares with, so a change here must be made there too; otherwise
// a saved kind would read back as the default.
QString repGUIObject::KindText(int kind)
{
    switch (kind) {
    case gui_kind::kIn:
        return QStringLiteral("GUI_In");
    case gui_kind::kOut:
        return QStringLiteral("GUI_Out");
    case gui_kind::kInOut:
        return QStringLiteral("GUI_InOut");
    default:
        return QString();
    }
}

// Not const, since Layout may create the layout on the way. A null element means failure, with
// `error` naming the property at fault.
QDomElement repGUIObject::SaveXML(QDomDocument& doc, const repApplication& app, QString& error)
{
    QDomElement e = doc.createElement(QStringLiteral("GUI_Object"));
    xml::AppendText(doc, e, QStringLiteral("Name"), m_name);
    xml::AppendText(doc, e, QStringLiteral("ENGName"), m_engName);
    xml::AppendNumber(doc, e, QStringLiteral("EngCtrlIndx"), m_engCtrlIndx);
    xml::AppendNumber(doc, e, QStringLiteral("ID"), m_id);
    xml::AppendText(doc, e, QStringLiteral("Kind"), KindText(m_kind));
    xml::AppendBool(doc, e, QStringLiteral("ENGExportsLayout"), m_exportsLayout);
    e.appendChild(Layout()->SaveXML(doc));

    // The elements of a control array after the first take the properties
    // of element 0; without one in the model they keep their own.
    const repGUIObject* owner = this;
    // With Lamp(0) in the model, Lamp(2) is written with its own name, ID and layout but the
    // properties of Lamp(0), whatever it holds itself. Index 0 and the -1 of a plain control skip
    // the search.
    if (m_engCtrlIndx > 0) {
        if (const auto lead = DefineProperty::GetArrayLeadObject(app, *this))
            owner = lead.get();
    }
    QDomElement properties = doc.createElement(QStringLiteral("Properties"));
    for (int i = 1; i <= owner->Properties(); ++i) {
        const auto property = owner->AppProperty(i);
        const QDomElement p = property->SaveXML(doc);
        if (p.isNull()) {
            // Names the object that really holds the property, so for an array element the user is
            // sent to element 0, where the type has to be set.
            error = QStringLiteral("The property %1.%2 has no type.").arg(owner->m_name, property->Name());
            return QDomElement();
        }
        properties.appendChild(p);
    }
    e.appendChild(properties);
    int held = 0;
    // Taken from the same owner as the properties written above, so that the record of given
    // numbers fits them; without properties it stays 0.
    for (int i = 1; i <= owner->Properties(); ++i)
        held = std::max(held, owner->AppProperty(i)->ID());
    owner->m_given.Append(doc, e, held, 0);
    return e;
}

// The number is tested first, so a property that clashes in both is reported by its ID. Pass the
// property being edited as `besides`, or null for one not yet in the list.
QString repGUIObject::PropertyClash(int id, const QString& name, const repProperty* besides) const
{
    for (int i = 1; i <= m_properties.Count(); ++i) {
        const repProperty& other = *m_properties.Item(i);
        if (&other != besides && other.ID() == id)
            return QStringLiteral("the property ID %1 is held by the property \"%2\" too.").arg(id).arg(other.Name());
    }
    return PropertyNameClash(name, besides);
}

QString repGUIObject::PropertyNameClash(const QString& name, const repProperty* besides) const
{
    for (int i = 1; i <= m_properties.Count(); ++i) {
        const repProperty& other = *m_properties.Item(i);
        if (&other != besides && other.Name() == name)
            return QStringLiteral("the property name \"%1\" is held by another property too.").arg(name);
    }
    return QString();
}

// Fields are filled as they are read, so after an error the object is only partly set and should
// be dropped. LoadFromXML does so by returning before it adds the object.
QString repGUIObject::LoadXML(const QDomElement& element, const repApplication& app, const DesignForm* form)
{
    // Every element is optional; each value is the first descendant of its
    // name, so an object without a Name of its own takes its first
    // property's.
    XmlItemReader r(element, QStringLiteral("GUI_Object"));
    m_name = r.OptText(QStringLiteral("Name")).value_or(QString());
    m_engName = r.OptText(QStringLiteral("ENGName")).value_or(QString());
    // A missing index becomes -1, which stands for a control outside any array; 0 would mean the
    // first element of one.
    m_engCtrlIndx = OptInteger16(r, QStringLiteral("EngCtrlIndx")).value_or(-1);
    m_id = OptInteger16(r, QStringLiteral("ID")).value_or(0);
    const QString kind = r.OptText(QStringLiteral("Kind")).value_or(QString());
    // A missing or unknown kind is no error and counts as input, so "GUI_In" needs no test of its
    // own.
    m_kind = kind == QLatin1String("GUI_Out")     ? gui_kind::kOut
             : kind == QLatin1String("GUI_InOut") ? gui_kind::kInOut
                                                  : gui_kind::kIn;
    m_exportsLayout = r.OptBool(QStringLiteral("ENGExportsLayout")).value_or(false);
    if (!r.Ok())
        return r.Error();
    // The layout is not read: saving takes it from the form each time.
    const QDomElement properties = r.Child(QStringLiteral("Properties"));
    int index = 0;
    for (const QDomElement& child : xml::ChildElements(properties)) {
        ++index;
        // Adds to the list directly instead of through AddProperty, so that a full list becomes an
        // error text for the file and not a warning box.
        if (m_properties.IsFull()) {
            r.Fail(QStringLiteral("it holds more than %1 properties.").arg(kMaxProperties));
            break;
        }
        auto property = std::make_shared<repProperty>();
        const QString error = property->LoadXML(child, app);
        if (!error.isEmpty()) {
            r.FailNested(QStringLiteral("Properties"), index, error);
            break;
        }
        // Korrin finds a property by its ID, the generated code by its name.
        if (const QString held = PropertyClash(property->ID(), property->Name(), nullptr); !held.isEmpty()) {
            r.FailNested(QStringLiteral("Properties"), index, held);
            break;
        }
        m_properties.Add(property);
        m_given.Note(true, property->ID());
    }
    m_given.Read(element);
    // Looked up by name and index together, as the elements of a control array share the name. A
    // null result is not reported here: LoadFromXML sees it, warns and leaves the object out.
    m_control = form ? form->GetControlByNameAndIndex(m_engName, m_engCtrlIndx) : nullptr;
    return r.Error();
}

} // namespace korrin::panelcomposer
