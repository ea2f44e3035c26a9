// The library's factory: HeatGauge.ctlThermometer.
#include "ControlObject.h"
#include "PluginFactory.h"
#include "ctlThermometer.h"

// Creates the thermometer by name: CreateObject receives one entry, "ctlThermometer", and the
// ControlObject it names holds the widget and deletes it unless a parent has taken it over.
extern "C" KORRIN_PLUGIN_EXPORT void* KorrinCreateObject(const char* className,
                                                         const char* interfaceId, int* result)
{
    using korrin::contract::Creatable;
    using korrin::control::ControlObject;
    return korrin::contract::CreateObject(className, interfaceId, result,
                                          Creatable<ControlObject<heatgauge::ctlThermometer>, IPanelControl>{"ctlThermometer"});
}
