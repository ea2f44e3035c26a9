/*
 * Reads a model or a single expression by recursive descent over a TokenCursor, which queues the
 * lexer's tokens and lets errors carry a position. ModelReader takes modules, sections and
 * declarations and hands expressions to ParseExpression, where an ExpressionReader has a method
 * for each level of precedence, from implies() down to primary(). Names are kept as written; what
 * they stand for is left to Model. Two costs are bounded during reading: nesting, since the reader
 * recurses, and memory, reserved as nodes and items are made. The first error is thrown at once
 * and ends the reading.
 */
#include "SmvParser.h"

#include "SmvModel.h"

#include <array>
#include <algorithm>

namespace korrin::smvcheck {

namespace {

// Deep nesting is refused before it can exhaust the stack.
constexpr int kMaxNesting = 1000;
// What one node of an expression takes on the heap: the node, its shared
// count, the allocator's overhead and its pointer in its parent.
constexpr std::size_t kNodeBytes = sizeof(Expr) + 64;

// This list and the two below feed IsReservedWord, so none of their words can name a module,
// variable, parameter, definition or enumeration value.
constexpr std::array kKeywords = {
    "MODULE", "VAR", "DEFINE", "ASSIGN", "SPEC", "INVARSPEC", "init", "next", "case", "esac",
    "process", "boolean", "TRUE", "FALSE",
};
// Sections of other SMV checkers that this one does not read.
constexpr std::array kOtherSections = {
    "INIT", "TRANS", "INVAR", "FAIRNESS", "JUSTICE", "COMPASSION", "LTLSPEC", "CTLSPEC",
    "PSLSPEC", "COMPUTE", "IVAR", "FROZENVAR", "CONSTANTS", "ISA", "MDEFINE",
};
// Single letters count too: a variable named X or an enumeration value E is refused as reserved.
constexpr std::array kTemporal = {
    "A", "E", "X", "F", "G", "U", "V", "H", "O", "S", "T", "Y", "Z",
    "AG", "AF", "AX", "AU", "EG", "EF", "EX", "EU", "ABF", "ABG", "EBF", "EBG", "BU",
};

// word == w compares characters because one side is a string_view; two plain pointers would
// compare addresses.
template <std::size_t N>
bool contains(const std::array<const char*, N>& words, std::string_view word)
{
    return std::any_of(words.begin(), words.end(), [&](const char* w) { return word == w; });
}

// Case matters: INIT is a section refused here, while init opens an assignment. The unread
// sections are included so that they end the items before them and section() can refuse them by
// name.
bool isSectionWord(std::string_view word)
{
    return word == "VAR" || word == "DEFINE" || word == "ASSIGN" || word == "SPEC" || word == "INVARSPEC"
        || word == "MODULE" || contains(kOtherSections, word);
}

class ExpressionReader {
public:
    ExpressionReader(TokenCursor& cursor, ExprOptions options) : c_(cursor), options_(options) {}

    ExprPtr Read() { return implies(); }

private:
    // Counts one level for as long as it lives. A pair of parentheses passes through implies,
    // negation, unary and primary and so costs four levels: a bare name inside 249 pairs reaches
    // 1000 and passes, inside 250 it is refused.
    struct Depth {
        explicit Depth(ExpressionReader& r) : reader(r)
        {
            if (++reader.depth_ > kMaxNesting)
                reader.c_.Fail("the expression is nested too deeply");
            reader.peak_ = std::max(reader.peak_, reader.depth_);
        }
        ~Depth() { --reader.depth_; }
        ExpressionReader& reader;
    };

    // Calls itself for the right side, so a -> b -> c is read as a -> (b -> c), and each arrow
    // costs a level through its own Depth.
    ExprPtr implies()
    {
        Depth d(*this);
        ExprPtr left = iff();
        if (c_.At(Tok::Implies)) {
            const Position where = c_.Take().where;
            return held(MakeExpr(ExprKind::Implies, {left, implies()}, where));
        }
        return left;
    }

    // A chain "a <-> b <-> c" folds to the left: each operator nests the
    // chain so far, first operand included, one level deeper, and every
    // later walk of the tree recurses through it, so each counts against the
    // nesting limit like a parenthesis.
    ExprPtr iff()
    {
        // peak_ is reset so that it measures this chain alone; the outer value is kept and merged
        // back at the end.
        const int outerPeak = peak_;
        peak_ = depth_;
        ExprPtr left = disjunction();
        int reached = peak_;
        const int depthBefore = depth_;
        while (c_.At(Tok::Iff)) {
            // Tested before the operator is taken, so the error points at it. In a chain of bare
            // names at the top level the first name reaches 4 and each operator adds one, so 996
            // operators fit and the 997th is refused.
            if (++reached > kMaxNesting)
                c_.Fail("the expression is nested too deeply");
            // The right operand is read one level deeper as well, so parentheses inside it count
            // on top of the chain.
            ++depth_;
            const Position where = c_.Take().where;
            left = held(MakeExpr(ExprKind::Iff, {left, disjunction()}, where));
            reached = std::max(reached, peak_);
        }
        // No Depth object undoes the increments of the loop, so the level is put back by hand;
        // otherwise whatever follows the chain would be charged for it.
        depth_ = depthBefore;
        // An enclosing chain looks at peak_ afterwards and must see the full depth of this one.
        peak_ = std::max(outerPeak, reached);
        return left;
    }

    // Gathers a run of one operator into a single flat node: a & b & c becomes one And with three
    // arguments in order, so a long run adds no nesting. A lone operand is returned as it is, with
    // no node around it.
    ExprPtr nary(ExprKind kind, Tok op, ExprPtr (ExpressionReader::*operand)())
    {
        ExprPtr first = (this->*operand)();
        if (!c_.At(op))
            return first;
        std::vector<ExprPtr> args{first};
        const Position where = c_.Peek().where;
        while (c_.Accept(op))
            args.push_back((this->*operand)());
        return held(MakeExpr(kind, std::move(args), where));
    }

    // The operand methods set the precedence: a | b & c is an Or of a and the And of b and c.
    ExprPtr disjunction() { return nary(ExprKind::Or, Tok::Or, &ExpressionReader::conjunction); }
    ExprPtr conjunction() { return nary(ExprKind::And, Tok::And, &ExpressionReader::negation); }

    // Stands above comparison, so ! covers a whole comparison: !a = b is read as !(a = b). Its
    // Depth bounds a run such as !!!p, which recurses once per sign.
    ExprPtr negation()
    {
        Depth d(*this);
        if (c_.At(Tok::Not)) {
            const Position where = c_.Take().where;
            return held(MakeExpr(ExprKind::Not, {negation()}, where));
        }
        return comparison();
    }

    ExprPtr comparison()
    {
        ExprPtr left = additive();
        // Left unset because the default case returns before it is used.
        ExprKind kind;
        switch (c_.Peek().kind) {
        case Tok::Eq: kind = ExprKind::Eq; break;
        case Tok::NotEq: kind = ExprKind::NotEq; break;
        case Tok::Lt: kind = ExprKind::Lt; break;
        case Tok::Le: kind = ExprKind::Le; break;
        case Tok::Gt: kind = ExprKind::Gt; break;
        case Tok::Ge: kind = ExprKind::Ge; break;
        default: return left;
        }
        const Position where = c_.Take().where;
        ExprPtr result = held(MakeExpr(kind, {left, additive()}, where));
        // Without this look ahead, a = b = c would end at the second '=' and be reported as a
        // stray token by whoever called.
        switch (c_.Peek().kind) {
        case Tok::Eq: case Tok::NotEq: case Tok::Lt: case Tok::Le: case Tok::Gt: case Tok::Ge:
            c_.Fail("comparisons do not chain; put one of them in parentheses");
        default:
            return result;
        }
    }

    // Builds one Add node for a run of + and -. minus[k] belongs to args[k], so the two must grow
    // together: a - b + c gives the arguments a, b, c with minus false, true, false.
    ExprPtr additive()
    {
        ExprPtr first = unary();
        if (!c_.At(Tok::Plus) && !c_.At(Tok::Minus))
            return first;
        auto sum = std::make_shared<Expr>();
        sum->kind = ExprKind::Add;
        sum->where = c_.Peek().where;
        sum->args.push_back(first);
        sum->minus.push_back(false);
        while (c_.At(Tok::Plus) || c_.At(Tok::Minus)) {
            const bool minus = c_.Take().kind == Tok::Minus;
            sum->args.push_back(unary());
            sum->minus.push_back(minus);
        }
        return held(sum);
    }

    ExprPtr unary()
    {
        Depth d(*this);
        if (c_.At(Tok::Minus)) {
            const Position where = c_.Take().where;
            // A sign before a literal is folded into it, so -5 is one number node; - x becomes a
            // Neg, and - -5 a Neg of the number -5.
            if (c_.At(Tok::Number))
                return held(MakeNumber(-number(c_.Take()), where));
            return held(MakeExpr(ExprKind::Neg, {unary()}, where));
        }
        return primary();
    }

    // The lexer passes digits of any length, so the size is tested here. The token is already
    // taken, hence the error uses its own position and not that of the next one.
    std::int64_t number(const Token& t)
    {
        const auto n = ParseWholeNumber(t.text);
        if (!n)
            throw InputError(t.where, "the number " + t.text + " is too large");
        return *n;
    }

    ExprPtr primary()
    {
        Depth d(*this);
        // A copy, since Take removes the queued token that Peek refers to.
        const Token t = c_.Peek();
        switch (t.kind) {
        case Tok::Number: {
            const Token taken = c_.Take();
            return held(MakeNumber(number(taken), taken.where));
        }
        case Tok::LParen: {
            c_.Take();
            // Parentheses leave no node behind; they shape the tree and use up nesting levels.
            ExprPtr inner = implies();
            c_.Expect(Tok::RParen);
            return inner;
        }
        case Tok::LBrace: {
            const Position where = c_.Take().where;
            // The first value is read without a test, so {} is refused for its missing expression.
            // A single value in braces still gives a Choice node.
            std::vector<ExprPtr> values{implies()};
            while (c_.Accept(Tok::Comma))
                values.push_back(implies());
            c_.Expect(Tok::RBrace);
            return held(MakeExpr(ExprKind::Choice, std::move(values), where));
        }
        case Tok::Ident:
            return word();
        default:
            c_.Fail("expected an expression, found " + std::string(TokenName(t.kind))
                    + (t.kind == Tok::Ident || t.kind == Tok::Number ? " '" + t.text + "'" : ""));
        }
    }

    // Sorts out a word that begins an expression. The order matters: the words tested first are
    // reserved too, so they must be dealt with before IsReservedWord refuses the rest with its
    // general message.
    ExprPtr word()
    {
        const Token t = c_.Take();
        // TRUE and FALSE become the numbers 1 and 0, the same values Model::build puts in the
        // domain of a boolean.
        if (t.text == "TRUE")
            return held(MakeNumber(1, t.where));
        if (t.text == "FALSE")
            return held(MakeNumber(0, t.where));
        if (t.text == "next") {
            c_.Expect(Tok::LParen, "'(' after next");
            ExprPtr inner = implies();
            c_.Expect(Tok::RParen);
            return held(MakeExpr(ExprKind::Next, {inner}, t.where));
        }
        if (t.text == "case")
            return caseExpression(t.where);
        if (t.text == "init")
            throw InputError(t.where, "init() stands only on the left of an assignment");
        if (contains(kTemporal, t.text))
            throw InputError(t.where, "the temporal operator " + t.text
                                          + " is not read; a property is SPEC AG p or INVARSPEC p over one state");
        if (IsReservedWord(t.text))
            throw InputError(t.where, "expected an expression, found the word " + t.text);
        // name[index] is read only when the options ask for it; otherwise the bracket stays in the
        // stream for the caller to deal with.
        if (options_.stateRefs && c_.At(Tok::LBracket)) {
            c_.Take();
            ExprPtr index = implies();
            c_.Expect(Tok::RBracket);
            auto ref = std::make_shared<Expr>();
            ref->kind = ExprKind::StateRef;
            ref->name = t.text;
            ref->where = t.where;
            ref->args.push_back(index);
            return held(ref);
        }
        return held(MakeName(t.text, t.where));
    }

    // The word case has been taken already. Clauses keep their order in the text and each ends in
    // a semicolon, the last included: case a : 1; TRUE : 0; esac gives two clauses.
    ExprPtr caseExpression(Position where)
    {
        auto e = std::make_shared<Expr>();
        e->kind = ExprKind::Case;
        e->where = where;
        while (!c_.AtWord("esac")) {
            // Without this test an unclosed case would be reported as a missing expression at the
            // end of the file.
            if (c_.At(Tok::End))
                c_.Fail("a case is not closed by esac");
            CaseClause clause;
            clause.guard = implies();
            c_.Expect(Tok::Colon, "':' after the condition of a case clause");
            clause.value = implies();
            c_.Expect(Tok::Semicolon, "';' after a case clause");
            e->clauses.push_back(std::move(clause));
        }
        const Token esac = c_.Take();
        if (e->clauses.empty())
            throw InputError(esac.where, "a case needs at least one clause");
        return held(e);
    }

    // Each node of the tree reserves what it holds, its name and its place
    // in its parent included, as it is made.
    ExprPtr held(ExprPtr e)
    {
        // Without a reservation in the options nothing is counted, and the node is returned all
        // the same.
        if (options_.held)
            options_.held->Add(kNodeBytes + e->name.size() + e->clauses.size() * sizeof(CaseClause)
                               + e->minus.size() / 8);
        return e;
    }

    TokenCursor& c_;
    ExprOptions options_;
    // Back at its old value after a normal return. A throw may leave it raised, which has no
    // effect, as the reader is dropped with it.
    int depth_ = 0;
    int peak_ = 0;  // the deepest level reached, for the chains that fold
};

// Fills the caller's Program in place, so that the bytes reserved on the way are held by the
// object that owns the tree. Its reading methods start with the cursor on their first token and
// leave it just past their last.
class ModelReader {
public:
    ModelReader(TokenCursor& cursor, Program& program, const ModelLimits& limits)
        : c_(cursor), program_(program), limits_(limits)
    {
    }

    void Read()
    {
        Program& program = program_;
        if (c_.At(Tok::End))
            c_.Fail("the file holds no MODULE");
        while (!c_.At(Tok::End)) {
            // Can fail only before the first module, since module() goes on until the next MODULE
            // or the end of the file.
            if (!c_.AtWord("MODULE"))
                c_.Fail("expected MODULE, found " + describe(c_.Peek()));
            program.modules.push_back(module());
        }
    }

private:
    static std::string describe(const Token& t)
    {
        if (t.kind == Tok::Ident || t.kind == Tok::Number)
            return "'" + t.text + "'";
        return TokenName(t.kind);
    }

    // Looks before it takes, so both errors point at the offending word. The argument is the
    // phrase for the message, article included, such as "a variable name".
    std::string name(const char* what)
    {
        const Token t = c_.Peek();
        if (t.kind != Tok::Ident)
            c_.Fail(std::string("expected ") + what + ", found " + describe(t));
        if (IsReservedWord(t.text))
            c_.Fail("'" + t.text + "' is a reserved word and cannot be " + what);
        return c_.Take().text;
    }

    ModuleDecl module()
    {
        ModuleDecl m;
        c_.ExpectWord("MODULE");
        m.where = c_.Peek().where;
        m.name = name("a module name");
        hold(sizeof(ModuleDecl), m.name);
        if (c_.Accept(Tok::LParen)) {
            // Empty parentheses are accepted and mean the same as none.
            if (!c_.At(Tok::RParen)) {
                do {
                    // Noted before name() moves the cursor on. paramWhere runs beside params entry
                    // for entry, and Model::build uses it to point at a parameter.
                    m.paramWhere.push_back(c_.Peek().where);
                    m.params.push_back(name("a parameter name"));
                    hold(sizeof(std::string) + sizeof(Position), m.params.back());
                } while (c_.Accept(Tok::Comma));
            }
            c_.Expect(Tok::RParen);
        }
        while (!c_.At(Tok::End) && !c_.AtWord("MODULE"))
            section(m);
        return m;
    }

    void section(ModuleDecl& m)
    {
        const Token t = c_.Peek();
        if (t.kind != Tok::Ident || !isSectionWord(t.text))
            c_.Fail("expected a section (VAR, DEFINE, ASSIGN, SPEC, INVARSPEC), found " + describe(t));
        if (contains(kOtherSections, t.text))
            c_.Fail("the section " + t.text + " is not read by this checker");
        const std::string word = c_.Take().text;
        if (word == "VAR") {
            while (atItem()) {
                m.vars.push_back(variable());
                count(m.vars.back());
            }
        } else if (word == "DEFINE") {
            while (atItem()) {
                DefineDecl d;
                d.where = c_.Peek().where;
                d.name = name("a definition name");
                hold(sizeof(DefineDecl), d.name);
                c_.Expect(Tok::Assign, "':=' after the name of a definition");
                d.body = expression();
                c_.Expect(Tok::Semicolon, "';' after a definition");
                m.defines.push_back(std::move(d));
            }
        } else if (word == "ASSIGN") {
            while (atItem())
                m.assigns.push_back(assignment());
        } else {
            SpecDecl s;
            s.where = t.where;
            if (word == "SPEC") {
                s.kind = SpecDecl::Kind::Always;
                // AG has to be taken here: it is a reserved temporal operator, and word() refuses
                // it inside an expression, so SPEC AG AG p is an error.
                if (!c_.AtWord("AG"))
                    c_.Fail("only SPEC AG p is checked, where p holds of one state");
                c_.Take();
            } else {
                s.kind = SpecDecl::Kind::Invariant;
            }
            hold(sizeof(SpecDecl), {});
            s.formula = expression();
            // The semicolon after a property may be left out, unlike the one after a declaration,
            // definition or assignment.
            c_.Accept(Tok::Semicolon);
            m.specs.push_back(std::move(s));
        }
    }

    // An item of a section goes on until the next section word, MODULE or
    // the end of the file.
    bool atItem() const
    {
        const Token t = c_.Peek();
        return t.kind != Tok::End && !(t.kind == Tok::Ident && isSectionWord(t.text));
    }

    // The lexer makes a minus sign a token of its own, so -2 arrives as two tokens and is put
    // together here.
    std::int64_t signedNumber()
    {
        const bool minus = c_.Accept(Tok::Minus);
        const Token t = c_.Expect(Tok::Number, "a number");
        const auto n = ParseWholeNumber(t.text);
        if (!n)
            throw InputError(t.where, "the number " + t.text + " is too large");
        return minus ? -*n : *n;
    }

    VarDecl variable()
    {
        VarDecl v;
        v.where = c_.Peek().where;
        v.name = name("a variable name");
        hold(sizeof(VarDecl), v.name);
        c_.Expect(Tok::Colon, "':' after the name of a variable");
        // The first token after the colon decides the type. A range must begin with a literal: a
        // name in its place is taken for a module and refused.
        const Token t = c_.Peek();
        if (t.kind == Tok::Ident && t.text == "boolean") {
            c_.Take();
            v.kind = VarDecl::Kind::Boolean;
        } else if (t.kind == Tok::Number || t.kind == Tok::Minus) {
            v.kind = VarDecl::Kind::Range;
            v.low = signedNumber();
            c_.Expect(Tok::DotDot, "'..' in a range");
            v.high = signedNumber();
            // 5 .. 5 is a range of one value; 5 .. 3 is refused, so Model::build finds at least
            // one value to store.
            if (v.high < v.low)
                throw InputError(v.where, "the range of " + v.name + " is empty");
        } else if (t.kind == Tok::LBrace) {
            c_.Take();
            v.kind = VarDecl::Kind::Enumeration;
            if (c_.At(Tok::RBrace))
                c_.Fail("the enumeration of " + v.name + " has no value");
            do {
                if (c_.At(Tok::Number) || c_.At(Tok::Minus)) {
                    v.values.push_back(Value::Int(signedNumber()));
                } else {
                    // name() bars reserved words, so {TRUE, FALSE} is refused. Repeated values are
                    // kept here and dropped by Model::build.
                    v.values.push_back(Value::Sym(name("an enumeration value")));
                }
                hold(sizeof(Value), v.values.back().Symbol());
            } while (c_.Accept(Tok::Comma));
            c_.Expect(Tok::RBrace, "'}' or ',' in the values of an enumeration");
        } else if (t.kind == Tok::Ident && t.text == "process") {
            c_.Take();
            v.kind = VarDecl::Kind::Process;
            v.moduleWhere = c_.Peek().where;
            v.module = name("a module name");
            if (c_.Accept(Tok::LParen)) {
                if (!c_.At(Tok::RParen)) {
                    // The number of actuals is not judged here; Model::build compares it with the
                    // module's parameters.
                    do
                        v.actuals.push_back(expression());
                    while (c_.Accept(Tok::Comma));
                }
                c_.Expect(Tok::RParen);
            }
        } else if (t.kind == Tok::Ident && !IsReservedWord(t.text)) {
            c_.Fail("the module instance " + v.name + " must be declared as a process");
        } else {
            c_.Fail("expected a type (boolean, a range a .. b, {values} or process), found " + describe(t));
        }
        c_.Expect(Tok::Semicolon, "';' after a declaration");
        return v;
    }

    AssignDecl assignment()
    {
        AssignDecl a;
        const Token t = c_.Peek();
        if (t.kind == Tok::Ident && (t.text == "init" || t.text == "next")) {
            a.kind = t.text == "init" ? AssignDecl::Kind::Init : AssignDecl::Kind::Next;
            c_.Take();
            c_.Expect(Tok::LParen);
            // The position of the target, not of the word init or next. Model::build compares it
            // to tell one init() met through several processes from a second one in the text.
            a.where = c_.Peek().where;
            a.target = name("a variable name");
            c_.Expect(Tok::RParen);
        } else if (t.kind == Tok::Ident && !IsReservedWord(t.text)) {
            c_.Fail("only init() and next() assignments are read; " + t.text + " := ... is not");
        } else {
            c_.Fail("expected init(...) or next(...), found " + describe(t));
        }
        hold(sizeof(AssignDecl), a.target);
        c_.Expect(Tok::Assign, "':=' in an assignment");
        a.value = expression();
        c_.Expect(Tok::Semicolon, "';' after an assignment");
        return a;
    }

    // Reserves an item of a section with its name.
    void hold(std::size_t size, const std::string& name) { program_.held.Add(size + name.size() + 16); }

    // Leaves the name[index] form off and charges the nodes to the program's reservation.
    ExprPtr expression() { return ParseExpression(c_, ExprOptions{false, &program_.held}); }

    // A declaration beyond the limits is refused as soon as it is read.
    void count(const VarDecl& v)
    {
        // Instances and variables are counted apart, each against its own limit: with maxVariables
        // at 4000, the 4001st variable is refused.
        if (v.kind == VarDecl::Kind::Process) {
            if (++processes_ > limits_.maxProcesses)
                throw ResourceError("the model has more than " + std::to_string(limits_.maxProcesses) + " processes");
        } else if (++variables_ > limits_.maxVariables) {
            throw ResourceError("the model has more than " + std::to_string(limits_.maxVariables) + " variables");
        }
    }

    TokenCursor& c_;
    Program& program_;
    const ModelLimits& limits_;
    std::size_t variables_ = 0;
    std::size_t processes_ = 0;
};

} // namespace

// Words match whole and by case, so Next or AGE remains free as a name.
bool IsReservedWord(std::string_view word)
{
    return contains(kKeywords, word) || contains(kOtherSections, word) || contains(kTemporal, word);
}

// Pulls tokens from the lexer only as far as asked, so a lexer error surfaces when its token is
// first looked at. Nothing is read past End: with End queued second, Peek(3) returns that End. The
// reference is good until Take removes the token.
const Token& TokenCursor::Peek(std::size_t ahead) const
{
    while (ahead_.size() <= ahead) {
        if (!ahead_.empty() && ahead_.back().kind == Tok::End)
            return ahead_.back();
        ahead_.push_back(lexer_.Next());
    }
    return ahead_[ahead];
}

Token TokenCursor::Take()
{
    // Copied before pop_front destroys it. End stays in the queue, so the cursor can be asked
    // again at the end of the text.
    Token t = Peek();
    if (t.kind != Tok::End)
        ahead_.pop_front();
    return t;
}

// On a mismatch nothing is taken and the error names both sides. Without a phrase in the second
// argument the kind's own name is used, as in: expected ')', found identifier 'x'.
Token TokenCursor::Expect(Tok kind, const char* what)
{
    if (!At(kind)) {
        const Token& t = Peek();
        std::string found = TokenName(t.kind);
        if (t.kind == Tok::Ident || t.kind == Tok::Number)
            found += " '" + t.text + "'";
        Fail(std::string("expected ") + (what ? what : TokenName(kind)) + ", found " + found);
    }
    return Take();
}

void TokenCursor::ExpectWord(std::string_view word)
{
    if (!AtWord(word))
        Fail("expected " + std::string(word));
    Take();
}

// Takes the token only when it matches, which makes it the loop test for lists: it consumes the
// comma and tells that another item follows.
bool TokenCursor::Accept(Tok kind)
{
    if (!At(kind))
        return false;
    Take();
    return true;
}

// Reports at the next token not yet taken. Code that has already taken the faulty one throws
// InputError with the saved position instead.
void TokenCursor::Fail(const std::string& message) const
{
    throw InputError(Peek().where, message);
}

// Reads one expression and stops at the first token that cannot continue it, which the caller has
// to check. Each call makes a fresh reader, so nesting is counted from 0 for every expression.
ExprPtr ParseExpression(TokenCursor& cursor, ExprOptions options)
{
    return ExpressionReader(cursor, options).Read();
}

Program ParseModel(std::string_view text)
{
    return ParseModel(text, ModelLimits{});
}

Program ParseModel(std::string_view text, const ModelLimits& limits)
{
    TokenCursor cursor(text);
    Program program;
    // The limits go along so that too many declarations stop the reading early, before the whole
    // program has been built.
    ModelReader(cursor, program, limits).Read();
    return program;
}

} // namespace korrin::smvcheck
