// A function library whose start-up code does more than build its own data.
// What it does is a compile definition:
//   KORRIN_TEST_START_THROWS          a static initializer throws;
//   KORRIN_TEST_START_ABORTS          a static initializer ends the process;
//   KORRIN_TEST_START_REGISTERS_TYPE  a static initializer registers the
//                                     Qt meta type "startup::Registered",
//                                     whose default value holds kMark, and
//                                     its function answers the type's name
//                                     and the mark of a value the program's
//                                     meta type registry creates;
//   KORRIN_TEST_ROUTINE_CONTRACT_MAJOR/MINOR  it tells that version of
//                                     RoutineContract, not the program's.
// Its only class is clsFuncs.
#if defined(KORRIN_TEST_ROUTINE_CONTRACT_MAJOR)
#define KORRIN_CONTRACT_LIBRARY // no version function from the header
#endif
#include "IFunctionLib.h"
#include "PluginFactory.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

#if defined(KORRIN_TEST_START_REGISTERS_TYPE)
#include <QMetaType>
#endif

#if defined(KORRIN_TEST_ROUTINE_CONTRACT_MAJOR)
extern "C" KORRIN_PLUGIN_EXPORT void KorrinContractVersion_RoutineContract(int* major, int* minor) noexcept
{
    *major = KORRIN_TEST_ROUTINE_CONTRACT_MAJOR;
    *minor = KORRIN_TEST_ROUTINE_CONTRACT_MINOR;
}
#endif

namespace startup {

#if defined(KORRIN_TEST_START_THROWS)
int failToStart()
{
    throw std::runtime_error("the start-up went wrong");
}
const int started = failToStart();
#endif

#if defined(KORRIN_TEST_START_ABORTS)
int endTheProcess()
{
    std::abort();
}
const int started = endTheProcess();
#endif

#if defined(KORRIN_TEST_START_REGISTERS_TYPE)
constexpr int kMark = 2512;

struct Registered {
    int mark = kMark;
};

const int registeredType = qRegisterMetaType<Registered>();
#endif

class clsFuncs : public IFunctionLib {
public:
    korrin::contract::Status ApplyFunction(std::string&, std::string& result) override
    {
#if defined(KORRIN_TEST_START_REGISTERS_TYPE)
        const QMetaType type = QMetaType::fromName("startup::Registered");
        void* value = type.create();
        result = (QByteArray(type.name()) + ' ' + QByteArray::number(value ? static_cast<Registered*>(value)->mark : -1))
                     .toStdString();
        type.destroy(value);
#else
        result = "started";
#endif
        return korrin::contract::Status::Ok;
    }
};

} // namespace startup

extern "C" KORRIN_PLUGIN_EXPORT void* KorrinCreateObject(const char* className, const char* interfaceId, int* result)
{
    using korrin::contract::Creatable;
    return korrin::contract::CreateObject(className, interfaceId, result,
                                          Creatable<startup::clsFuncs, IFunctionLib>{"clsFuncs"});
}
