/*
 * Computes a distance and a circle's area and perimeter from number texts. ApplyFunction parses
 * the call and passes raw argument texts to the member matching the name; each member converts
 * them, calculates in double and ends in shapeResult, which alone writes a computed result.
 */
#include "clsFuncs.h"

#include "NumberText.h"

#include <cmath>

namespace shapekit {

using korrin::contract::FuncInfoType;
using korrin::contract::Status;

namespace {

// The result text of a computed value. With finite operands, an overflow or
// an invalid operation in any step leaves an infinity or NaN in the result
// (every later step keeps it), so checking the result is checking each step.
Status shapeResult(double value, std::string& result)
{
    // Dist from (0, 0) to (1e200, 0) fails here: dx * dx overflows to infinity before the root is
    // taken.
    std::optional<std::string> text = korrin::contract::FormatNumber(value);
    if (!text)
        return Status::Failed;
    result = std::move(*text);
    return Status::Ok;
}

} // namespace

std::optional<FuncInfoType> clsFuncs::FunctionInfo(const std::string& FuncXML) const
{
    return korrin::contract::FunctionInfo(FuncXML);
}

Status clsFuncs::ApplyFunction(std::string& XMLFuncData, std::string& result)
{
    try {
        const std::optional<FuncInfoType> call = FunctionInfo(XMLFuncData);
        if (!call)
            return Status::Failed;
        const std::string& name = call->FuncName;
        const auto& p = call->Params;
        // Arguments count from index 1, in the order X1, Y1, X2, Y2.
        if (name == "Dist")
            return Dist(p[1], p[2], p[3], p[4], result);
        if (name == "CircleArea")
            return CircArea(p[1], result);
        if (name == "CirclePerim")
            return CircPerim(p[1], result);
        // Reported with Ok: an unknown name is an answer, not a failed call.
        result = "Not implemented";
        return Status::Ok;
    } catch (...) {
        return Status::Failed;
    }
}

Status clsFuncs::CircPerim(const std::string& R, std::string& result) const
{
    const std::optional<double> r = korrin::contract::ParseNumber(R);
    if (!r)
        return Status::Failed;
    // R is not checked for sign: 2 gives 12.56 and -2 gives -12.56.
    return shapeResult(*r * 6.28, result);
}

Status clsFuncs::Dist(const std::string& X1, const std::string& Y1, const std::string& X2, const std::string& Y2,
                      std::string& result) const
{
    const std::optional<double> x1 = korrin::contract::ParseNumber(X1);
    const std::optional<double> y1 = korrin::contract::ParseNumber(Y1);
    const std::optional<double> x2 = korrin::contract::ParseNumber(X2);
    const std::optional<double> y2 = korrin::contract::ParseNumber(Y2);
    if (!x1 || !y1 || !x2 || !y2)
        return Status::Failed;
    const double dx = *x2 - *x1;
    const double dy = *y2 - *y1;
    // From (1, 1) to (4, 5), dx is 3 and dy is 4, so the root of 25 gives 5.
    return shapeResult(std::sqrt(dx * dx + dy * dy), result);
}

Status clsFuncs::CircArea(const std::string& Radius, std::string& result) const
{
    const std::optional<double> r = korrin::contract::ParseNumber(Radius);
    if (!r)
        return Status::Failed;
    // Keep the grouping: floating-point products can differ in the last digit when regrouped.
    // Radius 2 gives 2 * 6.28 = 12.56, and so does -2.
    return shapeResult(*r * (*r * 3.14), result);
}

} // namespace shapekit
