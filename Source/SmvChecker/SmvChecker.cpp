/*
 * Checks invariants of a model by a breadth-first search over its states, held as decision
 * diagrams. The constructor builds the set of initial states and one step relation per process,
 * and keeps aside the steps where an assignment fails. Check then grows the reached set frontier
 * by frontier, tests each new frontier against the open properties and, while some stay open,
 * against those failures; traceTo walks back through the frontiers for a counter-example. The
 * package answers a failed operation with false, so the session's Check() has to come before a
 * false result is given a meaning.
 */
#include "SmvChecker.h"

namespace korrin::smvcheck {

namespace {

using Clock = std::chrono::steady_clock;

std::string processLabel(const Model& model, int process)
{
    const Process& p = model.Processes()[static_cast<std::size_t>(process)];
    return process == 0 ? std::string("main") : "the process " + p.name + " (" + p.module->name + ")";
}

} // namespace

Checker::Checker(const Model& model, const std::vector<std::string>& order, const BddLimits& limits)
    : encoder_(model, order, limits), model_(model)
{
    const auto start = Clock::now();
    // Every definition is read once, so an error in one that no assignment
    // uses is reported as well.
    for (std::size_t p = 0; p < model.Processes().size(); ++p)
        for (const DefineDecl& d : model.Processes()[p].module->defines)
            encoder_.Expression(*MakeName(d.name, d.where), static_cast<int>(p));
    buildInit();
    buildRelations();
    encoder_.Session().Check();
    stats_.build = Clock::now() - start;
    stats_.initialNodes = bdd_nodecount(init_);
    for (const bdd& r : relations_)
        stats_.relationNodes.push_back(bdd_nodecount(r));
    stats_.stepNodes = bdd_nodecount(anyStep_);
}

void Checker::buildInit()
{
    std::vector<EncodedAssignment> inits;
    for (const InitAssign& i : model_.Inits())
        inits.push_back(encoder_.Init(i));
    init_ = encoder_.Valid(false);
    for (const EncodedAssignment& a : inits)
        init_ &= a.constraint;
    // After an error init_ may be false for lack of nodes; without this call that could be
    // reported as a model with no initial state.
    encoder_.Session().Check();
    // An initial value outside its domain, where the other initial values
    // allow the state.
    for (std::size_t k = 0; k < inits.size(); ++k) {
        if (!inits[k].CanFail())
            continue;
        // The assignment's own constraint is left out: it stands for the values that are allowed
        // and would hide the failure looked for.
        bdd others = encoder_.Valid(false);
        for (std::size_t j = 0; j < inits.size(); ++j)
            if (j != k)
                others &= inits[j].constraint;
        const bdd failing = others & inits[k].Failing();
        if (failing == bddfalse)
            continue;
        const Variable& v = model_.Variables()[static_cast<std::size_t>(inits[k].variable)];
        for (const auto& [value, set] : inits[k].outside) {
            if ((failing & set) != bddfalse)
                throw InputError(inits[k].decl->where, "the initial value " + value.Text() + " of " + v.name
                                                           + " is outside its domain " + v.DomainText());
        }
        throw InputError(inits[k].decl->where, "no clause of init(" + v.name + ") holds in an initial state");
    }
    if (init_ == bddfalse)
        throw InputError(model_.Processes().front().where, "the model has no initial state");
}

// A relation holds the pairs of states that a step of its process joins: with variables x and y, a
// process that assigns only next(x) gets the constraint on x and Keep for y. Only the next state
// is limited to valid values here; the current one is valid already, since the search starts from
// init_ and follows these relations.
void Checker::buildRelations()
{
    const std::vector<Variable>& vars = model_.Variables();
    const bdd validNext = encoder_.Valid(true);
    anyStep_ = bddfalse;
    for (std::size_t pi = 0; pi < model_.Processes().size(); ++pi) {
        const Process& p = model_.Processes()[pi];
        std::vector<EncodedAssignment> assigned;
        std::vector<bdd> part(vars.size());
        for (const auto& [variable, decl] : p.nexts) {
            assigned.push_back(encoder_.Next(static_cast<int>(pi), variable, *decl));
            part[static_cast<std::size_t>(variable)] = assigned.back().constraint;
        }
        for (std::size_t v = 0; v < vars.size(); ++v)
            if (!p.nexts.count(static_cast<int>(v)))
                part[v] = encoder_.Keep(static_cast<int>(v));
        // Conjoined along the bit order, so the relation grows in order.
        bdd relation = validNext;
        for (int v : encoder_.Order()) {
            relation &= part[static_cast<std::size_t>(v)];
            encoder_.Session().Check();
        }
        relations_.push_back(relation);
        // The union gives the image under all processes in one product. The single relations stay
        // for traceTo, which has to name the process of each step.
        anyStep_ |= relation;
        for (const EncodedAssignment& a : assigned) {
            if (!a.CanFail())
                continue;
            bdd others = validNext;
            for (int v : encoder_.Order())
                if (v != a.variable)
                    others &= part[static_cast<std::size_t>(v)];
            const bdd pairs = others & a.Failing();
            encoder_.Session().Check();
            // Only kept here, since the states in pairs may not be reachable; checkFailures throws
            // once a frontier meets them.
            if (pairs != bddfalse)
                failures_.push_back(Failure{static_cast<int>(pi), a, pairs});
        }
    }
}

// Throws in every case; the caller has made sure that the frontier meets f.pairs. The values are
// tested against that overlap, so the one named is given in a reachable state.
void Checker::reportFailure(const Failure& f, const bdd& frontier)
{
    const Variable& v = model_.Variables()[static_cast<std::size_t>(f.assignment.variable)];
    const bdd here = frontier & f.pairs;
    for (const auto& [value, set] : f.assignment.outside) {
        if ((here & set) != bddfalse)
            throw InputError(f.assignment.decl->where, "in a reachable state, " + processLabel(model_, f.process)
                                                           + " gives " + v.name + " the value " + value.Text()
                                                           + ", outside its domain " + v.DomainText());
    }
    throw InputError(f.assignment.decl->where, "in a reachable state, no clause of next(" + v.name + ") holds in "
                                                   + processLabel(model_, f.process));
}

void Checker::checkFailures(const bdd& frontier)
{
    for (const Failure& f : failures_) {
        if ((frontier & f.pairs) != bddfalse)
            reportFailure(f, frontier);
    }
}

State Checker::InitialState()
{
    return encoder_.Pick(init_);
}

// frontiers[j] holds the states first reached after j steps, so the trace is a shortest one. Three
// frontiers give three states and two processes, with processes[1] leading from states[1] to
// states[2].
Trace Checker::traceTo(const std::vector<bdd>& frontiers, const bdd& bad)
{
    Trace t;
    const std::size_t k = frontiers.size() - 1;
    // A long counter-example over many variables is refused before it is
    // made.
    t.held.Add((k + 1) * (sizeof(State) + 16 + encoder_.Source().Variables().size() * sizeof(int)));
    t.states.resize(k + 1);
    t.processes.resize(k);
    t.states[k] = encoder_.Pick(frontiers[k] & bad);
    for (std::size_t j = k; j-- > 0;) {
        const bdd target = encoder_.StateCube(t.states[j + 1], true);
        bool found = false;
        for (std::size_t pi = 0; pi < relations_.size() && !found; ++pi) {
            // Fixes the next bits to the state already chosen and quantifies them away, which
            // leaves its predecessors under this process. The first process with one in
            // frontiers[j] is taken.
            const bdd before = frontiers[j] & bdd_relprod(relations_[pi], target, encoder_.NextSet());
            encoder_.Session().Check();
            if (before != bddfalse) {
                t.states[j] = encoder_.Pick(before);
                t.processes[j] = static_cast<int>(pi);
                found = true;
            }
        }
        if (!found)
            throw std::logic_error("a state of a frontier has no predecessor in the frontier before it");
    }
    return t;
}

std::vector<InvariantResult> Checker::Check(const std::vector<Invariant>& invariants)
{
    const auto start = Clock::now();
    struct Goal {
        bdd violated;
        bdd undefined;
        Position where;
        bool done = false;
    };
    std::vector<Goal> goals;
    for (const Invariant& inv : invariants) {
        const Encoded e = encoder_.Expression(*inv.formula, inv.process);
        if (encoder_.DependsOnNext(e))
            throw InputError(inv.formula->where, "a property holds of one state and cannot use next()");
        const Encoder::Truth t = encoder_.TruthOf(e, inv.formula->where);
        goals.push_back(Goal{t.no, t.undefined, inv.formula->where});
    }
    std::vector<InvariantResult> results(invariants.size());
    std::vector<bdd> frontiers{init_};
    bdd reached = init_;
    std::size_t open = goals.size();
    std::chrono::nanoseconds traces{0};
    for (;;) {
        const bdd& frontier = frontiers.back();
        for (std::size_t g = 0; g < goals.size(); ++g) {
            if (goals[g].done)
                continue;
            // Ends the whole check, not just this property, and comes before the test for a
            // violation.
            if ((frontier & goals[g].undefined) != bddfalse)
                throw InputError(goals[g].where, "the property has no value in a reachable state");
            const bdd bad = frontier & goals[g].violated;
            if (bad != bddfalse) {
                const auto traceStart = Clock::now();
                results[g].holds = false;
                results[g].trace = traceTo(frontiers, bad);
                traces += Clock::now() - traceStart;
                goals[g].done = true;
                --open;
            }
        }
        // Steps out of this frontier are then neither checked for failures nor followed, so the
        // statistics cover only the states reached so far.
        if (open == 0)
            break;
        checkFailures(frontier);
        const bdd image = bdd_relprod(frontier, anyStep_, encoder_.CurrentSet());
        encoder_.Session().Check();
        // The image is over the next bits and has to be renamed before it is compared with
        // reached. Dropping the known states makes the loop end, as the states are finite in
        // number.
        const bdd fresh = encoder_.NextToCurrent(image) & !reached;
        // A false caused by a full table would look like the end of the search and stop it too
        // early.
        encoder_.Session().Check();
        if (fresh == bddfalse)
            break;
        reached |= fresh;
        // This may move the vector's storage, so the reference frontier must not be used after it;
        // the next round binds it again.
        frontiers.push_back(fresh);
    }
    stats_.depth = static_cast<int>(frontiers.size()) - 1;
    stats_.reachableStates = bdd_satcountset(reached, encoder_.CurrentSet());
    stats_.reachedNodes = bdd_nodecount(reached);
    stats_.bdd = BddSession::Stats();
    stats_.counterExamples = traces;
    stats_.reachability = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start) - traces;
    return results;
}

// The results keep the order of the model's properties, which FormatAnswer needs to pair each
// verdict with its text.
std::vector<InvariantResult> Checker::CheckProperties()
{
    std::vector<Invariant> invariants;
    for (const Property& p : model_.Properties())
        invariants.push_back(Invariant{p.decl->formula.get(), p.process});
    return Check(invariants);
}

} // namespace korrin::smvcheck
