// A plug-in built against contracts other than the program's, as a panel
// or library built for another Korrin is: its GUI application implements
// the previous IUserApp, which had no GetObjectLayout (every later member
// stands one place earlier), its library an IFunctionLib of another
// version. The versions it tells are compile definitions:
// KORRIN_TEST_APP_CONTRACT_MAJOR/MINOR for AppContract and
// KORRIN_TEST_ROUTINE_CONTRACT_MAJOR/MINOR for RoutineContract; built
// without them it tells none, as a plug-in built before plug-ins told their
// versions. It counts the calls of its factory (PreviousContractFactoryCalls),
// so a test sees that the loader refused it without creating anything.
#include "IKorrin.h"
#include "PluginFactory.h"

#include <string>

// The previous contract of GUI applications: the same identifiers, one
// member fewer.
class IUserApp {
public:
    static constexpr const char* kInterfaceId = "F7468E91-DCF5-43F1-BDC8-32AE458E6447";

    using Integer = korrin::contract::Integer;
    using Status = korrin::contract::Status;

    virtual ~IUserApp() = default;
    virtual Status HideGUI() = 0;
    virtual Status ShowGUI() = 0;
    virtual Status ApplyFunction(std::string& XMLFuncData, std::string& result) = 0;
    virtual Status AppDataXMLFile(std::string& result) = 0;
    virtual Status SetInfoMode(bool value) = 0;
    virtual Status SetGUIObject(Integer& ObjID, Integer& PropID, std::string& sValue) = 0;
    virtual Status GetGUIValue(Integer& ObjID, Integer& PropID, std::string& result) = 0;
    virtual Status SetKorrin(IKorrin* host) = 0;
    virtual Status HighlightObject(Integer& ObjID) = 0;
    virtual Status ClearObject(Integer& ObjID) = 0;
    virtual Status GetObjectPosition(Integer& ObjID, Integer& Left, Integer& Top) = 0;
    virtual Status TerminateGUI() = 0;
};

class IFunctionLib {
public:
    static constexpr const char* kInterfaceId = "97AC1028-F615-40A1-B79E-801B9CE9F73F";

    virtual ~IFunctionLib() = default;
    virtual korrin::contract::Status ApplyFunction(std::string& XMLFuncData, std::string& result) = 0;
};

#if defined(KORRIN_TEST_APP_CONTRACT_MAJOR)
extern "C" KORRIN_PLUGIN_EXPORT void KorrinContractVersion_AppContract(int* major, int* minor) noexcept
{
    *major = KORRIN_TEST_APP_CONTRACT_MAJOR;
    *minor = KORRIN_TEST_APP_CONTRACT_MINOR;
}
extern "C" KORRIN_PLUGIN_EXPORT void KorrinContractVersion_RoutineContract(int* major, int* minor) noexcept
{
    *major = KORRIN_TEST_ROUTINE_CONTRACT_MAJOR;
    *minor = KORRIN_TEST_ROUTINE_CONTRACT_MINOR;
}
#endif

namespace previouscontract {

using korrin::contract::Integer;
using korrin::contract::Status;

int factoryCalls = 0;

class clsUserApp : public IUserApp {
public:
    Status HideGUI() override { return Status::Ok; }
    Status ShowGUI() override { return Status::Ok; }
    Status ApplyFunction(std::string&, std::string& result) override
    {
        result = "previous";
        return Status::Ok;
    }
    Status AppDataXMLFile(std::string& result) override
    {
        result = "PreviousContract.xml";
        return Status::Ok;
    }
    Status SetInfoMode(bool) override { return Status::Ok; }
    Status SetGUIObject(Integer&, Integer&, std::string&) override { return Status::Ok; }
    Status GetGUIValue(Integer&, Integer&, std::string& result) override
    {
        result.clear();
        return Status::Ok;
    }
    Status SetKorrin(IKorrin*) override { return Status::Ok; }
    Status HighlightObject(Integer&) override { return Status::Ok; }
    Status ClearObject(Integer&) override { return Status::Ok; }
    Status GetObjectPosition(Integer&, Integer&, Integer&) override { return Status::Ok; }
    Status TerminateGUI() override { return Status::Ok; }
};

class clsFuncs : public IFunctionLib {
public:
    Status ApplyFunction(std::string&, std::string& result) override
    {
        result = "previous";
        return Status::Ok;
    }
};

} // namespace previouscontract

extern "C" KORRIN_PLUGIN_EXPORT int PreviousContractFactoryCalls()
{
    return previouscontract::factoryCalls;
}

extern "C" KORRIN_PLUGIN_EXPORT void* KorrinCreateObject(const char* className, const char* interfaceId,
                                                         int* result)
{
    using korrin::contract::Creatable;
    ++previouscontract::factoryCalls;
    return korrin::contract::CreateObject(className, interfaceId, result,
                                          Creatable<previouscontract::clsUserApp, IUserApp>{"clsUserApp"},
                                          Creatable<previouscontract::clsFuncs, IFunctionLib>{"clsFuncs"});
}
