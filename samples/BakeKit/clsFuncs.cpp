// //start engine code
// The function library BakeKitLib: its dispatcher, and below the end
// marker the routines that compute its functions (stubs to fill in).
// RoutineComposer writes the lines between the two engine-code markers
// anew each time it generates the library's code; the lines outside them
// are the developer's and stay as they are.
#include "clsFuncs.h"

#include "NumberText.h"

namespace BakeKitLib {

// The routines, defined below the end marker.
std::string PreheatMinutes(std::string From, std::string To);
std::string Hotter(std::string A, std::string B);
std::string LampColour(std::string Heat);
std::string Ready();

std::optional<korrin::contract::FuncInfoType> clsFuncs::FunctionInfo(const std::string& FuncXML) const
{
	return korrin::contract::FunctionInfo(FuncXML);
}

korrin::contract::Status clsFuncs::ApplyFunction(std::string& XMLFuncData, std::string& result)
{
	try {
		const std::optional<korrin::contract::FuncInfoType> FuncInfo = FunctionInfo(XMLFuncData);
		if (!FuncInfo)
			return korrin::contract::Status::Failed;
		if (FuncInfo->FuncName == "Preheat")
			result = BakeKitLib::PreheatMinutes(FuncInfo->Params[1], FuncInfo->Params[2]);
		else if (FuncInfo->FuncName == "Hotter")
			result = BakeKitLib::Hotter(FuncInfo->Params[1], FuncInfo->Params[2]);
		else if (FuncInfo->FuncName == "LampFor")
			result = BakeKitLib::LampColour(FuncInfo->Params[1]);
		else if (FuncInfo->FuncName == "Ready")
			result = BakeKitLib::Ready();
		else
			result = "Not implemented";
		return korrin::contract::Status::Ok;
	} catch (...) {
		return korrin::contract::Status::Failed;
	}
}

} // namespace BakeKitLib
// //end engine code

namespace BakeKitLib {

// Function Name: PreheatMinutes
// Description: Minutes the oven needs to heat from one temperature to another, at ten degrees a minute.
// Exported Name: Preheat
// Params:
// 	From: Temperature
// 	To: Temperature
// Returns: Number
std::string PreheatMinutes(std::string From, std::string To)
{
	try {
		// Ten degrees a minute; an oven already hot enough needs none.
		const std::optional<double> from = korrin::contract::ParseNumber(From);
		const std::optional<double> to = korrin::contract::ParseNumber(To);
		if (!from || !to)
			return "Error Indication Value";
		const double minutes = (*to - *from) / 10;
		return korrin::contract::FormatNumber(minutes > 0 ? minutes : 0).value_or("Error Indication Value");
	} catch (...) {
		return "Error Indication Value";
	}
}

// Function Name: Hotter
// Description: The higher of two temperatures.
// Exported Name: Hotter
// Params:
// 	A: Temperature
// 	B: Temperature
// Returns: Temperature
std::string Hotter(std::string A, std::string B)
{
	try {
		// Replace the following line with the function implementation.
		return "Not Implemented";
	} catch (...) {
		return "Error Indication Value";
	}
}

// Function Name: LampColour
// Description: The colour of a station's lamp at a switch level.
// Exported Name: LampFor
// Params:
// 	Heat: Level
// Returns: Colour
std::string LampColour(std::string Heat)
{
	try {
		// Replace the following line with the function implementation.
		return "Not Implemented";
	} catch (...) {
		return "Error Indication Value";
	}
}

// Function Name: Ready
// Description: Whether the oven is ready to bake.
// Exported Name: Ready
// Params:
// Returns: OnOff
std::string Ready()
{
	try {
		// Replace the following line with the function implementation.
		return "Not Implemented";
	} catch (...) {
		return "Error Indication Value";
	}
}

} // namespace BakeKitLib
