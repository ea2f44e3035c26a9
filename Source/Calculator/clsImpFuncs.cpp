/*
 * Handles the display step itself and passes other function names to NumberKit. The name is read
 * from the XML call first, and a call that cannot be read fails before NumberKit sees it.
 */
#include "clsImpFuncs.h"

#include "NumberText.h"

namespace reckoner {

using korrin::contract::Status;

Status clsImpFuncs::ApplyFunction(std::string& XMLFuncData, std::string& result)
{
    try {
        const std::optional<korrin::contract::FuncInfoType> call = FunctionInfo(XMLFuncData);
        if (!call)
            return Status::Failed;
        if (call->FuncName == "ComputeDisplay")
            return ComputeDisplay(call->Params[1], call->Params[2], result);
    } catch (...) {
        return Status::Failed;
    }
    return numberkit::clsFuncs::ApplyFunction(XMLFuncData, result);
}

Status clsImpFuncs::ComputeDisplay(const std::string& CurDisplay, const std::string& key, std::string& result) const
{
    const std::optional<double> digit = korrin::contract::ParseNumber(key);
    const std::optional<double> shown = korrin::contract::ParseNumber(CurDisplay);
    if (!digit || !shown) {
        result.clear();
        return Status::Ok;
    }
    // "12" and "3" give 12 * 10 + 3 = 123. The text is formatted before result is touched, so a
    // failure leaves result alone.
    std::optional<std::string> text = korrin::contract::FormatNumber(*shown * 10 + *digit);
    if (!text)
        return Status::Failed;
    result = std::move(*text);
    return Status::Ok;
}

} // namespace reckoner
