// The library's factory: EntryBox.UserControl1.
#include "ControlObject.h"
#include "PluginFactory.h"
#include "UserControl1.h"

// Passes the request to the shared CreateObject with a single entry that ties "UserControl1" to a
// ControlObject, which creates the widget and deletes it only while it has no parent.
extern "C" KORRIN_PLUGIN_EXPORT void* KorrinCreateObject(const char* className,
                                                         const char* interfaceId, int* result)
{
    using korrin::contract::Creatable;
    using korrin::control::ControlObject;
    return korrin::contract::CreateObject(className, interfaceId, result,
                                          Creatable<ControlObject<entrybox::UserControl1>, IPanelControl>{"UserControl1"});
}
