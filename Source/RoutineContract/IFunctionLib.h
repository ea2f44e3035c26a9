// The contract of a function library: the program hands it one call text
// (see CallText.h) and takes the returned text as the function's value.
#pragma once

#include "ContractTypes.h"

#include <string>

class IFunctionLib {
public:
    static constexpr const char* kLibraryName = "RoutineContract";
    static constexpr const char* kLibraryId = "B1A067A0-1FD1-4B80-8751-F1D8853A8AFC";
    static constexpr int kVersionMajor = 1;
    static constexpr int kVersionMinor = 0;
    static constexpr const char* kInterfaceName = "_IFunctionLib";
    static constexpr const char* kInterfaceId = "97AC1028-F615-40A1-B79E-801B9CE9F73F";
    static constexpr const char* kClassId = "9D2CD893-9B7A-430F-A60D-90F7D252314F";
    static constexpr korrin::contract::ContractVersion kContracts[] = {{kLibraryName, kVersionMajor, kVersionMinor}};

    virtual ~IFunctionLib() = default;

    // Applies the function named in the call text and returns its value as
    // text; "Not implemented" for a name the library does not know.
    virtual korrin::contract::Status ApplyFunction(std::string& XMLFuncData, std::string& result) = 0;
};

// The creatable default class of the contract: answers the empty text.
class IFunctionLibDefault : public IFunctionLib {
public:
    korrin::contract::Status ApplyFunction(std::string& XMLFuncData, std::string& result) override;
};

#if !defined(KORRIN_CONTRACT_LIBRARY)
// The version of this contract the plug-in was built against (ContractTypes.h).
extern "C" KORRIN_PLUGIN_EXPORT __attribute__((used)) inline void KorrinContractVersion_RoutineContract(int* major,
                                                                                        int* minor) noexcept
{
    *major = IFunctionLib::kVersionMajor;
    *minor = IFunctionLib::kVersionMinor;
}
#endif
