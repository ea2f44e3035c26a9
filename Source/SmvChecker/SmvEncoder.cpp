/*
 * Turns model expressions into decision diagrams by structural recursion: encode guards the depth,
 * encodeNode picks the case by node kind, and names lead back into encode through definitions and
 * parameters, whose results are memoised. The constructor must first lay out the bits, since every
 * later set is built from them. Next and Init encode an assignment's right side, then assignment
 * matches each possible value against the variable's domain to form a constraint. Pick goes the
 * other way, from a set of states to one concrete state. The memos use addresses of the model's
 * nodes as keys, so the model must outlive the encoder unchanged.
 */
#include "SmvEncoder.h"

#include <algorithm>

namespace korrin::smvcheck {

namespace {

// Definitions that expand into definitions deeper than this are refused
// before they exhaust the stack.
constexpr int kMaxExpansion = 500;
// Expressions within definitions within definitions: the depth of the
// encoding's recursion, however it arises, stays below what the stack holds.
constexpr int kMaxEncodingDepth = 2000;
// Operand value pairs one operator may combine.
constexpr std::size_t kMaxPairs = 4'000'000;

// Must agree with the layout the constructor builds, because the session is opened with this
// number before any bit is assigned. Each variable counts twice, for its current and its next
// bits: a domain of 5 values needs 3 bits and so 6 diagram variables.
int countBddVariables(const Model& model)
{
    int n = 0;
    for (const Variable& v : model.Variables())
        n += 2 * BitsFor(v.values.size());
    return n;
}

// `what` completes the sentence "cannot be ...", so callers pass a participle such as "added".
[[noreturn]] void symbolicOperand(const Value& v, Position where, const char* what)
{
    throw InputError(where, "the symbolic value " + v.Text() + " cannot be " + what);
}

// Both bounds are inclusive: a result of exactly kMaxMagnitude, of either sign, is accepted.
Value checkedInt(std::int64_t n, Position where)
{
    if (n > kMaxMagnitude || n < -kMaxMagnitude)
        throw InputError(where, "the value " + std::to_string(n) + " is too large");
    return Value::Int(n);
}

// Comparisons answer with the integers 1 and 0, the form TruthOf reads back. Equality makes no
// check for symbols, so it needs no position to report.
Value opEq(const Value& a, const Value& b, Position) { return Value::Int(a == b ? 1 : 0); }
Value opNe(const Value& a, const Value& b, Position) { return Value::Int(a == b ? 0 : 1); }
// Symbols have no order: a comparison of order with a symbol does not hold.
Value opLt(const Value& a, const Value& b, Position)
{
    return Value::Int(a.IsInt() && b.IsInt() && a.Number() < b.Number() ? 1 : 0);
}
Value opLe(const Value& a, const Value& b, Position)
{
    return Value::Int(a.IsInt() && b.IsInt() && a.Number() <= b.Number() ? 1 : 0);
}
// Swapping the operands, rather than negating opLe, keeps the rule for symbols: a negated opLe
// would give 1 whenever a symbol is involved.
Value opGt(const Value& a, const Value& b, Position) { return opLt(b, a, {}); }
Value opGe(const Value& a, const Value& b, Position) { return opLe(b, a, {}); }
// Symbols are refused before Number() is read; the left operand is tested first, so it is the one
// named when both are symbols.
Value opAdd(const Value& a, const Value& b, Position where)
{
    if (a.IsSym())
        symbolicOperand(a, where, "added");
    if (b.IsSym())
        symbolicOperand(b, where, "added");
    return checkedInt(a.Number() + b.Number(), where);
}
Value opSub(const Value& a, const Value& b, Position where)
{
    if (a.IsSym())
        symbolicOperand(a, where, "subtracted from");
    if (b.IsSym())
        symbolicOperand(b, where, "subtracted");
    return checkedInt(a.Number() - b.Number(), where);
}

} // namespace

// The smallest count with 2^bits >= n. For n = 5 the powers 1, 2 and 4 are too small and 8 is
// enough, so the result is 3. A domain of one value gives 0 bits, and such a variable takes no
// part in the diagrams.
int BitsFor(std::size_t n)
{
    int bits = 0;
    while ((std::size_t(1) << bits) < n)
        ++bits;
    return bits;
}

void Encoded::Add(const Value& v, const bdd& where)
{
    // Empty sets are dropped, so a value appears in the map only if some state pair gives it.
    // Later errors about symbols or values outside a domain depend on this: an impossible value
    // must not raise one.
    if (where == bddfalse)
        return;
    // Different operand pairs can give the same value, as 1 + 2 and 2 + 1 do; their sets are then
    // united.
    auto [it, added] = values.emplace(v, where);
    if (!added)
        it->second |= where;
}

// Tells only that some encoded pair fails, not that a search reaches it. Testing `outside` for
// emptiness is enough, because the value maps hold no empty sets.
bool EncodedAssignment::CanFail() const
{
    return undefined != bddfalse || !outside.empty();
}

// The result can overlap `constraint`: with the domain 0..3, the choice {1, 9} allows 1 and fails
// with 9 in the same pairs.
bdd EncodedAssignment::Failing() const
{
    bdd f = undefined;
    for (const auto& o : outside)
        f |= o.second;
    return f;
}

Encoder::Encoder(const Model& model, const std::vector<std::string>& order, const BddLimits& limits)
    : session_(limits, countBddVariables(model)), model_(model)
{
    const std::size_t n = model.Variables().size();
    std::vector<bool> placed(n, false);
    for (const std::string& name : order) {
        const int v = model.VariableIndex(name);
        // Names the model does not declare and repeated names are skipped, so order_ ends up
        // holding each variable exactly once.
        if (v >= 0 && !placed[static_cast<std::size_t>(v)]) {
            placed[static_cast<std::size_t>(v)] = true;
            order_.push_back(v);
        }
    }
    for (std::size_t v = 0; v < n; ++v)
        if (!placed[v])
            order_.push_back(static_cast<int>(v));

    bits_.resize(n);
    // Counts diagram variables as they are handed out: current bits get even numbers and next bits
    // the odd number after. If the first variable in the order has 3 values and the second has 2,
    // the first gets current 0, 2 and next 1, 3, the second current 4 and next 5. Pairing
    // neighbours keeps relations such as Keep small.
    int next = 0;
    std::vector<int> cur, nxt;
    for (int v : order_) {
        const int k = BitsFor(model.Variables()[static_cast<std::size_t>(v)].values.size());
        for (int b = 0; b < k; ++b) {
            // bits_ is indexed by the variable's place in the model, while the bit numbers follow
            // order_; the two must not be mixed up.
            bits_[static_cast<std::size_t>(v)].cur.push_back(next);
            bits_[static_cast<std::size_t>(v)].next.push_back(next + 1);
            cur.push_back(next);
            nxt.push_back(next + 1);
            next += 2;
        }
        stateBits_ += k;
    }
    currentSet_ = bdd_makeset(cur.data(), static_cast<int>(cur.size()));
    nextSet_ = bdd_makeset(nxt.data(), static_cast<int>(nxt.size()));
    nextToCurrent_ = bdd_newpair();
    currentToNext_ = bdd_newpair();
    // When every domain has one value there are no bits, and the pair tables stay empty.
    if (!cur.empty()) {
        bdd_setpairs(nextToCurrent_, nxt.data(), cur.data(), static_cast<int>(cur.size()));
        bdd_setpairs(currentToNext_, cur.data(), nxt.data(), static_cast<int>(cur.size()));
    }
    curMaps_.resize(n);
    nextMaps_.resize(n);
    curMapped_.assign(n, false);
    nextMapped_.assign(n, false);
    session_.Check();
}

// The pair tables are freed in the destructor's body, while session_ is still alive; members are
// destroyed only after it.
Encoder::~Encoder()
{
    if (nextToCurrent_)
        bdd_freepair(nextToCurrent_);
    if (currentToNext_)
        bdd_freepair(currentToNext_);
}

// Bits are stored most significant first, so position i tests bit k - 1 - i of the index. Index 2
// on 2 bits gives 1 then 0. With no bits the result is true. The index must lie within the domain:
// bits above the k-th are ignored.
bdd Encoder::ValueIs(int variable, int index, bool next)
{
    const VarBits& vb = bits_[static_cast<std::size_t>(variable)];
    const std::vector<int>& b = next ? vb.next : vb.cur;
    bdd cube = bddtrue;
    const int k = static_cast<int>(b.size());
    for (int i = 0; i < k; ++i) {
        const bool one = (index >> (k - 1 - i)) & 1;
        cube &= one ? bdd_ithvar(b[static_cast<std::size_t>(i)]) : bdd_nithvar(b[static_cast<std::size_t>(i)]);
    }
    return cube;
}

// Equates each current bit with its next bit; a variable without bits gives true, as its value
// cannot change.
bdd Encoder::Keep(int variable)
{
    const VarBits& vb = bits_[static_cast<std::size_t>(variable)];
    bdd same = bddtrue;
    for (std::size_t i = 0; i < vb.cur.size(); ++i)
        same &= bdd_biimp(bdd_ithvar(vb.cur[i]), bdd_ithvar(vb.next[i]));
    return same;
}

bdd Encoder::Valid(bool next)
{
    // Both sides are built together on first use and then reused.
    if (!validBuilt_) {
        validCur_ = bddtrue;
        validNext_ = bddtrue;
        for (std::size_t v = 0; v < bits_.size(); ++v) {
            const std::size_t size = model_.Variables()[v].values.size();
            const VarBits& vb = bits_[v];
            // A domain that fills all its bit patterns needs no restriction. Past this test a
            // non-empty domain's size is below 2^k, so it fits in the k bits compared below.
            if ((std::size_t(1) << vb.cur.size()) == size)
                continue;
            // index < size, built from the least significant bit up.
            for (int side = 0; side < 2; ++side) {
                const std::vector<int>& b = side == 0 ? vb.cur : vb.next;
                bdd less = bddfalse;
                const int k = static_cast<int>(b.size());
                for (int i = k - 1; i >= 0; --i) {
                    const bool boundBit = (size >> (k - 1 - i)) & 1;
                    const bdd bit = bdd_ithvar(b[static_cast<std::size_t>(i)]);
                    // `less` says whether the low bits seen so far are below the same bits of
                    // size. Where size has a 1, a 0 in the index decides at once; where size has a
                    // 0, the index must also have 0 and the lower bits decide. For size 3 (binary
                    // 11) this gives !b1, then !b0 | !b1, which excludes only pattern 3.
                    less = boundBit ? ((!bit) | less) : ((!bit) & less);
                }
                (side == 0 ? validCur_ : validNext_) &= less;
            }
        }
        validBuilt_ = true;
        session_.Check();
    }
    return next ? validNext_ : validCur_;
}

// Expects a set free of current bits: only next bits are renamed, and current bits already there
// would clash with them.
bdd Encoder::NextToCurrent(const bdd& overNext)
{
    return bdd_replace(overNext, nextToCurrent_);
}

bdd Encoder::CurrentToNext(const bdd& overCurrent)
{
    return bdd_replace(overCurrent, currentToNext_);
}

// Entries of s follow the model's variable order, not order_. Variables past the end of a shorter
// s stay unconstrained.
bdd Encoder::StateCube(const State& s, bool next)
{
    bdd cube = bddtrue;
    for (std::size_t v = 0; v < s.size(); ++v)
        cube &= ValueIs(static_cast<int>(v), s[v], next);
    return cube;
}

// The set must not be empty and should lie within Valid(). An empty set skips the walk below and
// yields index 0 for every variable, which looks like a real state.
State Encoder::Pick(const bdd& states)
{
    session_.Check();
    // The last argument sets current bits the set leaves open to 0, so the result is the same on
    // each call.
    const bdd cube = bdd_satoneset(states, currentSet_, bddfalse);
    session_.Check();
    std::vector<int> bitValue(static_cast<std::size_t>(bdd_varnum()), 0);
    bdd walk = cube;
    while (walk != bddtrue && walk != bddfalse) {
        const int var = bdd_var(walk);
        // In a cube one branch of each node is false. If that is the low one, the bit must be 1;
        // otherwise it keeps its initial 0.
        if (bdd_low(walk) == bddfalse) {
            bitValue[static_cast<std::size_t>(var)] = 1;
            walk = bdd_high(walk);
        } else {
            walk = bdd_low(walk);
        }
    }
    State s(bits_.size(), 0);
    for (std::size_t v = 0; v < bits_.size(); ++v) {
        int index = 0;
        // Reassembles the index most significant bit first, the reverse of ValueIs: bits 1, 0 give
        // index 2.
        for (int b : bits_[v].cur)
            index = (index << 1) | bitValue[static_cast<std::size_t>(b)];
        s[v] = index;
    }
    return s;
}

// Builds each variable's map once per side. Bit patterns that name no value appear in none of its
// sets.
Encoded Encoder::variableMap(int variable, bool next)
{
    const std::size_t v = static_cast<std::size_t>(variable);
    std::vector<bool>& mapped = next ? nextMapped_ : curMapped_;
    std::vector<Encoded>& maps = next ? nextMaps_ : curMaps_;
    if (!mapped[v]) {
        Encoded e;
        const std::vector<Value>& values = model_.Variables()[v].values;
        for (std::size_t i = 0; i < values.size(); ++i)
            e.values.emplace(values[i], ValueIs(variable, static_cast<int>(i), next));
        maps[v] = std::move(e);
        // Set last, so that an exception while the map is being built leaves it to be built
        // afresh.
        mapped[v] = true;
    }
    return maps[v];
}

// Any number other than 0 counts as true. One symbolic value in the map rejects the whole
// expression, wherever it would occur.
Encoder::Truth Encoder::TruthOf(const Encoded& e, Position where)
{
    Truth t{bddfalse, bddfalse, e.undefined};
    for (const auto& [value, set] : e.values) {
        if (value.IsSym())
            throw InputError(where, "the symbolic value " + value.Text() + " is not a truth value");
        (value.Number() != 0 ? t.yes : t.no) |= set;
    }
    return t;
}

// Going through Add leaves out an empty side, so a condition that always holds yields a map with
// the value 1 alone.
Encoded Encoder::fromTruth(const Truth& t)
{
    Encoded e;
    e.Add(Value::Int(1), t.yes);
    e.Add(Value::Int(0), t.no);
    e.undefined = t.undefined;
    return e;
}

Encoded Encoder::combine(const Encoded& a, const Encoded& b, Position where,
                         Value (*op)(const Value&, const Value&, Position))
{
    // The limit counts all pairs before any is ruled out, so it bounds the work of the loops
    // rather than the size of the result.
    if (a.values.size() * b.values.size() > kMaxPairs)
        throw ResourceError("the expression at line " + std::to_string(where.line) + " combines too many values");
    Encoded r;
    r.undefined = a.undefined | b.undefined;
    for (const auto& [va, sa] : a.values) {
        for (const auto& [vb, sb] : b.values) {
            // The operator runs only on values that can occur together, so impossible pairs raise
            // no error. For x + x with x in 0..3, 16 pairs are tried but only 4 meet, giving 0, 2,
            // 4 and 6.
            const bdd both = sa & sb;
            if (both == bddfalse)
                continue;
            r.Add(op(va, vb, where), both);
        }
    }
    session_.Check();
    return r;
}

Encoded Encoder::Expression(const Expr& e, int process, bool allowChoice)
{
    Encoded r = encode(e, process, false, allowChoice);
    session_.Check();
    return r;
}

Encoded Encoder::encodeName(const Expr& e, int process, bool next)
{
    Resolved r = model_.Resolve(process, e.name);
    // The alias is tried only when the plain name does not resolve, and only in process 0, so a
    // declared name keeps its own meaning.
    if (r.kind == Resolved::Kind::Unknown && eventAliases_ && process == 0) {
        r = model_.Resolve(0, "next_" + e.name);
        if (r.kind != Resolved::Kind::Define)
            r = Resolved{};
    }
    switch (r.kind) {
    case Resolved::Kind::Variable:
        return variableMap(r.variable, next);
    case Resolved::Kind::Constant: {
        Encoded c;
        c.values.emplace(Value::Sym(e.name), bddtrue);
        return c;
    }
    case Resolved::Kind::Parameter: {
        // Actual parameters are encoded in the scope of process 0 whichever process uses them, so
        // the key needs no process.
        const auto key = std::make_pair(r.actual.get(), next);
        if (const auto it = actualMemo_.find(key); it != actualMemo_.end())
            return it->second;
        Encoded value = encode(*r.actual, 0, next, false);
        actualMemo_[key] = value;
        return value;
    }
    case Resolved::Kind::Define: {
        // The key includes `next` because the same body read over the next state gives different
        // sets; the two expansions are memoised and checked for cycles separately.
        const auto key = std::make_tuple(r.process, r.define, next);
        if (const auto it = defineMemo_.find(key); it != defineMemo_.end())
            return it->second;
        // Finished definitions were found in the memo above, so a key still in this set means the
        // expansion has come back to itself.
        if (expanding_.count(key))
            throw InputError(e.where, "the definition of " + e.name + " depends on itself");
        if (++expansionDepth_ > kMaxExpansion)
            throw InputError(e.where, "definitions are nested too deeply at " + e.name);
        expanding_.insert(key);
        Encoded value;
        try {
            value = encode(*r.define->body, r.process, next, false);
        } catch (...) {
            // Without this, a later use of the same definition after an error would be reported as
            // circular.
            expanding_.erase(key);
            --expansionDepth_;
            throw;
        }
        expanding_.erase(key);
        --expansionDepth_;
        defineMemo_[key] = value;
        return value;
    }
    case Resolved::Kind::Unknown:
        break;
    }
    throw InputError(e.where, "undeclared identifier " + e.name);
}

// The first clause whose guard holds wins. With x in 0..3 and the clauses x < 2 : 0; x < 3 : 1,
// the value is 0 for x of 0 and 1, 1 for x = 2, and undefined for x = 3.
Encoded Encoder::caseOf(const Expr& e, int process, bool next, bool allowChoice)
{
    Encoded r;
    r.undefined = bddfalse;
    // The pairs that no earlier clause has decided.
    bdd rest = bddtrue;
    for (const CaseClause& clause : e.clauses) {
        const Truth g = TruthOf(encode(*clause.guard, process, next, false), clause.guard->where);
        r.undefined |= rest & g.undefined;
        const bdd chosen = rest & g.yes;
        // A clause that can never be chosen does not have its value encoded, so errors inside that
        // value are not raised.
        if (chosen != bddfalse) {
            const Encoded v = encode(*clause.value, process, next, allowChoice);
            for (const auto& [value, set] : v.values)
                r.Add(value, chosen & set);
            r.undefined |= chosen & v.undefined;
        }
        // Pairs where the guard is undefined leave `rest` too: the case is undefined there, and no
        // later clause can give it a value.
        rest &= g.no;
        if (rest == bddfalse)
            break;
        session_.Check();
    }
    // No clause holds: the case has no value there.
    r.undefined |= rest;
    return r;
}

Encoded Encoder::encode(const Expr& e, int process, bool next, bool allowChoice)
{
    // A guard object, so the depth is restored when an exception passes through as well as on a
    // normal return.
    struct Level {
        explicit Level(int& depth) : depth_(depth) { ++depth_; }
        ~Level() { --depth_; }
        int& depth_;
    } level(encodingDepth_);
    if (encodingDepth_ > kMaxEncodingDepth)
        throw InputError(e.where, "expressions and definitions are nested too deeply here");
    return encodeNode(e, process, next, allowChoice);
}

Encoded Encoder::encodeNode(const Expr& e, int process, bool next, bool allowChoice)
{
    switch (e.kind) {
    case ExprKind::Number: {
        Encoded c;
        c.values.emplace(Value::Int(e.number), bddtrue);
        return c;
    }
    case ExprKind::Name:
        return encodeName(e, process, next);
    case ExprKind::Next:
        if (next)
            throw InputError(e.where, "next() stands inside next() here");
        // From here down the flag makes every variable read its next bits, including those reached
        // through definitions and parameters.
        return encode(*e.args[0], process, true, false);
    case ExprKind::Not: {
        const Truth t = TruthOf(encode(*e.args[0], process, next, false), e.args[0]->where);
        return fromTruth(Truth{t.no, t.yes, t.undefined});
    }
    case ExprKind::Neg: {
        const Encoded a = encode(*e.args[0], process, next, false);
        Encoded r;
        r.undefined = a.undefined;
        for (const auto& [value, set] : a.values) {
            if (value.IsSym())
                symbolicOperand(value, e.where, "negated");
            r.Add(checkedInt(-value.Number(), e.where), set);
        }
        return r;
    }
    case ExprKind::And:
    case ExprKind::Or: {
        const bool isAnd = e.kind == ExprKind::And;
        Truth acc = TruthOf(encode(*e.args[0], process, next, false), e.args[0]->where);
        for (std::size_t k = 1; k < e.args.size(); ++k) {
            const Truth t = TruthOf(encode(*e.args[k], process, next, false), e.args[k]->where);
            // An undefined operand makes the whole result undefined, even if another operand would
            // settle it: false & undefined is undefined, not false.
            const bdd undefined = acc.undefined | t.undefined;
            const bdd yes = (isAnd ? (acc.yes & t.yes) : (acc.yes | t.yes)) & !undefined;
            // `no` is a complement, so it also takes in bit patterns that name no value; only
            // Valid() excludes those.
            acc = Truth{yes, !(yes | undefined), undefined};
            session_.Check();
        }
        return fromTruth(acc);
    }
    case ExprKind::Implies:
    case ExprKind::Iff: {
        const Truth a = TruthOf(encode(*e.args[0], process, next, false), e.args[0]->where);
        const Truth b = TruthOf(encode(*e.args[1], process, next, false), e.args[1]->where);
        // As with And and Or, an implication with a false left side is still undefined where its
        // right side is.
        const bdd undefined = a.undefined | b.undefined;
        const bdd yes = (e.kind == ExprKind::Implies ? (a.no | b.yes) : ((a.yes & b.yes) | (a.no & b.no)))
            & !undefined;
        return fromTruth(Truth{yes, !(yes | undefined), undefined});
    }
    case ExprKind::Eq: case ExprKind::NotEq: case ExprKind::Lt:
    case ExprKind::Le: case ExprKind::Gt: case ExprKind::Ge: {
        Value (*op)(const Value&, const Value&, Position) = opEq;
        switch (e.kind) {
        case ExprKind::NotEq: op = opNe; break;
        case ExprKind::Lt: op = opLt; break;
        case ExprKind::Le: op = opLe; break;
        case ExprKind::Gt: op = opGt; break;
        case ExprKind::Ge: op = opGe; break;
        default: break;
        }
        return combine(encode(*e.args[0], process, next, false), encode(*e.args[1], process, next, false),
                       e.where, op);
    }
    case ExprKind::Add: {
        Encoded acc = encode(*e.args[0], process, next, false);
        // Folds from the left, with minus[k] giving the sign of term k: a - b + c becomes (a - b)
        // + c.
        for (std::size_t k = 1; k < e.args.size(); ++k)
            acc = combine(acc, encode(*e.args[k], process, next, false), e.where, e.minus[k] ? opSub : opAdd);
        // A lone operand never passes through opAdd or opSub, so symbols have to be refused here.
        if (e.args.size() == 1) {
            for (const auto& entry : acc.values)
                if (entry.first.IsSym())
                    symbolicOperand(entry.first, e.where, "added");
        }
        return acc;
    }
    case ExprKind::Case:
        return caseOf(e, process, next, allowChoice);
    case ExprKind::Choice: {
        if (!allowChoice)
            throw InputError(e.where, "a choice {...} stands only as the value of an assignment or of its case clauses");
        // Unlike other expressions, a choice may give several values in the same pair: {0, 1} maps
        // both 0 and 1 to every pair, which later leaves the assigned variable free to take
        // either.
        Encoded r;
        r.undefined = bddfalse;
        for (const ExprPtr& element : e.args) {
            const Encoded v = encode(*element, process, next, false);
            for (const auto& [value, set] : v.values)
                r.Add(value, set);
            r.undefined |= v.undefined;
        }
        return r;
    }
    case ExprKind::StateRef:
        break;
    }
    throw InputError(e.where, "expected an expression of the model");
}

// Unites, for each value in the domain, "the variable has this value" with the pairs that ask for
// it. For x' := x + 1 on 0..3, the constraint holds the steps 0 to 1, 1 to 2 and 2 to 3, while the
// value 4, asked for at x = 3, goes to `outside`.
EncodedAssignment Encoder::assignment(int variable, const AssignDecl& decl, const Encoded& value, bool next)
{
    EncodedAssignment a;
    a.variable = variable;
    a.decl = &decl;
    a.constraint = bddfalse;
    a.undefined = value.undefined;
    const std::vector<Value>& domain = model_.Variables()[static_cast<std::size_t>(variable)].values;
    for (const auto& [v, set] : value.values) {
        const auto it = std::find(domain.begin(), domain.end(), v);
        if (it == domain.end()) {
            a.outside.emplace_back(v, set);
            continue;
        }
        a.constraint |= ValueIs(variable, static_cast<int>(it - domain.begin()), next) & set;
    }
    session_.Check();
    return a;
}

// Judges the sets, not the text: with x of 2 values, next(x) = next(x) is true everywhere and does
// not count as depending on the next state.
bool Encoder::DependsOnNext(const Encoded& e)
{
    // A set that does not depend on the next bits is its own projection.
    auto depends = [&](const bdd& set) { return bdd_exist(set, nextSet_) != set; };
    if (depends(e.undefined))
        return true;
    for (const auto& entry : e.values)
        if (depends(entry.second))
            return true;
    return false;
}

EncodedAssignment Encoder::Next(int process, int variable, const AssignDecl& decl)
{
    // The two flags differ on purpose: the right side reads current bits unless it uses next(),
    // while the assigned variable is constrained on its next bits.
    return assignment(variable, decl, encode(*decl.value, process, false, true), true);
}

EncodedAssignment Encoder::Init(const InitAssign& init)
{
    // Initial values are over the current state: next() has no meaning
    // there.
    const Encoded value = encode(*init.decl->value, init.process, false, true);
    // Tested before the constraint is built, so the initial states stay a set over current bits
    // alone.
    if (DependsOnNext(value))
        throw InputError(init.decl->value->where, "an initial value cannot use next()");
    return assignment(init.variable, *init.decl, value, false);
}

} // namespace korrin::smvcheck
