/*
 * Holds the one set of object map answers, which starts as the do-nothing set.
 */
#include "ObjectMapHooks.h"

namespace korrin {

namespace {

ObjectMapHooks noObjectMap()
{
    ObjectMapHooks hooks;
    hooks.MapUpdated = [] {};
    hooks.ObjectPosition = [](const repInternalObject&, int& top, int& left) {
        top = 0;
        left = 0;
    };
    hooks.ConnectRightClicks = [](QObject*, ObjectMapHooks::RightClickHandler) { return QMetaObject::Connection(); };
    return hooks;
}

ObjectMapHooks& installedObjectMapHooks()
{
    // Built at the first call. Reset assigns into this same object, so references from Get() stay
    // valid.
    static ObjectMapHooks hooks = noObjectMap();
    return hooks;
}

} // namespace

ObjectMapHooks& ObjectMapHooks::Get()
{
    return installedObjectMapHooks();
}

void ObjectMapHooks::Reset()
{
    installedObjectMapHooks() = noObjectMap();
}

} // namespace korrin
