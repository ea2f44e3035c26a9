// Types shared by the three plug-in contracts.
//
// The contracts are plain C++ abstract classes. Every member returns a
// Status (a failed call is a value, never an exception that crosses a
// library boundary) and hands its result back through its last parameter.
// Integers that cross the contracts are 16-bit; texts are UTF-8.
#pragma once

#include <cstdint>

#if defined(_WIN32)
#define KORRIN_PLUGIN_EXPORT __declspec(dllexport)
#else
#define KORRIN_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

namespace korrin::contract {

using Integer = std::int16_t;

enum class Status : std::int32_t {
    Ok = 0,
    Failed = 1,
};

constexpr bool Succeeded(Status s) { return s == Status::Ok; }

// Every plug-in library exports one factory with C linkage under this name:
//
//   extern "C" KORRIN_PLUGIN_EXPORT void* KorrinCreateObject(
//       const char* className, const char* interfaceId, int* result);
//
// It creates an object of the class `className` and returns it as a pointer
// to the interface whose identifier is `interfaceId` (for example
// IUserApp::kInterfaceId), setting *result to a FactoryResult. The caller
// owns the object and deletes it through the interface's virtual destructor.
// The factory must not throw; PluginFactory.h writes it.
inline constexpr const char* kFactorySymbol = "KorrinCreateObject";
using FactoryFunction = void* (*)(const char* className, const char* interfaceId, int* result);

enum FactoryResult : int {
    kFactoryCreated = 0,
    kFactoryUnknownClass = 1,
    kFactoryNoInterface = 2,
    kFactoryFailed = 3, // the constructor failed
};

} // namespace korrin::contract
