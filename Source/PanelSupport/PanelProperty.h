// One property of a panel object as the program reads and sets it by number:
// a pair of accessors over a property of the control (a caption, a state) or
// over a value the form keeps (a store).
#pragma once

#include "PanelConversion.h"

#include <QString>

#include <functional>

class QAbstractButton;
class QLabel;
class QObject;

namespace korrin::panel {

struct PanelProperty {
    // The current value as text.
    std::function<QString()> get;
    // Takes a value from the program; throws PanelError when the value does
    // not fit the property, leaving the property as it was.
    std::function<void(const QString&)> set;

    // An update hook of a store: called with True after the store was set
    // (show it on the panel), with False before it is read (refresh it from
    // the panel).
    using UpdateHook = std::function<void(bool direction)>;

    // A text kept by the form.
    static PanelProperty TextStore(QString* store, UpdateHook hook = {});
    // A 64-bit floating-point number kept by the form, crossing as a number
    // text (NumberText.h of the contracts); a text that is not a number is
    // refused and the store keeps its value.
    static PanelProperty NumberStore(double* store, UpdateHook hook = {});
    // The caption of a button or of a label.
    static PanelProperty ButtonCaption(QAbstractButton* button);
    static PanelProperty LabelCaption(QLabel* label);
    // The property `name` of the control, reached through Qt's property
    // system (a Q_PROPERTY of its class), read through the conversion
    // `toString` and written through `fromString` (PanelConversion.h). A
    // name the control's class does not declare fails every read and write.
    static PanelProperty Mapped(QObject* control, const char* name, Conversion toString, Conversion fromString);
};

} // namespace korrin::panel
