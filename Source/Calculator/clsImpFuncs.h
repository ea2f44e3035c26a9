// Reckoner's implemented functions: ComputeDisplay, which appends a digit to
// the displayed number, and NumberKit's arithmetic (PowerOf, plus, minus,
// mul, div, Modolu, RandomState1, RandomState2), inherited unchanged so the
// calculator computes exactly as the library does.
#pragma once

#include "clsFuncs.h"

#include <string>

namespace reckoner {

class clsImpFuncs : public numberkit::clsFuncs {
public:
    // "ComputeDisplay" first, then NumberKit's names; any other name answers
    // "Not implemented". A failed call leaves `result` unchanged.
    korrin::contract::Status ApplyFunction(std::string& XMLFuncData, std::string& result) override;

    // CurDisplay x 10 + key, both read as numbers; the empty text when either
    // is not a number. A result that is not finite fails.
    korrin::contract::Status ComputeDisplay(const std::string& CurDisplay, const std::string& key,
                                            std::string& result) const;
};

} // namespace reckoner
