// Small random models of the dialect for comparing the checker with the
// explicit reference: a few variables of every kind (booleans, ranges,
// symbolic, numeric and mixed enumerations written with repeats),
// definitions whose guards read next(), processes whose assignments read
// each other's next values through guards and definitions, choices, free
// starts and an invariant. Every model is well formed: no assignment can
// leave its variable's domain, and every case ends with a default clause.
#pragma once

#include <cstdint>
#include <string>

namespace korrin::smvcheck::test {

std::string RandomModel(std::uint32_t seed);

} // namespace korrin::smvcheck::test
