#include "BddSession.h"

#include <string>

namespace korrin::smvcheck {

namespace {

int g_bddError = 0;
bool g_sessionOpen = false;

void recordBddError(int code)
{
    if (g_bddError == 0)
        g_bddError = code;
}

} // namespace

BddSession::BddSession(const BddLimits& limits, int variables) : limits_(limits)
{
    if (g_sessionOpen)
        throw std::logic_error("a BDD session is already open");
    if (variables > limits.maxVariables)
        throw ResourceError("the model needs " + std::to_string(variables / 2) + " state bits; at most "
                            + std::to_string(limits.maxVariables / 2) + " are checked");
    g_bddError = 0;
    bdd_error_hook(recordBddError);
    // The package rounds its table up; a small budget starts well below it.
    const int initial = limits.initialNodes < limits.maxNodes / 2 ? limits.initialNodes : limits.maxNodes / 2;
    if (bdd_init(initial, limits.cacheSize) < 0 || g_bddError != 0) {
        g_bddError = 0;
        throw ResourceError("the decision-diagram package could not start (out of memory)");
    }
    g_sessionOpen = true;
    // Starting the package puts its own handlers back.
    bdd_error_hook(recordBddError);
    bdd_gbc_hook(nullptr);
    bdd_resize_hook(nullptr);
    bdd_setmaxnodenum(limits.maxNodes);
    bdd_setmaxincrease(limits.maxIncrease);
    // The operation caches grow with the node table; small caches make the
    // image computations recompute far more than they keep.
    bdd_setcacheratio(4);
    bdd_setvarnum(variables > 0 ? variables : 1);
    try {
        Check();
    } catch (...) {
        bdd_done();
        g_sessionOpen = false;
        g_bddError = 0;
        throw;
    }
}

BddSession::~BddSession()
{
    bdd_done();
    g_sessionOpen = false;
    g_bddError = 0;
}

void BddSession::Check() const
{
    if (g_bddError == 0)
        return;
    const int code = g_bddError;
    if (code == BDD_NODENUM || code == BDD_MEMORY)
        throw ResourceError("the model is too large for memory: its decision diagrams need more than "
                            + std::to_string(limits_.maxNodes) + " nodes");
    throw ResourceError(std::string("the decision-diagram package failed: ") + bdd_errstring(code));
}

BddStats BddSession::Stats()
{
    bddStat s{};
    bdd_stats(&s);
    return BddStats{s.produced, s.nodenum, s.nodenum - s.freenodes};
}

} // namespace korrin::smvcheck
