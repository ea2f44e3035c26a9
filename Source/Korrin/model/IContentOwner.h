// An element that uses variables of the symbol table.
#pragma once

#include <memory>

namespace korrin {

class repVariable;

class IContentOwner {
public:
    virtual ~IContentOwner() = default;

    // How the element uses `variable` (VariableUse); variables are compared
    // by their ID only.
    virtual int UsesVariable(const repVariable& variable) const = 0;
    // Uses of `variable` (by ID) become uses of `replacement`.
    virtual void ReplaceVar(const repVariable& variable, const std::shared_ptr<repVariable>& replacement) = 0;
    virtual int Variables() const = 0;
    // 1..Variables().
    virtual std::shared_ptr<repVariable> Variable(int index) const = 0;
};

} // namespace korrin
