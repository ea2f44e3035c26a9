// The interface a panel control's factory answers: the control created by
// its registered name ("TwoWayToggle.ctlSwitch2") as a widget. Panels link
// their controls directly; the factory serves whoever creates a control by
// name. The caller owns the object; deleting it deletes the widget unless
// the widget has been given a parent, which then owns it.
#pragma once

#include "ContractTypes.h"

class QWidget;

// Marks the control classes a control library exports.
#if defined(_WIN32)
#define KORRIN_CONTROL_EXPORT __declspec(dllexport)
#else
#define KORRIN_CONTROL_EXPORT __attribute__((visibility("default")))
#endif

class IPanelControl {
public:
    static constexpr const char* kInterfaceName = "_IPanelControl";
    static constexpr const char* kInterfaceId = "0B7C4D52-3E1A-4F6B-9D2E-7A51C3F08E44";

    virtual ~IPanelControl() = default;
    // The control's widget, never null.
    virtual QWidget* Widget() = 0;
};
