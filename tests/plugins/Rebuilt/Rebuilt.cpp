// A function library as its author builds it again and again. What it does
// is a compile definition:
//   KORRIN_TEST_BUILD "text"          its function answers "<text> plug-in, "
//                                     and what the helper library it links
//                                     (librebuilthelper) answers;
//   KORRIN_TEST_NEEDS_STARTUP_HELPER  its function answers what the helper
//                                     library it links (libstartuphelper)
//                                     answers;
//   KORRIN_TEST_WRITES_BESIDE         its function writes "Written.txt"
//                                     beside the path the system gives for
//                                     it (dladdr) and answers that path.
// Its only class is clsFuncs.
#include "IFunctionLib.h"
#include "PluginFactory.h"

#include <string>

#if defined(KORRIN_TEST_WRITES_BESIDE)
#include <dlfcn.h>

#include <fstream>
#endif

#if defined(KORRIN_TEST_BUILD)
extern "C" const char* korrin_rebuilt_helper_answer();
#endif
#if defined(KORRIN_TEST_NEEDS_STARTUP_HELPER)
extern "C" const char* korrin_startup_helper_answer();
#endif

namespace rebuilt {

#if defined(KORRIN_TEST_WRITES_BESIDE)
// The path of this library as the system tells it.
std::string ownPath()
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<const void*>(&ownPath), &info) == 0 || !info.dli_fname)
        return {};
    return info.dli_fname;
}
#endif

class clsFuncs : public IFunctionLib {
public:
    korrin::contract::Status ApplyFunction(std::string&, std::string& result) override
    {
#if defined(KORRIN_TEST_WRITES_BESIDE)
        result = ownPath();
        const std::string folder = result.substr(0, result.rfind('/'));
        std::ofstream(folder + "/Written.txt") << "written beside " << result << '\n';
#elif defined(KORRIN_TEST_BUILD)
        result = std::string(KORRIN_TEST_BUILD) + " plug-in, " + korrin_rebuilt_helper_answer();
#elif defined(KORRIN_TEST_NEEDS_STARTUP_HELPER)
        result = korrin_startup_helper_answer();
#endif
        return korrin::contract::Status::Ok;
    }
};

} // namespace rebuilt

extern "C" KORRIN_PLUGIN_EXPORT void* KorrinCreateObject(const char* className, const char* interfaceId, int* result)
{
    using korrin::contract::Creatable;
    return korrin::contract::CreateObject(className, interfaceId, result,
                                          Creatable<rebuilt::clsFuncs, IFunctionLib>{"clsFuncs"});
}
