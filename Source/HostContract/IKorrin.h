// The contract the program implements and hands to a GUI application, on
// which the application reports every user action on its panel.
#pragma once

#include "ContractTypes.h"

#include <string>

class IKorrin {
public:
    static constexpr const char* kLibraryName = "HostContract";
    static constexpr const char* kLibraryId = "5D9A2EB7-6558-11D4-AAFF-B2D194BDFF0B";
    static constexpr int kVersionMajor = 15;
    static constexpr int kVersionMinor = 0;
    static constexpr const char* kInterfaceName = "_IKorrin";
    static constexpr const char* kInterfaceId = "FFED4964-DF82-49F7-9797-A4C195E1604F";
    static constexpr const char* kClassId = "5D9A2EB9-6558-11D4-AAFF-B2D194BDFF0B";

    virtual ~IKorrin() = default;

    // A left click on object ObjID while info mode is on.
    virtual korrin::contract::Status ObjectClicked(korrin::contract::Integer ObjID) = 0;
    // Property PropID of object ObjID changed to strValue through the user.
    virtual korrin::contract::Status ObjectChanged(korrin::contract::Integer ObjID,
                                                   korrin::contract::Integer& PropID,
                                                   std::string& strValue) = 0;
    // A right click on object ObjID.
    virtual korrin::contract::Status ObjectRightClicked(korrin::contract::Integer ObjID) = 0;
};

// The creatable default class of the contract: every member returns at once.
class IKorrinDefault : public IKorrin {
public:
    korrin::contract::Status ObjectClicked(korrin::contract::Integer ObjID) override;
    korrin::contract::Status ObjectChanged(korrin::contract::Integer ObjID,
                                           korrin::contract::Integer& PropID,
                                           std::string& strValue) override;
    korrin::contract::Status ObjectRightClicked(korrin::contract::Integer ObjID) override;
};

#if !defined(KORRIN_CONTRACT_LIBRARY)
// The version of this contract the plug-in was built against (ContractTypes.h).
extern "C" KORRIN_PLUGIN_EXPORT __attribute__((used)) inline void KorrinContractVersion_HostContract(int* major,
                                                                                        int* minor) noexcept
{
    *major = IKorrin::kVersionMajor;
    *minor = IKorrin::kVersionMinor;
}
#endif
