// Code values carried by the chart element interfaces.
#pragma once

namespace korrin {

// ILSCElement::Kind: what stands in a chart's element order. Codes 3 to 9
// are the subchart kinds.
namespace LSCKind {
inline constexpr int Message = 1;
inline constexpr int Condition = 2;
inline constexpr int SubChart = 3; // a loop or a plain subchart
inline constexpr int IfThen = 4;
inline constexpr int Else = 5;
inline constexpr int PreChart = 9;
inline constexpr int SubChartEnd = 10;
inline constexpr int Assignment = 12;

constexpr bool IsSubLSCKind(int kind) { return kind >= 3 && kind <= 9; }
} // namespace LSCKind

// IgrpElem::GrpKind: what a diagram draws (a numbering of its own).
namespace GrpKind {
inline constexpr int Message = 1;
inline constexpr int Condition = 2;
inline constexpr int SubChart = 3;
inline constexpr int SubChartEnd = 4;
inline constexpr int Cursor = 5;
inline constexpr int Instance = 6;
inline constexpr int InstanceLocation = 7;
inline constexpr int Assignment = 8;
inline constexpr int InternalObject = 9;
inline constexpr int AbstractInstance = 10;
inline constexpr int Note = 11;
inline constexpr int ForbiddenHeader = 12;
inline constexpr int Assumption = 13;
} // namespace GrpKind

// IThermal::Temperature.
namespace Temperature {
inline constexpr int Cold = 1;
inline constexpr int Hot = 2;
} // namespace Temperature

// IForbidden::ForbiddenLevel.
namespace ForbiddenLevel {
inline constexpr int ThisElement = 1;
inline constexpr int BetweenObjects = 2; // all messages between the same two objects
inline constexpr int AllMessages = 3;
} // namespace ForbiddenLevel

// IForbidden::ForbiddenScope.
namespace ForbiddenScope {
inline constexpr int Chart = 1;
inline constexpr int PreChart = 2;
inline constexpr int MainChart = 3;
inline constexpr int SubChart = 4; // the subchart in ForbiddenSubchart
} // namespace ForbiddenScope

// Options of a diagram's pop-up menu, asked with IgrpElem::SupportMenuOption.
namespace MenuOption {
inline constexpr int Delete = 1;
inline constexpr int UnifyVariables = 2;
inline constexpr int ColdAndHot = 3;
inline constexpr int SymbolicAndExact = 4;
inline constexpr int ToggleBreakpoint = 5;
inline constexpr int ShowHideForbiddenArea = 6;
inline constexpr int Forbid = 7;
inline constexpr int ForbiddenScope = 8;
} // namespace MenuOption

// IContentOwner::UsesVariable.
namespace VariableUse {
inline constexpr int NotUsed = 0;
inline constexpr int Direct = 1;     // a message's or a condition's own variable
inline constexpr int Argument = 2;   // an argument of a function or method term
inline constexpr int Target = 3;     // the target of an assignment
} // namespace VariableUse

// ILSCElement::ExecMode: 0 at rest; 4 marks the element about to be taken
// as a step. Other values belong to play-out and the drawing.
namespace ExecMode {
inline constexpr int Rest = 0;
inline constexpr int NextStep = 4;
} // namespace ExecMode

} // namespace korrin
