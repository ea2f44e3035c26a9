// The call text: one function call as the XML text of a document whose only
// element is Function_Info, holding Func_Name and Param1..Param5.
// The program writes it; every plug-in parses it with FunctionInfo().
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace korrin::contract {

inline constexpr int MAX_PARAMS = 5;

// A parsed call. Params[0] is never filled; Params[i] holds parameter i, and
// a parameter the call text does not carry is empty.
struct FuncInfoType {
    std::string FuncName;
    std::array<std::string, MAX_PARAMS + 1> Params;
};

// Writes the call text for `funcName` with one Param element per value.
// FunctionInfo gives back every name and value exactly, blanks and carriage
// returns included. A name or value a call text cannot carry (bytes that are
// not UTF-8; control characters other than tab, line feed and carriage
// return; U+FFFE, U+FFFF) gives an empty text, which FunctionInfo refuses.
std::string WriteFunctionInfo(const std::string& funcName, const std::vector<std::string>& params);

// Parses a call text. Fails (nullopt) when the text is not well-formed XML,
// has no Function_Info element or no Func_Name inside it. Parameter elements
// above MAX_PARAMS are ignored.
std::optional<FuncInfoType> FunctionInfo(const std::string& FuncXML);

} // namespace korrin::contract
