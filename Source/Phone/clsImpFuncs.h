// Handset's implemented functions: AddDigit and ClrDigit, which edit the
// dialled number, and NumberKit's PowerOf and "+", computed by NumberKit's
// own code so the telephone computes exactly as the library does.
#pragma once

#include "CallText.h"
#include "ContractTypes.h"

#include <optional>
#include <string>

namespace handset {

class clsImpFuncs {
public:
    // "AddDigit", "ClrDigit", "PowerOf", "+"; any other name answers "Not
    // implemented". A failed call leaves `result` unchanged.
    korrin::contract::Status ApplyFunction(std::string& XMLFuncData, std::string& result) const;

    // CurDisplay followed by key, as texts.
    static std::string AddDigit(const std::string& CurDisplay, const std::string& key);
    // CurDisplay without its last character when it is a number text, else
    // unchanged.
    static std::string ClrDigit(const std::string& CurDisplay);
    korrin::contract::Status PowerOf(const std::string& Base, const std::string& Exp, std::string& result) const;
    korrin::contract::Status Plus(const std::string& Num1, const std::string& Num2, std::string& result) const;
    std::optional<korrin::contract::FuncInfoType> FunctionInfo(const std::string& FuncXML) const;
};

} // namespace handset
