// The library's factory: FaucetGlyph.ctlTap.
#include "ControlObject.h"
#include "PluginFactory.h"
#include "ctlTap.h"

// Offers one class, "ctlTap", through CreateObject; its ControlObject wrapper throws from the
// constructor when no QApplication exists, because the widget could not be built without one.
extern "C" KORRIN_PLUGIN_EXPORT void* KorrinCreateObject(const char* className,
                                                         const char* interfaceId, int* result)
{
    using korrin::contract::Creatable;
    using korrin::control::ControlObject;
    return korrin::contract::CreateObject(className, interfaceId, result,
                                          Creatable<ControlObject<faucetglyph::ctlTap>, IPanelControl>{"ctlTap"});
}
