#include "clsFuncs.h"

#include "NumberText.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>

namespace numberkit {

using korrin::contract::FuncInfoType;
using korrin::contract::Integer;
using korrin::contract::Status;

namespace {

// The result text of a floating-point function: a value that is not finite
// (an invalid operation, a division by zero, an overflow) fails. With finite
// operands, a non-finite result is exactly what the floating-point status
// would report for these three cases.
Status numberResult(double value, std::string& result)
{
    std::optional<std::string> text = korrin::contract::FormatNumber(value);
    if (!text)
        return Status::Failed;
    result = std::move(*text);
    return Status::Ok;
}

using BinaryMember = Status (clsFuncs::*)(double, double, std::string&) const;

struct BinaryFunction {
    const char* name;
    BinaryMember member;
};

// The functions of two numbers, in the order the names are compared.
constexpr BinaryFunction kBinaryFunctions[] = {
    {"PowerOf", &clsFuncs::PowerOf},
    {"+", &clsFuncs::plus},
    {"-", &clsFuncs::minus},
    {"*", &clsFuncs::mul},
    {"/", &clsFuncs::div},
    {"Mod", &clsFuncs::Modolu},
};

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
        const auto& params = call->Params;
        for (const BinaryFunction& f : kBinaryFunctions) {
            if (name != f.name)
                continue;
            const std::optional<double> p1 = korrin::contract::ParseNumber(params[1]);
            const std::optional<double> p2 = korrin::contract::ParseNumber(params[2]);
            if (!p1 || !p2)
                return Status::Failed;
            return (this->*f.member)(*p1, *p2, result);
        }
        if (name == "RandomState1")
            return RandomState1(result);
        if (name == "RandomState2") {
            const std::optional<Integer> prob = korrin::contract::ParseInteger16(params[2]);
            if (!prob)
                return Status::Failed;
            return RandomState2(params[1], *prob, result);
        }
        result = "Not implemented";
        return Status::Ok;
    } catch (...) {
        return Status::Failed;
    }
}

Status clsFuncs::PowerOf(double Base, double Exp, std::string& result) const
{
    // std::pow gives 1 for 0 raised to 0, NaN for a negative base with a
    // non-whole exponent and an infinity for a zero base with a negative
    // exponent or an overflow; the last two fail in numberResult.
    return numberResult(std::pow(Base, Exp), result);
}

Status clsFuncs::plus(double Num1, double Num2, std::string& result) const
{
    return numberResult(Num1 + Num2, result);
}

Status clsFuncs::mul(double Num1, double Num2, std::string& result) const
{
    return numberResult(Num1 * Num2, result);
}

Status clsFuncs::minus(double Num1, double Num2, std::string& result) const
{
    return numberResult(Num1 - Num2, result);
}

Status clsFuncs::div(double Num1, double Num2, std::string& result) const
{
    return numberResult(Num1 / Num2, result);
}

Status clsFuncs::Modolu(double Num1, double Num2, std::string& result) const
{
    const std::optional<std::int32_t> dividend = korrin::contract::RoundToInteger32(Num1);
    const std::optional<std::int32_t> divisor = korrin::contract::RoundToInteger32(Num2);
    if (!dividend || !divisor || *divisor == 0)
        return Status::Failed;
    // In 64 bits: -2147483648 Mod -1 overflows (and traps) in 32-bit
    // arithmetic; its remainder is 0.
    const std::int64_t remainder = std::int64_t{*dividend} % std::int64_t{*divisor};
    result = std::to_string(remainder);
    return Status::Ok;
}

Status clsFuncs::RandomState1(std::string& result) const
{
    result = ChooseState1(DrawUniform());
    return Status::Ok;
}

Status clsFuncs::RandomState2(const std::string& State, Integer Prob, std::string& result) const
{
    result = ChooseState2(State, Prob, DrawUniform());
    return Status::Ok;
}

std::string clsFuncs::ChooseState1(double r)
{
    // The whole part of 2r + 1 is 1 exactly when r < 0.5. Compared directly:
    // 2r + 1 rounds up to 2 for the largest r below 0.5.
    return r < 0.5 ? "On" : "Off";
}

std::string clsFuncs::ChooseState2(const std::string& State, Integer Prob, double r)
{
    // k is the whole part of 100r + 1, from 1 to 100.
    const int k = std::clamp(static_cast<int>(std::floor(100.0 * r)) + 1, 1, 100);
    if (Prob >= k)
        return State;
    return State == "On" ? "Off" : "On";
}

double clsFuncs::DrawUniform()
{
    // A fresh generator for every draw, seeded from the system clock. The
    // clock is mixed with the system's random device where there is one, so
    // that two calls within one clock tick still draw independently.
    const auto ticks = static_cast<std::uint64_t>(
        std::chrono::system_clock::now().time_since_epoch().count());
    std::uint32_t device = 0;
    try {
        std::random_device random;
        device = random();
    } catch (...) {
        device = 0;
    }
    std::seed_seq seed{static_cast<std::uint32_t>(ticks), static_cast<std::uint32_t>(ticks >> 32), device};
    std::mt19937_64 generator(seed);
    // 53 random bits scaled into [0, 1): never 1.
    return static_cast<double>(generator() >> 11) * 0x1.0p-53;
}

} // namespace numberkit
