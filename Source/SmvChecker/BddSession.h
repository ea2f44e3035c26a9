// One use of the BuDDy package, which holds a single global state: the
// session initialises it with a capped node table and releases it at the
// end. BuDDy reports a full node table or a failed allocation through its
// error handler and answers the operation with false; the session's handler
// only records the error, and Check() turns it into a ResourceError, so a
// model too large for memory is refused with a message instead of ending the
// program. Only one session may be open at a time.
#pragma once

#include "SmvError.h"

#include <bdd.h>

namespace korrin::smvcheck {

struct BddLimits {
    // With the operation caches that grow with the table, a node takes
    // some 55 bytes: the default stays within about 550 MB, which with the
    // checker's own tables (kDefaultTableBytes) keeps a run within about
    // 700 MB.
    int maxNodes = 10'000'000;
    int initialNodes = 100'000;
    int cacheSize = 50'000;
    int maxIncrease = 4'000'000;
    // Current and next bits together.
    int maxVariables = 8'000;
};

struct BddStats {
    long produced = 0;   // nodes made since the session opened
    int tableSize = 0;   // nodes the table holds room for
    int liveNodes = 0;   // nodes in use at the moment
};

class BddSession {
public:
    BddSession(const BddLimits& limits, int variables);
    ~BddSession();
    BddSession(const BddSession&) = delete;
    BddSession& operator=(const BddSession&) = delete;

    // Throws ResourceError when BuDDy reported an error since the session
    // opened. Every result computed before the call is then worthless.
    void Check() const;
    const BddLimits& Limits() const { return limits_; }
    static BddStats Stats();

private:
    BddLimits limits_;
};

} // namespace korrin::smvcheck
