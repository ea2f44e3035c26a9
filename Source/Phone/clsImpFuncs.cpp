/*
 * Answers function calls that arrive as text: ApplyFunction parses the call, picks the function by
 * name and hands over its arguments. The digit functions edit the texts directly, while PowerOf
 * and "+" are written out as a new call for NumberKit. Exceptions end as Status::Failed, so none
 * leaves ApplyFunction.
 */
#include "clsImpFuncs.h"

#include "NumberText.h"
#include "clsFuncs.h"

namespace handset {

using korrin::contract::Status;

namespace {

// NumberKit's function of two numbers `name` on two number texts.
Status PhoneArithmetic(const char* name, const std::string& a, const std::string& b, std::string& result)
{
    std::string call = korrin::contract::WriteFunctionInfo(name, {a, b});
    numberkit::clsFuncs library;
    return library.ApplyFunction(call, result);
}

} // namespace

Status clsImpFuncs::ApplyFunction(std::string& XMLFuncData, std::string& result) const
{
    try {
        const std::optional<korrin::contract::FuncInfoType> call = FunctionInfo(XMLFuncData);
        if (!call)
            return Status::Failed;
        const std::string& name = call->FuncName;
        const auto& p = call->Params;
        if (name == "AddDigit") {
            // Arguments are read from index 1 on; index 0 is not used.
            result = AddDigit(p[1], p[2]);
            return Status::Ok;
        }
        if (name == "ClrDigit") {
            result = ClrDigit(p[1]);
            return Status::Ok;
        }
        if (name == "PowerOf")
            return PowerOf(p[1], p[2], result);
        if (name == "+")
            return Plus(p[1], p[2], result);
        // An unknown name is not a failure: the call succeeds with this text as its answer.
        result = "Not implemented";
        return Status::Ok;
    } catch (...) {
        return Status::Failed;
    }
}

std::string clsImpFuncs::AddDigit(const std::string& CurDisplay, const std::string& key)
{
    return CurDisplay + key;
}

// "12" becomes "1" and "5" becomes empty, while a text that ParseNumber refuses stays whole.
std::string clsImpFuncs::ClrDigit(const std::string& CurDisplay)
{
    if (!korrin::contract::ParseNumber(CurDisplay))
        return CurDisplay;
    // A number text is plain ASCII, so its last character is its last byte.
    return CurDisplay.substr(0, CurDisplay.size() - 1);
}

Status clsImpFuncs::PowerOf(const std::string& Base, const std::string& Exp, std::string& result) const
{
    return PhoneArithmetic("PowerOf", Base, Exp, result);
}

Status clsImpFuncs::Plus(const std::string& Num1, const std::string& Num2, std::string& result) const
{
    return PhoneArithmetic("+", Num1, Num2, result);
}

std::optional<korrin::contract::FuncInfoType> clsImpFuncs::FunctionInfo(const std::string& FuncXML) const
{
    return korrin::contract::FunctionInfo(FuncXML);
}

} // namespace handset
