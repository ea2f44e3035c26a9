// Splits a model (or a simulation or proof script) into tokens with their
// line and column. Lines end in LF or CR LF; "--" starts a comment to the end
// of the line. An identifier starts with a letter or "_" and goes on with
// letters, digits, "_", "$", "#" and "-" (so "x-1" is one identifier, and a
// difference is written with blanks). Any other character is an error at
// its position.
#pragma once

#include "SmvError.h"

#include <string>
#include <string_view>
#include <vector>

namespace korrin::smvcheck {

enum class Tok {
    Ident,
    Number,  // digits only; a minus sign is a token of its own
    String,  // scripts only: "..." with the quotes removed, no escapes undone
    LParen, RParen, LBrace, RBrace, LBracket, RBracket,
    Semicolon, Colon, Comma, Assign /* := */, DotDot,
    And, Or, Not, Eq, NotEq, Lt, Le, Gt, Ge, Plus, Minus, Implies, Iff,
    End,
};

struct Token {
    Tok kind = Tok::End;
    std::string text;
    Position where;
};

// The text of a token kind as the messages name it.
const char* TokenName(Tok kind);

struct LexOptions {
    bool strings = false;  // scripts: double-quoted strings on one line
};

// Reads the tokens of a text one by one, so a reader holds only the tokens
// it looks at. After the last token, End again and again. Throws InputError
// at a character no token begins with.
class Lexer {
public:
    Lexer(std::string_view text, LexOptions options = {});
    Token Next();

private:
    std::string_view text_;
    LexOptions options_;
    std::size_t i_ = 0;
    int line_ = 1;
    int column_ = 1;
};

// The tokens of a whole text, ending with one End token. Throws InputError.
std::vector<Token> Tokenize(std::string_view text, LexOptions options = {});

// True for a letter or "_", which starts an identifier.
bool IsIdentifierStart(char c);
// True for a character an identifier may go on with.
bool IsIdentifierChar(char c);
// True when the whole text is an identifier of the model.
bool IsIdentifier(std::string_view text);

} // namespace korrin::smvcheck
