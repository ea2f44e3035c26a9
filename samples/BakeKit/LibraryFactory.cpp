// Written by RoutineComposer, which writes this file anew each time it
// generates the library's code.
// The factory of the function library BakeKitLib: one creatable class,
// clsFuncs, as IFunctionLib (registered name BakeKitLib.clsFuncs).
#include "PluginFactory.h"
#include "clsFuncs.h"

extern "C" KORRIN_PLUGIN_EXPORT void* KorrinCreateObject(const char* className,
	const char* interfaceId, int* result)
{
	using korrin::contract::Creatable;
	return korrin::contract::CreateObject(className, interfaceId, result,
		Creatable<BakeKitLib::clsFuncs, IFunctionLib>{"clsFuncs"});
}
