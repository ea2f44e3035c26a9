/*
 * Turns a model into one flat text of VAR, DEFINE, INIT, TRANS and INVARSPEC sections, built in a
 * single string by StrictRenderer. Render first settles the output names, then rejects cyclic
 * definitions, and then emits the sections; the later steps rely on both checks having passed.
 * Expressions are rendered by mutually recursive methods: truth() writes a boolean, value() a
 * number or symbol, and member() the constraint an assignment puts on its target. They consult
 * kinds() to learn which form an expression has and insert the conversion between the two where
 * needed. Names are resolved relative to a process index passed along with the expression, index 0
 * being main.
 */
#include "SmvStrict.h"

#include "SmvParser.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>

namespace korrin::smvcheck {

namespace {

// Words the strict checkers reserve beyond this dialect's own.
constexpr std::array kStrictWords = {
    "IVAR", "FROZENVAR", "INIT", "TRANS", "INVAR", "CTLSPEC", "LTLSPEC", "PSLSPEC", "COMPUTE", "NAME",
    "FAIRNESS", "JUSTICE", "COMPASSION", "ISA", "CONSTRAINT", "SIMPWFF", "CTLWFF", "LTLWFF", "PSLWFF",
    "COMPWFF", "IN", "MIN", "MAX", "MIRROR", "PRED", "PREDICATES", "CONSTANTS", "MDEFINE", "array", "of",
    "integer", "real", "word", "word1", "bool", "signed", "unsigned", "extend", "resize", "sizeof",
    "uwconst", "swconst", "mod", "union", "in", "xor", "xnor", "self", "count", "abs", "max", "min",
    "toint", "floor", "EBF", "ABF", "EBG", "ABG", "BU", "AG", "AF", "AX", "EG", "EF", "EX",
};

// The comparison is exact, so upper and lower case differ; that is why the list holds both MIN and
// min.
bool isStrictWord(const std::string& name)
{
    return IsReservedWord(name)
        || std::any_of(kStrictWords.begin(), kStrictWords.end(), [&](const char* w) { return name == w; });
}

// What an expression may be in the strict form.
struct Kinds {
    bool number = false;
    bool symbol = false;
    bool truth = false;  // a boolean of the strict checker
};

// Matches the literal 1 only, not an expression that happens to be true in all states. member()
// uses it to tell whether a case already ends in a catch-all clause.
bool isTrueConstant(const Expr& e)
{
    return e.kind == ExprKind::Number && e.number == 1;
}

class StrictRenderer {
public:
    explicit StrictRenderer(const Model& model) : m_(model) {}

    std::string Render(const std::string& sourceName)
    {
        // Must come first: it fills defineNames_, scheduler_ and processValue_, which the sections
        // below read. The cycle check must precede the first call of kinds(), truth() or value(),
        // since kinds() follows definitions into their bodies.
        names();
        noCircularDefinitions();
        std::string out;
        Reservation held;
        out += "-- " + (sourceName.empty() ? std::string("model") : sourceName)
            + " for strictly typed SMV checkers: no processes, booleans as 0 .. 1\n\n";
        out += "MODULE main\n\nVAR\n\n";
        for (const Variable& v : m_.Variables())
            out += v.name + " : " + domain(v) + ";\n";
        // With main alone there is nothing to pick, so neither the scheduler variable nor the
        // condition on it in TRANS is written.
        const bool scheduled = m_.Processes().size() > 1;
        if (scheduled) {
            out += scheduler_ + " : {";
            for (std::size_t p = 0; p < m_.Processes().size(); ++p)
                out += (p > 0 ? ", " : "") + processValue_[p];
            out += "};\n";
        }
        // Collected apart from the output so that the DEFINE heading appears only when there is a
        // definition. A body of truth kind is written as a boolean, any other as a value;
        // kindsOf() gives a definition's name the kind of its body, so both places must keep the
        // same choice.
        std::string defines;
        for (std::size_t p = 0; p < m_.Processes().size(); ++p) {
            for (const DefineDecl& d : m_.Processes()[p].module->defines) {
                const int pi = static_cast<int>(p);
                defines += defineName(pi, &d) + " := " + (kinds(*d.body, pi).truth ? truth(*d.body, pi, false)
                                                                                      : value(*d.body, pi, false))
                    + ";\n";
            }
        }
        if (!defines.empty())
            out += "\nDEFINE\n\n" + defines;
        if (!m_.Inits().empty()) {
            out += "\n";
            for (const InitAssign& i : m_.Inits()) {
                const Variable& v = m_.Variables()[static_cast<std::size_t>(i.variable)];
                // The right side is resolved in the process that holds the assignment, which need
                // not be main. Separate INIT constraints are conjoined by the checker, so their
                // order does not matter.
                out += "INIT " + member(v.name, i.variable, *i.decl->value, i.process, false) + ";\n";
            }
        }
        for (std::size_t p = 0; p < m_.Processes().size(); ++p) {
            const Process& proc = m_.Processes()[p];
            const int pi = static_cast<int>(p);
            std::vector<std::string> parts;
            for (std::size_t v = 0; v < m_.Variables().size(); ++v) {
                const std::string& name = m_.Variables()[v].name;
                const auto it = proc.nexts.find(static_cast<int>(v));
                // An unassigned variable must be held explicitly: in a TRANS constraint, a
                // variable that is not mentioned may take any value of its domain in the next
                // state.
                if (it == proc.nexts.end())
                    parts.push_back("next(" + name + ") = " + name);
                else
                    parts.push_back(member("next(" + name + ")", static_cast<int>(v), *it->second->value, pi, false));
            }
            out += "\n-- " + (p == 0 ? std::string("main") : "process " + proc.name + " (" + proc.module->name + ")")
                + "\nTRANS\n";
            // The checker conjoins the TRANS constraints. As each is an implication on the
            // scheduler's value, only that of the picked process restricts the step, and the
            // others hold trivially.
            if (scheduled)
                out += "  " + scheduler_ + " = " + processValue_[p] + " ->\n";
            out += "  (";
            // There is one part for each variable, so this happens only in a model without
            // variables, where empty parentheses would not parse.
            if (parts.empty())
                out += "TRUE";
            for (std::size_t k = 0; k < parts.size(); ++k)
                out += (k > 0 ? "\n   & " : "") + std::string("(") + parts[k] + ")";
            out += ")\n";
            // One constraint a process over every variable: the text grows
            // with processes times variables, within the table budget.
            held.Resize(out.capacity());
        }
        for (const Property& prop : m_.Properties()) {
            const std::string body = truth(*prop.decl->formula, prop.process, false);
            // Both kinds say that p holds in every reachable state. A CTL
            // SPEC AG of the strict checkers reads only the states with an
            // infinite future, so a deadlock state would escape it: each is
            // an INVARSPEC.
            out += "\nINVARSPEC (" + body + ")\n";
        }
        return out;
    }

private:
    [[noreturn]] static void refuse(Position where, const std::string& why)
    {
        throw InputError(where, "cannot be rendered for strict checkers: " + why);
    }

    // A definition that depends on itself, through other definitions or
    // the actual parameters of its process, has no value: the checker
    // refuses it where it is read, and a strict checker could not read the
    // rendering at all. The walk keeps its own stack, so long chains of
    // definitions do not exhaust the program's.
    void noCircularDefinitions()
    {
        using Node = std::pair<int, const DefineDecl*>;
        std::map<Node, int> state;  // 1: on the current path, 2: done
        struct Frame {
            Node node;
            std::vector<Node> refs;
            std::size_t next = 0;
        };
        for (std::size_t p = 0; p < m_.Processes().size(); ++p) {
            for (const DefineDecl& d : m_.Processes()[p].module->defines) {
                const Node root{static_cast<int>(p), &d};
                // No path is open here, so a root already recorded is finished, having been
                // reached from an earlier one.
                if (state.count(root))
                    continue;
                std::vector<Frame> path;
                path.push_back(Frame{root, references(root), 0});
                state[root] = 1;
                while (!path.empty()) {
                    Frame& top = path.back();
                    if (top.next == top.refs.size()) {
                        state[top.node] = 2;
                        path.pop_back();
                        continue;
                    }
                    // The reference is copied and the index advanced before the push below, which
                    // may move the frames and leave top dangling.
                    const Node ref = top.refs[top.next++];
                    const auto it = state.find(ref);
                    if (it != state.end()) {
                        // Meeting a node that is still on the path closes a cycle. With a := b and
                        // b := a, the walk marks a, then b, and finds a again with state 1. A node
                        // in state 2 was merely reached by a second route and is skipped.
                        if (it->second == 1)
                            refuse(ref.second->where, "the definition of " + ref.second->name + " depends on itself");
                        continue;
                    }
                    state[ref] = 1;
                    path.push_back(Frame{ref, references(ref), 0});
                }
            }
        }
    }

    // The definitions a definition's body names, directly or through the
    // actual parameters it reads.
    std::vector<std::pair<int, const DefineDecl*>> references(const std::pair<int, const DefineDecl*>& node) const
    {
        std::vector<std::pair<int, const DefineDecl*>> out;
        std::vector<std::pair<const Expr*, int>> todo{{node.second->body.get(), node.first}};
        while (!todo.empty()) {
            const auto [e, process] = todo.back();
            todo.pop_back();
            if (e->kind == ExprKind::Name) {
                const Resolved r = m_.Resolve(process, e->name);
                if (r.kind == Resolved::Kind::Define)
                    out.emplace_back(r.process, r.define);
                else if (r.kind == Resolved::Kind::Parameter)
                    todo.emplace_back(r.actual.get(), 0);
                continue;
            }
            for (const ExprPtr& a : e->args)
                todo.emplace_back(a.get(), process);
            for (const CaseClause& c : e->clauses) {
                todo.emplace_back(c.guard.get(), process);
                todo.emplace_back(c.value.get(), process);
            }
        }
        return out;
    }

    // Fixes the names of the output and refuses clashes. The order matters: variables and
    // definitions claim their names first, the scheduler variable then gives way to them, and the
    // scheduler's values are checked against all of these.
    void names()
    {
        std::set<std::string> used;
        for (const Variable& v : m_.Variables()) {
            if (isStrictWord(v.name))
                refuse(v.where, "the variable " + v.name + " has the name of a reserved word");
            used.insert(v.name);
            for (const Value& value : v.values)
                if (value.IsSym() && isStrictWord(value.Symbol()))
                    refuse(v.where, "the value " + value.Symbol() + " of " + v.name + " is a reserved word");
        }
        for (std::size_t p = 0; p < m_.Processes().size(); ++p) {
            const Process& proc = m_.Processes()[p];
            for (const DefineDecl& d : proc.module->defines) {
                // Flattening puts all definitions in one scope. A definition busy of a process p1
                // becomes p1_busy, while one of main keeps its name; the result may collide with a
                // variable, another definition or a symbolic constant, which is refused below.
                const std::string name = p == 0 ? d.name : proc.name + "_" + d.name;
                if (isStrictWord(name))
                    refuse(d.where, "the definition " + name + " has the name of a reserved word");
                if (!used.insert(name).second || m_.Constants().count(name))
                    refuse(d.where, "the definition " + d.name + " of " + proc.name + " would be named " + name
                                        + ", which is taken");
                defineNames_[{static_cast<int>(p), &d}] = name;
            }
        }
        scheduler_ = "running_process";
        // The variable's name is free to change, so underscores are added until it is unused:
        // running_process, then running_process_, and so on.
        while (used.count(scheduler_) || m_.Constants().count(scheduler_))
            scheduler_ += "_";
        used.insert(scheduler_);
        for (const Process& proc : m_.Processes()) {
            std::string v = "p_" + proc.name;
            if (used.count(v) || m_.Constants().count(v))
                refuse(proc.where, "the scheduler value " + v + " of " + proc.name + " is taken");
            // Pushed in process order, so that processValue_[p] belongs to Processes()[p].
            processValue_.push_back(v);
        }
    }

    std::string domain(const Variable& v) const
    {
        if (v.kind == VarDecl::Kind::Boolean)
            return "0 .. 1";
        if (v.kind == VarDecl::Kind::Range)
            return v.values.front().Text() + " .. " + v.values.back().Text();
        std::string text = "{";
        for (std::size_t k = 0; k < v.values.size(); ++k)
            text += (k > 0 ? ", " : "") + v.values[k].Text();
        return text + "}";
    }

    std::string defineName(int process, const DefineDecl* d) const
    {
        return defineNames_.at({process, d});
    }

    // Guards the recursion of kindsOf() through definitions, parameters and nested cases: 500
    // calls may be open at once and the next is refused. A throw leaves depth_ raised, which is
    // harmless because it also ends the rendering.
    Kinds kinds(const Expr& e, int process)
    {
        if (++depth_ > 500)
            refuse(e.where, "definitions are nested too deeply");
        Kinds k = kindsOf(e, process);
        --depth_;
        return k;
    }

    // Finds the kind from the form of the expression, without evaluating it. The result covers
    // what may occur: a case with the values idle and 0 has both symbol and number set, even if
    // one of its guards can never hold.
    Kinds kindsOf(const Expr& e, int process)
    {
        Kinds k;
        if (IsTruthValued(e.kind)) {
            k.truth = true;
            return k;
        }
        switch (e.kind) {
        case ExprKind::Number:
        case ExprKind::Neg:
        case ExprKind::Add:
            k.number = true;
            return k;
        case ExprKind::Next:
            return kinds(*e.args[0], process);
        case ExprKind::Case:
            for (const CaseClause& c : e.clauses)
                merge(k, kinds(*c.value, process));
            k.truth = false;
            return k;
        case ExprKind::Choice:
            for (const ExprPtr& a : e.args)
                merge(k, kinds(*a, process));
            k.truth = false;
            return k;
        case ExprKind::Name: {
            const Resolved r = m_.Resolve(process, e.name);
            switch (r.kind) {
            case Resolved::Kind::Variable: {
                const Variable& v = m_.Variables()[static_cast<std::size_t>(r.variable)];
                k.number = v.HasNumbers();
                k.symbol = v.HasSymbols();
                return k;
            }
            case Resolved::Kind::Constant:
                k.symbol = true;
                return k;
            case Resolved::Kind::Parameter:
                // As in references(), the actual parameter is read in main's scope, hence process
                // 0.
                return kinds(*r.actual, 0);
            case Resolved::Kind::Define:
                return kinds(*r.define->body, r.process);
            case Resolved::Kind::Unknown:
                throw InputError(e.where, "undeclared identifier " + e.name);
            }
            return k;
        }
        default:
            refuse(e.where, "this expression belongs to no model");
        }
    }

    static void merge(Kinds& into, const Kinds& k)
    {
        // A truth value is recorded as a number because value() writes it as a case yielding 1 or
        // 0.
        into.number = into.number || k.number || k.truth;
        into.symbol = into.symbol || k.symbol;
    }

    // Parentheses around all but a name, a number or next(name).
    static std::string paren(const std::string& s)
    {
        // A space is the sign of a compound text, so x + 1 gets parentheses and next(x) does not.
        // Operators between operands must therefore be written with spaces around them.
        return s.find(' ') == std::string::npos ? s : "(" + s + ")";
    }

    // Writes e as a boolean. The flag next says that e stands under a next(), which is pushed down
    // to the names: next(a = b) comes out as next(a) = next(b), while numbers and constants stay
    // as they are.
    std::string truth(const Expr& e, int process, bool next)
    {
        switch (e.kind) {
        case ExprKind::Number:
            return e.number != 0 ? "TRUE" : "FALSE";
        case ExprKind::Not:
            return "!" + paren(truth(*e.args[0], process, next));
        case ExprKind::And:
        case ExprKind::Or: {
            std::string text;
            for (std::size_t k = 0; k < e.args.size(); ++k)
                text += (k > 0 ? (e.kind == ExprKind::And ? " & " : " | ") : "")
                    + paren(truth(*e.args[k], process, next));
            return text;
        }
        case ExprKind::Implies:
            return paren(truth(*e.args[0], process, next)) + " -> " + paren(truth(*e.args[1], process, next));
        case ExprKind::Iff:
            return paren(truth(*e.args[0], process, next)) + " <-> " + paren(truth(*e.args[1], process, next));
        case ExprKind::Eq: case ExprKind::NotEq: case ExprKind::Lt:
        case ExprKind::Le: case ExprKind::Gt: case ExprKind::Ge:
            return comparison(e, process, next);
        default:
            break;
        }
        // Names, next(), sums and cases arrive here. A definition with a boolean body can stand as
        // it is; a variable over 0 .. 1 has number kind and becomes x != 0. A value that may be
        // symbolic has no truth reading, even if it may also be a number.
        const Kinds k = kinds(e, process);
        if (k.truth)
            return plain(e, process, next);
        if (k.symbol)
            refuse(e.where, "a symbolic value stands where a truth value belongs");
        return paren(value(e, process, next)) + " != 0";
    }

    // Both sides are written as values, so a truth value on one side becomes a number: (a = b) = 1
    // is rendered as (case a = b : 1; TRUE : 0; esac) = 1.
    std::string comparison(const Expr& e, int process, bool next)
    {
        const Kinds a = kinds(*e.args[0], process);
        const Kinds b = kinds(*e.args[1], process);
        const bool ordering = e.kind != ExprKind::Eq && e.kind != ExprKind::NotEq;
        // An ordering is refused as soon as one side may be symbolic, whereas equality is refused
        // only when the two sides can have no kind in common. A variable over idle, 1 and 2 may
        // thus be tested with = 1 but not with < 2.
        if (ordering && (a.symbol || b.symbol))
            refuse(e.where, "a value that may be symbolic is compared with <, <=, > or >=");
        checkEquality(a, b, e.where);
        const char* op = " = ";
        switch (e.kind) {
        case ExprKind::NotEq: op = " != "; break;
        case ExprKind::Lt: op = " < "; break;
        case ExprKind::Le: op = " <= "; break;
        case ExprKind::Gt: op = " > "; break;
        case ExprKind::Ge: op = " >= "; break;
        default: break;
        }
        return paren(value(*e.args[0], process, next)) + op + paren(value(*e.args[1], process, next));
    }

    static void checkEquality(const Kinds& a, const Kinds& b, Position where)
    {
        const bool aNumber = a.number || a.truth;
        const bool bNumber = b.number || b.truth;
        // Holds when one side is purely symbolic and the other purely numeric. Two symbolic sides
        // pass, as does a side that can be either.
        if ((a.symbol && !aNumber && bNumber && !b.symbol) || (b.symbol && !bNumber && aNumber && !a.symbol))
            refuse(where, "a value that can only be symbolic is compared with a number");
    }

    // A name or next() as it stands, for an expression whose kind the
    // caller has settled.
    std::string plain(const Expr& e, int process, bool next)
    {
        switch (e.kind) {
        case ExprKind::Name: {
            const Resolved r = m_.Resolve(process, e.name);
            switch (r.kind) {
            case Resolved::Kind::Variable:
                return next ? "next(" + e.name + ")" : e.name;
            case Resolved::Kind::Constant:
                return e.name;
            // The parameter is replaced by the text of its actual, with next carried into it. No
            // parentheses are added here; callers that combine the text with an operator pass it
            // through paren().
            case Resolved::Kind::Parameter:
                return kinds(*r.actual, 0).truth ? truth(*r.actual, 0, next) : value(*r.actual, 0, next);
            case Resolved::Kind::Define: {
                // The reference keeps the definition's name instead of its body, since the DEFINE
                // section declares it. r.process selects the right prefixed name among the
                // processes sharing the module.
                const std::string name = defineName(r.process, r.define);
                return next ? "next(" + name + ")" : name;
            }
            case Resolved::Kind::Unknown:
                break;
            }
            throw InputError(e.where, "undeclared identifier " + e.name);
        }
        case ExprKind::Next:
            if (next)
                throw InputError(e.where, "next() stands inside next() here");
            return kinds(*e.args[0], process).truth ? truth(*e.args[0], process, true) : value(*e.args[0], process, true);
        default:
            return value(e, process, next);
        }
    }

    // Writes e as a number or symbol, the counterpart of truth(). A boolean is converted by a
    // case, because the strict form does not mix booleans with the numbers 0 and 1.
    std::string value(const Expr& e, int process, bool next)
    {
        if (IsTruthValued(e.kind))
            return "case " + truth(e, process, next) + " : 1; TRUE : 0; esac";
        switch (e.kind) {
        case ExprKind::Number:
            return std::to_string(e.number);
        case ExprKind::Neg:
            if (kinds(*e.args[0], process).symbol)
                refuse(e.where, "a value that may be symbolic is negated");
            return "-" + paren(value(*e.args[0], process, next));
        case ExprKind::Add: {
            std::string text;
            for (std::size_t k = 0; k < e.args.size(); ++k) {
                if (kinds(*e.args[k], process).symbol)
                    refuse(e.where, "a value that may be symbolic is added");
                // minus runs parallel to args and tells whether an operand is subtracted; the
                // entry of the first operand is not read. Operands a, b and 1 with minus set for b
                // alone give a - b + 1.
                text += (k > 0 ? (e.minus[k] ? " - " : " + ") : "") + paren(value(*e.args[k], process, next));
            }
            return text;
        }
        case ExprKind::Case: {
            std::string text = "case ";
            for (const CaseClause& c : e.clauses)
                text += truth(*c.guard, process, next) + " : " + value(*c.value, process, next) + "; ";
            return text + "esac";
        }
        // A set of values has meaning only as the right side of an assignment or as a clause value
        // of a case there, and member() handles both before value() is reached.
        case ExprKind::Choice:
            refuse(e.where, "a choice stands inside an expression");
        case ExprKind::Name:
        case ExprKind::Next: {
            if (kinds(e, process).truth)
                return "case " + plain(e, process, next) + " : 1; TRUE : 0; esac";
            return plain(e, process, next);
        }
        default:
            refuse(e.where, "this expression belongs to no model");
        }
    }

    // "target is one of the values of e" for an assignment of `variable`.
    std::string member(const std::string& target, int variable, const Expr& e, int process, bool next)
    {
        const Variable& v = m_.Variables()[static_cast<std::size_t>(variable)];
        // The variable's own kinds take part in the equality check, so assigning a number to a
        // purely symbolic variable is refused at the place of the value.
        const Kinds vk{v.HasNumbers(), v.HasSymbols(), false};
        switch (e.kind) {
        case ExprKind::Choice: {
            std::string text = target + " in {";
            for (std::size_t k = 0; k < e.args.size(); ++k) {
                checkEquality(vk, kinds(*e.args[k], process), e.args[k]->where);
                text += (k > 0 ? ", " : "") + value(*e.args[k], process, next);
            }
            return text + "}";
        }
        case ExprKind::Case: {
            std::string text = "case ";
            for (const CaseClause& c : e.clauses)
                text += truth(*c.guard, process, next) + " : " + member(target, variable, *c.value, process, next) + "; ";
            // Without a catch-all clause, a state that no guard covers must satisfy no assignment.
            // For case y = 0 : 1; esac assigned to next(x), the text is case y = 0 : next(x) = 1;
            // TRUE : FALSE; esac, which allows no step where y is not 0.
            if (!isTrueConstant(*e.clauses.back().guard))
                text += "TRUE : FALSE; ";
            return text + "esac";
        }
        default:
            checkEquality(vk, kinds(e, process), e.where);
            return target + " = " + paren(value(e, process, next));
        }
    }

    // Held by reference, so the model must outlive the renderer; the keys of defineNames_ also
    // point into its declarations.
    const Model& m_;
    std::map<std::pair<int, const DefineDecl*>, std::string> defineNames_;
    std::string scheduler_;
    std::vector<std::string> processValue_;
    int depth_ = 0;
};

} // namespace

std::string RenderStrict(const Model& model, const std::string& sourceName)
{
    // names() appends to the renderer's members, so an object serves one rendering and each call
    // makes a new one.
    return StrictRenderer(model).Render(sourceName);
}

} // namespace korrin::smvcheck
