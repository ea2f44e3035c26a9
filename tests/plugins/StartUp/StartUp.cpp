// A function library whose start-up code does more than build its own data.
// What it does is a compile definition:
//   KORRIN_TEST_START_THROWS          a static initializer throws;
//   KORRIN_TEST_START_ABORTS          a static initializer ends the process;
//   KORRIN_TEST_START_EXITS           a static initializer calls exit(0);
//   KORRIN_TEST_START_QUICK_EXITS     a static initializer calls _exit(1);
//   KORRIN_TEST_START_HANGS           a static initializer never returns;
//   KORRIN_TEST_START_LOCKS           a static initializer creates the file
//                                     KORRIN_TEST_LOCK_FILE names and
//                                     throws when it is there already; a
//                                     static destructor removes it, as a
//                                     lock is taken for the life of a
//                                     process;
//   KORRIN_TEST_START_PINS            a static initializer makes a
//                                     thread-local object with a
//                                     destructor, which keeps the library
//                                     loaded when it is closed until its
//                                     thread ends;
//   KORRIN_TEST_START_THROWS_IN_PROGRAM  a static initializer throws in the
//                                     process whose number
//                                     KORRIN_TEST_PROGRAM_PID gives, and
//                                     only there;
//   KORRIN_TEST_CALLS_MISSING         its function calls a function that
//                                     nothing defines;
//   KORRIN_TEST_NEEDS_HELPER          its function answers what the helper
//                                     library it links (libprobehelper)
//                                     answers;
//   KORRIN_TEST_START_SWAPS           a static initializer renames the file
//                                     KORRIN_TEST_SWAP_SOURCE names to the
//                                     name KORRIN_TEST_SWAP_TARGET gives, as
//                                     a rebuild puts a new library in place;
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

#if defined(KORRIN_TEST_START_QUICK_EXITS) || defined(KORRIN_TEST_START_HANGS) || defined(KORRIN_TEST_START_LOCKS) \
    || defined(KORRIN_TEST_START_THROWS_IN_PROGRAM)
#include <fcntl.h>
#include <unistd.h>
#endif

#if defined(KORRIN_TEST_CALLS_MISSING)
extern "C" const char* korrin_test_missing_routine();
#endif
#if defined(KORRIN_TEST_NEEDS_HELPER)
extern "C" const char* korrin_probe_helper_answer();
#endif
#if defined(KORRIN_TEST_START_SWAPS)
#include <cstdio>
#endif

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

#if defined(KORRIN_TEST_START_EXITS)
int exitTheProgram()
{
    std::exit(0);
}
const int started = exitTheProgram();
#endif

#if defined(KORRIN_TEST_START_QUICK_EXITS)
int exitAtOnce()
{
    ::_exit(1);
}
const int started = exitAtOnce();
#endif

#if defined(KORRIN_TEST_START_HANGS)
int waitForEver()
{
    for (;;)
        ::pause();
}
const int started = waitForEver();
#endif

#if defined(KORRIN_TEST_START_LOCKS)
struct Lock {
    std::string file;
    Lock()
    {
        const char* name = std::getenv("KORRIN_TEST_LOCK_FILE");
        if (!name)
            return;
        const int fd = ::open(name, O_CREAT | O_EXCL | O_WRONLY, 0600);
        if (fd < 0)
            throw std::runtime_error("the lock is held");
        ::close(fd);
        file = name;
    }
    ~Lock()
    {
        if (!file.empty())
            ::unlink(file.c_str());
    }
};
const Lock lock;
#endif

#if defined(KORRIN_TEST_START_PINS)
struct Pinned {
    std::string text = "pinned";
    ~Pinned() { text.clear(); }
};
int pin()
{
    thread_local Pinned pinned;
    return static_cast<int>(pinned.text.size());
}
const int pinned = pin();
#endif

#if defined(KORRIN_TEST_START_THROWS_IN_PROGRAM)
int failInTheProgram()
{
    const char* program = std::getenv("KORRIN_TEST_PROGRAM_PID");
    if (program && std::atol(program) == static_cast<long>(::getpid()))
        throw std::runtime_error("the start-up went wrong in the program");
    return 0;
}
const int started = failInTheProgram();
#endif

#if defined(KORRIN_TEST_START_SWAPS)
int swapInANewBuild()
{
    const char* source = std::getenv("KORRIN_TEST_SWAP_SOURCE");
    const char* target = std::getenv("KORRIN_TEST_SWAP_TARGET");
    if (source && target)
        std::rename(source, target);
    return 0;
}
const int started = swapInANewBuild();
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
#elif defined(KORRIN_TEST_CALLS_MISSING)
        result = korrin_test_missing_routine();
#elif defined(KORRIN_TEST_NEEDS_HELPER)
        result = korrin_probe_helper_answer();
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
