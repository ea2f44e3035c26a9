// An element that can be forbidden, with its level and scope.
#pragma once

#include <memory>

namespace korrin {

class repSubLSC;

class IForbidden {
public:
    virtual ~IForbidden() = default;
    // ForbiddenLevel codes.
    virtual int ForbiddenLevel() const = 0;
    virtual void SetForbiddenLevel(int level) = 0;
    // ForbiddenScope codes.
    virtual int ForbiddenScope() const = 0;
    virtual void SetForbiddenScope(int scope) = 0;
    // The subchart of scope ForbiddenScope::SubChart, or null.
    virtual std::shared_ptr<repSubLSC> ForbiddenSubchart() const = 0;
    virtual void SetForbiddenSubchart(const std::shared_ptr<repSubLSC>& subchart) = 0;
};

} // namespace korrin
