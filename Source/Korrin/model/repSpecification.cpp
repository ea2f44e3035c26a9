#include "model/repSpecification.h"

namespace korrin {

repSpecification::repSpecification() = default;
repSpecification::~repSpecification() = default;

} // namespace korrin
