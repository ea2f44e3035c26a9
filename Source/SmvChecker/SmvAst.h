// The syntax tree of a model as the parser reads it, before names are
// resolved: expressions, and per module its parameters, variables,
// definitions, assignments and properties.
#pragma once

#include "SmvBudget.h"
#include "SmvError.h"
#include "SmvValue.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace korrin::smvcheck {

enum class ExprKind {
    Number,   // a whole number; TRUE and FALSE read as 1 and 0
    Name,     // a variable, definition, parameter or enumeration constant
    Next,     // next(e)
    Not,      // !e
    Neg,      // -e
    And,      // e1 & e2 & ... (n operands)
    Or,       // e1 | e2 | ... (n operands)
    Implies,  // e1 -> e2
    Iff,      // e1 <-> e2
    Eq, NotEq, Lt, Le, Gt, Ge,
    Add,      // e1 +/- e2 +/- ... (n operands, each with its sign)
    Case,     // case g1 : v1; ... esac
    Choice,   // {v1, v2, ...}: any one of the values
    StateRef, // scripts only: simu[i], ce[i]
};

struct Expr;
using ExprPtr = std::shared_ptr<const Expr>;

struct CaseClause {
    ExprPtr guard;
    ExprPtr value;
};

struct Expr {
    ExprKind kind = ExprKind::Number;
    Position where;
    std::int64_t number = 0;
    std::string name;
    std::vector<ExprPtr> args;
    std::vector<bool> minus;          // Add: true where the operand is subtracted
    std::vector<CaseClause> clauses;  // Case
};

ExprPtr MakeNumber(std::int64_t n, Position where = {});
ExprPtr MakeName(std::string name, Position where = {});
ExprPtr MakeExpr(ExprKind kind, std::vector<ExprPtr> args, Position where = {});

// True for =, !=, <, <=, > and >=.
bool IsComparison(ExprKind kind);
// True for the expressions whose value is a truth value (0 or 1) by their
// operator: comparisons and the logical operators.
bool IsTruthValued(ExprKind kind);

// The expression in the model's syntax, with the parentheses its structure
// needs (and always around the operand of "!").
std::string Render(const Expr& e);

struct VarDecl {
    enum class Kind { Boolean, Range, Enumeration, Process };
    std::string name;
    Position where;
    Kind kind = Kind::Boolean;
    std::int64_t low = 0, high = 0;   // Range
    std::vector<Value> values;        // Enumeration, as written (repeats kept)
    std::string module;               // Process
    Position moduleWhere;
    std::vector<ExprPtr> actuals;     // Process
};

struct DefineDecl {
    std::string name;
    Position where;
    ExprPtr body;
};

struct AssignDecl {
    enum class Kind { Init, Next };
    Kind kind = Kind::Next;
    std::string target;
    Position where;  // of the target name
    ExprPtr value;
};

struct SpecDecl {
    enum class Kind { Always /* SPEC AG p */, Invariant /* INVARSPEC p */ };
    Kind kind = Kind::Always;
    Position where;
    ExprPtr formula;
};

struct ModuleDecl {
    std::string name;
    Position where;
    std::vector<std::string> params;
    std::vector<Position> paramWhere;
    std::vector<VarDecl> vars;
    std::vector<DefineDecl> defines;
    std::vector<AssignDecl> assigns;
    std::vector<SpecDecl> specs;
};

struct Program {
    std::vector<ModuleDecl> modules;
    Reservation held;  // the bytes the syntax takes in the table budget
};

} // namespace korrin::smvcheck
