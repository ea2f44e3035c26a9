/*
 * Turns text into tokens one call at a time by walking a single index over a view of the caller's
 * characters. The index, line and column stay in the Lexer between calls, so each Next() goes on
 * where the last one stopped, and they move only together, which keeps the positions true. The
 * character tests that delimit a name also serve IsIdentifier, so a whole name can be checked by
 * the same rules. Tokenize drives Next() until it has stored the End token.
 */
#include "SmvLexer.h"

namespace korrin::smvcheck {

const char* TokenName(Tok kind)
{
    switch (kind) {
    case Tok::Ident: return "identifier";
    case Tok::Number: return "number";
    case Tok::String: return "string";
    case Tok::LParen: return "'('";
    case Tok::RParen: return "')'";
    case Tok::LBrace: return "'{'";
    case Tok::RBrace: return "'}'";
    case Tok::LBracket: return "'['";
    case Tok::RBracket: return "']'";
    case Tok::Semicolon: return "';'";
    case Tok::Colon: return "':'";
    case Tok::Comma: return "','";
    case Tok::Assign: return "':='";
    case Tok::DotDot: return "'..'";
    case Tok::And: return "'&'";
    case Tok::Or: return "'|'";
    case Tok::Not: return "'!'";
    case Tok::Eq: return "'='";
    case Tok::NotEq: return "'!='";
    case Tok::Lt: return "'<'";
    case Tok::Le: return "'<='";
    case Tok::Gt: return "'>'";
    case Tok::Ge: return "'>='";
    case Tok::Plus: return "'+'";
    case Tok::Minus: return "'-'";
    case Tok::Implies: return "'->'";
    case Tok::Iff: return "'<->'";
    case Tok::End: return "end of file";
    }
    // Reached only by a value that is none of the enumerators.
    return "token";
}

bool IsIdentifierStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsIdentifierChar(char c)
{
    return IsIdentifierStart(c) || (c >= '0' && c <= '9') || c == '$' || c == '#' || c == '-';
}

bool IsIdentifier(std::string_view text)
{
    // Empty text is refused first, since front() of an empty view is undefined.
    if (text.empty() || !IsIdentifierStart(text.front()))
        return false;
    for (char c : text)
        if (!IsIdentifierChar(c))
            return false;
    return true;
}

namespace {

std::string describeChar(char c)
{
    // char may be signed, and a byte such as 0xe9 would then be negative and index hex out of
    // bounds; as unsigned it gives the digits 14 and 9, so "0xe9".
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x21 && u < 0x7f)
        return std::string("'") + c + "'";
    static const char* hex = "0123456789abcdef";
    return std::string("the byte 0x") + hex[u >> 4] + hex[u & 15];
}

} // namespace

// Keeps only a view, so the caller's text must outlive the lexer.
Lexer::Lexer(std::string_view text, LexOptions options) : text_(text), options_(options) {}

Token Lexer::Next()
{
    const std::string_view text = text_;
    const LexOptions options = options_;
    // References to the members, so that what advance moves is still there at the next call.
    std::size_t& i = i_;
    int& line = line_;
    int& column = column_;
    const std::size_t n = text.size();
    // The one place that moves the position. Columns count bytes, a tab or a carriage return being
    // one each, and only LF begins a new line.
    auto advance = [&](std::size_t count) {
        for (std::size_t k = 0; k < count && i < n; ++k, ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
    };
    Token token;
    auto push = [&](Tok kind, std::size_t length, Position where) {
        // The text is cut out before advance moves i past it.
        token = Token{kind, std::string(text.substr(i, length)), where};
        advance(length);
    };
    while (i < n) {
        const char c = text[i];
        const Position here{line, column};
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
            advance(1);
            continue;
        }
        // NUL stands in for the character after the last, so the two-character tests below need no
        // bounds check.
        const char d = i + 1 < n ? text[i + 1] : '\0';
        // Must come before the switch, where the same '-' would become a Minus. The line feed is
        // left for the blank test above.
        if (c == '-' && d == '-') {
            while (i < n && text[i] != '\n')
                advance(1);
            continue;
        }
        if (IsIdentifierStart(c)) {
            std::size_t j = i + 1;
            while (j < n && IsIdentifierChar(text[j]))
                ++j;
            push(Tok::Ident, j - i, here);
            return token;
        }
        if (c >= '0' && c <= '9') {
            std::size_t j = i + 1;
            while (j < n && text[j] >= '0' && text[j] <= '9')
                ++j;
            // "12ab" is refused here with '12a' in the message instead of becoming a number and a
            // name; "0..5" passes, since '.' starts no name.
            if (j < n && IsIdentifierStart(text[j]))
                throw InputError(here, "a number runs into a name: '" + std::string(text.substr(i, j - i + 1)) + "'");
            push(Tok::Number, j - i, here);
            return token;
        }
        if (c == '"' && options.strings) {
            std::size_t j = i + 1;
            while (j < n && text[j] != '"' && text[j] != '\n')
                ++j;
            if (j >= n || text[j] != '"')
                throw InputError(here, "a string is not closed on its line");
            // push would keep the quotes, so the token is built by hand: for "ab" at i = 0, j is
            // 3, the text has 2 characters and advance takes 4.
            token = Token{Tok::String, std::string(text.substr(i + 1, j - i - 1)), here};
            advance(j - i + 1);
            return token;
        }
        switch (c) {
        case '(': push(Tok::LParen, 1, here); return token;
        case ')': push(Tok::RParen, 1, here); return token;
        case '{': push(Tok::LBrace, 1, here); return token;
        case '}': push(Tok::RBrace, 1, here); return token;
        case '[': push(Tok::LBracket, 1, here); return token;
        case ']': push(Tok::RBracket, 1, here); return token;
        case ';': push(Tok::Semicolon, 1, here); return token;
        case ',': push(Tok::Comma, 1, here); return token;
        case '&': push(Tok::And, 1, here); return token;
        case '|': push(Tok::Or, 1, here); return token;
        case '=': push(Tok::Eq, 1, here); return token;
        case '+': push(Tok::Plus, 1, here); return token;
        case ':':
            if (d == '=')
                push(Tok::Assign, 2, here);
            else
                push(Tok::Colon, 1, here);
            return token;
        case '.':
            if (d == '.') {
                push(Tok::DotDot, 2, here);
                return token;
            }
            // A single dot is no token and goes on to the error below the switch.
            break;
        case '!':
            if (d == '=')
                push(Tok::NotEq, 2, here);
            else
                push(Tok::Not, 1, here);
            return token;
        case '<':
            // The longest operator is tried first. "<-1" lacks the '>' and gives Lt, Minus and
            // Number.
            if (d == '-' && i + 2 < n && text[i + 2] == '>')
                push(Tok::Iff, 3, here);
            else if (d == '=')
                push(Tok::Le, 2, here);
            else
                push(Tok::Lt, 1, here);
            return token;
        case '>':
            if (d == '=')
                push(Tok::Ge, 2, here);
            else
                push(Tok::Gt, 1, here);
            return token;
        case '-':
            if (d == '>')
                push(Tok::Implies, 2, here);
            else
                push(Tok::Minus, 1, here);
            return token;
        default:
            break;
        }
        throw InputError(here, "unexpected character " + describeChar(c));
    }
    // i stays at n from here on, so later calls return the same End, placed just past the text.
    return Token{Tok::End, std::string(), Position{line, column}};
}

std::vector<Token> Tokenize(std::string_view text, LexOptions options)
{
    std::vector<Token> tokens;
    Lexer lexer(text, options);
    // The body runs first, so even an empty text gives one End token and back() has an element to
    // look at.
    do
        tokens.push_back(lexer.Next());
    while (tokens.back().kind != Tok::End);
    return tokens;
}

} // namespace korrin::smvcheck
