// Encodes a model on binary decision diagrams. Each variable takes
// ceil(log2 |domain|) bits, the index of its value in its domain; current
// and next bits are interleaved (current first) and the variables follow the
// order file, then the order of their declarations. An expression becomes a
// finite map from each value it can take to the set of (current, next)
// state pairs where it takes it, plus the set where it has no value (a case
// in which no clause holds). An assignment is a constraint between the
// current and the next state, so definitions and guards may use next(),
// also circularly through definitions.
#pragma once

#include "BddSession.h"
#include "SmvModel.h"

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace korrin::smvcheck {

// A state: for each variable of the model, the index of its value in its
// domain.
using State = std::vector<int>;

// Every value map reserves its entries in the table budget: a variable of
// 65536 values costs some 7 MB a map, and copies of maps (the memos of
// definitions and parameters, the operands of an operator) add up.
using ValueMap = std::map<Value, bdd, std::less<Value>, BudgetAllocator<std::pair<const Value, bdd>>>;

struct Encoded {
    ValueMap values;  // value -> where the expression has it
    bdd undefined;                // where it has no value
    void Add(const Value& v, const bdd& where);
};

// An assignment's constraint, and where it asks for a value outside the
// variable's domain (with that value) or for none.
struct EncodedAssignment {
    int variable = -1;
    const AssignDecl* decl = nullptr;
    bdd constraint;
    std::vector<std::pair<Value, bdd>> outside;
    bdd undefined;
    bool CanFail() const;
    bdd Failing() const;
};

class Encoder {
public:
    // Opens the BDD session; `order` lists variable names to put first.
    Encoder(const Model& model, const std::vector<std::string>& order, const BddLimits& limits = {});

    const Model& Source() const { return model_; }
    BddSession& Session() { return session_; }
    int Bits(int variable) const { return static_cast<int>(bits_[static_cast<std::size_t>(variable)].cur.size()); }
    int StateBits() const { return stateBits_; }
    // The variables in the order of their bits.
    const std::vector<int>& Order() const { return order_; }

    // An expression of a process's scope. `allowChoice` lets {a, b} stand
    // for any of its values (a value of an assignment); elsewhere a choice
    // is an error. Throws InputError for names that do not resolve, values
    // that are not truth values, arithmetic on symbols, circular
    // definitions and next() inside next().
    Encoded Expression(const Expr& e, int process, bool allowChoice = false);
    // Where a truth-valued expression holds; its undefined part is false.
    struct Truth {
        bdd yes, no, undefined;
    };
    Truth TruthOf(const Encoded& e, Position where);

    // True when the expression's value depends on the next state.
    bool DependsOnNext(const Encoded& e);

    EncodedAssignment Next(int process, int variable, const AssignDecl& decl);
    EncodedAssignment Init(const InitAssign& init);

    bdd ValueIs(int variable, int index, bool next);
    // x' = x.
    bdd Keep(int variable);
    // Every bit pattern that names a value of its variable.
    bdd Valid(bool next);
    bdd CurrentSet() const { return currentSet_; }
    bdd NextSet() const { return nextSet_; }
    bdd NextToCurrent(const bdd& overNext);
    bdd CurrentToNext(const bdd& overCurrent);
    bdd StateCube(const State& s, bool next);
    // A state of the set (over current bits), the one with the lowest bits
    // where the set leaves a choice.
    State Pick(const bdd& states);

    // Scripts name an event E where the model defines next_E.
    void SetEventAliases(bool on) { eventAliases_ = on; }

private:
    struct VarBits {
        std::vector<int> cur, next;  // BDD variables, most significant bit first
    };

    Encoded encode(const Expr& e, int process, bool next, bool allowChoice);
    Encoded encodeNode(const Expr& e, int process, bool next, bool allowChoice);
    Encoded encodeName(const Expr& e, int process, bool next);
    Encoded variableMap(int variable, bool next);
    Encoded combine(const Encoded& a, const Encoded& b, Position where,
                    Value (*op)(const Value&, const Value&, Position));
    Encoded fromTruth(const Truth& t);
    Encoded caseOf(const Expr& e, int process, bool next, bool allowChoice);
    EncodedAssignment assignment(int variable, const AssignDecl& decl, const Encoded& value, bool next);

    BddSession session_;  // first: every diagram below dies before it
    const Model& model_;
    std::vector<int> order_;
    std::vector<VarBits> bits_;
    int stateBits_ = 0;
    bdd currentSet_, nextSet_;
    bddPair* nextToCurrent_ = nullptr;
    bddPair* currentToNext_ = nullptr;
    std::vector<Encoded> curMaps_, nextMaps_;
    std::vector<bool> curMapped_, nextMapped_;
    bdd validCur_, validNext_;
    bool validBuilt_ = false;
    std::map<std::tuple<int, const DefineDecl*, bool>, Encoded> defineMemo_;
    std::map<std::pair<const Expr*, bool>, Encoded> actualMemo_;
    std::set<std::tuple<int, const DefineDecl*, bool>> expanding_;
    int expansionDepth_ = 0;
    int encodingDepth_ = 0;
    bool eventAliases_ = false;

public:
    ~Encoder();
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
};

// The number of bits that index a domain of n values.
int BitsFor(std::size_t n);

} // namespace korrin::smvcheck
