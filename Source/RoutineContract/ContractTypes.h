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

// The version of one contract library ("AppContract" 25.0): each interface
// lists, as kContracts, the versions of the contracts a plug-in that
// implements it is bound to.
struct ContractVersion {
    const char* library;
    int major;
    int minor;
};

// Every plug-in tells the versions of the contracts it was built against:
// each contract header exports, from every plug-in that includes it, a
// function with C linkage named this prefix followed by the contract's
// library name (KorrinContractVersion_AppContract) that gives the version
// the header declared. The loader reads it before it creates any object
// and refuses a plug-in built against another version, whose members would
// stand in other places than the program calls them. A plug-in gets the
// function from the headers alone; nothing in its code names it. Each
// header's function is emitted from every file that includes it (merged at
// link time), kept although nothing calls it, and exported whatever the
// plug-in's default visibility. The contract libraries define
// KORRIN_CONTRACT_LIBRARY and so export none: a plug-in without a function
// of its own must not be answered by theirs.
inline constexpr const char* kContractVersionSymbolPrefix = "KorrinContractVersion_";
using ContractVersionFunction = void (*)(int* major, int* minor);

} // namespace korrin::contract
