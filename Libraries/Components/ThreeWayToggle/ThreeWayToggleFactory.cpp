// The library's factory: ThreeWayToggle.ctlSwitch3.
#include "ControlObject.h"
#include "PluginFactory.h"
#include "ctlSwitch3.h"

// Hands out ctlSwitch3, wrapped in ControlObject, as an IPanelControl through the shared
// CreateObject. C linkage keeps the exported name unmangled, so the entry point can be found by
// name.
extern "C" KORRIN_PLUGIN_EXPORT void* KorrinCreateObject(const char* className,
                                                         const char* interfaceId, int* result)
{
    using korrin::contract::Creatable;
    using korrin::control::ControlObject;
    return korrin::contract::CreateObject(className, interfaceId, result,
                                          Creatable<ControlObject<threewaytoggle::ctlSwitch3>, IPanelControl>{"ctlSwitch3"});
}
