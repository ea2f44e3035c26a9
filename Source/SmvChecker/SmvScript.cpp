/*
 * Reads a script into a tree of statements, then runs the tree against a checker of one model and
 * returns the text it printed. RunScript builds an Interpreter, which lets ScriptReader parse the
 * whole script before the first statement runs, so a syntax error near the end leaves nothing half
 * done. Let files a name as a number, a state or a truth, and later statements look it up there.
 * Invariance fills the sequence ce; simulate and start begin the sequence simu and step extends
 * it; conditions and Let read both by an index from 1. quit unwinds by an exception and keeps the
 * output so far.
 */
#include "SmvScript.h"

#include "SmvParser.h"

#include <map>
#include <memory>
#include <optional>

namespace korrin::smvcheck {

namespace {

// A loop that runs longer than this is a malformed script.
constexpr long kMaxLoopPasses = 1'000'000;
// Bounds the C++ recursion of execute() when procedures call themselves or each other. The top
// level has depth 0, so 50 nested Runs pass and the 51st is refused.
constexpr int kMaxCallDepth = 50;

// A name is kept as text and looked up when the Print runs, so the position is stored for the
// error raised if it is not a number by then.
struct PrintItem {
    bool isText = true;
    std::string text;  // the string, or the name of a number to print
    Position where;
};

// One flat record serves every kind of statement: kind, and for a Let also rhs, decides which of
// the other fields are filled. Read no field before checking them.
struct Statement {
    enum class Kind {
        Nothing, Invariance, Simulate, Start, Let, Step, Print, While, If, Run, Quit,
    };
    // What a Let stores: a sum of script numbers, a state picked by index from a sequence, a copy
    // of a state with one variable changed, or the truth of a condition.
    enum class Rhs { Number, State, Assign, Value };

    Kind kind = Kind::Nothing;
    Position where;
    std::string name;         // Let target, Step state, While counter, Run procedure
    ExprPtr expr;             // Invariance, Start, If, Let value / number / state index
    Rhs rhs = Rhs::Number;
    std::string source;       // Let ... := simu[...] / ce[...]; assign(source, ...)
    std::string variable;     // assign(..., variable, ...)
    std::optional<Value> value;  // assign(..., ..., value)
    // Kept apart from where, so that a value outside its domain is reported at the value and not
    // at the start of the Let.
    Position valueWhere;
    std::vector<PrintItem> items;
    std::vector<Statement> body;
};

// Recursive descent over one cursor: statement() calls block() for nested bodies, and block()
// calls statement() again. Names are not resolved here; that waits for the run.
class ScriptReader {
public:
    ScriptReader(std::string_view text, Reservation& held) : c_(text, LexOptions{true}), held_(held) {}

    // Procedures go into the map and other statements into top, in script order. Run looks a
    // procedure up when it executes, so a script may call one that is defined further down.
    void Read(std::map<std::string, std::vector<Statement>>& procedures, std::vector<Statement>& top)
    {
        while (!c_.At(Tok::End)) {
            if (c_.AtWord("To")) {
                const Position where = c_.Take().where;
                const std::string name = c_.Expect(Tok::Ident, "a procedure name").text;
                c_.Expect(Tok::Semicolon, "';' after the procedure name");
                if (procedures.count(name))
                    throw InputError(where, "the procedure " + name + " is defined twice");
                procedures[name] = block("the procedure " + name);
                // block() stops at End without taking it, so each caller must take it here. No ';'
                // is read after End; one written there fails as "expected a statement".
                c_.Take();  // End
                continue;
            }
            // A stray End at the top level also lands here and is refused as a statement that is
            // not read.
            top.push_back(statement());
        }
    }

private:
    // Statements up to the End that closes the block.
    std::vector<Statement> block(const std::string& what)
    {
        std::vector<Statement> body;
        while (!c_.AtWord("End")) {
            if (c_.At(Tok::End))
                c_.Fail(what + " is not closed by End");
            if (c_.AtWord("To"))
                c_.Fail("a procedure cannot be defined inside " + what);
            body.push_back(statement());
        }
        return body;
    }

    std::string word()
    {
        return c_.Expect(Tok::Ident, "a name").text;
    }

    void semicolon() { c_.Expect(Tok::Semicolon, "';'"); }

    // The first word, matched with its exact case, selects the form. Each branch takes its own
    // closing ';', except While and If, which finish with End.
    Statement statement()
    {
        Statement s;
        held_.Add(sizeof(Statement));
        s.where = c_.Peek().where;
        if (!c_.At(Tok::Ident))
            c_.Fail("expected a statement");
        const std::string w = c_.Take().text;
        // Accepted so that scripts containing them can be read, but the kind stays Nothing and
        // running them has no effect. log is treated likewise: its file name is checked for form
        // and dropped.
        if (w == "Settime" || w == "Chktime") {
            semicolon();
        } else if (w == "log") {
            c_.Expect(Tok::String, "a file name in quotes");
            semicolon();
        } else if (w == "Invariance") {
            s.kind = Statement::Kind::Invariance;
            c_.Expect(Tok::LParen);
            // State references are switched off: an invariant speaks of the model's variables, not
            // of simu[...] or ce[...].
            s.expr = ParseExpression(c_, ExprOptions{false, &held_});
            c_.Expect(Tok::RParen);
            semicolon();
        } else if (w == "simulate") {
            s.kind = Statement::Kind::Simulate;
            const Token n = c_.Expect(Tok::Number, "the number of states");
            // The token is compared as text, so "01" is refused as well.
            if (n.text != "1")
                throw InputError(n.where, "only \"simulate 1;\" (start at the initial state) is read");
            semicolon();
        } else if (w == "start") {
            s.kind = Statement::Kind::Start;
            c_.Expect(Tok::LParen);
            s.expr = ParseExpression(c_, ExprOptions{false, &held_});
            c_.Expect(Tok::RParen);
            semicolon();
        } else if (w == "Let") {
            s.kind = Statement::Kind::Let;
            s.name = word();
            c_.Expect(Tok::Assign, "':='");
            letValue(s);
            semicolon();
        } else if (w == "step") {
            s.kind = Statement::Kind::Step;
            c_.Expect(Tok::LParen);
            s.name = word();
            c_.Expect(Tok::RParen);
            semicolon();
        } else if (w == "Print") {
            s.kind = Statement::Kind::Print;
            // Both Print "n = ", n; and Print("n = ", n); are read. The closing parenthesis is
            // demanded exactly when an opening one was taken.
            const bool parenthesised = c_.Accept(Tok::LParen);
            do {
                const Token t = c_.Take();
                if (t.kind != Tok::String && t.kind != Tok::Ident)
                    throw InputError(t.where, "Print takes strings and names of numbers");
                held_.Add(sizeof(PrintItem) + t.text.size());
                s.items.push_back(PrintItem{t.kind == Tok::String, t.text, t.where});
            } while (c_.Accept(Tok::Comma));
            if (parenthesised)
                c_.Expect(Tok::RParen);
            semicolon();
        } else if (w == "While") {
            s.kind = Statement::Kind::While;
            c_.Expect(Tok::LParen);
            // The loop takes the name of a number, not an expression, because the interpreter
            // reads that number again before each pass.
            s.name = word();
            c_.Expect(Tok::RParen);
            s.body = block("the While loop");
            c_.Take();
        } else if (w == "If") {
            s.kind = Statement::Kind::If;
            c_.Expect(Tok::LParen);
            s.expr = ParseExpression(c_, ExprOptions{true, &held_});
            c_.Expect(Tok::RParen);
            s.body = block("the If");
            c_.Take();
        } else if (w == "Run") {
            s.kind = Statement::Kind::Run;
            s.name = word();
            semicolon();
        } else if (w == "quit") {
            s.kind = Statement::Kind::Quit;
            semicolon();
        } else {
            throw InputError(s.where, "the statement " + w + " is not read");
        }
        return s;
    }

    // The right side is chosen by looking two tokens ahead. assign and value are special only
    // before "(", so "Let n := value + 1" still reads a number called value.
    void letValue(Statement& s)
    {
        if (c_.AtWord("assign") && c_.Peek(1).kind == Tok::LParen) {
            c_.Take();
            c_.Take();
            s.rhs = Statement::Rhs::Assign;
            s.source = word();
            c_.Expect(Tok::Comma);
            s.variable = word();
            c_.Expect(Tok::Comma);
            s.valueWhere = c_.Peek().where;
            const bool minus = c_.Accept(Tok::Minus);
            const Token v = c_.Take();
            if (v.kind == Tok::Number) {
                const auto n = ParseWholeNumber(v.text);
                if (!n)
                    throw InputError(v.where, "the number " + v.text + " is too large");
                // The sign is a token of its own: "-3" arrives as a minus and the number 3, and is
                // joined here. A minus before a word falls through to the error below.
                s.value = Value::Int(minus ? -*n : *n);
            } else if (v.kind == Tok::Ident && !minus) {
                // The truth values are stored as the integers 1 and 0; any other word becomes a
                // symbolic value. valueIndex() later compares the result with the variable's
                // domain.
                s.value = v.text == "TRUE" ? Value::Int(1) : v.text == "FALSE" ? Value::Int(0) : Value::Sym(v.text);
            } else {
                throw InputError(v.where, "expected the value to assign");
            }
            c_.Expect(Tok::RParen);
            return;
        }
        if (c_.AtWord("value") && c_.Peek(1).kind == Tok::LParen) {
            c_.Take();
            c_.Take();
            s.rhs = Statement::Rhs::Value;
            s.expr = ParseExpression(c_, ExprOptions{true, &held_});
            c_.Expect(Tok::RParen);
            return;
        }
        // Any name before "[" is accepted here; sequence() refuses names other than simu and ce at
        // run time. The index is parsed without state references, since it has to be a plain
        // number.
        if (c_.At(Tok::Ident) && c_.Peek(1).kind == Tok::LBracket) {
            s.rhs = Statement::Rhs::State;
            s.source = c_.Take().text;
            c_.Take();
            s.expr = ParseExpression(c_, ExprOptions{false, &held_});
            c_.Expect(Tok::RBracket);
            return;
        }
        s.rhs = Statement::Rhs::Number;
        s.expr = ParseExpression(c_, ExprOptions{false, &held_});
    }

    TokenCursor c_;
    Reservation& held_;  // the script's syntax in the table budget
};

// Undoes "\n" in a Print string; every other character stands as it is.
std::string printed(const std::string& text)
{
    std::string out;
    for (std::size_t k = 0; k < text.size(); ++k) {
        // The pair backslash and n becomes one newline. A doubled backslash is no escape: of the
        // three characters \\n the first stays and the other two make the newline. A backslash at
        // the very end stays too.
        if (text[k] == '\\' && k + 1 < text.size() && text[k + 1] == 'n') {
            out += '\n';
            ++k;
        } else {
            out += text[k];
        }
    }
    return out;
}

// Serves a single script. encoded_ is keyed by the addresses of syntax nodes, and the nodes of the
// top level die when Run() returns, so a second script needs a new Interpreter. The model is held
// by reference and must outlive it.
class Interpreter {
public:
    Interpreter(ScriptKind kind, const Model& model, const std::vector<std::string>& order, const BddLimits& limits)
        : kind_(kind), model_(model), checker_(model, order, limits)
    {
        checker_.Encoding().SetEventAliases(true);
    }

    // Reads everything, checks that the script suits its kind, then executes. The check looks at
    // the text and not at the run: an Invariance in a procedure that is not called, or under an If
    // that fails, still counts.
    std::string Run(std::string_view script)
    {
        std::vector<Statement> top;
        ScriptReader(script, held_).Read(procedures_, top);
        bool invariance = false;
        lookFor(top, invariance);
        for (const auto& p : procedures_)
            lookFor(p.second, invariance);
        if (kind_ == ScriptKind::Proof && !invariance)
            throw InputError(Position{1, 1}, "a proof script checks an Invariance(...)");
        if (kind_ == ScriptKind::Simulation && invariance)
            throw InputError(Position{1, 1}, "a simulation script checks no Invariance(...)");
        execute(top, 0);
        return out_;
    }

private:
    // Thrown by quit to leave any depth of loops and calls at once, and caught in RunAll(). It
    // carries nothing, because the output is already in out_.
    struct Quit {};

    // Sets the flag and does not clear it, so one variable can gather the answer over several
    // bodies. Run statements are not followed; the caller scans each procedure itself.
    static void lookFor(const std::vector<Statement>& body, bool& invariance)
    {
        for (const Statement& s : body) {
            if (s.kind == Statement::Kind::Invariance)
                invariance = true;
            lookFor(s.body, invariance);
        }
    }

    // depth counts procedure calls. Loop and If bodies run at the depth of their surroundings.
    void execute(const std::vector<Statement>& body, int depth)
    {
        for (const Statement& s : body)
            execute(s, depth);
    }

    std::int64_t number(const std::string& name, Position where)
    {
        const auto it = numbers_.find(name);
        if (it == numbers_.end())
            throw InputError(where, name + " is not a number of the script");
        return it->second;
    }

    // Handles numbers, number names, unary minus and sums; any other operator is an error. A sum
    // is one node with many terms, where minus[k] says that term k is subtracted: 5 - 2 + 4 goes
    // 5, 3, 7. The limit is tested after each term, not just at the end.
    std::int64_t evaluateNumber(const Expr& e)
    {
        switch (e.kind) {
        case ExprKind::Number:
            return e.number;
        case ExprKind::Name:
            return number(e.name, e.where);
        case ExprKind::Neg:
            return -evaluateNumber(*e.args[0]);
        case ExprKind::Add: {
            std::int64_t sum = evaluateNumber(*e.args[0]);
            for (std::size_t k = 1; k < e.args.size(); ++k) {
                const std::int64_t term = evaluateNumber(*e.args[k]);
                sum = e.minus[k] ? sum - term : sum + term;
                if (sum > kMaxMagnitude || sum < -kMaxMagnitude)
                    throw InputError(e.where, "the number is too large");
            }
            return sum;
        }
        default:
            throw InputError(e.where, "expected a number of the script");
        }
    }

    // The states of simu or ce, counted from 1.
    const std::vector<State>& sequence(const std::string& name, Position where)
    {
        if (name == "simu")
            return simu_;
        if (name == "ce") {
            // An empty ce_ can mean that the invariant holds or that nothing was checked yet.
            // checked_ tells the two apart.
            if (!checked_)
                throw InputError(where, "ce[...] is read after Invariance(...)");
            return ce_;
        }
        throw InputError(where, "the states of " + name + " are not known; they are simu[...] or ce[...]");
    }

    void execute(const Statement& s, int depth)
    {
        switch (s.kind) {
        case Statement::Kind::Nothing:
            return;
        case Statement::Kind::Invariance: {
            // A later Invariance replaces the earlier counterexample. When the invariant holds,
            // ce_ is empty and ce[0] gives 0, which a script can test.
            const auto results = checker_.Check({Invariant{s.expr.get(), 0}});
            ce_ = results.front().holds ? std::vector<State>{} : results.front().trace.states;
            checked_ = true;
            return;
        }
        case Statement::Kind::Simulate:
            // Starts the sequence afresh with one state and drops what earlier steps added.
            simu_.assign(1, checker_.InitialState());
            return;
        case Statement::Kind::Start:
            start(*s.expr);
            return;
        case Statement::Kind::Let:
            let(s);
            return;
        case Statement::Kind::Step: {
            const auto it = states_.find(s.name);
            if (it == states_.end())
                throw InputError(s.where, s.name + " is not a state of the script");
            // A step extends a sequence, so there must be a first state. The named state is
            // copied, and a later Let of the same name does not change simu.
            if (simu_.empty())
                throw InputError(s.where, "step() comes after simulate or start");
            simu_.push_back(it->second);
            return;
        }
        case Statement::Kind::Print:
            for (const PrintItem& item : s.items) {
                out_ += item.isText ? printed(item.text) : std::to_string(number(item.text, item.where));
                // Charged by capacity, not by length, so the budget follows the memory the string
                // really holds.
                outHeld_.Resize(out_.capacity());
            }
            return;
        case Statement::Kind::While: {
            long passes = 0;
            // The counter is looked up anew before each pass, so the body must bring it to exactly
            // 0; a negative value keeps the loop going. If the body turns the name into a state or
            // a truth, the lookup throws. A pass beyond the millionth is refused.
            while (number(s.name, s.where) != 0) {
                if (++passes > kMaxLoopPasses)
                    throw InputError(s.where, "the While loop does not end");
                execute(s.body, depth);
            }
            return;
        }
        case Statement::Kind::If:
            if (condition(*s.expr))
                execute(s.body, depth);
            return;
        case Statement::Kind::Run: {
            const auto it = procedures_.find(s.name);
            if (it == procedures_.end())
                throw InputError(s.where, "no procedure " + s.name + " is defined");
            if (depth >= kMaxCallDepth)
                throw InputError(s.where, "procedures call each other too deeply");
            execute(it->second, depth + 1);
            return;
        }
        case Statement::Kind::Quit:
            throw Quit{};
        }
    }

public:
    // The entry point to use: a script that ends by quit and one that runs to its end both return
    // what was printed.
    std::string RunAll(std::string_view script)
    {
        try {
            return Run(script);
        } catch (const Quit&) {
            return out_;
        }
    }

private:
    // A state stores positions in a variable's list of values, not the values themselves. With the
    // values 2, 3, 4, 5 the value 4 gives 2. The variable's own index comes back through var.
    int valueIndex(const std::string& variable, const Value& value, Position where, int& var)
    {
        var = model_.VariableIndex(variable);
        if (var < 0)
            throw InputError(where, variable + " is not a variable of the model");
        const Variable& v = model_.Variables()[static_cast<std::size_t>(var)];
        for (std::size_t k = 0; k < v.values.size(); ++k)
            if (v.values[k] == value)
                return static_cast<int>(k);
        throw InputError(where, "the value " + value.Text() + " of " + variable + " is outside its domain "
                                    + v.DomainText());
    }

    // Reads a conjunction such as a = 1 & b = idle, with the variable on the left and a literal on
    // the right. A word on the right is taken as a symbolic value, not as another variable.
    void start(const Expr& e)
    {
        std::vector<const Expr*> terms;
        if (e.kind == ExprKind::And)
            for (const ExprPtr& a : e.args)
                terms.push_back(a.get());
        else
            terms.push_back(&e);
        Encoder& enc = checker_.Encoding();
        // Begins with the whole set of initial states and narrows it by each term. Variables the
        // script leaves out keep their initial freedom, and Pick settles them by choosing one
        // state of those that remain.
        bdd states = checker_.InitialStates();
        for (const Expr* t : terms) {
            // A null value marks a term that is not an equation. It is tested first below, before
            // args[0] is touched.
            const Expr* value = t->kind == ExprKind::Eq ? t->args[1].get() : nullptr;
            if (!value || t->args[0]->kind != ExprKind::Name
                || (value->kind != ExprKind::Number && value->kind != ExprKind::Name))
                throw InputError(t->where, "start takes values of variables: name = value & ...");
            const Value v = value->kind == ExprKind::Number ? Value::Int(value->number) : Value::Sym(value->name);
            int var = -1;
            const int index = valueIndex(t->args[0]->name, v, value->where, var);
            states &= enc.ValueIs(var, index, false);
        }
        enc.Session().Check();
        if (states == bddfalse)
            throw InputError(e.where, "no initial state of the model has these values");
        simu_.assign(1, enc.Pick(states));
    }

    // Keeps each name in at most one of the three maps by erasing it from the other two. Without
    // that a stale entry could answer a later lookup.
    void let(const Statement& s)
    {
        switch (s.rhs) {
        case Statement::Rhs::Number:
            // numbers_ is left alone, so "Let n := n + 1" finds the old n. The right side is
            // evaluated before the entry is made, so an unset n is an error and does not count as
            // 0.
            states_.erase(s.name);
            truths_.erase(s.name);
            numbers_[s.name] = evaluateNumber(*s.expr);
            return;
        case Statement::Rhs::State: {
            const std::vector<State>& seq = sequence(s.source, s.where);
            const std::int64_t k = evaluateNumber(*s.expr);
            // ce[0] is the length of the counterexample, not a state: after a trace of 7 states,
            // "Let n := ce[0]" stores the number 7. simu has no such form, and simu[0] is refused.
            if (s.source == "ce" && k == 0) {
                states_.erase(s.name);
                truths_.erase(s.name);
                numbers_[s.name] = static_cast<std::int64_t>(seq.size());
                return;
            }
            if (k < 1 || k > static_cast<std::int64_t>(seq.size()))
                throw InputError(s.where, s.source + "[" + std::to_string(k) + "] does not exist");
            // The old number goes only after the index is evaluated, so "Let n := ce[n]" may use n
            // as the index and then become the state.
            numbers_.erase(s.name);
            truths_.erase(s.name);
            states_[s.name] = seq[static_cast<std::size_t>(k - 1)];
            return;
        }
        case Statement::Rhs::Assign: {
            const auto it = states_.find(s.source);
            if (it == states_.end())
                throw InputError(s.where, s.source + " is not a state of the script");
            // Works on a copy: the source state stays as it was, and source and target may be the
            // same name.
            State state = it->second;
            int var = -1;
            const int index = valueIndex(s.variable, *s.value, s.valueWhere, var);
            state[static_cast<std::size_t>(var)] = index;
            numbers_.erase(s.name);
            truths_.erase(s.name);
            states_[s.name] = std::move(state);
            return;
        }
        case Statement::Rhs::Value:
            numbers_.erase(s.name);
            states_.erase(s.name);
            truths_[s.name] = condition(*s.expr);
            return;
        }
    }

    // A state of a selector, or none when the index lies outside its
    // sequence.
    const State* selected(const Expr& ref, const std::vector<State>** from, std::int64_t* index)
    {
        const std::vector<State>& seq = sequence(ref.name, ref.where);
        const std::int64_t k = evaluateNumber(*ref.args[0]);
        // Both outputs are set before the range test, because condition() needs the sequence and
        // the index to find the successor. The returned pointer leads into simu_ or ce_ and holds
        // until that sequence changes.
        if (from)
            *from = &seq;
        if (index)
            *index = k;
        if (k < 1 || k > static_cast<std::int64_t>(seq.size()))
            return nullptr;
        return &seq[static_cast<std::size_t>(k - 1)];
    }

    // A condition is a conjunction of one current state, at most one next(...) of a state, and
    // terms over the model, in any order. It is true when both states exist and the pair satisfies
    // each term; with no terms, existence is enough.
    bool condition(const Expr& e)
    {
        // A script truth or number counts only when it is the entire condition. Inside a
        // conjunction the same name is read as part of a model term. A lone name found in neither
        // map ends in the error about naming no state.
        if (e.kind == ExprKind::Name) {
            if (const auto t = truths_.find(e.name); t != truths_.end())
                return t->second;
            if (const auto n = numbers_.find(e.name); n != numbers_.end())
                return n->second != 0;
        }
        std::vector<const Expr*> terms;
        flatten(e, terms);
        const Expr* current = nullptr;
        const Expr* next = nullptr;
        std::vector<const Expr*> model;
        for (const Expr* t : terms) {
            if (t->kind == ExprKind::StateRef) {
                if (current)
                    throw InputError(t->where, "the condition names two current states");
                current = t;
            } else if (t->kind == ExprKind::Next && t->args[0]->kind == ExprKind::StateRef) {
                if (next)
                    throw InputError(t->where, "the condition names two next states");
                next = t->args[0].get();
            } else {
                model.push_back(t);
            }
        }
        if (!current)
            throw InputError(e.where, "the condition names no state (simu[...] or ce[...])");
        const std::vector<State>* seq = nullptr;
        std::int64_t k = 0;
        const State* cur = selected(*current, &seq, &k);
        const State* nxt = nullptr;
        if (next) {
            nxt = selected(*next, nullptr, nullptr);
        } else if (k >= 1 && k < static_cast<std::int64_t>(seq->size())) {
            // Without an explicit next the successor in the same sequence is taken. k counts from
            // 1, so element k of the vector is the state after it: for simu[2] of three states
            // this is the third. The last state has none.
            nxt = &(*seq)[static_cast<std::size_t>(k)];
        }
        // The model's terms are read first, so a name the model lacks is
        // reported whichever states the condition names.
        Encoder& enc = checker_.Encoding();
        std::vector<bdd> holds;
        for (const Expr* t : model) {
            // Each term is encoded once and found again by its node's address, which spares a
            // While loop the work on later passes. The result depends on the model and not on
            // script numbers, so it stays valid when those change.
            auto it = encoded_.find(t);
            if (it == encoded_.end()) {
                const Encoded value = enc.Expression(*t, 0);
                it = encoded_.emplace(t, enc.TruthOf(value, t->where).yes).first;
            }
            holds.push_back(it->second);
        }
        // An index outside its sequence makes the condition false instead of failing, so a script
        // can probe past the end of a trace.
        if (!cur || !nxt)
            return false;
        // The pair fixes the current and the next copy of the variables. An empty intersection
        // with a term therefore means that the term is false for this pair.
        const bdd pair = enc.StateCube(*cur, false) & enc.StateCube(*nxt, true);
        for (const bdd& h : holds) {
            if ((pair & h) == bddfalse)
                return false;
        }
        enc.Session().Check();
        return true;
    }

    // Opens nested conjunctions to any depth, from left to right. The pointers refer into the
    // statement's own tree and own nothing.
    static void flatten(const Expr& e, std::vector<const Expr*>& terms)
    {
        if (e.kind == ExprKind::And) {
            for (const ExprPtr& a : e.args)
                flatten(*a, terms);
            return;
        }
        terms.push_back(&e);
    }

    ScriptKind kind_;
    const Model& model_;
    Checker checker_;
    // Filled while the script is read and left unchanged during the run, so references to a body
    // stay valid through nested calls.
    std::map<std::string, std::vector<Statement>> procedures_;
    std::map<std::string, std::int64_t> numbers_;
    std::map<std::string, State> states_;
    std::map<std::string, bool> truths_;
    std::vector<State> simu_;
    std::vector<State> ce_;
    bool checked_ = false;
    // Declared after checker_, so these bdds are destroyed before the checker whose encoder made
    // them. Keep that order.
    std::map<const Expr*, bdd> encoded_;
    std::string out_;
    // Separate from held_ because it is set to a total each time, while the syntax is added piece
    // by piece.
    Reservation outHeld_;  // the output as it grows
    Reservation held_;     // the script's syntax
};

} // namespace

// Two try blocks give an InputError its file: one raised while the checker is built belongs to the
// model, one raised while the script is read or run belongs to the script. The optional lets the
// interpreter outlive the first block. Catching by reference makes the rethrown error carry the
// name.
ScriptRun RunScript(std::string_view script, ScriptKind kind, const Model& model,
                    const std::vector<std::string>& order, const BddLimits& limits, const ScriptFiles& files)
{
    std::optional<Interpreter> interpreter;
    try {
        interpreter.emplace(kind, model, order, limits);
    } catch (InputError& e) {
        e.SetFile(files.model);
        throw;
    }
    try {
        return ScriptRun{interpreter->RunAll(script)};
    } catch (InputError& e) {
        e.SetFile(files.script);
        throw;
    }
}

} // namespace korrin::smvcheck
