// A model checker's answer, read as the SMV drivers read it, against the
// tests' full application with every property used by the model: the
// trace is cut from any configuration and from the current one, the
// simulation script is written from it, and the initial configuration is
// taken from it. The trace keeps to its slots and step count, a script
// written holds one step per step of the trace, and every value of the
// initial configuration is one of its property's enumeration values.
#include "FakeTranslation.h"
#include "FuzzSupport.h"

#include "application/repConfigObject.h"
#include "application/repConfigProperty.h"
#include "application/repConfiguration.h"
#include "application/repProperty.h"
#include "application/repType.h"
#include "modelcheck/utlCMUUtils.h"
#include "modelcheck/utlSimulation.h"

#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

using korrin::utlSimulation;

[[noreturn]] void fail(const char* what, int detail)
{
    std::fprintf(stderr, "%s (%d)\n", what, detail);
    std::abort();
}

void checkTrace(const utlSimulation::Trace& trace, int steps, bool random)
{
    if (steps < utlSimulation::kNoVerdict || steps > utlSimulation::kMaxSteps)
        fail("the trace reader gave a number of steps out of range", steps);
    if (!random && !trace[0].isEmpty())
        fail("the start of the trace is filled from the current configuration", steps);
    const int lastSlot = steps < 0 ? -1 : steps;
    for (int slot = std::max(lastSlot + 1, 1); slot <= utlSimulation::kMaxSteps; ++slot) {
        if (!trace[static_cast<size_t>(slot)].isEmpty())
            fail("a slot beyond the steps is filled", slot);
    }
    if (steps < 0 && !trace[0].isEmpty())
        fail("the start is filled without steps", steps);
}

void checkScript(const QString& path, int steps)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail("the written script cannot be read", steps);
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    if (lines.count(QStringLiteral("step(X);")) != steps)
        fail("the script does not hold one step per step of the trace", steps);
}

void checkConfiguration(const korrin::repConfiguration& configuration)
{
    for (int i = 1; i <= configuration.ObjConfigs(); ++i) {
        const auto object = configuration.ObjConfig(i);
        for (int j = 1; j <= object->PropConfigs(); ++j) {
            const auto value = object->PropConfig(j);
            const auto type = value->AppProperty()->AppType();
            bool known = false;
            for (int v = 1; type && v <= type->Values(); ++v)
                known = known || type->Value(v) == value->Value();
            if (!known)
                fail("the initial configuration holds a value outside its enumeration", j);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    korrin::fuzz::Init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    using namespace korrin;
    fuzz::InputScope scope;
    fuzz::LoadDescription();
    const QString path = fuzz::WriteInput(data, size, QStringLiteral("Run.txt"));
    const QString script = fuzz::WriteText(QString(), QStringLiteral("simulate.pf"));
    auto translation = std::make_shared<test::FakeTranslation>();
    translation->allUsed = true;
    for (const bool random : {false, true}) {
        utlSimulation simulation;
        utlSimulation::Trace trace;
        const int steps = simulation.CreateTraceFromFile(trace, path, random, *translation);
        checkTrace(trace, steps, random);
        if (steps < 0)
            continue;
        const QString error = simulation.BuildSimulationProof(
            script, trace, steps, {QStringLiteral("Changed_x_s"), QStringLiteral("Changed_x_r"),
                                   QStringLiteral("_Tick_ID0003_ID0003_s")});
        if (error.isEmpty())
            checkScript(script, steps);
    }
    utlCMUUtils utils(translation);
    if (const auto configuration = utils.CreateInitialConfigurationFromFile(path))
        checkConfiguration(*configuration);
    return 0;
}
