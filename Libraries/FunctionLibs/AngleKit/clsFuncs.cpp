/*
 * Answers calls for the sine or cosine of an angle given as text. ApplyFunction parses the call
 * and picks a member by name; both members go through angleResult, which converts the text,
 * applies the function and formats the value.
 */
#include "clsFuncs.h"

#include "NumberText.h"

#include <cmath>

namespace anglekit {

using korrin::contract::FuncInfoType;
using korrin::contract::Status;

namespace {

using AngleFunction = double (*)(double);

// Applies f to the number text Angle; a text that is not a number fails.
Status angleResult(const std::string& Angle, AngleFunction f, std::string& result)
{
    const std::optional<double> angle = korrin::contract::ParseNumber(Angle);
    if (!angle)
        return Status::Failed;
    std::optional<std::string> text = korrin::contract::FormatNumber(f(*angle));
    if (!text)
        return Status::Failed;
    // Written only after parsing and formatting have both succeeded, so a failure leaves the
    // caller's text alone.
    result = std::move(*text);
    return Status::Ok;
}

// std::sin is overloaded; this wrapper gives angleResult one plain function to point to, as cosine
// does for std::cos.
double sine(double x)
{
    return std::sin(x);
}

double cosine(double x)
{
    return std::cos(x);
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
        // The argument is read from index 1, not 0.
        if (name == "Sin")
            return Sinus(call->Params[1], result);
        if (name == "Cos")
            return Cosinus(call->Params[1], result);
        // An unknown name still returns Ok, so only the text tells the caller.
        result = "Not implemented";
        return Status::Ok;
    } catch (...) {
        return Status::Failed;
    }
}

Status clsFuncs::Sinus(const std::string& Angle, std::string& result) const
{
    return angleResult(Angle, &sine, result);
}

Status clsFuncs::Cosinus(const std::string& Angle, std::string& result) const
{
    return angleResult(Angle, &cosine, result);
}

} // namespace anglekit
