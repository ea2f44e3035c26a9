// //start engine code
// The class of the function library BakeKitLib, which Korrin creates as
// BakeKitLib.clsFuncs.
// RoutineComposer writes the lines between the two engine-code markers
// anew each time it generates the library's code; the lines outside them
// are the developer's and stay as they are.
#pragma once

#include "CallText.h"
#include "ContractTypes.h"
#include "IFunctionLib.h"

#include <optional>
#include <string>

namespace BakeKitLib {

class clsFuncs : public IFunctionLib {
public:
	// The call text parsed by the shared call-text codec.
	std::optional<korrin::contract::FuncInfoType> FunctionInfo(const std::string& FuncXML) const;
	// Calls the routine of the first function whose name the call text
	// names; "Not implemented" for a name no function has. A call text
	// that does not parse, or a routine that throws, fails the call.
	korrin::contract::Status ApplyFunction(std::string& XMLFuncData, std::string& result) override;
};

} // namespace BakeKitLib
// //end engine code
