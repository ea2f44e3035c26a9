// Reads the dialect of the model writer, and hand-written models in it:
// modules with parameters; VAR (boolean, a..b, {values}, process
// instances); DEFINE; ASSIGN with init() and next(); SPEC AG p and
// INVARSPEC p. Blanks are free, so the writer's irregular spacing ("=0",
// ">=1", ":=  case", "TV+ 1", "esac; ") reads like any other. Every other
// construct is an InputError at its position.
//
// Operator strength, loosest first: "->" (to the right), "<->", "|", "&",
// "!", comparisons (=, !=, <, <=, >, >=), "+" and "-", unary "-". "!" takes
// a whole comparison, so "! next(p) =1" is "!(next(p) = 1)", as the writer
// means it.
#pragma once

#include "SmvAst.h"
#include "SmvLexer.h"

#include <deque>
#include <string_view>
#include <vector>

namespace korrin::smvcheck {

// The words of the language, which no name of a model may be: keywords, the
// sections it does not read, and the temporal operators.
bool IsReservedWord(std::string_view word);

// Parses a whole model. Throws InputError, or ResourceError when the model
// declares more variables or processes than the limits allow or its syntax
// does not fit in the checker's table budget: both are refused as soon as
// they are reached, before the rest is read.
struct ModelLimits;
Program ParseModel(std::string_view text);
Program ParseModel(std::string_view text, const ModelLimits& limits);

// A cursor over the tokens of a text, read as the reader goes (the text
// must outlive the cursor); shared with the script reader.
class TokenCursor {
public:
    explicit TokenCursor(std::string_view text, LexOptions options = {}) : lexer_(text, options) {}

    // The token is valid until the next Take(): keep a copy past it.
    const Token& Peek(std::size_t ahead = 0) const;
    bool At(Tok kind) const { return Peek().kind == kind; }
    bool AtWord(std::string_view word) const { return At(Tok::Ident) && Peek().text == word; }
    Token Take();
    // Takes a token of the kind, or throws "expected ... " at the current one.
    Token Expect(Tok kind, const char* what = nullptr);
    void ExpectWord(std::string_view word);
    bool Accept(Tok kind);
    [[noreturn]] void Fail(const std::string& message) const;

private:
    mutable Lexer lexer_;
    mutable std::deque<Token> ahead_;  // tokens read and not taken yet
};

struct ExprOptions {
    bool stateRefs = false;        // scripts: name[index] refers to a state
    Reservation* held = nullptr;   // reserves the bytes of the tree as it is made
};

// Parses one expression at the cursor.
ExprPtr ParseExpression(TokenCursor& cursor, ExprOptions options = {});

} // namespace korrin::smvcheck
