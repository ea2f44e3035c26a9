// The library's factory: TwoWayToggle.ctlSwitch2.
#include "ControlObject.h"
#include "PluginFactory.h"
#include "ctlSwitch2.h"

// Makes ctlSwitch2 creatable under that class name: CreateObject gets one entry, a ControlObject
// around the widget, offered as IPanelControl. C linkage keeps the exported name unmangled.
extern "C" KORRIN_PLUGIN_EXPORT void* KorrinCreateObject(const char* className,
                                                         const char* interfaceId, int* result)
{
    using korrin::contract::Creatable;
    using korrin::control::ControlObject;
    return korrin::contract::CreateObject(className, interfaceId, result,
                                          Creatable<ControlObject<twowaytoggle::ctlSwitch2>, IPanelControl>{"ctlSwitch2"});
}
