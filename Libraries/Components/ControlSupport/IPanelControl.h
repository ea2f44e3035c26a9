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
    static constexpr const char* kLibraryName = "ControlSupport";
    static constexpr int kVersionMajor = 1;
    static constexpr int kVersionMinor = 0;
    static constexpr const char* kInterfaceName = "_IPanelControl";
    static constexpr const char* kInterfaceId = "0B7C4D52-3E1A-4F6B-9D2E-7A51C3F08E44";
    static constexpr korrin::contract::ContractVersion kContracts[] = {{kLibraryName, kVersionMajor, kVersionMinor}};

    virtual ~IPanelControl() = default;
    // The control's widget, never null.
    virtual QWidget* Widget() = 0;
};

#if !defined(KORRIN_CONTRACT_LIBRARY)
// The version of this contract the plug-in was built against (ContractTypes.h).
extern "C" KORRIN_PLUGIN_EXPORT __attribute__((used)) inline void KorrinContractVersion_ControlSupport(int* major,
                                                                                        int* minor) noexcept
{
    *major = IPanelControl::kVersionMajor;
    *minor = IPanelControl::kVersionMinor;
}
#endif
