// The current specification, held by the repository root. Its use cases,
// charts, symbol table and file handling are added by the chart model.
#pragma once

namespace korrin {

class repSpecification {
public:
    repSpecification();
    ~repSpecification();
};

} // namespace korrin
