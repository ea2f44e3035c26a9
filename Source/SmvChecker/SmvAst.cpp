/*
 * Builds the nodes of the syntax tree and writes them back as text. Render and wrap call each
 * other down the tree: Render picks the form of a node and the least strength its operands must
 * have, and wrap adds parentheses around an operand that binds more weakly. The strengths matter
 * only relative to one another, so a new operator needs its place in that order.
 */
#include "SmvAst.h"

namespace korrin::smvcheck {

ExprPtr MakeNumber(std::int64_t n, Position where)
{
    auto e = std::make_shared<Expr>();
    e->kind = ExprKind::Number;
    e->number = n;
    e->where = where;
    return e;
}

ExprPtr MakeName(std::string name, Position where)
{
    auto e = std::make_shared<Expr>();
    e->kind = ExprKind::Name;
    e->name = std::move(name);
    e->where = where;
    return e;
}

// An Add starts with every operand added. minus gets one entry per operand because Render reads it
// by the operand's index.
ExprPtr MakeExpr(ExprKind kind, std::vector<ExprPtr> args, Position where)
{
    auto e = std::make_shared<Expr>();
    e->kind = kind;
    e->args = std::move(args);
    e->where = where;
    if (kind == ExprKind::Add)
        e->minus.assign(e->args.size(), false);
    return e;
}

bool IsComparison(ExprKind kind)
{
    switch (kind) {
    case ExprKind::Eq: case ExprKind::NotEq: case ExprKind::Lt:
    case ExprKind::Le: case ExprKind::Gt: case ExprKind::Ge:
        return true;
    default:
        return false;
    }
}

// Decided by the top operator alone: a Number, a Name or a Case does not count, even where its
// value can only be 0 or 1.
bool IsTruthValued(ExprKind kind)
{
    switch (kind) {
    case ExprKind::Not: case ExprKind::And: case ExprKind::Or:
    case ExprKind::Implies: case ExprKind::Iff:
        return true;
    default:
        return IsComparison(kind);
    }
}

namespace {

// Binding strength of an expression's top operator; higher binds tighter.
int strength(const Expr& e)
{
    switch (e.kind) {
    case ExprKind::Implies: return 1;
    case ExprKind::Iff: return 2;
    case ExprKind::Or: return 3;
    case ExprKind::And: return 4;
    case ExprKind::Not: return 5;
    case ExprKind::Eq: case ExprKind::NotEq: case ExprKind::Lt:
    case ExprKind::Le: case ExprKind::Gt: case ExprKind::Ge: return 6;
    case ExprKind::Add: return 7;
    case ExprKind::Neg: return 8;
    // A negative number is written with a leading minus and so binds like Neg: the negation of -3
    // becomes "-(-3)", not "--3", which would start a comment.
    case ExprKind::Number: return e.number < 0 ? 8 : 9;
    default: return 9;
    }
}

std::string wrap(const Expr& e, int atLeast)
{
    std::string text = Render(e);
    return strength(e) >= atLeast ? text : "(" + text + ")";
}

const char* comparison(ExprKind kind)
{
    switch (kind) {
    case ExprKind::Eq: return " = ";
    case ExprKind::NotEq: return " != ";
    case ExprKind::Lt: return " < ";
    case ExprKind::Le: return " <= ";
    case ExprKind::Gt: return " > ";
    default: return " >= ";
    }
}

} // namespace

std::string Render(const Expr& e)
{
    switch (e.kind) {
    case ExprKind::Number:
        return std::to_string(e.number);
    case ExprKind::Name:
        return e.name;
    case ExprKind::StateRef:
        return e.name + "[" + Render(*e.args[0]) + "]";
    case ExprKind::Next:
        return "next(" + Render(*e.args[0]) + ")";
    case ExprKind::Not:
        return "!(" + Render(*e.args[0]) + ")";
    case ExprKind::Neg:
        return "-" + wrap(*e.args[0], 9);
    case ExprKind::And:
    case ExprKind::Or: {
        std::string text;
        const int s = strength(e);
        for (std::size_t k = 0; k < e.args.size(); ++k) {
            if (k > 0)
                text += e.kind == ExprKind::And ? " & " : " | ";
            // One above the node's own strength, so an And directly inside an And keeps its
            // parentheses, as in "a & (b & c)".
            text += wrap(*e.args[k], s + 1);
        }
        return text;
    }
    case ExprKind::Implies:
        // Only the right side may be another implication without parentheses: a -> (b -> c) is
        // written "a -> b -> c", while (a -> b) -> c keeps its pair.
        return wrap(*e.args[0], 2) + " -> " + wrap(*e.args[1], 1);
    case ExprKind::Iff:
        return wrap(*e.args[0], 3) + " <-> " + wrap(*e.args[1], 3);
    case ExprKind::Eq: case ExprKind::NotEq: case ExprKind::Lt:
    case ExprKind::Le: case ExprKind::Gt: case ExprKind::Ge:
        return wrap(*e.args[0], 7) + comparison(e.kind) + wrap(*e.args[1], 7);
    case ExprKind::Add: {
        // An operand that is itself a sum gets parentheses, so a - (b + c) keeps its value.
        std::string text = wrap(*e.args[0], 8);
        for (std::size_t k = 1; k < e.args.size(); ++k)
            text += (e.minus[k] ? " - " : " + ") + wrap(*e.args[k], 8);
        return text;
    }
    case ExprKind::Case: {
        std::string text = "case ";
        for (const CaseClause& c : e.clauses)
            text += Render(*c.guard) + " : " + Render(*c.value) + "; ";
        return text + "esac";
    }
    case ExprKind::Choice: {
        std::string text = "{";
        for (std::size_t k = 0; k < e.args.size(); ++k)
            text += (k > 0 ? ", " : "") + Render(*e.args[k]);
        return text + "}";
    }
    }
    return std::string();
}

} // namespace korrin::smvcheck
