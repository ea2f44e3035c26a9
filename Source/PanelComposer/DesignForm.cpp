/*
 * Turns a Qt Designer document into a flat list of controls whose Parent fields hold the tree.
 * FromDocument takes the form's own widget aside, then readChildren and readWidget call each other
 * down the document. An error text travels up unchanged through these calls, and FromDocument then
 * drops the half-built form, so a caller gets a whole form or null. Lookups and twips are worked
 * out on request from the stored list and its pixel rectangles.
 */
#include "PanelComposer/DesignForm.h"

#include "Twips.h"
#include "XmlUtil.h"

#include <QDomDocument>

#include <array>
#include <limits>
#include <optional>

namespace korrin::panelcomposer {

namespace {

const QString kWidget = QStringLiteral("widget");

// The text of a property's value element (<string>, <number>, ...), and
// that element's name.
std::pair<QString, QString> propertyValue(const QDomElement& property)
{
    // Only the first child element counts; a property without one gives two empty strings.
    const QDomElement value = property.firstChildElement();
    return {value.tagName(), value.text()};
}

// The four numbers of a <rect>: x, y, width, height, each within the
// bounds, sizes not negative.
std::optional<QRect> formRect(const QDomElement& property)
{
    const QDomElement rect = property.firstChildElement(QStringLiteral("rect"));
    if (rect.isNull())
        return std::nullopt;
    std::array<int, 4> v{};
    const char* names[] = {"x", "y", "width", "height"};
    for (std::size_t i = 0; i < v.size(); ++i) {
        const std::optional<int> n = xml::ParseInt(rect.firstChildElement(QLatin1String(names[i])).text());
        // Positions may be negative but sizes (i of 2 and 3) may not: x = -5 passes, while width =
        // -5 or any number of 100001 gives nullopt. One bad number drops the whole rectangle.
        if (!n || *n < -DesignForm::kMaxPixels || *n > DesignForm::kMaxPixels || (i >= 2 && *n < 0))
            return std::nullopt;
        v[i] = *n;
    }
    return QRect(v[0], v[1], v[2], v[3]);
}

// The properties the preview shows, by the value element they take.
bool shownProperty(const QString& name, const QString& valueKind)
{
    // Name and value element must both fit: a "value" held in a number element is shown, one held
    // in a double element is left out.
    if (name == QLatin1String("text") || name == QLatin1String("title"))
        return valueKind == QLatin1String("string");
    if (name == QLatin1String("checked"))
        return valueKind == QLatin1String("bool");
    if (name == QLatin1String("value") || name == QLatin1String("minimum") || name == QLatin1String("maximum"))
        return valueKind == QLatin1String("number");
    if (name == QLatin1String("orientation"))
        return valueKind == QLatin1String("enum");
    return false;
}

QVariant shownValue(const QString& valueKind, const QString& text)
{
    // Any text but "true" reads as false, and a number that cannot be parsed becomes 0. Unlike a
    // bad geometry, a bad value here does not fail the form. Strings and enums keep their text.
    if (valueKind == QLatin1String("bool"))
        return QVariant(text.trimmed() == QLatin1String("true"));
    if (valueKind == QLatin1String("number"))
        return QVariant(xml::ParseInt(text).value_or(0));
    return QVariant(text);
}

} // namespace

double FormControl::TwipsTop() const
{
    // At 15 twips per pixel, y = 10 gives 150, relative to the parent as Rect is.
    return PixelsToTwips(Rect.y());
}

double FormControl::TwipsLeft() const
{
    return PixelsToTwips(Rect.x());
}

double FormControl::TwipsWidth() const
{
    return PixelsToTwips(Rect.width());
}

double FormControl::TwipsHeight() const
{
    return PixelsToTwips(Rect.height());
}

QString FormControl::Caption() const
{
    // Index 0 is an array element too, so the lead of "sw" reads "sw(0)"; a negative index leaves
    // the bare name.
    return Index >= 0 ? QStringLiteral("%1(%2)").arg(Name, QString::number(Index)) : Name;
}

std::shared_ptr<const DesignForm> DesignForm::Read(const QString& path, QString& error)
{
    const xml::LoadResult loaded = xml::LoadFile(path, kFileLimit);
    if (!loaded.ok()) {
        error = loaded.error;
        return nullptr;
    }
    return FromDocument(loaded.document, error);
}

std::shared_ptr<const DesignForm> DesignForm::FromDocument(const QDomDocument& doc, QString& error)
{
    const QDomElement root = doc.documentElement();
    if (root.tagName() != QLatin1String("ui")) {
        error = QStringLiteral("It is not a Qt Designer form: its root element is \"%1\", not \"ui\".")
                    .arg(root.tagName());
        return nullptr;
    }
    const QDomElement formWidget = root.firstChildElement(kWidget);
    if (formWidget.isNull()) {
        error = QStringLiteral("The form holds no widget.");
        return nullptr;
    }
    auto form = std::make_shared<DesignForm>();
    form->m_formName = formWidget.attribute(QStringLiteral("name"));
    form->m_formClass = formWidget.attribute(QStringLiteral("class"));
    form->m_uiClassName = root.firstChildElement(QStringLiteral("class")).text().trimmed();
    for (QDomElement p = formWidget.firstChildElement(QStringLiteral("property")); !p.isNull();
         p = p.nextSiblingElement(QStringLiteral("property"))) {
        if (p.attribute(QStringLiteral("name")) != QLatin1String("geometry"))
            continue;
        // A form geometry that formRect refuses is passed over and leaves m_formSize as it was, at
        // first the invalid default of QSize; the same fault in a control fails the read.
        if (const std::optional<QRect> rect = formRect(p))
            form->m_formSize = rect->size();
    }
    // Parent -1 stands for the form, whose own widget is not in the list. On success this also
    // leaves error empty.
    error = form->readChildren(formWidget, -1);
    if (!error.isEmpty())
        return nullptr;
    return form;
}

// The widgets inside `container` (a widget, a layout or a layout's item),
// in document order, each followed by its own.
QString DesignForm::readChildren(const QDomElement& container, int parent)
{
    // Layouts and their items pass parent on unchanged, so a button in a layout inside the control
    // at position 0 gets Parent 0. Other elements, such as property or spacer, are passed over
    // with all they hold.
    for (QDomElement e = container.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        QString error;
        if (e.tagName() == kWidget)
            error = readWidget(e, parent);
        else if (e.tagName() == QLatin1String("layout") || e.tagName() == QLatin1String("item"))
            error = readChildren(e, parent);
        if (!error.isEmpty())
            return error;
    }
    return QString();
}

QString DesignForm::readWidget(const QDomElement& widget, int parent)
{
    auto control = std::make_shared<FormControl>();
    control->ClassName = widget.attribute(QStringLiteral("class"));
    control->ObjectName = widget.attribute(QStringLiteral("name"));
    control->Parent = parent;
    std::optional<QString> engName;
    std::optional<QString> engIndex;
    for (QDomElement p = widget.firstChildElement(QStringLiteral("property")); !p.isNull();
         p = p.nextSiblingElement(QStringLiteral("property"))) {
        const QString name = p.attribute(QStringLiteral("name"));
        const auto [valueKind, text] = propertyValue(p);
        if (name == QLatin1String("geometry")) {
            const std::optional<QRect> rect = formRect(p);
            if (!rect)
                return QStringLiteral("The control \"%1\" has a geometry that is not four whole numbers from %2 "
                                      "to %3 (sizes from 0).")
                    .arg(control->ObjectName)
                    .arg(-kMaxPixels)
                    .arg(kMaxPixels);
            control->Rect = *rect;
            control->HasGeometry = true;
        } else if (name == QLatin1String("engName")) {
            engName = text;
        } else if (name == QLatin1String("engIndex")) {
            engIndex = text;
        } else if (shownProperty(name, valueKind)) {
            control->Shown.emplace_back(name, shownValue(valueKind, text));
        }
    }
    // The object name stands unless both array properties are present; an engName or engIndex
    // alone has no effect.
    control->Name = control->ObjectName;
    if (engName && engIndex) {
        const std::optional<int> index = xml::ParseInt(*engIndex);
        // "sw" with "2" gives Name "sw" and Index 2, while "40000" or "-1" fails the whole form.
        if (!index || *index < 0 || *index > std::numeric_limits<qint16>::max())
            return QStringLiteral("The control \"%1\" has the engIndex \"%2\", which is not a whole number from 0 "
                                  "to 32767.")
                .arg(control->ObjectName, *engIndex);
        if (engName->isEmpty())
            return QStringLiteral("The control \"%1\" has an empty engName: an element of a control array needs "
                                  "the array's name.")
                .arg(control->ObjectName);
        control->Name = *engName;
        control->Index = *index;
    }
    // Pushed before its children are read, so its position is the size less one and parents
    // precede their children: a group at position 4 passes 4 on, and its first child lands at 5. A
    // position, unlike a pointer into the vector, stays valid as the list grows.
    m_controls.push_back(control);
    return readChildren(widget, static_cast<int>(m_controls.size()) - 1);
}

std::shared_ptr<const FormControl> DesignForm::GetControlByNameAndIndex(const QString& name, int index) const
{
    // When controls share a name and index, the first in document order wins. Index -1 finds only
    // controls outside arrays.
    for (const auto& control : m_controls)
        if (control->Name == name && control->Index == index)
            return control;
    return nullptr;
}

} // namespace korrin::panelcomposer
