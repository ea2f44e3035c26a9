// NumberKit's function library class: power, the four arithmetic
// operations, a whole-number remainder and two random switch states.
//
// Arguments and results cross as texts (see NumberText.h). Every member
// answers a Status and gives its result text in its last parameter; a failed
// member leaves that parameter unchanged. No exception leaves
// ApplyFunction. The class keeps no state between calls.
#pragma once

#include "CallText.h"
#include "ContractTypes.h"
#include "IFunctionLib.h"

#include <optional>
#include <string>

namespace numberkit {

class clsFuncs : public IFunctionLib {
public:
    // Parses a call text with the shared call-text codec.
    std::optional<korrin::contract::FuncInfoType> FunctionInfo(const std::string& FuncXML) const;

    // Dispatches on the function name, exactly and case-sensitively:
    // "PowerOf", "+", "-", "*", "/", "Mod", "RandomState1", "RandomState2";
    // any other name answers "Not implemented". A call text that does not
    // parse, or an argument that does not convert, is a failed call.
    korrin::contract::Status ApplyFunction(std::string& XMLFuncData, std::string& result) override;

    // Base raised to the power Exp; a result that is not finite fails.
    korrin::contract::Status PowerOf(double Base, double Exp, std::string& result) const;
    // The four operations; an invalid operation (0 / 0), a division by zero
    // or an overflow fails.
    korrin::contract::Status plus(double Num1, double Num2, std::string& result) const;
    korrin::contract::Status mul(double Num1, double Num2, std::string& result) const;
    korrin::contract::Status minus(double Num1, double Num2, std::string& result) const;
    korrin::contract::Status div(double Num1, double Num2, std::string& result) const;
    // The remainder of the truncating division of the operands rounded to
    // 32-bit integers (halves to even); its sign is the dividend's. An
    // operand out of the 32-bit range, or a divisor rounding to 0, fails.
    korrin::contract::Status Modolu(double Num1, double Num2, std::string& result) const;
    // "On" or "Off", each about half of the time.
    korrin::contract::Status RandomState1(std::string& result) const;
    // State kept with a probability of Prob percent, else its opposite.
    korrin::contract::Status RandomState2(const std::string& State, korrin::contract::Integer Prob,
                                          std::string& result) const;

    // The choices of RandomState1 and RandomState2 for a drawn value r in
    // [0, 1): RandomState1 gives "On" when r < 0.5; RandomState2 keeps State
    // when Prob >= k = whole part of (100 r + 1), else gives "Off" for the
    // exact text "On" and "On" for any other text.
    static std::string ChooseState1(double r);
    static std::string ChooseState2(const std::string& State, korrin::contract::Integer Prob, double r);

private:
    // Re-seeds a generator from the system clock and draws r in [0, 1).
    static double DrawUniform();
};

} // namespace numberkit
