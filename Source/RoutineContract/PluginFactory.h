// Writing a plug-in's factory. A plug-in lists its creatable classes with
// the interfaces each implements:
//
//   extern "C" KORRIN_PLUGIN_EXPORT void* KorrinCreateObject(
//       const char* className, const char* interfaceId, int* result)
//   {
//       using korrin::contract::Creatable;
//       return korrin::contract::CreateObject(className, interfaceId, result,
//           Creatable<MyApp, IUserApp>{"clsUserApp"},
//           Creatable<MyFuncs, IFunctionLib>{"clsFuncs"});
//   }
#pragma once

#include "ContractTypes.h"

#include <cstring>
#include <memory>

namespace korrin::contract {

template <class Impl, class... Interfaces>
struct Creatable {
    const char* className;

    // The object as the interface `interfaceId`, or nullptr with *result set.
    void* create(const char* interfaceId, int* result) const noexcept
    {
        void* out = nullptr;
        try {
            bool implemented = ((std::strcmp(interfaceId, Interfaces::kInterfaceId) == 0) || ...);
            if (!implemented) {
                *result = kFactoryNoInterface;
                return nullptr;
            }
            auto object = std::make_unique<Impl>();
            ((out == nullptr && std::strcmp(interfaceId, Interfaces::kInterfaceId) == 0
                  ? (out = static_cast<Interfaces*>(object.get()), true)
                  : false),
             ...);
            object.release();
            *result = kFactoryCreated;
        } catch (...) {
            *result = kFactoryFailed;
            return nullptr;
        }
        return out;
    }
};

template <class... Entries>
void* CreateObject(const char* className, const char* interfaceId, int* result,
                   const Entries&... entries) noexcept
{
    int dummy = 0;
    if (result == nullptr)
        result = &dummy;
    *result = kFactoryUnknownClass;
    if (className == nullptr || interfaceId == nullptr)
        return nullptr;
    void* out = nullptr;
    bool found = false;
    ((!found && std::strcmp(className, entries.className) == 0
          ? (found = true, out = entries.create(interfaceId, result), true)
          : false),
     ...);
    return out;
}

} // namespace korrin::contract
