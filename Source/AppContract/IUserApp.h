// The contract every GUI application plug-in implements: the program shows,
// drives and queries the application's panel through it. Members stand in
// the contract's fixed order.
#pragma once

#include "ContractTypes.h"
#include "IKorrin.h"

#include <string>

class IUserApp {
public:
    static constexpr const char* kLibraryName = "AppContract";
    static constexpr const char* kLibraryId = "5D9A2EAD-6558-11D4-AAFF-B2D194BDFF0B";
    static constexpr int kVersionMajor = 25;
    static constexpr int kVersionMinor = 0;
    static constexpr const char* kInterfaceName = "_IUserApp";
    static constexpr const char* kInterfaceId = "F7468E91-DCF5-43F1-BDC8-32AE458E6447";
    static constexpr const char* kClassId = "5D9A2EAF-6558-11D4-AAFF-B2D194BDFF0B";
    // The class name a GUI application registers its object under.
    static constexpr const char* kAppClassName = "clsUserApp";
    // A GUI application implements this contract and calls the host's.
    static constexpr korrin::contract::ContractVersion kContracts[] = {
        {kLibraryName, kVersionMajor, kVersionMinor},
        {IKorrin::kLibraryName, IKorrin::kVersionMajor, IKorrin::kVersionMinor}};

    using Integer = korrin::contract::Integer;
    using Status = korrin::contract::Status;

    virtual ~IUserApp() = default;

    virtual Status HideGUI() = 0;
    virtual Status ShowGUI() = 0;
    // Applies one of the application's implemented functions (see CallText.h);
    // "Not implemented" for a name it does not know.
    virtual Status ApplyFunction(std::string& XMLFuncData, std::string& result) = 0;
    // The path of the application-description file.
    virtual Status AppDataXMLFile(std::string& result) = 0;
    // While on, left clicks on panel objects are reported as ObjectClicked.
    virtual Status SetInfoMode(bool value) = 0;
    virtual Status SetGUIObject(Integer& ObjID, Integer& PropID, std::string& sValue) = 0;
    virtual Status GetGUIValue(Integer& ObjID, Integer& PropID, std::string& result) = 0;
    // Hands the host object the application reports on; it stays valid for
    // the life of the application object.
    virtual Status SetKorrin(IKorrin* host) = 0;
    virtual Status HighlightObject(Integer& ObjID) = 0;
    virtual Status ClearObject(Integer& ObjID) = 0;
    // Screen position of the object's upper-left corner, in twips.
    virtual Status GetObjectPosition(Integer& ObjID, Integer& Left, Integer& Top) = 0;
    // The object's rectangle on the panel, in twips.
    virtual Status GetObjectLayout(Integer& ObjID, Integer& Left, Integer& Top, Integer& Width,
                                   Integer& Height) = 0;
    virtual Status TerminateGUI() = 0;
};

// The creatable default class of the contract: procedures return at once and
// every text result is empty.
class IUserAppDefault : public IUserApp {
public:
    Status HideGUI() override;
    Status ShowGUI() override;
    Status ApplyFunction(std::string& XMLFuncData, std::string& result) override;
    Status AppDataXMLFile(std::string& result) override;
    Status SetInfoMode(bool value) override;
    Status SetGUIObject(Integer& ObjID, Integer& PropID, std::string& sValue) override;
    Status GetGUIValue(Integer& ObjID, Integer& PropID, std::string& result) override;
    Status SetKorrin(IKorrin* host) override;
    Status HighlightObject(Integer& ObjID) override;
    Status ClearObject(Integer& ObjID) override;
    Status GetObjectPosition(Integer& ObjID, Integer& Left, Integer& Top) override;
    Status GetObjectLayout(Integer& ObjID, Integer& Left, Integer& Top, Integer& Width,
                           Integer& Height) override;
    Status TerminateGUI() override;
};

#if !defined(KORRIN_CONTRACT_LIBRARY)
// The version of this contract the plug-in was built against (ContractTypes.h).
extern "C" KORRIN_PLUGIN_EXPORT __attribute__((used)) inline void KorrinContractVersion_AppContract(int* major,
                                                                                        int* minor) noexcept
{
    *major = IUserApp::kVersionMajor;
    *minor = IUserApp::kVersionMinor;
}
#endif
