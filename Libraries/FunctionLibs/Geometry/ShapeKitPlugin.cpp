// The factory of the ShapeKit library: one creatable class, clsFuncs, as
// IFunctionLib (registered name ShapeKit.clsFuncs).
#include "PluginFactory.h"
#include "clsFuncs.h"

extern "C" KORRIN_PLUGIN_EXPORT void* KorrinCreateObject(const char* className,
                                                         const char* interfaceId, int* result)
{
    using korrin::contract::Creatable;
    return korrin::contract::CreateObject(className, interfaceId, result,
                                          Creatable<shapekit::clsFuncs, IFunctionLib>{"clsFuncs"});
}
