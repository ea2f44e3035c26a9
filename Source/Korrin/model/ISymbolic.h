// An element or instance that is symbolic (class level) or exact.
#pragma once

namespace korrin {

class ISymbolic {
public:
    virtual ~ISymbolic() = default;
    virtual bool IsSymbolic() const = 0;
    virtual void SetIsSymbolic(bool symbolic) = 0;
};

} // namespace korrin
