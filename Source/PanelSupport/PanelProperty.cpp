/*
 * Builds the accessor pairs through which a panel property is read and set as text. Each factory
 * returns a getter and a setter as lambdas that carry what they need: a pointer to the form's
 * store with its hook, or a guarded pointer to the control. Number stores and mapped properties
 * convert on the way and throw PanelError when that fails, while texts and captions pass through
 * unchanged.
 */
#include "PanelProperty.h"

#include "NumberText.h"
#include "PanelError.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMetaProperty>
#include <QPointer>

#include <optional>
#include <string>
#include <utility>

namespace korrin::panel {

// Both accessors keep the bare pointer, so the store must outlive the property.
PanelProperty PanelProperty::TextStore(QString* store, UpdateHook hook)
{
    return {[store, hook] {
                // The hook runs before the read because it may bring the store up to date from the
                // panel.
                if (hook)
                    hook(false);
                return *store;
            },
            [store, hook](const QString& value) {
                *store = value;
                if (hook)
                    hook(true);
            }};
}

PanelProperty PanelProperty::NumberStore(double* store, UpdateHook hook)
{
    return {[store, hook] {
                if (hook)
                    hook(false);
                const std::optional<std::string> text = korrin::contract::FormatNumber(*store);
                if (!text)
                    throw PanelError("The value is not a finite number");
                return QString::fromStdString(*text);
            },
            [store, hook](const QString& value) {
                // Parsed into a local first, so a refused text throws before the store is touched
                // or the hook is called.
                const std::optional<double> number = korrin::contract::ParseNumber(value.toStdString());
                if (!number)
                    throw PanelError("\"" + value.toStdString() + "\" is not a number");
                *store = *number;
                if (hook)
                    hook(true);
            }};
}

PanelProperty PanelProperty::ButtonCaption(QAbstractButton* button)
{
    // The guard turns null when the button is destroyed; a read then gives an empty text and a
    // write does nothing, where Mapped throws.
    QPointer<QAbstractButton> guarded(button);
    return {[guarded] { return guarded ? guarded->text() : QString(); },
            [guarded](const QString& value) {
                if (guarded)
                    guarded->setText(value);
            }};
}

PanelProperty PanelProperty::LabelCaption(QLabel* label)
{
    // Captions are shown as they are written, never read as markup.
    if (label)
        label->setTextFormat(Qt::PlainText);
    QPointer<QLabel> guarded(label);
    return {[guarded] { return guarded ? guarded->text() : QString(); },
            [guarded](const QString& value) {
                if (guarded)
                    guarded->setText(value);
            }};
}

namespace {

// The control's declared property `name`; throws PanelError when the
// control is gone or its class declares no such property.
QMetaProperty declaredProperty(const QObject* control, const QByteArray& name)
{
    if (!control)
        throw PanelError("The control of property \"" + name.toStdString() + "\" is gone");
    const QMetaObject* meta = control->metaObject();
    const int index = meta->indexOfProperty(name.constData());
    if (index < 0)
        throw PanelError("The control " + control->objectName().toStdString() + " has no property \""
                         + name.toStdString() + "\"");
    return meta->property(index);
}

} // namespace

PanelProperty PanelProperty::Mapped(QObject* control, const char* name, Conversion toString, Conversion fromString)
{
    QPointer<QObject> guarded(control);
    // The name is copied, so the caller's text need not outlive the property. It is looked up at
    // each read and write, not here, so a wrong name shows only on use.
    const QByteArray property(name);
    return {[guarded, property, toString] {
                const QMetaProperty meta = declaredProperty(guarded, property);
                return TextFromValue(meta.read(guarded), toString);
            },
            [guarded, property, fromString](const QString& value) {
                const QMetaProperty meta = declaredProperty(guarded, property);
                // A read-only property is refused before the text is converted, and ends in the
                // same error as a value that write turns down.
                if (!meta.isWritable() || !meta.write(guarded, ValueFromText(value, fromString, meta.metaType())))
                    throw PanelError("The property \"" + property.toStdString() + "\" of the control "
                                     + guarded->objectName().toStdString() + " refuses \"" + value.toStdString()
                                     + "\"");
            }};
}

} // namespace korrin::panel
