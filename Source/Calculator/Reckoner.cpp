// The plug-in's factory: Reckoner.clsUserApp.
#include "IUserApp.h"
#include "PluginFactory.h"
#include "clsUserApp.h"

// C linkage keeps the exported symbol free of C++ name mangling, so it can be looked up as plain
// KorrinCreateObject; renaming it breaks that lookup.
extern "C" KORRIN_PLUGIN_EXPORT void* KorrinCreateObject(const char* className,
                                                         const char* interfaceId, int* result)
{
    using korrin::contract::Creatable;
    return korrin::contract::CreateObject(className, interfaceId, result,
                                          Creatable<reckoner::clsUserApp, IUserApp>{"clsUserApp"});
}
