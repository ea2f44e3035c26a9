// A function library that tells the version of RoutineContract it was built
// against as every plug-in does, but answers oddly for AppContract, the
// contract of GUI applications. Which answer is a compile definition:
//   KORRIN_TEST_APP_VERSION_THROWS   its version function throws;
//   KORRIN_TEST_APP_VERSION_AS_DATA  the version's name is exported as data
//                                    (two integers), not as a function;
//   KORRIN_TEST_APP_CONTRACT_MAJOR/MINOR  it tells that version.
// Its only class, clsFuncs, is a function library answering "odd"; it
// counts the calls of its factory (OddVersionFactoryCalls), so a test sees
// that the loader refused it without creating anything.
#include "IFunctionLib.h"
#include "PluginFactory.h"

#include <stdexcept>
#include <string>

#if defined(KORRIN_TEST_APP_VERSION_THROWS)
extern "C" KORRIN_PLUGIN_EXPORT void KorrinContractVersion_AppContract(int*, int*)
{
    throw std::runtime_error("no version");
}
#elif defined(KORRIN_TEST_APP_VERSION_AS_DATA)
extern "C" {
KORRIN_PLUGIN_EXPORT int KorrinContractVersion_AppContract[2] = {25, 0};
}
#elif defined(KORRIN_TEST_APP_CONTRACT_MAJOR)
extern "C" KORRIN_PLUGIN_EXPORT void KorrinContractVersion_AppContract(int* major, int* minor) noexcept
{
    *major = KORRIN_TEST_APP_CONTRACT_MAJOR;
    *minor = KORRIN_TEST_APP_CONTRACT_MINOR;
}
#endif

namespace oddversion {

int factoryCalls = 0;

class clsFuncs : public IFunctionLib {
public:
    korrin::contract::Status ApplyFunction(std::string&, std::string& result) override
    {
        result = "odd";
        return korrin::contract::Status::Ok;
    }
};

} // namespace oddversion

extern "C" KORRIN_PLUGIN_EXPORT int OddVersionFactoryCalls()
{
    return oddversion::factoryCalls;
}

extern "C" KORRIN_PLUGIN_EXPORT void* KorrinCreateObject(const char* className, const char* interfaceId, int* result)
{
    using korrin::contract::Creatable;
    ++oddversion::factoryCalls;
    return korrin::contract::CreateObject(className, interfaceId, result,
                                          Creatable<oddversion::clsFuncs, IFunctionLib>{"clsFuncs"});
}
