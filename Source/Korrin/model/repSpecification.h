// The current specification, held by the repository root. Its use cases,
// charts, symbol table and file handling are added by the chart model.
#pragma once

#include <memory>

namespace korrin {

class clsAssumptionList;
class repInitConfigurations;

class repSpecification {
public:
    repSpecification();
    ~repSpecification();

    // The default assumptions, owned for the specification's whole life.
    clsAssumptionList& DefaultAssumptions() { return *m_defaultAssumptions; }
    const clsAssumptionList& DefaultAssumptions() const { return *m_defaultAssumptions; }

    // The jump starts (initial configurations), owned for the
    // specification's whole life.
    repInitConfigurations& InitConfigurations() { return *m_initConfigurations; }
    const repInitConfigurations& InitConfigurations() const { return *m_initConfigurations; }

private:
    std::unique_ptr<clsAssumptionList> m_defaultAssumptions;
    std::unique_ptr<repInitConfigurations> m_initConfigurations;
};

} // namespace korrin
