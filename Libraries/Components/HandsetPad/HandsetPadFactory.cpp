// The library's factory: HandsetPad.Phone.
#include "ControlObject.h"
#include "Phone.h"
#include "PluginFactory.h"

// The class name must match "Phone", the only entry given to CreateObject; the ControlObject
// behind it gives up deleting the widget once that has a parent.
extern "C" KORRIN_PLUGIN_EXPORT void* KorrinCreateObject(const char* className,
                                                         const char* interfaceId, int* result)
{
    using korrin::contract::Creatable;
    using korrin::control::ControlObject;
    return korrin::contract::CreateObject(className, interfaceId, result,
                                          Creatable<ControlObject<handsetpad::Phone>, IPanelControl>{"Phone"});
}
