// Questions about a chart condition that the location blocks ask. No state;
// every member is static.
#pragma once

namespace korrin {

class repCondition;

class spoConditions {
public:
    // Whether the condition's expression has a SELECT section (a random
    // choice); false for a condition without expression.
    static bool IsSelectCondition(const repCondition& condition);
};

} // namespace korrin
