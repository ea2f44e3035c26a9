/*
 * Judges a model by brute force: a state is a vector of indexes into the variables' domains, and
 * expressions are interpreted on a concrete current state and, where there is one, a next state.
 * The evaluator serves both the listing of initial and successor states and the test of a single
 * step; a breadth-first search over those states gives the verdict that a trace is then measured
 * against. Values of definitions are cached under a key that leaves out the states, so the cache
 * must be cleared before an evaluation on other states. Plans and verdicts are kept for the life
 * of the object.
 */
#include "ExplicitChecker.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <stdexcept>
#include <tuple>

namespace korrin::smvcheck::test {

// Only a reference is kept, so the model must outlive the checker.
ExplicitChecker::ExplicitChecker(const Model& model) : m_(model) {}

// Turns a value into its position in the variable's domain, the form in which a State stores it;
// -1 means the domain lacks the value.
int ExplicitChecker::indexOf(int variable, const Value& v) const
{
    const auto& values = m_.Variables()[static_cast<std::size_t>(variable)].values;
    const auto it = std::find(values.begin(), values.end(), v);
    return it == values.end() ? -1 : static_cast<int>(it - values.begin());
}

ExplicitChecker::Values ExplicitChecker::evalName(const Expr& e, int process, const State& cur, const State* next,
                                                  bool nextMode)
{
    const Resolved r = m_.Resolve(process, e.name);
    switch (r.kind) {
    case Resolved::Kind::Variable: {
        // Under next() the value comes from the next state. Callers that have only one state pass
        // a null pointer, and a read of the next state then throws instead of falling back to the
        // current one.
        const State* s = nextMode ? next : &cur;
        if (!s)
            throw std::logic_error("next state needed");
        return std::vector<Value>{
            m_.Variables()[static_cast<std::size_t>(r.variable)].values[static_cast<std::size_t>((*s)[static_cast<std::size_t>(r.variable)])]};
    }
    case Resolved::Kind::Constant:
        return std::vector<Value>{Value::Sym(e.name)};
    case Resolved::Kind::Parameter:
        // An actual parameter is written where the process is declared, in main, so its names are
        // resolved as process 0 and not as the process that reads the parameter.
        return eval(*r.actual, 0, cur, next, nextMode);
    case Resolved::Kind::Define: {
        // A definition is read many times for one pair of states.
        const auto key = std::make_tuple(r.process, r.define, nextMode);
        // The key separates one definition read in two processes, or read with and without next(),
        // but it says nothing of the states. A hit is therefore right only while cur and next are
        // the same as at the last clear.
        if (const auto it = defineCache_.find(key); it != defineCache_.end())
            return it->second;
        Values v = eval(*r.define->body, r.process, cur, next, nextMode);
        defineCache_[key] = v;
        return v;
    }
    case Resolved::Kind::Unknown:
        break;
    }
    throw std::logic_error("unknown name " + e.name);
}

// Insists on exactly one integer and takes every nonzero one as true. A symbol, a choice of
// several values or a missing value throws, so none of them can pass for false.
bool ExplicitChecker::truth(const Expr& e, int process, const State& cur, const State* next, bool nextMode)
{
    const Values v = eval(e, process, cur, next, nextMode);
    if (!v || v->size() != 1 || !v->front().IsInt())
        throw std::logic_error("not a truth value: " + Render(e));
    return v->front().Number() != 0;
}

// Gives the values e may take, or nullopt when an operand it needs has none. Only a choice builds
// a list of several; names, definitions and cases pass it on, while operators read just the front
// of an operand's list and so expect single values there. With nextMode set, variables are read
// from next.
ExplicitChecker::Values ExplicitChecker::eval(const Expr& e, int process, const State& cur, const State* next,
                                              bool nextMode)
{
    auto one = [](std::int64_t n) { return Values(std::vector<Value>{Value::Int(n)}); };
    switch (e.kind) {
    case ExprKind::Number:
        return one(e.number);
    case ExprKind::Name:
        return evalName(e, process, cur, next, nextMode);
    case ExprKind::Next:
        // The mode holds for the whole operand, also through definitions and parameters: next(d)
        // reads the variables in the body of d from the next state.
        return eval(*e.args[0], process, cur, next, true);
    case ExprKind::Not:
        return one(truth(*e.args[0], process, cur, next, nextMode) ? 0 : 1);
    case ExprKind::And:
    case ExprKind::Or: {
        // Every operand is evaluated, as the encoding does: an operand
        // without value leaves the whole without value.
        std::vector<bool> parts;
        for (const ExprPtr& a : e.args) {
            const Values v = eval(*a, process, cur, next, nextMode);
            if (!v)
                return std::nullopt;
            parts.push_back(v->front().Number() != 0);
        }
        const bool r = e.kind == ExprKind::And ? std::all_of(parts.begin(), parts.end(), [](bool b) { return b; })
                                                : std::any_of(parts.begin(), parts.end(), [](bool b) { return b; });
        return one(r ? 1 : 0);
    }
    case ExprKind::Implies:
    case ExprKind::Iff: {
        // Both sides are evaluated before either is looked at, so a false left side of -> does not
        // hide a right side without value.
        const Values a = eval(*e.args[0], process, cur, next, nextMode);
        const Values b = eval(*e.args[1], process, cur, next, nextMode);
        if (!a || !b)
            return std::nullopt;
        const bool x = a->front().Number() != 0, y = b->front().Number() != 0;
        return one(e.kind == ExprKind::Implies ? (!x || y) : (x == y));
    }
    case ExprKind::Eq: case ExprKind::NotEq: case ExprKind::Lt:
    case ExprKind::Le: case ExprKind::Gt: case ExprKind::Ge: {
        const Values a = eval(*e.args[0], process, cur, next, nextMode);
        const Values b = eval(*e.args[1], process, cur, next, nextMode);
        if (!a || !b)
            return std::nullopt;
        const Value& x = a->front();
        const Value& y = b->front();
        // Symbols can be equal or different but have no order. With a symbol on either side all
        // four order comparisons give 0, so for x = N_A both x < 3 and x >= 3 are false.
        const bool numbers = x.IsInt() && y.IsInt();
        bool r = false;
        switch (e.kind) {
        case ExprKind::Eq: r = x == y; break;
        case ExprKind::NotEq: r = !(x == y); break;
        case ExprKind::Lt: r = numbers && x.Number() < y.Number(); break;
        case ExprKind::Le: r = numbers && x.Number() <= y.Number(); break;
        case ExprKind::Gt: r = numbers && x.Number() > y.Number(); break;
        default: r = numbers && x.Number() >= y.Number(); break;
        }
        return one(r ? 1 : 0);
    }
    case ExprKind::Neg: {
        const Values a = eval(*e.args[0], process, cur, next, nextMode);
        if (!a)
            return std::nullopt;
        return one(-a->front().Number());
    }
    case ExprKind::Add: {
        std::int64_t sum = 0;
        for (std::size_t k = 0; k < e.args.size(); ++k) {
            const Values a = eval(*e.args[k], process, cur, next, nextMode);
            if (!a)
                return std::nullopt;
            // minus[k] is the sign in front of operand k: operands 3, 1, 2 with the signs false,
            // true, false run through 3, 2, 4.
            sum += e.minus[k] ? -a->front().Number() : a->front().Number();
        }
        return one(sum);
    }
    case ExprKind::Case:
        // Guards after the first one that holds are not evaluated, so a missing value there does
        // no harm to the result; a missing value in a guard before it leaves the whole case
        // without value.
        for (const CaseClause& c : e.clauses) {
            const Values g = eval(*c.guard, process, cur, next, nextMode);
            if (!g)
                return std::nullopt;
            if (g->front().Number() != 0)
                return eval(*c.value, process, cur, next, nextMode);
        }
        // No guard held. As the right side of a next assignment this makes satisfies return false,
        // so the process has no step from here.
        return std::nullopt;
    case ExprKind::Choice: {
        // The lists are joined in order and duplicates stay, so {2, 2} gives two entries;
        // satisfies and InitialStates only ask whether a value is among them.
        std::vector<Value> all;
        for (const ExprPtr& a : e.args) {
            const Values v = eval(*a, process, cur, next, nextMode);
            if (!v)
                return std::nullopt;
            all.insert(all.end(), v->begin(), v->end());
        }
        return all;
    }
    case ExprKind::StateRef:
        break;
    }
    throw std::logic_error("cannot evaluate " + Render(e));
}

// Collects the variables whose next value e may read, following definitions and parameters down to
// them. All clauses of a case are walked, taken or not, so the set covers whatever a single
// evaluation reads. plan depends on that: a constraint tested with too few variables fixed would
// be judged on values that still change.
std::set<int> ExplicitChecker::nextVariables(const Expr& e, int process, bool nextMode)
{
    std::set<int> out;
    std::function<void(const Expr&, int, bool)> walk = [&](const Expr& x, int p, bool n) {
        if (x.kind == ExprKind::Name) {
            const Resolved r = m_.Resolve(p, x.name);
            if (r.kind == Resolved::Kind::Variable && n)
                out.insert(r.variable);
            else if (r.kind == Resolved::Kind::Parameter)
                walk(*r.actual, 0, n);
            else if (r.kind == Resolved::Kind::Define)
                walk(*r.define->body, r.process, n);
            return;
        }
        // Once inside next() everything below counts as next: from next(a) + b the walk takes a
        // and leaves out b.
        const bool inner = n || x.kind == ExprKind::Next;
        for (const ExprPtr& a : x.args)
            walk(*a, p, inner);
        for (const CaseClause& c : x.clauses) {
            walk(*c.guard, p, inner);
            walk(*c.value, p, inner);
        }
    };
    walk(e, process, nextMode);
    return out;
}

// Tests one next assignment on a pair of states: the variable's value in next must be among the
// values its right side gives. A right side without value is satisfied by nothing.
bool ExplicitChecker::satisfies(int process, int variable, const AssignDecl& decl, const State& cur, const State& next)
{
    // The caller clears the definitions' values whenever the states change.
    const Values v = eval(*decl.value, process, cur, &next, false);
    if (!v)
        return false;
    // The state holds an index while the evaluator gives values, so the index is translated before
    // the two are compared.
    const Value& now = m_.Variables()[static_cast<std::size_t>(variable)].values[static_cast<std::size_t>(next[static_cast<std::size_t>(variable)])];
    return std::find(v->begin(), v->end(), now) != v->end();
}

// First narrows each variable's candidates, then tries every combination of them and keeps those
// that satisfy all init assignments. A variable without init keeps its whole domain: with init(x)
// := 1 and a free y : 0 .. 2 there are 1 * 3 = 3 initial states.
std::vector<State> ExplicitChecker::InitialStates()
{
    const auto& vars = m_.Variables();
    // A variable whose initial value reads no variable can only start at
    // that value (or one of them): the others need not be enumerated.
    std::vector<std::vector<int>> candidates(vars.size());
    for (std::size_t v = 0; v < vars.size(); ++v)
        for (std::size_t x = 0; x < vars[v].values.size(); ++x)
            candidates[v].push_back(static_cast<int>(x));
    for (const InitAssign& i : m_.Inits()) {
        if (readsState(*i.decl->value, i.process))
            continue;
        defineCache_.clear();
        // The state of zeros only fills the argument, as readsState has just shown that this value
        // reads no variable.
        const Values v = eval(*i.decl->value, i.process, State(vars.size(), 0), nullptr, false);
        std::vector<int>& c = candidates[static_cast<std::size_t>(i.variable)];
        c.clear();
        // Without a value, or with values outside the domain only, the list stays empty and the
        // model has no initial state. A value listed twice is entered once, or the same state
        // would be returned twice.
        if (v)
            for (const Value& value : *v)
                if (const int index = indexOf(i.variable, value); index >= 0
                    && std::find(c.begin(), c.end(), index) == c.end())
                    c.push_back(index);
    }
    std::vector<State> out;
    State s(vars.size(), 0);
    std::function<void(std::size_t)> fill = [&](std::size_t k) {
        if (k == vars.size()) {
            defineCache_.clear();
            // Init values that read other variables, such as init(x) := y, can be judged only now
            // that every variable has a value.
            for (const InitAssign& i : m_.Inits()) {
                const Values v = eval(*i.decl->value, i.process, s, nullptr, false);
                if (!v)
                    return;
                const Value& now = vars[static_cast<std::size_t>(i.variable)].values[static_cast<std::size_t>(s[static_cast<std::size_t>(i.variable)])];
                if (std::find(v->begin(), v->end(), now) == v->end())
                    return;
            }
            out.push_back(s);
            return;
        }
        for (int x : candidates[k]) {
            s[k] = x;
            fill(k + 1);
        }
    };
    fill(0);
    return out;
}

// True when the value of e can depend on a variable of either state; next() is walked like any
// other operand. Every clause of a case counts, whichever would be taken.
bool ExplicitChecker::readsState(const Expr& e, int process)
{
    if (e.kind == ExprKind::Name) {
        const Resolved r = m_.Resolve(process, e.name);
        if (r.kind == Resolved::Kind::Variable)
            return true;
        if (r.kind == Resolved::Kind::Parameter)
            return readsState(*r.actual, 0);
        if (r.kind == Resolved::Kind::Define)
            return readsState(*r.define->body, r.process);
        return false;
    }
    for (const ExprPtr& a : e.args)
        if (readsState(*a, process))
            return true;
    for (const CaseClause& c : e.clauses)
        if (readsState(*c.guard, process) || readsState(*c.value, process))
            return true;
    return false;
}

// Works out, once per process, the order in which Successors fixes next values and the point at
// which each constraint can be tested. For next(a) := next(b) and next(b) := b the needs are {a,
// b} and {b}; b is read by one other constraint and goes first, so b's constraint is ready at 0
// and a's at 1.
const ExplicitChecker::Plan& ExplicitChecker::plan(int process)
{
    if (const auto it = plans_.find(process); it != plans_.end())
        return it->second;
    const Process& p = m_.Processes()[static_cast<std::size_t>(process)];
    // Variables whose next value many constraints read are fixed first,
    // and among them those whose own constraint reads few: so constraints
    // become testable early and cut most branches.
    std::map<int, std::set<int>> needsOf;
    std::map<int, int> readBy;
    for (const auto& [variable, decl] : p.nexts) {
        std::set<int> needs = nextVariables(*decl->value, process, false);
        // A constraint needs its own variable too, since that variable's next value is what gets
        // compared.
        needs.insert(variable);
        // Variables this process does not assign are dropped: they keep their current value, so
        // there is nothing to wait for, and they have no place in the order.
        for (auto it = needs.begin(); it != needs.end();)
            it = p.nexts.count(*it) ? std::next(it) : needs.erase(it);
        for (int n : needs)
            if (n != variable)
                ++readBy[n];
        needsOf[variable] = std::move(needs);
    }
    std::vector<std::tuple<int, std::size_t, int>> byNeeds;
    // The count is negated so that an ascending sort puts the most-read variable first. The
    // variable's index settles ties, which makes the order the same on every run.
    for (const auto& [variable, needs] : needsOf)
        byNeeds.emplace_back(-readBy[variable], needs.size(), variable);
    std::sort(byNeeds.begin(), byNeeds.end());
    Plan plan;
    for (const auto& entry : byNeeds)
        plan.assigned.push_back(std::get<2>(entry));
    // A constraint is tested as soon as every next value it reads is fixed.
    plan.readyAt.resize(plan.assigned.size());
    for (const auto& [variable, needs] : needsOf) {
        // Becomes the position of the need that is fixed last. Every need left is assigned by this
        // process, so each find succeeds and the position lies within readyAt.
        std::size_t last = 0;
        for (int n : needs)
            last = std::max(last, static_cast<std::size_t>(
                std::find(plan.assigned.begin(), plan.assigned.end(), n) - plan.assigned.begin()));
        plan.readyAt[last].push_back(variable);
    }
    // Entries of a std::map do not move when others are added, so the returned reference stays
    // valid while plans for other processes are made.
    return plans_.emplace(process, std::move(plan)).first->second;
}

// Searches with backtracking: level k tries each value of assigned[k] and goes deeper only if the
// constraints that became ready there hold. The result is empty when the constraints exclude each
// other, and is just s when the process assigns nothing.
std::vector<State> ExplicitChecker::Successors(const State& s, int process)
{
    const Process& p = m_.Processes()[static_cast<std::size_t>(process)];
    const Plan& pl = plan(process);
    const std::vector<int>& assigned = pl.assigned;
    const std::vector<std::vector<int>>& readyAt = pl.readyAt;
    std::vector<State> out;
    // Starting from a copy of s is what lets unassigned variables keep their values.
    State next = s;
    std::function<void(std::size_t)> fill = [&](std::size_t k) {
        if (k == assigned.size()) {
            out.push_back(next);
            return;
        }
        const int v = assigned[k];
        for (std::size_t x = 0; x < m_.Variables()[static_cast<std::size_t>(v)].values.size(); ++x) {
            next[static_cast<std::size_t>(v)] = static_cast<int>(x);
            // The cached definitions may have read the previous value of v, or values set deeper
            // in the search.
            defineCache_.clear();
            bool ok = true;
            for (int c : readyAt[k]) {
                if (!satisfies(process, c, *p.nexts.at(c), s, next)) {
                    ok = false;
                    break;
                }
            }
            if (ok)
                fill(k + 1);
        }
        // Puts the old value back, so that next differs from s only in the variables fixed on the
        // current branch.
        next[static_cast<std::size_t>(v)] = s[static_cast<std::size_t>(v)];
    };
    fill(0);
    return out;
}

// Judges a given pair directly, without the plan or the search. One clear is enough, as both
// states stay the same throughout. The two states must have the same length.
bool ExplicitChecker::IsStep(const State& from, const State& to, int process)
{
    defineCache_.clear();
    const Process& p = m_.Processes()[static_cast<std::size_t>(process)];
    for (std::size_t v = 0; v < from.size(); ++v) {
        const auto it = p.nexts.find(static_cast<int>(v));
        if (it == p.nexts.end()) {
            if (from[v] != to[v])
                return false;
        } else if (!satisfies(process, static_cast<int>(v), *it->second, from, to)) {
            return false;
        }
    }
    return true;
}

// Only one state is given, so a formula that reads a variable under next() throws.
bool ExplicitChecker::Holds(const Expr& formula, int process, const State& s)
{
    defineCache_.clear();
    return truth(formula, process, s, nullptr, false);
}

// Names outside next() are read in from, those inside it in to.
bool ExplicitChecker::HoldsBetween(const Expr& formula, int process, const State& from, const State& to)
{
    defineCache_.clear();
    return truth(formula, process, from, &to, false);
}

// The search is breadth-first, so the first violating state taken from the queue lies at the
// smallest depth. Depth counts states, not steps: a violated initial state gives length 1. A model
// without initial states holds, with 0 reachable states.
ExplicitChecker::Verdict ExplicitChecker::Check(const Expr& formula, int process)
{
    // The formula is known by its address, not its text, so the expression must stay alive and
    // unchanged as long as this checker is used.
    const auto key = std::make_pair(&formula, process);
    if (const auto it = verdicts_.find(key); it != verdicts_.end())
        return it->second;
    std::set<State> seen;
    std::deque<std::pair<State, int>> queue;
    for (const State& s : InitialStates())
        if (seen.insert(s).second)
            queue.emplace_back(s, 1);
    Verdict v;
    while (!queue.empty()) {
        const auto [s, depth] = queue.front();
        queue.pop_front();
        if (!Holds(formula, process, s)) {
            v.holds = false;
            v.length = depth;
            break;
        }
        for (std::size_t p = 0; p < m_.Processes().size(); ++p)
            for (const State& t : Successors(s, static_cast<int>(p)))
                if (seen.insert(t).second)
                    queue.emplace_back(t, depth + 1);
    }
    // After a violation this counts the states found up to then, which may be fewer than all
    // reachable ones.
    v.reachable = seen.size();
    verdicts_[key] = v;
    return v;
}

// Returns the first fault it meets. The number of steps is tested before the loop that indexes
// them. Only the last state is tested for the violation: an earlier violating state would make a
// shorter counter-example, which the final comparison of lengths rules out.
std::string ExplicitChecker::Validate(const Trace& trace, const Expr& formula, int process)
{
    if (trace.states.empty())
        return "the trace has no state";
    if (trace.processes.size() + 1 != trace.states.size())
        return "the trace names " + std::to_string(trace.processes.size()) + " steps for "
            + std::to_string(trace.states.size()) + " states";
    const std::vector<State> inits = InitialStates();
    if (std::find(inits.begin(), inits.end(), trace.states.front()) == inits.end())
        return "the first state is not an initial state";
    // Messages count states from 1, so a fault at k = 0 reads as state 2 being no step from state
    // 1.
    for (std::size_t k = 0; k + 1 < trace.states.size(); ++k) {
        if (!IsStep(trace.states[k], trace.states[k + 1], trace.processes[k]))
            return "state " + std::to_string(k + 2) + " is no step of "
                + m_.Processes()[static_cast<std::size_t>(trace.processes[k])].name + " from state "
                + std::to_string(k + 1);
    }
    if (Holds(formula, process, trace.states.back()))
        return "the property holds in the last state";
    const Verdict v = Check(formula, process);
    if (v.holds)
        return "the reference finds the property true";
    if (static_cast<std::size_t>(v.length) != trace.states.size())
        return "the trace has " + std::to_string(trace.states.size()) + " states; a shortest one has "
            + std::to_string(v.length);
    return std::string();
}

} // namespace korrin::smvcheck::test
