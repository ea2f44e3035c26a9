// Connects the element dialogs of chart editing to the program: the message
// properties dialog behind the message creator, the instance and instance
// location dialogs behind the chart windows' "Properties", and the
// symbolic-instance handler with its wizard
// and binding-section dialog behind the chart model's symbolic switch and
// play-out's binding.
#pragma once

class QWidget;

namespace korrin {

class ElementPropertiesUi {
public:
    // The dialogs are owned by `owner` (may be null).
    static void Install(QWidget* owner);
    static void Uninstall();
};

} // namespace korrin
