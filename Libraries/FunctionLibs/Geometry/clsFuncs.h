// ShapeKit's function library class: the distance of two points and the
// area and perimeter of a circle.
//
// Arguments and results cross as texts (see NumberText.h); every member
// converts its own arguments, so an argument that is not a number (the
// empty text of a missing argument included) fails the call. A failed call
// leaves the result text unchanged. No exception leaves ApplyFunction. The
// class keeps no state.
#pragma once

#include "CallText.h"
#include "ContractTypes.h"
#include "IFunctionLib.h"

#include <optional>
#include <string>

namespace shapekit {

class clsFuncs : public IFunctionLib {
public:
    // Parses a call text with the shared call-text codec.
    std::optional<korrin::contract::FuncInfoType> FunctionInfo(const std::string& FuncXML) const;

    // Dispatches on the function name, exactly and case-sensitively: "Dist",
    // "CircleArea", "CirclePerim"; any other name answers "Not implemented".
    korrin::contract::Status ApplyFunction(std::string& XMLFuncData, std::string& result) override;

    // R x 6.28 (the perimeter with 2 pi taken as 6.28).
    korrin::contract::Status CircPerim(const std::string& R, std::string& result) const;
    // The distance of the points (X1, Y1) and (X2, Y2).
    korrin::contract::Status Dist(const std::string& X1, const std::string& Y1, const std::string& X2,
                                  const std::string& Y2, std::string& result) const;
    // Radius x (Radius x 3.14) (the area with pi taken as 3.14).
    korrin::contract::Status CircArea(const std::string& Radius, std::string& result) const;
};

} // namespace shapekit
