// Code values carried by the chart element interfaces, and the named
// kinds (enum class) that code compares instead of the numbers. The numbers
// are what files and the interfaces' int members hold; each named kind has
// the number of its code, so `Code(kind)` and `static_cast<Kind>(code)`
// convert without a table.
#pragma once

namespace korrin {

// The number a named kind stands for.
template <class Named>
constexpr int Code(Named kind)
{
    return static_cast<int>(kind);
}

// What stands in a chart's element order (ILSCElement::ElemKind), with the
// codes of LSCKind.
enum class ElementKind : int {
    Message = 1,
    Condition = 2,
    SubChart = 3, // a loop or a plain subchart
    IfThen = 4,
    Else = 5,
    PreChart = 9,
    SubChartEnd = 10,
    Assignment = 12,
};

// The two events of a message: its send and its receive. Run files and
// run events keep them as 1 and 2 (clsRunEvent::kSend, kReceive).
enum class MessageEvent : int {
    Send = 1,
    Receive = 2,
};

// How play-out marks a chart element or instance for the drawing
// (ILSCElement::ExecMode): at rest; a message matched in another chart by
// the event just played (its receive, its send); the message whose receive
// was just played; the element about to be taken as a step (a message: its
// send was just played). Never saved.
enum class ExecMark : int {
    Rest = 0,
    MatchedReceive = 1,
    MatchedSend = 2,
    Received = 3,
    NextStep = 4,
};

// ILSCElement::Kind: what stands in a chart's element order. Codes 3 to 9
// are the subchart kinds.
namespace LSCKind {
inline constexpr int Message = Code(ElementKind::Message);
inline constexpr int Condition = Code(ElementKind::Condition);
inline constexpr int SubChart = Code(ElementKind::SubChart);
inline constexpr int IfThen = Code(ElementKind::IfThen);
inline constexpr int Else = Code(ElementKind::Else);
inline constexpr int PreChart = Code(ElementKind::PreChart);
inline constexpr int SubChartEnd = Code(ElementKind::SubChartEnd);
inline constexpr int Assignment = Code(ElementKind::Assignment);

constexpr bool IsSubLSCKind(int kind) { return kind >= 3 && kind <= 9; }
constexpr bool IsSubLSCKind(ElementKind kind) { return IsSubLSCKind(Code(kind)); }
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
inline constexpr int Rest = Code(ExecMark::Rest);
inline constexpr int NextStep = Code(ExecMark::NextStep);
} // namespace ExecMode

} // namespace korrin
