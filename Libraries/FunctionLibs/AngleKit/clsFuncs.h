// AngleKit's function library class: the sine and cosine of an angle in
// radians.
//
// Arguments and results cross as texts (see NumberText.h); an argument that
// is not a number (the empty text of a missing argument included) fails the
// call and leaves the result text unchanged. No exception leaves
// ApplyFunction. The class keeps no state.
#pragma once

#include "CallText.h"
#include "ContractTypes.h"
#include "IFunctionLib.h"

#include <optional>
#include <string>

namespace anglekit {

class clsFuncs : public IFunctionLib {
public:
    // Parses a call text with the shared call-text codec.
    std::optional<korrin::contract::FuncInfoType> FunctionInfo(const std::string& FuncXML) const;

    // Dispatches on the function name, exactly and case-sensitively: "Sin",
    // "Cos"; any other name answers "Not implemented".
    korrin::contract::Status ApplyFunction(std::string& XMLFuncData, std::string& result) override;

    korrin::contract::Status Sinus(const std::string& Angle, std::string& result) const;
    korrin::contract::Status Cosinus(const std::string& Angle, std::string& result) const;
};

} // namespace anglekit
