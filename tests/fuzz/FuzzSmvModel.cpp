// The bundled checker's reader of models (korrin-smv): every input is either
// refused with a message or read, checked, answered and rendered for strict
// checkers, within small limits, and never crashes. A model too large for
// its limits is refused with a message as well, and every byte the reader,
// the encoding and the answer reserved in the table budget is given back.
#include "SmvAnswer.h"
#include "SmvBudget.h"
#include "SmvChecker.h"
#include "SmvStrict.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    using namespace korrin::smvcheck;
    static const std::size_t budget = (TableBudget::SetLimit(std::size_t(64) << 20), TableBudget::Limit());
    (void)budget;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ModelLimits limits;
    limits.maxDomain = 64;
    limits.maxVariables = 64;
    limits.maxProcesses = 16;
    BddLimits bdd;
    bdd.maxNodes = 200'000;
    bdd.initialNodes = 10'000;
    bdd.cacheSize = 10'000;
    bdd.maxIncrease = 100'000;
    bdd.maxVariables = 256;
    try {
        const Model model = Model::FromText(text, limits);
        try {
            Checker checker(model, {}, bdd);
            FormatAnswer(model, checker.CheckProperties());
        } catch (const InputError&) {
        } catch (const ResourceError&) {
        }
        try {
            RenderStrict(model);
        } catch (const InputError&) {
        }
    } catch (const InputError&) {
    } catch (const ResourceError&) {
    }
    if (TableBudget::InUse() != 0)
        __builtin_trap();
    return 0;
}
